/*
 * Passes a text to one of nine cipher objects chosen by number, always with hexadecimal cipher
 * text. The objects are created together and reused by later calls, while the key travels with
 * each call. Encripta and Desencripta share the same checks and differ only in direction.
 */
#include "crypto/clsEncripta.h"

#include "crypto/clsCrypBlowfish.h"
#include "crypto/clsCrypDES.h"
#include "crypto/clsCrypGost.h"
#include "crypto/clsCrypRC4.h"
#include "crypto/clsCrypRijndael.h"
#include "crypto/clsCrypSerpent.h"
#include "crypto/clsCrypSkipjack.h"
#include "crypto/clsCrypTEA.h"
#include "crypto/clsCrypTwofish.h"
#include "platform/SettingsStore.h"

namespace wk {

namespace {

// The key every program of the family used before it became a setting.
const QString kDefaultPasswordKey = QStringLiteral("TrevoLuzAzul");

// Only the space character counts as blank, so a tab or line break is content; an empty text is
// blank.
bool isBlank(const QString &text)
{
    for (QChar c : text) {
        if (c != u' ')
            return false;
    }
    return true;
}

} // namespace

const QString clsEncripta::kSettingsSection = QStringLiteral("Cifras");
const QString clsEncripta::kPasswordKeyName = QStringLiteral("ChavePasswordSQL");

QString clsEncripta::strChavePasswordSQL()
{
    return SettingsStore::value(SettingsStore::kProgramArea, kSettingsSection, kPasswordKeyName,
                                kDefaultPasswordKey);
}

// The array index is the Tipo callers pass, and texts already enciphered depend on it, so the
// order must not change.
clsEncripta::clsEncripta()
{
    m_ciphers[0] = std::make_unique<clsCrypBlowfish>();
    m_ciphers[1] = std::make_unique<clsCrypDES>();
    m_ciphers[2] = std::make_unique<clsCrypGost>();
    m_ciphers[3] = std::make_unique<clsCrypRC4>();
    m_ciphers[4] = std::make_unique<clsCrypRijndael>();
    m_ciphers[5] = std::make_unique<clsCrypSerpent>();
    m_ciphers[6] = std::make_unique<clsCrypSkipjack>();
    m_ciphers[7] = std::make_unique<clsCrypTEA>();
    m_ciphers[8] = std::make_unique<clsCrypTwofish>();
}

// Defined here because destroying the pointers needs the complete cipher class, which the header
// only declares.
clsEncripta::~clsEncripta() = default;

clsCrypBase *clsEncripta::cipher(int Tipo) const
{
    if (Tipo < 0 || Tipo >= static_cast<int>(m_ciphers.size()))
        return nullptr;
    // The array keeps ownership; callers must not delete the result.
    return m_ciphers[Tipo].get();
}

QString clsEncripta::Encripta(int Tipo, const QString &Password, const QString &Buffer)
{
    clsCrypBase *c = cipher(Tipo);
    if (isBlank(Buffer) || !c)
        return {};
    return c->EncryptString(Buffer, Password, true);
}

QString clsEncripta::Desencripta(int Tipo, const QString &Password, const QString &Buffer)
{
    clsCrypBase *c = cipher(Tipo);
    if (isBlank(Buffer) || !c)
        return {};
    return c->DecryptString(Buffer, Password, true);
}

} // namespace wk
