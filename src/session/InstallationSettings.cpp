#include "session/InstallationSettings.h"

#include "crypto/clsEncripta.h"
#include "platform/SettingsStore.h"

namespace wk {

const QString InstallationSettings::kSection = QStringLiteral("Instalacao");
const QString InstallationSettings::kInitialSupervisorPassword = QStringLiteral("PasswordInicialSupervisor");
const QString InstallationSettings::kSupervisorPassword = QStringLiteral("PasswordSupervisor");

QString InstallationSettings::passwordInicialSupervisor()
{
    return read(kInitialSupervisorPassword, QStringLiteral("5968@qrmt"));
}

QString InstallationSettings::passwordSupervisor()
{
    return read(kSupervisorPassword, QStringLiteral("BLANDOVERK"));
}

void InstallationSettings::setPasswordInicialSupervisor(const QString &password)
{
    write(kInitialSupervisorPassword, password);
}

void InstallationSettings::setPasswordSupervisor(const QString &password)
{
    write(kSupervisorPassword, password);
}

QString InstallationSettings::read(const QString &name, const QString &defaultValue)
{
    if (!SettingsStore::contains(SettingsStore::kProgramArea, kSection, name))
        return defaultValue;
    const QString stored = SettingsStore::value(SettingsStore::kProgramArea, kSection, name);
    clsEncripta cipher;
    return cipher.Desencripta(0, clsEncripta::strChavePasswordSQL(), stored);
}

void InstallationSettings::write(const QString &name, const QString &password)
{
    clsEncripta cipher;
    SettingsStore::setValue(SettingsStore::kProgramArea, kSection, name,
                            cipher.Encripta(0, clsEncripta::strChavePasswordSQL(), password));
}

} // namespace wk
