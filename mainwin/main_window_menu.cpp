// The main window's menu tree.
#include <QMenuBar>

#include "mainwin/main_window.h"
#include "reports/adif.h"
#include "reports/graph_window.h"
#include "reports/summary_window.h"

namespace topband {
namespace {

// Adds an item to the end of the menu and returns its action, disabled unless the caller asks
// otherwise; every call in createMenus passes true. An "&" in the caption marks the Alt letter, as
// Qt reads it.
QAction* item(QMenu* menu, const char* caption, bool enabled = false) {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setEnabled(enabled);
    return action;
}

// A top-level entry that acts itself instead of opening a menu.
QAction* topItem(QMenuBar* bar, const char* caption, bool enabled = false) {
    // Qt fires the triggered signal of an action placed straight on the bar when it is clicked, so
    // it is connected like any menu item. Like item, it is disabled unless asked.
    QAction* action = bar->addAction(QString::fromUtf8(caption));
    action->setEnabled(enabled);
    return action;
}

}  // namespace

// The reports: each window or export works on the log as it stands, then the keys go back to
// the call field.
void Form1::mnuWriteSumm_Click() {
    showSummarySheet(this, state_, services_);
    txtCall->setFocus();
}

void Form1::mnuADIF_Click() {
    // The program title is passed along with the log, which is exported as it stands at the moment
    // of the click.
    exportAdif(state_.logbook.log, state_.folders, services_, programTitle());
    txtCall->setFocus();
}

void Form1::mnuGraph_Click() {
    showRateGraph(this, state_.logbook.log, services_);
    txtCall->setFocus();
}

// The order of the calls below is the order the operator sees. The actions must be created before
// the connects at the end, because the mnu members are only set here.
void Form1::createMenus() {
    QMenuBar* bar = menuBar();

    QMenu* mnuFile = bar->addMenu(QStringLiteral("&File"));
    mnuNew = item(mnuFile, "&New", true);
    mnuFile->addSeparator();
    mnuArchive = item(mnuFile, "Archive Current &Log", true);
    mnuFile->addSeparator();
    mnuRestore = item(mnuFile, "&Restore from Archive or Backup", true);
    mnuFile->addSeparator();
    mnuWriteSumm = item(mnuFile, "&Write Cabrillo Summary", true);
    mnuFile->addSeparator();
    mnuADIF = item(mnuFile, "Export &ADIF", true);
    mnuFile->addSeparator();
    mnuCopyListtoClipboard = item(mnuFile, "&Copy Listed Items to Clipboard", true);
    mnuFile->addSeparator();
    mnuExit = item(mnuFile, "E&xit", true);

    QMenu* mnuOptions = bar->addMenu(QStringLiteral("&Options"));
    mnuCW = item(mnuOptions, "&CW Transmit", true);
    mnuOptions->addSeparator();
    // Form Size and Colors sit one level down, under Appearance, and are reached through it.
    QMenu* mnuAppearance = mnuOptions->addMenu(QStringLiteral("&Appearance"));
    mnuFormSize = item(mnuAppearance, "&Form Size", true);
    mnuColors = item(mnuAppearance, "&Colors", true);
    mnuOptions->addSeparator();
    QMenu* mnuDXSpottingMain = mnuOptions->addMenu(QStringLiteral("&DX Spotting"));
    mnuDXSpotting = item(mnuDXSpottingMain, "&Configure", true);
    mnuBandMap = item(mnuDXSpottingMain, "&View Spectrum Map", true);
    mnuOptions->addSeparator();
    mnuBlind = item(mnuOptions, "&Voice Navigation", true);
    mnuOptions->addSeparator();
    mnuPrivileges = item(mnuOptions, "&Privileges", true);
    mnuRigControl = item(mnuOptions, "&Rig Control", true);
    mnuOptions->addSeparator();
    // Checkable so that the menu shows whether the time and date fields are shown.
    // mnuPostContest_Click sets the mark from whether those fields are visible, so the mark
    // follows them even if Qt's own toggle disagrees.
    mnuPostContest = item(mnuOptions, "P&ost Contest Mode", true);
    mnuPostContest->setCheckable(true);
    mnuOptions->addSeparator();
    // The call-history item is added last in Options, by its own method, after the final
    // separator.
    addCallHistoryItem(*mnuOptions);

    // Setup, Graph and Help act at once from the bar instead of opening a menu.
    mnuSetup = topItem(bar, "&Setup", true);
    mnuGraph = topItem(bar, "&Graph", true);
    mnuHelp = topItem(bar, "&Help", true);

    // Each action created above is connected to its click handler here; the call-history item is
    // not among them.
    connect(mnuNew, &QAction::triggered, this, [this] { mnuNew_Click(); });
    connect(mnuArchive, &QAction::triggered, this, [this] { mnuArchive_Click(); });
    connect(mnuRestore, &QAction::triggered, this, [this] { mnuRestore_Click(); });
    connect(mnuWriteSumm, &QAction::triggered, this, [this] { mnuWriteSumm_Click(); });
    connect(mnuADIF, &QAction::triggered, this, [this] { mnuADIF_Click(); });
    connect(mnuGraph, &QAction::triggered, this, [this] { mnuGraph_Click(); });
    connect(mnuCopyListtoClipboard, &QAction::triggered, this, [this] { mnuCopyListtoClipboard_Click(); });
    connect(mnuExit, &QAction::triggered, this, [this] { mnuExit_Click(); });
    connect(mnuCW, &QAction::triggered, this, [this] { mnuCW_Click(); });
    connect(mnuFormSize, &QAction::triggered, this, [this] { mnuFormSize_Click(); });
    connect(mnuSetup, &QAction::triggered, this, [this] { mnuSetup_Click(); });
    connect(mnuPostContest, &QAction::triggered, this, [this] { mnuPostContest_Click(); });
    connect(mnuDXSpotting, &QAction::triggered, this, [this] { mnuDXSpotting_Click(); });
    connect(mnuBandMap, &QAction::triggered, this, [this] { mnuBandMap_Click(); });
    connect(mnuColors, &QAction::triggered, this, [this] { mnuColors_Click(); });
    connect(mnuBlind, &QAction::triggered, this, [this] { mnuBlind_Click(); });
    connect(mnuPrivileges, &QAction::triggered, this, [this] { mnuPrivileges_Click(); });
    connect(mnuHelp, &QAction::triggered, this, [this] { mnuHelp_Click(); });
    connect(mnuRigControl, &QAction::triggered, this, [this] { mnuRigControl_Click(); });
}

}  // namespace topband
