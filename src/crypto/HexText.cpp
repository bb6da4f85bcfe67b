/*
 * Converts bytes to hexadecimal text and back. Reading goes through digitValue and its table, with
 * a quick path for two proper digits and a slower one for pieces holding blanks, other characters
 * or a single last character.
 */
#include "crypto/HexText.h"

namespace wk {

QString HexText::fromBytes(const QByteArray &bytes)
{
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    QString out(bytes.size() * 2, Qt::Uninitialized);
    QChar *o = out.data();
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        *o++ = QChar(kDigits[b >> 4]);
        *o++ = QChar(kDigits[b & 15]);
    }
    return out;
}

// Indexed by character code; -1 marks a character that is no digit. Upper-case and lower-case
// letters share the values 10 to 15.
const qint8 HexText::kDigitValues[128] = {
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  -1, -1, -1, -1, -1, -1,
    -1, 10, 11, 12, 13, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, 10, 11, 12, 13, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
};

QByteArray HexText::toBytes(const QString &hex)
{
    QByteArray out;
    out.reserve((hex.size() + 1) / 2);
    for (qsizetype i = 0; i < hex.size(); i += 2) {
        if (i + 1 < hex.size()) {
            const int high = digitValue(hex.at(i));
            const int low = digitValue(hex.at(i + 1));
            // The usual case: "A3" gives 10 * 16 + 3 = 163.
            if (high >= 0 && low >= 0) {
                out.append(static_cast<char>(high * 16 + low));
                continue;
            }
        }
        // Reached when a piece is not two digits. A blank is skipped and another character ends
        // the piece, so " 7" gives 7, "4G" gives 4 and "G4" gives 0. The bound min(i + 2, size)
        // stops an odd last character from reading past the end.
        const qsizetype end = qMin(i + 2, hex.size());
        int value = 0;
        for (qsizetype k = i; k < end; ++k) {
            const QChar c = hex.at(k);
            if (c == u' ' || c == u'\t' || c == u'\n')
                continue;
            const int d = digitValue(c);
            if (d < 0)
                break;
            value = value * 16 + d;
        }
        out.append(static_cast<char>(value & 0xFF));
    }
    return out;
}

} // namespace wk
