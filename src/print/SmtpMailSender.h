#pragma once

#include "print/SmtpSettings.h"

#include <QString>

#include <functional>

namespace wk {

class SmtpMailMessage;

// Sends one SmtpMailMessage to the SMTP server in one libcurl transfer: the
// connection (TLS by STARTTLS or from the first byte, as the settings say,
// the server's certificate always checked), the login when one is given, one
// RCPT per address, the message, the end of the session. A login is never
// sent without TLS: the settings' "NENHUMA" together with a login is refused
// before connecting.
class SmtpMailSender
{
public:
    enum class Outcome {
        Sent,
        // No connection, no TLS, a certificate that does not check, a login
        // refused, or settings that may not be used.
        ConnectFailed,
        // The server refused the sender, a recipient or the message, or the
        // connection broke while sending.
        SendFailed,
        // libcurl could not make the message's MIME parts.
        EncodeFailed,
        // The progress handler asked to stop.
        Cancelled,
    };

    // Called often during the transfer, also while waiting for the server:
    // `uploading` once the message itself is going out. Returning false
    // stops the transfer.
    using Progress = std::function<bool(bool uploading)>;

    // Server, port, security and CA from `settings`; the login and the
    // password too (empty login: no authentication).
    explicit SmtpMailSender(SmtpSettings settings);

    Outcome send(const SmtpMailMessage &message, const Progress &progress = {});
    // libcurl's description of the last failure, for the log and the tests.
    const QString &lastError() const { return m_lastError; }

private:
    SmtpSettings m_settings;
    QString m_lastError;
};

} // namespace wk
