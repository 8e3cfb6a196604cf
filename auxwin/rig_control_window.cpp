/*
 * Edits the rig-control settings. fill copies the given RigSettings into the fields, and
 * enableFields greys out whatever the two check boxes make irrelevant each time either one is
 * toggled. cmdDone_Click reads the fields back and stores the result in accepted_ before
 * accepting. When the address or the model cannot be used, it shows a message, puts the focus on
 * that field and leaves the window open. askRigSettings reads the installed model list and runs
 * the window modally, exposing it through `open` only while it is shown.
 */
#include "auxwin/rig_control_window.h"

#include <array>

#include "window/dialog_keys.h"
#include "window/qt_text.h"

namespace topband {
namespace {

// The speeds offered; 0 keeps the model's own.
constexpr std::array<int, 9> kBauds = {0, 1200, 4800, 9600, 19200, 38400, 57600, 115200, 230400};
constexpr int kMaxDeviceLength = 256;
constexpr int kMaxAddressLength = 260;

}  // namespace

RigControlWindow::RigControlWindow(const RigSettings& settings, std::vector<RigModelEntry> models,
                                   const std::string& modelsError, Services& services, QWidget* parent)
    : QDialog(parent), services_(services), form_(*this, 7200, 3900) {
    setWindowTitle(QStringLiteral("Rig Control"));
    layOut();
    nameForScreenReaders();
    fill(settings, models);
    // The reason for an empty model list appears in the message line; a refusal on Done replaces
    // it.
    if (!modelsError.empty()) lblMessage.setText(qtText(modelsError));
    connect(&chkRigControl, &QCheckBox::toggled, this, [this] { enableFields(); });
    connect(&chkStartRigctld, &QCheckBox::toggled, this, [this] { enableFields(); });
    connect(&cmdDone, &QPushButton::clicked, this, [this] { cmdDone_Click(); });
    connect(&cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter is Done from any field; Esc closes without change, as in every dialog.
    cmdDone.setDefault(true);
    form_.scaleToScreen(services_.screen);
    chkRigControl.setFocus();
}

void RigControlWindow::layOut() {
    txtAddress.setMaxLength(kMaxAddressLength);
    txtDevice.setMaxLength(kMaxDeviceLength);
    txtDevice.setPlaceholderText(QStringLiteral("/dev/ttyUSB0"));
    makeMessageLine(lblMessage);
    lblMessage.setWordWrap(true);
    // A label's buddy takes the focus when the label's & shortcut is pressed, so Alt+A moves to
    // the address field.
    for (const auto& [label, buddy] : std::array<std::pair<QLabel*, QWidget*>, 4>{
             {{&lblAddress, &txtAddress}, {&lblModel, &cboModel}, {&lblDevice, &txtDevice}, {&lblBaud, &cboBaud}}})
        label->setBuddy(buddy);
    form_.place(chkRigControl, 240, 200, 6700, 360);
    form_.place(lblAddress, 240, 640, 2600, 360);
    form_.place(txtAddress, 2900, 620, 4040, 380);
    form_.place(chkStartRigctld, 240, 1180, 6700, 360);
    form_.place(lblModel, 480, 1620, 1500, 360);
    form_.place(cboModel, 2000, 1600, 4940, 380);
    form_.place(lblDevice, 480, 2060, 1500, 360);
    form_.place(txtDevice, 2000, 2040, 4940, 380);
    form_.place(lblBaud, 480, 2500, 1500, 360);
    form_.place(cboBaud, 2000, 2480, 1800, 380);
    form_.place(lblMessage, 240, 2940, 6700, 420);
    form_.place(cmdDone, 3700, 3420, 1560, 400);
    form_.place(cmdCancel, 5380, 3420, 1560, 400);
    setTabOrder(&chkRigControl, &txtAddress);
    setTabOrder(&txtAddress, &chkStartRigctld);
    setTabOrder(&chkStartRigctld, &cboModel);
    setTabOrder(&cboModel, &txtDevice);
    setTabOrder(&txtDevice, &cboBaud);
    setTabOrder(&cboBaud, &cmdDone);
    setTabOrder(&cmdDone, &cmdCancel);
}

void RigControlWindow::nameForScreenReaders() {
    chkRigControl.setAccessibleName(QStringLiteral("Use rig control"));
    txtAddress.setAccessibleName(QStringLiteral("rigctld address"));
    txtAddress.setAccessibleDescription(QStringLiteral("Host and port of rigctld, such as 127.0.0.1:4532"));
    chkStartRigctld.setAccessibleName(QStringLiteral("Start rigctld for this radio"));
    cboModel.setAccessibleName(QStringLiteral("Radio model"));
    txtDevice.setAccessibleName(QStringLiteral("Radio device"));
    txtDevice.setAccessibleDescription(QStringLiteral("The serial device of the radio, such as /dev/ttyUSB0"));
    cboBaud.setAccessibleName(QStringLiteral("Radio speed in baud"));
    cmdDone.setAccessibleName(QStringLiteral("Done"));
    cmdCancel.setAccessibleName(QStringLiteral("Cancel"));
}

void RigControlWindow::fill(const RigSettings& settings, const std::vector<RigModelEntry>& models) {
    chkRigControl.setChecked(settings.on);
    txtAddress.setText(qtText(settings.address));
    // The start box is ticked only when the stored model number is above 0.
    chkStartRigctld.setChecked(settings.model > 0);
    for (const RigModelEntry& model : models)
        cboModel.addItem(QStringLiteral("%1  %2 %3").arg(model.number).arg(qtText(model.maker), qtText(model.model)),
                         model.number);
    // A stored model that is missing from the installed list is still offered, as its bare number
    // appended at the end, so an unedited Done keeps it. For example, a stored model 1035 that is
    // not installed becomes the entry "1035" and is selected. With an empty list and no stored
    // model, nothing is selected, and Done refuses that while Start rigctld is ticked.
    int stored = cboModel.findData(settings.model);
    if (stored < 0 && settings.model > 0) {
        cboModel.addItem(QStringLiteral("%1").arg(settings.model), settings.model);
        stored = cboModel.count() - 1;
    }
    cboModel.setCurrentIndex(std::max(stored, 0));
    txtDevice.setText(qtText(settings.device));
    for (const int baud : kBauds)
        cboBaud.addItem(baud == 0 ? QStringLiteral("the model's own") : QString::number(baud), baud);
    // A stored speed that is not among kBauds, such as 2400, is likewise appended as an entry of
    // its own and selected.
    const int baud = cboBaud.findData(settings.baud);
    if (baud < 0) cboBaud.addItem(QString::number(settings.baud), settings.baud);
    cboBaud.setCurrentIndex(baud < 0 ? cboBaud.count() - 1 : baud);
    enableFields();
}

void RigControlWindow::enableFields() {
    const bool on = chkRigControl.isChecked();
    // Model, device and speed are enabled only while both boxes are ticked. Unticking rig control
    // disables the start box without clearing its tick.
    const bool starting = on && chkStartRigctld.isChecked();
    txtAddress.setEnabled(on);
    chkStartRigctld.setEnabled(on);
    for (QWidget* field : std::initializer_list<QWidget*>{&cboModel, &txtDevice, &cboBaud}) field->setEnabled(starting);
}

void RigControlWindow::refuse(const QString& why, QWidget& field) {
    lblMessage.setText(why);
    field.setFocus();
}

void RigControlWindow::cmdDone_Click() {
    RigSettings chosen;
    chosen.on = chkRigControl.isChecked();
    chosen.address = stdText(txtAddress.text().trimmed());
    std::string error;
    // Only an address that is in use must parse; the text of parseRigAddress's error follows the
    // fixed prefix.
    if (chosen.on && !parseRigAddress(chosen.address, error)) {
        refuse(qtText("The address cannot be used: " + error + "."), txtAddress);
        return;
    }
    // With rig control off, an address that does not parse is not refused; the default-constructed
    // RigSettings' address is stored in its place.
    if (!chosen.on && !parseRigAddress(chosen.address, error)) chosen.address = RigSettings{}.address;
    // When rigctld is not to be started, model, device and baud keep RigSettings' defaults, and
    // the fields' contents are discarded.
    if (chosen.on && chkStartRigctld.isChecked()) {
        if (cboModel.currentIndex() < 0) {
            refuse(QStringLiteral("Choose the radio's model, or untick Start rigctld."), cboModel);
            return;
        }
        // Each entry's data is the model number itself, including an entry appended from the
        // stored settings.
        chosen.model = cboModel.currentData().toInt();
        chosen.device = stdText(txtDevice.text().trimmed());
        chosen.baud = cboBaud.currentData().toInt();
    }
    accepted_ = chosen;
    accept();
}

std::optional<RigSettings> askRigSettings(QWidget* parent, const RigSettings& settings, Services& services,
                                          RigControlWindow*& open) {
    std::string modelsError;
    auto models = installedRigModels(modelsError);
    RigControlWindow window(settings, std::move(models), modelsError, services, parent);
    // `open` points at the window only during exec, and it is reset before the window is destroyed
    // on return.
    open = &window;
    window.exec();
    open = nullptr;
    // Empty unless Done got through its checks.
    return window.accepted();
}

}  // namespace topband
