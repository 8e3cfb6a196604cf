#pragma once
// The rate graph window: contacts per hour over the whole log, on a black or a white background.
// The numbers come from reports/rate_graph.h; the window places them and paints the curve.
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPolygonF>
#include <QPushButton>
#include <QRectF>
#include <array>
#include <vector>

#include "core/contact_log.h"
#include "platform/services.h"
#include "reports/rate_graph.h"
#include "window/designed_form.h"
#include "window/refit_once_framed.h"
#include "window/event_hook.h"

namespace topband {

// The curve and the activity strip under it, painted behind the window's lines and labels in
// the window's line colour (the curve itself is blue).
class RatePlot final : public QWidget {
public:
    explicit RatePlot(QWidget* parent) : QWidget(parent) {}
    // `area` in this widget's pixels.
    void draw(const RateCurve& curve, const PlotArea& area);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPolygonF curve_;
    std::vector<QRectF> strip_;
};

// A grid line: dotted, in its text colour.
class DottedLine final : public QFrame {
public:
    explicit DottedLine(QWidget* parent) : QFrame(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

inline constexpr int kGridLineCount = 15;

class GraphQSO final : public QDialog {
    Q_OBJECT

public:
    GraphQSO(RateGraph graph, Services& services, QWidget* parent = nullptr);

    // Switches between the black and the white background.
    void Command1_Click();

    QPushButton Command1{QStringLiteral("Black Background"), this};
    std::array<QLabel*, kValueMarkCount> lblY{};  // 0 at the bottom of the plot
    std::array<QLabel*, kTimeMarkCount> lblTime{};
    std::array<QLabel*, kTimeMarkCount> lblDate{};
    QLabel lblNote{this};
    QFrame Line1{this};  // top of the plot
    QFrame Line2{this};  // bottom
    QFrame Line3{this};  // right
    QFrame Line4{this};  // left
    std::array<DottedLine*, kGridLineCount> gridLines{};
    RatePlot plot{this};

private:
    void layOut();
    void Form_Load();
    // Scales the window to the work area and draws the curve where the plot frame ends up.
    void fitToWorkArea();
    void colour(const QColor& background, const QColor& lines, const QColor& grid);
    PlotArea plotArea() const;

    RateGraph graph_;
    Services& services_;
    DesignedForm form_;
    RefitOnceFramed realFrame_{*this, [this] { fitToWorkArea(); }};
};

// Graph > the window for the log, or a message when the log has too few contacts to graph.
void showRateGraph(QWidget* parent, const ContactLog& log, Services& services);

}  // namespace topband
