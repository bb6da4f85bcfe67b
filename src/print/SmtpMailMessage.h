#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

typedef void CURL;
struct curl_mime;

namespace wk {

// One e-mail as it goes to the SMTP server: the top-level headers (Date,
// From, To, Cc, Subject, the read-receipt request), a plain text and the
// attached files. It is built in memory as libcurl MIME parts; no file of the
// message is written. No header carries a carriage return or a line feed
// from the values given: each line break becomes a blank. A subject that is
// not plain ASCII (or too long for one line) is written as RFC 2047 encoded
// words, an attachment name as RFC 2231 when it needs to.
class SmtpMailMessage
{
public:
    void setFrom(const QString &address) { m_from = address; }
    void setTo(const QString &recipients) { m_to = recipients; }
    void setCc(const QString &recipients) { m_cc = recipients; }
    // A blank subject or text leaves the message without one.
    void setSubject(const QString &subject) { m_subject = subject; }
    void setText(const QString &text) { m_text = text; }
    // Asks for a read receipt: one header
    // Disposition-Notification-To:"<address>" <<address>>.
    void requestReceipt(const QString &address) { m_receipt = address; }
    // Attaches a file under its own name, or under `name` when that is not
    // empty; false (nothing attached) when it is not a readable plain file.
    bool attachFile(const QString &path, const QString &name = {});

    const QString &from() const { return m_from; }
    const QStringList &attachments() const { return m_attachments; }
    // The addresses of a recipients text: the items between commas,
    // semicolons, blanks and line breaks, each without its angle brackets.
    static QStringList addressesOf(const QString &text);
    // Every envelope recipient: the To addresses, then the Cc ones.
    QStringList recipients() const;

    // The top-level header lines, without their line ends (a long subject is
    // folded with CR LF and a blank inside its line).
    QList<QByteArray> headerLines() const;
    // The body and the attachments as a MIME message of the handle; nullptr
    // when libcurl refuses a part. The caller frees it with curl_mime_free.
    curl_mime *buildMime(CURL *curl) const;

    // A header value on one line: every CR, LF or CR LF becomes a blank.
    static QString oneLine(const QString &text);
    // The Subject header's value: as is when plain printable ASCII that fits
    // a line, else RFC 2047 "B" encoded words of UTF-8, folded.
    static QByteArray encodedSubject(const QString &subject);
    // The Content-Disposition value of an attachment named `fileName`.
    static QByteArray attachmentDisposition(const QString &fileName);

private:
    QString m_from;
    QString m_to;
    QString m_cc;
    QString m_subject;
    QString m_text;
    QString m_receipt;
    QStringList m_attachments;
    QStringList m_attachmentNames;
};

} // namespace wk
