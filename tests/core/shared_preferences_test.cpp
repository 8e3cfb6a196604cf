/*
 * Tests the shared preferences store. LoadSharedPreferences reads the file into SharedPrefsText
 * and records the path. SetSharedPreference edits one key's line in that text and writes it out
 * only when saveNow is true. SaveSharedPreferences writes the text back unchanged.
 * SetSharedPreference takes no path, so it relies on the path that the earlier load recorded. A
 * FailingFiles fake carries the file operations so that a test can make the replace step fail,
 * while a temporary folder holds the real file.
 */
#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>

#include <filesystem>

#include "core/shared_preferences.h"
#include "tests/fakes/failing_files.h"
#include "tests/support/temp_folder.h"

namespace topband {
namespace {

using testing::FailingFiles;
using testing::TempFolder;

// A missing or empty file starts as this text, and every expected file begins with it.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>";

class SharedPreferences : public ::testing::Test {
protected:
    TempFolder folder;
    FailingFiles files;
    SharedPreferencesFile shared;
    // Members are built in declaration order, so folder already exists here and the path lies
    // inside it.
    std::string path = folder.file("SharedUserPreferences.xml");

    // An ASSERT inside a void helper ends only the helper; the calling test goes on.
    void load() { ASSERT_TRUE(LoadSharedPreferences(shared, files, path)); }
    // saveNow defaults to false, so only a call that passes true writes the file.
    void set(std::string_view key, std::string_view value, bool saveNow = false) {
        ASSERT_TRUE(SetSharedPreference(shared, files, key, value, saveNow));
    }
};

TEST_F(SharedPreferences, MissingFileStartsAsTheDeclarationAndGrowsKeyByKey) {
    load();
    EXPECT_EQ(shared.SharedPrefsText, kDeclaration);
    EXPECT_EQ(shared.SharedPrefsPath, path);
    set("OWN_CALL", "W1XYZ");
    set("OWN_ARRL_SECTION", "EMA");
    set("OWN_UTC", " 5");
    set("OWN_COUNTRY", "United States");
    set("OWN_LONGITUDE", " 71.25");
    // The five sets before this line, all with saveNow false, have changed only the text in
    // memory.
    EXPECT_FALSE(folder.exists("SharedUserPreferences.xml")) << "nothing is written before the last key";
    set("OWN_LATITUDE", "-42.5", true);
    // New keys are appended in the order they were set, each on its own line preceded by CRLF. The
    // written file gains a final CRLF that SharedPrefsText lacks, as the later tests show.
    EXPECT_EQ(folder.read("SharedUserPreferences.xml"), kDeclaration +
                                                            "\r\n<OWN_CALL>W1XYZ</OWN_CALL>"
                                                            "\r\n<OWN_ARRL_SECTION>EMA</OWN_ARRL_SECTION>"
                                                            "\r\n<OWN_UTC> 5</OWN_UTC>"
                                                            "\r\n<OWN_COUNTRY>United States</OWN_COUNTRY>"
                                                            "\r\n<OWN_LONGITUDE> 71.25</OWN_LONGITUDE>"
                                                            "\r\n<OWN_LATITUDE>-42.5</OWN_LATITUDE>\r\n");
}

TEST_F(SharedPreferences, SettingAKeyAgainReplacesItsValueInPlace) {
    folder.write("SharedUserPreferences.xml",
                 kDeclaration + "\r\n<A>1</A>\r\n<OWN_CALL>W1XYZ</OWN_CALL>\r\n<B>2</B>\r\n");
    load();
    set("OWN_CALL", "VE3ABC/P");
    set("OWN_CALL", "");
    set("C", "new", true);
    // OWN_CALL keeps its place between A and B. An empty value leaves an empty element rather than
    // removing the line, and the new key C goes last.
    EXPECT_EQ(folder.read("SharedUserPreferences.xml"),
              kDeclaration + "\r\n<A>1</A>\r\n<OWN_CALL></OWN_CALL>\r\n<B>2</B>\r\n<C>new</C>\r\n");
}

TEST_F(SharedPreferences, MixedCaseKeyIsStoredAndFoundInUpperCase) {
    load();
    set("OWN_ADDRESS_Line1", "1 Main St");
    set("own_address_line1", "2 Main St");
    // The key is upper-cased on the way in, so the second set finds the first one's line and
    // replaces its value.
    EXPECT_EQ(shared.SharedPrefsText, kDeclaration + "\r\n<OWN_ADDRESS_LINE1>2 Main St</OWN_ADDRESS_LINE1>");
}

TEST_F(SharedPreferences, ValuesAreWrittenWithoutEscaping) {
    load();
    set("OWN_CLUB_NAME", "Ham & <Eggs>");
    // The value goes between the tags verbatim; ampersands and angle brackets are not escaped.
    EXPECT_EQ(shared.SharedPrefsText, kDeclaration + "\r\n<OWN_CLUB_NAME>Ham & <Eggs></OWN_CLUB_NAME>");
}

TEST_F(SharedPreferences, LoadAndSaveKeepTheFileByteForByte) {
    const std::string file = kDeclaration + "\r\n<OTHER_PROGRAM>x</OTHER_PROGRAM>\r\n";
    folder.write("SharedUserPreferences.xml", file);
    load();
    ASSERT_TRUE(SaveSharedPreferences(shared, files, path));
    // The file's trailing CRLF survives a load followed by a save with nothing changed.
    EXPECT_EQ(folder.read("SharedUserPreferences.xml"), file);
}

// A load drops only one final line ending. An empty file becomes the declaration, a file without a
// final ending keeps all its text, and a bare LF is dropped just as CRLF is.
TEST_F(SharedPreferences, LoadDropsOnlyARealFinalLineEnd) {
    const struct {
        std::string file;
        std::string text;
    } cases[] = {
        {"", kDeclaration},
        {kDeclaration + "\r\n<A>1</A>", kDeclaration + "\r\n<A>1</A>"},
        {kDeclaration + "\n<A>1</A>\n", kDeclaration + "\n<A>1</A>"},
    };
    for (const auto& c : cases) {
        folder.write("SharedUserPreferences.xml", c.file);
        load();
        EXPECT_EQ(shared.SharedPrefsText, c.text) << c.file;
    }
}

TEST_F(SharedPreferences, ALineWithoutItsClosingTagIsMended) {
    // The OWN_CALL line lacks its closing tag. Setting the key rewrites that line in full with
    // both tags, whether or not another line follows it.
    folder.write("SharedUserPreferences.xml", kDeclaration + "\r\n<OWN_CALL>W1XYZ\r\n<B>2</B>\r\n");
    load();
    set("OWN_CALL", "K1ABC");
    EXPECT_EQ(shared.SharedPrefsText, kDeclaration + "\r\n<OWN_CALL>K1ABC</OWN_CALL>\r\n<B>2</B>");
    folder.write("SharedUserPreferences.xml", kDeclaration + "\r\n<OWN_CALL>W1XYZ");
    load();
    set("OWN_CALL", "K1ABC");
    EXPECT_EQ(shared.SharedPrefsText, kDeclaration + "\r\n<OWN_CALL>K1ABC</OWN_CALL>");
}

TEST_F(SharedPreferences, AClosingTagFurtherDownTakesNoOtherLineWithIt) {
    for (const std::string lineEnd : {"\r\n", "\n"}) {
        // A stray closing tag for the same key on a later line must not be taken as the end of the
        // value, with either CRLF or LF line endings. The lines below keep their text.
        const std::string below = "<OTHER_PROGRAM>x</OTHER_PROGRAM>" + lineEnd + "<B></OWN_CALL></B>";
        folder.write("SharedUserPreferences.xml",
                     kDeclaration + lineEnd + "<OWN_CALL>W1XYZ" + lineEnd + below + lineEnd);
        load();
        set("OWN_CALL", "K1ABC");
        EXPECT_EQ(shared.SharedPrefsText, kDeclaration + lineEnd + "<OWN_CALL>K1ABC</OWN_CALL>" + lineEnd + below)
            << ::testing::PrintToString(lineEnd);
    }
}

TEST_F(SharedPreferences, AFileThatCannotBeReadIsNeverReplaced) {
    std::filesystem::create_directory(path);  // exists, but reading it fails
    // Loading a directory fails with a message, and the text falls back to the declaration.
    const IoResult loaded = LoadSharedPreferences(shared, files, path);
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(loaded.error.empty());
    EXPECT_EQ(shared.SharedPrefsText, kDeclaration);
    // After a failed load, even a set with saveNow true fails, so the unreadable path is left as
    // it is.
    EXPECT_FALSE(SetSharedPreference(shared, files, "OWN_CALL", "W1XYZ", true));
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST_F(SharedPreferences, AWriteFailureReachesTheCallerAndKeepsTheOldFile) {
    folder.write("SharedUserPreferences.xml", kDeclaration + "\r\n<A>1</A>\r\n");
    load();
    // Makes the fake's replace step fail; the caller then gets the ENOSPC error text.
    files.failReplace = true;
    const IoResult saved = SetSharedPreference(shared, files, "A", "2", true);
    EXPECT_FALSE(saved);
    EXPECT_EQ(saved.error, std::strerror(ENOSPC));
    // The file on disk keeps the content it had before the failed save.
    EXPECT_EQ(folder.read("SharedUserPreferences.xml"), kDeclaration + "\r\n<A>1</A>\r\n");
}

}  // namespace
}  // namespace topband
