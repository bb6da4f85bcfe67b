// The statement's window opened from the main window's menu through the
// access gate: its default period, the ship lookup as a person types, and
// "&Imprimir" (by Alt+I with the focus still in the ship box) to the preview.
#include "agency/AgencyForms.h"
#include "agency/WMenu.h"
#include "agency/frmImpExtracto.h"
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

// Drives the statement window through accepted and refused ship codes and on to a statement long
// enough to need a second page. The fixture supplies two ships and no entries, so the first test
// ends on the "no records" message, while the second loads its entries before the window opens. In
// that second test a refused code comes first, with no answer queued for the output question, and
// the preview is scripted only once the refusal has been checked.
class frmImpExtractoTest : public ListagemJanelaTestEnv
{
protected:
    frmImpExtractoTest()
        : ListagemJanelaTestEnv(frmImpExtracto::kNome)
    {
    }

    void SetUp() override
    {
        ListagemJanelaTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The tonnages are bound as Money values and not written into the SQL text, which leaves
        // their conversion to the database layer.
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO NavlorNavios (Codigo, Descricao, Tonelagem) VALUES ('00012', 'Atlântida', ?), "
                           "('00013', 'Zarco', ?)"),
            {QVariant::fromValue(Money::fromText(QStringLiteral("1234.5"))), QVariant::fromValue(Money())}));
    }
    // Adds a run of equal entries of 1,250.00 each, so a total is simply the count times that
    // amount. A count of zero adds nothing, and a failed insert ends the run at that point.
    void movimentos(const QString &navio, int quantos, const QString &data)
    {
        for (int i = 0; i < quantos; ++i)
            ASSERT_TRUE(company().execute(
                QStringLiteral("INSERT INTO NavlorMovNavios (Navio, Tipo, Numero, Ano, Data, Total, Afecta, Observa) "
                               "VALUES (?, 'DA', ?, '2025', ?, ?, 'R', 'Taxas')"),
                {navio, QStringLiteral("%1").arg(++m_numero, 8, 10, QLatin1Char('0')), data,
                 QVariant::fromValue(Money::fromText(QStringLiteral("1250")))}));
    }

    // The supervisor's main window, and "Listagens de Movimentos" >
    // "Extracto de Conta" opened from it.
    frmImpExtracto *abre()
    {
        // The ship box goes in as a pointer to member, to be applied to the window once it has
        // been opened.
        return abreJanela<frmImpExtracto>(QStringLiteral("impExtrato"), &frmImpExtracto::txtNavio);
    }

    int m_numero = 0;
};

TEST_P(frmImpExtractoTest, OpensWithThisMonthAndLooksUpTheShipAsTyped)
{
    frmImpExtracto *form = abre();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Extracto de Contas por Navio"));
    EXPECT_EQ(form->edatDataInicial->Conteudo(), QStringLiteral("01-03-2025"));
    EXPECT_EQ(form->edatDataFinal->Conteudo(), QStringLiteral("15-03-2025"));
    EXPECT_EQ(form->lblNavio->text(), QStringLiteral("Todos"));

    ScriptedDialogHost dialogs;
    digita(form->txtNavio, QStringLiteral("12"));
    tecla(form->txtNavio, Qt::Key_Tab);
    EXPECT_EQ(form->txtNavio->text(), QStringLiteral("00012"));
    EXPECT_EQ(form->lblNavio->text(), QStringLiteral("Atlântida"));
    EXPECT_TRUE(form->edatDataInicial->Text1->hasFocus());

    // An unknown code: the lookup's message, the box emptied, the focus back.
    form->txtNavio->setFocus();
    QCoreApplication::processEvents();
    dialogs.expectMessage(QStringLiteral("Navio Inexistente"), MessageAnswer::Ok);
    tecla(form->txtNavio, Qt::Key_A, Qt::ControlModifier);
    // Six digits are longer than the five to which codes are filled, so zero filling cannot turn
    // this into one of the two stored ships.
    digita(form->txtNavio, QStringLiteral("123456"));
    tecla(form->txtNavio, Qt::Key_Return); // Enter moves on as Tab does
    ASSERT_TRUE(espera([&] { return dialogs.shown().size() == 1; }));
    EXPECT_EQ(dialogs.shown().front().icon, MessageIcon::Critical);
    EXPECT_EQ(form->txtNavio->text(), QString());
    EXPECT_EQ(form->lblNavio->text(), QStringLiteral("Todos"));
    // The focus had already been sent on by Enter, so its return to the ship box is waited for and
    // not read at once.
    EXPECT_TRUE(espera([&] { return form->txtNavio->hasFocus(); }));

    // Nothing in the ledger: said, and nothing asked.
    dialogs.expectMessage(kSemRegistos, MessageAnswer::Ok);
    QTest::mouseClick(form->cmdImprimir, Qt::LeftButton);
    // The refused code gave the first message and the empty ledger the second.
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown().back().icon, MessageIcon::None);
    EXPECT_EQ(dialogs.shown().back().buttons, MessageButtons::Ok);
    EXPECT_EQ(form->printer(), nullptr);
    EXPECT_TRUE(form->cmdImprimir->hasFocus());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(frmImpExtractoTest, AltIFirstCompletesTheShipBoxThenPrintsThatShip)
{
    // Fifty entries are more than one page holds, which brings in the carried-forward line and the
    // repeated headings. The single entry of the other ship must stay out.
    movimentos(QStringLiteral("00012"), 50, QStringLiteral("2025-03-10"));
    movimentos(QStringLiteral("00013"), 1, QStringLiteral("2025-03-11"));
    frmImpExtracto *form = abre();
    ASSERT_NE(form, nullptr);

    // A code the lookup refuses stops the print before anything is asked.
    ScriptedDialogHost dialogs;
    // Only the lookup's message is expected. No answer for the output question is queued yet, so a
    // print that went ahead would not find one.
    dialogs.expectMessage(QStringLiteral("Navio Inexistente"), MessageAnswer::Ok);
    digita(form->txtNavio, QStringLiteral("77"));
    tecla(form->txtNavio, Qt::Key_I, Qt::AltModifier);
    ASSERT_TRUE(espera([&] { return dialogs.shown().size() == 1; }));
    // Something that must not happen cannot be polled for, so a fixed pause gives a late print
    // time to start before the printer is checked.
    QTest::qWait(200);
    EXPECT_EQ(form->txtNavio->text(), QString());
    EXPECT_EQ(form->printer(), nullptr);

    // A known one is completed and only its entries are printed.
    QStringList paginas;
    aoEcran(dialogs, paginas);
    // The refusal emptied the box, so the next code can be typed without selecting the old text
    // first.
    form->txtNavio->setFocus();
    digita(form->txtNavio, QStringLiteral("12"));
    tecla(form->txtNavio, Qt::Key_I, Qt::AltModifier);
    ASSERT_TRUE(espera([&] { return !paginas.isEmpty(); }));
    EXPECT_EQ(form->txtNavio->text(), QStringLiteral("00012"));
    EXPECT_EQ(form->lblNavio->text(), QStringLiteral("Atlântida"));
    EXPECT_EQ(Session::instance().strTipoListagem, QStringLiteral("S"));
    EXPECT_EQ(paginas.filter(QStringLiteral("página ")).size(), 2);
    EXPECT_TRUE(paginas.contains(QStringLiteral(
        "texto 10.00 14.00 \"Extracto de Contas por Navio de 01-03-2025 a 15-03-2025\" Times New Roman 12 negrito")));
    // One heading for each page, as the statement runs over onto the second.
    EXPECT_EQ(paginas.filter(QStringLiteral("\"Navio ...: [ 00012 ]\"")).size(), 2);
    EXPECT_TRUE(paginas.filter(QStringLiteral("[ 00013 ]")).isEmpty());
    // The carried-forward label stands near the foot of a page, at 262 mm.
    EXPECT_TRUE(paginas.contains(QStringLiteral("texto-direita 169.00 262.00 \"Transporte ......:\" Times New Roman 10 negrito")));
    // 50 entries of 1,250.00 make 62,500.00. The other ship's entry would have raised it to
    // 63,750.00.
    EXPECT_TRUE(paginas.contains(QStringLiteral("texto-direita 189.00 70.00 \"62,500.00\" Times New Roman 10 negrito")));
    EXPECT_EQ(paginas.filter(QStringLiteral("\"Página: 1 / 2\"")).size(), 1);
    EXPECT_EQ(paginas.filter(QStringLiteral("\"Página: 2 / 2\"")).size(), 1);
    EXPECT_EQ(paginas.filter(QStringLiteral("\"Data Emissão : 15-03-2025\"")).size(), 2);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
}

// Without an instantiation GoogleTest would run neither of the TEST_P bodies above.
WK_DB_ENGINES(frmImpExtractoTest);

} // namespace
} // namespace wk
