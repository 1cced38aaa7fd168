// Command-line arguments of one subcommand: options and positional
// arguments, with an error text for every argument that does not fit.
#ifndef LAGETRANS_CLI_ARGUMENTS_H
#define LAGETRANS_CLI_ARGUMENTS_H

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

// One option a subcommand accepts: "--long_name" and, when short_name is
// not 0, "-short_name". An option that takes a value is given as
// "--name VALUE", "--name=VALUE", "-n VALUE" or "-nVALUE".
struct OptionSpec {
    const char *long_name;
    char short_name;
    bool takes_value;
    bool repeatable = false;  // may be given more than once (values in order)
};

struct ParsedArguments {
    std::map<std::string, std::string> values;  // by long name (a repeatable one: the last)
    std::map<std::string, std::vector<std::string>> repeated;  // repeatable ones, in order
    std::set<std::string> flags;                // long names of options without value
    std::vector<std::string> positionals;
    bool help = false;                          // "-h" or "--help" was given

    bool has(const std::string &long_name) const {
        return values.count(long_name) != 0 || flags.count(long_name) != 0;
    }
};

// Parses args (the arguments after the subcommand's name). "--" ends the
// options; "-" and anything that starts with "-" and a digit are
// positional. "-h" and "--help" are accepted by every subcommand. Returns
// false with a one-line error text for an unknown option, a missing value,
// a value given to an option that takes none, or an option given twice
// that is not repeatable.
bool parse_arguments(const std::vector<std::string> &args, const std::vector<OptionSpec> &specs,
                     ParsedArguments *parsed, std::string *error);

// A decimal 32-bit signed integer, the whole text (optional sign, digits).
bool parse_int32(const std::string &text, std::int32_t *value);

#endif
