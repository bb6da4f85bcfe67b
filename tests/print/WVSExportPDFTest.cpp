// The export dialog: its disk and e-mail exports, refusals, remembered
// settings and hand-over to the file-sending form, against an SMTP test
// server on both database engines.
#include "print/WVSExportPDF.h"

#include "DocumentsFolder.h"
#include "PrintMailTestEnv.h"
#include "platform/ScriptedDialogHost.h"
#include "print/EmailSettings.h"
#include "print/PrintControl.h"
#include "print/WVSPrint.h"
#include "print/cPrinter.h"
#include "print/frmSendMail.h"
#include "support/FixedClock.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

namespace wk {
namespace {

using test::DocumentsFolder;
using test::PrintMailTestEnv;

// Clicks an option on its round mark, as the user does.
void escolhe(QRadioButton *option)
{
    // A click in the middle of a wide option may fall on the empty space beyond its label, where
    // it has no effect; six pixels from the left edge is on the mark.
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
}

// What the mail sender's window saw while it ran.
struct Sent
{
    QByteArray pdf;        // the temporary PDF as it was handed to the sender
    QStringList onDisk;    // every file on disk while it ran
    short result = -1;
    // Stays false when the sender's window never opened, which the tests for early failures rely
    // on.
    bool ran = false;
};

class WVSExportPDFTest : public PrintMailTestEnv
{
protected:
    // The document and its preview go before the environment they were made in is taken down.
    void TearDown() override
    {
        m_printer.reset();
        PrintMailTestEnv::TearDown();
    }

    // A two-page document named `nome`, ended, on its own preview window.
    PrintControl *documento(const QString &nome = QStringLiteral("Guia/Remessa"))
    {
        // Replaces, and so destroys, the printer of an earlier call: a PrintControl pointer
        // returned before must not be used after a second call. The slash in the default name is
        // there on purpose, since it cannot stand in a file name and the dialog has to replace it.
        m_printer = std::make_unique<cPrinter>();
        QString ecran = QStringLiteral("S");
        EXPECT_EQ(m_printer->init(nullptr, nome, 1, ecran), 0);
        m_printer->L(QStringLiteral("Guia de Remessa nº 12"), 20, 10);
        m_printer->PNP();
        m_printer->L(QStringLiteral("Segunda página"), 20, 10);
        // The document is ended before the control is handed out, so the dialog exports finished
        // pages.
        m_printer->VSPrinter()->endDoc();
        return m_printer->VSPrinter();
    }

    // Runs the dialog on the control; `work` drives it while it is up.
    static void exporta(ScriptedDialogHost &dialogs, PrintControl *vp, std::function<void(WVSExportPDF &)> work)
    {
        // ShowExport returns after the dialog has closed, so the handler may hold these locals by
        // reference. The flag catches the case where no dialog came up, when the checks inside
        // `work` would be skipped without a sound.
        bool shown = false;
        dialogs.onDialog([&](QDialog &dialog) {
            shown = true;
            auto *window = qobject_cast<WVSExportPDF *>(&dialog);
            EXPECT_NE(window, nullptr);
            if (window)
                work(*window);
            return dialog.result();
        });
        WVSExportPDF::ShowExport(vp);
        EXPECT_TRUE(shown);
    }

    // The mail sender's window, waited for, with what it was given.
    ScriptedDialogHost::DialogHandler mailSender(Sent &sent, const QString &except)
    {
        // Returns a handler to be queued before the export button is pressed. It keeps a reference
        // to `sent`, which must outlive the export, but its own copy of `except`.
        return [this, &sent, except](QDialog &dialog) {
            sent.ran = true;
            // The PDF is read before the wait, as the export deletes it once the mail is out.
            // Exactly one may be there; a second would be a leftover of an earlier export.
            const QStringList pdfs = QDir(m_private).entryList({QStringLiteral("*.pdf")}, QDir::Files);
            EXPECT_EQ(pdfs.size(), 1) << pdfs.join(u' ').toStdString();
            if (!pdfs.isEmpty())
                sent.pdf = test::readFile(QDir(m_private).filePath(pdfs.constFirst()));
            // The window is not clicked but left to finish by itself, for at most 60000 ms.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 60000));
            // Taken while the sender's dialog call has not yet returned, so the temporary PDF is
            // still on disk and its place can be checked.
            sent.onDisk = filesOnDisk(except);
            return dialog.result();
        };
    }

    // Owns the document behind the pointer that documento returns.
    std::unique_ptr<cPrinter> m_printer;
};

TEST_P(WVSExportPDFTest, ExportsToDiskAndRemembersTheFolderAndTheRecipients)
{
    QTemporaryDir target;
    const DocumentsFolder documents;
    PrintControl *vp = documento();
    ScriptedDialogHost dialogs;

    // The first export proposes the user's documents folder.
    exporta(dialogs, vp, [&](WVSExportPDF &window) {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Selecione o Destino :"));
        EXPECT_TRUE(window.optDisco->isChecked());
        // Folder plus document name, with the slash turned into a blank: "Guia/Remessa" gives
        // "Guia Remessa.pdf".
        EXPECT_EQ(window.lblPath->text(), documents.path() + QStringLiteral("/Guia Remessa.pdf"));
        EXPECT_FALSE(window.chkEnviarTCN->isVisibleTo(&window)) << "the company has no exchange code";
        EXPECT_TRUE(window.cmdPath->isEnabled());
        EXPECT_FALSE(window.txtMail->isEnabled());
        EXPECT_FALSE(window.cmdPM->isEnabled());
        EXPECT_FALSE(window.cmdMailKelmGest->isEnabled());
        // Set while the box is disabled and the export goes to disk; the second export below shows
        // that the recipients are remembered all the same.
        window.txtMail->setText(QStringLiteral("a@x.pt, b@x.pt"));

        // The file dialog proposes the cleaned name; the choice fills the label.
        dialogs.onDialog([&](QDialog &dialog) {
            auto *files = qobject_cast<QFileDialog *>(&dialog);
            EXPECT_NE(files, nullptr);
            if (!files)
                return int(QDialog::Rejected);
            EXPECT_EQ(files->windowTitle(), QStringLiteral("Indique o Ficheiro a Exportar:"));
            EXPECT_EQ(files->nameFilters(), QStringList{QStringLiteral("Adobe Acrobat (*.pdf)")});
            // "fileNameEdit" is the name Qt gives the input line of its own file dialog; a native
            // dialog has no such child.
            auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            EXPECT_NE(name, nullptr);
            if (!name)
                return int(QDialog::Rejected);
            EXPECT_EQ(name->text(), QStringLiteral("Guia Remessa.pdf"));
            files->setDirectory(target.path());
            // accept is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the cast changes the access and QFileDialog's version still runs.
            static_cast<QDialog *>(files)->accept();
            return files->result();
        });
        QTest::mouseClick(window.cmdPath, Qt::LeftButton);
        EXPECT_EQ(window.lblPath->text(), target.filePath(QStringLiteral("Guia Remessa.pdf")));
        // The end message comes up within the click below, so its answer must be queued first.
        dialogs.expectMessage(WVSExportPDF::kTerminada, MessageAnswer::Ok);
        QTest::mouseClick(window.cmdExportar, Qt::LeftButton);
        EXPECT_FALSE(window.isVisible());
    });
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().constFirst().icon, MessageIcon::Information);
    // A PDF file begins with the characters %PDF, so this proves that a document was written and
    // not an empty file.
    EXPECT_TRUE(test::readFile(target.filePath(QStringLiteral("Guia Remessa.pdf"))).startsWith("%PDF"));

    // The next export proposes that folder and those recipients.
    exporta(dialogs, vp, [&](WVSExportPDF &window) {
        // Folder and file name have separate sources: the folder is remembered, while the name is
        // built from the document each time.
        EXPECT_EQ(window.lblPath->text(), target.filePath(QStringLiteral("Guia Remessa.pdf")));
        EXPECT_EQ(window.txtMail->text(), QStringLiteral("a@x.pt, b@x.pt"));
        QTest::mouseClick(window.cmdCancelar, Qt::LeftButton);
    });
    // The folder is stored with its closing slash and without the file name.
    EXPECT_EQ(SettingsStore::value(SettingsStore::kProgramArea, QStringLiteral("Exporta"), QStringLiteral("ExportaPDF")),
              target.path() + u'/');
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Where the program is installed the user cannot write: a first export is
// proposed in the user's documents folder, and written there by "&Exportar"
// alone; without such a folder, in the home folder.
TEST_P(WVSExportPDFTest, TheFirstExportIsProposedInTheUsersDocumentsFolder)
{
    PrintControl *vp = documento();
    {
        // The block ends the life of this folder before the case without one begins.
        const DocumentsFolder documents;
        ScriptedDialogHost dialogs;
        exporta(dialogs, vp, [&](WVSExportPDF &window) {
            EXPECT_EQ(window.lblPath->text(), documents.path() + QStringLiteral("/Guia Remessa.pdf"));
            dialogs.expectMessage(WVSExportPDF::kTerminada, MessageAnswer::Ok);
            QTest::mouseClick(window.cmdExportar, Qt::LeftButton);
        });
        EXPECT_TRUE(test::readFile(documents.path() + QStringLiteral("/Guia Remessa.pdf")).startsWith("%PDF"));
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
    // The export above has stored its folder. Unless that is removed, it would be proposed again
    // and the fallback to the home folder never reached.
    ASSERT_TRUE(SettingsStore::removeSection(SettingsStore::kProgramArea, QStringLiteral("Exporta")));
    const DocumentsFolder missing(false);
    ScriptedDialogHost dialogs;
    exporta(dialogs, vp, [&](WVSExportPDF &window) {
        EXPECT_EQ(window.lblPath->text(), QDir::homePath() + QStringLiteral("/Guia Remessa.pdf"));
        QTest::mouseClick(window.cmdCancelar, Qt::LeftButton);
    });
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(WVSExportPDFTest, RefusalsKeepTheDialogOpen)
{
    PrintControl *vp = documento();
    struct Row
    {
        const char *name;
        bool mail;
        QString typed; // the path label or the recipients
        QString message;
        QString title;
    };
    // An empty title means that the title is not checked; the row without a path has none to
    // compare.
    const Row rows[] = {
        {"no path", false, QStringLiteral("   "), WVSExportPDF::kSemLocalizacao, QString()},
        {"no recipients", true, QString(), WVSExportPDF::kSemDestinatario, QStringLiteral("Atenção:")},
        {"blank recipients", true, QStringLiteral("   "), WVSExportPDF::kSemDestinatario,
         QStringLiteral("Atenção:")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedDialogHost dialogs;
        exporta(dialogs, vp, [&](WVSExportPDF &window) {
            if (row.mail) {
                escolhe(window.optMail);
                EXPECT_TRUE(window.optMail->isChecked());
                EXPECT_TRUE(window.txtMail->isEnabled());
                EXPECT_FALSE(window.cmdPath->isEnabled());
                window.txtMail->setText(row.typed);
                // The focus is moved away from the recipients box first, so that finding it there
                // after the refusal proves that the dialog put it back.
                window.cmdExportar->setFocus();
            } else {
                window.lblPath->setText(row.typed);
            }
            dialogs.expectMessage(row.message, MessageAnswer::Ok);
            QTest::mouseClick(window.cmdExportar, Qt::LeftButton);
            EXPECT_TRUE(window.isVisible());
            if (row.mail) {
                EXPECT_EQ(window.focusWidget(), window.txtMail);
            }
            QTest::mouseClick(window.cmdCancelar, Qt::LeftButton);
        });
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown().constFirst().icon, MessageIcon::Exclamation);
        if (!row.title.isEmpty()) {
            EXPECT_EQ(dialogs.shown().constFirst().title, row.title);
        }
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
    // The refusals come before a PDF is made, in the e-mail rows too, so not even a temporary file
    // may be left.
    EXPECT_TRUE(filesOnDisk().isEmpty()) << filesOnDisk().join(u'\n').toStdString();
}

TEST_P(WVSExportPDFTest, MailsTheDocumentWithTheCompanysSubjectTextAndReceipt)
{
    SmtpTestServer server(SmtpTestServer::Mode::StartTls, test::kSmtpLogin, test::kSmtpPassword);
    useServer(server);
    PrintControl *vp = documento();
    ScriptedDialogHost dialogs;
    Sent sent;
    exporta(dialogs, vp, [&](WVSExportPDF &window) {
        escolhe(window.optMail);
        window.txtMail->setText(QStringLiteral(" cliente@x.pt "));
        // Both answers are queued in the order in which they are needed: the sender's window
        // first, the end message once the mail has gone.
        dialogs.onDialog(mailSender(sent, serverFolder(server)));
        dialogs.expectMessage(WVSExportPDF::kTerminada, MessageAnswer::Ok);
        QTest::mouseClick(window.cmdExportar, Qt::LeftButton);
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    ASSERT_TRUE(sent.ran);
    EXPECT_EQ(dialogs.shownTexts(), QStringList{WVSExportPDF::kTerminada});
    // While the mail is sent, each file found outside the server's own folder has to lie below the
    // private folder.
    for (const QString &path : sent.onDisk)
        EXPECT_TRUE(path.startsWith(m_private + u'/')) << path.toStdString();

    const QList<SmtpTestServer::Message> messages = server.messages();
    ASSERT_EQ(messages.size(), 1);
    const SmtpTestServer::Message &message = messages.constFirst();
    // The recipients were typed with a blank on either side, and the server must get the bare
    // address. The stored setting checked at the end keeps the blanks as typed.
    EXPECT_EQ(message.recipients, QStringList{QStringLiteral("cliente@x.pt")});
    EXPECT_EQ(message.header(QStringLiteral("Subject")), QStringList{QStringLiteral("Documento da Agência")});
    EXPECT_EQ(message.text, QStringLiteral("Exmos. Senhores,\nSegue o documento em anexo."));
    // Counted in the raw message, so a missing receipt request fails as much as a doubled one.
    EXPECT_EQ(message.raw.count("Disposition-Notification-To:\"r@x.pt\" <r@x.pt>"), 1);
    ASSERT_EQ(message.attachments.size(), 1);
    // The attachment's name has an underscore where the file on disk has a blank: "Guia/Remessa"
    // becomes "Guia_Remessa.pdf" here and "Guia Remessa.pdf" there.
    EXPECT_EQ(message.attachments.constFirst().fileName, QStringLiteral("Guia_Remessa.pdf"));
    EXPECT_TRUE(sent.pdf.startsWith("%PDF"));
    // Compared with the copy that the handler took during the sending, as the file itself is gone
    // by now.
    EXPECT_TRUE(message.attachments.constFirst().data == sent.pdf) << "the PDF arrives byte for byte";
    EXPECT_TRUE(filesOnDisk(serverFolder(server)).isEmpty()) << "the temporary PDF is deleted";
    // The recipients are remembered at every press.
    EXPECT_EQ(SettingsStore::value(SettingsStore::kProgramArea, QStringLiteral("WVSExportPDF"), QStringLiteral("Mail")),
              QStringLiteral(" cliente@x.pt "));
}

TEST_P(WVSExportPDFTest, AFailedStepIsReportedAndTheExportStops)
{
    SmtpTestServer server(SmtpTestServer::Mode::StartTls, test::kSmtpLogin, test::kSmtpPassword);
    struct Row
    {
        const char *name;
        QString from;          // the configured sender
        QString smtpPassword;  // the configured SMTP password
        QString certPassword;  // empty: no signing asked
        bool mailSenderRuns;
        QStringList messages;
        QByteArray certificado = {}; // the test certificate when empty
        QDateTime agora = {};        // the program's clock; the real one when invalid
    };
    const QString naoAssinou = QStringLiteral("Não foi possível assinar o PDF com o certificado empresa.p12.");
    // The rows fail at different stages. A missing sender and a signing failure stop the export
    // before the mail window opens; a wrong SMTP password is noticed only once that window is
    // talking to the server. The last certificate is valid through 2020, and the clock is set to
    // the first day of 2023, so it has expired whatever the real date is.
    const Row rows[] = {
        {"no sender", QString(), test::kSmtpPassword, QString(), false, {EmailSettings::kSmtpPorConfigurar}},
        {"blank sender", QStringLiteral("  "), test::kSmtpPassword, QString(), false,
         {EmailSettings::kSmtpPorConfigurar}},
        {"wrong login", test::kSmtpFrom, QStringLiteral("errada"), QString(), true,
         {QStringLiteral("Não foi possível conectar ao servidor!")}},
        {"certificate refused", test::kSmtpFrom, test::kSmtpPassword, QStringLiteral("errada"), false,
         {naoAssinou}},
        {"certificate expired", test::kSmtpFrom, test::kSmtpPassword, test::kCertPassword, false,
         {naoAssinou + QStringLiteral("\nO certificado expirou: era válido de 01-01-2020 a 31-12-2020.")},
         certificado2020(), QDateTime(QDate(2023, 1, 1), QTime(0, 0), Qt::UTC)},
    };
    PrintControl *vp = documento();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Writes the whole mail setup anew for each row, so the wrong sender or password of one
        // row does not carry over into the next.
        useServer(server, row.from, row.smtpPassword);
        // The last two rows are the ones that ask for signing, and the loop has no separate step
        // to withdraw it. A new row without signing therefore belongs before them.
        if (!row.certPassword.isEmpty())
            askSigning(QStringLiteral("empresa.p12"), row.certPassword, row.certificado);
        std::optional<test::FixedClock> clock;
        // The fixed clock lives for one turn of the loop; rows without a date run on the real
        // time.
        if (row.agora.isValid())
            clock.emplace(row.agora);
        ScriptedDialogHost dialogs;
        Sent sent;
        exporta(dialogs, vp, [&](WVSExportPDF &window) {
            escolhe(window.optMail);
            window.txtMail->setText(QStringLiteral("cliente@x.pt"));
            if (row.mailSenderRuns)
                dialogs.onDialog(mailSender(sent, serverFolder(server)));
            // Just the answer is scripted here. The texts are compared afterwards by their
            // beginning, because a message may go on with details after the expected words.
            for (int i = 0; i < row.messages.size(); ++i)
                dialogs.expectMessage(MessageAnswer::Ok);
            QTest::mouseClick(window.cmdExportar, Qt::LeftButton);
            // A failed step closes the dialog, unlike the refusals for missing input, which keep
            // it open.
            EXPECT_FALSE(window.isVisible());
        });
        EXPECT_EQ(sent.ran, row.mailSenderRuns);
        ASSERT_EQ(dialogs.shown().size(), row.messages.size()) << dialogs.shownTexts().join(u'|').toStdString();
        for (int i = 0; i < row.messages.size(); ++i) {
            EXPECT_TRUE(dialogs.shown().at(i).text.startsWith(row.messages.at(i)))
                << dialogs.shown().at(i).text.toStdString();
            EXPECT_EQ(dialogs.shown().at(i).icon, MessageIcon::Critical);
        }
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_TRUE(filesOnDisk(serverFolder(server)).isEmpty());
    }
    // Checked once for all rows: the server ran throughout, even for the rows that stopped early,
    // and must not have taken a single mail.
    EXPECT_TRUE(server.messages().isEmpty());
    EXPECT_FALSE(certificateOnDisk());
}

TEST_P(WVSExportPDFTest, APdfThatCannotBeWrittenToDiskIsReported)
{
    PrintControl *vp = documento();
    ScriptedDialogHost dialogs;
    // The folder in this path does not exist, so creating the file fails.
    const QString path = m_tmp->filePath(QStringLiteral("não-existe/Guia.pdf"));
    exporta(dialogs, vp, [&](WVSExportPDF &window) {
        window.lblPath->setText(path);
        dialogs.expectMessage(MessageAnswer::Ok);
        QTest::mouseClick(window.cmdExportar, Qt::LeftButton);
    });
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().constFirst().icon, MessageIcon::Critical);
    // The message has to name the full path, so the user can tell which file was not written.
    EXPECT_TRUE(dialogs.shown().constFirst().text.startsWith(QStringLiteral("Não foi possível criar o ficheiro PDF ")
                                                             + path))
        << dialogs.shown().constFirst().text.toStdString();
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(WVSExportPDFTest, SendByTcnOpensTheFileSendingFormOnTheWrittenFile)
{
    // An exchange code for the company is what makes the tick box visible; the first test, without
    // one, finds it hidden.
    ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO TarvoComNet_Config (Codigo) VALUES ('AG01')")));
    QTemporaryDir target;
    const QString path = target.filePath(QStringLiteral("Guia Remessa.pdf"));
    PrintControl *vp = documento();

    // With no file-sending form installed the PDF stays written.
    {
        ScriptedDialogHost dialogs;
        exporta(dialogs, vp, [&](WVSExportPDF &window) {
            EXPECT_TRUE(window.chkEnviarTCN->isVisibleTo(&window));
            window.lblPath->setText(path);
            window.chkEnviarTCN->setChecked(true);
            // A missing form is reported after the writing, so the file must exist although the
            // message is an error.
            dialogs.expectMessage(PrintExchange::kMandaFicheirosIndisponivel, MessageAnswer::Ok);
            QTest::mouseClick(window.cmdExportar, Qt::LeftButton);
        });
        EXPECT_EQ(dialogs.shown().constFirst().icon, MessageIcon::Critical);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_TRUE(QFile::exists(path));
    }

    QStringList received;
    // Reading the file inside the sender proves that the PDF was complete at the moment of the
    // hand-over and not just at the end.
    PrintExchange::setFileSender([&](const QString &file) {
        EXPECT_TRUE(test::readFile(file).startsWith("%PDF"));
        received << file;
    });
    // To disk: the form gets the file and no end message is shown.
    {
        ScriptedDialogHost dialogs;
        exporta(dialogs, vp, [&](WVSExportPDF &window) {
            // The path is the same as in the export above, so the file already exists and is
            // written over without a question.
            window.lblPath->setText(path);
            window.chkEnviarTCN->setChecked(true);
            QTest::mouseClick(window.cmdExportar, Qt::LeftButton);
        });
        // No end message is scripted, so one that came up would be counted here.
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'|').toStdString();
        EXPECT_EQ(received, QStringList{path});
    }
    // By e-mail the ticked box opens no form.
    {
        SmtpTestServer server(SmtpTestServer::Mode::StartTls, test::kSmtpLogin, test::kSmtpPassword);
        useServer(server);
        ScriptedDialogHost dialogs;
        Sent sent;
        exporta(dialogs, vp, [&](WVSExportPDF &window) {
            // Ticked while the disk option is still chosen, then switched to e-mail: the tick must
            // have no effect there even though it was set.
            window.chkEnviarTCN->setChecked(true);
            escolhe(window.optMail);
            window.txtMail->setText(QStringLiteral("cliente@x.pt"));
            dialogs.onDialog(mailSender(sent, serverFolder(server)));
            dialogs.expectMessage(WVSExportPDF::kTerminada, MessageAnswer::Ok);
            QTest::mouseClick(window.cmdExportar, Qt::LeftButton);
        });
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(server.messages().size(), 1);
        // Still the one file from the export to disk; the mailing has added none.
        EXPECT_EQ(received.size(), 1);
    }
}

TEST_P(WVSExportPDFTest, TheRecipientPickersReplaceTheRecipients)
{
    QList<bool> asked;
    QString answer;
    EDiv::setRecipientPicker([&](bool blnTabelaCliFor) {
        asked << blnTabelaCliFor;
        return answer;
    });
    PrintControl *vp = documento();
    ScriptedDialogHost dialogs;
    exporta(dialogs, vp, [&](WVSExportPDF &window) {
        escolhe(window.optMail);
        window.txtMail->setText(QStringLiteral("antigo@x.pt"));
        answer = QStringLiteral("a@x.pt, b@x.pt");
        // Each button passes a different argument: this one asks for the clients' and suppliers'
        // table with true, cmdPM for the contacts with false. The list compared at the end shows
        // both calls in that order.
        QTest::mouseClick(window.cmdMailKelmGest, Qt::LeftButton);
        EXPECT_EQ(window.txtMail->text(), answer);
        EXPECT_EQ(window.focusWidget(), window.txtMail);
        // An empty answer is also what a cancelled picker gives, so cancelling clears the old
        // recipients as well.
        answer.clear();
        QTest::mouseClick(window.cmdPM, Qt::LeftButton);
        EXPECT_TRUE(window.txtMail->text().isEmpty()) << "nothing picked empties the box";
        // A control keeps its value while disabled.
        window.txtMail->setText(QStringLiteral("c@x.pt"));
        escolhe(window.optDisco);
        EXPECT_FALSE(window.txtMail->isEnabled());
        EXPECT_EQ(window.txtMail->text(), QStringLiteral("c@x.pt"));
        // Escape on the disk option does nothing; on the recipients box it moves back.
        window.optDisco->setFocus();
        // The disk option has nothing before it to move back to, so the focus must stay and the
        // dialog must not close.
        QTest::keyClick(window.optDisco, Qt::Key_Escape);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.focusWidget(), window.optDisco);
        QTest::mouseClick(window.cmdCancelar, Qt::LeftButton);
    });
    EXPECT_EQ(asked, (QList<bool>{true, false}));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(WVSExportPDFTest, ThePreviewsButtonOpensTheDialogOnItsDocument)
{
    // The colon becomes a blank and the blank after it stays, which gives the two blanks in
    // "Listagem  Navios.pdf".
    documento(QStringLiteral("Listagem: Navios"));
    ScriptedDialogHost dialogs;
    bool exported = false;
    dialogs.onDialog([&](QDialog &preview) {
        auto *window = qobject_cast<WVSPrint *>(&preview);
        EXPECT_NE(window, nullptr);
        if (!window)
            return int(QDialog::Rejected);
        // Queued from within the preview's handler, since the export dialog opens on top of the
        // preview while that is still up.
        dialogs.onDialog([&](QDialog &dialog) {
            // Set from the cast, so the flag stays false both when no dialog opens and when a
            // different one does.
            exported = qobject_cast<WVSExportPDF *>(&dialog) != nullptr;
            EXPECT_TRUE(static_cast<WVSExportPDF &>(dialog).lblPath->text().endsWith(
                QStringLiteral("/Listagem  Navios.pdf")));
            return int(QDialog::Rejected);
        });
        // Triggers the action itself and not a click on its button, so the test does not depend on
        // where the toolbar places it.
        window->cmdExportarPDF->trigger();
        return int(QDialog::Rejected);
    });
    // Shows the preview and runs the handlers above before it returns, so `exported` can be
    // checked right after it.
    m_printer->Show();
    EXPECT_TRUE(exported);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Parameterised tests run just for the values they are instantiated with; this line gives them the
// database engines.
WK_DB_ENGINES(WVSExportPDFTest);

} // namespace
} // namespace wk
