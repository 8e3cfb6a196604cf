#pragma once
// The help page.
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <string>

#include "core/working_files.h"
#include "platform/services.h"
#include "window/designed_form.h"

namespace topband {

// Help: read160.txt from the working folder, read afresh each time the window is made. A
// missing, unreadable or overlong file leaves the page empty, without a message.
class Form5 final : public QDialog {
    Q_OBJECT

public:
    Form5(Services& services, std::string workingFolder, QWidget* parent = nullptr);

    void Command1_Click();  // Close

    QPlainTextEdit Text1{this};
    QPushButton Command1{QStringLiteral("Close"), this};

private:
    void layOut();
    void setUpKeyboard();
    void Form_Load();

    Services& services_;
    std::string workingFolder_;
    DesignedForm form_;
};

// Help: a fresh help window, modal.
void showHelpPage(QWidget* parent, Services& services, const std::string& workingFolder);

}  // namespace topband
