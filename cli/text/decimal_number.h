// Decimal numbers of point files, with a point or a comma as the decimal
// mark (German spreadsheets write "3500000,50").
#ifndef LAGETRANS_CLI_DECIMAL_NUMBER_H
#define LAGETRANS_CLI_DECIMAL_NUMBER_H

#include <string>
#include <string_view>

// Reads the whole of text as a finite decimal number: an optional sign,
// digits with decimal_mark ('.' or ',') as the decimal mark, an optional
// exponent. The other mark is not accepted anywhere in the text (no
// thousands separators). False for anything else.
bool parse_decimal(std::string_view text, char decimal_mark, double *value);

// True when text holds decimal_mark and reads as a number with it.
bool reads_with_mark(std::string_view text, char decimal_mark);

// parse_decimal, and the integer part may be grouped by thousands as
// offices write it: "3.512.345,678", "3 512 345,678", "3,512,345.678",
// "3'512'345.678": a first group of one to three digits, then groups of
// three, each after the same separator: the other mark, a blank, an
// apostrophe, a no-break space (U+00A0, in UTF-8 or as the Latin-1 byte),
// a thin space (U+2009) or a narrow no-break space (U+202F) in UTF-8. A
// grouped number takes no exponent. Without blank_groups a blank separates
// no groups: in files whose fields blanks separate, "3 512" is two fields.
bool parse_grouped_decimal(std::string_view text, char decimal_mark, double *value,
                           bool blank_groups = true);

// The decimal marks with which text reads as a (grouped) number: bit 1 a
// point, bit 2 a comma; 0 when it reads with neither.
constexpr int kPointMark = 1;
constexpr int kCommaMark = 2;
int decimal_marks(std::string_view text, bool blank_groups = true);

// Appends value with decimals digits after the mark, rounded to nearest
// (ties as the exact binary value falls), "-0.0000" for a small negative
// value, as printf's "%.*f" writes it.
void append_decimal(std::string *text, double value, int decimals, char decimal_mark);

#endif
