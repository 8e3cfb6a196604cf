#include "core/plain_ascii.h"

#include <QList>
#include <QString>

namespace topband {
namespace {

// Letters that no decomposition takes apart into an ASCII letter and accents.
const char* spelledOut(uint c) {
    switch (c) {
        case U'ß': return "ss";
        case U'Æ': return "AE";
        case U'æ': return "ae";
        case U'Œ': return "OE";
        case U'œ': return "oe";
        case U'Ø': return "O";
        case U'ø': return "o";
        case U'Đ': return "D";
        case U'đ': return "d";
        case U'Ł': return "L";
        case U'ł': return "l";
        case U'Þ': return "Th";
        case U'þ': return "th";
        case U'Ð': return "D";
        case U'ð': return "d";
        case U'ı': return "i";
        case U'⁄': return "/";  // the fraction slash of ½
        default: return nullptr;
    }
}

}  // namespace

std::string plainAscii(std::string_view utf8) {
    // Compatibility decomposition splits "é" into "e" and a combining accent, and "ﬁ" into "fi";
    // whatever is left outside printable ASCII is then dropped.
    const QString decomposed =
        QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).normalized(QString::NormalizationForm_KD);
    std::string plain;
    plain.reserve(utf8.size());
    for (const uint c : decomposed.toUcs4()) {
        if (c >= 32 && c <= 126) {
            plain += static_cast<char>(c);
        } else if (const char* letters = spelledOut(c)) {
            plain += letters;
        }
    }
    return plain;
}

}  // namespace topband
