#pragma once

#include <QString>

namespace wk {

// Installation settings of the supervisor login. They were built into the
// program; here they are settings of the program's area, section
// "Instalacao", with the same defaults. A value written by the administrator
// is kept enciphered (the stored-password form), never in the clear.
class InstallationSettings
{
public:
    static const QString kSection;                   // "Instalacao"
    static const QString kInitialSupervisorPassword; // "PasswordInicialSupervisor"
    static const QString kSupervisorPassword;        // "PasswordSupervisor"

    // Password with which the SQL login SUPERVISOR is created.
    static QString passwordInicialSupervisor();
    // Password the SQL login SUPERVISOR is given right after its creation.
    static QString passwordSupervisor();

    static void setPasswordInicialSupervisor(const QString &password);
    static void setPasswordSupervisor(const QString &password);

private:
    static QString read(const QString &name, const QString &defaultValue);
    static void write(const QString &name, const QString &password);
};

} // namespace wk
