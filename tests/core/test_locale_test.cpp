// Every test program runs under fr_CA.UTF-8 (see tests/support/comma_locale.h), where a number
// that follows the C library's locale is written "1801,0" and system errors are French. This
// proves the locale really is in force, so that those paths are walked in every run instead of
// passing silently where the machine lacks the locale: the test command makes it.
#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

namespace topband {
namespace {

TEST(TestLocale, TheCommaDecimalLocaleIsInForce) {
    const char* name = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::string(name).find("fr_CA"), std::string::npos)
        << "the tests run under " << name << ": make fr_CA.UTF-8 (scripts/test.sh does)";
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    char written[16];
    std::snprintf(written, sizeof written, "%.1f", 1801.0);
    EXPECT_STREQ(written, "1801,0");
}

TEST(TestLocale, SystemErrorsAreInTheLocalesLanguage) {
    EXPECT_STRNE(std::strerror(ENOSPC), "No space left on device")
        << "the French system messages (Debian's libc-l10n) are missing: scripts/test.sh installs them";
}

}  // namespace
}  // namespace topband
