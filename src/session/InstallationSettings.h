#pragma once

#include <QString>

namespace wk {

// Installation settings of the supervisor login and the service code. They
// are settings of the program's area, section "Instalacao". A value written by
// the administrator is kept enciphered (the stored-password form), never in
// the clear. The two passwords have built-in defaults; while either still
// holds its default the login window creates no supervisor
// (`WKelmNavlor --admin set-installation-passwords` chooses them).
//
// The service code unlocks the signature setting of the movement-types
// editor. It has no built-in value: nothing unlocks until the installer sets
// one with `WKelmNavlor --admin set-service-code`. It is compared whole,
// letter case counting, and is never shown or logged.
class InstallationSettings
{
public:
    static const QString kSection;                   // "Instalacao"
    static const QString kInitialSupervisorPassword; // "PasswordInicialSupervisor"
    static const QString kSupervisorPassword;        // "PasswordSupervisor"
    static const QString kDefaultInitialSupervisorPassword; // "5968@qrmt"
    static const QString kDefaultSupervisorPassword;        // "BLANDOVERK"
    static const QString kServiceCode;                      // "CodigoServico"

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

    // The service code; empty while none has been set.
    static QString codigoServico();
    // True when a service code has been set and `answer` is it: the whole
    // text, case counting. False for every answer while none is set.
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
