// Which announcement goes with which field and option, finding and playing a sound file, and
// the bounded wait for the end of a sound.
#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/fakes/fake_clock.h"
#include "tests/fakes/recording_wave_player.h"
#include "tests/support/temp_folder.h"
#include "voice/voice_navigation.h"

namespace topband {
namespace {

using testing::FakeClock;
using testing::RecordingWavePlayer;
using testing::TempFolder;
using Names = std::vector<std::string>;

// An empty name means no announcement. Level 0 announces nothing, level 1 announces only the call
// field, and level 2 announces every entry field by its own name. A level above 2 acts as 2, so a
// stored byte out of range still announces.
TEST(VoiceNavigation, EachFieldIsAnnouncedFromItsLevel) {
    const struct {
        EntryField field;
        std::uint8_t level;
        std::string_view name;
    } cases[] = {
        {EntryField::Call, 0, ""},
        {EntryField::Call, 1, "Call"},
        {EntryField::Call, 2, "Call"},
        {EntryField::ReportReceived, 1, ""},
        {EntryField::ReportReceived, 2, "RstRcvd"},
        {EntryField::Section, 2, "Section"},
        {EntryField::ReportSent, 0, ""},
        {EntryField::ReportSent, 2, "RstSnt"},
        {EntryField::Country, 1, ""},
        {EntryField::Country, 2, "Country"},
        // Any level above 2 announces as 2 does.
        {EntryField::Country, 255, "Country"},
        {EntryField::Call, 7, "Call"},
        // The post-contest fields have no announcement.
        {EntryField::PostContestTime, 2, ""},
        {EntryField::PostContestDate, 2, ""},
    };
    // The field is cast to int in the failure message so the enum value can be printed.
    for (const auto& c : cases)
        EXPECT_EQ(fieldAnnouncement(c.field, c.level), c.name) << static_cast<int>(c.field) << " at " << int(c.level);
}

// A stored byte maps to an option: 0 is Off, 1 is CallOnly, anything from 2 upward is
// AllDataFields. Mapping the option back gives 2, so a stored 3 or 255 becomes 2 once Done stores
// it. CallOnly queues Call after NavEn ends; the other options play a single file.
TEST(VoiceNavigation, OptionsStandForTheirLevels) {
    const struct {
        std::uint8_t stored;
        VoiceOption option;
        std::uint8_t storedByDone;
        std::string_view first, then;
    } cases[] = {
        {0, VoiceOption::Off, 0, "NavDis", ""},
        {1, VoiceOption::CallOnly, 1, "NavEn", "Call"},
        {2, VoiceOption::AllDataFields, 2, "NavEn", ""},
        {3, VoiceOption::AllDataFields, 2, "NavEn", ""},
        {255, VoiceOption::AllDataFields, 2, "NavEn", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(voiceOptionOf(c.stored), c.option) << int(c.stored);
        EXPECT_EQ(voiceNavLevelOf(c.option), c.storedByDone) << int(c.stored);
        EXPECT_EQ(optionAnnouncements(c.option).first, c.first) << int(c.stored);
        EXPECT_EQ(optionAnnouncements(c.option).afterFirstEnds, c.then) << int(c.stored);
    }
    // Only level 0 lets a duplicate announcement play without waiting for it; levels 1 and 2 wait.
    EXPECT_FALSE(waitsForDupeAnnouncement(0));
    EXPECT_TRUE(waitsForDupeAnnouncement(1));
    EXPECT_TRUE(waitsForDupeAnnouncement(2));
}

// Real files in a temporary folder are played on a recording player, with a fake clock that counts
// the milliseconds slept instead of sleeping.
class PlayingTest : public ::testing::Test {
protected:
    void play(std::string_view name) { playAnnouncement(player, files, folder.path(), name); }

    TempFolder folder;
    RealFiles files;
    FakeClock clock;
    RecordingWavePlayer player{files};
};

// Each announcement first records a close, and the second one's close is at index 3. So each
// announcement records three calls, starting with cutting off the sound before it.
TEST_F(PlayingTest, FindsTheFileWhateverItsLetterCase) {
    folder.write("call.WAV", "RIFF");
    folder.write("Dupe.wav", "RIFF");
    play("Call");
    play("Dupe");
    EXPECT_EQ(player.played(), (Names{"call.WAV", "Dupe.wav"}));
    // Each announcement first cuts short the one before.
    EXPECT_EQ(player.calls.front(), "close");
    EXPECT_EQ(player.calls.at(3), "close");
}

// With no file, or with a file but no device, nothing is played, and the wait returns at once
// without sleeping.
TEST_F(PlayingTest, AMissingFileOrDeviceIsSilent) {
    play("Country");
    EXPECT_TRUE(player.played().empty());
    folder.write("Country.wav", "RIFF");
    player.deviceMissing = true;
    play("Country");
    EXPECT_TRUE(player.played().empty());
    // Nothing sounds, so nothing is waited for.
    waitForAnnouncementEnd(player, clock);
    EXPECT_EQ(clock.slept, 0);
}

// The wait sleeps one poll interval for each poll the player still reports as playing. With
// pollsPerSound polls, it sleeps pollsPerSound times kAnnouncementPollMs.
TEST_F(PlayingTest, WaitsUntilTheSoundHasEnded) {
    folder.write("NavEn.wav", "RIFF");
    play("NavEn");
    waitForAnnouncementEnd(player, clock);
    EXPECT_EQ(player.calls.back(), "ended NavEn.wav");
    EXPECT_EQ(clock.slept, player.pollsPerSound * kAnnouncementPollMs);
}

// The wait gives up on the first poll that reaches the sound's length plus the margin. So the time
// slept lies in the range from bound up to, but not including, bound plus one poll.
TEST_F(PlayingTest, AWaitGivesUpAfterTheSoundsLengthAndAMargin) {
    folder.write("Dupe.wav", "RIFF");
    player.pollsPerSound = 1'000'000;  // a player that says "playing" forever
    play("Dupe");
    waitForAnnouncementEnd(player, clock);
    const int bound = player.soundLengthMs + kAnnouncementEndMarginMs;
    EXPECT_GE(clock.slept, bound);
    EXPECT_LT(clock.slept, bound + kAnnouncementPollMs);
}

// Arrivals are announced in every case except one: leaving a field for another window and coming
// back to that same field from another window. A field left within the window, or a different
// field arrived at, is announced.
TEST(FocusAnnouncements, OnlyAReturnToTheFieldLeftForAnotherWindowIsSilent) {
    constexpr bool moved = false, otherWindow = true;
    const struct {
        const char* what;
        EntryField left;
        bool leftFor;
        EntryField arrived;
        bool arrivedFrom;
        bool announced;
    } cases[] = {
        {"Tab to the next field", EntryField::Call, moved, EntryField::ReportReceived, moved, true},
        {"back to the same field after a menu", EntryField::Call, otherWindow, EntryField::Call, otherWindow, false},
        {"a menu command moved the focus", EntryField::Section, otherWindow, EntryField::Call, moved, true},
        {"a dialog closed on another field", EntryField::Section, otherWindow, EntryField::Call, otherWindow, true},
        {"the program focused the field left", EntryField::Call, otherWindow, EntryField::Call, moved, true},
        {"left within the window, activated back", EntryField::Call, moved, EntryField::Call, otherWindow, true},
    };
    for (const auto& c : cases) {
        FocusAnnouncements focus;
        focus.fieldLeft(c.left, c.leftFor);
        EXPECT_EQ(focus.announces(c.arrived, c.arrivedFrom), c.announced) << c.what;
    }
}

// The first arrival, with nothing recorded as left, is announced. After fieldLeft, a return to the
// same field is silent once and clears the record, so the next identical arrival is announced
// again.
TEST(FocusAnnouncements, TheFieldLeftIsForgottenOnceTheFocusHasArrived) {
    FocusAnnouncements focus;
    // The window shown at start-up announces the call field it opens on.
    EXPECT_TRUE(focus.announces(EntryField::Call, true));
    focus.fieldLeft(EntryField::Call, true);
    EXPECT_FALSE(focus.announces(EntryField::Call, true));
    EXPECT_TRUE(focus.announces(EntryField::Call, true));
}

}  // namespace
}  // namespace topband
