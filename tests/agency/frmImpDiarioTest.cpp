// The journal's window opened from the main window's menu through the
// access gate: its default period, the ship and movement-type lookups as a
// person types, an empty ledger, a cancelled question, and "&Imprimir" by
// Alt+I with the focus still in the type box.
#include "agency/AgencyForms.h"
#include "agency/WMenu.h"
#include "agency/frmImpDiario.h"
#include "common/Clock.h"
#include "common/EDatas.h"
#include "common/Session.h"
#include "platform/ScriptedDialogHost.h"
#include "print/WVSPrint.h"
#include "print/cPrinter.h"
#include "print/frmPrintDlg.h"
#include "session/GatedForms.h"
#include "session/MainWindowLink.h"
#include "session/frmLogin.h"
#include "support/CompanyTestEnv.h"
#include "support/JanelasRespostas.h"

#include "ListagemJanelaTestEnv.h"
#include "PaginasImpressas.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace wk {
namespace {

// Drives the journal window through its two lookups, its refusals and a filtered print. The
// fixture supplies ships and movement types but leaves the ledger empty, so each test decides when
// entries appear: one adds its entry after a first refused print, the other before opening the
// window. Dialog answers are queued ahead of the input that needs them, and the count of messages
// shown grows through a test, so the checks on it depend on the order of the steps. The printed
// result is read back as lines of text.
class frmImpDiarioTest : public ListagemJanelaTestEnv
{
protected:
    frmImpDiarioTest()
        : ListagemJanelaTestEnv(frmImpDiario::kNome)
    {
    }

    void SetUp() override
    {
        ListagemJanelaTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO NavlorNavios (Codigo, Descricao) VALUES ('00012', 'Atlântida'), "
                           "('00013', 'Zarco')")));
        // The codes are stored in capitals, while the tests type a small "r" to show that the
        // lookup corrects the case.
        ASSERT_TRUE(company().execute(QStringLiteral(
            "INSERT INTO NavlorTipos (Codigo, Descricao, Afecta) VALUES ('R', 'Fretes', 'R'), ('D', 'Taxas', 'D')")));
    }
    // Adds one entry dated 10-03-2025, inside the default period. The type code also goes into
    // Afecta, which works because the two types defined above have the same letter in both
    // columns. Numbers come from the counter, padded to eight digits.
    void movimento(const QString &navio, const QString &tipo, const char *total)
    {
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO NavlorMovNavios (Navio, Tipo, Numero, Ano, Data, Total, Afecta, Observa, "
                           "Utilizador) VALUES (?, ?, ?, '2025', '2025-03-10', ?, ?, 'Escala', '01')"),
            {navio, tipo, QStringLiteral("%1").arg(++m_numero, 8, 10, QLatin1Char('0')),
             QVariant::fromValue(Money::fromText(QString::fromLatin1(total))), tipo}));
    }

    // The supervisor's main window, and "Listagens de Movimentos" >
    // "Diário de Movimentos" opened from it.
    frmImpDiario *abre()
    {
        // The first field of the window is handed over as a pointer to member, there being no
        // window yet to take it from.
        return abreJanela<frmImpDiario>(QStringLiteral("ImpDiarioMov"), &frmImpDiario::txtNavio);
    }

    int m_numero = 0;
};

TEST_P(frmImpDiarioTest, OpensWithThisMonthLooksUpAsTypedAndSaysWhenThereIsNothing)
{
    frmImpDiario *form = abre();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Diário de Movimentos"));
    EXPECT_EQ(form->edatDataInicial->Conteudo(), QStringLiteral("01-03-2025"));
    EXPECT_EQ(form->edatDataFinal->Conteudo(), QStringLiteral("15-03-2025"));
    EXPECT_EQ(form->lblNavio->text(), QStringLiteral("Todos"));
    EXPECT_EQ(form->lblTipo->text(), QStringLiteral("Todos"));

    ScriptedDialogHost dialogs;
    digita(form->txtNavio, QStringLiteral("12"));
    tecla(form->txtNavio, Qt::Key_Tab);
    EXPECT_EQ(form->txtNavio->text(), QStringLiteral("00012"));
    EXPECT_EQ(form->lblNavio->text(), QStringLiteral("Atlântida"));
    // The focus reaching the type box shows that the ship box has been left and its lookup is
    // over.
    ASSERT_TRUE(espera([&] { return form->txtTipo->hasFocus(); }));
    digita(form->txtTipo, QStringLiteral("r"));
    tecla(form->txtTipo, Qt::Key_Return); // Enter moves on as Tab does
    // Enter is followed by a wait for the corrected code, and the label is read only after that.
    EXPECT_TRUE(espera([&] { return form->txtTipo->text() == QStringLiteral("R"); }));
    EXPECT_EQ(form->lblTipo->text(), QStringLiteral("Fretes"));

    // An unknown type: the lookup's message, the box emptied, "Todos".
    form->txtTipo->setFocus();
    QCoreApplication::processEvents();
    dialogs.expectMessage(QStringLiteral("Tipo de Movimento Inexistente"), MessageAnswer::Ok);
    // Selecting the old "R" first makes the typed "ZZ" replace it instead of being added to it.
    tecla(form->txtTipo, Qt::Key_A, Qt::ControlModifier);
    digita(form->txtTipo, QStringLiteral("ZZ"));
    tecla(form->txtTipo, Qt::Key_Tab);
    // The message may come after the key call returns, so the box and label are checked once it
    // has been shown.
    ASSERT_TRUE(espera([&] { return dialogs.shown().size() == 1; }));
    EXPECT_EQ(form->txtTipo->text(), QString());
    EXPECT_EQ(form->lblTipo->text(), QStringLiteral("Todos"));

    // Nothing in the ledger: said, and nothing asked.
    dialogs.expectMessage(kSemRegistos, MessageAnswer::Ok);
    QTest::mouseClick(form->cmdImprimir, Qt::LeftButton);
    // Two messages by now: the unknown type and the empty ledger.
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown().back().icon, MessageIcon::None);
    EXPECT_EQ(dialogs.shown().back().buttons, MessageButtons::Ok);
    EXPECT_EQ(form->printer(), nullptr);
    EXPECT_TRUE(form->cmdImprimir->hasFocus());

    // With entries, cancelling the question prints nothing.
    movimento(QStringLiteral("00012"), QStringLiteral("R"), "1000");
    dialogs.onDialog(test::respondeAlerta(0));
    QTest::mouseClick(form->cmdImprimir, Qt::LeftButton);
    EXPECT_EQ(form->printer(), nullptr);
    // Nothing left in the queue means the output question did come up this time, unlike with the
    // empty ledger.
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(frmImpDiarioTest, AltIFirstCompletesTheTypeBoxThenPrintsThatType)
{
    // The first two entries are the ones to print, 1,000.00 + 234.50 = 1,234.50. The third has the
    // right type but another ship, the fourth the right ship but another type, so each filter is
    // tested on its own.
    movimento(QStringLiteral("00012"), QStringLiteral("R"), "1000");
    movimento(QStringLiteral("00012"), QStringLiteral("R"), "234.5");
    movimento(QStringLiteral("00013"), QStringLiteral("R"), "9");
    movimento(QStringLiteral("00012"), QStringLiteral("D"), "70");
    frmImpDiario *form = abre();
    ASSERT_NE(form, nullptr);

    ScriptedDialogHost dialogs;
    QStringList paginas;
    aoEcran(dialogs, paginas);
    digita(form->txtNavio, QStringLiteral("12"));
    tecla(form->txtNavio, Qt::Key_Tab);
    ASSERT_TRUE(espera([&] { return form->txtTipo->hasFocus(); }));
    digita(form->txtTipo, QStringLiteral("r"));
    // The type box is not left before the shortcut, so the small "r" has to be completed by the
    // print request itself.
    tecla(form->txtTipo, Qt::Key_I, Qt::AltModifier);
    ASSERT_TRUE(espera([&] { return !paginas.isEmpty(); }));
    EXPECT_EQ(form->txtTipo->text(), QStringLiteral("R"));
    EXPECT_EQ(form->lblTipo->text(), QStringLiteral("Fretes"));
    EXPECT_EQ(Session::instance().strTipoListagem, QStringLiteral("S"));
    // Two entries cannot fill a page, so the second page is a part of the listing in its own right
    // and not an overflow of the first.
    EXPECT_EQ(paginas.filter(QStringLiteral("página ")).size(), 2);
    EXPECT_TRUE(paginas.contains(QStringLiteral(
        "texto 10.00 14.00 \"Diário de Movimentos de 01-03-2025 a 15-03-2025\" Times New Roman 12 negrito")));
    // The chosen ship and type are each printed once, although the listing has two pages.
    EXPECT_EQ(paginas.filter(QStringLiteral("\"Navio ...: Atlântida\"")).size(), 1);
    EXPECT_EQ(paginas.filter(QStringLiteral("\"Tipo ....: Fretes\"")).size(), 1);
    EXPECT_TRUE(paginas.contains(
        QStringLiteral("texto 10.00 30.00 \"Movimentos de Receitas [ R  Fretes ]\" Times New Roman 10 negrito")));
    EXPECT_TRUE(paginas.filter(QStringLiteral("\"00013\"")).isEmpty());
    // The quotes matter: they limit the search to printed texts, where a bare 70.00 could also
    // match a coordinate.
    EXPECT_TRUE(paginas.filter(QStringLiteral("\"70.00\"")).isEmpty());
    // The same total is expected twice, at different positions, since a single type was selected.
    EXPECT_TRUE(paginas.contains(QStringLiteral("texto-direita 179.00 50.00 \"1,234.50\" Times New Roman 10 negrito")));
    EXPECT_TRUE(paginas.contains(QStringLiteral("texto-direita 189.00 64.00 \"1,234.50\" Times New Roman 10 negrito")));
    EXPECT_EQ(paginas.filter(QStringLiteral("\"Página: 2 / 2\"")).size(), 1);
    // The issue date, unlike the ship and type lines, is repeated on both pages.
    EXPECT_EQ(paginas.filter(QStringLiteral("\"Data Emissão : 15-03-2025\"")).size(), 2);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
}

WK_DB_ENGINES(frmImpDiarioTest);

} // namespace
} // namespace wk
