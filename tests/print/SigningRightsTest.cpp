// Who signs the company's e-mailed PDFs: on PostgreSQL the certificate and
// its password are read by the logins the supervisor gives the signing role
// (--admin grant-signing) alone; a company login without it is told so and
// nothing leaves. The embedded server keeps no rights: every login signs.
#include "PrintMailTestEnv.h"
#include "app/AdminRun.h"
#include "common/EDiv.h"
#include "data/Orbo.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/SettingsStore.h"
#include "platform/db/ServerCatalog.h"
#include "print/EmailSettings.h"
#include "print/SmtpSettings.h"
#include "print/cPrinter.h"
#include "support/CertificadoTeste.h"
#include "support/CompanyTestEnv.h"
#include "support/SmtpTestServer.h"

#include <QDateTime>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace wk {
namespace {

// Runs against a whole company database, not the small tables of PrintMailTestEnv, from whose
// header it takes only the constants and signatureVerdicts. The engine is the test's parameter,
// and isPostgres() tells which one is running.
class SigningRightsTest : public CompanyTestEnv
{
protected:
    void SetUp() override
    {
        CompanyTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A day to either side of now, so the certificate is in force while the test signs.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QByteArray p12 = test::CertificadoTeste::pkcs12(now.addDays(-1), now.addDays(1), test::kCertPassword);
        // Changes the row that must already exist once the base is set up: an UPDATE that finds no
        // row succeeds as well and would leave signing off.
        ASSERT_TRUE(company().execute(
            QStringLiteral("UPDATE ParamGeral SET EMail_CertificaPDF = 1, EMail_FicheiroCertificadoNome = ?, "
                           "EMail_CertificadoPassword = ?, EMail_FicheiroCertificado = ?, EMail_Assunto = ?"),
            {QStringLiteral("empresa.p12"), EDiv::instance().Encrypt(test::kCertPassword), p12,
             QStringLiteral("Documento da Agência")}))
            << company().lastError().description().toStdString();
    }
    void TearDown() override
    {
        // The main connection is logged in to the company's database, so it goes before the base
        // clears up.
        if (Orbo::connPrincipal())
            Orbo::connPrincipal()->close();
        Orbo::connPrincipal().reset();
        SettingsStore::removeSection(SettingsStore::kMailArea, SmtpSettings::kSection);
        CompanyTestEnv::TearDown();
    }

    static void useServer(const SmtpTestServer &server)
    {
        ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
        SmtpSettings settings;
        settings.server = QStringLiteral("127.0.0.1");
        settings.port = server.port();
        settings.login = test::kSmtpLogin;
        settings.password = test::kSmtpPassword;
        settings.from = test::kSmtpFrom;
        settings.caFile = server.caFile();
        ASSERT_TRUE(SmtpSettings::save(settings));
    }

    // `as` is the login that does the granting, with its password; the one that gains or loses the
    // right is companyLogin() each time. The password is handed over as a line of input, apart
    // from the arguments.
    AdminRun grantSigning(const QString &as, const QString &password, bool revoke = false)
    {
        QStringList arguments{QStringLiteral("grant-signing"), QStringLiteral("--server"), server(),
                              QStringLiteral("--user-login"), companyLogin(), QStringLiteral("--login"), as};
        if (revoke)
            arguments << QStringLiteral("--revoke");
        return runAdmin(arguments, password + u'\n');
    }

    // A printed document mailed as the main connection's login; true when
    // the mail went. `shown` gets the messages shown.
    static bool mail(QStringList *shown)
    {
        // Declared before the printer, so it is still there to answer dialogs until the printer is
        // gone. The list of texts starts anew with each call.
        ScriptedDialogHost dialogs;
        // Nobody presses a button: the dialog has to close by itself within 60 seconds. qWaitFor
        // keeps the event loop turning meanwhile, so work that depends on events goes on, and the
        // dialog's own result is passed back.
        dialogs.onDialog([](QDialog &dialog) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 60000));
            return dialog.result();
        });
        dialogs.expectMessage(MessageAnswer::Ok);
        cPrinter printer;
        QString ecran = QStringLiteral("S");
        EXPECT_EQ(printer.init(nullptr, QStringLiteral("Guia/Remessa"), 1, ecran), 0);
        printer.L(QStringLiteral("Guia de Remessa nº 12"), 20, 10);
        // Show reports success as 0, turned here into true.
        const bool sent = printer.Show(true, 4, true, std::nullopt, QStringLiteral("cliente@x.pt")) == 0;
        *shown = dialogs.shownTexts();
        return sent;
    }
};

// On PostgreSQL the steps build on each other: refused, still refused after the login tries to
// grant itself the right, sent once granted, refused again once revoked. The embedded engine goes
// through the middle part only.
TEST_P(SigningRightsTest, TheSupervisorDecidesWhoSigns)
{
    SmtpTestServer smtp(SmtpTestServer::Mode::StartTls, test::kSmtpLogin, test::kSmtpPassword);
    useServer(smtp);
    // Opened once, before any right is given, and kept to the end: a grant or revocation must take
    // effect for a login that is already connected.
    openMainConnectionAsCompanyLogin();
    QStringList shown;
    if (isPostgres()) {
        // Without the role: the reason, and nothing leaves.
        EXPECT_FALSE(mail(&shown));
        EXPECT_EQ(shown, QStringList{EmailSettings::kSemDireitoAssinar});
        // Pins the wording the user reads, which the comparison with the constant above would not
        // notice changing.
        EXPECT_EQ(EmailSettings::kSemDireitoAssinar,
                  QStringLiteral("O utilizador não pode assinar os documentos da empresa: o supervisor dá esse "
                                 "direito (--admin grant-signing)."));
        EXPECT_TRUE(smtp.messages().isEmpty());

        // Only a login that administers the server gives it.
        const AdminRun self = grantSigning(companyLogin(), companyLoginPassword());
        EXPECT_EQ(self.code, 1);
        // Only the beginning is compared; what follows the colon is the reason for the failure and
        // is not fixed here.
        EXPECT_TRUE(self.err.startsWith(
            QStringLiteral("Não foi possível dar o direito de assinar os documentos ao login %1: ").arg(companyLogin())))
            << self.err.toStdString();
        EXPECT_FALSE(mail(&shown));
    }

    // Run on both engines: the embedded one also ends with code 0, but says that there is nothing
    // to give.
    const AdminRun granted = grantSigning(adminLogin(), adminPassword());
    ASSERT_EQ(granted.code, 0) << granted.err.toStdString();
    EXPECT_EQ(granted.out.trimmed(),
              isPostgres()
                  ? QStringLiteral("O login %1 pode assinar os documentos das empresas do servidor.").arg(companyLogin())
                  : QStringLiteral("O servidor embebido não guarda direitos: não há nada a dar."));
    ASSERT_TRUE(mail(&shown)) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
    const QList<SmtpTestServer::Message> messages = smtp.messages();
    // One message in all, so the refused attempts sent nothing. These sizes are asserted, not just
    // expected, because constFirst on an empty list is undefined.
    ASSERT_EQ(messages.size(), 1);
    ASSERT_EQ(messages.constFirst().attachments.size(), 1);
    // A list of exactly one verdict: the PDF that arrived carries one signature, and it is valid.
    EXPECT_EQ(test::signatureVerdicts(messages.constFirst().attachments.constFirst().data),
              QStringList{QStringLiteral("Signature is Valid.")});

    if (isPostgres()) {
        const AdminRun revoked = grantSigning(adminLogin(), adminPassword(), true);
        ASSERT_EQ(revoked.code, 0) << revoked.err.toStdString();
        EXPECT_EQ(revoked.out.trimmed(),
                  QStringLiteral("O login %1 deixa de assinar os documentos das empresas do servidor.")
                      .arg(companyLogin()));
        EXPECT_FALSE(mail(&shown));
        EXPECT_EQ(shown, QStringList{EmailSettings::kSemDireitoAssinar});
        // Still the one message from before the revocation.
        EXPECT_EQ(smtp.messages().size(), 1);
    }
}

// Makes the TEST_P above run for the database engines; without an instantiation it would not run
// at all.
WK_DB_ENGINES(SigningRightsTest);

} // namespace
} // namespace wk
