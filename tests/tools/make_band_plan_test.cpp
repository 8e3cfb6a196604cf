// Runs the converter that makes the installed privileges-chart data from the privileges table.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace topband {
namespace {

using testing::ProgramRun;
using testing::TempFolder;

// Reads the whole file under the source tree in binary mode, so CRLF line ends reach the
// comparison unchanged; a file that cannot be opened gives an empty string, which is why the
// caller asserts the result is not empty before comparing.
std::string sourceFile(const std::string& relativePath) {
    std::ifstream in(std::string(TOPBAND_SOURCE_DIR) + "/" + relativePath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the converter with the table path first and the output path second; the output always goes
// to BandPlan.txt in the test's own folder, so a test can check whether it was written.
ProgramRun convert(const TempFolder& folder, const std::string& table) {
    return testing::runProgram(folder, {TOPBAND_MAKE_BAND_PLAN, table, folder.file("BandPlan.txt")});
}

const std::string kHeader =
    "Effective date: May 31, 2024\n\n| Band | Class | Mode | Low | High | Source |\n|---|---|---|---|---|---|\n";

TEST(MakeBandPlan, ReproducesTheInstalledFile) {
    TempFolder folder;
    const ProgramRun run =
        convert(folder, std::string(TOPBAND_SOURCE_DIR) + "/tools/sources/us-privileges/privileges.md");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::string installed = sourceFile("data/BandPlan.txt");
    ASSERT_FALSE(installed.empty());
    // Comparing with == inside EXPECT_TRUE prints only the message on a mismatch, not both whole
    // files.
    EXPECT_TRUE(folder.read("BandPlan.txt") == installed) << "data/BandPlan.txt differs from what the converter makes";
}

// A class cell with "G, A, E" becomes three records in the listed order, each with the row's mode
// and range. The Source column is never written. An empty mode becomes "", and "PH (CW and SSB
// only)" keeps only "PH". Records end in CRLF, and the date is quoted on the first line.
TEST(MakeBandPlan, GivesEveryClassOfARowItsOwnRecord) {
    TempFolder folder;
    folder.write("table.md", kHeader +
                                 "| 30M | O | | 10100 | 10150 | R1 |\n"
                                 "| 30M | G, A, E | CW | 10100 | 10150 | R1; G1A02 |\n"
                                 "| 10M | O | | 28000 | 29700 | R1 |\n"
                                 "| 10M | N, T, P | PH (CW and SSB only) | 28300 | 28500 | T1B01; S |\n");
    const ProgramRun run = convert(folder, folder.file("table.md"));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(folder.read("BandPlan.txt"),
              "\"May 31, 2024\"\r\n"
              "\"30M\",\"O\",\"\",10100,10150\r\n"
              "\"30M\",\"G\",\"CW\",10100,10150\r\n"
              "\"30M\",\"A\",\"CW\",10100,10150\r\n"
              "\"30M\",\"E\",\"CW\",10100,10150\r\n"
              "\"10M\",\"O\",\"\",28000,29700\r\n"
              "\"10M\",\"N\",\"PH\",28300,28500\r\n"
              "\"10M\",\"T\",\"PH\",28300,28500\r\n"
              "\"10M\",\"P\",\"PH\",28300,28500\r\n");
}

// Each case pairs a table with a fragment of the message it must produce. The edges row is a
// band's class O row with no mode. The T case has no matching P row, so Technician Plus and
// Technician disagree. The last case lacks the date line entirely.
TEST(MakeBandPlan, RefusesATableTheChartWouldDrawWrongly) {
    const std::string edges = "| 80M | O | | 3500 | 4000 | R1 |\n";
    const struct {
        std::string table;
        std::string error;
    } cases[] = {
        {kHeader + "| 80M | E | CW | 3500 | 3600 | R1 |\n", "line 5: 80M does not begin with its edges"},
        {kHeader + edges + "| 40M | O | | 7000 | 7300 | R1 |\n| 80M | E | CW | 3500 | 3600 | R1 |\n",
         "line 7: 80M appears a second time"},
        {kHeader + edges + "| 80M | X | CW | 3500 | 3600 | R1 |\n", "line 6: \"X\" is not a class"},
        {kHeader + edges + "| 80M | E | RTTY | 3500 | 3600 | R1 |\n", "line 6: the mode is neither CW nor PH"},
        {kHeader + edges + "| 80M | E | CW | 3400 | 3600 | R1 |\n", "line 6: the range reaches past the edges of 80M"},
        {kHeader + edges + "| 80M | E | CW | 3600 | 3500 | R1 |\n", "line 6: the range ends before it begins"},
        {kHeader + edges + "| 80M | E | CW | 3500 | 3600 | |\n", "line 6: the row names no source"},
        {kHeader + edges + "| 80M | T | CW | 3525 | 3600 | S |\n", "Technician Plus (P) differs from Technician (T)"},
        {"| Band | Class | Mode | Low | High | Source |\n" + edges, "no \"Effective date:\" line"},
    };
    // A fresh folder per case means an output left by an earlier case cannot pass the check that a
    // refused table writes no file.
    for (const auto& c : cases) {
        TempFolder folder;
        folder.write("table.md", c.table);
        const ProgramRun run = convert(folder, folder.file("table.md"));
        EXPECT_EQ(run.exitCode, 1) << c.table;
        EXPECT_NE(run.errors.find(c.error), std::string::npos) << c.table << "\n gave: " << run.errors;
        EXPECT_FALSE(folder.exists("BandPlan.txt")) << c.table;
    }
}

}  // namespace
}  // namespace topband
