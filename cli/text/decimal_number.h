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

// Appends value with decimals digits after the mark, rounded to nearest
// (ties as the exact binary value falls), "-0.0000" for a small negative
// value, as printf's "%.*f" writes it.
void append_decimal(std::string *text, double value, int decimals, char decimal_mark);

#endif
