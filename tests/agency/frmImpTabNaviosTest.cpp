/*
 * Drives the ship table's listing window with clicks and scripted dialog answers, then checks what
 * it asked, what it left in the session and what it printed. Each database test puts its ships in
 * with navio(), queues the answers on a ScriptedDialogHost and only then opens the form with
 * abre() and clicks the print button, because the dialogs run inside that click. Session and Clock
 * are shared by the whole process, so the fixture sets them up and clears the clock again. The two
 * plain tests at the end need no database: they cover how the forms place themselves in an MDI
 * area and how they are registered for the menu.
 */
#include "agency/AgencyForms.h"
#include "agency/frmConfigNavlor.h"
#include "agency/frmImpTabNavios.h"
#include "common/Clock.h"
#include "common/Session.h"
#include "common/WAlert1.h"
#include "data/Orbo.h"
#include "platform/ScriptedDialogHost.h"
#include "print/WVSPrint.h"
#include "print/cPrinter.h"
#include "session/AcessosTabela.h"
#include "session/GatedForms.h"
#include "support/CupsTestServer.h"
#include "support/ExternalTools.h"
#include "support/SessionTestEnv.h"

#include "PaginasImpressas.h"

#include <QIcon>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace wk {
namespace {

const QString kSemRegistos = QStringLiteral("Não existem registos para esta Tabela!");

// Answers the output question with an option (1 screen, 2 printer; 0
// cancels), noting what it asked.
ScriptedDialogHost::DialogHandler respondeTipoListagem(int opcao, QString *titulo = nullptr,
                                                       QStringList *opcoes = nullptr)
{
    // Captured by value because the handler runs after this function has returned. The two
    // pointers still reach the caller's variables, which must live until the dialog has been
    // answered.
    return [=](QDialog &d) {
        auto *alerta = qobject_cast<WAlert1 *>(&d);
        // ASSERT_NE would return without a value, which a lambda returning int can't do, so the
        // null case is reported here and rejected by hand below.
        EXPECT_NE(alerta, nullptr);
        if (!alerta)
            return int(QDialog::Rejected);
        if (titulo)
            *titulo = d.windowTitle();
        if (opcoes)
            for (int i = 0; i < alerta->List1->count(); ++i)
                *opcoes << alerta->List1->item(i)->text();
        if (opcao == 0) {
            QTest::keyClick(alerta->List1, Qt::Key_Escape);
        } else {
            // Options count from 1 and list rows from 0, so option 2 selects row 1, "Para a
            // Impressora".
            alerta->List1->setCurrentRow(opcao - 1);
            QTest::mouseClick(alerta->GravarG, Qt::LeftButton);
        }
        // Hands back the result the dialog reached through the key or the click, so the form sees
        // the outcome of its own handling.
        return d.result();
    };
}

// Fixes the company name and the moment, 7 March 2026 at 10:30, so whatever a listing takes from
// them is the same on each run.
class frmImpTabNaviosTest : public SessionTestEnv
{
protected:
    void SetUp() override
    {
        SessionTestEnv::SetUp();
        // A skip or a fatal failure in the base set-up returns here as usual. Without this check
        // the code below would go on with an environment that isn't ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        Session &s = Session::instance();
        s.strNomeEmpresaListagens = QStringLiteral("Agência Teste");
        Clock::setFixed(QDateTime(QDate(2026, 3, 7), QTime(10, 30)));
    }
    void TearDown() override
    {
        // gtest calls TearDown even after a SetUp that stopped early, so this can run when no time
        // was fixed.
        Clock::clearFixed();
        SessionTestEnv::TearDown();
    }

    void navio(const QString &codigo, const QString &nome, const QString &armador)
    {
        // The values are bound, not pasted into the SQL, so a name such as O'Brien needs no
        // escaping. A failed assertion leaves only this helper; the test itself goes on with the
        // failure noted.
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO NavlorNavios (Codigo, Descricao, Armador) VALUES (?, ?, ?)"),
            {codigo, nome, armador}));
    }

    // The form shown and active, as the access gate leaves it.
    std::unique_ptr<frmImpTabNavios> abre()
    {
        auto form = std::make_unique<frmImpTabNavios>();
        form->show();
        form->activateWindow();
        // Focus checks such as hasFocus() hold only in the active window, so the form is not
        // handed out before it is active. EXPECT is used because the function returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }
};

// No ship is inserted, so the click must end in one message box, with printer() still null because
// no listing was begun.
TEST_P(frmImpTabNaviosTest, AnEmptyTableIsSaidAndNothingIsAsked)
{
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(kSemRegistos, MessageAnswer::Ok);
    auto form = abre();
    EXPECT_TRUE(form->optNumerica->isChecked());
    QTest::mouseClick(form->cmdImprimir, Qt::LeftButton);
    // Stops here if the count is wrong, since front() on an empty list is undefined.
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().front().icon, MessageIcon::None);
    EXPECT_EQ(dialogs.shown().front().buttons, MessageButtons::Ok);
    EXPECT_EQ(form->printer(), nullptr);
    EXPECT_TRUE(form->cmdImprimir->hasFocus());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(frmImpTabNaviosTest, TheScreenPreviewShowsTheShipsInTheOrderChosen)
{
    // Zarco has the lower code and Açor comes first by name, so the two orders give different
    // pages and the test can tell which one was used.
    navio(QStringLiteral("00001"), QStringLiteral("Zarco"), QStringLiteral("Mar Alto"));
    navio(QStringLiteral("00002"), QStringLiteral("Açor"), QStringLiteral("O'Brien"));
    ScriptedDialogHost dialogs;
    QString titulo;
    QStringList opcoes;
    // The output question opens before the preview, and the handlers are queued in that same
    // order.
    dialogs.onDialog(respondeTipoListagem(1, &titulo, &opcoes));
    QStringList paginas;
    // The pages are read inside the handler, while the preview is still open, and kept in
    // `paginas` for the checks after the click.
    dialogs.onDialog([&](QDialog &d) {
        auto *preview = qobject_cast<WVSPrint *>(&d);
        EXPECT_NE(preview, nullptr);
        if (preview)
            paginas = test::paginasComoTexto(*preview->VP, preview->VP->marginLeft() / 56.7,
                                               preview->VP->marginTop() / 56.7);
        return int(QDialog::Rejected);
    });
    auto form = abre();
    QTest::mouseClick(form->optAlfabetica, Qt::LeftButton);
    ASSERT_TRUE(form->optAlfabetica->isChecked());
    QTest::mouseClick(form->cmdImprimir, Qt::LeftButton);

    EXPECT_EQ(titulo, QStringLiteral("Tipo de Listagem?"));
    EXPECT_EQ(opcoes, (QStringList{"Para o Ecran", "Para a Impressora"}));
    // Option 1 leaves 1 and "S" in the session; the printer test below expects 2 and "P" for the
    // other option.
    EXPECT_EQ(Session::instance().intRespostaAlert, 1);
    EXPECT_EQ(Session::instance().strTipoListagem, QStringLiteral("S"));
    ASSERT_NE(form->printer(), nullptr);
    EXPECT_EQ(form->printer()->VSPrinter()->docName(), QStringLiteral("Impressão de Documentos"));
    // One page: header, the two ships by name, footer, and the page number
    // the printer stamps.
    EXPECT_EQ(paginas.filter(QStringLiteral("página ")).size(), 1);
    EXPECT_TRUE(paginas.contains(QStringLiteral("texto 10.00 14.00 \"Listagens de Navios\" Times New Roman 12 negrito")));
    EXPECT_TRUE(paginas.contains(QStringLiteral("texto 10.00 20.00 \"Ordem : Alfabética\" Times New Roman 10 negrito")));
    // The second number is the height on the page: Açor at 34.00 stands above Zarco at 38.00,
    // which proves the order by name. O'Brien, also at 34.00, shows that the shipowner is on his
    // own ship's row.
    EXPECT_TRUE(paginas.contains(QStringLiteral("texto 30.00 34.00 \"Açor\" Times New Roman 10")));
    EXPECT_TRUE(paginas.contains(QStringLiteral("texto 30.00 38.00 \"Zarco\" Times New Roman 10")));
    EXPECT_TRUE(paginas.contains(QStringLiteral("texto 110.00 34.00 \"O'Brien\" Times New Roman 10")));
    EXPECT_EQ(paginas.filter(QStringLiteral("\"Página: 1 / 1\"")).size(), 1);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    // Nothing left in the queue means that both the question and the preview really opened.
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
}

TEST_P(frmImpTabNaviosTest, CancellingTheQuestionPrintsNothing)
{
    // One ship is needed to get as far as the question, as an empty table stops at the message.
    navio(QStringLiteral("00001"), QStringLiteral("Zarco"), QString());
    ScriptedDialogHost dialogs;
    dialogs.onDialog(respondeTipoListagem(0));
    // Put there beforehand so that the check below can see that cancelling leaves the earlier
    // choice as it was.
    Session::instance().strTipoListagem = QStringLiteral("S");
    auto form = abre();
    QTest::mouseClick(form->cmdImprimir, Qt::LeftButton);
    EXPECT_EQ(Session::instance().intRespostaAlert, 0);
    EXPECT_EQ(Session::instance().strTipoListagem, QStringLiteral("S"));
    EXPECT_EQ(form->printer(), nullptr);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(frmImpTabNaviosTest, ThePrinterPrintsWithoutAPreview)
{
    CupsTestServer cups;
    // A machine where the test print server can't start skips this test instead of failing it,
    // with the reason in the output.
    if (!cups.start())
        GTEST_SKIP() << cups.skipReason().toStdString() << cups.error().toStdString();
    navio(QStringLiteral("00007"), QStringLiteral("Funchalense"), QStringLiteral("Empresa Insular"));
    ScriptedDialogHost dialogs;
    dialogs.onDialog(respondeTipoListagem(2)); // and no preview after it
    auto form = abre();
    QTest::mouseClick(form->cmdImprimir, Qt::LeftButton);
    EXPECT_EQ(Session::instance().intRespostaAlert, 2);
    EXPECT_EQ(Session::instance().strTipoListagem, QStringLiteral("P"));
    const QString saida = cups.waitForOutput();
    // An empty name means that no output arrived, so the test stops before pdfText tries to read
    // it.
    ASSERT_FALSE(saida.isEmpty()) << cups.error().toStdString();
    const QString texto = test::pdfText(saida, true);
    EXPECT_TRUE(texto.contains(QStringLiteral("Listagens de Navios")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Funchalense")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Página: 1 / 1")));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(frmImpTabNaviosTest, APrinterThatCannotStartPrintsNothing)
{
    // Nothing listens on this server: the workstation has no printer.
    QTemporaryDir semServidor;
    CupsTestServer::useServer(semServidor.path() + QStringLiteral("/cups.sock"));
    navio(QStringLiteral("00007"), QStringLiteral("Funchalense"), QString());
    ScriptedDialogHost dialogs;
    dialogs.onDialog(respondeTipoListagem(2)); // and no preview after it
    // Only the answers are given here; the texts and their order are compared together at the end
    // through shownTexts().
    dialogs.expectMessage(MessageAnswer::Ok);
    dialogs.expectMessage(MessageAnswer::Ok);
    auto form = abre();
    QTest::mouseClick(form->cmdImprimir, Qt::LeftButton);
    // Unlike an empty table or a cancelled question, this failure comes after the printer object
    // was made, so it must exist.
    ASSERT_NE(form->printer(), nullptr);
    // The printer class reports the failed start; the listing then ends the
    // document, which has nothing to print, and no preview opens.
    EXPECT_EQ(dialogs.shownTexts(),
              (QStringList{QStringLiteral("Impressão de Documentos.\nNão existe nenhuma impressora disponível."),
                           QStringLiteral("Impressão de Documentos.\nO documento não tem páginas.")}));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// The TEST_P bodies above run only for the engines instantiated here.
WK_DB_ENGINES(frmImpTabNaviosTest);

// Shown in the workspace, a form takes the program icon and its frame moves
// to the top-left corner; while the rights are registered it does nothing.
TEST(AgencyChildForm, TheFormsPlaceThemselvesWhenFirstShown)
{
    // Any icon that isn't null will do, since the check below only asks whether the form has one.
    QPixmap pixel(16, 16);
    pixel.fill(Qt::red);
    Session::instance().imgIconeAplicacao = QIcon(pixel);
    for (const bool registando : {false, true}) {
        SCOPED_TRACE(registando ? "registering the access rights" : "opened");
        Session::instance().blnCriandoAcessos = registando;
        // The area owns its subwindows and they own their forms, so each round destroys its own
        // and the next starts with new ones.
        QMdiArea area;
        area.resize(800, 600);
        QMdiSubWindow *imp = area.addSubWindow(new frmImpTabNavios);
        QMdiSubWindow *config = area.addSubWindow(new frmConfigNavlor);
        // Moved away from the corner before the first show; otherwise finding a frame at (0, 0)
        // would prove nothing.
        for (QMdiSubWindow *moldura : {imp, config})
            moldura->move(40, 30);
        area.show();
        for (QMdiSubWindow *moldura : {imp, config}) {
            ASSERT_TRUE(moldura->isVisible());
            EXPECT_EQ(moldura->pos(), registando ? QPoint(40, 30) : QPoint(0, 0));
            // The flag is also the expected value: false asks for an icon that is set, true for
            // one that is still null.
            EXPECT_EQ(moldura->widget()->windowIcon().isNull(), registando);
        }
    }
    Session::reset();
}

// The menu opens the real forms, whose restricted buttons are the ones the
// rights registration lists for them.
TEST(AgencyForms, InstallsTheListingAndTheConfigurationWithTheirGatedButtons)
{
    AgencyForms::install();
    for (const char *nome : {"frmImpTabNavios", "frmConfigNavlor", "frmImpExtracto", "frmImpResumoNavio"}) {
        SCOPED_TRACE(nome);
        const GatedForms::Entry *entry = GatedForms::find(QString::fromLatin1(nome));
        ASSERT_NE(entry, nullptr);
        // The created form has no parent here, so the pointer must own it.
        std::unique_ptr<QWidget> form(GatedForms::create(entry->name));
        ASSERT_NE(form, nullptr);
        // className() includes the namespace, so a plain widget registered under the same name
        // would fail.
        EXPECT_EQ(std::string(form->metaObject()->className()), std::string("wk::") + nome);
        EXPECT_EQ(form->objectName(), entry->name);
        EXPECT_EQ(form->windowTitle(), entry->caption);
        QStringList restritos;
        for (const QAbstractButton *botao : form->findChildren<QAbstractButton *>())
            if (AcessosTabela::isRestrictedButton(botao->objectName(), botao->text()))
                restritos << botao->objectName();
        // Lists compare in order, so the restricted buttons must be found in the same sequence as
        // the entry names them, not just be the same set.
        EXPECT_EQ(restritos, entry->buttons);
    }
    // Factories are registered for the whole process, so the four names checked above are cleared
    // again for the tests that follow.
    GatedForms::setFactory(QStringLiteral("frmImpTabNavios"), {});
    GatedForms::setFactory(QStringLiteral("frmConfigNavlor"), {});
    GatedForms::setFactory(QStringLiteral("frmImpExtracto"), {});
    GatedForms::setFactory(QStringLiteral("frmImpResumoNavio"), {});
}

} // namespace
} // namespace wk
