// The tables behind the ADIF export: the DXCC table file and where it is found, and the states
// the export writes, checked against the ADIF enumeration and the installed sections.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>

#include "core/section_file.h"
#include "reports/adif_state.h"
#include "reports/dxcc_table.h"
#include "tests/fakes/failing_files.h"
#include "tests/support/case_printing.h"
#include "tests/support/installed_data.h"
#include "tests/support/temp_folder.h"

namespace topband {
namespace {

using testing::TempFolder;

TEST(DxccTableFile, ReadsQuotedAndBareNamesWhateverTheLineEnds) {
    std::string error;
    // The leading byte-order mark is skipped and blank lines are passed over. \r\n and \n both end
    // a line, a quoted name may hold a comma, spaces around fields are trimmed, and negative
    // numbers are kept.
    const auto table = parseDxccTable(
        "\xEF\xBB\xBF\"USA\",291\r\n\r\n\"Juan de Nova, Europa\", 124\nAlaska,6\n  \"Nowhere\" , -1", error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(table->entries(),
              (std::vector<DxccEntry>{{"USA", 291}, {"Juan de Nova, Europa", 124}, {"Alaska", 6}, {"Nowhere", -1}}));
}

struct DamagedTable {
    std::string content;
    std::string error;
    // Only the first 40 characters are printed, so the 1001-record case does not flood the output.
    friend void PrintTo(const DamagedTable& c, std::ostream* os) {
        *os << testing::quoted(c.content.substr(0, 40)) << " → " << testing::quoted(c.error);
    }
};

class DxccTableRefuses : public ::testing::TestWithParam<DamagedTable> {};

TEST_P(DxccTableRefuses, NamingTheLine) {
    std::string error;
    EXPECT_FALSE(parseDxccTable(GetParam().content, error));
    // The whole message must match, line number included.
    EXPECT_EQ(error, GetParam().error);
}

// `count` good records, one a line.
std::string records(int count) {
    std::string content;
    // Line n holds "Country n" with the number n, so a limit can be checked by name and line.
    for (int i = 1; i <= count; ++i) content += "\"Country " + std::to_string(i) + "\"," + std::to_string(i) + "\r\n";
    return content;
}

// Numbers must fit from -32768 to 32767, so 40000 and an empty field are refused. A quote inside a
// bare name is refused, and the 1001st record is refused on its own line.
INSTANTIATE_TEST_SUITE_P(
    Tables, DxccTableRefuses,
    ::testing::Values(
        DamagedTable{"\"USA\",291\r\n\"Canada\"\r\n\"Alaska\",6\r\n",
                     "line 2: the country \"Canada\" has no number after it"},
        DamagedTable{"\"USA\",291\r\n\"Canada\",one\r\n", "line 2: \"one\" is not a whole number from -32768 to 32767"},
        DamagedTable{"\"USA\",40000\r\n", "line 1: \"40000\" is not a whole number from -32768 to 32767"},
        DamagedTable{"\"USA\",291,5\r\n", "line 1: more than a name and a number"},
        DamagedTable{"\"\",5\r\n", "line 1: the country name is empty"},
        DamagedTable{"\"USA,291\r\n", "line 1: a quoted field has no closing quote"},
        DamagedTable{"\"USA\",291\r\nAland I\"slands\",5\r\n",
                     "line 2: the country name \"Aland I\"slands\"\" holds a double quote"},
        DamagedTable{"\"USA\",\r\n", "line 1: \"\" is not a whole number from -32768 to 32767"},
        DamagedTable{records(1001), "line 1001: more than 1000 countries; the table holds no more"}));

TEST(DxccTableFile, HoldsAThousandCountries) {
    std::string error;
    const auto table = parseDxccTable(records(1000), error);
    ASSERT_TRUE(table) << error;
    // Exactly 1000 records are taken, and the last of them is found.
    EXPECT_EQ(table->numberOf("Country 1000"), 1000);
}

struct CountryNumber {
    const char* country;
    int number;
    friend void PrintTo(const CountryNumber& c, std::ostream* os) {
        *os << testing::quoted(c.country) << " → " << c.number;
    }
};

class DxccNumberOf : public ::testing::TestWithParam<CountryNumber> {};

TEST_P(DxccNumberOf, Country) {
    // Names match whole and in any letter case, with spaces around the asked name ignored. For
    // "Twice" and "twice" the first entry wins. A missing or empty name gives 0, as does a country
    // numbered 0.
    const DxccTable table({{"USA", 291}, {"UK", 5}, {"Twice", 1}, {"twice", 2}, {"Nowhere", 0}});
    EXPECT_EQ(table.numberOf(GetParam().country), GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(Countries, DxccNumberOf,
                         ::testing::Values(CountryNumber{"USA", 291}, CountryNumber{"usa", 291},
                                           CountryNumber{"  USA ", 291}, CountryNumber{"UK", 0},
                                           CountryNumber{"Twice", 1}, CountryNumber{"TWICE", 1}, CountryNumber{"US", 0},
                                           CountryNumber{"", 0}, CountryNumber{"Not Found", 0},
                                           CountryNumber{"Nowhere", 0}));

class DxccTableLoad : public ::testing::Test {
protected:
    DxccTableLoad() {
        // All three folders start empty, so each test chooses which of them holds a table.
        for (const char* name : {"work", "shared", "data"}) std::filesystem::create_directories(folder.file(name));
    }
    // Loads through the fixture's files object and leaves the reason in error.
    std::optional<DxccTable> load() { return loadDxccTable(files, dxccTableFolders(folders), error); }

    TempFolder folder;
    Folders folders{folder.file("work"), folder.file("shared"), folder.file("data")};
    testing::FailingFiles files;
    std::string error;
};

TEST_F(DxccTableLoad, TakesTheSharedFolderFirstThenTheDataFolderThenTheWorkingFolder) {
    // A lowercase file name is still found. Each table added afterwards in a folder searched
    // earlier takes over.
    folder.write("work/adifcnt.txt", "\"USA\",3\r\n");
    ASSERT_TRUE(load()) << error;
    EXPECT_EQ(load()->numberOf("USA"), 3) << "a name in other letter case is the same file";
    folder.write("data/ADIFCnt.txt", "\"USA\",2\r\n");
    EXPECT_EQ(load()->numberOf("USA"), 2);
    folder.write("shared/ADIFCnt.txt", "\"USA\",1\r\n");
    EXPECT_EQ(load()->numberOf("USA"), 1);
}

TEST_F(DxccTableLoad, NamesTheFoldersWhenNoneHoldsTheTable) {
    EXPECT_FALSE(load());
    // The folders are named in the order they are searched.
    EXPECT_EQ(error, "ADIFCnt.txt is in none of the folders " + folders.SharedFolder + ", " + folders.DataFolder +
                         ", " + folders.WorkingFolder + ".");
}

TEST_F(DxccTableLoad, NamesTheFileAndLineOfADamagedTable) {
    folder.write("work/ADIFCnt.txt", "\"USA\",291\r\n\"Canada\",1\r\nAlaska\r\n");
    // The shared folder's table is damaged while the working folder's is whole. The load still
    // fails on the shared one.
    folder.write("shared/ADIFCnt.txt", "\"USA\",291\r\nAlaska\r\n");
    EXPECT_FALSE(load());
    EXPECT_EQ(error, folders.SharedFolder + "/ADIFCnt.txt: line 2: the country \"Alaska\" has no number after it")
        << "a damaged table in a folder before is not passed over for the next one";
}

TEST_F(DxccTableLoad, RefusesAFileTooLargeForATable) {
    // One byte over kMaxDxccTableBytes is refused, and the message starts with the file's path.
    folder.write("work/ADIFCnt.txt", std::string(kMaxDxccTableBytes + 1, ' '));
    EXPECT_FALSE(load());
    EXPECT_NE(error.find(folders.WorkingFolder + "/ADIFCnt.txt: "), std::string::npos) << error;
}

// The ADIF enumeration's current (not deleted) primary subdivisions of the USA, Alaska and Hawaii.
std::set<std::pair<int, std::string>> adifEnumerationStates() {
    // A missing or unreadable file gives an empty set, so the comparison in the test fails instead
    // of passing.
    std::ifstream in(std::string(TOPBAND_SOURCE_DIR) + "/tools/sources/dxcc/adif-3.1.6-all.json", std::ios::binary);
    const std::string json{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(json.data(), static_cast<qsizetype>(json.size())));
    const QJsonObject records = document
                                    .object()[QStringLiteral("Adif")][QStringLiteral("Enumerations")][QStringLiteral(
                                        "Primary_Administrative_Subdivision")][QStringLiteral("Records")]
                                    .toObject();
    std::set<std::pair<int, std::string>> states;
    for (const auto& value : records) {
        const QJsonObject record = value.toObject();
        // The entity code is a string in the JSON, so it is read as text and then turned into a
        // number.
        const int dxcc = record[QStringLiteral("DXCC Entity Code")].toString().toInt();
        if ((dxcc == 291 || dxcc == 6 || dxcc == 110) &&
            record[QStringLiteral("Deleted")].toString() != QStringLiteral("true"))
            states.emplace(dxcc, record[QStringLiteral("Code")].toString().toStdString());
    }
    return states;
}

TEST(AdifStates, AreTheStatesTheAdifEnumerationListsUnderTheirEntity) {
    std::set<std::pair<int, std::string>> ours;
    for (const AdifSubdivision& s : adifUsStates()) ours.emplace(s.dxcc, std::string(s.code));
    // The set would hide a duplicate, so the sizes are compared as well.
    EXPECT_EQ(ours.size(), adifUsStates().size()) << "a state is listed twice";
    EXPECT_EQ(ours, adifEnumerationStates());
}

TEST(AdifStates, EveryUsSectionLiesInAStateOfTheUsaButThoseOutsideIt) {
    const SectionFileRecords file = parseSectionFile(testing::installedDataFile(kSectionFileName));
    ASSERT_TRUE(file.error.empty()) << file.error;
    const std::set<std::string> outside = {"AK", "PAC", "PR", "VI"};  // Alaska, Hawaii and the islands
    for (const Section& section : file.sections) {
        // Each section is asked for with country USA and entity 291. Canadian sections and those
        // in outside must give no state, and every other section must give one.
        const std::string state = adifState(section.abbreviation, "USA", 291);
        if (section.group == "Canada" || outside.contains(section.abbreviation))
            EXPECT_EQ(state, "") << section.abbreviation;
        else
            EXPECT_NE(state, "") << section.abbreviation << " gives no state of the USA";
    }
}

}  // namespace
}  // namespace topband
