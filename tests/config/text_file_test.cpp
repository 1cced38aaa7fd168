// open_text_file: the paths it maps and the paths it refuses.
#include "config/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/fixtures.h"

namespace {

// Whether open_text_file opens path, and the first line it reads there.
std::string first_line(const std::string &path) {
    std::FILE *file = open_text_file(path.c_str());
    if (file == nullptr) return "(cannot be opened)";
    char line[64] = {};
    if (text_gets(line, sizeof line, file) == nullptr) line[0] = '\0';
    close_text_file(file);
    return line;
}

TEST(OpenTextFile, BackslashesAreSeparators) {
    fixtures::TempDir dir;
    std::filesystem::create_directories(dir.path() + "/a/b");
    fixtures::write_file(dir.path() + "/a/b/f", "in a/b\n");
    const std::string base = dir.path();
    EXPECT_EQ(first_line(base + "/a/b/f"), "in a/b\n");
    EXPECT_EQ(first_line(base + "\\a\\b\\f"), "in a/b\n");
    EXPECT_EQ(first_line(base + "\\\\a\\\\b\\f"), "in a/b\n");
    EXPECT_EQ(first_line(base + "/a\\b/f"), "in a/b\n");
    // The directory itself is no file, with either separator.
    EXPECT_EQ(first_line(base + "\\a\\b\\"), "(cannot be opened)");
    EXPECT_EQ(first_line(base + "\\a\\b"), "(cannot be opened)");
}

TEST(OpenTextFile, PathsTooLongForTheBufferCannotBeOpened) {
    // Two files that exist, with paths of kTextFilePathSize - 1 and
    // kTextFilePathSize characters.
    fixtures::TempDir dir;
    const std::string deep = dir.path() + "/" + std::string(200, 'a') + "/" + std::string(200, 'b');
    std::filesystem::create_directories(deep);
    const size_t longest = static_cast<size_t>(kTextFilePathSize) - 1;
    ASSERT_LT(deep.size() + 2, longest);
    const std::string fits = deep + "\\" + std::string(longest - deep.size() - 1, 'f');
    const std::string too_long = fits + "g";
    ASSERT_EQ(fits.size(), longest);
    fixtures::write_file(deep + "/" + fits.substr(deep.size() + 1), "fits\n");
    fixtures::write_file(deep + "/" + too_long.substr(deep.size() + 1), "too long\n");
    EXPECT_EQ(first_line(fits), "fits\n");
    EXPECT_EQ(first_line(too_long), "(cannot be opened)");
}

}  // namespace
