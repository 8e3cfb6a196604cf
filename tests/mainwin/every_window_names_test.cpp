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

class EveryWindowTest : public MainWindowTest {};

TEST_F(EveryWindowTest, NamesEveryFocusableField) {
    openOn(line(kCt));
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.push_back(std::make_unique<frmStationID>(state, fx.services));
    windows.push_back(std::make_unique<frmEditCon>(state, fx.services, 1, [] {}));
    windows.push_back(std::make_unique<Form2>(state, fx.services));
    windows.push_back(std::make_unique<Form5>(fx.services, state.folders.WorkingFolder));
    windows.push_back(std::make_unique<frmBandPlan>(fx.services, state.folders.WorkingFolder));
    windows.push_back(std::make_unique<Form6>(state.prefs, fx.services));
    windows.push_back(std::make_unique<BlindFrm>(state, fx.services, BlindFrm::Link{[] {}, [] {}}));
    windows.push_back(std::make_unique<frmCodePractice>(*form.cwWindow(), fx.services));
    std::vector<QWidget*> all = {&form, form.cwWindow()};
    for (const auto& window : windows) all.push_back(window.get());
    std::vector<std::string> unnamed;
    for (QWidget* window : all)
        for (std::string& field : unnamedFields(*window)) unnamed.push_back(std::move(field));
    EXPECT_EQ(unnamed, std::vector<std::string>{});
}

}  // namespace
}  // namespace topband
