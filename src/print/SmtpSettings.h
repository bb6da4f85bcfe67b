#pragma once

#include <QString>

namespace wk {

// The company's SMTP server as this workstation's user reaches it: settings
// store area WKelmBus (SettingsStore::kMailArea), section "Config". The
// password is kept enciphered (StoredPassword), never in the clear. Only
// `WKelmNavlor --admin set-smtp` writes them; the mail sender and its
// callers read them.
//
//   "SMTPServer"    host name or address
//   "SMTPLogin"     login; empty: no authentication
//   "SMTPPassword"  the login's password, enciphered
//   "SMTPFrom"      sender address
//   "SMTPPorta"     port, 25 when missing or blank
//   "SMTPSeguranca" "STARTTLS" (the default), "SSL" (TLS from the first
//                   byte) or "NENHUMA" (no TLS, never with a login)
//   "SMTPCA"        CA file of a private server; empty: the system's CAs
class SmtpSettings
{
public:
    enum class Security { StartTls, Ssl, None };

    static const QString kSection;   // "Config"
    static constexpr int kDefaultPort = 25;

    QString server;
    QString login;
    QString password; // plain
    QString from;
    int port = kDefaultPort;
    Security security = Security::StartTls;
    QString caFile;

    // The stored settings. A port that does not read as 1..65535 counts as
    // the default one; a security text other than "SSL" or "NENHUMA" counts
    // as "STARTTLS", so an unreadable value never weakens the connection.
    static SmtpSettings load();
    // Writes every value. Refused (false, with the reason in Portuguese in
    // `cause`) before anything is written when the settings are not valid(),
    // and false with the store's cause when a write fails.
    static bool save(const SmtpSettings &settings, QString *cause = nullptr);

    // Empty when the settings may be kept, else the reason: no TLS together
    // with a login, a port outside 1..65535, or a password the stored form
    // cannot give back (it keeps Latin-1 letters only).
    QString problem() const;

    // Empty when `path` names a file that reads as PEM with at least one
    // certificate (what the mail sender hands the TLS library as the
    // server's authorities), else the reason. The file read is the one the
    // canonical path of `path` names (a relative path taken from the current
    // folder, links followed); that path, the one to keep, goes to `checked`
    // when the file is accepted.
    static QString caFileProblem(const QString &path, QString *checked = nullptr);

    // "STARTTLS", "SSL", "NENHUMA".
    static QString securityText(Security security);
    // The security of a text, any case; false when it names none.
    static bool parseSecurity(const QString &text, Security *security);
};

} // namespace wk
