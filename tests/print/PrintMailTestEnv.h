/*
 * Prepares what a test needs to mail a PDF and look at what came of it. A key and certificate are
 * made once per suite; the tables, main connection and TMPDIR are new for each test. A test stores
 * a server's settings with useServer, fills the signing columns with askSigning, sends its
 * document, then reads the result with signatureVerdicts, filesOnDisk or certificateOnDisk. The
 * settings store, the environment, the main connection and the EDiv and PrintExchange hooks all
 * outlive a test object, so TearDown has to put them back even when SetUp stopped half-way.
 */
#pragma once
#include "support/ExternalTools.h"

// What the export dialog's and the printer's e-mail tests share: a company
// table ParamGeral on the main connection, a private TMPDIR, a signing
// certificate, the SMTP settings of a test server and readers of what was
// left on disk.
#include "common/EDiv.h"
#include "data/Orbo.h"
#include "platform/PrivateFiles.h"
#include "platform/SettingsStore.h"
#include "platform/db/Connection.h"
#include "print/PrintExchange.h"
#include "print/SmtpSettings.h"
#include "support/CertificadoTeste.h"
#include "support/DbTestEnv.h"
#include "support/SmtpTestServer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace wk::test {

// A test starts its SmtpTestServer with this login and password too, so the defaults of useServer
// match what the server accepts.
inline const QString kSmtpLogin = QStringLiteral("agente");
inline const QString kSmtpPassword = QStringLiteral("segredo-certo");
inline const QString kSmtpFrom = QStringLiteral("navios@agencia.pt");
// Locks both the suite's empresa.p12 and certificado2020, so the default password of askSigning
// opens either.
inline const QString kCertPassword = QStringLiteral("Segr3do-cert");

// pdfsig's verdict on each signature of the bytes (its exit status is 0
// whatever it finds).
inline QStringList signatureVerdicts(const QByteArray &pdf)
{
    // Folder and copy are deleted on return, after the tool has read them.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("recebido.pdf"));
    QFile file(path);
    // The marker stands as the only verdict, so a failed write cannot pass for a PDF without
    // signatures, whose list would be empty.
    if (!file.open(QIODevice::WriteOnly))
        return {QStringLiteral("<not written>")};
    file.write(pdf);
    // Closing flushes the buffered bytes before the tool opens the same path.
    file.close();
    return test::pdfSignatureVerdicts(path);
}

class PrintMailTestEnv : public DbTestEnv
{
protected:
    // Runs once before the suite's first test, so one RSA key serves them all.
    static void SetUpTestSuite()
    {
        s_certificates = std::make_unique<QTemporaryDir>();
        const QDir dir(s_certificates->path());
        const QString key = dir.filePath(QStringLiteral("key.pem"));
        const QString cert = dir.filePath(QStringLiteral("cert.pem"));
        // A self-signed certificate valid for two days from now; -nodes leaves the key
        // unencrypted, so the pkcs12 step below reads it without asking for a passphrase.
        test::runTool(QStringLiteral("openssl"), {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out",
                                            cert, "-days", "2", "-subj", "/CN=Agência de Teste"});
        const QString p12 = dir.filePath(QStringLiteral("empresa.p12"));
        test::runTool(QStringLiteral("openssl"), {"pkcs12", "-export", "-inkey", key, "-in", cert, "-passout",
                                            QStringLiteral("pass:") + kCertPassword, "-out", p12});
        // The results of the tool runs are not looked at here; SetUp stops each test when these
        // bytes are empty.
        s_p12 = test::readFile(p12);
    }
    // Deletes the folder with the key files; the bytes in s_p12 are a copy in memory and stay.
    static void TearDownTestSuite() { s_certificates.reset(); }

    void SetUp() override
    {
        DbTestEnv::SetUp();
        // A skip or a failed ASSERT in the base only returns from the base, so it has to be asked
        // for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_FALSE(s_p12.isEmpty()) << "the test certificate was not made";
        createTables({
            {QStringLiteral("ParamGeral"),
             {column(QStringLiteral("NumRegisto"), ColumnType::Identity),
              column(QStringLiteral("EMail_CertificaPDF"), ColumnType::Integer, 0, true),
              column(QStringLiteral("EMail_RecebeRecibo"), ColumnType::Integer, 0, true),
              column(QStringLiteral("EMail_FicheiroCertificadoNome"), ColumnType::Text, 0, true),
              column(QStringLiteral("EMail_CertificadoPassword"), ColumnType::Text, 0, true),
              column(QStringLiteral("EMail_CertificadoRazao"), ColumnType::Text, 0, true),
              column(QStringLiteral("EMail_CertificadoLocalidade"), ColumnType::Text, 0, true),
              column(QStringLiteral("EMail_Recibo"), ColumnType::Text, 0, true),
              column(QStringLiteral("EMail_Assunto"), ColumnType::Text, 0, true),
              column(QStringLiteral("EMail_CorpoMensagem"), ColumnType::Text, 0, true),
              column(QStringLiteral("EMail_FicheiroCertificado"), ColumnType::Blob, 0, true)},
             {}},
            {QStringLiteral("TarvoComNet_Config"),
             {column(QStringLiteral("NumRegisto"), ColumnType::Identity),
              column(QStringLiteral("Codigo"), ColumnType::Text, 20, true)},
             {}},
        });
        // The single row that setParam later changes. Signing starts switched off and the
        // certificate columns unset, so a test that wants a signature calls askSigning.
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO ParamGeral (EMail_CertificaPDF, EMail_RecebeRecibo, "
                                                "EMail_Recibo, EMail_Assunto, EMail_CorpoMensagem) "
                                                "VALUES (0, 1, ?, ?, ?)"),
                                 {QStringLiteral("r@x.pt"), QStringLiteral("Documento da Agência"),
                                  QStringLiteral("Exmos. Senhores,\nSegue o documento em anexo.")}));
        // A reference to the program's own pointer: assigning through it gives the code under test
        // a new connection, apart from the fixture's db().
        std::shared_ptr<Connection> &principal = Orbo::connPrincipal();
        principal = std::make_shared<Connection>();
        ASSERT_TRUE(openConnection(*principal));

        // Every temporary file of the program lands under this folder.
        m_oldTmpDir = qgetenv("TMPDIR");
        // Made only after the old TMPDIR was read, because TearDown takes a non-null m_tmp as the
        // sign that m_oldTmpDir holds something to restore.
        m_tmp = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_tmp->isValid());
        qputenv("TMPDIR", QFile::encodeName(m_tmp->path()));
        // Asked for after the switch of TMPDIR, so the folder falls under m_tmp.
        m_private = PrivateFiles::temporaryFolder();
        ASSERT_FALSE(m_private.isEmpty());
    }

    void TearDown() override
    {
        // Null when SetUp stopped early; TMPDIR was then not touched and must be left alone.
        if (m_tmp) {
            // qgetenv gives a null array for a variable that is not set and an empty one for a
            // variable set to nothing; isNull keeps the two apart.
            if (m_oldTmpDir.isNull())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", m_oldTmpDir);
            m_tmp.reset();
        }
        // Closed and dropped before the base takes its database down.
        if (Orbo::connPrincipal())
            Orbo::connPrincipal()->close();
        Orbo::connPrincipal().reset();
        // Sections and hooks left behind would reach the next test of the process.
        SettingsStore::removeSection(SettingsStore::kMailArea, SmtpSettings::kSection);
        SettingsStore::removeSection(SettingsStore::kProgramArea, QStringLiteral("Exporta"));
        SettingsStore::removeSection(SettingsStore::kProgramArea, QStringLiteral("WVSExportPDF"));
        PrintExchange::setDocumentExport({});
        PrintExchange::setFileSender({});
        EDiv::setRecipientPicker({});
        DbTestEnv::TearDown();
    }

    // The SMTP settings of a STARTTLS test server; `from` the sender.
    static void useServer(const SmtpTestServer &server, const QString &from = kSmtpFrom,
                          const QString &password = kSmtpPassword)
    {
        // A failed ASSERT leaves only this helper; the calling test runs on unless it checks
        // HasFatalFailure.
        ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
        SmtpSettings settings;
        settings.server = QStringLiteral("127.0.0.1");
        settings.port = server.port();
        settings.login = kSmtpLogin;
        settings.password = password;
        settings.from = from;
        settings.caFile = server.caFile();
        ASSERT_TRUE(SmtpSettings::save(settings));
    }

    // A placeholder cannot stand for a column name, so the name is put into the SQL text and must
    // be a plain literal of the test; the value is bound. Without a WHERE, the update reaches
    // every row.
    void setParam(const QString &columnName, const QVariant &value)
    {
        ASSERT_TRUE(db().execute(QStringLiteral("UPDATE ParamGeral SET %1 = ?").arg(columnName), {value}))
            << db().lastError().description().toStdString();
    }

    // The test certificate's like, valid only in 2020 (from 01-01 to 31-12,
    // at noon UTC).
    static const QByteArray &certificado2020()
    {
        // Built at the first call and kept for the whole process, so the returned reference stays
        // valid between tests.
        static const QByteArray bytes =
            CertificadoTeste::pkcs12(QDateTime(QDate(2020, 1, 1), QTime(12, 0), Qt::UTC),
                                     QDateTime(QDate(2020, 12, 31), QTime(12, 0), Qt::UTC), kCertPassword,
                                     QStringLiteral("Agência de Teste"));
        return bytes;
    }

    // Signing asked for, with `certificado` (the test certificate when
    // empty) under `nome`.
    void askSigning(const QString &nome = QStringLiteral("empresa.p12"),
                    const QString &password = kCertPassword, const QByteArray &certificado = {})
    {
        setParam(QStringLiteral("EMail_CertificaPDF"), 1);
        setParam(QStringLiteral("EMail_FicheiroCertificadoNome"), nome);
        // The column takes the password as Encrypt leaves it, not the clear text.
        setParam(QStringLiteral("EMail_CertificadoPassword"), EDiv::instance().Encrypt(password));
        setParam(QStringLiteral("EMail_CertificadoRazao"), QStringLiteral("Documento enviado"));
        setParam(QStringLiteral("EMail_CertificadoLocalidade"), QStringLiteral("Setúbal"));
        // Empty means the suite's certificate, so a test of a missing one must set this column
        // itself through setParam after this call.
        setParam(QStringLiteral("EMail_FicheiroCertificado"), certificado.isEmpty() ? s_p12 : certificado);
    }

    // Every file under the test's TMPDIR but those below `except` (a test
    // server's own folder).
    QStringList filesOnDisk(const QString &except = {}) const
    {
        QStringList files;
        // Without Hidden, a file whose name starts with a dot would be left out of the list and a
        // check on leftovers would pass wrongly.
        QDirIterator it(m_tmp->path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The added slash keeps siblings in the list: with except "/t/ab", "/t/ab/ca.pem" is
            // left out but "/t/abc/x" stays.
            if (except.isEmpty() || !path.startsWith(except + u'/'))
                files << path;
        }
        return files;
    }
    // The folder of a test server's files.
    static QString serverFolder(const SmtpTestServer &server) { return QFileInfo(server.caFile()).absolutePath(); }

    // Whether any file under TMPDIR holds the certificate's bytes.
    bool certificateOnDisk() const
    {
        // Looks for the whole of s_p12 inside each file, so a copy embedded in a larger file is
        // found too. A certificate passed to askSigning by the test is not looked for.
        for (const QString &path : filesOnDisk())
            if (test::readFile(path).contains(s_p12))
                return true;
        return false;
    }

    static inline std::unique_ptr<QTemporaryDir> s_certificates;
    // The bytes of empresa.p12, shared by the suite's tests.
    static inline QByteArray s_p12;
    std::unique_ptr<QTemporaryDir> m_tmp;
    // Null when TMPDIR was not set before the test.
    QByteArray m_oldTmpDir;
    QString m_private;
};

} // namespace wk::test
