#pragma once

#include <QString>

namespace wk {

// Installation settings of the supervisor login and the service code. They
// are settings of the program's area, section "Instalacao", with built-in
// defaults. A value written by the administrator is kept enciphered (the
// stored-password form), never in the clear. While either password still
// holds its built-in default the login window creates no supervisor
// (`WKelmNavlor --admin set-installation-passwords` chooses them).
//
// The service code unlocks the signature setting of the movement-types
// editor; `WKelmNavlor --admin set-service-code` changes it. It is compared
// whole, letter case counting, and is never shown or logged.
class InstallationSettings
{
public:
    static const QString kSection;                   // "Instalacao"
    static const QString kInitialSupervisorPassword; // "PasswordInicialSupervisor"
    static const QString kSupervisorPassword;        // "PasswordSupervisor"
    static const QString kDefaultInitialSupervisorPassword; // "5968@qrmt"
    static const QString kDefaultSupervisorPassword;        // "BLANDOVERK"
    static const QString kServiceCode;                      // "CodigoServico"
    static const QString kDefaultServiceCode;               // "LuaCheiaAlta"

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

    // The service code (the built-in default until one is set).
    static QString codigoServico();
    // True when `answer` is the service code: the whole text, case counting.
    static bool codigoServicoConfere(const QString &answer);
    // Why a code cannot be kept (its stored form holds only Latin-1 letters
    // and no blank text), or empty when it can.
    static QString problemaCodigoServico(const QString &code);
    // False, with the code in force unchanged, when the code cannot be kept or
    // the settings could not be written; *cause then gets the reason.
    static bool setCodigoServico(const QString &code, QString *cause = nullptr);

private:
    static QString read(const QString &name, const QString &defaultValue);
    static bool write(const QString &name, const QString &password);
};

} // namespace wk
