/*
 * Shows the QSO-rate graph as a modal dialog laid out in design units of a 9600 × 7200 form that
 * form_ scales to the screen's work area. showRateGraph builds the RateGraph and shows a message
 * instead when rateGraph gives none. Form_Load fills the labels, then fitToWorkArea scales the
 * form and only then has RatePlot turn the curve into pixel points, because plotArea reads the
 * frame lines' scaled positions. RatePlot keeps the converted polyline and strip rectangles and
 * repaints them; the button swaps black and white through the window palette.
 */
#include "reports/graph_window.h"

#include <QPainter>
#include <QPalette>
#include <QTimer>
#include <utility>

#include "window/qt_text.h"

namespace topband {
namespace {

// Design units of the 9600 × 7200 screen the window is laid out on.
constexpr double kPlotLeft = 480, kPlotRight = 9240, kPlotTop = 120, kPlotBottom = 5880;
constexpr double kStripTop = 5900, kStripBottom = 6000;
constexpr double kGridTop = 480, kGridPitch = 360;
constexpr double kNudge = 10;  // every point of the curve sits this far right of its slot

const QColor kDesignGridColour{128, 128, 128};
const QColor kCurveColour{0, 0, 255};

// Converts scaled design units to pixels with kLayoutUnitsPerPixel.
double pixels(double units) { return units / kLayoutUnitsPerPixel; }

}  // namespace

void RatePlot::draw(const RateCurve& curve, const PlotArea& area) {
    // Both lists are cleared first so a second draw replaces the old curve instead of extending
    // it.
    curve_.clear();
    for (const PlotPoint& p : curvePoints(curve, area)) curve_ << QPointF(p.x, p.y);
    strip_.clear();
    for (const StripSpan& s : activityStrip(curve, area))
        strip_.emplace_back(QPointF(s.left, area.stripTop), QPointF(s.right, area.stripBottom));
    update();
}

void RatePlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor lines = palette().color(QPalette::WindowText);
    // The strip uses the window's text colour, so it follows the background toggle.
    for (const QRectF& span : strip_) painter.fillRect(span, lines);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kCurveColour, 1.5));
    painter.drawPolyline(curve_);
}

void DottedLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    painter.drawLine(0, 0, width(), 0);
}

GraphQSO::GraphQSO(RateGraph graph, Services& services, QWidget* parent)
    : QDialog(parent), graph_(std::move(graph)), services_(services), form_(*this, 9600, 7200) {
    setWindowTitle(QStringLiteral(" Activity Graph - QSOs per Hour Rate   (# QSOs over 10 minutes X 6)"));
    setAutoFillBackground(true);
    // Every label and grid line is parented to the dialog, so Qt deletes them with it.
    for (QLabel*& label : lblY) label = new QLabel(this);
    for (QLabel*& label : lblTime) label = new QLabel(QStringLiteral("00:00"), this);
    for (QLabel*& label : lblDate) label = new QLabel(QStringLiteral("MM/DD"), this);
    for (DottedLine*& line : gridLines) line = new DottedLine(this);
    // The frame, the grid and the labels are drawn over the curve.
    plot.lower();
    connect(&Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    layOut();
    // The window opens with black lines on white and a grey grid.
    colour(Qt::black, Qt::white, kDesignGridColour);
    Form_Load();
}

void GraphQSO::layOut() {
    constexpr double labelHeight = 240;
    form_.place(plot, 0, 0, 9600, 7200);
    form_.placeLine(Line1, kPlotLeft, kPlotTop, kPlotRight, kPlotTop);
    form_.placeLine(Line2, kPlotLeft, kPlotBottom, kPlotRight, kPlotBottom);
    form_.placeLine(Line3, kPlotRight, kPlotTop, kPlotRight, kPlotBottom);
    form_.placeLine(Line4, kPlotLeft, kPlotTop, kPlotLeft, kPlotBottom);
    for (std::size_t i = 0; i < gridLines.size(); ++i) {
        const double y = kGridTop + static_cast<double>(i) * kGridPitch;
        form_.placeLine(*gridLines[i], kPlotLeft, y, kPlotRight, y);
    }
    // The value of each label sits level with its grid line (the frame at both ends).
    for (std::size_t k = 0; k < lblY.size(); ++k) {
        // Label k sits at 5880 − 360k: label 0 on the bottom frame, and a label 16 would sit at
        // 120, on the top frame.
        const double y = kPlotBottom - static_cast<double>(k) * kGridPitch;
        lblY[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        form_.place(*lblY[k], 0, y - labelHeight / 2, kPlotLeft - 40, labelHeight);
    }
    // Marks are spread evenly from the left frame to the right one, and each label is centred on
    // its mark by moving it half its width left.
    const double markPitch = (kPlotRight - kPlotLeft) / (kTimeMarkCount - 1);
    constexpr double markWidth = 620;
    for (std::size_t k = 0; k < lblTime.size(); ++k) {
        const double left = kPlotLeft + static_cast<double>(k) * markPitch - markWidth / 2;
        lblTime[k]->setAlignment(Qt::AlignCenter);
        lblDate[k]->setAlignment(Qt::AlignCenter);
        form_.place(*lblTime[k], left, 6040, markWidth, labelHeight);
        form_.place(*lblDate[k], left, 6280, markWidth, labelHeight);
    }
    lblNote.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form_.place(lblNote, kPlotLeft, 6660, 6600, 300);
    form_.place(Command1, 7440, 6620, 1800, 390);
}

void GraphQSO::Form_Load() {
    for (std::size_t k = 0; k < lblTime.size(); ++k) {
        lblTime[k]->setText(qtText(graph_.timeMarks[k].time));
        lblDate[k]->setText(qtText(graph_.timeMarks[k].date));
    }
    lblNote.setText(qtText(graphNote(graph_)));
    // Without a curve the value labels keep no text and nothing is plotted.
    if (graph_.curve) {
        const auto values = valueLabels(graph_.curve->scale);
        for (std::size_t k = 0; k < lblY.size(); ++k) lblY[k]->setText(qtText(values[k]));
    }
    fitToWorkArea();
}

void GraphQSO::fitToWorkArea() {
    // Scaling must come before plotArea, which reads the scaled frame lines.
    form_.scaleToWorkArea(services_.screen);
    if (graph_.curve) plot.draw(*graph_.curve, plotArea());
}

PlotArea GraphQSO::plotArea() const {
    const Scaling& s = form_.scaling();
    // Left, top, right and bottom come from the scaled frame lines; the nudge and strip edges are
    // design units scaled by the form's factors.
    return {pixels(form_.lineEnds(Line4).x1),
            pixels(form_.lineEnds(Line1).y1),
            pixels(form_.lineEnds(Line3).x1),
            pixels(form_.lineEnds(Line2).y1),
            pixels(kNudge * s.x),
            pixels(kStripTop * s.y),
            pixels(kStripBottom * s.y)};
}

void GraphQSO::Command1_Click() {
    // The caption after a click names the background it set; after a toggle the grid takes the
    // line colour and the grey is gone.
    const bool toWhite = Command1.text() == QStringLiteral("Black Background");
    Command1.setText(toWhite ? QStringLiteral("White Background") : QStringLiteral("Black Background"));
    const QColor lines = toWhite ? Qt::black : Qt::white;
    colour(toWhite ? Qt::white : Qt::black, lines, lines);
}

// Labels, frame lines and the activity strip take the window's text colour; the grid lines
// have their own.
void GraphQSO::colour(const QColor& background, const QColor& lines, const QColor& grid) {
    QPalette windowColours = palette();
    windowColours.setColor(QPalette::Window, background);
    windowColours.setColor(QPalette::WindowText, lines);
    setPalette(windowColours);
    for (DottedLine* line : gridLines) {
        // Each grid line gets its own palette so its text colour differs from the one the dialog
        // passes down.
        QPalette gridColours = line->palette();
        gridColours.setColor(QPalette::WindowText, grid);
        line->setPalette(gridColours);
    }
}

void showRateGraph(QWidget* parent, const ContactLog& log, Services& services) {
    std::optional<RateGraph> graph = rateGraph(log);
    if (!graph) {
        services.ui.messageBox(kNotEnoughContactsTitle, kNotEnoughContactsText);
        return;
    }
    GraphQSO window(std::move(*graph), services, parent);
    // exec blocks until the dialog closes; the window lives on the stack and is destroyed on
    // return.
    window.exec();
}

}  // namespace topband
