/*
 * Checks each layout option that was given and copies it into the rules, stopping at the first
 * wrong one and leaving the caller's value for those not given.
 */
#include "commands/layout_options.h"

bool read_layout_options(ParsedArguments &parsed, LayoutRules *rules, std::string *error) {
    if (parsed.has("columns") && !parse_column_names(parsed.values["columns"], &rules->columns, error)) {
        return false;
    }
    if (parsed.has("order")) {
        const std::string &order = parsed.values["order"];
        if (order != "xy" && order != "yx") {
            *error = "--order takes xy or yx, not \"" + order + "\"";
            return false;
        }
        // Here y is the easting, so "yx" means easting first.
        rules->line.easting_first = order == "yx";
    }
    if (parsed.has("decimal")) {
        const std::string &mark = parsed.values["decimal"];
        if (mark != "." && mark != ",") {
            *error = "--decimal takes . or , not \"" + mark + "\"";
            return false;
        }
        rules->line.decimal_mark = mark[0];
    }
    return true;
}
