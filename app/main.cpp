// Topband: settles the folders, seeds the working folder, then runs the main window.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "commands/check_command.h"
#include "commands/command_line.h"
#include "commands/key_command.h"
#include "commands/countries_command.h"
#include "commands/lookup_command.h"
#include "commands/working_folder.h"
#include "core/check_file.h"
#include "app/screenshot_tour.h"
#include "app/signal_stopped_keying.h"
#include "core/first_run.h"
#include "mainwin/main_window.h"
#include "core/shared_preferences.h"
#include "core/user_folders.h"
#include "platform/key_ports.h"
#include "platform/qt_screen.h"
#include "platform/qt_ui.h"
#include "platform/qt_speaker.h"
#include "platform/qt_wave_player.h"
#include "platform/termination_signals.h"
#include "platform/winkeyer.h"
#include "window/menu_bar_style.h"
#include "window/qt_text.h"

namespace {

// Installed data sits beside the binary as ../share/topband, in the build tree as when installed.
std::string installedDataFolder() {
    return topband::stdText(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/topband"));
}

// The one working folder of menu starts; a terminal start in it shares its log.
std::string documentsWorkingFolder(const topband::Files& files) {
    return topband::joinPath(files.documentsFolder(), "Topband");
}

}  // namespace

int main(int argc, char** argv) {
    using namespace topband;
    // First, before any thread starts: every thread inherits the blocked signals, and a signal
    // then ends the program through its own paths, which release the key lines.
    TerminationSignals signals;
    if (!signals.error().empty()) std::cerr << "topband: " << signals.error() << "\n";
    // A termination signal that arrived is the exit status, whatever the command made of it.
    const auto ended = [&signals](int exitCode) {
        const int signalled = signals.exitStatus();
        return signalled != 0 ? signalled : exitCode;
    };

    const CommandLine line = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!line.error.empty()) {
        std::cerr << "topband: " << line.error << "\n\n" << usageText();
        return 2;
    }
    if (line.showHelp) {
        std::cout << usageText();
        return 0;
    }
    if (line.showVersion) {
        std::cout << "topband " << TOPBAND_VERSION << "\n";
        return 0;
    }
    if (line.keyRequest && !line.keyRequest->winkeyer.empty()) {
        QCoreApplication core(argc, argv);  // for the settings store and the documents folder
        RealFiles files;
        QtSettingsStore settings;
        WinKeySettings stored;  // the defaults when WK.txt is missing or unreadable
        std::string ignored;
        loadWinKeySettings(files, commandFolders(files).DataFolder, stored, ignored);
        const std::unique_ptr<WinKeyer> keyer = makeSerialWinKeyer();
        SignalStoppedWinKeyer stoppable(*keyer, signals);
        return ended(runWinKeyerKey(*line.keyRequest, stoppable, stored, settings, std::cerr));
    }
    if (line.keyRequest) {
        RealKeyPorts ports;
        return ended(runKey(
            *line.keyRequest, ports, monotonicElementClock(), [&signals] { return signals.received(); }, std::cerr));
    }
    if (line.rigRequest) {
        QCoreApplication core(argc, argv);  // for the settings store and the connection's events
        QtSettingsStore settings;
        std::string error;
        const auto address = chosenRigAddress(line.rigAddress, settings, error);
        if (!address) {
            std::cerr << "topband: " << error << "\n";
            return 2;
        }
        return ended(runRig(*line.rigRequest, *address, std::cout, std::cerr));
    }
    if (line.listPorts) {
        QCoreApplication core(argc, argv);  // for the settings store
        RealKeyPorts ports;
        QtSettingsStore settings;
        return ended(runListPorts(ports, settings, std::cout));
    }
    RealFiles files;
    const std::string workdir = line.documentsWorkdir ? documentsWorkingFolder(files) : line.workdir;
    if (!workdir.empty()) {
        IoResult changed = line.documentsWorkdir ? createFolderPath(files, workdir) : IoResult{};
        if (changed) changed = files.setCurrentFolder(workdir);
        if (!changed) {
            std::cerr << "topband: cannot use the working folder " << workdir << ": " << changed.error << "\n";
            return 2;
        }
    }

    if (line.lookup || line.countriesImport || line.exportRequest || line.spotsRequest || line.check ||
        line.checkFileImport || line.historyBuild) {
        QCoreApplication core(argc, argv);  // for the installed data folder and the cluster's events
        if (line.spotsRequest)
            return ended(runSpots(*line.spotsRequest, files, installedDataFolder(), std::cout, std::cerr, signals));
        if (line.countriesImport) return ended(runCountriesImport(line.countryFile, files, std::cout, std::cerr));
        if (line.check)
            return ended(
                runCheck(line.checkTexts, files, kInstalledCheckFile, installedDataFolder(), std::cout, std::cerr));
        if (line.checkFileImport)
            return ended(runCheckFileImport(line.checkFile, files, kInstalledCheckFile, std::cout, std::cerr));
        if (line.historyBuild) return ended(runHistoryBuild(line.historyLogs, files, std::cout, std::cerr));
        if (line.exportRequest) {
            RealClock clock;
            QtSettingsStore settings;
            return ended(runExport(*line.exportRequest, files, clock, settings, installedDataFolder(), programTitle(),
                                   std::cout, std::cerr));
        }
        const CivilTime utc = RealClock().utcNow();
        const std::int64_t today = daysFromCivil(utc.year, utc.month, utc.day);
        return ended(runLookup(line.lookupCalls, line.lookupDay.value_or(today), files, installedDataFolder(),
                               std::cout, std::cerr));
    }

    QApplication app(argc, argv);
    app.setStyle(new MenuBarStyle);  // the application owns it
    // A signal ends the program as File > Exit does, with no question asked, through the event
    // loop: the windows, the keying and the ports are then taken down as at any end. Open
    // dialogs return at once, and so does any dialog opened after.
    Form1* running = nullptr;
    signals.callOnSignal([&running](int signal) {
        const int status = TerminationSignals::exitStatusFor(signal);
        if (running)
            running->endAtOnce(status);
        else
            QCoreApplication::exit(status);
    });
    std::unique_ptr<ScreenshotTour> tour;
    if (!line.screenshotFolder.empty()) tour = std::make_unique<ScreenshotTour>(qtText(line.screenshotFolder), nullptr);
    RealClock clock;
    QtSettingsStore settings;
    QtUi ui;
    QtScreen screen;
    const std::unique_ptr<WavePlayer> wave = makeQtWavePlayer();
    const std::unique_ptr<Speaker> speaker = makeQtSpeaker();
    Services services{files, clock, settings, ui, screen, *wave, *speaker};
    AppState state;
    state.folders.WorkingFolder = files.currentFolder();

    const SeedResult seeded = seedWorkingFolder(files, installedDataFolder(), state.folders.WorkingFolder);
    for (const std::string& failure : seeded.failures)
        ui.messageBox("Data File Error", "A data file could not be copied into the working folder: " + failure,
                      MessageButtons::Ok, MessageIcon::Warning);

    SettleUserFolders(state.folders, files, ui);
    LoadSharedPreferences(state.shared, files, joinPath(state.folders.SharedFolder, kSharedPreferencesFileName));
    // The event loop's end comes before it starts when a signal came during a dialog so far.
    if (const int signalled = signals.exitStatus()) return signalled;

    int exitCode = 0;
    {
        RealKeyPorts keyPorts;
        const std::unique_ptr<WinKeyer> winKeyer = makeSerialWinKeyer();
        Form1 form(state, services, {keyPorts, monotonicElementClock(), *winKeyer});
        form.endProgram = [](int code) { QCoreApplication::exit(code); };
        form.setRigAddressOverride(line.rigAddress);
        running = &form;
        const bool loaded = form.Form_Load();
        if (!loaded || signals.received()) {
            running = nullptr;
            return ended(1);
        }
        form.show();
        if (tour) tour->finishWith(form);
        exitCode = QApplication::exec();
        running = nullptr;  // the window is taken down from here on
    }
    // The window and the keying are down and the log is written. An audio thread stuck in a sound
    // server that stopped answering would make Qt's sound system abort as it is torn down at
    // exit, so the process then ends without tearing anything more down.
    if (!wave->shutDown()) {
        std::cout.flush();
        std::_Exit(ended(exitCode));
    }
    return ended(exitCode);
}
