#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace wk {

// An SMTP server for the mail tests: tests/support/smtp_test_server.py run by
// /usr/bin/python3 (python3-aiosmtpd) on 127.0.0.1 and a free port, for the
// object's lifetime. It records every message it receives: the envelope, the
// raw bytes, the headers, text and attachments as Python's e-mail parser
// reads them, and whether an AUTH command ever arrived.
class SmtpTestServer
{
public:
    enum class Mode {
        StartTls, // STARTTLS required, AUTH only after it
        Plain,    // no STARTTLS; AUTH accepted in the clear
        Ssl,      // TLS from the first byte
    };

    struct Attachment
    {
        QString fileName;
        QString type;
        QByteArray data;
    };

    struct Message
    {
        QString mailFrom;
        QStringList recipients;
        QByteArray raw;
        // Every header in order, its value decoded (RFC 2047).
        QList<QPair<QString, QString>> headers;
        // The plain text with line ends as LF; null when there is none.
        QString text;
        QList<Attachment> attachments;
        QString parseError;

        // The decoded values of the headers of that name, any case.
        QStringList header(const QString &name) const;
    };

    // The server accepts `login` with `password` and refuses any other.
    explicit SmtpTestServer(Mode mode, const QString &login = QStringLiteral("agente"),
                            const QString &password = QStringLiteral("segredo-certo"));
    ~SmtpTestServer();
    SmtpTestServer(const SmtpTestServer &) = delete;
    SmtpTestServer &operator=(const SmtpTestServer &) = delete;

    // False (with the reason in error()) when the server did not start.
    bool isRunning() const { return m_port != 0; }
    const QString &error() const { return m_error; }
    int port() const { return m_port; }
    // The CA file that trusts the server's certificate (none in Plain mode).
    QString caFile() const;

    // The messages received so far, in order.
    QList<Message> messages() const;
    // Connections accepted so far.
    int connectionCount() const;
    // Whether any AUTH command arrived.
    bool authReceived() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};

} // namespace wk
