/*
 * Maps between the stored VoiceNavLevel byte and the three options, and picks which recorded
 * announcement a field or an option plays. It plays those files on a WavePlayer and waits for them
 * to end, keeps the speech switch as "1" or "0" in the settings, and remembers a field left for
 * another window so that the focus returning to it is not announced.
 */
#include "voice/voice_navigation.h"

#include "core/file_names.h"

namespace topband {

VoiceOption voiceOptionOf(std::uint8_t voiceNavLevel) {
    if (voiceNavLevel == 0) return VoiceOption::Off;
    // The mapping is many-to-one: 7 gives AllDataFields, and voiceNavLevelOf turns that back into
    // 2.
    return voiceNavLevel == 1 ? VoiceOption::CallOnly : VoiceOption::AllDataFields;
}

std::uint8_t voiceNavLevelOf(VoiceOption option) {
    switch (option) {
        case VoiceOption::Off: return 0;
        case VoiceOption::CallOnly: return 1;
        case VoiceOption::AllDataFields: return 2;
    }
    return 0;
}

// The call field speaks from level 1 up and the other listed fields only from level 2 up. At level
// 1, for example, Section is silent, as is any field not listed at any level.
std::string_view fieldAnnouncement(EntryField field, std::uint8_t voiceNavLevel) {
    if (voiceNavLevel == 0) return {};
    if (field == EntryField::Call) return kCallAnnouncement;
    if (voiceNavLevel < 2) return {};
    switch (field) {
        case EntryField::ReportReceived: return kReportReceivedAnnouncement;
        case EntryField::Section: return kSectionAnnouncement;
        case EntryField::ReportSent: return kReportSentAnnouncement;
        case EntryField::Country: return kCountryAnnouncement;
        default: return {};
    }
}

OptionAnnouncements optionAnnouncements(VoiceOption option) {
    switch (option) {
        case VoiceOption::Off: return {kNavigationOffAnnouncement, {}};
        case VoiceOption::CallOnly: return {kNavigationOnAnnouncement, kCallAnnouncement};
        case VoiceOption::AllDataFields: return {kNavigationOnAnnouncement, {}};
    }
    return {};
}

void playAnnouncement(WavePlayer& player, const Files& files, const std::string& folder, std::string_view name) {
    // The player is closed first, so a new announcement, an empty name or a file that fails to
    // open all silence what was playing.
    player.close();
    if (name.empty()) return;
    if (!player.open(pathInFolder(files, folder, announcementFileName(name)))) return;
    player.play();
}

void waitForAnnouncementEnd(WavePlayer& player, Clock& clock) {
    // The deadline is fixed once from the loaded sound's length. A 1500 ms sound is waited on for
    // at most 2500 ms, checked every 10 ms.
    const std::int64_t giveUpAt = clock.monotonicMs() + player.lengthMs() + kAnnouncementEndMarginMs;
    while (player.isPlaying() && clock.monotonicMs() < giveUpAt) clock.sleepMs(kAnnouncementPollMs);
}

namespace {
constexpr const char* kSpeechSetting = "VoiceNavigation/Speech";
}

// Any stored value other than "1", including none at all, means off.
bool speechOn(const SettingsStore& settings) { return settings.value(kSpeechSetting) == "1"; }

void setSpeechOn(SettingsStore& settings, bool on) { settings.setValue(kSpeechSetting, on ? "1" : "0"); }

void speakIfOn(const SettingsStore& settings, Speaker& speaker, const std::string& text) {
    if (speechOn(settings) && speaker.available()) speaker.say(text);
}

void FocusAnnouncements::fieldLeft(EntryField field, bool forAnotherWindow) {
    // Only the latest departure is kept, and a move within the window clears it.
    leftForAnotherWindow_ = forAnotherWindow ? std::optional(field) : std::nullopt;
}

bool FocusAnnouncements::announces(EntryField field, bool backFromAnotherWindow) {
    // Every call clears the record, so only the first arrival after the departure can be the
    // return. Leaving Call for a menu and coming back to Call gives false, while arriving at
    // Section instead gives true.
    const bool cameBack = backFromAnotherWindow && leftForAnotherWindow_ == field;
    leftForAnotherWindow_.reset();
    return !cameBack;
}

}  // namespace topband
