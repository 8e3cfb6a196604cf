// Every field a key can reach, in every window of the program, has a name a screen reader says:
// its accessible name, or what Qt's accessibility gives it (a button's caption, a label's buddy).
#include <QAccessible>
#include <QDialog>

#include "auxwin/band_plan_window.h"
#include "auxwin/colour_window.h"
#include "auxwin/help_window.h"
#include "cw/code_practice_window.h"
#include "cw/cw_strings_window.h"
#include "cw/cw_window.h"
#include "cw/winkey_window.h"
#include "mainwin/edit_window.h"
#include "reports/graph_window.h"
#include "reports/summary_window.h"
#include "spots/band_map_window.h"
#include "spots/packet_spot_window.h"
#include "tests/mainwin/main_window_fixture.h"
#include "voice/blind_window.h"

namespace topband {
namespace {

using testing::kCt;
using testing::line;
using testing::MainWindowTest;
using testing::records;

// What a failure names: "window: class objectName "text" accessible name".
std::string described(const QWidget& window, const QWidget& widget) {
    return std::string(window.metaObject()->className()) + ": " + std::string(widget.metaObject()->className()) + " " +
           stdText(widget.objectName()) + " \"" + stdText(widget.property("text").toString()) + "\" " +
           stdText(widget.accessibleName());
}

// The widgets of `window` a key can reach now: shown, enabled and taking the focus.
std::vector<QWidget*> reachableFields(QWidget& window) {
    std::vector<QWidget*> fields;
    for (QWidget* widget : window.findChildren<QWidget*>())
        if (widget->window() == &window && widget->focusPolicy() != Qt::NoFocus && widget->focusProxy() == nullptr &&
            widget->isVisibleTo(&window) && widget->isEnabled())
            fields.push_back(widget);
    return fields;
}

void showActive(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << window.metaObject()->className();
}

// "window: widget" for each focusable widget, shown or hidden, that a screen reader would not name.
std::vector<std::string> unnamedFields(QWidget& window) {
    std::vector<std::string> unnamed;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->focusPolicy() == Qt::NoFocus) continue;
        // A scroll area's viewport and the like take no keys of their own.
        if (widget->focusProxy() != nullptr) continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        const QString name = accessible != nullptr ? accessible->text(QAccessible::Name) : widget->accessibleName();
        if (name.trimmed().isEmpty())
            unnamed.push_back(
                described(window, *widget) + "at " + std::to_string(widget->x()) + "," + std::to_string(widget->y()));
    }
    return unnamed;
}

class EveryWindowTest : public MainWindowTest {
protected:
    // The main window and every window of the program, made as the program makes them.
    std::vector<QWidget*> everyWindow() {
        dialogs.push_back(std::make_unique<frmStationID>(state, fx.services));
        dialogs.push_back(std::make_unique<frmEditCon>(state, fx.services, 1, [] {}));
        dialogs.push_back(std::make_unique<Form2>(state, fx.services));
        dialogs.push_back(std::make_unique<Form5>(fx.services, state.folders.WorkingFolder));
        dialogs.push_back(std::make_unique<frmBandPlan>(fx.services, state.folders.WorkingFolder));
        dialogs.push_back(std::make_unique<Form6>(state.prefs, fx.services));
        dialogs.push_back(std::make_unique<BlindFrm>(state, fx.services, BlindFrm::Link{[] {}, [] {}}));
        dialogs.push_back(std::make_unique<frmCodePractice>(*form.cwWindow(), fx.services));
        dialogs.push_back(std::make_unique<SpectrumMap>(state.spots.store, state.prefs, state.logbook, state.prefixes,
                                                        fx.services, [](const std::string&) {}));
        dialogs.push_back(std::make_unique<GraphQSO>(*rateGraph(state.logbook.log), fx.services));
        messageList = std::make_unique<frmCWStrings>(
            state.cw, *form.cwWindow(), fx.services, [](QKeyEvent&) { return false; }, nullptr);
        form.mnuDXSpotting_Click();
        std::vector<QWidget*> all = {&form, form.cwWindow(), &form.cwWindow()->winKey(), messageList.get(),
                                     form.spottingWindow()};
        for (const auto& dialog : dialogs) all.push_back(dialog.get());
        return all;
    }
    // Enough contacts for a rate graph.
    void openOnContacts() { openOn(records(30)); }

    std::vector<std::unique_ptr<QDialog>> dialogs;
    std::unique_ptr<frmCWStrings> messageList;
};

TEST_F(EveryWindowTest, NamesEveryFocusableField) {
    openOnContacts();
    std::vector<std::string> unnamed;
    for (QWidget* window : everyWindow())
        for (std::string& field : unnamedFields(*window)) unnamed.push_back(std::move(field));
    EXPECT_EQ(unnamed, std::vector<std::string>{});
}

// Esc typed in any field of a dialog reaches the dialog, which closes. The spotting window keeps
// Esc as the TNC's command-mode key (tested with that window), and the message list hands it to
// the main window, where it stops the sending.
TEST_F(EveryWindowTest, EveryDialogClosesOnEscFromEachOfItsFields) {
    openOnContacts();
    std::vector<std::string> swallowed;
    for (QWidget* window : everyWindow()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (dialog == nullptr || dialog == form.spottingWindow()) continue;
        showActive(*dialog);
        const std::vector<QWidget*> fields = reachableFields(*dialog);
        dialog->hide();
        for (QWidget* field : fields) {
            showActive(*dialog);
            field->setFocus(Qt::TabFocusReason);
            QTest::keyClick(field, Qt::Key_Escape);
            if (dialog->isVisible()) swallowed.push_back(described(*dialog, *field));
            dialog->hide();
        }
    }
    EXPECT_EQ(swallowed, std::vector<std::string>{});
}

}  // namespace
}  // namespace topband
