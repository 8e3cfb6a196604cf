#pragma once
// The DX spotting window: which source the spots come from (a TNC on a serial port, a DX
// cluster over Telnet, the AGW packet engine), its settings in PackSpot.txt, the traffic the
// source sends, and the text typed to it. The source itself is the main window's spot session:
// this window edits its settings and shows its traffic, and hiding or closing the window never
// ends it. A top-level window of its own, so that it never stays above the main window; the
// main window deletes it.
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/services.h"
#include "spots/spot_session.h"
#include "spots/spot_settings_file.h"
#include "state/app_state.h"
#include "window/designed_form.h"
#include "window/event_hook.h"

namespace topband {

class KeyPressFilter;

// What the spotting window needs of the main window.
struct SpottingLink {
    std::function<void()> savepref;
    // The spot area at the foot of the main window: off for "None", else the list or the map.
    std::function<void(bool sourceIsNone, bool list)> packetResize;
    // Who the session speaks for when this window opens a source.
    std::function<SpotStation()> station;
};

class PacketSpotfrm final : public QDialog {
    Q_OBJECT

public:
    PacketSpotfrm(AppState& state, Services& services, SpotSession& session, SpottingLink link);

    void Command1_Click();  // Open Port
    void Command2_Click();  // Close Port
    void Command3_Click();  // Spot Last
    void cmdDone_Click();
    void List1_Click();
    void Form_Activate();
    // Esc and Ctrl+C: the TNC's command-mode character. True when the key was swallowed.
    bool Form_KeyDown(int keyCode, int shift);
    void txtSent_KeyPress(int& keyAscii);
    void txtSent_Change();
    void TrimTrafficDisplay();

    // What the session says, as the main window passes it on.
    void trafficChanged();
    void showListening(bool listening);
    void setCaption(const std::string& connectedTo);

    // A source is open ("Listening" shows).
    bool listening() const { return !Label4.isHidden(); }
    const std::string& connectedCall() const { return session_.connectedCall(); }
    // The session's traffic text (Latin-1 bytes as received).
    std::string trafficText() const { return session_.traffic().text(); }

    QLabel Label1{QStringLiteral("Select Option:"), this};
    QListWidget List1{this};
    QGroupBox Frame2{QStringLiteral("Main Form Display"), this};
    QRadioButton OptBand{QStringLiteral("Band Map"), &Frame2};
    QRadioButton OptList{QStringLiteral("List"), &Frame2};
    QCheckBox chkDX{QStringLiteral("List DX Only (also controls main form)"), &Frame2};
    QLabel Label7{QStringLiteral("Telnet Host:"), this};
    QLineEdit txtTelnetHost{this};
    QLabel Label3{QStringLiteral("Telnet Port:"), this};
    QLineEdit txtTelnetPort{this};
    QLabel Label2{QStringLiteral("TNC cmd mode hex character:"), this};
    QLineEdit txtHex{this};
    QCheckBox chkConvToHex{QStringLiteral("Convert to Hex"), this};

    QGroupBox fraBaud{QStringLiteral("Baud Rate of Com Port to TNC (not necessarily transmitted baud rate)"), this};
    QRadioButton optBaud12{QStringLiteral("1.2k"), &fraBaud};
    QRadioButton optBaud24{QStringLiteral("2.4k"), &fraBaud};
    QRadioButton optBaud48{QStringLiteral("4.8k"), &fraBaud};
    QRadioButton optBaud96{QStringLiteral("9.6k"), &fraBaud};
    QRadioButton optBaud144{QStringLiteral("14.4k"), &fraBaud};
    QRadioButton optBaud192{QStringLiteral("19.2k"), &fraBaud};
    QGroupBox fraParity{QStringLiteral("Parity"), this};
    QRadioButton optParityOdd{QStringLiteral("Odd"), &fraParity};
    QRadioButton optParityNone{QStringLiteral("None"), &fraParity};
    QRadioButton optParityEven{QStringLiteral("Even"), &fraParity};
    QGroupBox fraData{QStringLiteral("Data Bits"), this};
    QRadioButton optData7{QStringLiteral("7"), &fraData};
    QRadioButton optData8{QStringLiteral("8"), &fraData};
    QGroupBox fraStop{QStringLiteral("Stop Bits"), this};
    QRadioButton optStop1{QStringLiteral("1"), &fraStop};
    QRadioButton optStop2{QStringLiteral("2"), &fraStop};
    QGroupBox fraPort{QStringLiteral("Comm Port"), this};
    std::array<QRadioButton*, 10> optComm{};
    QGroupBox fraPower{QStringLiteral("Connection Power"), this};
    QRadioButton optPowerNone{QStringLiteral("None"), &fraPower};
    QRadioButton optPowerRTS{QStringLiteral("RTS"), &fraPower};
    QRadioButton optPowerDTR{QStringLiteral("DTR"), &fraPower};
    QGroupBox Frame1{QStringLiteral("Handshaking"), this};
    QRadioButton Option1{QStringLiteral("None"), &Frame1};
    QRadioButton Option2{QStringLiteral("Xon Xoff"), &Frame1};
    QRadioButton Option3{QStringLiteral("RTS"), &Frame1};
    QRadioButton Option4{QStringLiteral("RTS OnOff"), &Frame1};
    // HandshakeMode 1..4 in order.
    const std::array<QRadioButton*, 4> handshakeOptions{&Option1, &Option2, &Option3, &Option4};

    QPushButton Command1{QStringLiteral("Open Port"), this};
    QPushButton Command2{QStringLiteral("Close Port"), this};
    QPushButton Command3{QStringLiteral("&Spot Last"), this};
    QPushButton cmdDone{QStringLiteral("&Done"), this};
    QLabel Label4{QStringLiteral("Listening"), this};
    QLabel Label6{QStringLiteral("Send text  (Ctrl  C or Esc for TNC Command mode):"), this};
    QLineEdit txtSent{this};
    QPlainTextEdit txtUnProcessed{this};

protected:
    bool event(QEvent* event) override;
    // Esc is the TNC's command-mode key here: it never closes the window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // --- Controls and settings (packet_spot_window.cpp) ---
    void layOut();
    // The design size, scaled to at most 60% of the work area, at the top of the screen.
    void fitToScreen();
    void setUpFields();
    void connectControls();
    void Form_Load();
    void LoadSpotSettings();
    void SaveSpotSettings();
    void ReadSerialOptions();
    void DisableAllOptions();
    void EnableTncOptions();
    void EnableTelnetOptions();
    void EnablePacketEngineOptions();
    void enableSourceOptions();
    void ShowSpottingHelp();
    void optionClicked();
    // A group of serial options, each with the text it stands for, and the window-level value
    // the group sets.
    struct OptionGroup {
        std::vector<std::pair<QRadioButton*, const char*>> options;
        std::string* value;
    };
    // Baud, parity, data bits, stop bits and power; the port and handshaking go by number.
    std::vector<OptionGroup> textOptionGroups();
    // The settings as the window shows them.
    SpotSettings shownSettings() const;
    void showSettings(const SpotSettings& settings);
    void setSendPrompt();
    void resetTncOptions();

    // --- The send box and the traffic (packet_spot_traffic.cpp) ---
    void replaceTraffic(const std::string& text);
    // Shows the traffic text in the display, at most a few times a second however fast it arrives.
    void scheduleTrafficRefresh();
    void refreshTraffic();

    AppState& state_;
    Services& services_;
    SpotSession& session_;
    SpottingLink link_;
    DesignedForm form_;
    KeyPressFilter* keys_;
    std::unique_ptr<EventHook> windowKeys_;

    QTimer trafficRefresh_{this};
    // Show the beginning of the display (help texts) instead of its end.
    bool showTrafficStart_ = false;

    std::string SpotSource;
    std::string BaudText = "9600";
    std::string ParityText = "N";
    std::string DataBitsText = "8";
    std::string StopBitsText = "1";
    std::uint8_t CommPortNumber = 1;
    std::string PowerLine = "N";
    std::uint8_t HandshakeMode = 3;
    bool LoadingSettings = false;
};

}  // namespace topband
