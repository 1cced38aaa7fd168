// The parts of delimited text: fields and their quoting, decimal marks,
// and the column names.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "text/column_names.h"
#include "text/decimal_number.h"
#include "text/delimited_fields.h"

namespace {

// Splits record and returns the text of its fields; how the split ended goes out through shape, so
// a caller has to look at shape before trusting the list. scratch is shared by the calls to
// field_value, which is why each value is copied into a string of its own before the next field is
// read.
std::vector<std::string> values_of(const std::string &record, char separator, RecordShape *shape) {
    std::vector<FieldSpan> fields;
    *shape = split_record(record, separator, &fields);
    std::vector<std::string> values;
    std::string scratch;
    for (const FieldSpan &field : fields) {
        values.emplace_back(field_value(record, field, &scratch));
    }
    return values;
}

TEST(DelimitedFields, RecordsSplitAsRfc4180QuotesThem) {
    struct Case {
        const char *record;
        char separator;
        RecordShape shape;
        std::vector<std::string> values;
    };
    // A blank as separator takes a run of blanks and tabs as one, so an empty record has no field
    // at all; with a semicolon the same empty record has one empty field, and a trailing semicolon
    // opens another. A quote opens quoting only at the start of a field, blanks aside, and after
    // the closing quote nothing but blanks may precede the separator.
    const Case cases[] = {
        {"a;b;c", ';', RecordShape::complete, {"a", "b", "c"}},
        {" a ; b ;", ';', RecordShape::complete, {"a", "b", ""}},
        {"", ';', RecordShape::complete, {""}},
        {";;", ';', RecordShape::complete, {"", "", ""}},
        {"\"a;b\";\"say \"\"hi\"\"\";c", ';', RecordShape::complete, {"a;b", "say \"hi\"", "c"}},
        {"\"two\nlines\",x", ',', RecordShape::complete, {"two\nlines", "x"}},
        {"5\" pipe,x", ',', RecordShape::complete, {"5\" pipe", "x"}},  // quote inside: text
        {" \"q\" ,x", ',', RecordShape::complete, {"q", "x"}},
        {"\"open,x", ',', RecordShape::open_quote, {}},
        {"\"a\"b,x", ',', RecordShape::stray_text, {}},
        {"  a \t b  ", ' ', RecordShape::complete, {"a", "b"}},
        {"", ' ', RecordShape::complete, {}},
        {"\"a b\" c", ' ', RecordShape::complete, {"a b", "c"}},
        // Spreadsheets write an empty field as two tabs in a row.
        {"a\t\tb", '\t', RecordShape::complete, {"a", "", "b"}},
        {" a b \t c ", '\t', RecordShape::complete, {"a b", "c"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.record);
        RecordShape shape;
        const std::vector<std::string> values = values_of(c.record, c.separator, &shape);
        EXPECT_EQ(shape, c.shape);
        // For open_quote and stray_text the empty lists in the table are placeholders: what was
        // split before the fault is not compared.
        if (c.shape == RecordShape::complete) {
            EXPECT_EQ(values, c.values);
        }
    }
}

TEST(DelimitedFields, FieldsAreQuotedOnlyWhereTheyMustBe) {
    struct Case {
        const char *value;
        char separator;
        const char *written;
    };
    // The same value needs quotes or not depending on the separator: 3500000,5000 stays bare
    // between semicolons but is quoted between commas. Quotes inside a value are doubled, and a
    // line feed forces quoting under any separator.
    const Case cases[] = {
        {"3500000,5000", ';', "3500000,5000"},   {"3500000,5000", ',', "\"3500000,5000\""},
        {"say \"hi\"", ';', "\"say \"\"hi\"\"\""}, {"a b", ' ', "\"a b\""},
        {"a b", ';', "a b"},                     {"two\nlines", ';', "\"two\nlines\""},
    };
    for (const Case &c : cases) {
        std::string text;
        append_field(&text, c.value, c.separator);
        EXPECT_EQ(text, c.written);
        // And read back.
        std::vector<FieldSpan> fields;
        ASSERT_EQ(split_record(text, c.separator, &fields), RecordShape::complete);
        std::string scratch;
        // With a blank as separator, an unquoted value could split into several fields, so the
        // single field is expected only if the text begins with a quote. "a b" does, once written.
        if (c.separator != ' ' || text[0] == '"') {
            ASSERT_EQ(fields.size(), 1u) << text;
            EXPECT_EQ(field_value(text, fields[0], &scratch), c.value);
        }
    }
}

TEST(DecimalNumber, EitherMarkButNeverBoth) {
    double value = 0;
    EXPECT_TRUE(parse_decimal("3500000,50", ',', &value));
    // The expected values here are exact in binary, so plain equality holds without a tolerance.
    EXPECT_EQ(value, 3500000.5);
    EXPECT_TRUE(parse_decimal("-1,5e3", ',', &value));
    EXPECT_EQ(value, -1500);
    EXPECT_TRUE(parse_decimal("+0,25", ',', &value));
    EXPECT_EQ(value, 0.25);
    // With a comma as mark, points are refused even as group separators, as are a second comma, a
    // lone comma, words, hexadecimal and values beyond the range of double.
    for (const char *text : {"3.500.000,50", "1.5", "1,5,5", "", ",", "nan", "1e999",
                             "0x1,0"}) {
        EXPECT_FALSE(parse_decimal(text, ',', &value)) << text;
    }
    EXPECT_FALSE(parse_decimal("1,5", '.', &value));
    EXPECT_TRUE(reads_with_mark("1,5", ','));
    // A number without any mark is no evidence for a comma, so 15 does not count.
    EXPECT_FALSE(reads_with_mark("15", ','));
    std::string text;
    // Both calls append to the same text: -0.00004 at four decimals gives -0,0000 with its sign
    // kept, then 2.5 at none rounds to the even 2 and gets no mark, which joins to -0,00002.
    append_decimal(&text, -0.00004, 4, ',');
    append_decimal(&text, 2.5, 0, ',');
    EXPECT_EQ(text, "-0,00002");
}

// The written numbers are to_chars's (printf's "%.*f") to the byte, over
// the magnitudes of coordinates, angles and heights, every number of
// decimals, and the halves where the exact binary value decides the
// rounding.
TEST(DecimalNumbers, WrittenAsFixedNotation) {
    // A fixed seed, so that a failing value turns up again on the next run.
    std::mt19937_64 random(20261231);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::vector<double> values = {0.0,    -0.0,   0.5,     1.5,       2.5,    -2.5,
                                  0.125,  0.375,  1e-300,  -1e-300,   4.35,   2.675,
                                  1e15,   9.5e15, 1e16,    -123456789.98765,   1e300,
                                  std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    for (int i = 0; i < 20000; ++i) {
        // The exponent runs from -6 to 10.
        const double magnitude = std::pow(10.0, 8.0 * (unit(random) + 1.0) - 6.0);
        values.push_back(unit(random) * magnitude);
        // Halves at the decimals written, and their neighbours.
        const int decimals = i % 10;
        // For example, 123456.5 / 100 is 1234.565, a tie at two decimals on paper; the nearest
        // double lies slightly to one side, and that side decides the last digit.
        const double half = (std::floor(std::fabs(unit(random)) * 1e6) + 0.5) /
                            std::pow(10.0, decimals);
        values.push_back(half);
        values.push_back(std::nextafter(half, 0.0));
        values.push_back(std::nextafter(half, 1e9));
    }
    for (double value : values) {
        for (int decimals = 0; decimals <= 17; ++decimals) {
            // Room for the longest case: 1e300 has 301 digits, then the point and 17 decimals, 319
            // characters in all.
            char expected[400];
            const auto result = std::to_chars(expected, expected + sizeof expected, value,
                                              std::chars_format::fixed, decimals);
            // to_chars writes no terminating zero, so the expected string ends at result.ptr.
            std::string text;
            append_decimal(&text, value, decimals, '.');
            ASSERT_EQ(text, std::string(expected, result.ptr)) << value << " " << decimals;
        }
    }
}

TEST(ColumnNames, UsualNamesWithoutRegardToCase) {
    struct Case {
        const char *name;
        ColumnRole role;
    };
    // In the geodetic manner x is the northing and y the easting. Outer blanks are ignored, inner
    // ones are not, and the umlauts are UTF-8, so ignoring case has to cover two-byte letters too.
    const Case cases[] = {
        {"Rechtswert", ColumnRole::easting},  {" RW ", ColumnRole::easting},
        {"EASTING", ColumnRole::easting},     {"y", ColumnRole::easting},
        {"Hochwert", ColumnRole::northing},   {"n", ColumnRole::northing},
        {"X", ColumnRole::northing},          {"H\xC3\xB6he", ColumnRole::height},
        {"H\xC3\x96HE", ColumnRole::height},  {"hoehe", ColumnRole::height},
        {"Z", ColumnRole::height},            {"Breite", ColumnRole::latitude},
        {"lat", ColumnRole::latitude},        {"L\xC3\xA4nge", ColumnRole::longitude},
        {"LONGITUDE", ColumnRole::longitude}, {"PNR", ColumnRole::id},
        {"Punktnummer", ColumnRole::id},      {"Bemerkung", ColumnRole::none},
        {"Rechts wert", ColumnRole::none},    {"", ColumnRole::none},
    };
    for (const Case &c : cases) EXPECT_EQ(role_of_name(c.name), c.role) << c.name;
}

TEST(ColumnNames, ChoiceByNamesAndByOption) {
    ColumnChoice choice;
    std::string error;
    const std::vector<std::string> header = {"Punkt", "Name", "RW", "HW", "H", "Breite", "Lon"};
    ASSERT_TRUE(choose_columns(header, ColumnNames(), false, &choice, &error)) << error;
    // Indices count from 0, and x is the northing: HW is column 3, RW column 2.
    EXPECT_EQ(choice.x, 3);
    EXPECT_EQ(choice.y, 2);
    EXPECT_EQ(choice.h, 4);
    EXPECT_EQ(choice.id, 0);
    // A geographic source prefers latitude and longitude.
    ASSERT_TRUE(choose_columns(header, ColumnNames(), true, &choice, &error)) << error;
    EXPECT_EQ(choice.x, 5);
    EXPECT_EQ(choice.y, 6);

    ColumnNames names;
    ASSERT_TRUE(parse_column_names("y=rw,north=2,H=7,id=Name", &names, &error)) << error;
    EXPECT_TRUE(names.names_a_column());
    // "north" and "x" are the same key.
    EXPECT_FALSE(parse_column_names("x=1,north=2", &names, &error));
    // Numbers in the option count from 1, the choice from 0: x=4 becomes 3. As no name has to be
    // looked up, an empty header is enough.
    ColumnNames numbers;
    ASSERT_TRUE(parse_column_names("y=3,x=4", &numbers, &error));
    EXPECT_FALSE(numbers.names_a_column());
    ASSERT_TRUE(choose_columns({}, numbers, false, &choice, &error)) << error;
    EXPECT_EQ(choice.x, 3);
    EXPECT_EQ(choice.y, 2);
    // No height was asked for, and -1 says so; choice still held values from the calls above.
    EXPECT_EQ(choice.h, -1);
}

}  // namespace
