// Overlong and hostile input through the exported functions: names at and
// beyond their sizes, quoted texts at and beyond their capacities, lines
// longer than the line buffer, NUL bytes inside lines, directories where
// files are expected, and numbers such as 1e400, nan and -0. Each gets its
// defined code or the documented result below, and every output buffer
// sits between guard zones that must stay untouched.
//
// Documented results (where the rules leave the outcome to the number
// conversion):
// - "1e400" converts to +inf: it fails the latitude check (13), and is
//   stored as +inf where the line only needs a number, a longitude of 0 or
//   more, or a semi-axis above 0. "1e-400" converts to 0 (or a denormal):
//   as a semi-axis it fails (27) unless it is a denormal above 0.
// - "nan" fails every range check (latitude 13, longitude 14, semi-axes
//   27 and 28, Rauenberg 101) and is stored as NaN where there is none.
// - "-0" passes the checks "0 or more" and "-90 to 90" and is stored as
//   -0.0; as a semi-axis it fails (not above 0).
// - A NUL byte ends the line's text for the parsers: a quoted text whose
//   closing quote lies after it has none; a number before it still counts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "lagetrans.h"
#include "support/fixtures.h"

namespace {

using fixtures::wide;

constexpr double kDegree = 0.0174532925199433;

// An output array between two guard zones; it starts filled with a
// sentinel pattern.
template <typename T>
class Guarded {
public:
    explicit Guarded(std::size_t count) : count_(count), bytes_(sizeof(T) * (count + 2 * kGuard)) {
        std::memset(bytes_.data(), kGuardByte, bytes_.size());
        std::memset(bytes_.data() + sizeof(T) * kGuard, kSentinelByte, sizeof(T) * count);
    }
    T *data() { return reinterpret_cast<T *>(bytes_.data() + sizeof(T) * kGuard); }
    T &operator[](std::size_t i) { return data()[i]; }
    bool guards_intact() const {
        const std::size_t zone = sizeof(T) * kGuard;
        const unsigned char *after = bytes_.data() + zone + sizeof(T) * count_;
        for (std::size_t i = 0; i < zone; ++i)
            if (bytes_[i] != kGuardByte || after[i] != kGuardByte) return false;
        return true;
    }
    bool untouched() const {
        for (std::size_t i = 0; i < sizeof(T) * count_; ++i)
            if (bytes_[sizeof(T) * kGuard + i] != kSentinelByte) return false;
        return true;
    }

private:
    static constexpr std::size_t kGuard = 16;
    static constexpr unsigned char kGuardByte = 0xA5;
    static constexpr unsigned char kSentinelByte = 0x5C;
    std::size_t count_;
    std::vector<unsigned char> bytes_;
};

// A text's length if it ends within size units, else -1.
int terminated_length(const lagetrans_char *text, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
        if (text[i] == 0) return static_cast<int>(i);
    return -1;
}

// The forty significant lines of a valid definition file (ETRS89 UTM,
// Lagestatus 489), each open to replacement.
struct DefinitionText {
    std::vector<std::string> lines = {
        "489 Lagestatus", "\"ETRS89 / UTM\"", "\"GRS80\"", "\"Gauss-Krueger\"", "0 deg",
        "417.6 zone code", "500000 m", "0 m", "0 m", "0.9996", "0 m", "0 m", "0", "0 m", "0 m",
        "0 m", "0 m", "1", "6378137 m", "6356752.314140356 m", "-598.1 598.1", "-73.7 73.7",
        "-418.2 418.2", "0 0", "0 0", "0 0", "1 1", "0 0", "0 0", "0 0", "0 0", "0 0", "0 0",
        "0 0", "0 0", "0 0", "1 1", "0 0", "0 0", "0 0"};
    DefinitionText &set(int line, const std::string &text) {
        lines[line - 1] = text;
        return *this;
    }
    std::string text() const {
        std::string out;
        for (const std::string &line : lines) out += line + "\n";
        return out;
    }
};

// One reading of a definition file with every output guarded.
struct Reading {
    int32_t result;
    std::string system, ellipsoid, type;
    std::vector<double> record;  // empty when the record was not written
};

Reading read_definition(int mode, const std::vector<lagetrans_char> &directory,
                        const std::vector<lagetrans_char> &base, int32_t lagestatus = 489) {
    Guarded<lagetrans_char> system(LAGETRANS_SYSTEM_NAME_SIZE);
    Guarded<lagetrans_char> ellipsoid(LAGETRANS_ELLIPSOID_NAME_SIZE);
    Guarded<lagetrans_char> type(LAGETRANS_PROJECTION_TYPE_SIZE);
    Guarded<int32_t> zone(1);
    Guarded<double> record(LAGETRANS_RECORD_SIZE);
    Reading r;
    r.result = mode == 0 ? transla_dll(directory.data(), base.data(), 0, lagestatus, system.data(),
                                       ellipsoid.data(), type.data(), record.data())
                         : translz_dll(directory.data(), base.data(), 0, lagestatus, system.data(),
                                       ellipsoid.data(), type.data(), zone.data(), record.data());
    EXPECT_TRUE(system.guards_intact() && ellipsoid.guards_intact() && type.guards_intact());
    EXPECT_TRUE(zone.guards_intact() && record.guards_intact());
    EXPECT_GE(terminated_length(system.data(), LAGETRANS_SYSTEM_NAME_SIZE), 0);
    EXPECT_GE(terminated_length(ellipsoid.data(), LAGETRANS_ELLIPSOID_NAME_SIZE), 0);
    EXPECT_GE(terminated_length(type.data(), LAGETRANS_PROJECTION_TYPE_SIZE), 0);
    r.system = fixtures::narrow(system.data());
    r.ellipsoid = fixtures::narrow(ellipsoid.data());
    r.type = fixtures::narrow(type.data());
    if (r.result == 0) r.record.assign(record.data(), record.data() + LAGETRANS_RECORD_SIZE);
    else EXPECT_TRUE(record.untouched()) << "record written on result " << r.result;
    return r;
}

// A catalogue reading with every output guarded.
struct CatalogueReading {
    int32_t result;
    int32_t count;
    std::vector<std::string> names;
};

CatalogueReading read_catalogue(const std::vector<lagetrans_char> &directory) {
    Guarded<int32_t> flag(1), count(1), lagestatus(LAGETRANS_MAX_SYSTEMS), codes(LAGETRANS_MAX_SYSTEMS);
    Guarded<lagetrans_char> names(LAGETRANS_MAX_SYSTEMS * LAGETRANS_FILE_NAME_SIZE);
    flag[0] = 0;
    CatalogueReading r;
    r.result = translD_dll(directory.data(), flag.data(), count.data(), lagestatus.data(), codes.data(),
                           names.data());
    EXPECT_TRUE(flag.guards_intact() && count.guards_intact() && lagestatus.guards_intact() &&
                codes.guards_intact() && names.guards_intact());
    r.count = count.untouched() ? -1 : count[0];
    for (int i = 0; i < r.count; ++i) {
        const lagetrans_char *slot = names.data() + LAGETRANS_FILE_NAME_SIZE * i;
        EXPECT_GE(terminated_length(slot, LAGETRANS_FILE_NAME_SIZE), 0);
        r.names.push_back(fixtures::narrow(slot));
    }
    return r;
}

// A Bessel record without plane reductions and a GRS80 record with the
// DHDN shift (into the Bessel datum for the source role, out of it for the
// target role).
std::vector<double> geographic_record(bool bessel, int sign = 1) {
    std::vector<double> record(LAGETRANS_RECORD_SIZE, 0.0);
    record[LAGETRANS_MERIDIAN_SCALE] = 1;
    record[LAGETRANS_PLANE_SCALE] = 1;
    record[LAGETRANS_DATUM_SCALE] = 1;
    record[LAGETRANS_INTER_SCALE] = 1;
    record[LAGETRANS_SEMI_MAJOR] = bessel ? 6377397.155 : 6378137.0;
    record[LAGETRANS_SEMI_MINOR] = bessel ? 6356078.96282 : 6356752.31414;
    if (!bessel) {
        record[LAGETRANS_DATUM_TX] = sign * 598.1;
        record[LAGETRANS_DATUM_TY] = sign * 73.7;
        record[LAGETRANS_DATUM_TZ] = sign * 418.2;
    }
    return record;
}

struct Transformed {
    int32_t result;
    double out[4];
};

// 50.5 N, 10.5 E, 100 m between geographic systems, with every output
// guarded. Bessel to Bessel with an ellipsoidal height in reads the whole
// height model at the point; GRS80 to GRS80 with a normal height in also
// reads the Bessel axes at the model's head.
Transformed transform(bool bessel, const std::vector<lagetrans_char> &directory,
                      const double *in = nullptr) {
    const double point[3] = {50.5, 10.5, 100.0};
    const std::vector<double> source = geographic_record(bessel, -1);
    const std::vector<double> target = geographic_record(bessel, +1);
    const std::vector<lagetrans_char> type = wide("Geographisch");
    const std::vector<lagetrans_char> ellipsoid = wide(bessel ? "Bessel" : "GRS80");
    Guarded<double> out(4);
    Transformed t;
    t.result = transr_dll(in != nullptr ? in : point, type.data(), type.data(), out.data(),
                          ellipsoid.data(), source.data(), ellipsoid.data(), target.data(), 0,
                          bessel ? 0 : -1, -1, directory.data());
    EXPECT_TRUE(out.guards_intact());
    std::memcpy(t.out, out.data(), sizeof t.out);
    return t;
}

// The 31 value lines of a valid height model over Germany, each open to
// replacement, and its grid.
struct HeightModelText {
    std::vector<std::string> lines = {
        "6377397.155", "6356078.96282", "6378137.0", "6356752.31414", "598.1", "73.7", "418.2",
        "9.7932e-07", "2.1817e-07", "-1.19021e-05", "1.0000067", "0", "0", "0", "0", "0", "0",
        "0", "0", "0", "1", "0", "0", "0", "13.3852", "52.4180", "2.0", "1.5", "0.0",
        "5 16 1", "47 56 1"};
    HeightModelText &set(int line, const std::string &text) {
        lines[line - 1] = text;
        return *this;
    }
    std::string text() const {
        std::string out = "0\n";
        for (const std::string &line : lines) out += line + "\n";
        for (int m = 0; m < 120; ++m) out += std::to_string(40.0 + 0.1 * m) + ((m % 7 == 6) ? "\n" : " ");
        return out + "\n";
    }
};

class HostileInput : public ::testing::Test {
protected:
    void SetUp() override { directory_ = wide(dir_.path()); }

    // A directory below the temporary one; its full path has length
    // characters, made of nested components no longer than 60.
    std::string directory_of_length(std::size_t length, const std::string &tag) {
        std::string path = dir_.path();
        EXPECT_LT(path.size() + 4, length);
        std::string component = "/" + tag;
        while (path.size() + component.size() < length) {
            if (component.size() == 60) {
                path += component;
                mkdir(path.c_str(), 0700);
                component = "/";
            }
            component += 'd';
        }
        path += component;
        mkdir(path.c_str(), 0700);
        EXPECT_EQ(length, path.size());
        return path;
    }

    fixtures::TempDir dir_;
    std::vector<lagetrans_char> directory_;
};

// --------------------------------------------------------------- names

TEST_F(HostileInput, DirectoryTextsAreCutTo99Characters) {
    const std::string d99 = directory_of_length(99, "catalogue");
    fixtures::write_file(d99 + "/DEFAULT", "1 0\n489 7\n\"system\"\n");
    fixtures::write_file(d99 + "/system.tra", DefinitionText().text());

    const CatalogueReading at = read_catalogue(wide(d99));
    EXPECT_EQ(0, at.result);
    ASSERT_EQ(1, at.count);
    EXPECT_EQ("system", at.names[0]);
    // 130 characters: the library sees the first 99, the same directory.
    const CatalogueReading beyond = read_catalogue(wide(d99 + std::string(31, 'x')));
    EXPECT_EQ(0, beyond.result);
    EXPECT_EQ(1, beyond.count);
    // 98 of them name no directory.
    EXPECT_EQ(1, read_catalogue(wide(d99.substr(0, 98))).result);

    EXPECT_EQ(0, read_definition(0, wide(d99), wide("system")).result);
    EXPECT_EQ(0, read_definition(1, wide(d99 + "/ignored"), wide("system")).result);
}

TEST_F(HostileInput, FileNamesAreCutTo99Characters) {
    const std::string d99 = directory_of_length(99, "names");
    const std::string base99(99, 'n');
    fixtures::write_file(d99 + "/" + base99 + ".tra", DefinitionText().text());
    // The longest directory and base name together.
    EXPECT_EQ(0, read_definition(0, wide(d99), wide(base99)).result);
    EXPECT_EQ(0, read_definition(1, wide(d99), wide(base99 + std::string(60, 'z'))).result);
    EXPECT_EQ(7, read_definition(0, wide(d99), wide(base99.substr(0, 98))).result);
}

TEST_F(HostileInput, HeightModelDirectoryOf298Characters) {
    const std::string d298 = directory_of_length(298, "model");
    fixtures::write_file(d298 + "/hoehe.ini", HeightModelText().text());
    const Transformed at = transform(true, wide(d298));
    EXPECT_EQ(0, at.result);
    EXPECT_NE(at.out[2], at.out[3]) << "no undulation applied";
    const Transformed grs80 = transform(false, wide(d298));
    EXPECT_EQ(0, grs80.result);
    // Longer texts reach the library cut to 298 characters.
    const Transformed beyond = transform(true, wide(d298 + std::string(40, 'x')));
    EXPECT_EQ(0, beyond.result);
    EXPECT_EQ(0, std::memcmp(at.out, beyond.out, sizeof at.out));
    EXPECT_EQ(1110, transform(true, wide(d298.substr(0, 297))).result);
}

// The driver with every output guarded: a directory text beyond 99
// characters and names beyond their fields, then a Lagestatus the
// catalogue does not have.
TEST_F(HostileInput, PointDriverKeepsToItsBuffers) {
    const std::string d99 = directory_of_length(99, "driver");
    fixtures::write_file(d99 + "/DEFAULT", "1 0\n489 7\n\"system\"\n");
    fixtures::write_file(d99 + "/system.tra", DefinitionText()
                                                  .set(2, "\"" + std::string(250, 's') + "\"")
                                                  .set(3, "\"GRS80 with a long name\"")
                                                  .set(4, "\"Gauss-Krueger with a long name\"")
                                                  .text());
    fixtures::write_file(d99 + "/hoehe.ini", HeightModelText().text());
    const std::vector<lagetrans_char> directory = wide(d99 + std::string(40, 'x'));

    for (int32_t source : {489, 12345}) {
        Guarded<double> out(4);
        Guarded<int32_t> codes(2);
        Guarded<lagetrans_char> source_name(LAGETRANS_SYSTEM_NAME_SIZE), target_name(LAGETRANS_SYSTEM_NAME_SIZE);
        Guarded<lagetrans_char> source_ellipsoid(LAGETRANS_ELLIPSOID_NAME_SIZE),
            target_ellipsoid(LAGETRANS_ELLIPSOID_NAME_SIZE);
        Guarded<lagetrans_char> source_type(LAGETRANS_PROJECTION_TYPE_SIZE),
            target_type(LAGETRANS_PROJECTION_TYPE_SIZE);
        const int32_t result =
            trans_dll(5600000.0, 32500000.0, 100.0, source, 489, directory.data(), "N", out.data(),
                      source_name.data(), codes.data(), source_ellipsoid.data(), source_type.data(),
                      target_name.data(), target_ellipsoid.data(), target_type.data());
        EXPECT_TRUE(out.guards_intact() && codes.guards_intact());
        EXPECT_TRUE(source_name.guards_intact() && target_name.guards_intact());
        EXPECT_TRUE(source_ellipsoid.guards_intact() && target_ellipsoid.guards_intact());
        EXPECT_TRUE(source_type.guards_intact() && target_type.guards_intact());
        if (source == 489) {
            EXPECT_EQ(0, result);
            EXPECT_EQ(std::string(99, 's'), fixtures::narrow(target_name.data()));
            EXPECT_EQ("GRS80 with", fixtures::narrow(source_ellipsoid.data()));
            EXPECT_EQ("Gauss-Krueger", fixtures::narrow(target_type.data()));
            EXPECT_EQ(7, codes[0]);
        } else {
            EXPECT_EQ(93, result);
            for (int i = 0; i < 4; ++i) EXPECT_EQ(0.0, out[i]);
            EXPECT_EQ(-1, codes[0]);
            EXPECT_EQ(0, source_name[0]);
        }
    }
}

TEST_F(HostileInput, MessageWithLongFileNamesStaysInItsBuffer) {
    for (std::size_t length : {0u, 99u, 139u, 400u}) {
        const std::string name(length, 'f');
        const std::size_t size = length + 91 > 129 ? length + 91 : 129;
        for (int32_t code : {1, 7, 100, 600, 799, 1106, 1110, 93, 203}) {
            Guarded<lagetrans_char> message(size);
            transfm_dll(code, wide(name).data(), message.data());
            EXPECT_TRUE(message.guards_intact()) << code << " with " << length;
            const int text_length = terminated_length(message.data(), size);
            ASSERT_GE(text_length, 0) << code << " with " << length;
            const std::string text = fixtures::narrow(message.data());
            if (code != 93 && code != 203) {
                EXPECT_NE(std::string::npos, text.find(name)) << code;
            }
        }
    }
}

// -------------------------------------------------------- quoted texts

TEST_F(HostileInput, QuotedTextsAtAndBeyondTheirCapacities) {
    const struct {
        int line;
        std::string quoted;
        int32_t result;
        std::size_t stored;  // length of the stored name on success
    } cases[] = {
        {2, std::string(99, 's'), 0, 99},
        {2, std::string(100, 's'), 0, 99},
        {2, std::string(299, 's'), 0, 99},
        {2, std::string(300, 's'), 10, 0},
        {3, std::string(10, 'e'), 0, 10},
        {3, std::string(11, 'e'), 0, 10},
        {3, std::string(299, 'e'), 0, 10},
        {3, std::string(300, 'e'), 11, 0},
        {4, "Gauss-Krueger" + std::string(286, 't'), 0, 13},
        {4, "Gauss-Krueger" + std::string(287, 't'), 12, 0},
        {4, "Soldner", 0, 7},
    };
    for (const auto &c : cases) {
        dir_.write("quoted.tra", DefinitionText().set(c.line, "\"" + c.quoted + "\"").text());
        for (int mode : {0, 1}) {
            const Reading r = read_definition(mode, directory_, wide("quoted"));
            EXPECT_EQ(c.result, r.result) << "line " << c.line << ", " << c.quoted.size();
            const std::string &stored = c.line == 2 ? r.system : c.line == 3 ? r.ellipsoid : r.type;
            if (c.result == 0) {
                EXPECT_EQ(c.quoted.substr(0, c.stored), stored);
            } else {
                EXPECT_EQ("", stored);
            }
        }
    }
}

TEST_F(HostileInput, CatalogueNamesAtAndBeyond99Characters) {
    dir_.write("DEFAULT", "2 0\n1\n\"" + std::string(99, 'a') + "\"\n2\n\"" + std::string(100, 'b') + "\"\n");
    const CatalogueReading r = read_catalogue(directory_);
    EXPECT_EQ(701, r.result);
    ASSERT_EQ(2, r.count);
    EXPECT_EQ(std::string(99, 'a'), r.names[0]);
    EXPECT_EQ("", r.names[1]);
}

// ---------------------------------------------------------- long lines

// A physical line longer than 999 characters is read in parts of 999, each
// a line of its own.
TEST_F(HostileInput, LinesOf999And1000And100000Characters) {
    const struct {
        std::size_t length;
        int32_t result;
    } cases[] = {{999, 0}, {1000, 11}, {100000, 11}};
    for (const auto &c : cases) {
        // Line 2, the quoted system name, padded after its closing quote.
        const std::string quoted = "\"ETRS89 / UTM\"";
        const std::string line = quoted + std::string(c.length - quoted.size(), 'p');
        dir_.write("long.tra", DefinitionText().set(2, line).text());
        const Reading r = read_definition(0, directory_, wide("long"));
        EXPECT_EQ(c.result, r.result) << c.length;
        EXPECT_EQ("ETRS89 / UTM", r.system);
    }
    // The catalogue's header: the rest of a long line is read as entry 0.
    for (std::size_t length : {999u, 1000u, 100000u}) {
        dir_.write("DEFAULT", "1 0 " + std::string(length - 4, 'c') + "\n489\n\"long\"\n");
        EXPECT_EQ(length == 999 ? 0 : 600, read_catalogue(directory_).result) << length;
    }
    // A comment line keeps its 999 characters after the '#'.
    for (std::size_t length : {1000u, 1001u, 100000u}) {
        dir_.write("comment.tra", "#" + std::string(length - 1, 'k') + "\n" + DefinitionText().text());
        EXPECT_EQ(length == 1000 ? 0 : 8, read_definition(1, directory_, wide("comment")).result) << length;
    }
}

// ------------------------------------------------------------ NUL bytes

TEST_F(HostileInput, NulBytesInsideLines) {
    const std::string nul(1, '\0');
    const struct {
        int line;
        std::string text;
        int32_t result;
    } cases[] = {
        {2, "\"ETRS89" + nul + " / UTM\"", 10},     // the closing quote lies after the NUL
        {2, "\"ETRS89 / UTM\"" + nul + "tail", 0},  // after the closing quote: ignored
        {1, "489" + nul + " Lagestatus", 0},        // a number before the NUL counts
        {1, nul + "489", 8},                         // nothing before it
        {19, "6378137" + nul + " m", 0},
        {19, nul + "6378137 m", 27},
        {21, "-598.1" + nul + " 598.1", 0},         // source role: the first number only
    };
    for (const auto &c : cases) {
        dir_.write("nul.tra", DefinitionText().set(c.line, c.text).text());
        const Reading r = read_definition(0, directory_, wide("nul"));
        EXPECT_EQ(c.result, r.result) << "line " << c.line;
    }
    // In the target role the datum line's second number stands after the NUL.
    dir_.write("nul.tra", DefinitionText().set(21, "-598.1" + nul + " 598.1").text());
    EXPECT_EQ(70, read_definition(1, directory_, wide("nul")).result);

    dir_.write("DEFAULT", "1 0\n489\n\"a" + nul + "b\"\n");
    EXPECT_EQ(700, read_catalogue(directory_).result);
}

// ------------------------------------------------ directories for files

TEST_F(HostileInput, DirectoryWhereAFileIsExpected) {
    mkdir(dir_.file("DEFAULT").c_str(), 0700);
    mkdir(dir_.file("system.tra").c_str(), 0700);
    mkdir(dir_.file("hoehe.ini").c_str(), 0700);
    const CatalogueReading catalogue = read_catalogue(directory_);
    EXPECT_EQ(1, catalogue.result);
    EXPECT_EQ(-1, catalogue.count);  // nothing written
    EXPECT_EQ(7, read_definition(0, directory_, wide("system")).result);
    EXPECT_EQ(7, read_definition(1, directory_, wide("system")).result);
    EXPECT_EQ(1110, transform(true, directory_).result);   // the model at the point
    EXPECT_EQ(1110, transform(false, directory_).result);  // the Bessel axes at its head
}

// -------------------------------------------------------------- numbers

TEST_F(HostileInput, NumbersOutOfRangeNanAndNegativeZero) {
    const double inf = HUGE_VAL;
    const struct {
        int line;
        const char *text;
        int32_t result;
        int slot;      // slot to check on success, -1 for none
        double value;  // expected value (NaN: must be NaN)
    } cases[] = {
        {5, "1e400", 13, -1, 0},
        {5, "-1e400", 13, -1, 0},
        {5, "nan", 13, -1, 0},
        {5, "inf", 13, -1, 0},
        {5, "-0", 0, LAGETRANS_ORIGIN_LAT, -0.0},
        {5, "90", 0, LAGETRANS_ORIGIN_LAT, 90 * kDegree},
        {5, "90.000000000000014", 13, -1, 0},
        {6, "nan", 14, -1, 0},
        {6, "-0 33", 0, LAGETRANS_ORIGIN_LON, -0.0},
        {6, "1e400 33", 0, LAGETRANS_ORIGIN_LON, inf},
        {7, "nan m", 0, LAGETRANS_ADD_CONST_Y, NAN},
        {7, "1e400 m", 0, LAGETRANS_ADD_CONST_Y, inf},
        {7, "-1e400 m", 0, LAGETRANS_ADD_CONST_Y, -inf},
        {7, "-0 m", 0, LAGETRANS_ADD_CONST_Y, -0.0},
        {19, "nan m", 27, -1, 0},
        {19, "-0 m", 27, -1, 0},
        {19, "1e400 m", 0, LAGETRANS_SEMI_MAJOR, inf},
        {19, "1e-400 m", 27, -1, 0},
        {20, "nan m", 28, -1, 0},
        {21, "nan nan", 0, LAGETRANS_DATUM_TX, NAN},
    };
    for (const auto &c : cases) {
        dir_.write("numbers.tra", DefinitionText().set(c.line, c.text).text());
        const Reading r = read_definition(0, directory_, wide("numbers"));
        EXPECT_EQ(c.result, r.result) << "line " << c.line << ": " << c.text;
        if (r.result != 0 || c.slot < 0) continue;
        const double stored = r.record[c.slot];
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(stored)) << c.text;
        } else {
            EXPECT_EQ(c.value, stored) << c.text;
            EXPECT_EQ(std::signbit(c.value), std::signbit(stored)) << c.text;
        }
    }
}

TEST_F(HostileInput, HeightModelNumbersOutOfRangeNanAndNegativeZero) {
    const struct {
        int line;
        const char *text;
        int32_t bessel;  // result of the model read at a Bessel point
    } cases[] = {
        {1, "nan", 1027},   {1, "-0", 1027},
        {1, "1e400", 1090},  // an infinite Bessel axis: no GRS80 latitude converges
        {4, "nan", 1128},   {25, "-0", 0},         {25, "nan", 1101},
        {26, "-1e-300", 1102},
        {30, "5 1e400 1", 1100},   // the grid is too wide for the file: it ends first
        {30, "5 16 nan", 1106},    {30, "nan 16 1", 1106},
        {30, "5 16 1e-300", 1100}, // spacings too fine for the file
        {31, "47 56 -0", 1107},
    };
    for (const auto &c : cases) {
        fixtures::write_file(dir_.file("hoehe.ini"), HeightModelText().set(c.line, c.text).text());
        const Transformed t = transform(true, directory_);
        EXPECT_EQ(c.bessel, t.result) << "line " << c.line << ": " << c.text;
        // The point stands in any case; a failed model gives no undulation.
        EXPECT_EQ(100.0, t.out[2]);
        if (t.result != 0) {
            EXPECT_EQ(100.0, t.out[3]);
        }
    }
}

TEST_F(HostileInput, CatalogueNumbersBeyond32Bits) {
    dir_.write("DEFAULT", "1e400 0\n99999999999999999999 -99999999999999999999\n\"big\"\n");
    Guarded<int32_t> flag(1), count(1), lagestatus(LAGETRANS_MAX_SYSTEMS), codes(LAGETRANS_MAX_SYSTEMS);
    Guarded<lagetrans_char> names(LAGETRANS_MAX_SYSTEMS * LAGETRANS_FILE_NAME_SIZE);
    flag[0] = 1;
    // "1e400" is the count 1 followed by a word; the flag is kept.
    EXPECT_EQ(0, translD_dll(directory_.data(), flag.data(), count.data(), lagestatus.data(), codes.data(),
                             names.data()));
    EXPECT_EQ(1, count[0]);
    EXPECT_EQ(1, flag[0]);
    EXPECT_EQ(INT32_MAX, lagestatus[0]);
    EXPECT_EQ(INT32_MIN, codes[0]);
    EXPECT_TRUE(flag.guards_intact() && count.guards_intact() && lagestatus.guards_intact() &&
                codes.guards_intact() && names.guards_intact());
}

TEST_F(HostileInput, PointsOfNanInfinityAndNegativeZero) {
    fixtures::write_file(dir_.file("hoehe.ini"), HeightModelText().text());
    const double nan = NAN;
    const double inf = HUGE_VAL;
    const double points[][3] = {
        {nan, 10.5, 100}, {50.5, nan, 100}, {50.5, 10.5, nan}, {inf, 10.5, 100},
        {50.5, -inf, 100}, {-0.0, -0.0, -0.0}, {1e308, 1e308, 1e308},
    };
    for (const auto &point : points) {
        for (bool bessel : {true, false}) {
            const Transformed t = transform(bessel, directory_, point);
            // A defined code; failures that end the transformation leave no point.
            const bool ends = t.result == 90 || t.result == 92 || (t.result >= 1 && t.result <= 999);
            const int32_t c = t.result - 1000;
            const bool model = (c >= 27 && c <= 48) || c == 90 || (c >= 100 && c <= 110) || c == 127 ||
                               c == 128;
            EXPECT_TRUE(t.result == 0 || ends || model) << t.result;
            if (ends) {
                EXPECT_TRUE(t.out[0] == 0 && t.out[1] == 0 && t.out[2] == 0) << t.result;
            }
        }
    }
}

}  // namespace
