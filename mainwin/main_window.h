#pragma once
// The main logging window: start-up, preferences, clocks, the log commands and the menus.
#include <QMainWindow>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/country_display.h"
#include "core/sun_calendar.h"
#include "cw/keying_devices.h"
#include "cw/window_keying.h"
#include "mainwin/entry_rules.h"
#include "platform/rig_control.h"
#include "platform/rigctld_process.h"
#include "platform/services.h"
#include "spots/spot_devices.h"
#include "spots/spot_label.h"
#include "spots/spot_session.h"
#include "spots/spot_list_rows.h"
#include "state/app_state.h"
#include "voice/voice_navigation.h"
#include "window/designed_form.h"
#include "window/event_hook.h"
#include "window/key_press_filter.h"
#include "window/key_repeat.h"
#include "window/screen_reader_notice.h"

class QAction;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTimer;
class QTreeWidget;

namespace topband {

class BlindFrm;
struct CheckListState;
class CWFrm;
class frmCWStrings;
class PacketSpotfrm;
class RigControlWindow;
class SpectrumMap;
class SpotListView;
struct MainWindowLink;

class Form1 final : public QMainWindow {
    Q_OBJECT

public:
    Form1(AppState& state, Services& services, KeyingDevices keying, QWidget* parent = nullptr);
    ~Form1() override;

    // Runs the start-up sequence; false when the program must end (the log could not be read).
    bool Form_Load();

    // How the program ends at once (File > Exit, an unreadable log); main() quits the event loop.
    std::function<void(int exitCode)> endProgram;
    // Ends the program with no question asked: File > Exit, an unreadable log, a termination
    // signal. Every contact is on disk from its commit; the message being keyed ends with the
    // character on the air.
    void endAtOnce(int exitCode);

    void mnuopen2();
    void NewLog();
    void AskOpenExistingLog();
    void savepref();
    void CheckUtcOffset();
    void mnuSetup_Click();
    void mnuNew_Click();
    void mnuExit_Click();
    void mnuFormSize_Click();
    void mnuArchive_Click();
    void mnuRestore_Click();
    void mnuCopyListtoClipboard_Click();
    void mnuWriteSumm_Click();
    void mnuADIF_Click();
    void mnuGraph_Click();
    void PercentResize();
    void Timer1_Timer();
    void Timer2_Timer();
    void TimeStats();
    void Labeldisplay();
    void FitCountryList();
    void LookupCountry();
    void HDCalc(float latitude, float longitude);
    void txtCntry_Change();
    void CompleteCountry(int& keyAscii);
    void refillCountryList();
    void fillSectionTable();
    bool CheckSection();
    void paintSections();
    // Alt+N: the sections still needed, on the message line.
    void sayNeededSections();
    // Alt+R: the score panel in one short line on the message line, which screen readers and
    // speech say.
    void sayScoreAndRates();
    // Alt+P: the newest spot, its kHz and age, on the message line ("No spots" without one).
    void sayLastSpot();
    void Label10_Click(int index);
    void Label10_MouseMove(int index);
    void Form_MouseMove();
    void txtCall_KeyPress(int& keyAscii);
    void txtCall_LostFocus();
    void PartialDupeScan(int keyAscii);
    void dupcheck();
    bool dropAfterDupe(int keyAscii);
    void cmdDup_Click();
    void cmdClear_Click();

    // --- Entry and commit (entry fields, Mains, post-contest mode) ---
    void frmcmp();
    void Mains();
    void mnuPostContest_Click();
    void txtCall_GotFocus();
    void txtRSTR_KeyPress(int& keyAscii);
    void txtSec_KeyPress(int& keyAscii);
    void txtRSTS_KeyPress(int& keyAscii);
    // The country field's key handler: key passing, Enter and Space, then the completion.
    void txtCntry_KeyPress(int& keyAscii);
    void txtPostConTime_KeyPress(int& keyAscii);
    void txtPostConTime_GotFocus();
    void txtPostConDate_KeyPress(int& keyAscii);
    void txtPostConDate_GotFocus();

private:
    static constexpr EntryField kEntryFields[] = {
        EntryField::Call,    EntryField::ReportReceived,  EntryField::Section,         EntryField::ReportSent,
        EntryField::Country, EntryField::PostContestTime, EntryField::PostContestDate,
    };
    void connectEntryFields();
    QLineEdit& entryField(EntryField field) const;
    // Carries out what the entry rules decide for a key typed into `field`; `next` takes the
    // focus when the key moves on (nullptr: the next control in tab order). True when the key
    // is to be typed into the field as `keyAscii` now holds it.
    bool handleEntryKey(EntryField field, QLineEdit* next, int& keyAscii);
    // Passes the key on to the field `target` stands for, which takes it as its new text.
    void passKeyOn(int keyAscii, std::uint8_t target);
    // The key passed on to the field `target` stands for, taken once; nothing when it is not
    // the field taking one.
    std::optional<int> takeForwardedKey(std::uint8_t target);
    // A field taking a passed-on key starts its text with it; false when it takes none.
    bool startFieldWithForwardedKey(EntryField field);
    bool postContestMode() const;
    void offerUtcDate();
    // Checks and reformats the typed date and time; false (with the message shown) when refused.
    bool readPostContestFields();
    // Stores the entry as the next contact; false when it could not be stored (fields stay).
    bool storeEntry();
    void emptyEntry();

public:
    // --- Recent contacts list and edit window ---
    void Listdisplay();
    void cmdList_Click();
    void ListView1_ColumnClick(int column);
    void ListView1_ItemClick();
    void ListView1_LostFocus();
    void ListView1_MouseUp(Qt::MouseButton button, const QPoint& position);
    void cmdEdit_Click();
    void cmdDelete_Click();
    // Show the whole log rather than the last 20 contacts; for this run only.
    bool ListAll = false;

private:
    void connectList();
    // The record number in the first column of the row the operator selected; nothing without one.
    std::optional<int> selectedRecord() const;
    void showListButtons(bool shown);
    std::optional<bool> routeListKey(const QKeyEvent& key);
    // Moves the keys to the list, the row chosen before (or else the newest) selected.
    void enterList();
    // The delete flow for one record: the question, then the rewrite and reload.
    void deleteRecord(int recordNumber);
    // Rewrites the log file from `records` and reloads it; a failed rewrite is reported and
    // leaves the log in memory and the file as they were.
    void storeLog(std::vector<Contact> records);

public:
    // --- CW keying: the CW window, the message list and the keys that key them ---
    // Makes the CW window, hidden, and fills it from CW.txt; the last step of the start-up.
    void LoadCWSettings();
    // Every key of the window reaches these before its controls: the key down with its shift
    // state, then its character. Setting the code to 0 swallows the key.
    void Form_KeyDown(int& keyCode, int shift);
    void Form_KeyPress(int& keyAscii);
    // The keying part of closing: a message being keyed ends at once, the key line released.
    void Form_QueryUnload();
    void mnuCW_Click();
    // Hands a key press to Form_KeyDown and Form_KeyPress; true when they swallowed it.
    bool routeKeyToHandlers(QKeyEvent& key);
    CWFrm* cwWindow() const { return cwFrm_.get(); }
    frmCWStrings* messageList() const { return cwStrings_.get(); }

private:
    MainWindowLink cwLink();
    void showCwWindow();
    void showMessageList(bool minimised);
    void toggleKeyboardCw();

    KeyingDevices keying_;
    // The keying session outlives the CW window, which only shows and edits it.
    std::unique_ptr<WindowKeying> windowKeying_;
    std::unique_ptr<CWFrm> cwFrm_;
    std::unique_ptr<frmCWStrings> cwStrings_;
    std::unique_ptr<EventHook> cwKeys_;
    // A held arrow steps the speed at most once in this many milliseconds, about ten WPM a
    // second: the operator who lets go on seeing the speed wanted lands within a step or two
    // of it, where the keyboard's own 25 repeats a second would overshoot by five or more.
    static constexpr std::uint64_t kSpeedStepMs = 100;
    RepeatPace speedSteps_{kSpeedStepMs};
    // A held Ctrl+Up or Ctrl+Down steps through the spots at most once in this many
    // milliseconds: each spot is said on the message line, and a screen reader needs a moment
    // to begin it.
    static constexpr std::uint64_t kSpotStepMs = 250;
    RepeatPace spotSteps_{kSpotStepMs};

public:
    // --- DX spotting: the spot area at the foot of the window and the spotting windows ---
    // What the spot area shows, as the spotting window's Done leaves it.
    struct SpotAreaChoice {
        bool sourceIsNone = true;  // "None" selected: the area is switched off
        bool list = false;         // the list rather than the band-map strip
    };
    // The sources the spot session opens; real ones unless a test sets others first.
    void setSpotDevices(SpotDevices devices) { spotSession_->setDevices(std::move(devices)); }
    // The spot source of the program, open from start-up whether the spotting window is shown
    // or not.
    SpotSession& spotSession() { return *spotSession_; }
    // A recognised spot line: the own-call alert, the store, the list and the maps.
    void BandMapSpots(const std::string& qDXSpotCall, const std::string& qDXSpotFreq, const std::string& qDXSpotRecord);
    void PacketResize(const SpotAreaChoice& choice);
    void BandMapScale();
    void DisplayBandMapLabels();
    void RefreshBandMap();
    // Stored spots that have left the store: their rows leave the list and the maps are redrawn.
    void SpotsExpired(const std::vector<std::uint64_t>& ids);
    // Once a minute: skimmer spots past their age leave the store, the list and the maps.
    void expireOldSpots();
    // A click on the spot list: the call field takes the focus, and the call of the row pressed.
    void txtDX_Click(const std::optional<SpotListEntry>& pressed);
    void txtDX_DblClick();
    void lblDX_Click();
    void lblDX_DblClick();
    void lblDXSpot_MouseDown(int index, Qt::MouseButton button);
    void lblDXSpot_MouseMove(int index);
    // Options > DX Spotting > Configure and Ctrl+D: the spotting window, made on first use.
    void mnuDXSpotting_Click();
    // Options > DX Spotting > View Spectrum Map and Ctrl+B: the band-map window, modal.
    void mnuBandMap_Click();
    // Puts a spotted call into the call field as if typed, then moves on as Tab does.
    void enterSpottedCall(const std::string& call);
    // Ctrl+Up and Ctrl+Down in the call field: the next spot up or down the band, highlighted on
    // the strip (or the row of the list) and said in the duplicates box; Enter then takes it.
    void stepSpot(bool up);
    // A step's spot in the duplicates box, told to screen readers and spoken.
    void saySteppedSpot(const QString& text);
    PacketSpotfrm* spottingWindow() const { return packetSpot_.get(); }
    // The band-map window while it is open.
    SpectrumMap* spectrumMap() const { return spectrumMap_; }

    SpotListView* txtDX = nullptr;
    QLabel* lblDX = nullptr;
    QFrame* LineDX = nullptr;
    std::array<QLabel*, 5> lblFreqSpot{};
    std::array<QLabel*, 50> lblDXSpot{};
    // "+7 more": the spots the strip has no room for.
    QLabel* lblMoreSpots = nullptr;

private:
    enum class SpotArea { Off, List, BandMap };
    // The strip's frequency line and where its spot labels stand, in design units.
    struct StripGeometry {
        double x1 = 0, x2 = 0;
        LaneRoom labels;
    };
    void createSpotArea();
    void connectSpotArea();
    bool isSpotAreaControl(const QWidget& control) const;
    void switchSpotAreaOn(SpotArea shown);
    void switchSpotAreaOff();
    // Places the list, the strip, its line and its ticks below the lowest other control.
    void placeSpotArea();
    void showSpotArea(SpotArea shown);
    void showOwnCallAlert(const std::string& record);
    // Redraws both band maps shortly: a flood of spots costs one redraw per interval.
    void redrawBandMapsSoon();
    // Moves the focus on from the call field as Tab does, with its lost-focus handling.
    void moveOnFromCall();
    bool spotAreaEvent(QObject* watched, const QEvent& event);
    // The 160 m spots the strip draws now, centred along its line.
    std::vector<StripSpot> stripSpotsNow() const;
    // The next row of the spot list up or down the band, made current.
    void stepSpotListRow(bool up);
    // Enter in the call field after a step: the spot stepped to is taken as a right-click takes
    // it. False when there is none.
    bool takeSteppedSpot();
    void forgetSteppedSpot();
    // The session is made with the window and outlives the spotting window, which refers to it.
    void createSpotSession();
    // At start-up: the source PackSpot.txt names is opened and the spot area shown as stored.
    void openStoredSpotSource();
    SpotStation spotStation() const;
    void spotSourceFailed(const SourceFailure& failure);
    std::unique_ptr<SpotSession> spotSession_;
    std::unique_ptr<PacketSpotfrm> packetSpot_;
    SpectrumMap* spectrumMap_ = nullptr;
    SpotArea spotArea_ = SpotArea::Off;
    StripGeometry strip_;
    // The spot each strip label was last drawn for: a click acts on that spot even when newer
    // spots have moved it to another slot since.
    std::array<Spot, 50> stripSpots_{};
    // The spot Ctrl+Up or Ctrl+Down stepped to, until Enter takes it or the call field is edited
    // or left.
    std::optional<Spot> steppedSpot_;
    QTimer* bandMapRedraw_ = nullptr;
    QTimer* spotExpiry_ = nullptr;

public:
    // --- Rig control: the radio's frequency through rigctld, stored with each contact ---
    // The rig control of the program; a test may hand its own (a fake) before Form_Load.
    RigControl& rig() { return *rig_; }
    void setRigControl(std::unique_ptr<RigControl> rig);
    // The address given on the command line (--rig) wins over the stored one for this run.
    void setRigAddressOverride(std::string address) { rigAddressOverride_ = std::move(address); }
    // Options > Rig Control: the rig control window, modal; its Done starts the rig control anew.
    void mnuRigControl_Click();
    // Alt+Q from the entry: the radio's frequency said on the message line.
    void sayRigFrequency();
    // Starts (or stops) the rig control and the rigctld child as the settings say.
    void applyRigSettings();
    RigControlWindow* rigControlWindow() const { return rigWindow_; }
    QLabel* lblRig = nullptr;   // the radio's frequency beside the clocks, or "no rig"
    QFrame* LineRig = nullptr;  // the radio's frequency on the 160 m band map
    QAction* mnuRigControl = nullptr;

private:
    void createRigControl();
    void connectRig();
    void showRigFrequency();
    // The 160 m strip's mark of the radio's frequency, placed anew with the strip's scale.
    void markRigFrequency();
    // Alt+Q; true when the key was taken.
    bool routeRigKey(const QKeyEvent& key);
    // The frequency a contact committed now stores: empty without a rig or in post-contest mode.
    std::string contactFrequency() const;
    // What the message line says after a commit about the frequency stored: nothing, the rig
    // not answering, or a frequency outside the band.
    QString rigNoteAfterCommit(const Contact& contact) const;
    // Tunes the radio to a spot's frequency (MHz), when rig control is on.
    void tuneToSpot(double mhz);
    std::unique_ptr<RigControl> rig_;
    std::unique_ptr<RigctldProcess> rigctld_;
    RigControlWindow* rigWindow_ = nullptr;  // while open
    std::string rigAddressOverride_;
    bool rigControlOn_ = false;

public:
    // --- Voice navigation: the entry fields and a duplicate announced from sound files ---
    // Options > Voice Navigation: the voice-navigation window, not modal.
    void mnuBlind_Click();
    // The voice-navigation window, made hidden on first use; its load announces the stored level.
    BlindFrm& blindFrm();

private:
    // Announces each of the five entry fields as it takes the focus, as the level has it.
    void connectVoiceNavigation();
    void announceField(EntryField field);
    // With speech on, leaving the call field says its country, bearing and whether it is a new
    // multiplier (a duplicate says itself on the message line).
    void speakCallResult();
    void announceDupe();
    std::unique_ptr<BlindFrm> blindFrm_;
    FocusAnnouncements focusAnnouncements_;

public:
    // --- The check list of the call being typed, and the section from the call history ---
    // Alt+K: how many calls the check list found, on the message line (said by screen readers
    // and speech).
    void sayCheckCount();
    // Takes the check file being read at start once it has been read (tests wait for it here).
    void takeLoadedCheckFile();
    // The check file read when the working folder has none; tests point it elsewhere before
    // Form_Load.
    std::string installedCheckFile;
    QLabel* lblCheck = nullptr;
    QListWidget* lstCheck = nullptr;
    QAction* mnuCallHistory = nullptr;

private:
    void createCheckList(QWidget* panel, DesignedForm& design, double headingFont, double textFont);
    void addCallHistoryItem(QMenu& options);
    void connectCheckList();
    // Starts reading the check file off the user-interface thread, and reads the call history.
    void loadCheckData();
    void refreshCheckList();
    QSize checkCellSize() const;
    std::size_t checkRowsThatFit() const;
    void takeCheckedCall(const QString& call);
    std::optional<bool> routeCheckListKey(const QKeyEvent& key);
    void loadCallHistory();
    void connectCallHistory();
    void offerHistorySection();
    void endHistoryOffer();
    // A commit with the section still as the call history offered it, unconfirmed, is stopped
    // and the focus taken there; true when the commit may go on.
    bool historySectionSettled();
    std::unique_ptr<CheckListState> check_;

public:
    // --- The reference windows: privileges chart, help page, multiplier colours ---
    // Options > Privileges and Ctrl+F: the chart, modal.
    void mnuPrivileges_Click();
    // Help: the help page, modal.
    void mnuHelp_Click();
    // Options > Appearance > Colors: the colour window, modal; then the preferences are saved and
    // the log reloaded so every section label takes the colours.
    void mnuColors_Click();

public:
    // --- Sunrise and sunset at both ends of the path, beside the bearing ---
    QLabel* lblSunTimes = nullptr;  // "SR 06:41 SS 16:02 · here SR 11:58 SS 21:24"
    QLabel* lblGrayline = nullptr;  // shown while either end is within half an hour of one

private:
    void createSunLine();
    // The DX end's position changed with the call or country field; nothing: no DX end.
    void showDxSun(const std::optional<StationPosition>& position);
    // Each second: when the UTC minute has turned, the line and the grayline are made anew.
    void followSunMinute();
    void showSunLine();
    // Sunrise and sunset around the current UTC date at every position of the prefix table.
    SunCalendar sunCalendar_;
    std::optional<StationPosition> dxSunPosition_;
    // The UTC minute (since 1970) the line was made for; nothing before the clock's first tick.
    std::optional<std::int64_t> sunMinute_;

private:
    // Names every control for screen readers; results also describe their text as it changes.
    void nameControlsForScreenReaders();

public:
    // Controls, by the names the entry code and its tests use.
    QLineEdit* txtCall = nullptr;
    QLineEdit* txtRSTR = nullptr;
    QLineEdit* txtSec = nullptr;
    QLineEdit* txtRSTS = nullptr;
    QLineEdit* txtCntry = nullptr;
    QLineEdit* txtPostConTime = nullptr;
    QLineEdit* txtPostConDate = nullptr;
    QLabel* lblPostConTime = nullptr;
    QLabel* lblPostConDate = nullptr;
    std::array<QLabel*, 6> lblStation{};
    QLabel* lblDialog = nullptr;
    ScreenReaderNotice* messageNotice = nullptr;  // the message line as screen readers hear it
    QLabel* lblPossDup = nullptr;
    QLabel* lblDupe = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdDup = nullptr;
    QLabel* lblRecentContacts = nullptr;
    QPushButton* cmdList = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdDelete = nullptr;
    QTreeWidget* ListView1 = nullptr;
    QListWidget* List1 = nullptr;
    QLabel* Label3 = nullptr;  // "New"
    QLabel* Label17 = nullptr;
    QLabel* Label22 = nullptr;
    QLabel* Label18 = nullptr;
    QLabel* Label23 = nullptr;
    QLabel* Label20 = nullptr;
    QLabel* Label19 = nullptr;
    QLabel* Label2 = nullptr;  // own call
    QLabel* Label1 = nullptr;  // "RST"
    QLabel* Label4 = nullptr;  // own section
    QLabel* lblCurTime = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* lblutctime = nullptr;
    QLabel* Label11 = nullptr;
    QFrame* Line3 = nullptr;
    // Section labels 1..SectionCount (index 0 unused) and the call-area headings above them.
    std::vector<QLabel*> Label10;
    std::vector<QLabel*> sectionHeadings;
    QLabel* Label15 = nullptr;  // sections worked
    QLabel* lblSectionsToGo = nullptr;
    // Score statistics: captions and values.
    QLabel* lblScorStats = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* lblTotCon = nullptr;
    QLabel* lblTotSec = nullptr;
    QLabel* lblsectogo = nullptr;
    QLabel* lblTotScore = nullptr;
    QLabel* lblAQSO20 = nullptr;
    QLabel* lblAQSO60 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;

    // Menu items.
    QAction* mnuNew = nullptr;
    QAction* mnuArchive = nullptr;
    QAction* mnuRestore = nullptr;
    QAction* mnuWriteSumm = nullptr;
    QAction* mnuADIF = nullptr;
    QAction* mnuCopyListtoClipboard = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuCW = nullptr;
    QAction* mnuFormSize = nullptr;
    QAction* mnuColors = nullptr;
    QAction* mnuDXSpotting = nullptr;
    QAction* mnuBandMap = nullptr;
    QAction* mnuBlind = nullptr;
    QAction* mnuPrivileges = nullptr;
    QAction* mnuPostContest = nullptr;
    QAction* mnuSetup = nullptr;
    QAction* mnuGraph = nullptr;
    QAction* mnuHelp = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void createMenus();
    void createListColumns();
    void createSectionLabels();
    void connectCallField();
    void showDialogAlarm(bool alarm);
    // The message line: `text` on the alarm colour or the quiet one. Blank text shows the clock
    // warning instead while it stands.
    // Shows a message and tells it to screen readers; setMessageLine only shows it.
    void showMessage(const QString& text, bool alarm = false);
    void setMessageLine(const QString& text, bool alarm);
    // Runs the check of leaving the call field before the focus moves; false on a duplicate,
    // which keeps the focus in the call field.
    bool leaveCallUnlessDupe();
    // Compares local time plus the offset with the system's UTC clock.
    void checkClock();
    void showPartialList(const std::string& list);
    double lblDupeFontPoints(double perDesignWidth) const;
    void connectCountryFields();
    CountryFields shownCountryFields() const;
    void showCountryFields(const CountryFields& fields);
    // Empties the continent, bearing and distance, and the DX end of the sun line.
    void clearCountryFacts();
    void readPreferences();
    void loadPrefixTable();
    void watchForTheRealFrame();
    // The start-up scaling: the whole screen, or FormSizePercent of it.
    void fitToScreen();
    std::string workingFile(const char* name) const;

    // Event filters that call this window's handlers; see ~Form1.
    EventHook& addHook(std::function<bool(QObject*, QEvent*)> hook);
    std::vector<std::unique_ptr<EventHook>> hooks_;
    // Clicks on a section label copy it, hovering shows its name and count.
    bool sectionLabelEvent(QObject* watched, const QEvent& event);
    EventHook* sectionLabelHook_ = nullptr;

    AppState& state_;
    Services& services_;
    std::unique_ptr<DesignedForm> layout_;
    KeyPressFilter* keys_ = nullptr;
    bool endingAtOnce_ = false;
    // Local time plus the UTC offset was more than a minute off the system's UTC clock when last
    // checked (the station window's Done, a live commit).
    bool clockWarning_ = false;
    EventHook* realFrameHook_ = nullptr;
};

// The window title: the program's name and version, then its maker.
std::string programTitle();

}  // namespace topband
