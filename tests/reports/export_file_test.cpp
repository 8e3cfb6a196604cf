// The write every export shares: never over one of the working folder's own files, whatever
// the spelling of the path, and a failed write that names the path and keeps the old file.
#include "reports/export_file.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>

#include <filesystem>
#include <functional>
#include <set>

#include "core/letter_case.h"
#include "core/working_files.h"
#include "tests/fakes/failing_files.h"
#include "tests/support/case_printing.h"
#include "tests/support/temp_folder.h"

namespace topband {
namespace {

using testing::FailingFiles;
using testing::TempFolder;

// The working folder's log holds this text, and each test that checks the log expects it unchanged
// after the write, refused or not.
constexpr const char* kOwnLog = "the contest log";
// The bytes every export writes; accepted rows read them back from the given path to show the
// write reached it.
constexpr const char* kExport = "QSO: the export\r\n";

// A working folder holding a log, beside another folder; the current folder is the working one.
class ExportTarget : public ::testing::Test {
protected:
    // Both folders hold a Log.txt, so rows can name that file in another folder. Making work the
    // current folder means relative rows resolve against it.
    ExportTarget() {
        root.write("work/Log.txt", kOwnLog);
        root.write("other/Log.txt", "another contest's log");
        EXPECT_TRUE(files.setCurrentFolder(work));
    }
    // Puts back the current folder recorded before the constructor, so the change does not carry
    // into tests run after this one.
    ~ExportTarget() override { files.setCurrentFolder(before); }

    // The path goes through exactly as the row spells it, with work always given as the working
    // folder.
    IoResult write(const std::string& path) { return writeExportFile(files, work, path, kExport); }

    // Members are initialised in declaration order: work is built from root and before is read
    // from files, so these four must keep this order. before is also read before the constructor
    // body moves the current folder.
    TempFolder root;
    const std::string work = root.file("work");
    FailingFiles files;
    const std::string before = files.currentFolder();
};

// How a row spells its path: relative to the working folder (the current one) or absolute.
struct TargetCase {
    const char* what;
    // A function rather than a string, because absolute rows depend on where the temporary folder
    // was made.
    std::function<std::string(const TempFolder&)> path;
    friend void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.what; }
};

// The text is kept as written and is only resolved against the current folder (work) when the
// export opens it.
std::function<std::string(const TempFolder&)> relative(const char* path) {
    return [path](const TempFolder&) { return std::string(path); };
}
// Joins the text under the temporary root, so "work/Log.txt" names the working folder's log.
std::function<std::string(const TempFolder&)> absolute(const char* path) {
    return [path](const TempFolder& root) { return root.file(path); };
}

class ExportRefused : public ExportTarget, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(ExportRefused, WritesNothingAndSaysWhy) {
    const std::string path = GetParam().path(root);
    // A set, so the before and after comparison does not depend on the order in which entries are
    // listed.
    const std::set<std::string> entries = [&] {
        auto names = files.list(work);
        return std::set<std::string>(names.begin(), names.end());
    }();
    const IoResult written = write(path);
    ASSERT_FALSE(written);
    // The message repeats the path as passed, not a resolved form, and names the working folder.
    EXPECT_EQ(written.error, path + " is one of the files Topband keeps in its working folder (" + work +
                                 "); nothing was written.  Choose another name.");
    EXPECT_EQ(root.read("work/Log.txt"), kOwnLog);
    const auto after = files.list(work);
    // Catches a temporary file left behind as well as the target being created or removed.
    EXPECT_EQ(std::set<std::string>(after.begin(), after.end()), entries) << "no file made or removed";
}

// Rows differ in case, in . and .. segments and in relative or absolute spelling. 160PREF.TXT is
// not in the folder yet, so refusal goes by name and not by whether the file exists.
INSTANTIATE_TEST_SUITE_P(
    OwnFiles, ExportRefused,
    ::testing::Values(
        TargetCase{"Log.txt", relative("Log.txt")}, TargetCase{"LOG.TXT", relative("LOG.TXT")},
        TargetCase{"./log.txt", relative("./log.txt")}, TargetCase{"../work/Log.txt", relative("../work/Log.txt")},
        TargetCase{"absolute path into the working folder", absolute("work/Log.txt")},
        TargetCase{"absolute path with . and ..", absolute("other/../work/./lOG.tXT")},
        TargetCase{"the preferences, not there yet", relative("160PREF.TXT")},
        TargetCase{"the CW messages", relative("cw.txt")}, TargetCase{"an announcement", absolute("work/dupe.WAV")},
        TargetCase{"the prefix table's backup", relative("ARRLPRE2.TXT.BAK")}));

TEST_F(ExportTarget, RefusedThroughALinkToTheWorkingFolder) {
    // The link's path shares no spelling with work, so refusal has to follow the link to the real
    // folder. LOG.txt adds a case difference on top.
    std::filesystem::create_directory_symlink(work, root.file("linked"));
    EXPECT_FALSE(write(root.file("linked/LOG.txt")));
    EXPECT_EQ(root.read("work/Log.txt"), kOwnLog);
}

class ExportAccepted : public ExportTarget, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(ExportAccepted, WritesTheFile) {
    const std::string path = GetParam().path(root);
    ASSERT_TRUE(write(path)) << path;
    std::string error;
    // Read back through files, the same file access the export used.
    EXPECT_EQ(files.readAll(path, error), kExport);
    EXPECT_EQ(root.read("work/Log.txt"), kOwnLog);
}

// Log.txt in another folder is accepted, so refusal depends on the folder as well as the name.
// "Log.txt.log" shows that a name is matched whole, not by its start.
INSTANTIATE_TEST_SUITE_P(
    OtherFiles, ExportAccepted,
    ::testing::Values(TargetCase{"another folder's Log.txt", absolute("other/Log.txt")},
                      TargetCase{"another folder's log.txt, relative", relative("../other/log.txt")},
                      TargetCase{"a new name", relative("W1XYZ.log")},
                      TargetCase{"the log's name with more after it", relative("Log.txt.log")},
                      TargetCase{"a new name, absolute", absolute("work/ARRL160.adi")}));

// Every file the first start copies into the working folder, and every file the program writes
// there itself, is one the exports keep away from.
TEST(WorkingFolderFiles, ListHoldsTheSeededFilesAndThoseTheProgramWrites) {
    std::set<std::string> listed;
    // Both sides are upper-cased, so a listed name matches whatever case the folder or the program
    // uses.
    for (const std::string& name : workingFolderFileNames()) listed.insert(upperCased(name));
    // Each file in the installed data folder must be on the list.
    for (const auto& entry : std::filesystem::directory_iterator(TOPBAND_INSTALLED_DATA_DIR))
        EXPECT_TRUE(listed.contains(upperCased(entry.path().filename().string()))) << entry.path();
    // Files the program writes itself, spelled in mixed case on purpose.
    for (const char* written : {"Log.txt", "160pref.txt", "CW.txt", "WK.txt", "PackSpot.txt", "arrlpre2.txt.bak"})
        EXPECT_TRUE(listed.contains(upperCased(written))) << written;
}

TEST_F(ExportTarget, AFailedReplaceNamesThePathAndKeepsTheOldFile) {
    root.write("other/entry.log", "last year's entry");
    // With this set, the replace fails; the expected message shows the failure is reported as
    // ENOSPC.
    files.failReplace = true;
    const IoResult written = write(root.file("other/entry.log"));
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error, root.file("other/entry.log") + " could not be written (" + std::strerror(ENOSPC) +
                                 "); the old file is kept as it was.");
    // The target already existed, so the message says the old file is kept, and its content is
    // checked too.
    EXPECT_EQ(root.read("other/entry.log"), "last year's entry");
}

TEST_F(ExportTarget, ADiskFullHalfwayLeavesTheOldFileAndNoTemporaryOne) {
    root.write("other/entry.log", "last year's entry");
    // Room for 5 bytes, less than the 17 of kExport, so the write fails partway through.
    files.diskRoom = 5;
    ASSERT_FALSE(write("../other/entry.log"));
    EXPECT_EQ(root.read("other/entry.log"), "last year's entry");
    // Exactly two entries means no temporary file was left beside the target.
    EXPECT_EQ(files.list(root.file("other")).size(), 2u) << "Log.txt and entry.log only";
}

TEST_F(ExportTarget, AFolderThatIsMissingNamesThePathAndWritesNothing) {
    // The target did not exist, so the message ends with "nothing was written" rather than
    // promising to keep an old file.
    const IoResult written = write("missing/entry.log");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error, std::string("missing/entry.log could not be written (") + std::strerror(ENOENT) +
                                 "); nothing was written.");
    // Checks that the missing folder was not created on the way.
    EXPECT_FALSE(root.exists("work/missing"));
}

}  // namespace
}  // namespace topband
