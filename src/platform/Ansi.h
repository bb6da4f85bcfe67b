#pragma once

#include <QByteArray>
#include <QString>

namespace wk {

// The Windows-1252 ("ANSI") code page, for the routines that work on the bytes
// of a text. Characters the code page lacks become '?', as Windows does.
class Ansi
{
public:
    static QByteArray fromUnicode(const QString &text);
    static QString toUnicode(const QByteArray &bytes);
    // One byte of the code page for one character (0x3F '?' when unmappable).
    static unsigned char byteOf(QChar c);
    static QChar charOf(unsigned char b);
};

} // namespace wk
