/*
 * Checks that plainAscii turns typed text into plain ASCII: accented letters lose their marks, and
 * ligatures and fractions are spelled out. Control characters, non-Latin script, symbols and
 * invalid bytes are dropped, while ordinary spaces stay.
 */
#include "core/plain_ascii.h"

#include <gtest/gtest.h>

namespace topband {
namespace {

TEST(PlainAscii, WritesLettersPlainAndLeavesOutTheRest) {
    const std::pair<std::string, std::string> cases[] = {
        {"K1ABC Joe", "K1ABC Joe"},
        {"José Müller", "Jose Muller"},
        {"Ørsted Łódź Straße", "Orsted Lodz Strasse"},
        {"Zürich\tline\r\nnext", "Zurichlinenext"},
        {"ﬁne ½", "fine 1/2"},
        {"73 de 日本 ✓", "73 de  "},
        {std::string("bad\xff\xfe byte"), "bad byte"},
        {"", ""},
    };
    for (const auto& [typed, plain] : cases) EXPECT_EQ(plainAscii(typed), plain) << typed;
}

}  // namespace
}  // namespace topband
