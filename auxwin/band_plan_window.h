#pragma once
// The frequency-privileges chart: for one licence class, a black bar for each band it may use and
// on it a blue segment for each CW range and a green one for each phone range, from BandPlan.txt.
// The arithmetic is auxwin/band_plan.h's; the window creates the labels and removes them again
// before each drawing.
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "auxwin/band_plan.h"
#include "platform/services.h"
#include "window/designed_form.h"
#include "window/refit_once_framed.h"
#include "window/event_hook.h"

class QResizeEvent;

namespace topband {

class frmBandPlan final : public QDialog {
    Q_OBJECT

public:
    frmBandPlan(Services& services, std::string workingFolder, QWidget* parent = nullptr);

    // Command1..Command6: the heading and the chart of the button's class (index 0..5).
    void Command_Click(std::size_t classIndex);
    // Done: hides the window.
    void Command7_Click();
    // Removes the labels of the previous drawing and draws the chart of the class letter.
    void drawPrivileges(const std::string& letter);

    QPushButton Command1{QString::fromLatin1(kLicenceClasses[0].button), this};
    QPushButton Command2{QString::fromLatin1(kLicenceClasses[1].button), this};
    QPushButton Command3{QString::fromLatin1(kLicenceClasses[2].button), this};
    QPushButton Command4{QString::fromLatin1(kLicenceClasses[3].button), this};
    QPushButton Command5{QString::fromLatin1(kLicenceClasses[4].button), this};
    QPushButton Command6{QString::fromLatin1(kLicenceClasses[5].button), this};
    QPushButton Command7{QStringLiteral("Done"), this};
    QLabel Label1{QString::fromLatin1(kEffectivePrefix), this};  // the effective date
    QLabel Label2{this};                                         // the class heading
    QLabel Label3{QStringLiteral("CW"), this};
    QLabel Label4{QStringLiteral("Phone"), this};
    QFrame Line1{this};  // under the header; the bars are spread below it

    // The labels of the chart as drawn now: the bars ("blbl1".."), the band names ("bnlb1"..) and
    // the segments ("priv1"..).
    const std::vector<QLabel*>& chartLabels() const { return chart_; }

protected:
    // The chart is laid out on the window's size: a new size draws it afresh.
    void resizeEvent(QResizeEvent* event) override;

private:
    std::array<QPushButton*, kLicenceClasses.size()> classButtons();
    void layOut();
    void Form_Load();
    void fitToWorkArea();
    void clearChart();
    QLabel& chartLabel(const QString& name, const std::string& text, const std::string& toolTip, const ChartRect& rect);
    void drawChart(const PrivilegeChart& chart);

    Services& services_;
    std::string workingFolder_;
    DesignedForm form_;
    BandPlan plan_;
    std::optional<std::string> drawnLetter_;  // nothing before the first drawing
    std::vector<QLabel*> chart_;
    RefitOnceFramed realFrame_{*this, [this] { fitToWorkArea(); }};
};

// Options > Privileges: the chart from BandPlan.txt in the working folder, modal.
void showBandPlan(QWidget* parent, Services& services, const std::string& workingFolder);

}  // namespace topband
