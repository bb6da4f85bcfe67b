/*
 * Moves the SMTP settings between memory and the settings store and judges whether they may be
 * kept. load() reads each value as text and puts the default in place of an unusable port or
 * security text. save() runs problem() first and writes nothing when it objects, then stores the
 * values one by one. caFileProblem() is a separate check of a certificate file that save() does
 * not run. parseSecurity() finds a mode by comparing with securityText(), so the stored spelling
 * is kept in one place.
 */
#include "print/SmtpSettings.h"

#include "crypto/StoredPassword.h"
#include "platform/SettingsStore.h"

#include <QFile>
#include <QFileInfo>

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>

namespace wk {

namespace {

const QString kServer = QStringLiteral("SMTPServer");
const QString kLogin = QStringLiteral("SMTPLogin");
const QString kPassword = QStringLiteral("SMTPPassword");
const QString kFrom = QStringLiteral("SMTPFrom");
const QString kPort = QStringLiteral("SMTPPorta");
const QString kSecurity = QStringLiteral("SMTPSeguranca");
const QString kCa = QStringLiteral("SMTPCA");

QString read(const QString &name)
{
    return SettingsStore::value(SettingsStore::kMailArea, SmtpSettings::kSection, name);
}

} // namespace

const QString SmtpSettings::kSection = QStringLiteral("Config");

SmtpSettings SmtpSettings::load()
{
    SmtpSettings settings;
    settings.server = read(kServer);
    settings.login = read(kLogin);
    settings.password = StoredPassword::decipher(read(kPassword));
    settings.from = read(kFrom);
    bool ok = false;
    const int port = read(kPort).trimmed().toInt(&ok);
    // toInt() clears ok for blank or non-numeric text, so "", "abc", "0" and "70000" all give 25,
    // while " 587 " gives 587 because of the trim.
    settings.port = ok && port > 0 && port <= 65535 ? port : kDefaultPort;
    if (!parseSecurity(read(kSecurity), &settings.security))
        settings.security = Security::StartTls;
    settings.caFile = read(kCa);
    return settings;
}

QString SmtpSettings::problem() const
{
    // A login made of blanks counts as no login, which matches save(): it stores the trimmed text.
    if (security == Security::None && !login.trimmed().isEmpty())
        return QStringLiteral("Sem segurança (NENHUMA) o servidor não pode ter login: a password seguiria às claras.");
    if (port <= 0 || port > 65535)
        return QStringLiteral("A porta %1 não é válida (1 a 65535).").arg(port);
    // The password goes through the stored form and back; any difference means load() would later
    // return another password than the one given.
    if (StoredPassword::decipher(StoredPassword::encipher(password)) != password)
        return QStringLiteral("A password não pode ser guardada: só aceita letras do alfabeto latino (Latin-1) "
                              "e não pode ser feita só de espaços.");
    return {};
}

bool SmtpSettings::save(const SmtpSettings &settings, QString *cause)
{
    const QString refused = settings.problem();
    if (!refused.isEmpty()) {
        if (cause)
            *cause = refused;
        return false;
    }
    const QList<QPair<QString, QString>> values = {
        {kServer, settings.server.trimmed()},
        {kLogin, settings.login.trimmed()},
        {kPassword, StoredPassword::encipher(settings.password)},
        {kFrom, settings.from.trimmed()},
        {kPort, QString::number(settings.port)},
        {kSecurity, securityText(settings.security)},
        {kCa, settings.caFile.trimmed()},
    };
    for (const auto &[name, value] : values) {
        // The first failed write ends the loop, and the values before it in the list stay written.
        if (!SettingsStore::setValue(SettingsStore::kMailArea, kSection, name, value)) {
            if (cause)
                *cause = SettingsStore::lastError();
            return false;
        }
    }
    return true;
}

QString SmtpSettings::caFileProblem(const QString &path, QString *checked)
{
    // canonicalFilePath() gives an empty string for a path that does not exist, so the isEmpty()
    // test below covers a missing file.
    const QString canonical = QFileInfo(path.trimmed()).canonicalFilePath();
    QFile file(canonical);
    if (canonical.isEmpty() || QFileInfo(canonical).isDir() || !file.open(QIODevice::ReadOnly))
        return QStringLiteral("Não foi possível ler o ficheiro de certificados %1.").arg(path);
    const QByteArray bytes = file.readAll();
    // The BIO reads straight from the memory of `bytes`, so `bytes` has to outlive it.
    const std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(bytes.constData(), int(bytes.size())),
                                                       &BIO_free);
    STACK_OF(X509_INFO) *items = bio ? PEM_X509_INFO_read_bio(bio.get(), nullptr, nullptr, nullptr) : nullptr;
    int certificates = 0;
    for (int i = 0; items && i < sk_X509_INFO_num(items); ++i) {
        // A PEM file can also hold keys or revocation lists; entries without a certificate have a
        // null x509 and are not counted.
        if (sk_X509_INFO_value(items, i)->x509)
            ++certificates;
    }
    if (items)
        sk_X509_INFO_pop_free(items, X509_INFO_free);
    if (certificates == 0)
        return QStringLiteral("O ficheiro %1 não tem nenhum certificado em formato PEM.").arg(path);
    if (checked)
        *checked = canonical;
    return {};
}

QString SmtpSettings::securityText(Security security)
{
    switch (security) {
    case Security::Ssl: return QStringLiteral("SSL");
    case Security::None: return QStringLiteral("NENHUMA");
    case Security::StartTls: break;
    }
    return QStringLiteral("STARTTLS");
}

bool SmtpSettings::parseSecurity(const QString &text, Security *security)
{
    for (const Security candidate : {Security::StartTls, Security::Ssl, Security::None}) {
        // Blanks and case are ignored, so " ssl " gives Ssl. Without a match *security is left as
        // it was, which is why load() sets StartTls itself.
        if (text.trimmed().compare(securityText(candidate), Qt::CaseInsensitive) == 0) {
            *security = candidate;
            return true;
        }
    }
    return false;
}

} // namespace wk
