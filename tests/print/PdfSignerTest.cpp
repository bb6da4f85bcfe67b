// The PDF signer against certificates made here with the openssl command and
// OpenSSL's library, checked with poppler's pdfsig.
#include <gtest/gtest.h>
#include "support/ExternalTools.h"

#include "platform/PrivateFiles.h"
#include "print/PdfSigner.h"
#include "support/CertificadoTeste.h"
#include "support/FixedClock.h"
#include "support/HostileInputs.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace wk {
namespace {

// Has letters outside ASCII, so the signer must encode the password in the same way as the openssl
// command that made the certificates.
const QString kPassword = QStringLiteral("Segr3do-ção");

// A PDF literal string of the file that follows key: "(...)" with its escapes,
// UTF-16 when it opens with the byte-order mark.
QString pdfTextAfter(const QByteArray &pdf, const QByteArray &key)
{
    // The last occurrence is taken because a signature is added at the end of the file, after
    // whatever the document already held. The bracket must follow the key directly, with no space
    // between.
    qsizetype i = pdf.lastIndexOf(key + '(');
    // A marker and not an empty text, so that a key that is absent cannot pass for one written
    // with nothing in it.
    if (i < 0)
        return QStringLiteral("<missing>");
    QByteArray bytes;
    // The string ends at the first closing bracket without a backslash. PDF also allows balanced
    // brackets unescaped, which this reader would cut short, so it relies on the signer escaping
    // them.
    for (i += key.size() + 1; i < pdf.size() && pdf[i] != ')'; ++i) {
        char c = pdf[i];
        if (c == '\\' && i + 1 < pdf.size()) {
            c = pdf[++i];
            if (c >= '0' && c <= '7') {
                int value = 0;
                // Up to three octal digits make one byte: 101 gives 1, then 8, then 65, the letter
                // A. The other escapes not named here, such as a bracket or a backslash, stand for
                // the character itself and need no branch.
                for (int k = 0; k < 3 && i < pdf.size() && pdf[i] >= '0' && pdf[i] <= '7'; ++k, ++i)
                    value = value * 8 + (pdf[i] - '0');
                // The digit loop stops one past the last digit and the outer loop steps on again;
                // without this the character after the escape would be lost.
                --i;
                c = char(value);
            } else if (c == 'n') {
                c = '\n';
            } else if (c == 'r') {
                c = '\r';
            }
        }
        bytes.append(c);
    }
    if (!bytes.startsWith("\xFE\xFF"))
        return QString::fromLatin1(bytes);
    QString text;
    // Starts after the two bytes of the mark and takes the high byte first: 00 FA is ú. The casts
    // to uchar keep bytes from 80 up from turning negative before the shift. Characters beyond the
    // basic plane arrive as two units, which QString holds as a pair.
    for (qsizetype k = 2; k + 1 < bytes.size(); k += 2)
        text.append(QChar(char16_t((uchar(bytes[k]) << 8) | uchar(bytes[k + 1]))));
    return text;
}

// The certificates are made once for the suite, as the tests only read them, while each test gets
// its own folder with a freshly written one-page PDF. The folder has to hold nothing else at the
// start, as some tests compare its whole listing.
class PdfSignerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_certificates = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(s_certificates->isValid());
        const QDir dir(s_certificates->path());
        const QString key = dir.filePath(QStringLiteral("key.pem"));
        const QString cert = dir.filePath(QStringLiteral("cert.pem"));
        const QString ca = dir.filePath(QStringLiteral("ca.pem"));
        const QString caKey = dir.filePath(QStringLiteral("ca-key.pem"));
        const QString request = dir.filePath(QStringLiteral("request.pem"));
        // A company certificate issued by its own authority, so the chain has
        // two certificates.
        test::runTool(QStringLiteral("openssl"),
            {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", caKey, "-out", ca, "-days", "2", "-subj",
             "/CN=Autoridade de Teste"});
        // Makes the company's key and a request, which the authority made above then signs in the
        // next command; the order of the three commands matters, as each reads files of those
        // before it.
        test::runTool(QStringLiteral("openssl"), {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", request,
                                        "-subj", "/CN=Empresa de Teste/O=Agência"});
        test::runTool(QStringLiteral("openssl"), {"x509", "-req", "-in", request, "-CA", ca, "-CAkey", caKey,
                                        "-CAcreateserial", "-days", "2", "-out", cert});
        const QString pass = QStringLiteral("pass:") + kPassword;
        // Ends with "-out" so that each use adds just its file name. The authority's certificate
        // goes in beside the company's, which puts the whole chain in the file.
        const QStringList p12 = {"pkcs12", "-export", "-inkey", key, "-in", cert, "-certfile", ca, "-passout", pass,
                                 "-out"};
        test::runTool(QStringLiteral("openssl"), p12 + QStringList{dir.filePath(QStringLiteral("modern.p12"))});
        // The option has to follow the subcommand, so mid(1) drops the "pkcs12" at the head of the
        // shared list and it is given again before "-legacy". The file is encrypted with the older
        // algorithms that OpenSSL 3 keeps in its legacy provider.
        test::runTool(QStringLiteral("openssl"),
            QStringList{"pkcs12", "-legacy"} + p12.mid(1) + QStringList{dir.filePath(QStringLiteral("legacy.p12"))});
        // Opens with the right password but holds no key, so that the signer gets as far as
        // looking for one.
        test::runTool(QStringLiteral("openssl"), {"pkcs12", "-export", "-nokeys", "-in", cert, "-passout", pass, "-out",
                                        dir.filePath(QStringLiteral("nokey.p12"))});
        // The private key unencrypted and in binary, the form that LeavesNoCertificateBytesOnDisk
        // searches for.
        test::runTool(QStringLiteral("openssl"), {"pkey", "-in", key, "-outform", "DER", "-out",
                                        dir.filePath(QStringLiteral("key.der"))});
    }
    static void TearDownTestSuite() { s_certificates.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_output.isValid());
        m_input = m_output.filePath(QStringLiteral("documento.pdf"));
        QPdfWriter writer(m_input);
        QPainter painter(&writer);
        painter.drawText(QPointF(200, 200), QStringLiteral("Guia de Remessa"));
        // The PDF is complete only once the painter has ended; reading the bytes sooner would keep
        // an unfinished document as the reference.
        painter.end();
        m_inputBytes = test::readFile(m_input);
        ASSERT_FALSE(m_inputBytes.isEmpty());
    }

    static QByteArray certificate(const char *name)
    {
        return test::readFile(QDir(s_certificates->path()).filePath(QString::fromLatin1(name)));
    }

    static std::unique_ptr<QTemporaryDir> s_certificates;
    QTemporaryDir m_output;
    QString m_input;
    QByteArray m_inputBytes;
};

std::unique_ptr<QTemporaryDir> PdfSignerTest::s_certificates;

TEST_F(PdfSignerTest, SignsWithModernAndLegacyCertificates)
{
    for (const char *name : {"modern.p12", "legacy.p12"}) {
        SCOPED_TRACE(name);
        const QByteArray p12 = certificate(name);
        ASSERT_FALSE(p12.isEmpty());
        PdfSigner signer(p12, kPassword);
        signer.setReason(QStringLiteral("Documento enviado por e-mail"));
        signer.setLocation(QStringLiteral("Setúbal"));
        const QString output = m_output.filePath(QString::fromLatin1(name) + QStringLiteral(".pdf"));
        ASSERT_TRUE(signer.signFile(m_input, output)) << signer.errorText().toStdString();
        EXPECT_TRUE(signer.errorText().isEmpty());

        // The list must equal one verdict, so a second signature fails this as much as a bad one.
        EXPECT_EQ(test::pdfSignatureVerdicts(output), QStringList{QStringLiteral("Signature is Valid.")});
        const QByteArray signedPdf = test::readFile(output);
        EXPECT_TRUE(signedPdf.startsWith(m_inputBytes)) << "an incremental update keeps the original bytes";
        EXPECT_EQ(test::readFile(m_input), m_inputBytes) << "the input is left as it was";
        EXPECT_EQ(pdfTextAfter(signedPdf, "/Reason"), QStringLiteral("Documento enviado por e-mail"));
        EXPECT_EQ(pdfTextAfter(signedPdf, "/Location"), QStringLiteral("Setúbal"));
        // The option -nocert leaves out the check of the certificate itself, as the test authority
        // is not among those the system trusts.
        const QString report = QString::fromUtf8(test::runTool(QStringLiteral("pdfsig"), {QStringLiteral("-nocert"), output}));
        EXPECT_TRUE(report.contains(QLatin1String("Signing Hash Algorithm: SHA-256"))) << report.toStdString();
        EXPECT_TRUE(report.contains(QLatin1String("Empresa de Teste"))) << report.toStdString();
    }
}

TEST_F(PdfSignerTest, SignsInPlaceAndSignsASignedFileAgain)
{
    PdfSigner signer(certificate("modern.p12"), kPassword);
    ASSERT_TRUE(signer.signFile(m_input)) << signer.errorText().toStdString();
    EXPECT_EQ(test::pdfSignatureVerdicts(m_input), QStringList{QStringLiteral("Signature is Valid.")});
    // The second signature must leave the first one valid. That one covers the bytes of the file
    // as it then stood, so the signer may append to the document but not rewrite it.
    ASSERT_TRUE(signer.signFile(m_input)) << signer.errorText().toStdString();
    EXPECT_EQ(test::pdfSignatureVerdicts(m_input),
              QStringList({QStringLiteral("Signature is Valid."), QStringLiteral("Signature is Valid.")}));
    // Hidden files are listed too, since a temporary file put beside the document could be one.
    EXPECT_EQ(QDir(m_output.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"documento.pdf"})
        << "no file of the signer's left beside the document";
}

TEST_F(PdfSignerTest, HostileReasonsAndLocationsAreWrittenAsGiven)
{
    for (const HostileInput &input : hostileInputs()) {
        SCOPED_TRACE(input.name);
        QByteArray signedPdf;
        PdfSigner signer(certificate("modern.p12"), kPassword);
        signer.setReason(input.text);
        // The prefix gives every location brackets and a backslash, the characters with a meaning
        // in a PDF string, even when the input itself has none.
        signer.setLocation(QStringLiteral("(a) \\ ") + input.text);
        ASSERT_TRUE(signer.signData(m_inputBytes, signedPdf)) << signer.errorText().toStdString();
        EXPECT_EQ(pdfTextAfter(signedPdf, "/Reason"), input.text);
        EXPECT_EQ(pdfTextAfter(signedPdf, "/Location"), QStringLiteral("(a) \\ ") + input.text);
    }
}

TEST_F(PdfSignerTest, CertificateFailuresGiveTheirReasonAndWriteNothing)
{
    struct Case
    {
        const char *name;
        QByteArray pkcs12;
        QString password;
        QString reason;
    };
    // The reasons tell three stages apart: bytes that are not PKCS#12, a file that is but does not
    // open with the password, and one that opens but lacks the key. A PEM certificate is a
    // certificate too, yet belongs to the first group.
    const QList<Case> cases = {
        {"wrong password", certificate("modern.p12"), QStringLiteral("errada"),
         QStringLiteral("A palavra-passe do certificado está errada.")},
        {"wrong password, legacy", certificate("legacy.p12"), QString(),
         QStringLiteral("A palavra-passe do certificado está errada.")},
        {"garbage", QByteArray("isto não é um certificado"), kPassword,
         QStringLiteral("O ficheiro do certificado não é um certificado PKCS#12.")},
        {"empty", QByteArray(), kPassword, QStringLiteral("O ficheiro do certificado não é um certificado PKCS#12.")},
        {"a PEM certificate", certificate("cert.pem"), kPassword,
         QStringLiteral("O ficheiro do certificado não é um certificado PKCS#12.")},
        {"no private key", certificate("nokey.p12"), kPassword,
         QStringLiteral("O certificado não contém a chave privada.")},
    };
    const QString output = m_output.filePath(QStringLiteral("assinado.pdf"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PdfSigner signer(c.pkcs12, c.password);
        EXPECT_FALSE(signer.signFile(m_input, output));
        EXPECT_EQ(signer.errorText(), c.reason);
        EXPECT_FALSE(QFile::exists(output));
        // The same failure when signing in place, where there is more to lose: the document must
        // come out byte for byte as it was.
        EXPECT_FALSE(signer.signFile(m_input));
        EXPECT_EQ(test::readFile(m_input), m_inputBytes);
    }
}

TEST_F(PdfSignerTest, SignsOnlyWithinTheCertificatesPeriodOfValidity)
{
    // Both limits are at noon UTC, so the days named in the messages stay the same in time zones
    // less than twelve hours ahead.
    const QDateTime desde(QDate(2020, 1, 1), QTime(12, 0), Qt::UTC);
    const QDateTime ate(QDate(2020, 12, 31), QTime(12, 0), Qt::UTC);
    const QByteArray p12 = test::CertificadoTeste::pkcs12(desde, ate, kPassword);
    const QString antes = QStringLiteral("O certificado ainda não é válido: é válido de 01-01-2020 a 31-12-2020.");
    const QString depois = QStringLiteral("O certificado expirou: era válido de 01-01-2020 a 31-12-2020.");
    struct Case
    {
        const char *name;
        QDateTime now;
        QString reason; // empty: signed
    };
    // Both ends of the period belong to it: signing works at 12:00:00 on the first and on the last
    // day, and is refused one second outside either.
    const Case cases[] = {
        {"a year before", desde.addYears(-1), antes},
        {"a second before", desde.addSecs(-1), antes},
        {"its first second", desde, QString()},
        {"its last second", ate, QString()},
        {"a second after", ate.addSecs(1), depois},
        {"years after", ate.addYears(6), depois},
    };
    const QString output = m_output.filePath(QStringLiteral("assinado.pdf"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have left a signed file, as "its last second" does before "a second
        // after"; the check that a refusal writes nothing would then fail.
        QFile::remove(output);
        // Lives for one pass of the loop, so the fixed time is gone before the part below that
        // goes by the real clock.
        test::FixedClock clock(c.now);
        PdfSigner signer(p12, kPassword);
        const bool signedIt = signer.signFile(m_input, output);
        EXPECT_EQ(signer.errorText(), c.reason);
        EXPECT_EQ(signedIt, c.reason.isEmpty());
        if (c.reason.isEmpty()) {
            // The verdict concerns the signature against the document's bytes, so it does not
            // change with the certificate's period having ended in 2020.
            EXPECT_EQ(test::pdfSignatureVerdicts(output), QStringList{QStringLiteral("Signature is Valid.")});
        } else {
            EXPECT_FALSE(QFile::exists(output));
            QByteArray untouched;
            // Signing in memory is held to the same period and must leave the output array empty.
            EXPECT_FALSE(signer.signData(m_inputBytes, untouched));
            EXPECT_TRUE(untouched.isEmpty());
        }
    }
    EXPECT_EQ(test::readFile(m_input), m_inputBytes);

    // By the real clock: a certificate that expired yesterday, one valid
    // from tomorrow.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The dates in these messages move with the day of the run, so just the opening words are
    // compared. Nothing removes the output here: the last case above was a refusal and left none.
    const struct
    {
        const char *name;
        QByteArray pkcs12;
        QString start;
    } real[] = {
        {"expired yesterday", test::CertificadoTeste::pkcs12(now.addDays(-30), now.addDays(-1), kPassword),
         QStringLiteral("O certificado expirou: era válido de ")},
        {"valid from tomorrow", test::CertificadoTeste::pkcs12(now.addDays(1), now.addDays(30), kPassword),
         QStringLiteral("O certificado ainda não é válido: é válido de ")},
    };
    for (const auto &c : real) {
        SCOPED_TRACE(c.name);
        PdfSigner signer(c.pkcs12, kPassword);
        EXPECT_FALSE(signer.signFile(m_input, output));
        EXPECT_TRUE(signer.errorText().startsWith(c.start)) << signer.errorText().toStdString();
        EXPECT_FALSE(QFile::exists(output));
    }
}

TEST_F(PdfSignerTest, PdfFailuresGiveTheirReason)
{
    const QString text = m_output.filePath(QStringLiteral("texto.pdf"));
    {
        // The block closes the file at its end, so that its text is on disk before the signer
        // reads it.
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Begins like a PDF but has no objects and no cross-reference table, so a look at the
        // header alone would not find it out.
        file.write("%PDF-1.4\nnada mais\n");
    }
    const QString missing = m_output.filePath(QStringLiteral("nao-existe.pdf"));
    const QString noFolder = m_output.filePath(QStringLiteral("nao-existe/assinado.pdf"));
    struct Case
    {
        const char *name;
        QString input;
        QString output;
        QString reason;
    };
    // The cases fail at three points: reading the input, parsing it and writing the result. The
    // messages for reading and writing must name the path at fault.
    const QList<Case> cases = {
        {"missing input", missing, m_output.filePath(QStringLiteral("a.pdf")),
         QStringLiteral("Não foi possível ler o ficheiro PDF \"%1\".").arg(missing)},
        {"not a PDF", text, m_output.filePath(QStringLiteral("b.pdf")),
         QStringLiteral("O ficheiro não é um PDF que se possa ler.")},
        {"output folder missing", m_input, noFolder,
         QStringLiteral("Não foi possível gravar o ficheiro PDF assinado \"%1\".").arg(noFolder)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PdfSigner signer(certificate("modern.p12"), kPassword);
        EXPECT_FALSE(signer.signFile(c.input, c.output));
        EXPECT_EQ(signer.errorText(), c.reason);
        EXPECT_FALSE(QFile::exists(c.output));
    }
    EXPECT_EQ(test::readFile(m_input), m_inputBytes);
}

TEST_F(PdfSignerTest, LeavesNoCertificateBytesOnDisk)
{
    const QByteArray p12 = certificate("legacy.p12");
    const QByteArray keyDer = certificate("key.der");
    // An empty array is contained in any other, so a key file that had not been made would look
    // like a leak in every file searched.
    ASSERT_FALSE(keyDer.isEmpty());
    PdfSigner signer(p12, kPassword);
    ASSERT_TRUE(signer.signFile(m_input, m_output.filePath(QStringLiteral("assinado.pdf"))));
    // A refused password is tried as well as a success, as a failure may leave the signer by
    // another path than the one that cleans up after signing.
    PdfSigner wrong(p12, QStringLiteral("errada"));
    EXPECT_FALSE(wrong.signFile(m_input));

    const QString privateFolder = PrivateFiles::temporaryFolder();
    ASSERT_FALSE(privateFolder.isEmpty());
    for (const QString &folder : {m_output.path(), privateFolder}) {
        // Looks through the output folder and the program's private temporary folder, hidden files
        // and subfolders included. The certificates' own folder is left out, as it holds these
        // bytes by design. The search finds unbroken copies of the bytes, not encoded ones.
        QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const QByteArray bytes = test::readFile(path);
            EXPECT_FALSE(bytes.contains(p12)) << path.toStdString();
            EXPECT_FALSE(bytes.contains(keyDer)) << path.toStdString();
        }
    }
    EXPECT_EQ(QDir(m_output.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"assinado.pdf", "documento.pdf"}));
}

TEST_F(PdfSignerTest, ReadsACertificateFileIntoMemory)
{
    QByteArray bytes;
    QString error;
    const QString path = QDir(s_certificates->path()).filePath(QStringLiteral("modern.p12"));
    ASSERT_TRUE(PdfSigner::readCertificateFile(path, bytes, error));
    EXPECT_EQ(bytes, certificate("modern.p12"));
    EXPECT_TRUE(error.isEmpty());

    const QString missing = m_output.filePath(QStringLiteral("empresa.pfx"));
    // The array still holds the certificate read above, so finding it empty afterwards shows that
    // a failed read clears it and does not hand back older bytes.
    EXPECT_FALSE(PdfSigner::readCertificateFile(missing, bytes, error));
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_EQ(error, QStringLiteral("Não foi possível ler o ficheiro do certificado \"%1\".").arg(missing));
}

} // namespace
} // namespace wk
