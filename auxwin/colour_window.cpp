/*
 * Lets the operator pick the remaining and worked multiplier colours. Each change button passes
 * its preference field and its sample label to chooseColour, which writes a colour into the
 * preferences only when the dialog returns one, and repaints that sample. Form_Load paints both
 * samples from the stored colours so the window opens on the current choice.
 */
#include "auxwin/colour_window.h"

namespace topband {
namespace {

// Colours are stored as 0x00BBGGRR.
QColor colourOf(std::int32_t bgr) {
    // The unsigned cast keeps the shifts well defined for a negative value; the top byte is
    // ignored. For example, 0x0000FF80 gives red 0x80, green 0xFF and blue 0.
    const auto value = static_cast<std::uint32_t>(bgr);
    return {static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
            static_cast<int>((value >> 16) & 0xFF)};
}

// Only the text colour changes, so the sample shows a name written in that colour.
void showIn(QLabel& sample, std::int32_t colour) {
    QPalette palette = sample.palette();
    palette.setColor(QPalette::WindowText, colourOf(colour));
    sample.setPalette(palette);
}

}  // namespace

Form6::Form6(Preferences& prefs, Services& services, QWidget* parent)
    : QDialog(parent), prefs_(prefs), services_(services), form_(*this, 6000, 2640) {
    setWindowTitle(QStringLiteral(" Modify Multiplier Color Selections"));
    layOut();
    setUpKeyboard();
    connect(&Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(&Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(&Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    Form_Load();
    Command1.setFocus();
}

void Form6::layOut() {
    // Design units, 15 to a pixel: two columns, each a button over its sample, parted by a line;
    // a line above Done.
    constexpr double buttonTop = 240, sampleTop = 900, buttonHeight = 420, sampleHeight = 600, columnWidth = 2640;
    for (QLabel* sample : {&Label1, &Label2}) {
        sample->setAlignment(Qt::AlignCenter);
        sample->setWordWrap(true);
        QFont font = sample->font();
        font.setFamily(QStringLiteral("Arial"));
        sample->setFont(font);
    }
    form_.place(Command1, 240, buttonTop, columnWidth, buttonHeight);
    form_.place(Label2, 240, sampleTop, columnWidth, sampleHeight, 9);
    form_.place(Command3, 3120, buttonTop, columnWidth, buttonHeight);
    form_.place(Label1, 3120, sampleTop, columnWidth, sampleHeight, 9);
    form_.placeLine(Line1, 3000, 240, 3000, 1500);
    form_.placeLine(Line2, 240, 1740, 5760, 1740);
    form_.place(Command6, 2160, 1980, 1680, buttonHeight);
}

void Form6::setUpKeyboard() {
    // Enter presses the button that has the focus, Done when none has; Esc closes as Done does.
    Command6.setDefault(true);
    setTabOrder(&Command1, &Command3);
    setTabOrder(&Command3, &Command6);
}

void Form6::Form_Load() {
    form_.scaleToScreen(services_.screen);
    showIn(Label1, prefs_.WorkedColor);
    showIn(Label2, prefs_.UnworkedColor);
}

// The colour is taken by reference so the preference itself changes; when the dialog returns
// nothing, both the preference and the sample stay as they were.
void Form6::chooseColour(std::int32_t& colour, QLabel& sample) {
    const auto chosen = services_.ui.colourDialog(colour);
    if (!chosen) return;
    colour = *chosen;
    showIn(sample, colour);
}

// The left column pairs the remaining colour with Label2, and the right column pairs the worked
// colour with Label1.
void Form6::Command1_Click() { chooseColour(prefs_.UnworkedColor, Label2); }

void Form6::Command3_Click() { chooseColour(prefs_.WorkedColor, Label1); }

void Form6::Command6_Click() { accept(); }

// Any colour chosen is already in `prefs` when exec returns, whether Done or Esc closed the
// window.
void chooseMultiplierColours(QWidget* parent, Preferences& prefs, Services& services) {
    Form6 window(prefs, services, parent);
    window.exec();
}

}  // namespace topband
