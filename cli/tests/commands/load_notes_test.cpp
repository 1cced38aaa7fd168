// What a directory's load passes over is printed by every command that
// loads it, and changes no exit status.
#include <gtest/gtest.h>

#include <string>

#include "run_tool.h"
#include "support/fixtures.h"

namespace {

TEST(ToolLoadNotes, EveryCommandPrintsWhatCrsTxtPassesOver) {
    fixtures::TempDir dir;
    copy_directory(example_systems(), dir.path());
    dir.write("crs.txt", "103 EPSG:31467\n103EPSG:31468\n432 EPSG:4647\n432 EPSG:25832\n");
    dir.write("in.txt", "P1 5650000 3500000 100\n");
    const std::string notes =
        "lagetrans COMMAND: " + dir.path() +
        "/crs.txt, line 2: not a Lagestatus and a reference system, passed over\n"
        "lagetrans COMMAND: " + dir.path() +
        "/crs.txt, line 4: Lagestatus 432 again (line 3 gives it), passed over\n";
    const struct {
        const char *command;
        std::string arguments;
    } cases[] = {
        {"list", ""},
        {"show", "103"},
        // --height given: the summary says nothing of the heights.
        {"transform", "-q -s 103 -t 432 --height e '" + dir.file("in.txt") + "'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        const ToolRun run =
            run_tool(std::string(c.command) + " -d '" + dir.path() + "' " + c.arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        std::string expected = notes;
        for (size_t at; (at = expected.find("COMMAND")) != std::string::npos;) {
            expected.replace(at, 7, c.command);
        }
        EXPECT_EQ(run.err, expected);
    }
}

}  // namespace
