/*
 * Checks that the user folders are built below a documents folder, that what is already there is
 * kept, and how each failure is reported through the fake UI. Each test gets its own temporary
 * folder, and the documents path is pointed inside it but not created, so each test decides
 * whether that folder exists. Expected message texts are built with strerror, so they follow the
 * language of the C library's error messages.
 */
#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>

#include <filesystem>

#include "core/user_folders.h"
#include "tests/fakes/fake_services.h"
#include "tests/support/temp_folder.h"

namespace topband {
namespace {

using testing::FakeUi;
using testing::FailingFiles;
using testing::TempFolder;

class UserFolders : public ::testing::Test {
protected:
    TempFolder home;
    FailingFiles files;  // the documents folder is a chosen path inside the test's own folder
    FakeUi ui;
    Folders folders;

    // The Documents folder is only named here: SettlesSharedDataAndBackupBelowTheDocumentsFolder
    // creates it first, while CreatesAMissingDocumentsFolderAndNoOther leaves it for GetUserFolder
    // to make.
    void SetUp() override { files.documents = home.file("Documents"); }
    bool isFolder(const std::string& relative) const { return std::filesystem::is_directory(home.file(relative)); }
};

TEST_F(UserFolders, SettlesSharedDataAndBackupBelowTheDocumentsFolder) {
    std::filesystem::create_directory(*files.documents);
    SettleUserFolders(folders, files, ui);
    EXPECT_EQ(folders.SharedFolder, home.file("Documents/KELVO Software/Shared"));
    EXPECT_EQ(folders.DataFolder, home.file("Documents/KELVO Software/Velmor"));
    EXPECT_TRUE(isFolder("Documents/KELVO Software/Shared"));
    EXPECT_TRUE(isFolder("Documents/KELVO Software/Velmor/BACKUP"));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(UserFolders, KeepsWhatIsAlreadyThere) {
    home.write("Documents/KELVO Software/Shared/SharedUserPreferences.xml", "kept");
    SettleUserFolders(folders, files, ui);
    EXPECT_EQ(home.read("Documents/KELVO Software/Shared/SharedUserPreferences.xml"), "kept");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(UserFolders, CreatesAMissingDocumentsFolderAndNoOther) {
    const std::string root = GetUserFolder(files, ui, kUserBaseFolder, kSharedSubfolder);
    EXPECT_EQ(root, home.file("Documents/KELVO Software"));
    EXPECT_TRUE(isFolder("Documents/KELVO Software/Shared"));
    EXPECT_FALSE(std::filesystem::exists(home.file("My Documents")));
    EXPECT_TRUE(ui.messages.empty());
}

// The parent "gone" does not exist, so the documents folder fails with ENOENT, and this message
// carries the error text alone, without the path.
TEST_F(UserFolders, ReportsADocumentsFolderThatCannotBeMade) {
    files.documents = home.file("gone/Documents");
    GetUserFolder(files, ui, kUserBaseFolder, kSharedSubfolder);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "User Access Directory Error");
    EXPECT_EQ(ui.messages[0].text, std::strerror(ENOENT));
}

// A file at the base path makes its creation fail with EEXIST; the message text is the error, two
// blanks, then the path.
TEST_F(UserFolders, ReportsAFolderBlockedByAFile) {
    home.write("Documents/KELVO Software", "a file, not a folder");
    GetUserFolder(files, ui, kUserBaseFolder, kSharedSubfolder);
    ASSERT_EQ(ui.messages.size(), 1u) << "the subfolder is not tried below a base that failed";
    EXPECT_EQ(ui.messages[0].title, "Unable to create directory.");
    EXPECT_EQ(ui.messages[0].text, std::string(std::strerror(EEXIST)) + "  " + home.file("Documents/KELVO Software"));
}

// A false showMessages hides the failure but still returns false; a true one reports error, two
// blanks and the path.
TEST_F(UserFolders, EnsureFolderReportsOnlyWhenAsked) {
    home.write("blocked", "");
    EXPECT_FALSE(EnsureFolder(files, ui, home.file("blocked"), false));
    EXPECT_TRUE(ui.messages.empty());

    EXPECT_FALSE(EnsureFolder(files, ui, home.file("missing/child"), true));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, std::string(std::strerror(ENOENT)) + "  " + home.file("missing/child"));
}

// An empty path is reported under both flag values, with a differently cased title.
TEST_F(UserFolders, EmptyPathIsAlwaysReported) {
    for (const bool showMessages : {false, true}) {
        ui.messages.clear();
        EXPECT_FALSE(EnsureFolder(files, ui, "", showMessages));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].title, "Unable to Create Directory");
        EXPECT_EQ(ui.messages[0].text, "Invalid Path");
    }
}

// A file where BACKUP should go raises no message, and the Shared folder is still made.
TEST_F(UserFolders, BackupFolderFailureIsSilent) {
    home.write("Documents/KELVO Software/Velmor/BACKUP", "a file in the way");
    SettleUserFolders(folders, files, ui);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(isFolder("Documents/KELVO Software/Shared"));
}

}  // namespace
}  // namespace topband
