// A rewrite killed before its rename leaves its temporary file behind; the next rewrite of the
// same file removes it, and nothing else, so that leftovers never pile up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/support/temp_folder.h"

namespace topband {
namespace {

using testing::TempFolder;

struct Leftover {
    const char* name;
    bool removed;  // by a rewrite of CW.txt
    friend void PrintTo(const Leftover& c, std::ostream* os) {
        *os << c.name << (c.removed ? " is removed" : " is kept");
    }
};

class LeftoverTemporary : public ::testing::TestWithParam<Leftover> {};

TEST_P(LeftoverTemporary, TheNextRewriteOfItsFileRemovesIt) {
    const Leftover& c = GetParam();
    TempFolder folder;
    folder.write("CW.txt", "\"old\"\r\n");
    folder.write(c.name, "\"half");
    RealFiles files;
    ASSERT_TRUE(files.replaceAtomically(folder.file("CW.txt"), "\"new\"\r\n"));
    EXPECT_EQ(folder.read("CW.txt"), "\"new\"\r\n");
    EXPECT_EQ(folder.exists(c.name), !c.removed);
    std::vector<std::string> entries = files.list(folder.path());
    std::sort(entries.begin(), entries.end());
    const std::vector<std::string> expected = c.removed ? std::vector<std::string>{"CW.txt"}
                                                        : std::vector<std::string>{"CW.txt", c.name};
    EXPECT_EQ(entries, expected) << "nothing else left beside the file";
}

INSTANTIATE_TEST_SUITE_P(Names, LeftoverTemporary,
                         ::testing::Values(Leftover{"CW.txt.tmp123456", true}, Leftover{"CW.txt.tmp7", true},
                                           Leftover{"Log.txt.tmp123456", false}, Leftover{"cw.txt.tmp123456", false},
                                           Leftover{"CW.txt.tmp", false}, Leftover{"CW.txt.tmp12a", false},
                                           Leftover{"CW.txt.bak", false}));

}  // namespace
}  // namespace topband
