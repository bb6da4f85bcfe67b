/*
 * Keeps three enciphered texts in one section of the program's settings area: two passwords that
 * have built-in defaults and a code that has none. Getters go through read, which deciphers, and
 * setters through write, which enciphers with the same key, so the two must change together.
 * setPasswords also handles the stored text directly, to undo a change that was only half made.
 * Nothing is cached here, so a getter sees what the store holds at the time of the call.
 */
#include "session/InstallationSettings.h"

#include "crypto/clsEncripta.h"
#include "platform/SettingsStore.h"

namespace wk {

const QString InstallationSettings::kSection = QStringLiteral("Instalacao");
const QString InstallationSettings::kInitialSupervisorPassword = QStringLiteral("PasswordInicialSupervisor");
const QString InstallationSettings::kSupervisorPassword = QStringLiteral("PasswordSupervisor");
const QString InstallationSettings::kDefaultInitialSupervisorPassword = QStringLiteral("5968@qrmt");
const QString InstallationSettings::kDefaultSupervisorPassword = QStringLiteral("BLANDOVERK");
const QString InstallationSettings::kServiceCode = QStringLiteral("CodigoServico");

QString InstallationSettings::passwordInicialSupervisor()
{
    return read(kInitialSupervisorPassword, kDefaultInitialSupervisorPassword);
}

QString InstallationSettings::passwordSupervisor()
{
    return read(kSupervisorPassword, kDefaultSupervisorPassword);
}

// Compares the values in force, not whether entries exist: a default typed in and stored on
// purpose still counts as not chosen, and one changed password out of two gives false.
bool InstallationSettings::passwordsChosen()
{
    return passwordInicialSupervisor() != kDefaultInitialSupervisorPassword
        && passwordSupervisor() != kDefaultSupervisorPassword;
}

bool InstallationSettings::setPasswordInicialSupervisor(const QString &password)
{
    return write(kInitialSupervisorPassword, password);
}

bool InstallationSettings::setPasswordSupervisor(const QString &password)
{
    return write(kSupervisorPassword, password);
}

bool InstallationSettings::setPasswords(const QString &initialPassword, const QString &supervisorPassword,
                                        QString *cause)
{
    // Whether the entry existed is kept apart from its text. Undoing an absent entry means
    // removing it, since read would take a stored empty text for a chosen value and no longer give
    // the default.
    const bool hadInitial = SettingsStore::contains(SettingsStore::kProgramArea, kSection, kInitialSupervisorPassword);
    const QString storedInitial = SettingsStore::value(SettingsStore::kProgramArea, kSection, kInitialSupervisorPassword);
    if (!write(kInitialSupervisorPassword, initialPassword)) {
        if (cause)
            *cause = SettingsStore::lastError();
        return false;
    }
    if (write(kSupervisorPassword, supervisorPassword))
        return true;
    // Taken before the undo below, whose own store calls could replace the last error.
    if (cause)
        *cause = SettingsStore::lastError();
    // The old text is still enciphered, so it goes back through setValue; write would encipher it
    // a second time.
    if (hadInitial)
        SettingsStore::setValue(SettingsStore::kProgramArea, kSection, kInitialSupervisorPassword, storedInitial);
    else
        SettingsStore::removeValue(SettingsStore::kProgramArea, kSection, kInitialSupervisorPassword);
    return false;
}

QString InstallationSettings::codigoServico()
{
    return read(kServiceCode, QString());
}

bool InstallationSettings::codigoServicoConfere(const QString &answer)
{
    const QString code = codigoServico();
    // The test for an empty code comes first because an unset code reads as empty, and an empty
    // answer would otherwise match it.
    return !code.isEmpty() && answer == code;
}

QString InstallationSettings::problemaCodigoServico(const QString &code)
{
    clsEncripta cipher;
    const QString key = clsEncripta::strChavePasswordSQL();
    // A code is accepted when enciphering and deciphering give it back unchanged. Trimming serves
    // the blank test alone: the code is stored with its outer blanks, and the answer must then
    // have them too.
    if (code.trimmed().isEmpty() || cipher.Desencripta(0, key, cipher.Encripta(0, key, code)) != code)
        return QStringLiteral("O código de serviço não pode ser guardado: só aceita letras do alfabeto latino "
                              "(Latin-1) e não pode ser feito só de espaços.");
    return {};
}

bool InstallationSettings::setCodigoServico(const QString &code, QString *cause)
{
    // Checked before anything is written, so a refused code leaves the stored one in force.
    const QString refused = problemaCodigoServico(code);
    if (!refused.isEmpty()) {
        if (cause)
            *cause = refused;
        return false;
    }
    if (write(kServiceCode, code))
        return true;
    if (cause)
        *cause = SettingsStore::lastError();
    return false;
}

QString InstallationSettings::read(const QString &name, const QString &defaultValue)
{
    // The default is plain text and is returned without deciphering. An entry that exists is
    // always deciphered, even when its text is empty.
    if (!SettingsStore::contains(SettingsStore::kProgramArea, kSection, name))
        return defaultValue;
    const QString stored = SettingsStore::value(SettingsStore::kProgramArea, kSection, name);
    clsEncripta cipher;
    return cipher.Desencripta(0, clsEncripta::strChavePasswordSQL(), stored);
}

bool InstallationSettings::write(const QString &name, const QString &password)
{
    clsEncripta cipher;
    return SettingsStore::setValue(SettingsStore::kProgramArea, kSection, name,
                                   cipher.Encripta(0, clsEncripta::strChavePasswordSQL(), password));
}

} // namespace wk
