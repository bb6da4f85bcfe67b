/*
 * Turns the fields of one mail into the two pieces libcurl needs: finished top-level header lines,
 * and a MIME tree with the text and the files. The setters' values stay raw until headerLines() or
 * buildMime() is called, and line breaks are taken out of header values only then. Attachments are
 * kept as paths beside their display names, and their contents are left for libcurl to read while
 * it sends. Names and subjects stay readable ASCII where they can, and otherwise take an encoded,
 * folded form.
 */
#include "print/SmtpMailMessage.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>

#include <curl/curl.h>

namespace wk {

namespace {

// RFC 2047: an encoded word is at most 75 characters; "=?UTF-8?B?" and "?="
// leave 63 for the Base64 text, that is 45 bytes of UTF-8.
constexpr int kEncodedWordBytes = 45;
// A plain subject longer than this is encoded, and so folded.
constexpr int kPlainSubjectLength = 900;
// RFC 2231: the longest plain name, and the encoded text of one section.
constexpr int kPlainFileNameLength = 60;
constexpr int kFileNameSection = 60;

// Tabs and other control characters count as not plain, as does DEL (0x7f). An empty text is
// plain.
bool isPlainAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

// On failure the old list is returned intact, so the caller still has it to free. `ok` is only
// ever cleared here, which lets one flag gather the result of several steps.
curl_slist *append(curl_slist *list, const QByteArray &line, bool *ok)
{
    curl_slist *grown = curl_slist_append(list, line.constData());
    if (!grown) {
        *ok = false;
        return list;
    }
    return grown;
}

} // namespace

bool SmtpMailMessage::attachFile(const QString &path, const QString &name)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return false;
    // The two lists run in parallel: buildMime() reads both at the same index, so they must grow
    // together. The absolute path keeps the file reachable if the working directory changes before
    // sending.
    m_attachments.append(info.absoluteFilePath());
    m_attachmentNames.append(name.isEmpty() ? info.fileName() : name);
    return true;
}

// Runs of separators count as one, so "<a>; b,,c" gives a, b and c. An item that is empty once its
// brackets are gone, such as "<>", is dropped.
QStringList SmtpMailMessage::addressesOf(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    QStringList addresses;
    for (QString item : text.split(separators, Qt::SkipEmptyParts)) {
        if (item.startsWith(u'<'))
            item.remove(0, 1);
        if (item.endsWith(u'>'))
            item.chop(1);
        if (!item.isEmpty())
            addresses.append(item);
    }
    return addresses;
}

QStringList SmtpMailMessage::recipients() const
{
    return addressesOf(m_to) + addressesOf(m_cc);
}

QString SmtpMailMessage::oneLine(const QString &text)
{
    QString line = text;
    // The pair goes first, so that CR LF gives one blank; the single replacements alone would make
    // two of it.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    return line;
}

QByteArray SmtpMailMessage::encodedSubject(const QString &subject)
{
    const QString line = oneLine(subject);
    // A plain subject containing "=?" is encoded too, since a mail reader could take it for an
    // encoded word.
    if (isPlainAscii(line) && line.size() <= kPlainSubjectLength && !line.contains(QStringLiteral("=?")))
        return line.toLatin1();
    // Whole characters per word, so every word decodes alone.
    QList<QByteArray> words;
    QByteArray chunk;
    for (const char32_t codePoint : line.toUcs4()) {
        const QByteArray bytes = QString::fromUcs4(&codePoint, 1).toUtf8();
        // The chunk is closed before it would pass the limit: of 16 three-byte characters, 15 fill
        // 45 bytes and the last opens a new word. 45 bytes give 60 Base64 characters, 72 with the
        // frame.
        if (chunk.size() + bytes.size() > kEncodedWordBytes) {
            words.append(chunk);
            chunk.clear();
        }
        chunk += bytes;
    }
    if (!chunk.isEmpty())
        words.append(chunk);
    QByteArray value;
    // The blank opening a continuation line is not part of the subject: readers ignore white space
    // between neighbouring encoded words.
    for (const QByteArray &word : std::as_const(words)) {
        if (!value.isEmpty())
            value += "\r\n ";
        value += "=?UTF-8?B?" + word.toBase64() + "?=";
    }
    return value;
}

// A quote or a backslash would need escaping inside the quoted form, so such a name takes the
// encoded one, like a long or non-ASCII name.
QByteArray SmtpMailMessage::attachmentDisposition(const QString &fileName)
{
    const QString name = oneLine(fileName);
    if (isPlainAscii(name) && name.size() <= kPlainFileNameLength && !name.contains(u'"')
        && !name.contains(u'\\'))
        return "attachment; filename=\"" + name.toLatin1() + '"';
    // RFC 2231: UTF-8, percent-encoded, in numbered sections that are folded.
    const QByteArray encoded = name.toUtf8().toPercentEncoding("!#$&+-.^_`|~");
    QList<QByteArray> sections;
    for (qsizetype at = 0; at < encoded.size();) {
        // Takes up to 60 characters and gives back one or two when the end would fall inside an
        // escape: a '%' in 60th place leaves 59, in 59th place 58. A section may still end between
        // two bytes of one character, as readers join the sections before decoding.
        qsizetype length = std::min<qsizetype>(kFileNameSection, encoded.size() - at);
        // Never cut a %XX in two.
        if (at + length < encoded.size()) {
            if (encoded.at(at + length - 1) == '%')
                length -= 1;
            else if (length >= 2 && encoded.at(at + length - 2) == '%')
                length -= 2;
        }
        sections.append(encoded.mid(at, length));
        at += length;
    }
    if (sections.size() <= 1)
        return "attachment; filename*=UTF-8''" + sections.value(0);
    // Gives filename*0*=UTF-8''…, filename*1*=… and so on, each on its own folded line. Only
    // section 0 names the character set.
    QByteArray value = "attachment";
    for (qsizetype i = 0; i < sections.size(); ++i) {
        value += ";\r\n filename*" + QByteArray::number(i) + "*=";
        if (i == 0)
            value += "UTF-8''";
        value += sections.at(i);
    }
    return value;
}

// Date is the moment of the call, so two calls can differ. From is written even when empty, while
// blank To, Cc and Subject lines are left out.
QList<QByteArray> SmtpMailMessage::headerLines() const
{
    QList<QByteArray> lines;
    lines.append("Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1());
    lines.append("From: " + oneLine(m_from).trimmed().toUtf8());
    const QString to = oneLine(m_to).trimmed();
    if (!to.isEmpty())
        lines.append("To: " + to.toUtf8());
    const QString cc = oneLine(m_cc).trimmed();
    if (!cc.isEmpty())
        lines.append("Cc: " + cc.toUtf8());
    if (!m_subject.trimmed().isEmpty())
        lines.append("Subject: " + encodedSubject(m_subject.trimmed()));
    if (!m_receipt.isEmpty()) {
        const QByteArray address = oneLine(m_receipt).toUtf8();
        lines.append("Disposition-Notification-To:\"" + address + "\" <" + address + '>');
    }
    return lines;
}

// `ok` carries the first failure through the whole build: later files are skipped and the tree is
// freed at the end. A blank text adds no part.
curl_mime *SmtpMailMessage::buildMime(CURL *curl) const
{
    curl_mime *mime = curl_mime_init(curl);
    if (!mime)
        return nullptr;
    bool ok = true;
    if (!m_text.trimmed().isEmpty()) {
        QString text = m_text;
        // Every kind of line break is first brought to "\n" and then widened, so an existing CR LF
        // does not end up with a second CR.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        text.replace(u'\n', QStringLiteral("\r\n"));
        const QByteArray body = text.toUtf8();
        curl_mimepart *part = curl_mime_addpart(mime);
        curl_slist *headers = append(nullptr, "Content-Disposition: inline", &ok);
        // curl_mime_headers comes last because its final argument hands the list to the part. If
        // any step of the chain fails, the list is still ours and is freed below; a step added
        // after it would make that a double free.
        ok = ok && part && curl_mime_data(part, body.constData(), size_t(body.size())) == CURLE_OK
             && curl_mime_type(part, "text/plain; charset=UTF-8") == CURLE_OK
             && curl_mime_encoder(part, "quoted-printable") == CURLE_OK
             && curl_mime_headers(part, headers, 1) == CURLE_OK;
        if (!ok)
            curl_slist_free_all(headers);
    }
    const QMimeDatabase types;
    for (qsizetype i = 0; i < m_attachments.size(); ++i) {
        if (!ok)
            break;
        const QString &path = m_attachments.at(i);
        const QFileInfo info(path);
        curl_mimepart *part = curl_mime_addpart(mime);
        curl_slist *headers =
            append(nullptr, "Content-Disposition: " + attachmentDisposition(m_attachmentNames.at(i)), &ok);
        // Judged by the extension of the path on disk, not by the display name, and without
        // opening the file.
        const QByteArray type = types.mimeTypeForFile(info, QMimeDatabase::MatchExtension).name().toLatin1();
        // curl_mime_filedata also sets the part's file name from the path. It is cleared right
        // after, so the name comes from our Content-Disposition alone.
        ok = ok && part && curl_mime_filedata(part, QFile::encodeName(path).constData()) == CURLE_OK
             && curl_mime_filename(part, nullptr) == CURLE_OK && curl_mime_type(part, type.constData()) == CURLE_OK
             && curl_mime_encoder(part, "base64") == CURLE_OK && curl_mime_headers(part, headers, 1) == CURLE_OK;
        if (!ok)
            curl_slist_free_all(headers);
    }
    if (!ok) {
        // Frees the parts as well, with the header lists already handed to them.
        curl_mime_free(mime);
        return nullptr;
    }
    return mime;
}

} // namespace wk
