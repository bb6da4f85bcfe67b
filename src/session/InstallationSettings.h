#pragma once

#include <QString>

namespace wk {

// Installation settings of the supervisor login. They were built into the
// program; here they are settings of the program's area, section
// "Instalacao", with the same defaults. A value written by the administrator
// is kept enciphered (the stored-password form), never in the clear. While
// either still holds its built-in default the login window creates no
// supervisor (`WKelmNavlor --admin set-installation-passwords` chooses them).
class InstallationSettings
{
public:
    static const QString kSection;                   // "Instalacao"
    static const QString kInitialSupervisorPassword; // "PasswordInicialSupervisor"
    static const QString kSupervisorPassword;        // "PasswordSupervisor"
    static const QString kDefaultInitialSupervisorPassword; // "5968@qrmt"
    static const QString kDefaultSupervisorPassword;        // "BLANDOVERK"

    // Password with which the SQL login SUPERVISOR is created.
    static QString passwordInicialSupervisor();
    // Password the SQL login SUPERVISOR is given right after its creation.
    static QString passwordSupervisor();
    // True once both passwords differ from their built-in defaults.
    static bool passwordsChosen();

    // False when the settings could not be written (cause in
    // SettingsStore::lastError()).
    static bool setPasswordInicialSupervisor(const QString &password);
    static bool setPasswordSupervisor(const QString &password);
    // Both, or neither: when the second cannot be written the first is put
    // back as it was. On failure *cause gets the settings store's reason.
    static bool setPasswords(const QString &initialPassword, const QString &supervisorPassword,
                             QString *cause = nullptr);

private:
    static QString read(const QString &name, const QString &defaultValue);
    static bool write(const QString &name, const QString &password);
};

} // namespace wk
