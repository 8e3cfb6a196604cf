#pragma once
// The voice-navigation window: how much of the entry is announced, and the one player of the
// announcements. The main window makes it hidden on first use and afterwards shows and hides it.
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <string_view>

#include "platform/services.h"
#include "state/app_state.h"
#include "voice/voice_navigation.h"
#include "window/designed_form.h"

namespace topband {

class BlindFrm final : public QDialog {
    Q_OBJECT

public:
    // What closing the window hands back to the main window.
    struct Link {
        std::function<void()> savepref;       // stores VoiceNavLevel with the other preferences
        std::function<void()> returnToEntry;  // the keys go back to the main window's call field
    };

    // Loading selects the option of the stored level, which announces it.
    BlindFrm(AppState& state, Services& services, Link link, QWidget* parent = nullptr);
    // Stops an announcement still playing.
    ~BlindFrm() override;

    // Plays NAME.wav of the working folder and returns at once, cutting short what plays.
    void BlindKeyPhone(std::string_view name);
    // Returns once the announcement playing has ended, or its time is up.
    void waitForAnnouncement();

    // The three options' click handler.
    void Option_Click(VoiceOption option);
    // Done: stores the level, hides the window and saves the preferences.
    void Command1_Click();
    // Esc or the close box: hides the window; the level stays as stored.
    void reject() override;

    QLabel Label3{QStringLiteral("Background:"), this};
    QLabel Label4{this};
    QLabel Label6{
        QStringLiteral(
            "Additional suggestions and ideas for supporting visually impaired hams are welcome and appreciated."),
        this};
    QLabel Label8{QStringLiteral("To Enable Voice Navigation:"), this};
    QLabel Label5{this};
    QGroupBox Frame1{QStringLiteral("Choose your preferred option:"), this};
    QRadioButton Option1{QStringLiteral("Off"), &Frame1};
    QRadioButton Option2{QStringLiteral("Call Only"), &Frame1};
    QRadioButton Option3{QStringLiteral("All Data Fields"), &Frame1};
    QLabel Label7{this};
    // Speech through the speech service, beside the recorded files; disabled, with the reason
    // beneath it, when no speech service answers.
    QCheckBox Speech{QStringLiteral("&Speech"), this};
    QLabel SpeechStatus{this};
    // The speech service may come up, or go, while the window is open.
    QTimer SpeechCheck{this};
    QPushButton Command1{QStringLiteral("Done"), this};

protected:
    // The keys start on the chosen option, so that the arrows change it at once.
    void showEvent(QShowEvent* event) override;

private:
    void layOut();
    void Form_Load();
    QRadioButton& optionButton(VoiceOption option);
    VoiceOption chosenOption() const;
    // Hides the window and gives the keys back to the main window.
    void hideToEntry();
    // Shows whether speech can be turned on, and why not.
    void showSpeechAvailability();

    AppState& state_;
    Services& services_;
    Link link_;
    DesignedForm form_;
};

}  // namespace topband
