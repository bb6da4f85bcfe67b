/*
 * Signs a PDF with a key taken from a PKCS#12 held in memory. The certificate is opened and
 * checked first, and a trial signature over no data tells how much room to reserve. PoDoFo then
 * writes the document with an update holding an empty signature field, the bytes around the
 * reserved gap are signed with OpenSSL, and the result is put into the gap. That order is fixed,
 * since the signature covers all of the file but its own place. The file variants only read and
 * write around signData(), and failures leave their reason in m_error.
 */
#include "print/PdfSigner.h"

#include "common/Clock.h"
#include "platform/DateText.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/asn1.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>

#include <podofo/podofo.h>

#include <ctime>
#include <memory>
#include <mutex>

namespace wk {

namespace {

// Room left in /Contents beyond a trial signature's size, for the few bytes a
// signature's length may vary by (signing time, ECDSA values).
constexpr int kSignatureSlack = 512;

struct BioFree
{
    void operator()(BIO *bio) const { BIO_free(bio); }
};
struct Pkcs12Free
{
    void operator()(PKCS12 *p12) const { PKCS12_free(p12); }
};
struct KeyFree
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct CertFree
{
    void operator()(X509 *cert) const { X509_free(cert); }
};
struct ChainFree
{
    // Frees the certificates as well as the stack; sk_X509_free() would free the stack alone.
    void operator()(STACK_OF(X509) * chain) const { sk_X509_pop_free(chain, X509_free); }
};
struct CmsFree
{
    void operator()(CMS_ContentInfo *cms) const { CMS_ContentInfo_free(cms); }
};

using BioPtr = std::unique_ptr<BIO, BioFree>;
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using CertPtr = std::unique_ptr<X509, CertFree>;
using ChainPtr = std::unique_ptr<STACK_OF(X509), ChainFree>;

// OpenSSL's legacy provider reads the RC2-40 and 3DES of older .pfx files;
// loading a provider explicitly turns off the automatic default one, so both
// are loaded. PoDoFo's own messages on standard error are turned off: every
// failure is reported through the signer's reason.
void prepareLibraries()
{
    // Providers are process-wide, so they are loaded once, however many signers there are, and
    // stay loaded. If the legacy one cannot be loaded nothing is said here: an old file that needs
    // it fails later, in openPkcs12().
    static std::once_flag once;
    std::call_once(once, [] {
        OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER_load(nullptr, "default");
        PoDoFo::PdfError::EnableLogging(false);
        PoDoFo::PdfError::EnableDebug(false);
    });
}

// The password's UTF-8 bytes, wiped when they go out of scope.
class SecretBytes
{
public:
    explicit SecretBytes(const QString &text) : m_bytes(text.toUtf8()) {}
    // OPENSSL_cleanse() is used because a compiler may drop a plain memset() on a buffer about to
    // be freed.
    ~SecretBytes() { OPENSSL_cleanse(m_bytes.data(), size_t(m_bytes.size())); }
    // A copy would share the QByteArray's buffer, and data() in the destructor would then detach
    // and wipe a fresh buffer instead of the shared one.
    SecretBytes(const SecretBytes &) = delete;
    SecretBytes &operator=(const SecretBytes &) = delete;
    const char *data() const { return m_bytes.constData(); }
    int size() const { return int(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

// What openPkcs12() takes out of the file, freed with this struct. The chain holds the further
// certificates and may be null.
struct KeyMaterial
{
    KeyPtr key;
    CertPtr certificate;
    ChainPtr chain;
};

// A certificate's time (UTC); invalid when it cannot be read.
QDateTime certificateTime(const ASN1_TIME *time)
{
    // The null check must come first: ASN1_TIME_to_tm() reads a null time as the present moment,
    // which would pass for a real date.
    std::tm parts{};
    if (!time || ASN1_TIME_to_tm(time, &parts) != 1)
        return {};
    // tm counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
    return QDateTime(QDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday),
                     QTime(parts.tm_hour, parts.tm_min, parts.tm_sec), Qt::UTC);
}

// Why the certificate may not sign at the program's present time: expired,
// not yet valid, or dates that cannot be read. Empty when it may.
QString validityProblem(const X509 *certificate)
{
    const QDateTime from = certificateTime(X509_get0_notBefore(certificate));
    const QDateTime to = certificateTime(X509_get0_notAfter(certificate));
    if (!from.isValid() || !to.isValid())
        return QStringLiteral("Não foi possível ler o prazo de validade do certificado.");
    // The dates are shown in local time but compared as instants: an end at 23:30 UTC on 31
    // December reads as 1 January one hour east. Both ends are inclusive.
    const QString fromText = DateText::toScreen(from.toLocalTime().date());
    const QString toText = DateText::toScreen(to.toLocalTime().date());
    const QDateTime now = Clock::now();
    if (now < from)
        return QStringLiteral("O certificado ainda não é válido: é válido de %1 a %2.").arg(fromText, toText);
    if (now > to)
        return QStringLiteral("O certificado expirou: era válido de %1 a %2.").arg(fromText, toText);
    return {};
}

// Opens the PKCS#12 and checks that its certificate is valid now; an empty
// text when it worked, else the reason.
QString openPkcs12(const QByteArray &pkcs12, const QString &password, KeyMaterial &material)
{
    prepareLibraries();
    ERR_clear_error();
    // The BIO reads straight from the array's buffer without copying it, so pkcs12 must outlive
    // it.
    BioPtr bio(BIO_new_mem_buf(pkcs12.constData(), int(pkcs12.size())));
    std::unique_ptr<PKCS12, Pkcs12Free> p12(bio ? d2i_PKCS12_bio(bio.get(), nullptr) : nullptr);
    if (!p12)
        return QStringLiteral("O ficheiro do certificado não é um certificado PKCS#12.");

    SecretBytes secret(password);
    const char *pass = secret.data();
    // The MAC is checked apart from PKCS12_parse() so that a wrong password can be told from a
    // damaged file. A file without a MAC goes straight to parsing.
    if (PKCS12_mac_present(p12.get())) {
        // Emptied so that an error found after the check can only come from the check.
        ERR_clear_error();
        bool verified = PKCS12_verify_mac(p12.get(), pass, secret.size()) == 1;
        // PKCS#12 tells an empty password from no password at all, and the two give different
        // keys. Both are tried, and the form that fits is passed on to PKCS12_parse() through
        // pass.
        if (!verified && secret.size() == 0 && PKCS12_verify_mac(p12.get(), nullptr, 0) == 1) {
            verified = true;
            pass = nullptr;
        }
        if (!verified) {
            // A mismatch leaves no error behind; an error means the MAC could
            // not even be computed.
            const bool mismatch = ERR_peek_error() == 0;
            ERR_clear_error();
            return mismatch ? QStringLiteral("A palavra-passe do certificado está errada.")
                            : QStringLiteral("Não foi possível ler o certificado.");
        }
    }

    // All three start null: PKCS12_parse() would append to a chain that already exists. They go to
    // their owners before the result is looked at, so each return below frees them.
    EVP_PKEY *key = nullptr;
    X509 *certificate = nullptr;
    STACK_OF(X509) *chain = nullptr;
    const int parsed = PKCS12_parse(p12.get(), pass, &key, &certificate, &chain);
    material.key.reset(key);
    material.certificate.reset(certificate);
    material.chain.reset(chain);
    ERR_clear_error();
    if (parsed != 1)
        return QStringLiteral("Não foi possível ler o certificado.");
    // Parsing succeeds for a file that lacks a key or a certificate, so both are checked for here.
    if (!material.key)
        return QStringLiteral("O certificado não contém a chave privada.");
    if (!material.certificate)
        return QStringLiteral("O ficheiro do certificado não contém o certificado da chave.");
    // A signature made with another certificate's key could not be verified by a reader.
    if (X509_check_private_key(material.certificate.get(), material.key.get()) != 1) {
        ERR_clear_error();
        return QStringLiteral("A chave privada não corresponde ao certificado.");
    }
    return validityProblem(material.certificate.get());
}

// A detached CMS signature (DER) of data: SHA-256, the signer's certificate
// and its chain included. Empty on failure.
QByteArray cmsSignature(const KeyMaterial &material, const QByteArray &data)
{
    // CMS_DETACHED leaves the data out of the structure; CMS_BINARY keeps OpenSSL from translating
    // line ends, which would change the digest of PDF bytes.
    const unsigned flags = CMS_DETACHED | CMS_BINARY;
    // CMS_PARTIAL leaves the structure open, so the signer can be added with SHA-256 named
    // outright; CMS_final() then digests the data and signs.
    std::unique_ptr<CMS_ContentInfo, CmsFree> cms(
        CMS_sign(nullptr, nullptr, material.chain.get(), nullptr, flags | CMS_PARTIAL));
    if (!cms)
        return {};
    if (!CMS_add1_signer(cms.get(), material.certificate.get(), material.key.get(), EVP_sha256(), flags))
        return {};
    BioPtr in(BIO_new_mem_buf(data.constData(), int(data.size())));
    if (!in || CMS_final(cms.get(), in.get(), nullptr, flags) != 1)
        return {};
    // A null der makes i2d allocate the buffer, which is copied into the result and then freed
    // here.
    unsigned char *der = nullptr;
    const int length = i2d_CMS_ContentInfo(cms.get(), &der);
    if (length <= 0)
        return {};
    QByteArray result(reinterpret_cast<const char *>(der), length);
    OPENSSL_free(der);
    return result;
}

PoDoFo::PdfString pdfText(const QString &text)
{
    // The cast picks the constructor that reads UTF-8, so accented letters survive; plain chars
    // would be read in PDF's own encoding.
    const QByteArray utf8 = text.toUtf8();
    return PoDoFo::PdfString(reinterpret_cast<const PoDoFo::pdf_utf8 *>(utf8.constData()), utf8.size());
}

QString unreadablePdf(const QString &path)
{
    return QStringLiteral("Não foi possível ler o ficheiro PDF \"%1\".").arg(path);
}

} // namespace

// Nothing is opened yet: a wrong password or an expired certificate shows only when signing, and
// each signing opens the PKCS#12 anew.
PdfSigner::PdfSigner(const QByteArray &pkcs12, const QString &password) : m_pkcs12(pkcs12), m_password(password)
{
}

void PdfSigner::setReason(const QString &reason)
{
    m_reason = reason;
}

void PdfSigner::setLocation(const QString &location)
{
    m_location = location;
}

QString PdfSigner::errorText() const
{
    return m_error;
}

// Returns false so that a caller can record the reason and leave in one statement.
bool PdfSigner::fail(const QString &reason)
{
    m_error = reason;
    return false;
}

bool PdfSigner::signFile(const QString &path)
{
    return signFile(path, path);
}

bool PdfSigner::signFile(const QString &inputPath, const QString &outputPath)
{
    m_error.clear();
    QFile input(inputPath);
    if (!input.open(QIODevice::ReadOnly))
        return fail(unreadablePdf(inputPath));
    const QByteArray pdf = input.readAll();
    // readAll() gives back what it got when a read fails, so only error() tells a cut-off file
    // from a whole one.
    if (input.error() != QFileDevice::NoError)
        return fail(unreadablePdf(inputPath));
    // Closed before the output replaces it, since both may be the same file and Windows does not
    // replace one that is open.
    input.close();

    QByteArray signedPdf;
    if (!signData(pdf, signedPdf))
        return false;

    // QSaveFile writes to a temporary file that takes the target's name at commit(); leaving
    // before that discards it and keeps the old file.
    QSaveFile output(outputPath);
    if (!output.open(QIODevice::WriteOnly) || output.write(signedPdf) != signedPdf.size() || !output.commit())
        return fail(QStringLiteral("Não foi possível gravar o ficheiro PDF assinado \"%1\".").arg(outputPath));
    return true;
}

// signedPdf is assigned as the last step, so a failure leaves it as the caller passed it.
bool PdfSigner::signData(const QByteArray &pdf, QByteArray &signedPdf)
{
    using namespace PoDoFo;
    m_error.clear();
    KeyMaterial material;
    const QString certificateProblem = openPkcs12(m_pkcs12, m_password, material);
    if (!certificateProblem.isEmpty())
        return fail(certificateProblem);

    // A trial signature gives the room /Contents needs.
    const QByteArray trial = cmsSignature(material, QByteArray());
    // The trial also finds a key that cannot sign before the PDF is touched. Its size serves for
    // the real signature because only a digest of the data goes in, whatever the data's length.
    if (trial.isEmpty()) {
        ERR_clear_error();
        return fail(QStringLiteral("Não foi possível gerar a assinatura."));
    }

    PdfMemDocument document;
    try {
        // The last argument loads the document for an incremental update, which WriteUpdate()
        // below needs.
        document.LoadFromBuffer(pdf.constData(), long(pdf.size()), true);
    } catch (const PdfError &) {
        return fail(QStringLiteral("O ficheiro não é um PDF que se possa ler."));
    }
    if (document.GetPageCount() < 1)
        return fail(QStringLiteral("O ficheiro não é um PDF que se possa ler."));

    try {
        PdfRefCountedBuffer buffer;
        PdfOutputDevice device(&buffer);
        PdfSignOutputDevice signer(&device);
        // Set before the beacon is taken below, as it decides the placeholder's length: a trial of
        // 2000 bytes reserves 2512.
        signer.SetSignatureSize(size_t(trial.size() + kSignatureSlack));

        PdfAcroForm *form = document.GetAcroForm(true, ePdfAcroFormDefaultAppearance_None);
        // In the PDF standard, bit 1 says the document holds signatures and bit 2 that it may only
        // be appended to; together they make 3.
        form->GetObject()->GetDictionary().AddKey(PdfName("SigFlags"), PdfObject(static_cast<pdf_int64>(3)));
        form->SetNeedAppearances(false);

        // A name no field of the form has yet: one more than their count.
        const PdfObject *fields = form->GetObject()->GetIndirectKey(PdfName("Fields"));
        // A form with two fields gives "Assinatura3"; one without a field list gives
        // "Assinatura1".
        const size_t fieldCount = fields && fields->IsArray() ? fields->GetArray().size() : 0;

        PdfPage *page = document.GetPage(0);
        PdfAnnotation *widget = page->CreateAnnotation(ePdfAnnotation_Widget, PdfRect(0, 0, 0, 0));
        widget->SetFlags(ePdfAnnotationFlags_Hidden | ePdfAnnotationFlags_Invisible);
        PdfSignatureField field(widget, form, &document);
        const QByteArray fieldName = "Assinatura" + QByteArray::number(qulonglong(fieldCount + 1));
        field.SetFieldName(PdfString(fieldName.constData()));
        if (!m_reason.isEmpty())
            field.SetSignatureReason(pdfText(m_reason));
        if (!m_location.isEmpty())
            field.SetSignatureLocation(pdfText(m_location));
        field.SetSignatureDate(PdfDate());
        // The beacon is a marker written as the field's /Contents; the signer device watches for
        // it in the output to learn where the signature goes.
        field.SetSignature(*signer.GetSignatureBeacon());

        // With true, the original bytes are copied to the device first and the changes appended
        // after them.
        document.WriteUpdate(&signer, true);
        if (!signer.HasSignaturePosition())
            return fail(QStringLiteral("Não foi possível gerar a assinatura."));
        // Must come before the bytes are read for signing: /ByteRange is itself part of what is
        // signed.
        signer.AdjustByteRange();

        QByteArray signedBytes;
        signedBytes.reserve(qsizetype(signer.GetLength()));
        // The device stands at its end after writing. ReadForSignature() then runs through the
        // file, leaving out the gap kept for the signature, and returns 0 at the end.
        signer.Seek(0);
        char chunk[65536];
        for (size_t n; (n = signer.ReadForSignature(chunk, sizeof chunk)) > 0;)
            signedBytes.append(chunk, qsizetype(n));

        const QByteArray signature = cmsSignature(material, signedBytes);
        // A longer signature would not fit the gap, and widening it would move bytes already
        // signed.
        if (signature.isEmpty() || signature.size() > trial.size() + kSignatureSlack) {
            ERR_clear_error();
            return fail(QStringLiteral("Não foi possível gerar a assinatura."));
        }
        signer.SetSignature(PdfData(signature.constData(), size_t(signature.size())));
        signer.Flush();
        // A deep copy, needed because the buffer ends with this block.
        signedPdf = QByteArray(buffer.GetBuffer(), qsizetype(device.GetLength()));
    } catch (const PdfError &) {
        return fail(QStringLiteral("Não foi possível gerar a assinatura."));
    }
    return true;
}

bool PdfSigner::readCertificateFile(const QString &path, QByteArray &bytes, QString &error)
{
    bytes.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Não foi possível ler o ficheiro do certificado \"%1\".").arg(path);
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        // Part of a certificate is dropped, so bytes is empty after every failure.
        bytes.clear();
        error = QStringLiteral("Não foi possível ler o ficheiro do certificado \"%1\".").arg(path);
        return false;
    }
    error.clear();
    return true;
}

} // namespace wk
