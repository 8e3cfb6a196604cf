// Runs the converter that makes the installed DXCC table, and checks that the table numbers
// every country the installed prefix file can show.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/prefix_file.h"
#include "reports/dxcc_table.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace topband {
namespace {

using testing::ProgramRun;
using testing::TempFolder;

// Paths are built on TOPBAND_SOURCE_DIR, so the tests read the converter's inputs from the source
// tree, not from the build folder.
const std::string kSources = std::string(TOPBAND_SOURCE_DIR) + "/tools/sources";
const std::string kAdifJson = kSources + "/dxcc/adif-3.1.6-all.json";

// Reads the whole file as bytes. A file that cannot be opened gives an empty string, which the
// callers check for.
std::string sourceFile(const std::string& relativePath) {
    std::ifstream in(std::string(TOPBAND_SOURCE_DIR) + "/" + relativePath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program takes its inputs in this order: cty.dat, cty.csv, the ADIF JSON, then the path to
// write, which is always ADIFCnt.txt in the test's folder.
ProgramRun convert(const TempFolder& folder, const std::string& ctyDat, const std::string& ctyCsv,
                   const std::string& adifJson) {
    return testing::runProgram(folder,
                               {TOPBAND_MAKE_ADIF_COUNTRIES, ctyDat, ctyCsv, adifJson, folder.file("ADIFCnt.txt")});
}

// The converter run on the shipped sources must give the installed table byte for byte. The empty
// check keeps a missing installed file from passing.
TEST(MakeAdifCountries, ReproducesTheInstalledTable) {
    TempFolder folder;
    const ProgramRun run =
        convert(folder, kSources + "/country-files/cty.dat", kSources + "/country-files/cty.csv", kAdifJson);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::string installed = sourceFile("data/ADIFCnt.txt");
    ASSERT_FALSE(installed.empty());
    EXPECT_TRUE(folder.read("ADIFCnt.txt") == installed) << "data/ADIFCnt.txt differs from what the converter makes";
}

// Each country name in the prefix file must map to a number above 0 in the installed table. Then a
// few entities are checked for their exact numbers.
TEST(MakeAdifCountries, EveryCountryOfThePrefixFileHasItsNumber) {
    std::string error;
    const auto table = parseDxccTable(sourceFile("data/ADIFCnt.txt"), error);
    ASSERT_TRUE(table) << error;
    const PrefixFileRows prefixes = parsePrefixFile(sourceFile("data/arrlpre2.txt"));
    ASSERT_EQ(prefixes.error, "");
    ASSERT_FALSE(prefixes.rows.empty());
    for (const PrefixRow& row : prefixes.rows)
        EXPECT_GT(table->numberOf(row.country), 0) << row.country << " (" << row.prefix << ") has no DXCC number";
    EXPECT_EQ(table->numberOf("USA"), 291);
    EXPECT_EQ(table->numberOf("Alaska"), 6);
    EXPECT_EQ(table->numberOf("Hawaii"), 110);
    EXPECT_EQ(table->numberOf("Turkey"), 390) << "European Turkey counts as Turkey";
}

// The W/VE entities the naming requires, each with its current ADIF number, and one more.
const char* const kCtyDat =
    "United States of America: 05:  08:  NA:   37.60:    91.87:     5.0:  K:\n    K,W;\n"
    "Canada:                   05:  09:  NA:   44.35:    78.75:     5.0:  VE:\n    VE;\n"
    "Alaska:                   01:  01:  NA:   61.40:   148.87:     8.0:  KL:\n    KL;\n"
    "Hawaii:                   31:  61:  OC:   21.12:   157.48:    10.0:  KH6:\n    KH6;\n"
    "Puerto Rico:              08:  11:  NA:   18.18:    66.55:     4.0:  KP4:\n    KP4;\n"
    "US Virgin Islands:        08:  11:  NA:   17.73:    64.80:     4.0:  KP2:\n    KP2;\n"
    "Asiatic Turkey:           20:  39:  AS:   39.18:   -35.65:    -2.0:  TA:\n    TA;\n"
    "Juan de Nova, Europa:     39:  53:  AF:  -17.05:   -42.72:    -3.0:  FT/j:\n    FT5J;\n";

// Only the Juan de Nova, Europa number varies, so one test can give a current entity and another a
// deleted one.
std::string ctyCsv(const std::string& juanDeNovaNumber) {
    return "K,United States,291,NA,5,8,37.60,91.87,5.0,K W;\n"
           "VE,Canada,1,NA,5,9,44.35,78.75,5.0,VE;\n"
           "KL,Alaska,6,NA,1,1,61.40,148.87,8.0,KL;\n"
           "KH6,Hawaii,110,OC,31,61,21.12,157.48,10.0,KH6;\n"
           "KP4,Puerto Rico,202,NA,8,11,18.18,66.55,4.0,KP4;\n"
           "KP2,US Virgin Islands,285,NA,8,11,17.73,64.80,4.0,KP2;\n"
           "TA,Asiatic Turkey,390,AS,20,39,39.18,-35.65,-2.0,TA;\n"
           "FT/j,Juan de Nova & Europa," +
           juanDeNovaNumber + ",AF,39,53,-17.05,-42.72,-3.0,FT5J;\n";
}

// The output uses the prefix file's names, not cty.dat's: "United States of America" becomes "USA"
// and "US Virgin Islands" becomes "Virgin Is.". Each line is written as a quoted name, a comma,
// the number and CR LF, in name order. So "USA" comes before "Virgin Is.", and Asiatic Turkey is
// written as "Turkey",390.
TEST(MakeAdifCountries, NamesAsThePrefixFileDoesSortedByName) {
    TempFolder folder;
    folder.write("cty.dat", kCtyDat);
    folder.write("cty.csv", ctyCsv("124"));
    const ProgramRun run = convert(folder, folder.file("cty.dat"), folder.file("cty.csv"), kAdifJson);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(folder.read("ADIFCnt.txt"),
              "\"Alaska\",6\r\n\"Canada\",1\r\n\"Hawaii\",110\r\n\"Juan de Nova, Europa\",124\r\n"
              "\"Puerto Rico\",202\r\n\"Turkey\",390\r\n\"USA\",291\r\n\"Virgin Is.\",285\r\n");
}

// A number that ADIF lists as no current entity fails the run with exit code 1 and a message
// naming the entity. No table is written.
TEST(MakeAdifCountries, RefusesANumberAdifListsAsNoCurrentEntity) {
    TempFolder folder;
    folder.write("cty.dat", kCtyDat);
    folder.write("cty.csv", ctyCsv("2"));  // Abu Ail Is., deleted
    const ProgramRun run = convert(folder, folder.file("cty.dat"), folder.file("cty.csv"), kAdifJson);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("cty.csv gives Juan de Nova, Europa the DXCC number 2, which ADIF lists as no "
                              "current entity"),
              std::string::npos)
        << run.errors;
    EXPECT_FALSE(folder.exists("ADIFCnt.txt"));
}

// An ADIF file without the DXCC entity records fails with exit code 1 and leaves no output file.
TEST(MakeAdifCountries, RefusesAnAdifFileWithoutTheEntityList) {
    TempFolder folder;
    folder.write("adif.json", "{\"Adif\": {\"Enumerations\": {}}}");
    const ProgramRun run = convert(folder, kSources + "/country-files/cty.dat", kSources + "/country-files/cty.csv",
                                   folder.file("adif.json"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("no Adif.Enumerations.DXCC_Entity_Code.Records"), std::string::npos) << run.errors;
    EXPECT_FALSE(folder.exists("ADIFCnt.txt"));
}

}  // namespace
}  // namespace topband
