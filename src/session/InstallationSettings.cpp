#include "session/InstallationSettings.h"

#include "crypto/clsEncripta.h"
#include "platform/SettingsStore.h"

namespace wk {

const QString InstallationSettings::kSection = QStringLiteral("Instalacao");
const QString InstallationSettings::kInitialSupervisorPassword = QStringLiteral("PasswordInicialSupervisor");
const QString InstallationSettings::kSupervisorPassword = QStringLiteral("PasswordSupervisor");
const QString InstallationSettings::kDefaultInitialSupervisorPassword = QStringLiteral("5968@qrmt");
const QString InstallationSettings::kDefaultSupervisorPassword = QStringLiteral("BLANDOVERK");

QString InstallationSettings::passwordInicialSupervisor()
{
    return read(kInitialSupervisorPassword, kDefaultInitialSupervisorPassword);
}

QString InstallationSettings::passwordSupervisor()
{
    return read(kSupervisorPassword, kDefaultSupervisorPassword);
}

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
    const bool hadInitial = SettingsStore::contains(SettingsStore::kProgramArea, kSection, kInitialSupervisorPassword);
    const QString storedInitial = SettingsStore::value(SettingsStore::kProgramArea, kSection, kInitialSupervisorPassword);
    if (!write(kInitialSupervisorPassword, initialPassword)) {
        if (cause)
            *cause = SettingsStore::lastError();
        return false;
    }
    if (write(kSupervisorPassword, supervisorPassword))
        return true;
    if (cause)
        *cause = SettingsStore::lastError();
    if (hadInitial)
        SettingsStore::setValue(SettingsStore::kProgramArea, kSection, kInitialSupervisorPassword, storedInitial);
    else
        SettingsStore::removeValue(SettingsStore::kProgramArea, kSection, kInitialSupervisorPassword);
    return false;
}

QString InstallationSettings::read(const QString &name, const QString &defaultValue)
{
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
