/*
 * Implements the Ui interface on Qt Widgets. Every string crosses into Qt through q, and every
 * dialog is modal and parented on the active window. A cancelled dialog comes back as nullopt. The
 * open and save calls share fileDialog, which turns the pipe-separated filter text into Qt name
 * filters and, for saving, a default suffix. Colours travel as an int with red in the low byte,
 * green in the next and blue in the third.
 */
#include "platform/qt_ui.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace topband {
namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

// Dialogs belong to the window the operator is looking at.
QWidget* owner() { return QApplication::activeWindow(); }

// MessageIcon::None, and any value the switch does not name, fall through to NoIcon.
QMessageBox::Icon iconOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information: return QMessageBox::Information;
        case MessageIcon::Warning: return QMessageBox::Warning;
        case MessageIcon::Critical: return QMessageBox::Critical;
        case MessageIcon::Question: return QMessageBox::Question;
        case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// "Log Files (*.log) | *.log" pairs a description with its pattern; Qt wants the description
// with the pattern in brackets, one filter a line.
struct FileFilter {
    QStringList names;
    QString firstSuffix;  // "log" of "*.log": a save dialog adds it to a name typed without one
};

// Reads the text as description|pattern pairs, and an odd last part is dropped. Example:
// "Logs|*.log|All|*" gives "Logs (*.log)" and "All (*)", and the suffix "log". The suffix comes
// only from the first pattern of the form *.ext with no other star, so "*.log *.txt" or "*.*" sets
// none.
FileFilter fileFilterOf(const std::string& filter) {
    const QStringList parts = q(filter).split(QLatin1Char('|'));
    FileFilter result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString pattern = parts[i + 1].trimmed();
        const QString bracketed = QStringLiteral("(") + pattern + QStringLiteral(")");
        // A description that already shows its pattern in brackets is not given it a second time.
        result.names << (description.contains(bracketed) ? description : description + QLatin1Char(' ') + bracketed);
        if (result.firstSuffix.isEmpty() && pattern.startsWith(QStringLiteral("*.")) &&
            !pattern.mid(1).contains(QLatin1Char('*')))
            result.firstSuffix = pattern.mid(2);
    }
    // Text with no pair is handed to Qt whole as one filter. Empty text leaves the list empty.
    if (result.names.isEmpty() && !filter.empty()) result.names << q(filter);
    return result;
}

std::optional<std::string> fileDialog(QFileDialog::AcceptMode mode, const std::string& title, const std::string& path,
                                      const std::string& filter) {
    QFileDialog dialog(owner(), q(title));
    dialog.setAcceptMode(mode);
    // Opening demands an existing file, while saving accepts any name.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const FileFilter filters = fileFilterOf(filter);
    dialog.setNameFilters(filters.names);
    if (mode == QFileDialog::AcceptSave) {
        dialog.setDefaultSuffix(filters.firstSuffix);
        dialog.selectFile(q(path));  // a save dialog proposes a whole path
    } else {
        dialog.setDirectory(q(path));  // an open dialog starts in a folder
    }
    // Cancelling, or accepting with nothing selected, gives nullopt. Only the first selected file
    // is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdString();
}

}  // namespace

MessageAnswer QtUi::messageBox(const std::string& title, const std::string& text, MessageButtons buttons,
                               MessageIcon icon) {
    QMessageBox box(iconOf(icon), q(title), q(text),
                    buttons == MessageButtons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, owner());
    const int answer = box.exec();
    // With Ok only, the answer is Ok however the box was closed. With YesNo, anything but Yes,
    // such as closing the window, counts as No.
    if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

std::optional<std::string> QtUi::inputBox(const std::string& title, const std::string& prompt,
                                          const std::string& proposal) {
    bool accepted = false;
    const QString answer =
        QInputDialog::getText(owner(), q(title), q(prompt), QLineEdit::Normal, q(proposal), &accepted);
    // An accepted empty field returns an empty string, which differs from cancelling.
    if (!accepted) return std::nullopt;
    return answer.toStdString();
}

std::optional<std::string> QtUi::openFileDialog(const std::string& title, const std::string& folder,
                                                const std::string& filter) {
    return fileDialog(QFileDialog::AcceptOpen, title, folder, filter);
}

std::optional<std::string> QtUi::saveFileDialog(const std::string& title, const std::string& proposedPath,
                                                const std::string& filter) {
    return fileDialog(QFileDialog::AcceptSave, title, proposedPath, filter);
}

std::optional<std::int32_t> QtUi::colourDialog(std::int32_t initial) {
    const auto bgr = static_cast<std::uint32_t>(initial);
    // Unpacks red from the low byte, green from the next and blue from the third, and ignores the
    // top byte. Example: 0x0000FF starts the dialog on pure red.
    const QColor start(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                       static_cast<int>((bgr >> 16) & 0xFF));
    const QColor chosen = QColorDialog::getColor(start, owner());
    // Cancelling yields an invalid colour and so nullopt. A chosen colour is packed back the same
    // way, with a zero top byte.
    if (!chosen.isValid()) return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(chosen.red()) |
                                     static_cast<std::uint32_t>(chosen.green()) << 8 |
                                     static_cast<std::uint32_t>(chosen.blue()) << 16);
}

void QtUi::setClipboardText(const std::string& text) { QApplication::clipboard()->setText(q(text)); }

std::string QtUi::clipboardText() { return QApplication::clipboard()->text().toStdString(); }

void QtUi::beep() { QApplication::beep(); }

}  // namespace topband
