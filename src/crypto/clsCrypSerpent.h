#pragma once

#include "crypto/SerpentBlock.h"
#include "crypto/clsCrypBase.h"

namespace wk {

// Serpent (SerpentBlock) over texts only, in electronic-codebook mode: the
// text's Windows-1252 bytes, zero bytes up to a multiple of 16 (one block for
// an empty text), no stored length. The key is the first 32 bytes of the key
// text, filled with zero bytes. Deciphering gives as many characters as there
// are cipher bytes, the padding coming back as characters of code 0; it never
// fails. Progress is raised after every block.
class clsCrypSerpent : public clsCrypBase
{
    Q_OBJECT

public:
    explicit clsCrypSerpent(QObject *parent = nullptr);
    ~clsCrypSerpent() override;

    QString EncryptString(const QString &Text, const QString &key = {},
                          bool OutputInHex = false) override;
    QString DecryptString(const QString &Text, const QString &key = {},
                          bool IsTextInHex = false) override;

private:
    void setKey(const QString &key);

    SerpentBlock m_block;
};

} // namespace wk
