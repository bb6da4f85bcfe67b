/*
 * Runs the mail server script as a child process and reads back what it records as files in a
 * temporary folder. The constructor blocks until the child reports its port, or else leaves the
 * cause as error text; the destructor ends the child. The queries keep nothing in memory: each
 * call reads the folder again, so a later call sees mail that came in between.
 */
#include "support/SmtpTestServer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace wk {

namespace {

// A file that can't be opened reads as empty, which ends the loop in messages() and gives zero in
// connectionCount().
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QStringList SmtpTestServer::Message::header(const QString &name) const
{
    QStringList values;
    for (const auto &[headerName, value] : headers) {
        if (headerName.compare(name, Qt::CaseInsensitive) == 0)
            values.append(value);
    }
    return values;
}

SmtpTestServer::SmtpTestServer(Mode mode, const QString &login, const QString &password)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    const QString modeName = mode == Mode::StartTls ? QStringLiteral("starttls")
                             : mode == Mode::Plain  ? QStringLiteral("plain")
                                                    : QStringLiteral("ssl");
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(WK_SMTP_TEST_SERVER_SCRIPT), QStringLiteral("--dir"), m_dir.path(),
                     QStringLiteral("--mode"), modeName, QStringLiteral("--login"), login,
                     QStringLiteral("--password"), password});
    if (!m_process.waitForStarted(10000)) {
        m_error = m_process.errorString();
        return;
    }
    QByteArray line;
    // The line may arrive in pieces, so they are joined up to its end. The 30 seconds apply to
    // each wait, not to the whole; a child that exits ends the loop too.
    while (!line.contains('\n') && m_process.waitForReadyRead(30000))
        line += m_process.readAllStandardOutput();
    // "READY 2525\n" gives 2525: mid(6) drops the prefix and trimmed() the line end. Text that is
    // no number gives 0, which counts as a failed start below.
    if (line.startsWith("READY "))
        m_port = line.mid(6).trimmed().toInt();
    if (m_port == 0)
        m_error = QString::fromUtf8(line + m_process.readAllStandardError());
}

SmtpTestServer::~SmtpTestServer()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // End of file on its standard input comes first, and the child has five seconds to exit by
    // itself before it is killed.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString SmtpTestServer::caFile() const
{
    return m_dir.filePath(QStringLiteral("cert.pem"));
}

QList<SmtpTestServer::Message> SmtpTestServer::messages() const
{
    QList<Message> messages;
    // Records are numbered from 1, and the first missing or empty one ends the list: with 1.json
    // and 2.json there, it stops at n = 3.
    for (int n = 1;; ++n) {
        const QByteArray json = readAll(m_dir.filePath(QStringLiteral("%1.json").arg(n)));
        if (json.isEmpty())
            break;
        const QJsonObject record = QJsonDocument::fromJson(json).object();
        Message message;
        message.mailFrom = record.value(QStringLiteral("mail_from")).toString();
        for (const QJsonValue &recipient : record.value(QStringLiteral("rcpt_tos")).toArray())
            message.recipients.append(recipient.toString());
        message.raw = readAll(m_dir.filePath(QStringLiteral("%1.eml").arg(n)));
        for (const QJsonValue &header : record.value(QStringLiteral("headers")).toArray())
            message.headers.append({header.toArray().at(0).toString(), header.toArray().at(1).toString()});
        const QJsonValue text = record.value(QStringLiteral("text"));
        if (text.isString())
            message.text = text.toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        for (const QJsonValue &value : record.value(QStringLiteral("attachments")).toArray()) {
            // The path in "file" is used as it stands, not joined to the folder.
            const QJsonObject attachment = value.toObject();
            message.attachments.append({attachment.value(QStringLiteral("filename")).toString(),
                                        attachment.value(QStringLiteral("type")).toString(),
                                        readAll(attachment.value(QStringLiteral("file")).toString())});
        }
        message.parseError = record.value(QStringLiteral("parse_error")).toString();
        messages.append(message);
    }
    return messages;
}

int SmtpTestServer::connectionCount() const
{
    return int(readAll(m_dir.filePath(QStringLiteral("connections"))).count('\n'));
}

bool SmtpTestServer::authReceived() const
{
    return QFile::exists(m_dir.filePath(QStringLiteral("auth")));
}

} // namespace wk
