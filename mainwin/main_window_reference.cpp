// The reference windows: each works on what the main window holds, then the keys go back to
// the call field.
#include <QLineEdit>

#include "auxwin/band_plan_window.h"
#include "auxwin/colour_window.h"
#include "auxwin/help_window.h"
#include "mainwin/main_window.h"

namespace topband {
namespace {

// The next exchange is typed at once: the main window asks to be active again itself, where
// the window manager would leave the keys nowhere after the window it opened has closed.
void keysBackToCallField(Form1& window) {
    window.activateWindow();
    window.txtCall->setFocus();
}

}  // namespace

void Form1::mnuPrivileges_Click() {
    showBandPlan(this, services_, state_.folders.WorkingFolder);
    keysBackToCallField(*this);
}

void Form1::mnuHelp_Click() {
    showHelpPage(this, services_, state_.folders.WorkingFolder);
    keysBackToCallField(*this);
}

// Saved and reloaded whether or not a colour changed: the reload repaints every section label.
void Form1::mnuColors_Click() {
    chooseMultiplierColours(this, state_.prefs, services_);
    savepref();
    mnuopen2();
    keysBackToCallField(*this);
}

}  // namespace topband
