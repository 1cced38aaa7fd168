// Fields of a delimited-text record (RFC 4180 quoting): where each field
// stands in the record, its value, and fields written back.
//
// A field that begins with a double quote (after blanks) is quoted: it
// runs to the next lone double quote, a doubled one ("") stands for one,
// and separators and line feeds inside it are text. A double quote inside
// an unquoted field is an ordinary character.
#ifndef LAGETRANS_CLI_DELIMITED_FIELDS_H
#define LAGETRANS_CLI_DELIMITED_FIELDS_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One field: record[begin, end) is its text as written, quotes included,
// without the blanks around it.
struct FieldSpan {
    size_t begin = 0;
    size_t end = 0;
    bool quoted = false;
};

enum class RecordShape {
    complete,     // every field ends in the record
    open_quote,   // a quoted field runs past the end: the record goes on on the next line
    stray_text    // text after the closing quote of a field
};

// Splits record into fields. separator ' ': fields separated by runs of
// blanks and tabs, blanks at either end ignored (an empty record has no
// field); another character (a tab too, as spreadsheets write it: two tabs
// in a row hold an empty field): fields separated by that character,
// blanks around a field ignored, an empty record one empty field.
RecordShape split_record(std::string_view record, char separator, std::vector<FieldSpan> *fields);

// The value of a field: its text, or for a quoted field the text between
// the quotes with "" read as " (in scratch when it holds one).
std::string_view field_value(std::string_view record, const FieldSpan &field,
                             std::string *scratch);

// Appends value as a field of a record with separator: quoted (and its
// quotes doubled) when it holds the separator, a quote, a line end, or
// for the blank separator a blank or a tab; else as it is.
void append_field(std::string *text, std::string_view value, char separator);

// True for the separator that is a run of blanks and tabs.
inline bool is_blank_separator(char separator) { return separator == ' '; }

#endif
