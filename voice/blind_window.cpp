/*
 * The voice-navigation settings dialog. The constructor places every control in design units
 * through form_, wires the handlers and then loads the stored VoiceNavLevel by checking its option
 * and announcing it. Clicking an option only announces it. The level is written back to
 * state_.prefs only by Done, while Esc or the close box re-check the stored option. Showing the
 * dialog starts a one-second timer that refreshes the Speech box, and hiding it stops the timer
 * and hands the keys back through link_. All announcements go through the shared wave player,
 * which the destructor closes.
 */
#include "voice/blind_window.h"

#include "window/qt_text.h"

namespace topband {
namespace {

constexpr const char* kBackground =
    "Operators who cannot see the screen run contests by ear.  With voice navigation on, each entry field names "
    "itself as it takes the focus and a duplicate call is announced, so that a whole contact can be logged from the "
    "keyboard alone.";
constexpr const char* kChooseHelp =
    "Choose one of the options below.  Select Off to turn the navigation function off, Call to indicate the Call "
    "field only and All Data Fields to provide verbal prompts through all the data fields.";
constexpr const char* kWhereFilesGo = "Put the audio wave files in this program's working directory: ";

constexpr VoiceOption kOptions[] = {VoiceOption::Off, VoiceOption::CallOnly, VoiceOption::AllDataFields};

}  // namespace

BlindFrm::BlindFrm(AppState& state, Services& services, Link link, QWidget* parent)
    : QDialog(parent), state_(state), services_(services), link_(std::move(link)), form_(*this, 6000, 5460) {
    setWindowTitle(QStringLiteral("Voice Navigation Settings"));
    Label4.setText(QString::fromLatin1(kBackground));
    Label5.setText(QString::fromLatin1(kChooseHelp));
    // These labels hold long or changing text, so they wrap inside the fixed rects that layOut
    // gives them and read from their top-left corner.
    for (QLabel* text : {&Label4, &Label6, &Label5, &Label7, &SpeechStatus}) {
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    // Placing comes before Form_Load because the ResizeForm there rescales only the controls that
    // form_ already remembers.
    layOut();
    // Enter on an option is Done; the arrows move between the options, each announcing itself.
    Command1.setDefault(true);
    setTabOrder(&Option1, &Option2);
    setTabOrder(&Option2, &Option3);
    setTabOrder(&Option3, &Speech);
    setTabOrder(&Speech, &Command1);
    // The switch is stored in the settings at once, apart from Done. Only turning it on is spoken,
    // since speech is off once it is turned off.
    connect(&Speech, &QCheckBox::toggled, this, [this](bool on) {
        setSpeechOn(services_.settings, on);
        if (on) services_.speaker.say("Speech on");
    });
    for (const VoiceOption option : kOptions)
        connect(&optionButton(option), &QRadioButton::clicked, this, [this, option] { Option_Click(option); });
    connect(&Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // The timer is only started in showEvent and stopped in hideToEntry, so it polls only while
    // the dialog is visible.
    SpeechCheck.setInterval(1000);
    connect(&SpeechCheck, &QTimer::timeout, this, [this] { showSpeechAvailability(); });
    Form_Load();
}

// Closing the player cuts off any announcement still playing when the dialog goes.
BlindFrm::~BlindFrm() { services_.wave.close(); }

void BlindFrm::layOut() {
    // Design units, 15 to a pixel: why the feature exists, then how to turn it on.
    constexpr double left = 240, width = 5520, headingHeight = 240;
    form_.place(Label3, left, 120, width, headingHeight);
    form_.place(Label4, left, 380, width, 720);
    form_.place(Label6, left, 1140, width, 480);
    form_.place(Label8, left, 1740, width, headingHeight);
    form_.place(Label5, left, 2000, width, 840);
    form_.place(Frame1, left, 2880, 3000, 1260);
    // Option1 to Option3 are children of Frame1, so their figures are measured from the frame's
    // corner, not the window's. Speech sits to the right of the frame, which ends at 3240.
    form_.place(Option1, 240, 300, 2520, 255);
    form_.place(Option2, 240, 600, 2520, 255);
    form_.place(Option3, 240, 900, 2520, 255);
    form_.place(Speech, 3480, 2980, 2280, 255);
    form_.place(SpeechStatus, 3480, 3300, 2280, 840);
    form_.place(Label7, left, 4260, width, 600);
    form_.place(Command1, 2280, 4920, 1440, 380);
}

void BlindFrm::Form_Load() {
    ResizeForm(form_, services_.screen, services_.ui);
    Label7.setText(QString::fromLatin1(kWhereFilesGo) + qtText(state_.folders.WorkingFolder));
    // Every level above 1 maps to All Data Fields, so a stored 5 checks Option3.
    const VoiceOption stored = voiceOptionOf(state_.prefs.VoiceNavLevel);
    optionButton(stored).setChecked(true);
    // setChecked does not emit clicked, so the stored option is announced by calling the handler
    // directly.
    Option_Click(stored);
    showSpeechAvailability();
}

void BlindFrm::showSpeechAvailability() {
    const bool available = services_.speaker.available();
    // Without the blocker, setting the box from code would fire toggled. When the service is
    // missing, that would store "0" and lose the operator's choice.
    const QSignalBlocker quiet(Speech);
    Speech.setChecked(available && speechOn(services_.settings));
    Speech.setEnabled(available);
    // When speech is available the reason is empty, which clears an earlier message from both the
    // label and the accessible description.
    const QString reason = available ? QString()
                                     : QStringLiteral("Speech is unavailable: %1. The recorded files go on working.")
                                           .arg(QString::fromStdString(services_.speaker.unavailableReason()));
    SpeechStatus.setText(reason);
    Speech.setAccessibleDescription(reason);
}

void BlindFrm::BlindKeyPhone(std::string_view name) {
    playAnnouncement(services_.wave, services_.files, state_.folders.WorkingFolder, name);
}

void BlindFrm::waitForAnnouncement() { waitForAnnouncementEnd(services_.wave, services_.clock); }

// For Call Only, the call-field announcement follows the "on" announcement. waitForAnnouncement
// blocks without the event loop so that the two do not cut each other off.
void BlindFrm::Option_Click(VoiceOption option) {
    const OptionAnnouncements says = optionAnnouncements(option);
    BlindKeyPhone(says.first);
    if (says.afterFirstEnds.empty()) return;
    waitForAnnouncement();
    BlindKeyPhone(says.afterFirstEnds);
}

void BlindFrm::Command1_Click() {
    // The checked option becomes 0, 1 or 2. The level is stored before savepref runs, so the saved
    // preferences include it.
    state_.prefs.VoiceNavLevel = voiceNavLevelOf(chosenOption());
    hideToEntry();
    link_.savepref();
}

void BlindFrm::reject() {
    // This re-checks the stored level so that the next show starts from it, and hides the dialog
    // without storing anything.
    optionButton(voiceOptionOf(state_.prefs.VoiceNavLevel)).setChecked(true);
    hideToEntry();
}

void BlindFrm::hideToEntry() {
    SpeechCheck.stop();
    hide();
    link_.returnToEntry();
}

// The availability is refreshed at once rather than on the first tick, and the focus goes to the
// checked option.
void BlindFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    showSpeechAvailability();
    SpeechCheck.start();
    optionButton(chosenOption()).setFocus();
}

QRadioButton& BlindFrm::optionButton(VoiceOption option) {
    switch (option) {
        case VoiceOption::Off: return Option1;
        case VoiceOption::CallOnly: return Option2;
        case VoiceOption::AllDataFields: return Option3;
    }
    // This is reached only for a value outside the three enumerators.
    return Option1;
}

VoiceOption BlindFrm::chosenOption() const {
    // When neither Option2 nor Option3 is checked, including when no option is checked, the result
    // is Off.
    if (Option3.isChecked()) return VoiceOption::AllDataFields;
    return Option2.isChecked() ? VoiceOption::CallOnly : VoiceOption::Off;
}

}  // namespace topband
