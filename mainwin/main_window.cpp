/*
 * The main window's start-up, log file, preferences and periodic display code. The constructor
 * builds the controls, rig control, spot area, menus and two timers. Form_Load runs the start-up
 * steps in a fixed order, stops early whenever endAtOnce has set endingAtOnce_, and starts the
 * timers last. mnuopen2 loads the log and refreshes sections, list, rates, countries and totals;
 * the start-up question, NewLog and restore all end in it.
 */
#include "mainwin/main_window.h"
#include "mainwin/spot_list_view.h"
#include "mainwin/main_window_scaling.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "mainwin/window_size_menu.h"
#include "core/file_names.h"
#include "core/letter_case.h"
#include "core/number_text.h"
#include "core/prefix_file.h"
#include "core/score.h"
#include "cw/cw_strings_window.h"
#include "cw/cw_window.h"
#include "spots/packet_spot_window.h"
#include "spots/band_map_window.h"
#include "mainwin/check_list_state.h"
#include "mainwin/log_archive.h"
#include "core/log_store.h"
#include "core/preferences_file.h"
#include "mainwin/station_window.h"
#include "mainwin/utc_offset.h"
#include "voice/blind_window.h"
#include "window/qt_text.h"

namespace topband {
namespace {

// Shown by mnuopen2 ahead of the log path and the load error when the log cannot be read.
constexpr const char* kFileErrorText =
    "Error opening file.  This error is annoying but probably correctable.  In all likelihood, a character such as a "
    "quote got into your data or one of your entries has an invalid date/time format.  Close this program and open "
    "log.txt in the program's working directory with a text editor such as notepad.  Inspect the data and fix any "
    "errors you see (remove any extra quotes and make sure your date and time entries are valid).";

}  // namespace

std::string programTitle() { return std::string("Topband ") + TOPBAND_VERSION + "        KELVO Software"; }

Form1::Form1(AppState& state, Services& services, KeyingDevices keying, QWidget* parent)
    : QMainWindow(parent), keying_(keying), state_(state), services_(services) {
    installedCheckFile = kInstalledCheckFile;
    setWindowTitle(qtText(programTitle()));
    keys_ = new KeyPressFilter(this);
    createControls();
    connectCountryFields();
    connectCallField();
    connectCheckList();
    connectCallHistory();
    connectList();
    // The rig's mark on the band map is there before the band map first draws.
    createRigControl();
    createSpotArea();
    connectSpotArea();
    createSpotSession();
    createMenus();
    // Sixty seconds between rate refreshes; both timers are created here and started only at the
    // end of Form_Load.
    Timer1 = new QTimer(this);
    Timer1->setInterval(60000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Timer2 = new QTimer(this);
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });
    // Starts as a no-op: until something else is assigned, endAtOnce only sets the flag and
    // releases the keying session.
    endProgram = [](int) {};
    watchForTheRealFrame();
}

// Start-up scales the window with a frame estimated from the style; the window manager's real
// frame is known only once the window is shown, so the window is fitted once more then.
void Form1::watchForTheRealFrame() {
    // The filter always returns false, so every event still reaches the window. A frame geometry
    // equal to the plain geometry means the window has no frame yet, so the hook keeps waiting.
    realFrameHook_ = &addHook([this](QObject*, QEvent* event) {
        const QEvent::Type type = event->type();
        const bool mayShowFrame = type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize ||
                                  type == QEvent::WindowActivate;
        if (!mayShowFrame || !isVisible() || frameGeometry() == geometry()) return false;
        // Once is enough: the hook stops watching, so no later event of the window passes it.
        removeEventFilter(realFrameHook_);
        // Queued for the event loop, so the resize runs after the current event is handled rather
        // than from inside the filter.
        QTimer::singleShot(0, this, [this] { fitToScreen(); });
        return false;
    });
    realFrameHook_->watch(*this);
}

void Form1::fitToScreen() {
    // Below 100 percent the percent resize takes the place of load scaling; both paths end by
    // fitting the country list.
    if (state_.prefs.FormSizePercent < 100) {
        PercentResize();
        return;
    }
    applyMainWindowLoadScaling(*layout_, services_.screen);
    FitCountryList();
}

Form1::~Form1() {
    // The hooks go before the controls do: closing moves the focus from control to control,
    // and no handler may run on a window that is half taken apart.
    hooks_.clear();
    cwKeys_.reset();
}

// Each hook sits on the heap behind a unique_ptr, so the returned reference stays valid as hooks_
// grows; the hooks live until the destructor clears them.
EventHook& Form1::addHook(std::function<bool(QObject*, QEvent*)> hook) {
    return *hooks_.emplace_back(std::make_unique<EventHook>(std::move(hook)));
}

std::string Form1::workingFile(const char* name) const {
    return pathInFolder(services_.files, state_.folders.WorkingFolder, name);
}

bool Form1::Form_Load() {
    state_.logbook.mode = "CW";
    Label3->hide();
    // This fit runs before the preferences are read, with whatever FormSizePercent held then; the
    // stored percent is applied again once they are read.
    fitToScreen();
    lblDialog->setText(QStringLiteral("Ready to begin!"));
    createListColumns();
    fillSectionTable();
    state_.entry.PartialDupesOn = true;
    // The preferences come before the UTC offset check, which compares the stored offset, and
    // before the station window, which stores into them.
    readPreferences();
    CheckUtcOffset();
    if (state_.prefs.FormSizePercent < 100) PercentResize();
    loadPrefixTable();
    mnuSetup_Click();
    if (endingAtOnce_) return false;  // ended while the station window was open: no log question
    AskOpenExistingLog();
    if (endingAtOnce_) return false;
    loadCheckData();
    // Run once by hand, so the clocks show at once instead of after the first one-second tick.
    Timer2_Timer();
    Timer1->start();
    Timer2->start();
    txtCall->setFocus();
    LoadCWSettings();
    openStoredSpotSource();
    applyRigSettings();
    return true;
}

void Form1::readPreferences() {
    const std::string path = workingFile(kPreferencesFileName);
    // Neutral values come first, with the recommended UTC offset, so a missing or damaged file
    // still leaves every setting defined; a missing file is written at once with these values.
    state_.prefs = neutralPreferences(recommendedUtcOffset(services_.clock.utcNow(), services_.clock.localNow()));
    if (!services_.files.exists(path)) {
        savepref();
        return;
    }
    std::string error;
    const auto content = services_.files.readAll(path, error);
    // A damaged file keeps the values read before the damaged line; the rest stay neutral.
    if (content && readPreferencesInto(*content, state_.prefs, error)) return;
    services_.ui.messageBox("Preferences Error",
                            path + ", " + error + ".  " +
                                (content ? "The settings before that line are kept and the rest are neutral"
                                         : "Neutral settings are used") +
                                "; the station window and the log still load, and the file is written anew when "
                                "the station settings are saved.",
                            MessageButtons::Ok, MessageIcon::Warning);
}

void Form1::savepref() {
    // A failed write only warns; the settings stay in memory and the next savepref writes them
    // again.
    if (auto written = writePreferences(services_.files, workingFile(kPreferencesFileName), state_.prefs); !written)
        services_.ui.messageBox("Error Saving Preferences", written.error + "  " + workingFile(kPreferencesFileName),
                                MessageButtons::Ok, MessageIcon::Warning);
}

void Form1::CheckUtcOffset() {
    const CivilTime utc = services_.clock.utcNow();
    const CivilTime local = services_.clock.localNow();
    const float recommended = recommendedUtcOffset(utc, local);
    // The comparison is exact, so any stored offset other than the recommended one brings up the
    // question.
    if (state_.prefs.UtcOffset == recommended) return;
    const auto answer = services_.ui.inputBox(
        kUtcOffsetTitle, utcOffsetPrompt(utc, local, recommended, state_.prefs.UtcOffset), formatNumber(recommended));
    // A cancelled box or text that does not parse as a number keeps the stored offset and writes
    // nothing.
    if (!answer) return;
    const auto offset = parseNumber(*answer);
    if (!offset) return;
    state_.prefs.UtcOffset = static_cast<float>(*offset);
    savepref();
}

void Form1::loadPrefixTable() {
    PrefixFileLoad load = loadPrefixFile(services_.files, prefixFileFolders(state_.folders));
    state_.prefixes = std::move(load.table);
    if (!load.error.empty())
        services_.ui.messageBox("Prefix File Error", load.error, MessageButtons::Ok, MessageIcon::Warning);
    // A path means a file was found, whatever its errors, so the no-file warning appears only when
    // no folder held one.
    if (!load.path.empty()) return;
    // Without a table every call would show "Not Found" with no word of why.
    std::string searched;
    for (const std::string& folder : prefixFileFolders(state_.folders)) searched += "\r\n" + folder;
    services_.ui.messageBox("No Prefix File",
                            std::string("No prefix file (") + kPrefixFileName + ") was found in:" + searched +
                                "\r\n\r\nCountries, continents, bearings and DX multipliers cannot be looked up "
                                "until one is there; contacts can still be logged with the country typed.",
                            MessageButtons::Ok, MessageIcon::Warning);
}

void Form1::mnuopen2() {
    std::string error;
    if (!loadLogFile(state_.logbook, state_.folders, services_.files, error)) {
        services_.ui.messageBox(
            "File Error",
            std::string(kFileErrorText) + "\r\n\r\n" + logPath(services_.files, state_.folders) + ", " + error + ".",
            MessageButtons::Ok, MessageIcon::Critical);
        // A log that cannot be loaded ends the program with exit code 1, and the displays are not
        // refreshed.
        endAtOnce(1);
        return;
    }
    paintSections();
    Listdisplay();
    TimeStats();
    refillCountryList();
    Labeldisplay();
}

void Form1::NewLog() {
    const auto answer = services_.ui.inputBox(
        "WARNING - Your existing log file will be ERASED!",
        "Are you sure that you want to start a new log file?  This function will ERASE the existing log file!\r\n\r\n"
        "To verify that you want to start a new log file, please type: YES");
    // Only YES, in any letter case, erases; any other answer or a cancel falls through to reload
    // the existing log.
    if (answer && upperCased(*answer) == "YES") {
        // As the message says, a failed erase leaves the log in place; the preferences are saved
        // either way and the log is loaded again below.
        if (auto erased = eraseLog(state_.logbook, state_.folders, services_.files, services_.clock); !erased)
            services_.ui.messageBox("Error Starting New Log",
                                    erased.error + "  The log was not erased: no backup copy could be made.",
                                    MessageButtons::Ok, MessageIcon::Critical);
        savepref();
    }
    mnuopen2();
}

void Form1::AskOpenExistingLog() {
    const MessageAnswer answer = services_.ui.messageBox(
        "Open existing log?",
        "Do you want to continue an existing contest? (Yes opens your existing log, No erases any existing log and "
        "starts a new log.)\r\n\r\n" +
            logPath(services_.files, state_.folders),
        MessageButtons::YesNo, MessageIcon::Question);
    // No does not erase by itself: NewLog still asks for YES.
    if (answer == MessageAnswer::Yes)
        mnuopen2();
    else
        NewLog();
    cmdEdit->hide();
    cmdDelete->hide();
}

void Form1::mnuSetup_Click() {
    frmStationID window(state_, services_, this);
    // The station settings are stored only when the window is accepted; the labels, sun line and
    // saved preferences follow in either case.
    if (window.exec() == QDialog::Accepted) {
        window.storeStation(state_.prefs);
        checkClock();
        if (clockWarning_) showMessage({});
    }
    Label2->setText(qtText(state_.prefs.OwnCall));
    Label4->setText(qtText(state_.prefs.OwnSection));
    showSunLine();  // the own position may have moved
    savepref();
}

void Form1::mnuNew_Click() {
    NewLog();
    TimeStats();
}

void Form1::mnuExit_Click() { endAtOnce(0); }

void Form1::endAtOnce(int exitCode) {
    // Set first, so Form_Load stops its sequence and closeEvent skips the backup.
    endingAtOnce_ = true;
    if (windowKeying_) windowKeying_->session.abandon();  // the key line is released at once
    endProgram(exitCode);
}

void Form1::closeEvent(QCloseEvent* event) {
    Form_QueryUnload();
    // The backup is skipped when the program is ending at once; otherwise a failed backup only
    // warns, and the close goes ahead in every case.
    if (!endingAtOnce_)
        if (auto copied = Backup(state_.logbook, state_.folders, services_.files, services_.clock); !copied)
            services_.ui.messageBox(
                "Error Backing Up Log",
                "No backup copy of the log could be made: " + copied.error + "  The log file itself is unchanged.",
                MessageButtons::Ok, MessageIcon::Warning);
    event->accept();
}

void Form1::mnuArchive_Click() {
    archiveLog(state_.folders, state_.prefs.OwnCall, services_);
    txtCall->setFocus();
}

void Form1::mnuRestore_Click() {
    if (restoreLog(state_.logbook, state_.folders, services_)) mnuopen2();
    txtCall->setFocus();
}

void Form1::PercentResize() {
    // When percentResize fails, the stored percent returns to 100 and is saved, so the next start
    // does no percent resize.
    if (!percentResize(*layout_, services_.screen, state_.prefs.FormSizePercent, txtDX)) {
        state_.prefs.FormSizePercent = 100;
        savepref();
    }
    FitCountryList();
}

void Form1::mnuFormSize_Click() {
    if (askFormSizePercent(services_.ui, state_.prefs)) savepref();
}

void Form1::Timer1_Timer() { TimeStats(); }

void Form1::TimeStats() {
    // Rates come from the log with the local clock and the stored UTC offset; the 20-minute figure
    // is shown as an hourly rate.
    const ContactRates rates = contactRates(state_.logbook.log, services_.clock.localNow(), state_.prefs.UtcOffset);
    lblAQSO20->setText(QString::number(rates.hourlyRateLast20Minutes));
    lblAQSO60->setText(QString::number(rates.contactsLast60Minutes));
}

void Form1::sayScoreAndRates() {
    // Reads the panel's labels as text, so it speaks whatever Labeldisplay and TimeStats last
    // wrote; lblTotSec carries the DX contacts and lblsectogo the multipliers.
    const auto value = [](const QLabel* label) { return label->text().trimmed(); };
    // Short enough for the message line of a 1366-pixel screen.
    showMessage(QStringLiteral("Score %1: %2 W/VE, %3 DX, %4 mults, rate %5, last hour %6")
                    .arg(value(lblTotScore), value(lblTotCon), value(lblTotSec), value(lblsectogo), value(lblAQSO20),
                         value(lblAQSO60)));
}

void Form1::Labeldisplay() {
    const ScoreTotals totals = scoreTotalsOf(state_.logbook);
    const std::pair<QLabel*, std::optional<std::int32_t>> values[] = {{lblTotCon, totals.wVeContacts},
                                                                      {lblsectogo, totals.multipliers},
                                                                      {lblTotSec, totals.dxContacts},
                                                                      {lblTotScore, totals.score}};
    // The labels are filled in the listed order; an empty value leaves that label and every later
    // one, the section lines included, with its old text.
    for (const auto& [label, value] : values) {
        if (!value) return;  // an overflow stops the panel there
        label->setText(qtText(totalText(*value)));
    }
    Label15->setText(qtText(sectionsWorkedText(state_.logbook.sections.SectionsWorked())));
    // Sections to go is the section count less the sections worked.
    lblSectionsToGo->setText(qtText("Sections to go: " + formatInteger(state_.logbook.sections.SectionCount() -
                                                                       state_.logbook.sections.SectionsWorked())));
}

void Form1::Timer2_Timer() {
    // Each one-second tick rewrites the UTC, local and AM/PM texts, then follows the sun minute.
    const ClockTexts texts = clockTexts(services_.clock.localNow(), state_.prefs.UtcOffset);
    lblutctime->setText(qtText(texts.utc));
    lblCurTime->setText(qtText(texts.local));
    Label16->setText(qtText(texts.amPm));
    followSunMinute();
}

}  // namespace topband
