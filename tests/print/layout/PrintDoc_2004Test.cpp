// The layout print driver on both engines: the numbering by the layout's
// counter (its question) and by the print history, under the numbering lock
// with two workstations at once; the paper; the refusals and their message;
// the outputs (preview, PDF file, the printer in copies, the hand-over); the
// tests as bound values; bar codes and computed fields, read back from the
// page.
#include "DocumentoLayoutTestEnv.h"
#include "common/frmMsgBox.h"
#include "platform/ProgramInfo.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/SettingsStore.h"
#include "platform/db/ServerCatalog.h"
#include "print/PrintControl.h"
#include "print/PrintExchange.h"
#include "print/PrintPage.h"
#include "print/PrintPageRenderer.h"
#include "print/PrintUnits.h"
#include "print/WVSPrint.h"
#include "print/layout/PrintDoc_2004.h"
#include "support/CupsTestServer.h"
#include "support/ExternalTools.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
#include <vector>

namespace wk {
namespace {

// Compared with the whole label of the box, so the wording and the accents are part of what is
// tested.
const QString kPergunta = QStringLiteral("Actualiza o Contador no Documento? (Incremento de Numeração)");
// The first line of the general failure message. The tests split that message at its line feeds:
// this text, the error number, the description, and last the name of the section, which is empty
// when no section is named.
const QString kMalConfigurado = QStringLiteral("O Documento não deverá estar devidamente configurado.");

// Builds the tests of a print from column and value pairs, and optionally the columns of its
// order.
CondicaoImpressao condicao(QList<CondicaoImpressao::Campo> campos, QStringList ordem = {})
{
    CondicaoImpressao c;
    c.campos = std::move(campos);
    c.ordem = std::move(ordem);
    return c;
}

// The counter question answered with one of its buttons (0 "&Cancelar").
void respondeContador(ScriptedDialogHost &dialogs, int botao)
{
    // The button index is captured by value because the handler runs later, inside Imprime, when
    // this function has already returned.
    dialogs.onDialog([botao](QDialog &d) {
        // The cast is unchecked: the next dialog of the print has to be the counter question, so a
        // test that expects a preview must not use this helper.
        auto &box = static_cast<frmMsgBox &>(d);
        EXPECT_EQ(box.lblMensagem->text(), kPergunta);
        EXPECT_EQ(box.cmdOpcao[1]->text(), QStringLiteral("&Sim"));
        EXPECT_EQ(box.cmdOpcao[2]->text(), QStringLiteral("&Não"));
        EXPECT_TRUE(box.cmdOpcao[0]->isVisible());
        QTest::mouseClick(box.cmdOpcao[botao], Qt::LeftButton);
        // The click has closed the box with its own result; handing that back makes the print see
        // the answer a user would have given.
        return d.result();
    });
}

class PrintDoc_2004Test : public DocumentoLayoutTestEnv
{
protected:
    void SetUp() override
    {
        DocumentoLayoutTestEnv::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        // A new folder for each test, removed with its files when the fixture is destroyed.
        pasta = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(pasta->isValid());
    }

    QString pdf(const QString &nome) const { return pasta->filePath(nome + QStringLiteral(".pdf")); }

    void movCliente(const QString &tipo, const QString &numero, const QString &ano)
    {
        // A failed ASSERT leaves only this helper, not the test that called it; the failure is
        // still recorded. The date is built from the year, so 2023 gives 2023-05-06.
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO MovCliente (Tipo, Numero, Ano, Data) VALUES (?, ?, ?, ?)"),
            {tipo, numero, ano, ano + QStringLiteral("-05-06")}))
            << company().lastError().description().toStdString();
    }

    // The document FA 00000012 (two years of it) and FA 00000013, printed by
    // a layout with its own counter on MovCliente.
    void documentosComContador(const QString &contador, const QString &mainTable = QStringLiteral("MovCliente"))
    {
        // Clearing the three tables first lets a test call this once per row and begin each time
        // with the given counter and with no NumDocPsico from the row before.
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM PCampos")));
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM PDocumentos")));
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM MovCliente")));
        layout({.codigo = "07", .mainTable = mainTable, .activaContador = "1", .contador = contador});
        // The printed field follows the main table, so the layout's query also holds when the
        // table is not MovCliente.
        item("07", {.id = 1, .posdoc = 0, .fieldid = mainTable + QStringLiteral(".Numero")});
        movCliente("FA", "00000012", "2024");
        // The same number in another year: a print that tests only type and number selects both
        // rows, one that tests the year as well selects one.
        movCliente("FA", "00000012", "2023");
        movCliente("FA", "00000013", "2024");
    }

    QStringList numDocPsico()
    {
        // Each row comes back as one string with its columns joined by a bar, for example
        // 00000012|2024|00000042; an empty last column leaves the bar at the end.
        return rows(QStringLiteral("SELECT Numero, Ano, NumDocPsico FROM MovCliente ORDER BY Numero, Ano"));
    }

    std::unique_ptr<QTemporaryDir> pasta;
};

TEST_P(PrintDoc_2004Test, TheCounterQuestionRaisesStoresAndCopiesTheCounterOnlyOnYes)
{
    // The expected state of one answer: the counter stored in the layout, the number copied to the
    // document, and whether a PDF file is written.
    struct Row
    {
        const char *name;
        QString contador;
        QString mainTable;
        int botao;
        QString contadorDepois;
        QString psico; // NumDocPsico of the two rows of 00000012
        bool imprime;
    };
    // Yes raises 00000041 to 00000042 and keeps the eight digits; an empty counter counts as zero
    // and gives 00000001. No prints without touching the counter, and cancel does not print at
    // all. With NavlorMov as the main table the counter is still raised, but the MovCliente rows
    // stay without a number.
    const Row rows[] = {
        {"yes", "00000041", "MovCliente", 1, "00000042", "00000042", true},
        {"no", "00000041", "MovCliente", 2, "00000041", "", true},
        {"cancel", "00000041", "MovCliente", 0, "00000041", "", false},
        {"yes from an empty counter", "", "MovCliente", 1, "00000001", "00000001", true},
        {"yes on another main table", "00000041", "NavlorMov", 1, "00000042", "", true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        documentosComContador(row.contador, row.mainTable);
        const QString ficheiro = pdf(QString::fromLatin1(row.name));
        ScriptedDialogHost dialogs;
        respondeContador(dialogs, row.botao);
        PrintDoc_2004 doc;
        // The year is left out of the tests, so both rows of 00000012 must take the number. The
        // type, number and year arguments further on are empty, which keeps the print history out
        // of this test.
        doc.Imprime("07", condicao({{"Tipo", "FA"}, {"Numero", "00000012"}}, {"NumRegisto"}), true, "E",
                    row.mainTable, {}, {}, {}, {}, {}, {}, {}, ficheiro);
        // No dialog left pending means that the question was really asked.
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_TRUE(dialogs.shown().isEmpty());
        EXPECT_EQ(valor("SELECT Contador FROM PDocumentos WHERE Codigo = '07'"), row.contadorDepois);
        // The row of 00000013 is of the same type but outside the tests, so its number has to stay
        // empty whatever the answer.
        EXPECT_EQ(numDocPsico(), (QStringList{"00000012|2023|" + row.psico, "00000012|2024|" + row.psico,
                                              "00000013|2024|"}));
        EXPECT_EQ(QFile::exists(ficheiro), row.imprime);
    }
}

// A field reading the layout's counter through the joins prints the number
// the question leaves; one reading the print history prints the history's.
TEST_P(PrintDoc_2004Test, TheCounterAndTheHistoryNumberPrintOnThePage)
{
    // naoImpresso is the counter's other value, so the page is checked for showing the right
    // number and also for not showing the wrong one.
    struct Row
    {
        const char *name;
        int botao;
        QString impresso;
        QString naoImpresso;
    };
    for (const Row &row : {Row{"yes", 1, "00000042", "00000041"}, Row{"no", 2, "00000041", "00000042"}}) {
        SCOPED_TRACE(row.name);
        documentosComContador("00000041");
        // The join makes the layout's own row readable from the main query. The page can show
        // 00000042 only if the raised counter is stored before that query is read.
        ASSERT_TRUE(company().execute(QStringLiteral("UPDATE PDocumentos SET ligacoes = ? WHERE Codigo = '07'"),
                                      {QStringLiteral("INNER JOIN PDocumentos ON PDocumentos.Codigo = '07'")}));
        item("07", {.id = 2, .posdoc = 0, .fieldid = "PDocumentos.Contador", .y = 20});
        const QString ficheiro = pdf(QStringLiteral("contador ") + QString::fromLatin1(row.name));
        ScriptedDialogHost dialogs;
        respondeContador(dialogs, row.botao);
        PrintDoc_2004 doc;
        doc.Imprime("07", condicao({{"Tipo", "FA"}, {"Numero", "00000012"}, {"Ano", "2024"}}), true, "E",
                    "MovCliente", {}, {}, {}, {}, {}, {}, {}, ficheiro);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
        // The stored counter and the printed one must agree: 00000042 after yes, 00000041 after
        // no.
        EXPECT_EQ(valor("SELECT Contador FROM PDocumentos WHERE Codigo = '07'"), row.impresso);
        const QString texto = test::pdfText(ficheiro);
        EXPECT_TRUE(texto.contains(QStringLiteral("00000012"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(row.impresso)) << texto.toStdString();
        EXPECT_FALSE(texto.contains(row.naoImpresso)) << texto.toStdString();
    }

    // The join is limited to this layout's history by DocPrint, as a document may have a number
    // for each layout. Being a LEFT JOIN, it keeps the document's row even where no history row
    // matches.
    layout({.codigo = "03",
            .mainTable = "MovCliente",
            .ligacoes = QStringLiteral("LEFT JOIN MovHistPrintDoc ON MovHistPrintDoc.Tipo = MovCliente.Tipo"
                                       " AND MovHistPrintDoc.Numero = MovCliente.Numero"
                                       " AND MovHistPrintDoc.Ano = MovCliente.Ano AND MovHistPrintDoc.DocPrint = '03'")});
    item("03", {.id = 3, .posdoc = 0, .fieldid = "MovCliente.Numero"});
    item("03", {.id = 4, .posdoc = 0, .fieldid = "MovHistPrintDoc.DocNumero", .y = 20});
    // A document of an unsigned type of the test's own: the starting "FA" is
    // signed, and an unsigned document of it is not printed.
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO TabTipoMov (Codigo, Descricao, Modulo, ControloHash) "
                                                 "VALUES ('FN', 'Factura Não Assinada', 'CL', 0)")));
    movCliente("FN", "00000012", "2024");
    // Another document already holds number 7 for this layout, so the next number given is 8.
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO MovHistPrintDoc (Tipo, Numero, Ano, Data, DocPrint,"
                                                 " DocNumero) VALUES ('FN', '00000001', '2024', '', '03', '00000007')")));
    // The first print has to write its history row before the main query reads it, or 00000008
    // would be absent from the page. The second print finds the row already there and shows 8
    // again, not 9.
    for (const char *vez : {"first print", "again"}) {
        SCOPED_TRACE(vez);
        const QString ficheiro = pdf(QStringLiteral("historico ") + QString::fromLatin1(vez));
        ScriptedDialogHost dialogs;
        PrintDoc_2004 doc;
        doc.Imprime("03", condicao({{"Tipo", "FN"}, {"Numero", "00000012"}, {"Ano", "2024"}}), true, "E",
                    "MovCliente", {}, {}, {}, "FN", "00000012", "2024", "06-05-2024", ficheiro);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
        const QString texto = test::pdfText(ficheiro);
        EXPECT_TRUE(texto.contains(QStringLiteral("00000012"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("00000008"))) << texto.toStdString();
    }
}

TEST_P(PrintDoc_2004Test, TheHistoryNumbersADocumentsFirstPrintWithALayoutOnce)
{
    layout({.codigo = "03", .mainTable = "MovCliente"});
    item("03", {.id = 1, .posdoc = 0, .fieldid = "MovCliente.Numero"});
    const QString historico = QStringLiteral("INSERT INTO MovHistPrintDoc (Tipo, Numero, Ano, Data, DocPrint, DocNumero)"
                                             " VALUES (?, ?, ?, '', ?, ?)");
    // Layout 03 has reached 7 and layout 04 has reached 20. The next number of layout 03 must be
    // 8; a count taken over all layouts would give 21.
    ASSERT_TRUE(company().execute(historico, {"FA", "00000001", "2024", "03", "00000007"}));
    ASSERT_TRUE(company().execute(historico, {"FA", "00000002", "2024", "04", "00000020"}));
    const auto imprime = [&](const QString &tipo, const QString &numero, const QString &ano) {
        ScriptedDialogHost dialogs;
        PrintDoc_2004 doc;
        const QString ficheiro = pdf(QStringLiteral("historico"));
        // The prints share one file name, so the old file is removed first; its existence
        // afterwards then proves that this print wrote it.
        QFile::remove(ficheiro);
        doc.Imprime("03", condicao({{"Tipo", tipo}, {"Numero", numero}, {"Ano", ano}}), true, "E", "MovCliente", {},
                    {}, {}, tipo, numero, ano, "06-05-2024", ficheiro);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
        EXPECT_TRUE(QFile::exists(ficheiro));
    };
    const QString select = QStringLiteral("SELECT Tipo, Numero, Ano, Data, DocNumero FROM MovHistPrintDoc"
                                          " WHERE DocPrint = '03' ORDER BY DocNumero");

    imprime("FA", "00000012", "2024");
    // The date is stored as the text that was handed over, not in another format.
    const QStringList primeiro{"FA|00000001|2024||00000007", "FA|00000012|2024|06-05-2024|00000008"};
    EXPECT_EQ(rows(select), primeiro);
    imprime("FA", "00000012", "2024");
    EXPECT_EQ(rows(select), primeiro) << "printed again: the same number";
    // A type of blanks, an empty number and a blank year, one at a time. The helper still demands
    // the PDF file, so such a document is printed but gets no history row.
    imprime("  ", "00000014", "2024");
    imprime("FA", "", "2024");
    imprime("FA", "00000014", " ");
    EXPECT_EQ(rows(select), primeiro) << "a blank key";
    imprime("FA", "00000013", "2024");
    // The number is 9, right after 8: neither the repeated print nor the three with a blank key
    // used one up.
    EXPECT_EQ(rows(select).last(), QStringLiteral("FA|00000013|2024|06-05-2024|00000009"));
    // The other layout's history still has only the row it began with.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MovHistPrintDoc WHERE DocPrint = '04'"), QStringLiteral("1"));
}

TEST_P(PrintDoc_2004Test, TwoWorkstationsPrintingAtOnceTakeDifferentNumbers)
{
    // Prints for each workstation, so the two together must give the numbers 1 to 80.
    constexpr int kImpressoes = 40;
    layout({.codigo = "03", .mainTable = "NavlorMov"});
    item("03", {.id = 1, .posdoc = 0, .fieldid = "NavlorMov.Numero"});
    Orbo::connPrincipal()->close();

    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // The workers are separate processes and are told to use this test's settings folder.
    ambiente.insert(QStringLiteral("WK_SETTINGS_ROOT"), SettingsStore::rootFolder());
    // Starts one worker that prints the given count of documents from number primeiro on. It
    // returns without waiting for the end, so that several can run side by side.
    const auto trabalhador = [&](int primeiro, int impressoes) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(ambiente);
        p->start(QStringLiteral(WK_NUMERACAO_WORKER),
                 {server(), ServerCatalog::companyDatabaseName(code()), adminLogin(), "03", "FA",
                  QString::number(primeiro), QString::number(impressoes)});
        EXPECT_TRUE(p->waitForStarted());
        // The worker reads the password as the first line of its standard input, which keeps it
        // out of the process arguments. The line feed ends that line.
        p->write(adminPassword().toUtf8() + '\n');
        p->closeWriteChannel();
        return p;
    };
    // A worker ends with 1 when it cannot connect or when a print shows a message box, and its
    // error output is added to the failure. The time limit keeps a worker that waits forever on a
    // lock from hanging the test.
    const auto termina = [](QProcess &p) {
        ASSERT_TRUE(p.waitForFinished(180000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    };
    std::vector<std::unique_ptr<QProcess>> processos;
    // The first worker prints documents 1000 to 1039 and the second 2000 to 2039. The ranges do
    // not meet, so every print needs a number of its own. Both are started before either is waited
    // for, which lets their prints overlap.
    for (int i = 0; i < 2; ++i)
        processos.push_back(trabalhador(1000 * (i + 1), kImpressoes));
    for (auto &p : processos)
        termina(*p);
    // The whole list is compared, so a number given twice and a number left out both fail.
    QStringList esperados;
    for (int n = 1; n <= 2 * kImpressoes; ++n)
        esperados << QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
    const QString select = QStringLiteral("SELECT DocNumero FROM MovHistPrintDoc WHERE DocPrint = '03' ORDER BY DocNumero");
    EXPECT_EQ(rows(select), esperados);

    // A workstation holding the numbering lock while it writes a number: the
    // print waits for its commit and takes the number after it.
    ASSERT_TRUE(company().beginTrans());
    // Writing to LockCli inside the open transaction holds the lock until the commit below.
    ASSERT_TRUE(company().execute(QStringLiteral("UPDATE LockCli SET Tmp=1")));
    auto p = trabalhador(5000, 1);
    // The worker writes its line once it is connected and just before its first print, so from
    // here on it is heading for the lock.
    ASSERT_TRUE(p->waitForReadyRead(60000)) << "the workstation connects";
    // Gives the worker time to reach the lock while this transaction still holds it.
    QThread::msleep(700);
    // Number 81 is written but not yet committed. A print that did not wait for the lock would
    // find 80 as the highest number and take 81 as well.
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO MovHistPrintDoc (Tipo, Numero, Ano, Data, DocPrint,"
                                                 " DocNumero) VALUES ('FA', '00009999', '2024', '', '03', ?)"),
                                  {QStringLiteral("%1").arg(2 * kImpressoes + 1, 8, 10, QLatin1Char('0'))}))
        << company().lastError().description().toStdString();
    ASSERT_TRUE(company().commitTrans());
    termina(*p);
    // The worker has to come after the commit, see 81 and take 82.
    EXPECT_EQ(valor("SELECT DocNumero FROM MovHistPrintDoc WHERE Numero = '00005000'"),
              QStringLiteral("%1").arg(2 * kImpressoes + 2, 8, 10, QLatin1Char('0')));
}

TEST_P(PrintDoc_2004Test, AQueryTheServerRefusesStopsThePrintWithTheSectionsName)
{
    // The section the faulty item is put in, and the name the message must end with; the main
    // query has none.
    struct Row
    {
        const char *name;
        int posdoc;
        QString seccao;
    };
    for (const Row &row : {Row{"main query", 0, ""}, Row{"lines B", 3, "Linhas B"}}) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM PCampos")));
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM PDocumentos")));
        layout({.codigo = "10", .mainTable = "NavlorMov", .mainTable2 = "NavlorMovItem"});
        item("10", {.id = 1, .posdoc = 0, .fieldid = "NavlorMov.Numero"});
        item("10", {.id = 2, .posdoc = 3, .fieldid = "NavlorMovItem.Codigo"});
        // The two items above are valid, so both queries have a column to read. This one names a
        // column that does not exist and spoils only the query of its own section.
        item("10", {.id = 3, .posdoc = row.posdoc, .fieldid = "NavlorMovItem.NaoExiste", .y = 20});
        const QString ficheiro = pdf(QString::fromLatin1(row.name));
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(MessageAnswer::Ok);
        PrintDoc_2004 doc;
        doc.Imprime("10", condicao({{"Numero", "00000001"}}), true, "E", "NavlorMov", {}, {}, {}, {}, {}, {}, {},
                    ficheiro);
        ASSERT_EQ(dialogs.shown().size(), 1);
        const MessageRequest &caixa = dialogs.shown().front();
        EXPECT_EQ(caixa.icon, MessageIcon::Information);
        EXPECT_EQ(caixa.title, ProgramInfo::title());
        // The first line, the failure's number and description (the
        // server's may take several lines), the section.
        const QStringList linhas = caixa.text.split(u'\n');
        // The server's description may itself contain line feeds, so only a minimum can be asked
        // for. The section's name is therefore read from the end and not from a fixed index.
        ASSERT_GE(linhas.size(), 4) << caixa.text.toStdString();
        EXPECT_EQ(linhas.front(), kMalConfigurado);
        // The second line has to be the error's number; text that is not a number would convert to
        // 0 and fail.
        EXPECT_NE(linhas[1].toLong(), 0) << caixa.text.toStdString();
        EXPECT_FALSE(linhas[2].isEmpty());
        EXPECT_EQ(linhas.back(), row.seccao);
        EXPECT_FALSE(QFile::exists(ficheiro)) << "nothing drawn is delivered";
    }
}

TEST_P(PrintDoc_2004Test, ThePaperIsThePrintersInItsOrientationOrAFixedPage)
{
    // The three flags are written to the layout. Where the page is fixed, its size is given in
    // millimetres; elsewhere only the orientation is known beforehand.
    struct Row
    {
        const char *name;
        int tPapelSt, oriLand, tPapelDef;
        double largura, altura; // mm; 0: any of the printer's, portrait or landscape as `deitado`
        bool deitado;
    };
    // With both paper flags set, the fixed page is the one that counts: the expected size is 210
    // by 102 mm although the printer's paper is asked for too.
    const Row rows[] = {
        {"printer's paper, portrait", 1, 0, 0, 0, 0, false},
        {"printer's paper, landscape", 1, 1, 0, 0, 0, true},
        {"fixed page", 0, 0, 1, 210, 102, true},
        {"both: the second start", 1, 0, 1, 210, 102, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM PCampos")));
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM PDocumentos")));
        // Exactly one of the two orientation flags is set in each row.
        layout({.codigo = "11", .mainTable = "NavlorMov", .tPapelSt = row.tPapelSt, .oriPort = 1 - row.oriLand,
                .oriLand = row.oriLand, .tPapelDef = row.tPapelDef});
        item("11", {.id = 1, .posdoc = 0, .fieldid = "NavlorMov.Numero"});
        ScriptedDialogHost dialogs;
        QSizeF papel;
        int paginas = 0;
        // Begins as true so that a preview that is missing or has no pages fails the check; only a
        // page that was really looked through can clear it.
        bool numerada = true;
        QString titulo;
        dialogs.onDialog([&](QDialog &d) {
            auto *janela = qobject_cast<WVSPrint *>(&d);
            EXPECT_NE(janela, nullptr);
            if (!janela)
                return 0;
            titulo = janela->windowTitle();
            paginas = janela->VP->pageCount();
            if (paginas > 0) {
                // The paper size and the texts are taken inside the handler, while the preview
                // window is open.
                papel = janela->VP->page(1).paper;
                numerada = false;
                for (const PrintItem &i : janela->VP->page(1).items)
                    numerada = numerada || i.text.startsWith(QStringLiteral("Página"));
            }
            return 0;
        });
        PrintDoc_2004 doc;
        doc.Imprime("11", condicao({{"Numero", "00000001"}}), true, "E", "NavlorMov");
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pendingDialogs(), 0) << "the preview is shown";
        EXPECT_EQ(titulo, QStringLiteral("Impressão de Documentos"));
        EXPECT_EQ(paginas, 1);
        EXPECT_FALSE(numerada) << "no page numbers";
        if (row.largura > 0) {
            // Page sizes are in twips, 1440 to the inch: 210 mm is about 11906 and 102 mm about
            // 5783. The tolerance of one twip covers the rounding.
            EXPECT_NEAR(papel.width(), PrintUnits::mmToTwips(row.largura), 1);
            EXPECT_NEAR(papel.height(), PrintUnits::mmToTwips(row.altura), 1);
        } else {
            // The size depends on the printer of the machine running the test, so only the longer
            // side is compared.
            EXPECT_EQ(papel.width() > papel.height(), row.deitado);
        }
    }

    // Neither paper: no document, the general message with an empty last line.
    ASSERT_TRUE(company().execute(QStringLiteral("UPDATE PDocumentos SET TPapelSt = 0, TPapelDef = 0")));
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(MessageAnswer::Ok);
    const QString ficheiro = pdf(QStringLiteral("sem papel"));
    PrintDoc_2004 doc;
    doc.Imprime("11", condicao({{"Numero", "00000001"}}), true, "E", "NavlorMov", {}, {}, {}, {}, {}, {}, {},
                ficheiro);
    ASSERT_EQ(dialogs.shownTexts().size(), 1);
    EXPECT_TRUE(dialogs.shownTexts().front().startsWith(kMalConfigurado + u'\n'));
    EXPECT_TRUE(dialogs.shownTexts().front().endsWith(u'\n'));
    // Three line feeds make four lines: the general text, the number, the description and an empty
    // section name.
    EXPECT_EQ(dialogs.shownTexts().front().count(u'\n'), 3);
    EXPECT_FALSE(QFile::exists(ficheiro));
}

TEST_P(PrintDoc_2004Test, WithoutTestsOrWithARefusedNameNothingIsReadWrittenOrPrinted)
{
    // The layout has its counter active, so a print that got past the refusal would also ask the
    // counter question.
    documentosComContador("00000041");
    const QString ficheiro = pdf(QStringLiteral("nada"));
    {
        ScriptedDialogHost dialogs; // the counter question would fail the test
        PrintDoc_2004 doc;
        // The conditions have no columns, although an order and a complete history key are given.
        // Without a test the query would select the whole table, so the print ends with no
        // message, question or file.
        doc.Imprime("07", condicao({}, {"NumRegisto"}), true, "E", "MovCliente", {}, {}, {}, "FA", "00000012", "2024",
                    {}, ficheiro);
        EXPECT_TRUE(dialogs.shown().isEmpty());
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
    // Each row puts text that is not a plain name in one of the three places where names go into
    // the SQL.
    struct Row
    {
        const char *name;
        CondicaoImpressao condicao;
        QString mainTable;
    };
    // Names cannot be bound as values, so each has to be refused as it stands: a condition added
    // to a column, a second statement after an order column, and an alias after the main table.
    const Row rows[] = {
        {"a column", condicao({{"Tipo", "FA"}, {"Numero = '00000012' OR 1=1", "x"}}), "MovCliente"},
        {"an order column", condicao({{"Tipo", "FA"}}, {"NumRegisto; DELETE FROM MovCliente"}), "MovCliente"},
        {"the main table", condicao({{"Tipo", "FA"}}), "MovCliente m"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(MessageAnswer::Ok);
        PrintDoc_2004 doc;
        doc.Imprime("07", row.condicao, true, "E", row.mainTable, {}, {}, {}, {}, {}, {}, {}, ficheiro);
        ASSERT_EQ(dialogs.shownTexts().size(), 1);
        const QStringList linhas = dialogs.shownTexts().front().split(u'\n');
        ASSERT_EQ(linhas.size(), 4);
        EXPECT_EQ(linhas[0], kMalConfigurado);
        // The last line is empty because the refusal belongs to no section.
        EXPECT_EQ(linhas[3], QString());
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
    // Checked once after the silent print and the three refusals: the counter, the documents and
    // the history are all as they were at the start, so each refusal came before the first write.
    EXPECT_EQ(valor("SELECT Contador FROM PDocumentos WHERE Codigo = '07'"), QStringLiteral("00000041"));
    EXPECT_EQ(numDocPsico(), (QStringList{"00000012|2023|", "00000012|2024|", "00000013|2024|"}));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MovHistPrintDoc"), QStringLiteral("0"));
    EXPECT_FALSE(QFile::exists(ficheiro));
}

// A layout's bar codes and computed fields print through the print's own
// path: the page rendered to a picture gives zbarimg the bar code's text
// (zbarimg missing fails the test); a field refused stops the print with
// the general message and changes nothing.
TEST_P(PrintDoc_2004Test, BarCodesAndComputedFieldsPrintTheirValues)
{
    movCliente("FA", "00000012", "2024");
    // A second document that the print's tests leave out; a query that lost them would print its
    // number too.
    movCliente("FA", "00000013", "2024");
    // One of codigo, texto and recusa is filled in each row, and it decides how the row is
    // checked.
    struct Row
    {
        const char *name;
        QString fieldid;
        QString codigo; // the bar code read back
        QString texto;  // a text printed
        QString recusa; // the refusal's description
    };
    // A value that begins with [#] is drawn as a bar code of the rest, so '[#]ABC12345' reads back
    // as ABC12345. Joined columns and a CASE are accepted as fields; a second statement, a
    // comment, a subquery and a function outside the accepted ones are refused, with the whole
    // field quoted in the description.
    const Row rows[] = {
        {"a bar code of the document's number", "'[#]' + MovCliente.Numero", "00000012", {}, {}},
        {"a bar code of a text", "'[#]ABC12345'", "ABC12345", {}, {}},
        {"a concatenation", "MovCliente.Tipo + ' nº ' + MovCliente.Numero + '/' + MovCliente.Ano", {},
         "FA nº 00000012/2024", {}},
        {"a CASE", "CASE WHEN MovCliente.Numero = '00000012' THEN 'Fatura ' + MovCliente.Numero ELSE 'Outra' END", {},
         "Fatura 00000012", {}},
        {"a second statement", "'[#]' + MovCliente.Numero; DELETE FROM MovCliente", {}, {},
         "Campo do layout inválido: '[#]' + MovCliente.Numero; DELETE FROM MovCliente"},
        {"a comment", "'[#]' + MovCliente.Numero -- o resto", {}, {},
         "Campo do layout inválido: '[#]' + MovCliente.Numero -- o resto"},
        {"a query", "'[#]' + (SELECT MIN(Numero) FROM MovCliente)", {}, {},
         "Campo do layout inválido: '[#]' + (SELECT MIN(Numero) FROM MovCliente)"},
        {"an unknown function", "'[#]' + REVERSE(MovCliente.Numero)", {}, {},
         "Campo do layout inválido: '[#]' + REVERSE(MovCliente.Numero)"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM PCampos")));
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM PDocumentos")));
        layout({.codigo = "12", .mainTable = "MovCliente"});
        item("12", {.id = 1, .posdoc = 0, .fieldid = row.fieldid, .y = 30, .x = 20});
        ScriptedDialogHost dialogs;
        std::vector<PrintPage> paginas;
        // A print that succeeds opens the preview and a refused one only shows the message, so
        // just one of the two is scripted.
        if (row.recusa.isEmpty()) {
            dialogs.onDialog([&](QDialog &d) {
                auto *janela = qobject_cast<WVSPrint *>(&d);
                EXPECT_NE(janela, nullptr) << "the preview";
                // The pages are copied out because they are rendered after the preview has closed.
                for (int n = 1; janela && n <= janela->VP->pageCount(); ++n)
                    paginas.push_back(janela->VP->page(n));
                return 0;
            });
        } else {
            dialogs.expectMessage(MessageAnswer::Ok);
        }
        PrintDoc_2004 doc;
        doc.Imprime("12", condicao({{"Tipo", "FA"}, {"Numero", "00000012"}}), true, "E", "MovCliente");
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
        if (!row.recusa.isEmpty()) {
            ASSERT_EQ(dialogs.shownTexts().size(), 1);
            const QStringList linhas = dialogs.shownTexts().front().split(u'\n');
            ASSERT_EQ(linhas.size(), 4);
            EXPECT_EQ(linhas[0], kMalConfigurado);
            EXPECT_EQ(linhas[2], row.recusa);
            EXPECT_TRUE(paginas.empty());
            continue;
        }
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
        ASSERT_EQ(paginas.size(), 1u);
        if (!row.texto.isEmpty()) {
            QStringList textos;
            for (const PrintItem &i : paginas.front().items)
                textos << i.text;
            EXPECT_TRUE(textos.contains(row.texto)) << textos.join(u'\n').toStdString();
            continue;
        }
        const PrintPage &pagina = paginas.front();
        constexpr double dpi = 300;
        // The paper is in twips, so its width divided by 1440 gives inches, and times 300 the
        // pixels: 11906 twips become 2480.
        QImage imagem(int(pagina.paper.width() / 1440 * dpi), int(pagina.paper.height() / 1440 * dpi),
                      QImage::Format_RGB32);
        // The picture states its resolution in dots per metre: 300 / 0.0254 is about 11811.
        imagem.setDotsPerMeterX(int(dpi / 0.0254));
        imagem.setDotsPerMeterY(int(dpi / 0.0254));
        imagem.fill(Qt::white);
        {
            QPainter painter(&imagem);
            // The page is painted in its own twips; the scale of 300 / 1440 turns 1440 of them
            // into 300 pixels.
            painter.scale(dpi / 1440, dpi / 1440);
            PrintPageRenderer::paint(painter, pagina);
        }
        const QString ficheiro = pasta->filePath(QStringLiteral("codigo.png"));
        ASSERT_TRUE(imagem.save(ficheiro));
        // The list is compared as a whole, so a second code read from the page would fail too.
        EXPECT_EQ(test::barcodeTexts(ficheiro), QStringList{row.codigo});
    }
    // Both documents are still there, so the DELETE inside the refused field did not run.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MovCliente"), QStringLiteral("2"));
}

TEST_P(PrintDoc_2004Test, ALayoutThatAsksForRowsPrintsNothingWithoutThem)
{
    // The same layout and the same missing document with the setting on and then off, so the
    // setting alone decides whether a file appears.
    for (const char *naoImp : {"1", "0"}) {
        SCOPED_TRACE(naoImp);
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM PCampos")));
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM PDocumentos")));
        layout({.codigo = "12", .mainTable = "NavlorMov", .naoImpSemRegistos = naoImp});
        item("12", {.id = 1, .posdoc = 0, .fieldid = "NavlorMov.Numero"});
        const QString ficheiro = pdf(QString::fromLatin1(naoImp));
        ScriptedDialogHost dialogs;
        PrintDoc_2004 doc;
        // No document has this number, so the main query returns no rows.
        doc.Imprime("12", condicao({{"Numero", "99999999"}}), true, "E", "NavlorMov", {}, {}, {}, {}, {}, {}, {},
                    ficheiro);
        EXPECT_TRUE(dialogs.shown().isEmpty());
        EXPECT_EQ(QFile::exists(ficheiro), QString::fromLatin1(naoImp) == u'0');
    }
    // A layout without field items prints nothing either.
    ASSERT_TRUE(company().execute(QStringLiteral("UPDATE PCampos SET tipo = 0")));
    ScriptedDialogHost dialogs;
    PrintDoc_2004 doc;
    const QString ficheiro = pdf(QStringLiteral("sem campos"));
    doc.Imprime("12", condicao({{"Numero", "99999999"}}), true, "E", "NavlorMov", {}, {}, {}, {}, {}, {}, {},
                ficheiro);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_FALSE(QFile::exists(ficheiro));
}

TEST_P(PrintDoc_2004Test, TheDataExchangeHandOverNamesTheDocumentsSecondCopy)
{
    layout({.codigo = "13", .mainTable = "MovCliente"});
    item("13", {.id = 1, .posdoc = 0, .fieldid = "MovCliente.Numero"});
    // Stays empty if the print does not call the export, which sets that apart from a call with
    // empty fields.
    std::optional<PrintExchange::Documento> entregue;
    // The handler writes to a local variable by reference, so it has to be taken out again before
    // the test ends.
    PrintExchange::setDocumentExport([&](const PrintExchange::Documento &d) { entregue = d; });
    ScriptedDialogHost dialogs;
    PrintDoc_2004 doc;
    doc.Imprime("13", condicao({{"Tipo", "FA"}, {"Numero", "00000012"}, {"Ano", "2024"}}), true, "E", "MovCliente",
                "FT", "C0001", "TCN01", "FA", "00000012", "2024", "2024-05-06");
    // Done before the checks, as a failed ASSERT would leave the test with the handler still in
    // place.
    PrintExchange::setDocumentExport({});
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
    ASSERT_TRUE(entregue.has_value());
    EXPECT_EQ(entregue->strTipoTransac, QStringLiteral("FT"));
    EXPECT_EQ(entregue->strCodigoEntidade, QStringLiteral("C0001"));
    // The text is put together from the type, number and year arguments, not from the conditions.
    EXPECT_EQ(entregue->strTexto, QStringLiteral("2ª Via do Documento FA nº 00000012 do ano 2024"));
    EXPECT_EQ(entregue->strCliFor, QStringLiteral("C"));
    EXPECT_EQ(entregue->strCodigoEntidade_TCN, QStringLiteral("TCN01"));
    EXPECT_TRUE(entregue->blnMostraFORM);
}

TEST_P(PrintDoc_2004Test, AnAddressOfBlanksSendsNoMail)
{
    layout({.codigo = "15", .mainTable = "NavlorMov"});
    item("15", {.id = 1, .posdoc = 0, .fieldid = "NavlorMov.Numero"});
    ScriptedDialogHost dialogs;
    const QString ficheiro = pdf(QStringLiteral("sem correio"));
    PrintDoc_2004 doc;
    // The last two arguments are an address of three blanks and the flag that asks for mail. The
    // address counts as empty, so the print falls back to writing the file.
    doc.Imprime("15", condicao({{"Numero", "00000001"}}), true, "E", "NavlorMov", {}, {}, {}, {}, {}, {}, {}, ficheiro,
                "   ", true);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
    EXPECT_TRUE(QFile::exists(ficheiro)) << "the PDF file, not an e-mail";
}

TEST_P(PrintDoc_2004Test, HostileValuesSelectAndNumberExactlyTheirDocument)
{
    // The totals at the end count the whole table, so it has to begin empty.
    ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM MovCliente")));
    // With an empty counter the first yes gives 00000001, and each later one a number higher by
    // one.
    layout({.codigo = "07", .mainTable = "MovCliente", .activaContador = "1", .contador = ""});
    item("07", {.id = 1, .posdoc = 0, .fieldid = "MovCliente.Numero"});
    // Each value here is a near miss of the hostile input at the same index. The loop reads both
    // lists with one index, so an input added to the shared list needs an entry here too.
    const QStringList quase = {"ONeil", "500", "axb", QString(10000, u'x') + u'y', "Ωμέγα 舟"};
    for (int i = 0; i < hostileInputs().size(); ++i) {
        movCliente("FA", hostileInputs()[i].text, "2024");
        movCliente("FA", quase[i], "2024");
    }
    int n = 0;
    for (const HostileInput &input : hostileInputs()) {
        SCOPED_TRACE(input.name);
        // The n-th input must receive the number n, which also shows that each print raised the
        // counter just once.
        const QString contador = QStringLiteral("%1").arg(++n, 8, 10, QLatin1Char('0'));
        ScriptedDialogHost dialogs;
        respondeContador(dialogs, 1);
        PrintDoc_2004 doc;
        const QString ficheiro = pdf(QString::fromLatin1(input.name));
        // The hostile text is the value of a test, not a name, so it is not refused and has to
        // match exactly the row that holds it.
        doc.Imprime("07", condicao({{"Tipo", "FA"}, {"Numero", input.text}}), true, "E", "MovCliente", {}, {}, {},
                    {}, {}, {}, {}, ficheiro);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
        EXPECT_TRUE(QFile::exists(ficheiro));
        EXPECT_EQ(valor("SELECT NumDocPsico FROM MovCliente WHERE Numero = ?", {input.text}), contador);
    }
    // Five of the ten documents have a number. Each hostile one was found above, so none of the
    // near misses was numbered.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MovCliente WHERE NumDocPsico <> ''"), QStringLiteral("5"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MovCliente"), QStringLiteral("10"));
}

WK_DB_ENGINES(PrintDoc_2004Test);

// Printing straight to the printer: the copies asked for reach the job.
class PrintDoc_2004CopiasTest : public PrintDoc_2004Test
{
protected:
    void SetUp() override
    {
        PrintDoc_2004Test::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A print server that cannot be used on this machine gives a reason and skips the test; a
        // failure without such a reason fails it.
        if (!cups.start()) {
            if (!cups.skipReason().isEmpty())
                GTEST_SKIP() << cups.skipReason().toStdString();
            FAIL() << cups.error().toStdString();
        }
    }
    // Reads the page count from the line of pdfinfo that begins with "Pages:", dropping those six
    // characters and the blanks after them. It gives -1 when there is no such line, which no
    // expected count equals.
    static int paginas(const QString &ficheiro)
    {
        const QString info = QString::fromUtf8(test::runTool(QStringLiteral("pdfinfo"), {ficheiro}));
        for (const QString &linha : info.split(u'\n'))
            if (linha.startsWith(QStringLiteral("Pages:")))
                return linha.mid(6).trimmed().toInt();
        return -1;
    }
    CupsTestServer cups;
};

TEST_P(PrintDoc_2004CopiasTest, TheCopiesAskedForArePrinted)
{
    layout({.codigo = "14", .mainTable = "NavlorMov"});
    item("14", {.id = 1, .posdoc = 0, .fieldid = "NavlorMov.Numero"});
    for (int copias : {1, 2}) {
        SCOPED_TRACE(copias);
        // Without this the second round could take the file left by the first one for its own.
        cups.clearOutput();
        ScriptedDialogHost dialogs;
        PrintDoc_2004 doc;
        // The third argument turns the preview off and the file name is empty, so the print goes
        // to the printer; the number of copies is the last argument.
        doc.Imprime("14", condicao({{"Numero", "00000001"}}), false, "E", "NavlorMov", {}, {}, {}, {}, {}, {}, {}, {},
                    {}, false, copias);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
        const QString saida = cups.waitForOutput();
        ASSERT_FALSE(saida.isEmpty()) << cups.error().toStdString();
        // The document has one page, so the pages in the job's output equal the copies asked for.
        EXPECT_EQ(paginas(saida), copias);
    }
}

WK_DB_ENGINES(PrintDoc_2004CopiasTest);

} // namespace
} // namespace wk
