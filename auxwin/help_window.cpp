#include "auxwin/help_window.h"

#include <QFontDatabase>
#include <string_view>

#include "core/file_names.h"

namespace topband {
namespace {

// Far more than any help text; a damaged or wrong file this large is not shown.
constexpr std::uintmax_t kMaxHelpBytes = 1u << 20;

constexpr bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence that starts at `at`, or 0 when there is none
// (a stray or overlong byte, a surrogate, a code point beyond U+10FFFF, a cut-short sequence).
std::size_t utf8SequenceLength(std::string_view bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char secondLow = 0x80, secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) secondLow = 0xA0;
        if (lead == 0xED) secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) secondLow = 0x90;
        if (lead == 0xF4) secondHigh = 0x8F;
    } else {
        return 0;
    }
    if (bytes.size() - at < length) return 0;
    if (byte(1) < secondLow || byte(1) > secondHigh) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!isContinuation(byte(i))) return 0;
    return length;
}

// The file as text: UTF-8, with any byte that is not part of well-formed UTF-8 read as
// Latin-1 (an older editor's "é" stays "é"); line ends of any kind become line breaks.
QString helpText(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    std::size_t runStart = 0, at = 0;
    const auto endRun = [&] {
        text += QString::fromUtf8(bytes.data() + runStart, static_cast<qsizetype>(at - runStart));
    };
    while (at < bytes.size()) {
        if (const std::size_t length = utf8SequenceLength(bytes, at); length > 0) {
            at += length;
            continue;
        }
        endRun();
        text += QLatin1Char(bytes[at]);
        runStart = ++at;
    }
    endRun();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

}  // namespace

Form5::Form5(Services& services, std::string workingFolder, QWidget* parent)
    : QDialog(parent), services_(services), workingFolder_(std::move(workingFolder)), form_(*this, 7200, 5400) {
    setWindowTitle(QStringLiteral("Help Page"));
    layOut();
    setUpKeyboard();
    connect(&Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    Form_Load();
    Text1.setFocus();
}

void Form5::layOut() {
    // A fixed-pitch font keeps the text's own columns; its size grows with the window, so the
    // lines fit whatever the screen.
    Text1.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    form_.place(Text1, 120, 120, 6960, 4560, 6);
    form_.place(Command1, 3000, 4800, 1200, 420);
}

void Form5::setUpKeyboard() {
    // Read-only without a keyboard cursor: the arrows, Page Up and Page Down scroll the page,
    // and Enter reaches the default button.
    Text1.setReadOnly(true);
    Text1.setTabChangesFocus(true);
    Text1.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1.setAccessibleName(QStringLiteral("Help text"));
    Command1.setDefault(true);
    setTabOrder(&Text1, &Command1);
}

void Form5::Form_Load() {
    form_.scaleToScreen(services_.screen);
    Text1.clear();
    Files& files = services_.files;
    std::string unread;
    if (const auto bytes = files.readAll(pathInFolder(files, workingFolder_, kHelpFileName), unread, kMaxHelpBytes))
        Text1.setPlainText(helpText(*bytes));
}

void Form5::Command1_Click() { accept(); }

void showHelpPage(QWidget* parent, Services& services, const std::string& workingFolder) {
    Form5 window(services, workingFolder, parent);
    window.exec();
}

}  // namespace topband
