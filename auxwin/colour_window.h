#pragma once
// The multiplier colours: how the section labels tell worked sections from remaining ones.
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <cstdint>

#include "core/preferences.h"
#include "platform/services.h"
#include "window/designed_form.h"

namespace topband {

// Each change button opens the colour dialog on the colour it changes; a colour chosen there is
// in the preferences at once, and Cancel leaves it as it was.
class Form6 final : public QDialog {
    Q_OBJECT

public:
    Form6(Preferences& prefs, Services& services, QWidget* parent = nullptr);

    void Command1_Click();  // Change "Remaining" Color
    void Command3_Click();  // Change "Worked" Color
    void Command6_Click();  // Done

    // The remaining colour and its sample on the left, the worked colour and its sample on the right.
    QPushButton Command1{QStringLiteral("Change \"Remaining\" Color"), this};
    QLabel Label2{QStringLiteral("Appearance of multiplier remaining"), this};
    QPushButton Command3{QStringLiteral("Change \"Worked\" Color"), this};
    QLabel Label1{QStringLiteral("Appearance of multiplier worked"), this};
    QFrame Line1{this};
    QFrame Line2{this};
    QPushButton Command6{QStringLiteral("Done"), this};

private:
    void layOut();
    void setUpKeyboard();
    void Form_Load();
    void chooseColour(std::int32_t& colour, QLabel& sample);

    Preferences& prefs_;
    Services& services_;
    DesignedForm form_;
};

// Options > Appearance > Colors: the colour window, modal; a colour chosen there is in `prefs`
// at once.
void chooseMultiplierColours(QWidget* parent, Preferences& prefs, Services& services);

}  // namespace topband
