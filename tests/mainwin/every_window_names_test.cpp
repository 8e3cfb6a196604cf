// Every field a key can reach, in every window of the program, has a name a screen reader says:
// its accessible name, or what Qt's accessibility gives it (a button's caption, a label's buddy).
#include <QAccessible>
#include <QDialog>

#include "auxwin/band_plan_window.h"
#include "auxwin/colour_window.h"
#include "auxwin/help_window.h"
#include "cw/code_practice_window.h"
#include "cw/cw_window.h"
#include "mainwin/edit_window.h"
#include "reports/summary_window.h"
#include "tests/mainwin/main_window_fixture.h"
#include "voice/blind_window.h"

namespace topband {
namespace {

using testing::kCt;
using testing::line;
using testing::MainWindowTest;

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
            unnamed.push_back(std::string(window.metaObject()->className()) + ": " +
                              std::string(widget->metaObject()->className()) + " " + stdText(widget->objectName()) +
                              " \"" + stdText(widget->property("text").toString()) + "\" at " +
                              std::to_string(widget->x()) + "," + std::to_string(widget->y()));
    }
    return unnamed;
}

class EveryWindowTest : public MainWindowTest {
protected:
    // The main window and every dialog of the program, made as the program makes them.
    std::vector<QWidget*> everyWindow() {
        dialogs.push_back(std::make_unique<frmStationID>(state, fx.services));
        dialogs.push_back(std::make_unique<frmEditCon>(state, fx.services, 1, [] {}));
        dialogs.push_back(std::make_unique<Form2>(state, fx.services));
        dialogs.push_back(std::make_unique<Form5>(fx.services, state.folders.WorkingFolder));
        dialogs.push_back(std::make_unique<frmBandPlan>(fx.services, state.folders.WorkingFolder));
        dialogs.push_back(std::make_unique<Form6>(state.prefs, fx.services));
        dialogs.push_back(std::make_unique<BlindFrm>(state, fx.services, BlindFrm::Link{[] {}, [] {}}));
        dialogs.push_back(std::make_unique<frmCodePractice>(*form.cwWindow(), fx.services));
        std::vector<QWidget*> all = {&form, form.cwWindow()};
        for (const auto& dialog : dialogs) all.push_back(dialog.get());
        return all;
    }
    std::vector<std::unique_ptr<QDialog>> dialogs;
};

TEST_F(EveryWindowTest, NamesEveryFocusableField) {
    openOn(line(kCt));
    std::vector<std::string> unnamed;
    for (QWidget* window : everyWindow())
        for (std::string& field : unnamedFields(*window)) unnamed.push_back(std::move(field));
    EXPECT_EQ(unnamed, std::vector<std::string>{});
}

TEST_F(EveryWindowTest, EveryDialogClosesOnEscFromTheFieldWithTheFocus) {
    openOn(line(kCt));
    for (QWidget* window : everyWindow()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (dialog == nullptr) continue;
        dialog->show();
        QApplication::setActiveWindow(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog)) << dialog->metaObject()->className();
        QWidget* focus = dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog;
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible()) << dialog->metaObject()->className();
        dialog->hide();
    }
}

}  // namespace
}  // namespace topband
