/*
 * Sends one SmtpMailMessage over SMTP with a libcurl easy handle, in a single blocking call. The
 * settings are checked first, then the server address, the envelope recipients, the header lines
 * and the MIME body are built, and only then is the connection opened. Each stage that fails
 * returns its own outcome and leaves a text in m_lastError. The libcurl objects belong to smart
 * pointers local to the call, so every early return frees them.
 */
#include "print/SmtpMailSender.h"

#include "print/SmtpMailMessage.h"

#include <QFile>

#include <curl/curl.h>

#include <memory>

namespace wk {

namespace {

// Carries the caller's callback through libcurl's untyped client pointer. It lives on the stack of
// send(), which is enough because the transfer ends before send() returns.
struct ProgressState
{
    const SmtpMailSender::Progress *progress = nullptr;
};

// The callback is told whether any bytes have gone up yet, and answers whether to go on. False
// becomes 1, which makes libcurl stop with CURLE_ABORTED_BY_CALLBACK; without a callback the
// transfer just runs on.
int onProgress(void *client, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded)
{
    const auto *state = static_cast<ProgressState *>(client);
    if (!state->progress || !*state->progress)
        return 0;
    return (*state->progress)(uploaded > 0) ? 0 : 1;
}

// The failures of reaching the server, its TLS and the login.
bool isConnectionFailure(CURLcode code)
{
    switch (code) {
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_SHUTDOWN_FAILED:
        return true;
    // Other codes, such as CURLE_SEND_ERROR, make send() report SendFailed.
    default:
        return false;
    }
}

// Each libcurl type has its own release function, so each needs its own deleter.
struct EasyDeleter
{
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
};
struct UrlDeleter
{
    void operator()(CURLU *url) const { curl_url_cleanup(url); }
};
struct MimeDeleter
{
    void operator()(curl_mime *mime) const { curl_mime_free(mime); }
};
struct ListDeleter
{
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

// The local static makes the global setup run once per process, even when several threads send
// their first mail together.
void initialiseCurl()
{
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(initialised);
}

} // namespace

SmtpMailSender::SmtpMailSender(SmtpSettings settings)
    : m_settings(std::move(settings))
{
}

// m_lastError is emptied first, so after Sent it holds nothing from an earlier attempt.
SmtpMailSender::Outcome SmtpMailSender::send(const SmtpMailMessage &message, const Progress &progress)
{
    m_lastError.clear();
    initialiseCurl();
    const bool withLogin = !m_settings.login.isEmpty();
    // Checked before anything is opened, because the password would otherwise cross the network
    // unencrypted.
    if (withLogin && m_settings.security == SmtpSettings::Security::None) {
        m_lastError = QStringLiteral("login without TLS refused");
        return Outcome::ConnectFailed;
    }
    // 1 and 65535 pass; 0 and 65536 are refused.
    if (m_settings.port <= 0 || m_settings.port > 65535) {
        m_lastError = QStringLiteral("invalid port %1").arg(m_settings.port);
        return Outcome::ConnectFailed;
    }
    // The server text is the host alone: it goes into the address as the
    // host part, never parsed as a whole address.
    const std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    // Declared after the address and before the lists and the MIME tree. Locals are destroyed in
    // reverse, so the tree goes before its handle, and the handle before the address it uses.
    const std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!url || !curl) {
        m_lastError = QStringLiteral("libcurl could not be initialised");
        return Outcome::ConnectFailed;
    }
    const bool implicitTls = m_settings.security == SmtpSettings::Security::Ssl;
    const QByteArray host = m_settings.server.trimmed().toUtf8();
    const QByteArray port = QByteArray::number(m_settings.port);
    // The scheme decides when TLS starts: smtps from the first byte, smtp in plain text with a
    // possible upgrade later.
    if (host.isEmpty() || curl_url_set(url.get(), CURLUPART_SCHEME, implicitTls ? "smtps" : "smtp", 0) != CURLUE_OK
        || curl_url_set(url.get(), CURLUPART_HOST, host.constData(), 0) != CURLUE_OK
        || curl_url_set(url.get(), CURLUPART_PORT, port.constData(), 0) != CURLUE_OK) {
        m_lastError = QStringLiteral("invalid SMTP server \"%1\"").arg(m_settings.server);
        return Outcome::ConnectFailed;
    }

    // The same text stands in the From header; for the envelope it is put in angle brackets below.
    const QByteArray from = SmtpMailMessage::oneLine(message.from()).trimmed().toUtf8();
    std::unique_ptr<curl_slist, ListDeleter> recipients;
    for (const QString &address : message.recipients()) {
        curl_slist *grown = curl_slist_append(recipients.get(), ('<' + address.toUtf8() + '>').constData());
        if (!grown) {
            m_lastError = QStringLiteral("out of memory");
            return Outcome::SendFailed;
        }
        // For a list that is not empty, libcurl returns the same head it was given. The pointer
        // must be released before the reset, or the reset would free the list it is about to hold.
        // When the append fails, the old list is still owned and is freed on return.
        recipients.release();
        recipients.reset(grown);
    }
    std::unique_ptr<curl_slist, ListDeleter> headers;
    for (const QByteArray &line : message.headerLines()) {
        curl_slist *grown = curl_slist_append(headers.get(), line.constData());
        if (!grown) {
            m_lastError = QStringLiteral("out of memory");
            return Outcome::SendFailed;
        }
        headers.release();
        headers.reset(grown);
    }
    const std::unique_ptr<curl_mime, MimeDeleter> mime(message.buildMime(curl.get()));
    if (!mime) {
        m_lastError = QStringLiteral("the message could not be built");
        return Outcome::EncodeFailed;
    }

    CURL *easy = curl.get();
    const QByteArray login = m_settings.login.toUtf8();
    const QByteArray password = m_settings.password.toUtf8();
    const QByteArray caFile = QFile::encodeName(m_settings.caFile.trimmed());
    const QByteArray mailFrom = '<' + from + '>';
    // Zeroed, so that an empty first character later shows that libcurl wrote no message. libcurl
    // keeps pointers to this buffer, the progress state, both lists and the MIME tree, so all must
    // outlive curl_easy_perform.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    ProgressState state{&progress};

    curl_easy_setopt(easy, CURLOPT_CURLU, url.get());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    // Keeps libcurl from using signals, which do not mix well with other threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // CURLUSESSL_ALL makes the upgrade compulsory: if the server offers no STARTTLS, the transfer
    // fails instead of going on in plain text.
    if (!implicitTls && m_settings.security == SmtpSettings::Security::StartTls)
        curl_easy_setopt(easy, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 requires the certificate to name the host being connected to; the option above checks its
    // chain of issuers.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Without a file of its own, libcurl keeps its default certificate store.
    if (!caFile.isEmpty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.constData());
    if (withLogin) {
        curl_easy_setopt(easy, CURLOPT_USERNAME, login.constData());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(easy, CURLOPT_MAIL_FROM, mailFrom.constData());
    curl_easy_setopt(easy, CURLOPT_MAIL_RCPT, recipients.get());
    // With a MIME body over SMTP, these lines become the mail's own top-level headers.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(easy, CURLOPT_MIMEPOST, mime.get());
    // libcurl leaves the progress callback uncalled unless this is switched to 0.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &state);

    const CURLcode code = curl_easy_perform(easy);
    if (code == CURLE_OK)
        return Outcome::Sent;
    // The buffer has the more specific text, but not every failure fills it; the general text for
    // the code then stands in.
    m_lastError = QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
    // Tested before the sorting below, which would report a cancelled transfer as SendFailed.
    if (code == CURLE_ABORTED_BY_CALLBACK)
        return Outcome::Cancelled;
    return isConnectionFailure(code) ? Outcome::ConnectFailed : Outcome::SendFailed;
}

} // namespace wk
