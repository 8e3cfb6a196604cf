/*
 * Tests that seeding a working folder copies only those installed files the working folder lacks,
 * comparing names without regard to case and leaving subfolders alone. It also checks that each
 * failed copy is reported as the file name followed by the system's error text. Copies go through
 * FailingFiles, whose failCopy switch makes a copy fail with EACCES.
 */
#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>

#include "core/first_run.h"
#include "tests/fakes/failing_files.h"
#include "tests/support/temp_folder.h"

namespace topband {
namespace {

using testing::FailingFiles;
using testing::TempFolder;

TEST(FirstRun, CopiesOnlyWhatTheWorkingFolderLacks) {
    TempFolder installed, work;
    installed.write("arrlpre2.txt", "installed prefixes");
    installed.write("read160.txt", "installed help");
    // Log.txt already exists in the working folder as log.txt, so the installed empty file must
    // not replace the contest log.
    installed.write("Log.txt", "");
    installed.write("sounds/ignored.wav", "a folder is not a data file");
    work.write("ARRLPRE2.TXT", "edited prefixes");
    work.write("log.txt", "the contest");
    FailingFiles files;

    const SeedResult result = seedWorkingFolder(files, installed.path(), work.path());

    EXPECT_EQ(result.copied, std::vector<std::string>{"read160.txt"});
    EXPECT_TRUE(result.failures.empty());
    EXPECT_EQ(work.read("read160.txt"), "installed help");
    EXPECT_EQ(work.read("ARRLPRE2.TXT"), "edited prefixes");
    EXPECT_EQ(work.read("log.txt"), "the contest");
    // On a file system that ignores case, arrlpre2.txt is the edited ARRLPRE2.TXT. The check
    // therefore allows the name to exist, provided it does not hold the installed text.
    EXPECT_FALSE(work.exists("arrlpre2.txt") && work.read("arrlpre2.txt") == "installed prefixes");
    EXPECT_FALSE(work.exists("sounds"));
}

TEST(FirstRun, ReportsEachFileThatCannotBeCopied) {
    TempFolder installed, work;
    installed.write("read160.txt", "help");
    FailingFiles files;
    files.failCopy = true;
    const SeedResult result = seedWorkingFolder(files, installed.path(), work.path());
    // The single failure reads "read160.txt: " followed by the strerror text for EACCES.
    EXPECT_EQ(result.failures, std::vector<std::string>{std::string("read160.txt: ") + std::strerror(EACCES)});
}

}  // namespace
}  // namespace topband
