#pragma once
// Voice navigation for operators who cannot see the screen: each entry field, and a duplicate,
// is announced by a recorded sound file in the working folder. Nothing is synthesised; a
// missing file or sound device only means silence.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/entry_field.h"
#include "core/working_files.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "platform/speaker.h"
#include "platform/wave_player.h"

namespace topband {

// VoiceNavLevel: 0 announces nothing but a duplicate, 1 the call field, 2 (or more) every field.
enum class VoiceOption { Off, CallOnly, AllDataFields };

VoiceOption voiceOptionOf(std::uint8_t voiceNavLevel);
std::uint8_t voiceNavLevelOf(VoiceOption option);

// The announcement for `field` taking the focus at `voiceNavLevel`; empty when it stays silent.
std::string_view fieldAnnouncement(EntryField field, std::uint8_t voiceNavLevel);

// What choosing an option says: its announcement, then, once that has ended, a second one
// (empty when there is none).
struct OptionAnnouncements {
    std::string_view first;
    std::string_view afterFirstEnds;
};
OptionAnnouncements optionAnnouncements(VoiceOption option);

// A duplicate is always announced (kDupeAnnouncement); with navigation on, the program waits
// until it has been heard, so that the operator hears it before anything else.
inline bool waitsForDupeAnnouncement(std::uint8_t voiceNavLevel) { return voiceNavLevel != 0; }

// Cuts short whatever plays, then starts NAME.wav of `folder` (matched without regard to case)
// and returns at once. Silent on any failure.
void playAnnouncement(WavePlayer& player, const Files& files, const std::string& folder, std::string_view name);

// Polls until the sound started last has ended, without returning to the event loop. Gives up
// after the sound's own length plus a margin: without an audio device a player may report
// "playing" forever. The margin leaves room for a sound server's start-up latency.
inline constexpr int kAnnouncementEndMarginMs = 1000;
inline constexpr int kAnnouncementPollMs = 10;
void waitForAnnouncementEnd(WavePlayer& player, Clock& clock);

// Speech, beside the recorded files: the message line and the entry's results said aloud by
// the speech service, when the operator turned it on and the service is there.
bool speechOn(const SettingsStore& settings);
void setSpeechOn(SettingsStore& settings, bool on);
// Says `text` when speech is on; cuts short what is being said, returns at once.
void speakIfOn(const SettingsStore& settings, Speaker& speaker, const std::string& text);

// Whether a field taking the focus is announced. A move to a field is, whether made by a key,
// a click or the program; the focus coming back to the field it left for a menu or another
// window is not, since the operator is still where they were.
class FocusAnnouncements {
public:
    // `forAnotherWindow`: the field lost the focus to a menu or another window.
    void fieldLeft(EntryField field, bool forAnotherWindow);
    // `backFromAnotherWindow`: the focus arrived as a menu closed or the window was activated.
    bool announces(EntryField field, bool backFromAnotherWindow);

private:
    std::optional<EntryField> leftForAnotherWindow_;
};

}  // namespace topband
