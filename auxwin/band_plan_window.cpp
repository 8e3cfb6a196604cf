/*
 * Shows the frequency-privileges chart of band_plan.h as a modal dialog. The constructor places
 * the fixed controls in 9600 × 7200 design units through form_, then loads the plan and draws the
 * opening class. Each draw deletes the previous chart labels and builds new ones from
 * privilegeChart: first the bars, then the name boxes, then the segments on top. A class button
 * draws its class, and a resize redraws whichever class was drawn last, so the chart always
 * follows the window's current size.
 */
#include "auxwin/band_plan_window.h"

#include <QFontMetrics>
#include <QResizeEvent>
#include <QTimer>
#include <cmath>

#include "window/qt_text.h"

namespace topband {
namespace {

// Design units of the 9600 × 7200 window: the heading, the date and the legend in the top row,
// the class buttons and Done below them, then the line the bars are spread under.
constexpr double kRowHeight = 480, kTopRow = 150, kButtonRow = 780, kLineY = 1440;
// Left edges and widths of the top-row labels, in the same design units.
constexpr double kHeadingLeft = 240, kHeadingWidth = 4560;
constexpr double kDateLeft = 4920, kDateWidth = 2900;
constexpr double kCwLegendLeft = 7980, kPhoneLegendLeft = 8760, kLegendWidth = 660;
// The six class buttons sit at equal pitch, so button i has its left edge at 240 + 1260 × i.
constexpr double kClassButtonLeft = 240, kClassButtonPitch = 1260, kClassButtonWidth = 1140;
constexpr double kDoneLeft = 8220, kDoneWidth = 1200;
constexpr double kHeadingFont = 12, kHeaderFont = 9.75;
// Points before the window's font factor.
constexpr double kBandNameFont = 8, kSegmentFont = 7;

// Navy fills the heading and the date; the legends take the CW and phone colours.
const Rgb kNavy{0, 0, 128};

QString cssColour(const Rgb& c) { return QStringLiteral("rgb(%1, %2, %3)").arg(c.red).arg(c.green).arg(c.blue); }

// `border`: the single-line border the chart's labels carry.
void colour(QLabel& label, const Rgb& background, const Rgb& text, bool border) {
    label.setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: %2; border: %3; }")
                            .arg(cssColour(background), cssColour(text),
                                 border ? QStringLiteral("1px solid black") : QStringLiteral("none")));
}

// Edges are rounded rather than sizes, so that a segment spanning its whole band covers its bar exactly.
QRect pixels(const ChartRect& r) {
    // Example: left 10.4 and width 20.3 give left 10 and right lround(30.7) = 31, so the width is
    // 21. Every size is at least 1 px, so even a sliver stays visible.
    const int left = static_cast<int>(std::lround(r.left)), top = static_cast<int>(std::lround(r.top));
    return {left, top, std::max(1, static_cast<int>(std::lround(r.left + r.width)) - left),
            std::max(1, static_cast<int>(std::lround(r.top + r.height)) - top)};
}

QFont chartFont(const QString& family, double points, bool bold) {
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The range on one line, on two when one is too wide, or nothing when neither fits: the
// tooltip still gives it. A channel's centre is one line or nothing.
QString fittedCaption(const QLabel& label, const PrivilegeSegment& segment) {
    // The label's own font and contents rect are measured, so the caption follows the scaled font
    // and the 1px border.
    const QFontMetrics metrics(label.font());
    const QRect room = label.contentsRect();
    const QString caption = qtText(segment.caption);
    // Both the width and the height of one line must fit before the caption is kept as it stands.
    if (metrics.horizontalAdvance(caption) <= room.width() && metrics.height() <= room.height()) return caption;
    if (segment.channel) return {};
    const QString first = qtText(segment.low) + QStringLiteral(" -"), second = qtText(segment.high);
    const int width = std::max(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second));
    // Two lines need the line spacing plus one more line's height. Example: "1,800.000 -" over
    // "2,000.000".
    if (width <= room.width() && metrics.lineSpacing() + metrics.height() <= room.height())
        return first + QLatin1Char('\n') + second;
    return {};
}

}  // namespace

frmBandPlan::frmBandPlan(Services& services, std::string workingFolder, QWidget* parent)
    : QDialog(parent), services_(services), workingFolder_(std::move(workingFolder)), form_(*this, 9600, 7200) {
    setWindowTitle(QStringLiteral("Frequency Privileges"));
    // Button i sends index i, which matches kLicenceClasses[i].
    const auto buttons = classButtons();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        connect(buttons[i], &QPushButton::clicked, this, [this, i] { Command_Click(i); });
    connect(&Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    // layOut must run before Form_Load: Form_Load reads Line1's placed position, through
    // drawPrivileges, to find where the bars start.
    layOut();
    Form_Load();
}

std::array<QPushButton*, kLicenceClasses.size()> frmBandPlan::classButtons() {
    return {&Command1, &Command2, &Command3, &Command4, &Command5, &Command6};
}

void frmBandPlan::layOut() {
    // Only the heading is bold. Label1 and Label2 share the navy background, and Label3 and Label4
    // get their legend colours in Form_Load.
    QFont heading = Label2.font();
    heading.setBold(true);
    Label2.setFont(heading);
    // Focus goes to Command6 because it is Extra, index 5, which is kOpeningClass.
    for (QLabel* label : {&Label1, &Label2, &Label3, &Label4}) label->setAlignment(Qt::AlignCenter);
    colour(Label1, kNavy, kWhite, false);
    colour(Label2, kNavy, kWhite, false);
    form_.place(Label2, kHeadingLeft, kTopRow, kHeadingWidth, kRowHeight, kHeadingFont);
    form_.place(Label1, kDateLeft, kTopRow, kDateWidth, kRowHeight, kHeaderFont);
    form_.place(Label3, kCwLegendLeft, kTopRow, kLegendWidth, kRowHeight, kHeaderFont);
    form_.place(Label4, kPhoneLegendLeft, kTopRow, kLegendWidth, kRowHeight, kHeaderFont);
    const auto buttons = classButtons();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        form_.place(*buttons[i], kClassButtonLeft + static_cast<double>(i) * kClassButtonPitch, kButtonRow,
                    kClassButtonWidth, kRowHeight, kHeaderFont);
    form_.place(Command7, kDoneLeft, kButtonRow, kDoneWidth, kRowHeight, kHeaderFont);
    form_.placeLine(Line1, 0, kLineY, 9600, kLineY);
    // The class shown first takes the keys.
    Command6.setFocus();
}

void frmBandPlan::Form_Load() {
    // The window is fitted to the screen's work area before the first draw, so the chart is laid
    // out for that size.
    fitToWorkArea();
    colour(Label4, kPhoneColour, kBlack, false);
    colour(Label3, kCwColour, kWhite, false);
    plan_ = loadBandPlan(services_.files, workingFolder_);
    // The date label is set even after a failure, showing whatever date was read.
    Label1.setText(QString::fromLatin1(kEffectivePrefix) + qtText(plan_.effectiveDate));
    // On failure no letter is drawn, so drawnLetter_ stays unset and resizes draw nothing. The
    // records read before the failure are then left unused.
    if (!plan_.error.empty()) {
        services_.ui.messageBox(kBandDataNotAvailableTitle, kBandDataNotAvailableText);
        return;
    }
    Label2.setText(QString::fromLatin1(kOpeningClass.heading));
    drawPrivileges(kOpeningClass.letter);
}

void frmBandPlan::fitToWorkArea() { form_.fillWorkArea(services_.screen); }

void frmBandPlan::Command_Click(std::size_t classIndex) {
    // An index beyond the six classes is ignored.
    if (classIndex >= kLicenceClasses.size()) return;
    const LicenceClass& chosen = kLicenceClasses[classIndex];
    Label2.setText(QString::fromLatin1(chosen.heading));
    drawPrivileges(chosen.letter);
}

// Hidden as Esc and the close box hide it, which also ends the modal showing.
void frmBandPlan::Command7_Click() { reject(); }

void frmBandPlan::clearChart() {
    // Deleted now rather than later, so that no label of the old chart is left for a moment.
    while (!chart_.empty()) {
        delete chart_.back();
        chart_.pop_back();
    }
}

QLabel& frmBandPlan::chartLabel(const QString& name, const std::string& text, const std::string& toolTip,
                                const ChartRect& rect) {
    // The label is a child of the dialog and is also kept in chart_, so the next clearChart
    // deletes it.
    auto* label = new QLabel(qtText(text), this);
    chart_.push_back(label);
    label->setObjectName(name);
    label->setToolTip(qtText(toolTip));
    // Screen readers get the visible text as the name and the tooltip as the description.
    label->setAccessibleName(qtText(text));
    label->setAccessibleDescription(qtText(toolTip));
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(pixels(rect));
    return *label;
}

void frmBandPlan::drawPrivileges(const std::string& letter) {
    clearChart();
    // The letter is remembered so that resizeEvent can redraw the same class.
    drawnLetter_ = letter;
    // The line's y from form_, divided by kLayoutUnitsPerPixel, is expected in the same pixels as
    // width() and height().
    const ChartArea area{static_cast<double>(width()), static_cast<double>(height()),
                         form_.lineEnds(Line1).y1 / kLayoutUnitsPerPixel};
    drawChart(privilegeChart(plan_.records, letter, area));
}

void frmBandPlan::drawChart(const PrivilegeChart& chart) {
    // The font factor from form_ scales the chart fonts along with the window.
    const double f = form_.scaling().font;
    for (std::size_t k = 0; k < chart.bars.size(); ++k) {
        const BandBar& bar = chart.bars[k];
        // The bar labels carry the band name, but the text is black on black, so only the tooltip
        // shows.
        QLabel& label = chartLabel(QStringLiteral("blbl%1").arg(k + 1), bar.band, bar.toolTip, bar.bar);
        colour(label, kBlack, kBlack, true);
        label.show();
    }
    for (std::size_t k = 0; k < chart.bars.size(); ++k) {
        const BandBar& bar = chart.bars[k];
        QLabel& label = chartLabel(QStringLiteral("bnlb%1").arg(k + 1), bar.band, bar.toolTip, bar.nameBox);
        colour(label, kBandNameColour, kBlack, true);
        label.setFont(chartFont(QStringLiteral("Arial"), kBandNameFont * f, true));
        label.show();
    }
    for (std::size_t k = 0; k < chart.segments.size(); ++k) {
        const PrivilegeSegment& segment = chart.segments[k];
        QLabel& label = chartLabel(QStringLiteral("priv%1").arg(k + 1), segment.caption, segment.toolTip, segment.rect);
        colour(label, segment.background, segment.text, true);
        label.setFont(chartFont(QStringLiteral("Arial Narrow"), kSegmentFont * f, false));
        // Polishing applies the style sheet first, so contentsRect leaves out the border before
        // the caption is fitted.
        label.ensurePolished();
        label.setText(fittedCaption(label, segment));
        label.show();
        // Raised so that a segment stays in front of its bar, with later segments in front of
        // earlier ones.
        label.raise();
    }
}

void frmBandPlan::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Nothing is drawn before the first successful load.
    if (drawnLetter_) drawPrivileges(*drawnLetter_);
}

void showBandPlan(QWidget* parent, Services& services, const std::string& workingFolder) {
    // The dialog lives on the stack, so exec blocks until it is hidden and the dialog with its
    // chart labels is then destroyed.
    frmBandPlan window(services, workingFolder, parent);
    window.exec();
}

}  // namespace topband
