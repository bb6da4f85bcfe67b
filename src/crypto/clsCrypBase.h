#pragma once

#include <QObject>
#include <QString>

namespace wk {

// The common interface of the cipher classes. Every class offers the two
// string operations, which are all the dispatcher clsEncripta calls, and the
// Progress event (percent 0 to 100, raised on the caller's thread while an
// operation works). The classes with byte, key and file operations derive
// from ByteCipher; clsCrypRijndael adds only its file operations and
// clsCrypSerpent nothing.
class clsCrypBase : public QObject
{
    Q_OBJECT

public:
    explicit clsCrypBase(QObject *parent = nullptr);
    ~clsCrypBase() override;

    // `Text` enciphered under `key` (an empty key keeps the key the instance
    // holds, where the class keeps one); with `OutputInHex` the result is
    // written as hexadecimal text, else one character a byte through the
    // Windows-1252 code page.
    virtual QString EncryptString(const QString &Text, const QString &key = {},
                                  bool OutputInHex = false) = 0;
    // The inverse; `IsTextInHex` reads `Text` as hexadecimal text first.
    virtual QString DecryptString(const QString &Text, const QString &key = {},
                                  bool IsTextInHex = false) = 0;

signals:
    void Progress(int Percent);
};

} // namespace wk
