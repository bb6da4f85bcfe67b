#pragma once

#include <QByteArray>
#include <QString>

namespace wk {

// The hexadecimal text form of the cipher classes: two upper-case digits a
// byte, high digit first, no separators.
class HexText
{
public:
    static QString fromBytes(const QByteArray &bytes);

    // Reads the text two characters at a time from the start; an odd last
    // character is read alone. Each piece gives one byte: the value of the
    // hexadecimal digits it begins with (either case; blanks, tabs and line
    // feeds are skipped), reading stopping at any other character, so a piece
    // without a leading digit gives 0. Never fails.
    static QByteArray toBytes(const QString &hex);

    // The value of one hexadecimal digit, or -1.
    static int digitValue(QChar c)
    {
        const char16_t u = c.unicode();
        return u < 128 ? kDigitValues[u] : -1;
    }

private:
    static const qint8 kDigitValues[128];
};

} // namespace wk
