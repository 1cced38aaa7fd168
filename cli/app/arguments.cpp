/*
 * Turns a subcommand's argument list into values, flags and positionals in a single left-to-right
 * pass. Each option is looked up in the caller's specs and handed to store, which enforces the
 * rule against giving it twice. The first error ends the pass, and what was parsed before it stays
 * in the result. A separate strict reader converts text to a 32-bit integer.
 */
#include "app/arguments.h"

#include <cerrno>
#include <cstdlib>

namespace {

const OptionSpec *find_long(const std::vector<OptionSpec> &specs, const std::string &name) {
    for (const OptionSpec &spec : specs) {
        if (name == spec.long_name) return &spec;
    }
    return nullptr;
}

const OptionSpec *find_short(const std::vector<OptionSpec> &specs, char name) {
    for (const OptionSpec &spec : specs) {
        // A short_name of 0 marks an option that has only a long form, so it must not match.
        if (spec.short_name != 0 && spec.short_name == name) return &spec;
    }
    return nullptr;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool store(const OptionSpec &spec, const std::string *value, ParsedArguments *parsed,
           std::string *error) {
    const std::string name = spec.long_name;
    // A repeatable option is kept twice: the full list in repeated, and the latest value in
    // values, so that has() finds it too.
    if (spec.repeatable && value != nullptr) {
        parsed->values[name] = *value;
        parsed->repeated[name].push_back(*value);
        return true;
    }
    if (parsed->has(name)) {
        *error = "option --" + name + " given twice";
        return false;
    }
    if (value != nullptr) {
        parsed->values[name] = *value;
    } else {
        parsed->flags.insert(name);
    }
    return true;
}

}  // namespace

bool parse_arguments(const std::vector<std::string> &args, const std::vector<OptionSpec> &specs,
                     ParsedArguments *parsed, std::string *error) {
    bool options_ended = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // The size test leaves a lone "-" positional and guards arg[1]. The digit test keeps "-5"
        // a number, so a digit cannot serve as a short option.
        const bool looks_like_option =
            !options_ended && arg.size() > 1 && arg[0] == '-' && !is_digit(arg[1]);
        if (!looks_like_option) {
            parsed->positionals.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options_ended = true;
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            parsed->help = true;
            continue;
        }

        const OptionSpec *spec;
        std::string shown;
        std::string inline_value;
        bool has_inline_value = false;
        if (arg[1] == '-') {
            // Only the first "=" splits: "--name=a=b" gives the value "a=b", and "--name=" gives
            // an empty value, which still counts as given.
            const size_t equals = arg.find('=');
            const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos
                                                                              : equals - 2);
            shown = "--" + name;
            spec = find_long(specs, name);
            if (equals != std::string::npos) {
                inline_value = arg.substr(equals + 1);
                has_inline_value = true;
            }
        } else {
            shown = arg.substr(0, 2);
            spec = find_short(specs, arg[1]);
            // Short options do not cluster: "-ab" is option a with the value "b", and an error if
            // a takes none.
            if (arg.size() > 2) {
                inline_value = arg.substr(2);
                has_inline_value = true;
            }
        }
        if (spec == nullptr) {
            *error = "unknown option " + shown;
            return false;
        }

        if (!spec->takes_value) {
            if (has_inline_value) {
                *error = "option " + shown + " takes no value";
                return false;
            }
            if (!store(*spec, nullptr, parsed, error)) return false;
            continue;
        }
        if (!has_inline_value) {
            if (i + 1 >= args.size()) {
                *error = "option " + shown + " needs a value";
                return false;
            }
            // The next argument is taken as it stands, even if it begins with "-", and the
            // increment keeps the loop from parsing it again.
            inline_value = args[++i];
        }
        if (!store(*spec, &inline_value, parsed, error)) return false;
    }
    return true;
}

bool parse_int32(const std::string &text, std::int32_t *value) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // Rejects an empty text and a lone sign.
    if (i == text.size()) return false;
    // strtoll would skip leading blanks and stop at trailing characters, so every character after
    // the sign must be a digit first.
    for (size_t k = i; k < text.size(); ++k) {
        if (!is_digit(text[k])) return false;
    }
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || parsed < INT32_MIN || parsed > INT32_MAX) return false;
    *value = static_cast<std::int32_t>(parsed);
    return true;
}
