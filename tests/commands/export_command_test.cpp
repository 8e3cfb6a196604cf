#include "commands/export_command.h"

#include <gtest/gtest.h>

namespace topband {
namespace {

TEST(ExportArguments, CabrilloOptionsSetTheSheetsAnswers) {
    const ExportRequest r = parseExportArguments(
        {"cabrillo", "--format", "2", "--power=qrp", "--multi", "--assisted", "--operators", "W1XYZ K1ABC", "out.log"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.kind, ExportKind::Cabrillo);
    EXPECT_EQ(r.sheet.version, CabrilloVersion::V2);
    EXPECT_EQ(r.sheet.power, PowerCategory::Qrp);
    EXPECT_TRUE(r.sheet.multiOperator);
    EXPECT_TRUE(r.sheet.assisted);
    EXPECT_EQ(r.sheet.operators, "W1XYZ K1ABC");
    EXPECT_EQ(r.outPath, "out.log");

    const ExportRequest plain = parseExportArguments({"cabrillo", "out.log"});
    EXPECT_EQ(plain.sheet.version, CabrilloVersion::V3);  // as the window proposes
    EXPECT_EQ(plain.sheet.power, PowerCategory::Low);
    EXPECT_FALSE(plain.sheet.multiOperator);
}

TEST(ExportArguments, AdifTakesPowerAndCommentAsTyped) {
    const ExportRequest r = parseExportArguments({"adif", "--comment", "-- 73 --", "--power", "100W", "a.adi"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.kind, ExportKind::Adif);
    EXPECT_EQ(r.adif.comment, "-- 73 --");
    EXPECT_EQ(r.adif.power, "100W");
    EXPECT_EQ(r.outPath, "a.adi");
}

TEST(ExportArguments, WordsThatMakeNoSenseAreRefused) {
    const std::vector<std::vector<std::string>> refused = {
        {},
        {"pdf", "out"},
        {"cabrillo"},
        {"cabrillo", "a.log", "b.log"},
        {"cabrillo", "--format", "4", "a.log"},
        {"cabrillo", "--power", "MEDIUM", "a.log"},
        {"cabrillo", "a.log", "--operators"},
        {"adif", "--multi", "a.adi"},
        {"cabrillo", "--operators", std::string(static_cast<std::size_t>(kMaxOperatorsLength) + 1, 'K'), "a.log"},
    };
    for (const auto& words : refused) {
        std::string joined;
        for (const auto& w : words) joined += w + " ";
        EXPECT_NE(parseExportArguments(words).error, "") << joined;
    }
}

}  // namespace
}  // namespace topband
