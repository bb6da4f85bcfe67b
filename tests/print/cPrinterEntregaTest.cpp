// The hand-over and e-mail endings of cPrinter::Show, against a recorder of
// the data-exchange export and an SMTP test server, on both database engines.
#include "print/cPrinter.h"

#include "PrintMailTestEnv.h"
#include "data/Orbo.h"
#include "platform/ScriptedDialogHost.h"
#include "print/EmailSettings.h"
#include "print/PrintControl.h"
#include "print/frmSendMail.h"
#include "support/FixedClock.h"
#include "support/HostileInputs.h"

#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <optional>

namespace wk {
namespace {

using test::PrintMailTestEnv;

const QString kNaoEnviou = QStringLiteral("Não foi possível enviar o email!");
const QString kNaoConectou = QStringLiteral("Não foi possível conectar ao servidor!");
const QString kNaoAssinou = QStringLiteral("Não foi possível assinar o PDF com o certificado empresa.p12.");
// Ends in a space because the file name follows it. This text and kNaoAssinou are compared as the
// start of a message, since more can come after them.
const QString kNaoCriou = QStringLiteral("Não foi possível criar o ficheiro PDF ");

// One hand-over as the exchange area receives it, with the PDF read while
// the call lasts.
struct Recebido
{
    // The path in strAnexo1 leads nowhere once Show has returned, because the PDF is deleted. That
    // is why the bytes are kept beside it.
    PrintExchange::Documento documento;
    QByteArray pdf;
};

// What the mail sender was handed while it ran.
struct Envio
{
    QByteArray pdf;
    // Listed after the dialog has closed but before Show gets control back, so temporary files
    // that Show deletes later still appear here.
    QStringList onDisk;
    bool certificateOnDisk = false;
    // Stays false when the send dialog never opens, which is how the signing test tells a stopped
    // mail from a sent one.
    bool ran = false;
};

// Drives cPrinter::Show to its two endings. documento and mail produce the call, recordHandOvers
// and mailSender capture what leaves the program while it is still on disk, and expectNothingLeft
// checks the clean-up afterwards. The two recorders keep references to the caller's locals, so
// those locals must outlive each Show that can reach them.
class cPrinterEntregaTest : public PrintMailTestEnv
{
protected:
    // A printed document named `nome` on its own preview window.
    static std::unique_ptr<cPrinter> documento(const QString &nome = QStringLiteral("Guia/Remessa"))
    {
        // The null first argument leaves the printer with its own preview window. A failed init is
        // recorded as a test failure, but the printer is returned all the same.
        auto printer = std::make_unique<cPrinter>();
        QString ecran = QStringLiteral("S");
        EXPECT_EQ(printer->init(nullptr, nome, 1, ecran), 0);
        printer->L(QStringLiteral("Guia de Remessa nº 12"), 20, 10);
        return printer;
    }

    // Show's e-mail ending to `destino` under the file name given.
    static qint32 mail(cPrinter &printer, const std::optional<QString> &nomeFicheiro,
                       const QString &destino = QStringLiteral("cliente@x.pt"))
    {
        // Without a file name the attachment is named after the document. The address counts only
        // for a printer on which ListagemToTCN was not called: a hand-over takes precedence over
        // the e-mail.
        return printer.Show(true, 4, true, nomeFicheiro, destino);
    }

    // Registers an export that stores each document it receives. A test that needs the exchange
    // area to be unavailable leaves this call out.
    void recordHandOvers(QList<Recebido> &recebidos)
    {
        PrintExchange::setDocumentExport([this, &recebidos](const PrintExchange::Documento &documento) {
            EXPECT_TRUE(documento.strAnexo1.startsWith(m_private + u'/')) << documento.strAnexo1.toStdString();
            // The file has to be read here, inside the call, because Show deletes it after the
            // export returns.
            recebidos.append({documento, test::readFile(documento.strAnexo1)});
        });
    }

    // Builds the handler that stands by while the real send dialog works. It takes the PDF at the
    // start, waits for the dialog to close by itself, then looks at the disk. `except` is captured
    // by value and names what the disk listing leaves out, which is the mail server's folder in
    // these tests.
    ScriptedDialogHost::DialogHandler mailSender(Envio &envio, const QString &except)
    {
        return [this, &envio, except](QDialog &dialog) {
            envio.ran = true;
            const QStringList pdfs = QDir(m_private).entryList({QStringLiteral("*.pdf")}, QDir::Files);
            // More than one PDF would make the first entry an arbitrary choice, so the count is
            // checked before one is read.
            EXPECT_EQ(pdfs.size(), 1) << pdfs.join(u' ').toStdString();
            if (!pdfs.isEmpty())
                envio.pdf = test::readFile(QDir(m_private).filePath(pdfs.constFirst()));
            // qWaitFor keeps processing events, so the dialog can go on sending while the test
            // waits. It returns as soon as the dialog is hidden and gives up after 60 seconds.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 60000));
            envio.onDisk = filesOnDisk(except);
            envio.certificateOnDisk = certificateOnDisk();
            // Hands back the dialog's own result, so Show reacts to how the sending really ended
            // and not to a scripted answer.
            return dialog.result();
        };
    }

    // Call it after Show has returned, since temporary files are expected to exist while it runs.
    // The leftover paths are printed on failure.
    void expectNothingLeft(const QString &except = {}) const
    {
        EXPECT_TRUE(filesOnDisk(except).isEmpty()) << filesOnDisk(except).join(u'\n').toStdString();
    }
};

TEST_P(cPrinterEntregaTest, HandsTheDocumentOverWithItsDataAndDeletesThePdf)
{
    // Declared before the printer because the registered export writes into it during Show.
    QList<Recebido> recebidos;
    recordHandOvers(recebidos);
    QTreeWidget lista;
    ScriptedDialogHost dialogs;
    auto printer = documento();
    // The arguments reach the Documento fields checked below in the same order. Of the two flags,
    // the first becomes blnModuloVendedores and the last blnMostraFORM, and they differ so that a
    // swap would be noticed.
    printer->ListagemToTCN(QStringLiteral("DOC"), QStringLiteral("0001"), QStringLiteral("FT"),
                           QStringLiteral("00000012"), QStringLiteral("07-03-2026"), QStringLiteral("Segunda via"),
                           QStringLiteral("C"), true, &lista, QStringLiteral("TCN01"), false);
    // With a destination address as well, the document is only handed over.
    EXPECT_EQ(mail(*printer, std::nullopt), 0);

    ASSERT_EQ(recebidos.size(), 1);
    const PrintExchange::Documento &d = recebidos.constFirst().documento;
    EXPECT_EQ(d.strTipoTransac, QStringLiteral("DOC"));
    EXPECT_EQ(d.strCodigoEntidade, QStringLiteral("0001"));
    EXPECT_EQ(d.strTipoDocumento, QStringLiteral("FT"));
    EXPECT_EQ(d.strNumDocumento, QStringLiteral("00000012"));
    EXPECT_EQ(d.strGDataDocumento, QStringLiteral("07-03-2026"));
    EXPECT_EQ(d.strTexto, QStringLiteral("Segunda via"));
    EXPECT_EQ(d.strCliFor, QStringLiteral("C"));
    EXPECT_TRUE(d.blnModuloVendedores);
    EXPECT_EQ(d.LVW_Lista.data(), &lista);
    // The slash of "Guia/Remessa" becomes a space here. The e-mail ending gives the same document
    // the name "Guia_Remessa.pdf".
    EXPECT_EQ(d.strNomeFicheiro1, QStringLiteral("Guia Remessa.pdf"));
    EXPECT_TRUE(d.strAnexo2.isEmpty());
    EXPECT_TRUE(d.strNomeFicheiro2.isEmpty());
    EXPECT_EQ(d.strCodigoEntidade_TCN, QStringLiteral("TCN01"));
    EXPECT_FALSE(d.blnMostraFORM);
    EXPECT_TRUE(recebidos.constFirst().pdf.startsWith("%PDF"));
    // The export found the file when it read it, so its absence now shows that it was deleted and
    // not that it was never written.
    EXPECT_FALSE(QFile::exists(d.strAnexo1));
    expectNothingLeft();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'|').toStdString();
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();

    // The flag stays until the next init: every Show hands over again.
    EXPECT_EQ(printer->Show(), 0);
    // This second Show passes no address or file name and still adds an entry, so the hand-over
    // does not depend on the arguments.
    EXPECT_EQ(recebidos.size(), 2);
}

TEST_P(cPrinterEntregaTest, AHandOverWithNoExchangeAreaIsReportedAndFails)
{
    ScriptedDialogHost dialogs;
    // No export is registered in this test, so Show has nowhere to deliver the document and must
    // say so in one critical message.
    dialogs.expectMessage(PrintExchange::kExportaIndisponivel, MessageAnswer::Ok);
    auto printer = documento();
    printer->ListagemToTCN(QStringLiteral("DOC"), QStringLiteral("0001"), QStringLiteral("FT"),
                           QStringLiteral("00000012"), QStringLiteral("07-03-2026"));
    // A caller learns of the failure from a result other than 0, whatever the user answers to the
    // message.
    EXPECT_NE(printer->Show(), 0);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().constFirst().icon, MessageIcon::Critical);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    expectNothingLeft();
}

TEST_P(cPrinterEntregaTest, MailsThePdfWithTheCompanysSettingsAndLeavesTheConnectionOpen)
{
    SmtpTestServer server(SmtpTestServer::Mode::StartTls, test::kSmtpLogin, test::kSmtpPassword);
    useServer(server);
    // One mail per row. `recibos` is the number of receipt headers expected in the message, and an
    // empty `assunto` means that no Subject header is expected at all.
    struct Row
    {
        const char *name;
        std::optional<QString> nomeFicheiro;
        QVariant recebeRecibo;
        QString recibo;
        bool semLinha; // no ParamGeral row
        QString anexo;
        int recibos;
        QString assunto;
    };
    const QString assunto = QStringLiteral("Documento da Agência");
    // In the first row the slash turns into an underscore and the accent goes, while the space
    // stays: "Guia/Remessã 1" gives "Guia_Remessa 1.pdf". A receipt needs both the setting at 1
    // and an address that is not blank, so the third and fourth rows each lack one of the two and
    // expect none.
    const Row rows[] = {
        {"named file", QStringLiteral("Guia/Remessã 1"), 1, QStringLiteral("r@x.pt"), false,
         QStringLiteral("Guia_Remessa 1.pdf"), 1, assunto},
        {"blank file name: the document's", QStringLiteral("  "), 1, QStringLiteral("r@x.pt"), false,
         QStringLiteral("Guia_Remessa.pdf"), 1, assunto},
        {"receipt without an address", std::nullopt, 1, QStringLiteral(" "), false,
         QStringLiteral("Guia_Remessa.pdf"), 0, assunto},
        {"no receipt", std::nullopt, 0, QStringLiteral("r@x.pt"), false, QStringLiteral("Guia_Remessa.pdf"), 0,
         assunto},
        {"no ParamGeral row", std::nullopt, 1, QStringLiteral("r@x.pt"), true, QStringLiteral("Guia_Remessa.pdf"), 0,
         QString()},
    };
    // The address of the connection object is kept to compare after each mail. A connection that
    // was closed and replaced would have the same settings but fail that comparison.
    const Connection *principal = Orbo::connPrincipal().get();
    const QString pasta = m_tmp->path() + QStringLiteral("/exportados/");
    // An export folder is remembered beforehand. The mail's temporary PDF must go to the private
    // folder instead, and the setting must read the same after all the rows.
    SettingsStore::setValue(SettingsStore::kProgramArea, QStringLiteral("Exporta"), QStringLiteral("ExportaPDF"), pasta);
    int enviados = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        setParam(QStringLiteral("EMail_RecebeRecibo"), row.recebeRecibo);
        setParam(QStringLiteral("EMail_Recibo"), row.recibo);
        if (row.semLinha) {
            // The delete comes after the two setParam calls, so the receipt values just written
            // are gone as well. This row therefore expects neither receipt nor subject, although
            // it asks for a receipt.
            ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM ParamGeral")));
        }
        ScriptedDialogHost dialogs;
        Envio envio;
        // The handler must be in place before Show runs, because Show opens the send dialog and
        // does not return until it is finished.
        dialogs.onDialog(mailSender(envio, serverFolder(server)));
        auto printer = documento();
        EXPECT_EQ(mail(*printer, row.nomeFicheiro), 0);
        EXPECT_EQ(printer->previewWindow(), nullptr) << "the preview is unloaded";
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'|').toStdString();
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_FALSE(frmSendMail::isLoaded());
        // These are the files seen while the mail was going out. Those left afterwards are checked
        // separately by expectNothingLeft.
        for (const QString &path : envio.onDisk)
            EXPECT_TRUE(path.startsWith(m_private + u'/')) << path.toStdString();
        expectNothingLeft(serverFolder(server));
        EXPECT_EQ(Orbo::connPrincipal().get(), principal);
        EXPECT_TRUE(principal->isOpen());

        const QList<SmtpTestServer::Message> messages = server.messages();
        // The server keeps its messages across the rows, so the count grows by one each time, from
        // 1 to 5, and the last message is the one this row sent.
        ASSERT_EQ(messages.size(), ++enviados);
        const SmtpTestServer::Message &message = messages.constLast();
        EXPECT_EQ(message.mailFrom, test::kSmtpFrom);
        EXPECT_EQ(message.recipients, QStringList{QStringLiteral("cliente@x.pt")});
        // The header lookup returns a list, and an empty list stands for a header that is absent,
        // not for one with an empty value.
        EXPECT_EQ(message.header(QStringLiteral("Subject")),
                  row.assunto.isEmpty() ? QStringList() : QStringList{row.assunto});
        if (!row.semLinha) {
            EXPECT_EQ(message.text, QStringLiteral("Exmos. Senhores,\nSegue o documento em anexo."));
        }
        // The first count looks for the header with the expected address and the next for the
        // header with any address. Equal counts mean that no receipt is requested for someone
        // else.
        EXPECT_EQ(message.raw.count("Disposition-Notification-To:\"r@x.pt\" <r@x.pt>"), row.recibos);
        EXPECT_EQ(message.raw.count("Disposition-Notification-To:"), row.recibos);
        ASSERT_EQ(message.attachments.size(), 1);
        EXPECT_EQ(message.attachments.constFirst().fileName, row.anexo);
        EXPECT_TRUE(envio.pdf.startsWith("%PDF"));
        // Compared inside EXPECT_TRUE, so a mismatch prints the sentence and not two whole PDFs.
        EXPECT_TRUE(message.attachments.constFirst().data == envio.pdf) << "the PDF arrives byte for byte";
    }
    EXPECT_EQ(SettingsStore::value(SettingsStore::kProgramArea, QStringLiteral("Exporta"), QStringLiteral("ExportaPDF")),
              pasta)
        << "the export dialog's folder is remembered still";
}

TEST_P(cPrinterEntregaTest, AFailedSendIsReportedAndShowFails)
{
    SmtpTestServer server(SmtpTestServer::Mode::StartTls, test::kSmtpLogin, test::kSmtpPassword);
    // Only the password is wrong, so the server is reached but refuses the login. That refusal is
    // still reported with the connection message.
    useServer(server, test::kSmtpFrom, QStringLiteral("errada"));
    ScriptedDialogHost dialogs;
    Envio envio;
    // The send dialog does open in this case. The failure happens while it runs, and its result is
    // what reaches Show.
    dialogs.onDialog(mailSender(envio, serverFolder(server)));
    dialogs.expectMessage(kNaoConectou, MessageAnswer::Ok);
    dialogs.expectMessage(kNaoEnviou, MessageAnswer::Ok);
    auto printer = documento();
    EXPECT_NE(mail(*printer, std::nullopt), 0);
    // The order matters: the connection error is shown first, and the general message that the
    // e-mail was not sent follows it.
    EXPECT_EQ(dialogs.shownTexts(), (QStringList{kNaoConectou, kNaoEnviou}));
    for (const MessageRequest &shown : dialogs.shown())
        EXPECT_EQ(shown.icon, MessageIcon::Critical);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_TRUE(server.messages().isEmpty());
    // A failed send must leave the main database connection open, just as a successful one does.
    EXPECT_TRUE(Orbo::connPrincipal()->isOpen());
    expectNothingLeft(serverFolder(server));
}

TEST_P(cPrinterEntregaTest, SigningAskedSignsInMemoryOrStopsTheMail)
{
    SmtpTestServer server(SmtpTestServer::Mode::StartTls, test::kSmtpLogin, test::kSmtpPassword);
    useServer(server);
    struct Row
    {
        const char *name;
        QString nome;         // the certificate's name
        QString password;
        bool semCertificado;  // the certificate column empty
        QStringList verdicts; // of the PDF received; none: nothing sent
        QString message;      // the start of the failure shown
        QByteArray certificado = {}; // the test certificate when empty
        QDateTime agora = {};        // the program's clock; the real one when invalid
    };
    const QStringList valid{QStringLiteral("Signature is Valid.")};
    // The last three rows use a certificate valid during 2020 and move the clock around it: 1
    // March 2021 is too late, 1 June 2019 too early, and 1 June 2020 falls inside. A blank
    // certificate name is no error: the mail goes out unsigned.
    const Row rows[] = {
        {"signed", QStringLiteral("empresa.p12"), test::kCertPassword, false, valid, QString()},
        {"blank name: unsigned", QStringLiteral("  "), test::kCertPassword, false, QStringList(), QString()},
        {"wrong password", QStringLiteral("empresa.p12"), QStringLiteral("errada"), false, {}, kNaoAssinou},
        {"no certificate stored", QStringLiteral("empresa.p12"), test::kCertPassword, true, {}, kNaoAssinou},
        {"certificate expired", QStringLiteral("empresa.p12"), test::kCertPassword, false, {},
         kNaoAssinou + QStringLiteral("\nO certificado expirou: era válido de 01-01-2020 a 31-12-2020."),
         certificado2020(), QDateTime(QDate(2021, 3, 1), QTime(9, 0), Qt::UTC)},
        {"certificate not yet valid", QStringLiteral("empresa.p12"), test::kCertPassword, false, {},
         kNaoAssinou + QStringLiteral("\nO certificado ainda não é válido: é válido de 01-01-2020 a 31-12-2020."),
         certificado2020(), QDateTime(QDate(2019, 6, 1), QTime(9, 0), Qt::UTC)},
        {"certificate within its dates", QStringLiteral("empresa.p12"), test::kCertPassword, false, valid, QString(),
         certificado2020(), QDateTime(QDate(2020, 6, 1), QTime(9, 0), Qt::UTC)},
    };
    int enviados = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        askSigning(row.nome, row.password, row.certificado);
        // Local to the loop body, so a clock set for one row is gone before the next. Rows without
        // a date leave it empty.
        std::optional<test::FixedClock> clock;
        if (row.agora.isValid())
            clock.emplace(row.agora);
        // A null value typed as a byte array empties the column. It follows askSigning so that the
        // name and password remain and only the certificate itself is missing.
        if (row.semCertificado)
            setParam(QStringLiteral("EMail_FicheiroCertificado"), QVariant(QMetaType(QMetaType::QByteArray)));
        // A file of that name already in the temporary folder is not trusted.
        QFile stale(QDir(m_private).filePath(QStringLiteral("empresa.p12")));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        // If signing read this file instead of the stored certificate, the rows that expect a
        // valid signature would fail.
        stale.write("não é um certificado");
        stale.close();

        ScriptedDialogHost dialogs;
        Envio envio;
        // Whether a mail is expected depends on the message, not on the verdicts: the unsigned row
        // has no verdicts either, yet it is sent.
        const bool sends = row.message.isEmpty();
        if (sends)
            dialogs.onDialog(mailSender(envio, serverFolder(server)));
        else
            dialogs.expectMessage(MessageAnswer::Ok);
        auto printer = documento();
        const qint32 result = mail(*printer, std::nullopt);
        // The planted file has to go before the leftovers are counted, or it would be taken for
        // one that Show left behind.
        QFile::remove(stale.fileName());
        EXPECT_EQ(result == 0, sends);
        // In the rows that fail, the send dialog must not even open: signing is settled before any
        // sending begins.
        EXPECT_EQ(envio.ran, sends);
        EXPECT_FALSE(envio.certificateOnDisk);
        EXPECT_FALSE(certificateOnDisk());
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        expectNothingLeft(serverFolder(server));
        if (!sends) {
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_EQ(dialogs.shown().constFirst().icon, MessageIcon::Critical);
            EXPECT_TRUE(dialogs.shown().constFirst().text.startsWith(row.message))
                << dialogs.shown().constFirst().text.toStdString();
            // The count stays where the last successful row left it. The first two rows send, so
            // the four failing ones each expect 2, and the final row brings it to 3.
            EXPECT_EQ(server.messages().size(), enviados) << "no unsigned PDF leaves";
            // The last message on the server belongs to an earlier row here, so the checks below
            // would look at the wrong PDF.
            continue;
        }
        const QList<SmtpTestServer::Message> messages = server.messages();
        ASSERT_EQ(messages.size(), ++enviados);
        ASSERT_EQ(messages.constLast().attachments.size(), 1);
        const QByteArray pdf = messages.constLast().attachments.constFirst().data;
        EXPECT_TRUE(pdf == envio.pdf);
        // The signature is verified on the bytes the server received, so damage on the way would
        // show as well. An unsigned PDF gives an empty list.
        EXPECT_EQ(test::signatureVerdicts(pdf), row.verdicts);
    }
}

TEST_P(cPrinterEntregaTest, WithoutTheSmtpSettingsNothingIsSent)
{
    SmtpTestServer server(SmtpTestServer::Mode::StartTls, test::kSmtpLogin, test::kSmtpPassword);
    // A sender made only of spaces counts as missing, the same as an empty one.
    for (const QString &from : {QString(), QStringLiteral("   ")}) {
        SCOPED_TRACE(from.isEmpty() ? "no sender" : "blank sender");
        useServer(server, from);
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(EmailSettings::kSmtpPorConfigurar, MessageAnswer::Ok);
        auto printer = documento();
        EXPECT_NE(mail(*printer, std::nullopt), 0);
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown().constFirst().icon, MessageIcon::Critical);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        expectNothingLeft(serverFolder(server));
    }
    // No connection at all was made, so the settings are checked before the server is contacted.
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST_P(cPrinterEntregaTest, APdfThatCannotBeWrittenIsNeitherHandedOverNorMailed)
{
    SmtpTestServer server(SmtpTestServer::Mode::StartTls, test::kSmtpLogin, test::kSmtpPassword);
    useServer(server);
    QList<Recebido> recebidos;
    recordHandOvers(recebidos);
    // The private folder's name taken by a plain file: no temporary file can be made.
    ASSERT_TRUE(QDir(m_private).removeRecursively());
    // With a file under the folder's name, the folder cannot be created again, so the failure
    // lasts for both passes of the loop.
    QFile blocker(m_private);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // Both passes call mail with the same address. Only ListagemToTCN makes the first one a
    // hand-over.
    for (const bool handOver : {true, false}) {
        SCOPED_TRACE(handOver ? "hand-over" : "e-mail");
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(MessageAnswer::Ok);
        auto printer = documento();
        if (handOver)
            printer->ListagemToTCN(QStringLiteral("DOC"), QStringLiteral("0001"), QStringLiteral("FT"),
                                   QStringLiteral("00000012"), QStringLiteral("07-03-2026"));
        EXPECT_NE(mail(*printer, std::nullopt), 0);
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown().constFirst().icon, MessageIcon::Critical);
        // The message names the file the recipient would have seen, so the two endings differ: a
        // space replaces the slash for the hand-over, an underscore for the e-mail.
        EXPECT_TRUE(dialogs.shown().constFirst().text.startsWith(
            kNaoCriou + (handOver ? QStringLiteral("Guia Remessa.pdf") : QStringLiteral("Guia_Remessa.pdf"))))
            << dialogs.shown().constFirst().text.toStdString();
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
    // Checked once after both passes: the export was never called and the server never contacted.
    EXPECT_TRUE(recebidos.isEmpty());
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST_P(cPrinterEntregaTest, HostileNamesStayInThePrivateFolderAndArriveIntact)
{
    SmtpTestServer server(SmtpTestServer::Mode::StartTls, test::kSmtpLogin, test::kSmtpPassword);
    useServer(server);
    QList<Recebido> recebidos;
    recordHandOvers(recebidos);
    QStringList names = hostileTexts();
    // Adds a relative path with characters that file names cannot hold on Windows, a name of 300
    // accented letters, and the name of the parent folder.
    names << QStringLiteral("../../Guia: \"a\"/b*?<>|\\c") << QString(300, u'ç') << QStringLiteral("..");
    int enviados = 0;
    for (const QString &name : names) {
        SCOPED_TRACE(name.left(40).toStdString());
        // The same text serves as subject and as document name, so one mail tests both the header
        // and the attachment's file name.
        setParam(QStringLiteral("EMail_Assunto"), name);
        ScriptedDialogHost dialogs;
        Envio envio;
        dialogs.onDialog(mailSender(envio, serverFolder(server)));
        auto printer = documento(name);
        EXPECT_EQ(mail(*printer, std::nullopt), 0);
        for (const QString &path : envio.onDisk)
            EXPECT_TRUE(path.startsWith(m_private + u'/')) << path.toStdString();
        // TiraAcentos changes its argument, so it works on a copy and `name` stays intact for the
        // comparisons that follow.
        QString tirado = name;
        Orbo::TiraAcentos(tirado);
        const QList<SmtpTestServer::Message> messages = server.messages();
        ASSERT_EQ(messages.size(), ++enviados);
        // One Subject header is expected, equal to the name character for character, without the
        // changes made for the file name.
        EXPECT_EQ(messages.constLast().header(QStringLiteral("Subject")), QStringList{name});
        ASSERT_EQ(messages.constLast().attachments.size(), 1);
        EXPECT_EQ(messages.constLast().attachments.constFirst().fileName,
                  EDiv::CheckFileName(tirado) + QStringLiteral(".pdf"));

        // A second printer is needed because the first has had its preview unloaded by the mail,
        // and because ListagemToTCN would have turned that mail into a hand-over.
        auto outro = documento(name);
        outro->ListagemToTCN(QStringLiteral("DOC"), QStringLiteral("0001"), QStringLiteral("FT"),
                             QStringLiteral("1"), QStringLiteral("07-03-2026"));
        EXPECT_EQ(outro->Show(), 0);
        // The list grows over all the names, so the entry of this round is the last one.
        ASSERT_FALSE(recebidos.isEmpty());
        EXPECT_EQ(recebidos.constLast().documento.strNomeFicheiro1, EDiv::CheckFileName(name) + QStringLiteral(".pdf"));
        EXPECT_TRUE(recebidos.constLast().pdf.startsWith("%PDF"));
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        expectNothingLeft(serverFolder(server));
    }
}

// Supplies the engine parameter for the TEST_P cases above. Without an instantiation gtest has
// nothing to run them with.
WK_DB_ENGINES(cPrinterEntregaTest);

} // namespace
} // namespace wk
