#pragma once

#include <QByteArray>
#include <QString>

namespace wk {

// Signs a PDF with the company's certificate: an invisible signature field on
// the first page, written as an incremental update (the original bytes stay
// as they were), whose /Contents holds a detached CMS signature (SHA-256, the
// certificate and its chain included) over the /ByteRange of the file.
//
// The certificate is a PKCS#12 (.pfx, .p12) given as bytes in memory with its
// password; it is never written to disk. Old files protected with RC2-40 are
// read too. The certificate signs only within its period of validity, by
// the program's Clock. Every failure returns false with a reason in
// Portuguese in errorText(); nothing is shown to the user.
class PdfSigner
{
public:
    PdfSigner(const QByteArray &pkcs12, const QString &password);

    // Written into the signature; empty leaves them out.
    void setReason(const QString &reason);
    void setLocation(const QString &location);

    // Signs inputPath into outputPath, which may be the same file. The output
    // is replaced only once the signed file is complete; on failure it is left
    // as it was.
    bool signFile(const QString &inputPath, const QString &outputPath);
    // Signs the file in place.
    bool signFile(const QString &path);
    // Signs a PDF held in memory.
    bool signData(const QByteArray &pdf, QByteArray &signedPdf);

    // The reason of the last failure; empty after a success.
    QString errorText() const;

    // Reads a certificate file into memory; false with a reason in error.
    static bool readCertificateFile(const QString &path, QByteArray &bytes, QString &error);

private:
    bool fail(const QString &reason);

    QByteArray m_pkcs12;
    QString m_password;
    QString m_reason;
    QString m_location;
    QString m_error;
};

} // namespace wk
