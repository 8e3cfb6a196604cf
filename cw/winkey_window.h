#pragma once
// The WinKeyer window: the keyer's port and settings, opening and closing it, and the feed that
// hands CWBuffer to the keyer one character at a time while the keyer has room. The CW window
// makes it, hidden, when the keyer is first needed, and shows it from "Configure Winkey".
//
// The feed runs on a timer every 10 ms on the user-interface thread, so the window never waits
// for the keyer: keys are handled between characters, and Esc or another message may empty or
// replace the buffer, which the next tick picks up.
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cw/winkey_settings_file.h"
#include "cw/keying_session.h"
#include "platform/services.h"
#include "platform/winkeyer.h"
#include "state/app_state.h"
#include "window/designed_form.h"
#include "window/event_hook.h"

namespace topband {

class KeyPressFilter;
struct WinKeyFieldRule;

// What the WinKeyer window needs of the CW and main windows.
struct WinKeyLink {
    std::function<std::string()> cwSpeed;                             // the CW window's speed field
    std::function<void()> closeCwSerialPort;                          // the keyer may be on that port
    std::function<void(const std::string&, bool alarm)> showMessage;  // the main window's message line
};

class frmWinKey final : public QDialog {
    Q_OBJECT

public:
    frmWinKey(AppState& state, Services& services, WinKeyer& keyer, KeyingSession& session, WinKeyLink link,
              QWidget* parent);
    // Releases the keyer.
    ~frmWinKey() override;

    // Feeds what waits in the keying session to the keyer, opening it first when it is closed;
    // drops it when the keyer cannot be opened. Returns at once: the feed timer hands over the
    // characters, each as the keyer's own codes for what the engine would key.
    void WKTransmit();
    void cmdOpenWinkey_Click();
    // Sends every setting: speed, weight, lead-in and tail, ratio, pin configuration, mode.
    void ApplyWinKeySettings();

    // --- What the CW and main windows ask of the keyer ---
    bool keyerOpen() const { return WinKeyOpen != 0; }
    bool feeding() const { return feed_.isActive(); }
    // WinKeyStatus, read afresh from an open keyer; 0 when it is closed.
    int readStatus();
    // Drops what the keyer holds and stops it, when it is open.
    void clearKeyerBuffer();
    // Removes the last character the keyer holds and has not sent.
    void keyerBackspace();
    // The CW window's speed changed: an open keyer takes it when it is from 5 to 99 WPM.
    void cwSpeedChanged(const std::string& speedText);

    // --- Buttons ---
    void cmdCloseWinkey_Click();
    void cmdStop_Click();
    void Command3_Click();  // Test
    void Command1_Click();  // Buffer Test
    void cmdDone_Click();

    // Process-wide values of the keyer.
    std::uint8_t WinKeyPort = 0;
    std::uint8_t WinKeyOpen = 0;  // the version the open reported; 0 while closed
    int WinKeyStatus = 0;
    std::uint8_t WinKeyPinConfig = kPinTone;
    std::uint8_t WinKeyMode = kModeIambicB;

    QGroupBox Frame2{QStringLiteral("Keyer Mode"), this};
    QRadioButton optIambicB{QStringLiteral("Iambic B"), &Frame2};
    QRadioButton optIambicA{QStringLiteral("Iambic A"), &Frame2};
    QRadioButton optUltimatic{QStringLiteral("Ultimatic"), &Frame2};
    QRadioButton optBug{QStringLiteral("Bug Keyer"), &Frame2};
    QGroupBox Frame1{QStringLiteral("Pin 5 Configuration"), this};
    QRadioButton optTone{QStringLiteral("Tone"), &Frame1};
    QRadioButton optPTT{QStringLiteral("PTT"), &Frame1};
    QRadioButton optKey5Off3Out{QStringLiteral("P5 Off, P3 Key Out"), &Frame1};
    QRadioButton optKey5Out3Off{QStringLiteral("P5 Key Out, P3 Off"), &Frame1};

    QLabel lblComPort{QStringLiteral("Com Port:"), this};
    QLineEdit txtWKComPort{QStringLiteral("0"), this};
    QLabel lblWPM{QStringLiteral("WPM:"), this};
    QLineEdit txtWKWPM{QStringLiteral("18"), this};
    QLabel lblWeight{QStringLiteral("Weight:"), this};
    QLineEdit txtWeight{QStringLiteral("50"), this};
    QLabel lblLeadIn{QStringLiteral("Lead In:"), this};
    QLineEdit txtLeadIn{QStringLiteral("0"), this};
    QLabel lblTail{QStringLiteral("Tail:"), this};
    QLineEdit txtTail{QStringLiteral("0"), this};
    QLabel lblRatio{QStringLiteral("Ratio:"), this};
    QLineEdit txtRatio{QStringLiteral("50"), this};

    QLabel lblStatusCaption{QStringLiteral("WinKey Status:"), this};
    QLabel lblOpenStatus{QStringLiteral("Closed"), this};
    QLabel lblVersionCaption{QStringLiteral("WinKey Version:"), this};
    QLabel lblVersion{QStringLiteral("Version #"), this};
    QPushButton cmdOpenWinkey{QStringLiteral("Open"), this};
    QPushButton cmdCloseWinkey{QStringLiteral("Close"), this};
    QPushButton cmdStop{QStringLiteral("Stop"), this};
    QPushButton Command3{QStringLiteral("Test"), this};
    QPushButton Command1{QStringLiteral("Buffer Test"), this};
    QLineEdit Text1{this};
    QPushButton cmdDone{QStringLiteral("&Done"), this};
    QLabel Label13{QStringLiteral("Up / down arrows from main form change speeds."), this};

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void layOut();
    void setUpFields();
    void connectControls();
    void Form_Load();
    void showSettings(const WinKeySettings& settings);
    WinKeySettings settings() const;

    bool fieldEvent(QObject* watched, const QEvent& event);
    void txtWKComPort_LostFocus();
    // Each sends its value when it is in range; see winkey_fields.h.
    void txtWKWPM_LostFocus();
    void txtWeight_LostFocus();
    void txtRatio_LostFocus();
    // Lead-in or tail left: both go together when both are numbers.
    void leadTail_LostFocus(QLineEdit& left);
    std::optional<int> leaveField(QLineEdit& field, const WinKeyFieldRule& rule);
    void Text1_KeyPress(int& keyAscii);

    // Appends to what waits and feeds unless a feed already runs.
    void appendAndFeed(const std::string& text);
    void feedOneCharacter();
    void endFeed();
    // An open keyer went away (it stopped answering, was unplugged): everything stops and the
    // operator is told.
    bool keyerLost();
    void markClosed(const QString& status);
    void focusDoneWhenShown();

    AppState& state_;
    Services& services_;
    WinKeyer& keyer_;
    KeyingSession& session_;
    WinKeyLink link_;
    DesignedForm form_;
    KeyPressFilter* keys_;
    QTimer feed_{this};
    // The keyer's bytes of the last characters fed, so that Backspace takes back a whole prosign.
    static constexpr std::size_t kRememberedCharacters = 256;
    std::vector<std::size_t> fedLengths_;
    // After the feed the keyer still sends what it holds: its status is read until it is idle, so
    // that a keyer that stops answering meanwhile is found and said without waiting for a key.
    QTimer watch_{this};
    std::unique_ptr<EventHook> fieldEvents_;
};

}  // namespace topband
