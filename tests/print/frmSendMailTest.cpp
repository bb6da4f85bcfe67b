#include "platform/ScriptedDialogHost.h"
#include "platform/SettingsStore.h"
#include "print/SmtpSettings.h"
#include "print/frmSendMail.h"
#include "support/HostileInputs.h"
#include "support/SmtpTestServer.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace wk {
namespace {

// The test servers are set up with the same login and password that Mail uses by default, so a
// plain Mail signs in and a test changes just the fields it is about.
const QString kLogin = QStringLiteral("agente");
const QString kPassword = QStringLiteral("segredo-certo");
const QString kFrom = QStringLiteral("navios@agencia.pt");
const QString kTo = QStringLiteral("cliente@x.pt");

// One call of SendMail as a caller makes it, with the window unloaded after.
struct Mail
{
    QString to = kTo;
    QString from = kFrom;
    QString subject = QStringLiteral("Guia de Remessa nº 12");
    QString text = QStringLiteral("Segue a guia.");
    QString cc;
    QString folder;
    QString pattern;
    QString login = kLogin;
    QString password = kPassword;
    bool receipt = false;
    QString receiptAddress;
};

// A server that takes connections (the system's backlog does) and never
// says a word.
class SilentServer
{
public:
    SilentServer()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        // The braces set everything to zero, so the port asked for is 0 and the system picks a
        // free one. getsockname then writes the real port back into the same structure.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The steps depend on each other in this order, and a failing one ends the chain with
        // m_port still 0, which the test checks before it goes on.
        if (m_socket >= 0 && ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), length) == 0
            && ::listen(m_socket, 4) == 0
            && ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~SilentServer()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    int port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
};

struct Outcome
{
    // A bar of -1 and empty texts after a run mean that the dialog handler never got to read the
    // window. The result comes from SendMail itself; the tests take 0 as delivered and anything
    // else as not.
    short result = -1;
    QString caption;
    QString status;
    int bar = -1;
};

class frmSendMailTest : public ::testing::Test
{
protected:
    void TearDown() override { SettingsStore::removeSection(SettingsStore::kMailArea, SmtpSettings::kSection); }

    // The SMTP settings of a test server: its port, its security, its CA.
    static void useServer(int port, SmtpSettings::Security security, const QString &caFile)
    {
        SmtpSettings settings;
        settings.server = QStringLiteral("127.0.0.1");
        settings.port = port;
        settings.security = security;
        settings.caFile = caFile;
        ASSERT_TRUE(SmtpSettings::save(settings));
    }
    static void useServer(const SmtpTestServer &server, SmtpSettings::Security security)
    {
        // Checked first, since a server that did not start has no useful port. ASSERT_TRUE leaves
        // only this function, so the test itself goes on after a failure.
        ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
        useServer(server.port(), security, server.caFile());
    }

    static Outcome deliver(ScriptedDialogHost &dialogs, const Mail &mail)
    {
        Outcome run;
        // The handler runs while SendMail is at work and must read the widgets there, because
        // deliver unloads the window as soon as SendMail has returned.
        dialogs.onDialog([&run](QDialog &dialog) {
            // qWaitFor keeps processing events, so the window, timers and whatever else the event
            // loop drives go on while the handler waits for the window to hide; a plain sleep
            // would hold them up. After 60 seconds the wait fails and the test with it.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 60000));
            // The cast is not checked at run time, so the dialog handed to this handler has to be
            // the mail window; message boxes are expected apart, through expectMessage.
            auto &form = static_cast<frmSendMail &>(dialog);
            run.caption = form.windowTitle();
            run.status = form.lblInfo->text();
            run.bar = form.prgBar->value();
            return dialog.result();
        });
        run.result = frmSendMail::instance()->SendMail(QStringLiteral("127.0.0.1"), mail.to, mail.from, mail.subject,
                                                       mail.text, mail.cc, mail.folder, mail.pattern, mail.login,
                                                       mail.password, mail.receipt, mail.receiptAddress);
        frmSendMail::Unload();
        return run;
    }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }

    // Bytes that a careless transfer would change: line ends, a lone dot
    // line, NULs, every byte value.
    static QByteArray awkwardBytes()
    {
        // The explicit length is needed because the literal holds a NUL, where a length found by
        // searching for the end would stop. 24 takes the 23 characters written and the closing
        // NUL. With 40 rounds of 256 values the result is 24 + 10240 = 10264 bytes.
        QByteArray bytes("%PDF-1.4\r\n.\r\n..\n\r\0fim\r\n", 24);
        for (int round = 0; round < 40; ++round) {
            for (int value = 0; value < 256; ++value)
                bytes.append(char(value));
        }
        return bytes;
    }

    QTemporaryDir m_folder;
};

TEST_F(frmSendMailTest, DeliversSubjectTextAndAnAttachmentByteIdenticalOverTls)
{
    const QByteArray pdf = awkwardBytes();
    writeFile(m_folder.filePath(QStringLiteral("Guia_Remessa.pdf")), pdf);
    writeFile(m_folder.filePath(QStringLiteral("Outro.txt")), "nao vai");

    struct Row
    {
        const char *name;
        SmtpTestServer::Mode mode;
        SmtpSettings::Security security;
    };
    const Row rows[] = {
        {"STARTTLS", SmtpTestServer::Mode::StartTls, SmtpSettings::Security::StartTls},
        {"SSL", SmtpTestServer::Mode::Ssl, SmtpSettings::Security::Ssl},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // For a delivery the server's mode and the client's security must agree: with StartTls the
        // connection starts in plain text and is raised to TLS, with Ssl it is encrypted from the
        // start.
        SmtpTestServer server(row.mode, kLogin, kPassword);
        useServer(server, row.security);
        ScriptedDialogHost dialogs;
        Mail mail;
        mail.cc = QStringLiteral("copia@x.pt");
        // A line with a lone dot ends the message in SMTP unless the sender doubles the dot. If it
        // did not, the text would stop after the second line and the last one, with its Greek
        // letters, would be lost.
        mail.text = QStringLiteral("Exmos. Senhores,\r\nSegue a guia em anexo.\r\n.\r\nCumprimentos, Ωμέγα");
        mail.folder = m_folder.path();
        mail.pattern = QStringLiteral("Guia_Remessa.pdf");
        mail.receipt = true;
        mail.receiptAddress = QStringLiteral("r@x.pt");
        const Outcome run = deliver(dialogs, mail);

        EXPECT_EQ(run.result, 0);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'|').toStdString();
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'|').toStdString();
        EXPECT_EQ(run.caption, QStringLiteral("Tarvo - SMTP (127.0.0.1)"));
        EXPECT_EQ(run.status, QStringLiteral("Desligando..."));
        EXPECT_EQ(run.bar, 10);
        EXPECT_TRUE(server.authReceived());

        const QList<SmtpTestServer::Message> messages = server.messages();
        ASSERT_EQ(messages.size(), 1);
        const SmtpTestServer::Message &message = messages.constFirst();
        EXPECT_TRUE(message.parseError.isEmpty()) << message.parseError.toStdString();
        EXPECT_EQ(message.mailFrom, kFrom);
        // The copy address has to be in the envelope as well as in the Cc header; the header alone
        // delivers nothing.
        EXPECT_EQ(message.recipients, (QStringList{kTo, QStringLiteral("copia@x.pt")}));
        EXPECT_EQ(message.header(QStringLiteral("Subject")), QStringList{QStringLiteral("Guia de Remessa nº 12")});
        EXPECT_EQ(message.header(QStringLiteral("From")), QStringList{kFrom});
        EXPECT_EQ(message.header(QStringLiteral("To")), QStringList{kTo});
        EXPECT_EQ(message.header(QStringLiteral("Cc")), QStringList{QStringLiteral("copia@x.pt")});
        EXPECT_EQ(message.text,
                  QStringLiteral("Exmos. Senhores,\nSegue a guia em anexo.\n.\nCumprimentos, Ωμέγα"));
        ASSERT_EQ(message.attachments.size(), 1);
        EXPECT_EQ(message.attachments.constFirst().fileName, QStringLiteral("Guia_Remessa.pdf"));
        EXPECT_EQ(message.attachments.constFirst().type, QStringLiteral("application/pdf"));
        EXPECT_TRUE(message.attachments.constFirst().data == pdf) << "the attachment arrives byte for byte";
        EXPECT_EQ(message.raw.count("Disposition-Notification-To:"), 1);
        EXPECT_TRUE(message.raw.contains("\r\nDisposition-Notification-To:\"r@x.pt\" <r@x.pt>\r\n"));
    }
}

TEST_F(frmSendMailTest, TheReadReceiptGoesToItsAddressOrElseToTheRecipients)
{
    // One server serves all rows, so its messages add up: the current mail is the last one, and
    // index 1 at the end is that of the second row.
    SmtpTestServer server(SmtpTestServer::Mode::StartTls, kLogin, kPassword);
    useServer(server, SmtpSettings::Security::StartTls);
    struct Row
    {
        const char *name;
        bool asked;
        QString address;
        QString to;
        QByteArray expected; // empty: no receipt header
    };
    const Row rows[] = {
        {"its own address", true, QStringLiteral("r@x.pt"), kTo, "Disposition-Notification-To:\"r@x.pt\" <r@x.pt>"},
        {"the recipients text", true, QString(), QStringLiteral("a@x.pt, b@y.pt"),
         "Disposition-Notification-To:\"a@x.pt, b@y.pt\" <a@x.pt, b@y.pt>"},
        {"not asked", false, QStringLiteral("r@x.pt"), kTo, QByteArray()},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedDialogHost dialogs;
        Mail mail;
        mail.to = row.to;
        mail.receipt = row.asked;
        mail.receiptAddress = row.address;
        // Asserted, because after a failed delivery the last message would be that of the row
        // before, or there would be none.
        ASSERT_EQ(deliver(dialogs, mail).result, 0) << dialogs.shownTexts().join(u'|').toStdString();
        const QByteArray raw = server.messages().constLast().raw;
        if (row.expected.isEmpty()) {
            EXPECT_FALSE(raw.contains("Disposition-Notification-To"));
        } else {
            EXPECT_EQ(raw.count("Disposition-Notification-To"), 1);
            EXPECT_TRUE(raw.contains("\r\n" + row.expected + "\r\n")) << raw.left(600).toStdString();
        }
    }
    EXPECT_EQ(server.messages().at(1).recipients, (QStringList{QStringLiteral("a@x.pt"), QStringLiteral("b@y.pt")}))
        << "one RCPT per address";
}

TEST_F(frmSendMailTest, ABlankSenderStopsBeforeAnyConnection)
{
    SmtpTestServer server(SmtpTestServer::Mode::StartTls, kLogin, kPassword);
    useServer(server, SmtpSettings::Security::StartTls);
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(QStringLiteral("Tem que introduzir um email origem!."), MessageAnswer::Ok);
    Mail mail;
    mail.from = QStringLiteral("   ");
    const Outcome run = deliver(dialogs, mail);
    EXPECT_NE(run.result, 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'|').toStdString();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().constFirst().icon, MessageIcon::Critical);
    EXPECT_EQ(run.status, QStringLiteral("Cancelando Mensagem.."));
    EXPECT_EQ(server.connectionCount(), 0);
    EXPECT_TRUE(server.messages().isEmpty());
}

TEST_F(frmSendMailTest, AWrongPasswordCannotConnect)
{
    SmtpTestServer server(SmtpTestServer::Mode::StartTls, kLogin, kPassword);
    useServer(server, SmtpSettings::Security::StartTls);
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(QStringLiteral("Não foi possível conectar ao servidor!"), MessageAnswer::Ok);
    Mail mail;
    mail.password = QStringLiteral("errada");
    const Outcome run = deliver(dialogs, mail);
    EXPECT_NE(run.result, 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'|').toStdString();
    EXPECT_EQ(dialogs.shown().size(), 1);
    // The server saw the login, so the run failed on the password and not on TLS or the connection
    // before it.
    EXPECT_TRUE(server.authReceived());
    EXPECT_TRUE(server.messages().isEmpty());
}

TEST_F(frmSendMailTest, ThePasswordNeverLeavesWithoutACheckedTlsConnection)
{
    struct Row
    {
        const char *name;
        SmtpTestServer::Mode mode;
        SmtpSettings::Security security;
        bool trustTheServer;
        // Whether the server is reached at all. The row without TLS is expected to stop before
        // connecting, since the settings alone show the conflict; the other two need the
        // connection to find STARTTLS missing or the certificate unknown.
        bool connects;
    };
    const Row rows[] = {
        {"a server without STARTTLS", SmtpTestServer::Mode::Plain, SmtpSettings::Security::StartTls, false, true},
        {"no TLS asked with a login", SmtpTestServer::Mode::Plain, SmtpSettings::Security::None, false, false},
        {"a certificate nobody vouches for", SmtpTestServer::Mode::StartTls, SmtpSettings::Security::StartTls, false,
         true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        SmtpTestServer server(row.mode, kLogin, kPassword);
        ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
        // Written directly: the settings themselves refuse no TLS with a login.
        useServer(server.port(), SmtpSettings::Security::StartTls, row.trustTheServer ? server.caFile() : QString());
        // Overwrites just the security that useServer has stored; a valid set is saved first so
        // that the port and the rest are there.
        ASSERT_TRUE(SettingsStore::setValue(SettingsStore::kMailArea, SmtpSettings::kSection,
                                            QStringLiteral("SMTPSeguranca"), SmtpSettings::securityText(row.security)));
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(QStringLiteral("Não foi possível conectar ao servidor!"), MessageAnswer::Ok);
        const Outcome run = deliver(dialogs, Mail());
        EXPECT_NE(run.result, 0);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'|').toStdString();
        EXPECT_EQ(dialogs.shown().size(), 1);
        EXPECT_FALSE(server.authReceived());
        EXPECT_EQ(server.connectionCount() > 0, row.connects);
        EXPECT_TRUE(server.messages().isEmpty());
    }
}

TEST_F(frmSendMailTest, HostileSubjectsArriveIntactAndInjectNoHeader)
{
    SmtpTestServer server(SmtpTestServer::Mode::StartTls, kLogin, kPassword);
    useServer(server, SmtpSettings::Security::StartTls);
    struct Row
    {
        QString name;
        QString subject;
        QString expected;
    };
    QList<Row> rows;
    for (const HostileInput &input : hostileInputs())
        rows.append({QString::fromLatin1(input.name), input.text, input.text});
    rows.append({QStringLiteral("chinese"), QStringLiteral("船舶代理 \"报告\""), QStringLiteral("船舶代理 \"报告\"")});
    // Text that looks like an encoded word has to be encoded itself, or the reader would decode it
    // and show another subject.
    rows.append({QStringLiteral("encoded-word look-alike"), QStringLiteral("=?UTF-8?B?SGFjaw==?="),
                 QStringLiteral("=?UTF-8?B?SGFjaw==?=")});
    rows.append({QStringLiteral("CR LF and a Bcc"), QStringLiteral("Aviso\r\nBcc: intruso@mal.pt"),
                 QStringLiteral("Aviso Bcc: intruso@mal.pt")});
    rows.append({QStringLiteral("LF and a header"), QStringLiteral("Aviso\nX-Injectado: sim"),
                 QStringLiteral("Aviso X-Injectado: sim")});
    // A CR LF pair becomes one blank and a lone CR another, so CR CR LF gives the two blanks of
    // the expected text.
    rows.append({QStringLiteral("CR and a body"), QStringLiteral("Aviso\r\r\nCorpo falso"),
                 QStringLiteral("Aviso  Corpo falso")});
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        ScriptedDialogHost dialogs;
        Mail mail;
        mail.subject = row.subject;
        mail.text = row.subject;
        ASSERT_EQ(deliver(dialogs, mail).result, 0) << dialogs.shownTexts().join(u'|').toStdString();
        const SmtpTestServer::Message message = server.messages().constLast();
        EXPECT_TRUE(message.parseError.isEmpty()) << message.parseError.toStdString();
        const QStringList subjects = message.header(QStringLiteral("Subject"));
        EXPECT_EQ(subjects.size(), 1);
        EXPECT_EQ(subjects.value(0).toStdString(), row.expected.toStdString());
        EXPECT_TRUE(message.header(QStringLiteral("Bcc")).isEmpty());
        EXPECT_TRUE(message.header(QStringLiteral("X-Injectado")).isEmpty());
        EXPECT_EQ(message.recipients, QStringList{kTo});
        // Headers end at the first empty line. Splitting at LF leaves the CR on each line but the
        // last, so it counts here: a line of 997 characters and its CR just reaches 998, the limit
        // that the mail format sets without counting CR LF.
        for (const QByteArray &line : message.raw.left(message.raw.indexOf("\r\n\r\n")).split('\n'))
            EXPECT_LE(line.size(), 998) << "every header line within the limit";
    }
}

TEST_F(frmSendMailTest, AttachmentsAreTheFilesThatMatchThePattern)
{
    SmtpTestServer server(SmtpTestServer::Mode::StartTls, kLogin, kPassword);
    useServer(server, SmtpSettings::Security::StartTls);
    // 100 Omegas of two bytes each, a blank, a three-byte Chinese character and ".pdf" make 208
    // bytes in UTF-8, long for a header but within the 255 that common Linux file systems allow
    // for a name.
    const QString greek = QString(100, QChar(0x03A9)) + QStringLiteral(" 船.pdf");
    // Some names are there to be left out: "a1.pdf" would match the pattern "a[1].pdf" if brackets
    // were a character class, and it is too long for "?.pdf", where the question mark takes one
    // character.
    const QStringList files = {QStringLiteral("b.PDF"),        QStringLiteral("a.pdf"),
                               QStringLiteral("c.txt"),        QStringLiteral("a1.pdf"),
                               QStringLiteral("a[1].pdf"),     QStringLiteral("O'Neil 50%_x.pdf"),
                               QStringLiteral("...pdf"),       greek};
    // Each file holds its own name, so a received attachment shows whether name and content still
    // belong together.
    for (const QString &name : files)
        writeFile(m_folder.filePath(name), name.toUtf8() + "\r\n.\r\n");

    struct Row
    {
        const char *name;
        QString folder;
        QString pattern;
        QStringList expected;
    };
    // This folder is never created. With a blank pattern the mail goes out all the same; with
    // "*.pdf" below it stops the run.
    const QString missing = m_folder.filePath(QStringLiteral("nao-existe"));
    const Row rows[] = {
        {"a blank pattern never looks at the folder", missing, QStringLiteral("  "), {}},
        {"a pattern that matches nothing", m_folder.path(), QStringLiteral("*.doc"), {}},
        {"wildcards in any case, in name order", m_folder.path(), QStringLiteral("?.pdf"),
         {QStringLiteral("a.pdf"), QStringLiteral("b.PDF")}},
        {"brackets are no wildcard", m_folder.path(), QStringLiteral("a[1].pdf"), {QStringLiteral("a[1].pdf")}},
        {"quote, percent and underscore", m_folder.path(), QStringLiteral("O'Neil 50%_x.pdf"),
         {QStringLiteral("O'Neil 50%_x.pdf")}},
        {"a name that starts with dots", m_folder.path(), QStringLiteral("...pdf"), {QStringLiteral("...pdf")}},
        {"Greek and Chinese", m_folder.path(), greek, {greek}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedDialogHost dialogs;
        Mail mail;
        mail.folder = row.folder;
        mail.pattern = row.pattern;
        ASSERT_EQ(deliver(dialogs, mail).result, 0) << dialogs.shownTexts().join(u'|').toStdString();
        const SmtpTestServer::Message message = server.messages().constLast();
        QStringList names;
        for (const SmtpTestServer::Attachment &attachment : message.attachments) {
            names.append(attachment.fileName);
            EXPECT_EQ(attachment.data, attachment.fileName.toUtf8() + "\r\n.\r\n");
        }
        EXPECT_EQ(names, row.expected);
    }

    // A folder that cannot be listed ends the run before anything is sent.
    const int before = server.connectionCount();
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(QStringLiteral("76\rCaminho Inválido: ") + missing, MessageAnswer::Ok);
    Mail mail;
    mail.folder = missing;
    mail.pattern = QStringLiteral("*.pdf");
    EXPECT_NE(deliver(dialogs, mail).result, 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'|').toStdString();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().constFirst().icon, MessageIcon::Critical);
    EXPECT_EQ(server.connectionCount(), before);
}

TEST_F(frmSendMailTest, CancelStopsASendThatIsWaitingForTheServer)
{
    // A server that accepts the connection and never greets.
    SilentServer silent;
    ASSERT_NE(silent.port(), 0);
    useServer(silent.port(), SmtpSettings::Security::StartTls, QString());
    ScriptedDialogHost dialogs;
    // Set before deliver, which does not return until the run is over; the timer fires from the
    // event loop in the meantime. Half a second gives the run time to reach the wait.
    QTimer::singleShot(500, [] {
        // instance() makes the window when there is none, so isLoaded is asked first, lest a run
        // that ended early get a new window here.
        if (frmSendMail::isLoaded())
            QTest::mouseClick(frmSendMail::instance()->cmdCancelar, Qt::LeftButton);
    });
    const Outcome run = deliver(dialogs, Mail());
    EXPECT_NE(run.result, 0);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'|').toStdString();
    EXPECT_EQ(run.status, QStringLiteral("Cancelando Mensagem.."));
}

} // namespace
} // namespace wk
