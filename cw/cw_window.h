#pragma once
// The CW window: the function-key messages, the keying interface and port, the speed, word
// space and timing. It hands messages and its settings to the keying session, which lives
// below it, and shows what the session tells. The main window makes it hidden at start-up and
// then only shows and hides it.
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "cw/cw_settings_file.h"
#include "cw/keying_control.h"
#include "cw/keying_devices.h"
#include "cw/window_keying.h"
#include "platform/services.h"
#include "state/app_state.h"
#include "window/designed_form.h"
#include "window/event_hook.h"

namespace topband {

class KeyPressFilter;
class frmWinKey;

// What the CW window needs of the main window.
struct MainWindowLink {
    std::function<void()> Mains;                                      // commits the entry ("!")
    std::function<void(const std::string&, bool alarm)> showMessage;  // the main window's message line
    std::function<void()> showMessageListMinimised;                   // Done with an interface chosen
};

class CWFrm final : public QDialog, public KeyingControl {
    Q_OBJECT

public:
    CWFrm(AppState& state, Services& services, KeyingDevices devices, WindowKeying& keying, MainWindowLink link,
          QWidget* parent);
    ~CWFrm() override;

    // Fills the fields from the settings file and selects the option of its interface.
    void showSettings(const CwSettings& settings);
    // The fields as Done writes them.
    CwSettings settings() const;
    // The message of a slot (0 to 8: F1 to F9, 9: F10, 10: F11) as its field holds it.
    std::string message(std::size_t slot) const;

    // --- Keying ---
    // Replaces what waits with the message of `keyCode` (F1 to F9, 124 for F10, F11), its
    // wildcards filled; F1 with a loop pause loops. A WinKeyer drops what it still holds first.
    void FKeyCW(int keyCode);
    void append(std::string_view text) override;
    bool takeBackLast() override;
    void stop() override;
    bool sending() const override;
    std::size_t waitingCount() const override;
    // Hands the session the interface and port the window shows; the session opens the port
    // (an open port of that device is kept, port 0 closes it) and tells when it cannot.
    void CWSetup();
    // Any key on the main window ends a calling loop: the repeat, and what waits to be keyed.
    void stopRepeat();
    // The session's events, on this thread.
    void keyingEvent(const KeyingEvent& event);

    // --- The WinKeyer ---
    // Its window, made hidden when first needed.
    frmWinKey& winKey();
    // Its window when it has been made: a keyer is open only then.
    frmWinKey* loadedWinKey() const { return winKey_.get(); }
    void cmdConfWinkey_Click();

    // --- Speed ---
    void UpDown1_UpClick() override;
    void UpDown1_DownClick() override;
    std::string speedText() const override;

    // --- Buttons and options ---
    void Command1_Click();  // Done
    void Command4_Click();  // Test
    void Command5_Click();  // Less
    void Command6_Click();  // More
    void Command7_Click();  // Send Code Practice
    void cmdLoopFaster_Click();
    void cmdLoopSlower_Click();
    void optLoop_Click();
    void CalibrateLoop();

    // Keying options.
    QGroupBox Frame1{QStringLiteral("Keying Options"), this};
    QRadioButton Option4{QStringLiteral("None"), &Frame1};
    QRadioButton Option1{QStringLiteral("RTS"), &Frame1};
    QRadioButton Option2{QStringLiteral("DTR"), &Frame1};
    QRadioButton Option3{QStringLiteral("Printer"), &Frame1};
    QRadioButton Option5{QStringLiteral("WinKey"), &Frame1};
    QPushButton cmdConfWinkey{QStringLiteral("Configure Winkey"), &Frame1};
    QLabel Label20{QStringLiteral("Serial"), &Frame1};
    QLineEdit Text10{QStringLiteral("0"), &Frame1};
    QLabel lblPortDevice{&Frame1};  // the device the port number stands for
    QLabel Label21{QStringLiteral("Parallel"), &Frame1};
    QLineEdit Text14{QStringLiteral("&H378"), &Frame1};

    // Speed and word space.
    QLineEdit Text11{QStringLiteral("13"), this};
    QLabel Label27{QStringLiteral("WPM"), this};
    QPushButton Command2{QStringLiteral("Faster"), this};
    QPushButton Command3{QStringLiteral("Slower"), this};
    QLineEdit txtSpace{QStringLiteral("0"), this};
    QLabel Label28{QStringLiteral("Word Space"), this};
    QPushButton Command5{QStringLiteral("Less"), this};
    QPushButton Command6{QStringLiteral("More"), this};

    // Timing.
    QGroupBox Frame2{this};
    QLabel Label24{QStringLiteral("Timing Options: "), &Frame2};
    QRadioButton optTimer{QStringLiteral("Timer"), &Frame2};
    QRadioButton optLoop{QStringLiteral("Loop"), &Frame2};
    QRadioButton OptSleep{QStringLiteral("Sleep"), &Frame2};
    QLabel lblLoop{QStringLiteral("Loop Delay"), &Frame2};
    QLineEdit txtLoop{QStringLiteral("0"), &Frame2};
    QPushButton cmdLoopFaster{QStringLiteral("F"), &Frame2};
    QPushButton cmdLoopSlower{QStringLiteral("S"), &Frame2};
    QLabel Label26{QStringLiteral("You must be in CW mode."), this};
    QLabel Label25{QStringLiteral("Up / Down arrows on main form change speed."), this};
    QLabel lblProsigns{QStringLiteral("Prosigns"), this};
    std::array<QLabel*, 5> lblProsignKey{};
    std::array<QLabel*, 5> lblProsignName{};

    // The messages, with "F1" to "F12" beside them; F12 toggles keyboard CW.
    std::array<QLabel*, 12> lblFunctionKey{};
    QLineEdit Text1{this};
    QLineEdit Text2{this};
    QLineEdit Text3{this};
    QLineEdit Text4{this};
    QLineEdit Text5{this};
    QLineEdit Text6{this};
    QLineEdit Text7{this};
    QLineEdit Text8{this};
    QLineEdit Text9{this};
    QLineEdit Text12{this};
    QLineEdit Text13{this};
    QLabel lblKeyboard{QStringLiteral("Keyboard"), this};
    QLabel Label39{QStringLiteral("Loop (Sec)"), this};
    QLineEdit txtCWLoop{QStringLiteral("0"), this};
    QCheckBox Check1{QStringLiteral("Display CW text on main form (NA for WinKey)."), this};
    QPushButton Command4{QStringLiteral("&Test"), this};
    QLabel Label23{QStringLiteral("Sending!"), this};
    QPushButton Command7{QStringLiteral("Send Code Practice"), this};
    QPushButton Command1{QStringLiteral("Done"), this};

    // Hints and help.
    QLabel Label29{QStringLiteral("Wildcards are $ for Call, * for RST  and # for Number (where applicable)."), this};
    QLabel Label8{QStringLiteral("To Use:"), this};
    QLabel Label9{this};
    QLabel Label3{QStringLiteral("Setup:"), this};
    QLabel Label5{this};
    QLabel Label6{this};
    QLabel Label7{this};

    // Delay-loop iterations that take 60 ms; 0 until read from the settings store or calibrated.
    double LoopOffset = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void nameFieldsForScreenReaders();

private:
    void layOut();
    void layOutMessages();
    void layOutSettings();
    void connectControls();
    void setUpFields();
    void Form_Load();

    // Field handlers.
    void Text10_LostFocus();
    void Text11_LostFocus();
    void txtSpace_Change();
    void txtSpace_LostFocus();
    void txtLoop_Change();
    void txtCWLoop_LostFocus();
    bool fieldEvent(QObject* watched, const QEvent& event);
    void selectInterface(std::uint8_t interface);
    void showLoopControls(bool enabled);
    void stepSpeed(int step);
    void stepLoopOffset(double factor);
    void showPortDevice(const std::string& problem = {});

    // Keying.
    CwInterfaceKind interfaceKind() const;
    WaitMethod waitMethod() const;
    // The speed, word space and timing as the fields hold them, to the session.
    void applyKeyingSettings();
    KeyInterface keyInterface() const;
    void reportInvalidPort(const std::string& error);
    void keyingFailed(const std::string& error);
    // What is still to be keyed, or the keyboard reminder, on the main window's message line when
    // the window is set to show it and no failure is shown there.
    void showOnMainWindow(const std::string& text);

    AppState& state_;
    Services& services_;
    ElementClock& clock_;
    MainWindowLink link_;
    DesignedForm form_;
    KeyPressFilter* keys_;
    std::array<QLineEdit*, kCwMessageCount> messageFields_;
    // What the message line keeps, in place of the text being keyed, until the next message: why
    // the last one stopped early, or that real-time priority was refused.
    std::string heldMessage_;
    WindowKeying& keying_;
    KeyingSession& session_;
    WinKeyer& winKeyer_;
    std::unique_ptr<frmWinKey> winKey_;
    std::unique_ptr<EventHook> fieldEvents_;
};

}  // namespace topband
