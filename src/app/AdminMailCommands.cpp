/*
 * Builds one SmtpSettings value from the arguments and, with a login, a password read from `in`,
 * then saves it. The value starts at its defaults and is filled option by option. Single options
 * are checked first and problem() judges the whole last; each refusal returns before save(), so a
 * refused command stores nothing. The result is 2 for refused input, 1 when saving fails and 0
 * when the settings are saved.
 */
#include "app/AdminMailCommands.h"

#include "app/AdminInput.h"
#include "app/AdminOptions.h"
#include "print/SmtpSettings.h"

#include <QTextStream>

namespace wk {

int AdminMailCommands::setSmtp(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err)
{
    const AdminOptions options = AdminOptions::parse(arguments,
                                                     {QStringLiteral("server"), QStringLiteral("from"),
                                                      QStringLiteral("login"), QStringLiteral("port"),
                                                      QStringLiteral("security"), QStringLiteral("ca")});
    if (options.refused(err))
        return 2;
    SmtpSettings settings;
    settings.server = options.server();
    settings.from = options.value(QStringLiteral("from"));
    settings.login = options.login();
    settings.caFile = options.value(QStringLiteral("ca"));
    // value() trims, so a server or sender made of blanks counts as missing.
    if (settings.server.isEmpty() || settings.from.isEmpty()) {
        err << QStringLiteral("Indique o servidor de SMTP e o email de origem.") << Qt::endl;
        return 2;
    }
    if (!settings.caFile.trimmed().isEmpty()) {
        // Kept by the canonical path of the file checked: the mail is sent
        // later, from whatever folder the program then runs in.
        QString checkedCa;
        const QString refusedCa = SmtpSettings::caFileProblem(settings.caFile, &checkedCa);
        if (!refusedCa.isEmpty()) {
            err << refusedCa << Qt::endl;
            return 2;
        }
        settings.caFile = checkedCa;
    }
    const QString port = options.value(QStringLiteral("port"));
    // Without --port the default stays. Text that is no number, such as "25a", becomes 0 and goes
    // on to problem() with the other settings.
    if (!port.isEmpty()) {
        bool ok = false;
        settings.port = port.toInt(&ok);
        if (!ok)
            settings.port = 0;
    }
    const QString security = options.value(QStringLiteral("security"));
    if (!security.isEmpty() && !SmtpSettings::parseSecurity(security, &settings.security)) {
        err << QStringLiteral("Segurança inválida: %1 (STARTTLS, SSL ou NENHUMA).").arg(security) << Qt::endl;
        return 2;
    }
    // The password is read only after the checks above have passed, so an option refused there
    // ends the command before anything is taken from `in`.
    if (!settings.login.isEmpty()) {
        if (!AdminInput::readPassword(in,
                                      QStringLiteral("A password do login %1 do servidor de SMTP").arg(settings.login),
                                      settings.password, err))
            return 2;
        // A read that succeeds can still give an empty password; a login is not saved with one.
        if (settings.password.isEmpty()) {
            err << QStringLiteral("Indique a password do login %1 do servidor de SMTP.").arg(settings.login)
                << Qt::endl;
            return 2;
        }
    }
    const QString refused = settings.problem();
    if (!refused.isEmpty()) {
        err << refused << Qt::endl;
        return 2;
    }
    QString cause;
    if (!SmtpSettings::save(settings, &cause)) {
        err << QStringLiteral("Não foi possível gravar as definições de SMTP: %1").arg(cause) << Qt::endl;
        return 1;
    }
    out << QStringLiteral("Definições de SMTP gravadas: %1, porta %2, %3.")
               .arg(settings.server)
               .arg(settings.port)
               .arg(SmtpSettings::securityText(settings.security))
        << Qt::endl;
    return 0;
}

} // namespace wk
