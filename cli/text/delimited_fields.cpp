/*
 * Cuts one record of delimited text into spans, reads the value of a span and writes a value back
 * as a field. split_record copies no text: its spans are offsets into the record, so field_value
 * must be given that same record. field_value undoes the quoting that append_field applies, and
 * fills the scratch string only where a doubled quote has to be shortened.
 */
#include "text/delimited_fields.h"

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

RecordShape split_record(std::string_view record, char separator, std::vector<FieldSpan> *fields) {
    fields->clear();
    const bool blanks = is_blank_separator(separator);
    const size_t n = record.size();
    const auto ends_field = [&](char c) { return blanks ? is_blank(c) : c == separator; };
    size_t i = 0;
    for (;;) {
        while (i < n && is_blank(record[i]) && !(!blanks && record[i] == separator)) ++i;
        // Trailing blanks end the record without opening another field: "a b " gives two fields,
        // not three.
        if (blanks && i == n) return RecordShape::complete;
        FieldSpan field;
        field.begin = i;
        if (i < n && record[i] == '"') {
            field.quoted = true;
            ++i;
            for (;;) {
                const size_t quote = record.find('"', i);
                // At this point fields holds the fields before the open one; the unfinished one is
                // not stored.
                if (quote == std::string_view::npos) return RecordShape::open_quote;
                // In "a""b" the quotes at 2 and 3 are a pair, so the search goes on at 4 and finds
                // the closing quote at 5.
                if (quote + 1 < n && record[quote + 1] == '"') {
                    i = quote + 2;
                    continue;
                }
                i = quote + 1;
                break;
            }
            field.end = i;
            while (i < n && is_blank(record[i]) && !ends_field(record[i])) ++i;
            if (i < n && !ends_field(record[i])) return RecordShape::stray_text;
        } else {
            while (i < n && !ends_field(record[i])) ++i;
            field.end = i;
            while (field.end > field.begin && is_blank(record[field.end - 1])) --field.end;
        }
        fields->push_back(field);
        if (i == n) return RecordShape::complete;
        ++i;  // the separator (for blanks, the first of the run)
        if (!blanks && i == n) {
            // A separator at the end: an empty last field.
            FieldSpan last;
            last.begin = last.end = n;
            fields->push_back(last);
            return RecordShape::complete;
        }
    }
}

std::string_view field_value(std::string_view record, const FieldSpan &field,
                             std::string *scratch) {
    const std::string_view text = record.substr(field.begin, field.end - field.begin);
    if (!field.quoted) return text;
    // The span of a quoted field includes both outer quotes, so it is at least two characters long
    // and the subtraction cannot wrap.
    const std::string_view inner = text.substr(1, text.size() - 2);
    if (inner.find('"') == std::string_view::npos) return inner;
    scratch->clear();
    for (size_t i = 0; i < inner.size(); ++i) {
        scratch->push_back(inner[i]);
        if (inner[i] == '"') ++i;  // the second quote of a pair
    }
    return *scratch;
}

void append_field(std::string *text, std::string_view value, char separator) {
    bool quote = false;
    for (char c : value) {
        if (c == '"' || c == '\n' || c == '\r' || c == separator ||
            (is_blank_separator(separator) && is_blank(c))) {
            quote = true;
            break;
        }
    }
    if (!quote) {
        text->append(value);
        return;
    }
    text->push_back('"');
    for (char c : value) {
        text->push_back(c);
        if (c == '"') text->push_back('"');
    }
    text->push_back('"');
}
