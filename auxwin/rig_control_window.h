#pragma once
// Options > Rig Control: rig control on or off, the address of rigctld, and the radio for which
// Topband starts rigctld itself when the operator does not run it.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>
#include <string>
#include <vector>

#include "core/rig_settings.h"
#include "platform/rigctld_process.h"
#include "platform/services.h"
#include "window/designed_form.h"

namespace topband {

class RigControlWindow final : public QDialog {
    Q_OBJECT

public:
    // `models` fills the model list (from `rigctl -l`); `modelsError` says why it is empty.
    RigControlWindow(const RigSettings& settings, std::vector<RigModelEntry> models, const std::string& modelsError,
                     Services& services, QWidget* parent = nullptr);

    // The settings as Done accepted them; nothing before Done or after Cancel and Esc.
    const std::optional<RigSettings>& accepted() const { return accepted_; }
    void cmdDone_Click();

    QCheckBox chkRigControl{QStringLiteral("&Use rig control through Hamlib's rigctld"), this};
    QLabel lblAddress{QStringLiteral("rigctld &address (HOST:PORT):"), this};
    QLineEdit txtAddress{this};
    QCheckBox chkStartRigctld{QStringLiteral("&Start rigctld for this radio (when you do not run it yourself)"), this};
    QLabel lblModel{QStringLiteral("Radio &model:"), this};
    QComboBox cboModel{this};
    QLabel lblDevice{QStringLiteral("&Device:"), this};
    QLineEdit txtDevice{this};
    QLabel lblBaud{QStringLiteral("S&peed (baud):"), this};
    QComboBox cboBaud{this};
    QLabel lblMessage{this};
    QPushButton cmdDone{QStringLiteral("Done"), this};
    QPushButton cmdCancel{QStringLiteral("Cancel"), this};

private:
    void layOut();
    void nameForScreenReaders();
    void fill(const RigSettings& settings, const std::vector<RigModelEntry>& models);
    void enableFields();
    void refuse(const QString& why, QWidget& field);

    Services& services_;
    DesignedForm form_;
    std::optional<RigSettings> accepted_;
};

// Options > Rig Control: the window, modal, on the installed model list. The settings chosen
// with Done; nothing when it was closed without.
std::optional<RigSettings> askRigSettings(QWidget* parent, const RigSettings& settings, Services& services,
                                          RigControlWindow*& open);

}  // namespace topband
