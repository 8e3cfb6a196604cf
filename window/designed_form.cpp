/*
 * Keeps a window's controls, lines and column widths in design units and turns them into pixels
 * through the current Scaling. place, placeLine and setColumnWidths each keep one record per
 * widget and apply it at once, and apply stores a new Scaling and reapplies every record. The free
 * ResizeForm functions compute a Scaling from the desktop and show a ScalingError in a message
 * box. The scaleTo and fillWorkArea methods instead keep the old scaling silently on that error.
 * The window rect handed out excludes a visible, non-native menu bar, which is added above it.
 */
#include "window/designed_form.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>

#include "platform/ui.h"
#include "window/qt_text.h"

namespace topband {
namespace {

// Rounds to the nearest pixel. If kLayoutUnitsPerPixel is 15, then 240 units give 16 pixels and 7
// units give 0.
int pixels(double units) { return static_cast<int>(std::lround(units / kLayoutUnitsPerPixel)); }
double units(int pixels) { return pixels * kLayoutUnitsPerPixel; }

// Edges are rounded rather than sizes, so a rect inside another in units stays inside in pixels.
QRect toPixels(const LayoutRect& r) {
    const int left = pixels(r.left), top = pixels(r.top);
    // Each size is at least one pixel. With 15 units a pixel, left 7 and width 7 give edges at
    // pixels 0 and 1, so the width is 1 pixel.
    return {left, top, std::max(1, pixels(r.left + r.width) - left), std::max(1, pixels(r.top + r.height) - top)};
}

void setFontSize(QWidget& widget, double points, const QString& family) {
    QFont font = widget.font();
    font.setPointSizeF(points);
    if (!family.isEmpty()) font.setFamily(family);
    widget.setFont(font);
}

// Keeps one record per widget: placing it again replaces its design figures.
template <typename Item, typename Key>
const Item& remember(std::vector<Item>& items, Item placed, Key* Item::*member) {
    // A replaced record keeps its place, so reapplying follows the order in which widgets were
    // first placed.
    const auto it = std::ranges::find(items, placed.*member, member);
    if (it != items.end()) return *it = std::move(placed);
    return items.emplace_back(std::move(placed));
}

}  // namespace

DesignedForm::DesignedForm(QWidget& window, double designWidth, double designHeight, double fontPoints)
    : window_(window),
      design_{0, 0, designWidth, designHeight},
      fontPoints_(fontPoints),
      scaling_(designScaling({designWidth, designHeight})) {
    // Before any resize, the window takes the size that designScaling gives the design rect.
    window_.resize(toPixels(scaling_.window).size());
    setFontSize(clientArea(), fontPoints_, {});
}

void DesignedForm::place(QWidget& control, double left, double top, double width, double height, double fontPoints) {
    // The control is scaled at once with the current scaling, so controls placed after a rescale
    // still match it.
    applyTo(remember(controls_, Control{&control, {left, top, width, height}, fontPoints}, &Control::widget));
}

void DesignedForm::placeLine(QFrame& line, double x1, double y1, double x2, double y2) {
    // The longer extent sets the orientation, and a tie, such as an exact diagonal, gives a
    // horizontal line.
    line.setFrameShape(std::abs(x2 - x1) >= std::abs(y2 - y1) ? QFrame::HLine : QFrame::VLine);
    line.setFrameShadow(QFrame::Plain);
    applyTo(remember(lines_, Line{&line, {x1, y1, x2, y2}}, &Line::frame));
}

void DesignedForm::setColumnWidths(QTreeWidget& list, std::vector<double> designWidths) {
    // The column count only grows to fit the widths and is never reduced.
    list.setColumnCount(std::max(list.columnCount(), static_cast<int>(designWidths.size())));
    setColumnWidths(*list.header(), std::move(designWidths));
}

void DesignedForm::setColumnWidths(QHeaderView& heading, std::vector<double> designWidths) {
    // The design widths are the whole story: the last column does not stretch to the list's edge.
    heading.setStretchLastSection(false);
    applyTo(remember(columns_, Columns{&heading, std::move(designWidths)}, &Columns::heading));
}

// The family takes effect only at the next applyTo or scaleFont, not on the controls already
// shown.
void DesignedForm::setFontName(const QString& family) { fontName_ = family; }

void DesignedForm::scaleFont(QWidget& control, double factor) {
    const auto known = std::ranges::find(controls_, &control, &Control::widget);
    // The factor applies to the design points, ignoring the current font scaling. Widgets never
    // placed are left alone.
    if (known != controls_.end()) setFontSize(control, known->fontPoints * factor, fontName_);
}

void DesignedForm::apply(const Scaling& scaling) {
    scaling_ = scaling;
    setFontSize(clientArea(), fontPoints_ * scaling_.windowFont, {});
    // The scaled rect is where the controls go; the menu bar sits above it.
    window_.setGeometry(toPixels(scaling_.window).adjusted(0, -menuBarHeight(), 0, 0));
    // Controls, lines and then columns are reapplied, each in the order of first placement.
    for (const Control& control : controls_) applyTo(control);
    for (const Line& line : lines_) applyTo(line);
    for (const Columns& columns : columns_) applyTo(columns);
}

LineEnds DesignedForm::lineEnds(const QFrame& line) const {
    const auto it = std::ranges::find(lines_, &line, &Line::frame);
    // A line never placed gives default ends.
    if (it == lines_.end()) return {};
    const LineEnds& d = it->design;
    // The ends are scaled design units, not pixels.
    return {d.x1 * scaling_.x, d.y1 * scaling_.y, d.x2 * scaling_.x, d.y2 * scaling_.y};
}

FrameMargins DesignedForm::frameMargins() const {
    const QRect frame = window_.frameGeometry(), client = window_.geometry();
    const int menuBar = menuBarHeight();
    // The top margin includes the menu bar because apply puts the scaled rect below it.
    if (window_.isVisible() && frame != client)
        return {units(client.left() - frame.left()), units(client.top() - frame.top() + menuBar),
                units(frame.right() - client.right()), units(frame.bottom() - client.bottom())};
    // Not shown yet, or no window manager to ask: estimate from the style.
    const QStyle* style = window_.style();
    // This is an estimate only: a border on every side and a title bar above, from the style's
    // metrics.
    const int border = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &window_);
    const int titleBar = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window_);
    return {units(border), units(titleBar + border + menuBar), units(border), units(border)};
}

QWidget& DesignedForm::clientArea() const {
    auto* main = qobject_cast<QMainWindow*>(&window_);
    // In a main window the fonts go to the central widget, otherwise to the window itself.
    return main && main->centralWidget() ? *main->centralWidget() : window_;
}

QMenuBar* DesignedForm::menuBar() const {
    auto* main = qobject_cast<QMainWindow*>(&window_);
    auto* bar = main ? qobject_cast<QMenuBar*>(main->menuWidget()) : nullptr;
    // A native or hidden menu bar takes no room in the window, so it counts as none.
    return bar && !bar->isNativeMenuBar() && bar->isVisibleTo(main) ? bar : nullptr;
}

int DesignedForm::menuBarHeight() const {
    const QMenuBar* bar = menuBar();
    return bar ? bar->sizeHint().height() : 0;
}

void DesignedForm::applyTo(const Control& control) const {
    setFontSize(*control.widget, control.fontPoints * scaling_.font, fontName_);
    control.widget->setGeometry(pixelRect(control));
}

QRect DesignedForm::pixelRect(const Control& control) const {
    const LayoutRect& d = control.design;
    QRect r = toPixels({d.left * scaling_.x, d.top * scaling_.y, d.width * scaling_.x, d.height * scaling_.y});
    // When the scaling asks for it, a combo box never gets shorter than its unscaled design height
    // or its size hint, so its text still fits after shrinking.
    if (scaling_.comboBoxesKeepHeight && qobject_cast<QComboBox*>(control.widget))
        r.setHeight(std::max(pixels(d.height), control.widget->sizeHint().height()));
    return r;
}

// This changes the design figures themselves, so repeated calls compound. Control fonts are left
// as they were.
void DesignedForm::scaleVertically(double factor) {
    for (Control& control : controls_) {
        control.design.top *= factor;
        control.design.height *= factor;
        control.widget->setGeometry(pixelRect(control));
    }
    for (Line& line : lines_) {
        line.design.y1 *= factor;
        line.design.y2 *= factor;
        applyTo(line);
    }
}

// The bottom is given in design units, unscaled.
double DesignedForm::lowestBottom(const std::function<bool(const QWidget&)>& counts) const {
    double bottom = 0;
    for (const Control& control : controls_)
        if (counts(*control.widget)) bottom = std::max(bottom, control.design.top + control.design.height);
    return bottom;
}

void DesignedForm::applyTo(const Line& line) const {
    const LineEnds& d = line.design;
    // The rect spans from the smaller corner. A horizontal line has zero height, which toPixels
    // raises to one pixel.
    const double left = std::min(d.x1, d.x2) * scaling_.x, top = std::min(d.y1, d.y2) * scaling_.y;
    line.frame->setGeometry(
        toPixels({left, top, std::abs(d.x2 - d.x1) * scaling_.x, std::abs(d.y2 - d.y1) * scaling_.y}));
}

void DesignedForm::applyTo(const Columns& columns) const {
    for (std::size_t i = 0; i < columns.designWidths.size(); ++i)
        columns.heading->resizeSection(static_cast<int>(i), pixels(columns.designWidths[i] * scaling_.x));
}

// Only a ScalingError is caught. Since compute throws before apply runs, a failure leaves the
// scaling as it was.
bool DesignedForm::tryApply(const std::function<Scaling()>& compute) {
    try {
        apply(compute());
        return true;
    } catch (const ScalingError&) {
        return false;
    }
}

void DesignedForm::scaleToScreen(const Screen& screen, ScreenScalingOptions options) {
    tryApply([&] { return screenScaling(design(), desktop(screen), options); });
}

void DesignedForm::scaleToWorkArea(const Screen& screen) {
    tryApply([&] { return workAreaScaling(design(), desktop(screen)); });
}

void DesignedForm::fillWorkArea(const Screen& screen) {
    tryApply([&] { return fillWorkAreaScaling(design(), desktop(screen)); });
}

void ResizeForm(DesignedForm& form, const Screen& screen, Ui& ui) {
    try {
        // The scaling is computed from the design rect, so any earlier scaling is replaced rather
        // than compounded.
        form.apply(resizeFormScaling(form.design(), form.desktop(screen)));
    } catch (const ScalingError& e) {
        ui.messageBox("Form Resize Error", e.what());
    }
}

void ResizeFormTo(DesignedForm& form, const Screen& screen, Ui& ui, float width, float height, float baseWidth,
                  float baseHeight, std::uint8_t exactSize, float fontWeight, const std::string& fontName) {
    try {
        // The scaling is computed from the current one, and only an exactSize of 1 counts as
        // exact.
        const Scaling scaling = resizeFormToScaling(form.scaling(), form.desktop(screen),
                                                    {width, height, baseWidth, baseHeight, exactSize == 1, fontWeight});
        // The font name is set only after the scaling has been computed, so a failure leaves it
        // unchanged.
        if (!fontName.empty()) form.setFontName(qtText(fontName));
        form.apply(scaling);
    } catch (const ScalingError& e) {
        ui.messageBox("Form Resize Error", e.what());
    }
}

}  // namespace topband
