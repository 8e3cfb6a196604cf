#pragma once
// The summary sheet: the entry category and the texts of the Cabrillo header; "Write Cabrillo
// Summary" asks where to save and writes the whole log. Opened from File > Write Cabrillo Summary.
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/services.h"
#include "reports/cabrillo.h"
#include "state/app_state.h"
#include "window/designed_form.h"

namespace topband {

class Form2 final : public QDialog {
    Q_OBJECT

public:
    Form2(AppState& state, Services& services, QWidget* parent = nullptr);

    // Write Cabrillo Summary.
    void Command4_Click();
    // Done.
    void Command3_Click();

    QLabel Label2{QStringLiteral("If multioperator, list calls of all operators:"), this};
    QLineEdit Text2{this};
    QGroupBox Frame3{QStringLiteral("Operator:"), this};
    QRadioButton Option6{QStringLiteral("Single"), &Frame3};
    QRadioButton Option7{QStringLiteral("Multiple"), &Frame3};
    QGroupBox Frame6{QStringLiteral("Power Category:"), this};
    QRadioButton Option18{QStringLiteral("High"), &Frame6};
    QRadioButton Option19{QStringLiteral("Low"), &Frame6};
    QRadioButton Option20{QStringLiteral("QRP"), &Frame6};
    QCheckBox chkCabrillo3{QStringLiteral("Cabrillo 3.0"), this};
    QCheckBox chkAssisted{QStringLiteral("Assisted"), this};
    QLabel Label11{QStringLiteral("Club Name (if club participation):"), this};
    QLineEdit Text10{this};
    QLabel Label6{QStringLiteral("Your Name:"), this};
    QLineEdit Text5{this};
    QLabel Label9{QStringLiteral("Address Line 1:"), this};
    QLineEdit Text6{this};
    QLabel Label8{QStringLiteral("Address Line 2:"), this};
    QLineEdit Text7{this};
    QLabel Label7{QStringLiteral("Email Address:"), this};
    QLineEdit Text8{this};
    QLabel Label12{QStringLiteral("Soapbox (Add any comments you would like to make about the contest):"), this};
    QPlainTextEdit Text11{this};
    QPushButton Command4{QStringLiteral("Write Cabrillo Summary"), this};
    QPushButton Command3{QStringLiteral("Done"), this};

private:
    void layOut();
    void setUpKeyboard();
    void Form_Load();
    // The answers as the window holds them now.
    SummarySheet sheet() const;
    // The soapbox stays within its length: the characters just arrived give way.
    void Text11_Change();
    void reportWritten(const std::string& path, const std::string& periodNote);
    // Unticking Assisted when a spot source was opened during the contest says, once, why
    // NON-ASSISTED may be wrong.
    void chkAssisted_Click(bool assisted);

    AppState& state_;
    Services& services_;
    DesignedForm form_;
    // Why this log looks assisted; empty when no spot source was opened during its contest.
    std::string spotSourceNote_;
    bool spotSourceNoteShown_ = false;
};

// File > Write Cabrillo Summary: a fresh summary sheet, shown modally.
void showSummarySheet(QWidget* parent, AppState& state, Services& services);

}  // namespace topband
