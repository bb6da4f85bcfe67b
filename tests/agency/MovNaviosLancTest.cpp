// The manual ship-ledger entry: its save without a window and its form, on
// both engines.
#include "MovNaviosTestEnv.h"

#include "agency/Generos.h"
#include "agency/MovNaviosLancData.h"
#include "agency/frmMovNaviosLanc.h"
#include "common/Clock.h"
#include "common/EDatas.h"
#include "common/Valor.h"
#include "platform/DateText.h"
#include "platform/SettingsStore.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>

namespace wk {
namespace {

using Resultado = MovNaviosLancData::Resultado;

// Supplies complete entries for the tests to spoil or save, and counts the ledger's rows. The
// expected numbers rest on the base setting, where the last number of type DE is 00000010.
class MovNaviosLancTest : public MovNaviosTestEnv
{
protected:
    static MovNaviosLancData::Campos campos(const QString &tipo, const QString &numero, Money valor,
                                            const QString &data = QStringLiteral("15-03-2026"))
    {
        // The members are filled by position, with the date before the number, while the
        // parameters take the number first. Both are texts, so swapping them would compile without
        // a warning.
        return {QStringLiteral("00001"), tipo, data, numero, valor, QStringLiteral("NU"),
                QStringLiteral("Descrição"), QStringLiteral("Subtítulo")};
    }
    int linhas() { return company().scalar(QStringLiteral("SELECT COUNT(*) FROM NavlorMovNavios")).toInt(); }
};

// The first empty box ends the save without a message; a number that does
// not read as 1 or more counts as empty; a date before the company's first
// year is refused with the open period's message.
TEST_P(MovNaviosLancTest, RefusesMissingBoxesAndAClosedYearWithoutTouchingTheLedger)
{
    // Each row spoils one box of an otherwise complete entry, so the result can be blamed on that
    // box. An empty mensagem means that no message may appear.
    struct Row
    {
        const char *name;
        std::function<void(MovNaviosLancData::Campos &)> altera;
        Resultado resultado;
        QString mensagem;
    };
    const Row rows[] = {
        {"no ship", [](auto &c) { c.Navio = QStringLiteral("  "); }, Resultado::FaltaNavio, {}},
        {"no type", [](auto &c) { c.Tipo.clear(); }, Resultado::FaltaTipo, {}},
        {"no date", [](auto &c) { c.Data.clear(); }, Resultado::FaltaData, {}},
        {"no number", [](auto &c) { c.Numero.clear(); }, Resultado::FaltaNumero, {}},
        {"number zero", [](auto &c) { c.Numero = QStringLiteral("00000000"); }, Resultado::FaltaNumero, {}},
        {"number no number", [](auto &c) { c.Numero = QStringLiteral("abc"); }, Resultado::FaltaNumero, {}},
        {"amount zero", [](auto &c) { c.Valor = Money(); }, Resultado::FaltaValor, {}},
        {"amount below zero", [](auto &c) { c.Valor = Money(-5); }, Resultado::FaltaValor, {}},
        {"no payment method", [](auto &c) { c.PagaComo.clear(); }, Resultado::FaltaPagaComo, {}},
        {"year before the company", [](auto &c) { c.Data = QStringLiteral("31-12-1999"); }, Resultado::DataRecusada,
         QStringLiteral("Ano diferente do Ano da Criação da Empresa\rAno de Abertura = 2000")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Built afresh for each row, so that one row's change does not carry over to the next.
        MovNaviosLancData::Campos c = campos(QStringLiteral("DE"), QStringLiteral("00000011"), Money(30));
        row.altera(c);
        ScriptedDialogHost dialogs;
        if (!row.mensagem.isEmpty())
            dialogs.expectMessage(row.mensagem, MessageAnswer::Ok);
        EXPECT_EQ(MovNaviosLancData::Grava(c), row.resultado);
        // Checks both ways: one message where the row names one, and none for a box that is merely
        // empty.
        EXPECT_EQ(dialogs.shown().size(), row.mensagem.isEmpty() ? 0 : 1);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
    EXPECT_EQ(linhas(), 0);
    // Entry 00000011 was refused each time, so the counter of DE must still stand at 10.
    EXPECT_EQ(ultNumero(QStringLiteral("DE")), QStringLiteral("00000010"));
}

// Saved entries make the ship's balance; a taken key is refused; a refused
// or failed signature saves nothing and leaves no transaction open.
TEST_P(MovNaviosLancTest, SavesSignedEntriesAndRefusesATakenKeyOrAFailedSignature)
{
    {
        ScriptedDialogHost dialogs;
        EXPECT_EQ(MovNaviosLancData::Grava(campos(QStringLiteral("RE"), QStringLiteral("00000042"), Money(100))),
                  Resultado::Gravado);
        EXPECT_EQ(MovNaviosLancData::Grava(campos(QStringLiteral("RE"), QStringLiteral("00000043"), Money(50))),
                  Resultado::Gravado);
        EXPECT_EQ(MovNaviosLancData::Grava(campos(QStringLiteral("DE"), QStringLiteral("00000011"), Money(30))),
                  Resultado::Gravado);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
    }
    // Revenue less expenses: 100 + 50 - 30 = 120.
    EXPECT_EQ(Generos::SaldoNavio(QStringLiteral("00001")), Money(120));
    // campos() sets neither effect, cash box nor user, so the save itself fills in those columns.
    // The last column is "1" for the revenue entries and "0" for the expense.
    EXPECT_EQ(rows(QStringLiteral("SELECT Tipo, Numero, Afecta, Caixa, Utilizador, HashControl FROM NavlorMovNavios "
                                  "ORDER BY NumRegisto")),
              (QStringList{"RE|00000042|R|CX|01|1", "RE|00000043|R|CX|01|1", "DE|00000011|D|CX|01|0"}));

    struct Row
    {
        const char *name;
        MovNaviosLancData::Campos campos;
        Resultado resultado;
        QString mensagem;
    };
    // The first row repeats the type and number of the DE entry saved above. In the second, 44
    // rightly follows 43, but 01-03-2026 lies before the 15-03-2026 of the saved RE entries, so
    // the date alone causes the refusal.
    const Row rows[] = {
        {"taken key", campos(QStringLiteral("DE"), QStringLiteral("00000011"), Money(5)), Resultado::Existente,
         QStringLiteral("Documento já existente!")},
        {"signature refused", campos(QStringLiteral("RE"), QStringLiteral("00000044"), Money(5), QStringLiteral("01-03-2026")),
         Resultado::AssinaturaRecusada,
         QStringLiteral("Não foi possível Gerar a Assinatura.\nExistem movimentos com o Número ou Data Superior para o "
                        "Tipo de Movimento RE!")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(row.mensagem, MessageAnswer::Ok);
        EXPECT_EQ(MovNaviosLancData::Grava(row.campos), row.resultado);
        // Fatal on purpose: first() on an empty list is not allowed, so the test must stop here
        // when no message came.
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown().first().icon, MessageIcon::Critical);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }

    // No signing key: the signing component fails and the reason is shown.
    ASSERT_TRUE(SettingsStore::setValue(SettingsStore::kProgramArea, QStringLiteral("Assinatura"),
                                        QStringLiteral("FicheiroChave"), m_chaves.path() + QStringLiteral("/nenhuma")));
    {
        ScriptedDialogHost dialogs;
        // The message is expected without its text, because the reason after the opening line
        // comes from the signing component.
        dialogs.expectMessage(MessageAnswer::Ok);
        // Number 45 and 20-03-2026 both come after the saved entries, which leaves the missing key
        // as the only cause for refusal.
        EXPECT_EQ(MovNaviosLancData::Grava(campos(QStringLiteral("RE"), QStringLiteral("00000045"), Money(5),
                                                  QStringLiteral("20-03-2026"))),
                  Resultado::AssinaturaRecusada);
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_TRUE(dialogs.shown().first().text.startsWith(QStringLiteral("Não foi possível Gerar a Assinatura.\n")))
            << dialogs.shown().first().text.toStdString();
        // Longer than the opening line alone, so some reason does follow it.
        EXPECT_GT(dialogs.shown().first().text.size(), QStringLiteral("Não foi possível Gerar a Assinatura.\n").size());
    }
    // The connection's own state and the session's flag are kept apart, so both are checked after
    // the failures.
    EXPECT_FALSE(Orbo::connPrincipalAberta().inTransaction());
    EXPECT_FALSE(Session::instance().blnEmTransaccao);
    // Only the three entries saved at the start remain, and the counters stand at 43 and 11: the
    // refused 44 and 45 did not move them.
    EXPECT_EQ(linhas(), 3);
    EXPECT_EQ(ultNumero(QStringLiteral("RE")), QStringLiteral("00000043"));
    EXPECT_EQ(ultNumero(QStringLiteral("DE")), QStringLiteral("00000011"));
}

// The form: the ship's balance when its box is left, the type's next number
// when the type is left (a number typed afterwards kept and padded), every
// text stored and shown exactly, and the next entry after a save.
TEST_P(MovNaviosLancTest, TheFormProposesSavesAndStartsTheNextEntry)
{
    // These three entries give the opening balance of 100 + 50 - 30 = 120 that the loop below
    // counts from.
    ASSERT_EQ(insere(lancamento(QStringLiteral("RE"), QStringLiteral("00000001"), QStringLiteral("2026-01-05"), Money(100))),
              MovNaviosRegisto::Resultado::Gravado);
    ASSERT_EQ(insere(lancamento(QStringLiteral("RE"), QStringLiteral("00000002"), QStringLiteral("2026-01-06"), Money(50))),
              MovNaviosRegisto::Resultado::Gravado);
    ASSERT_EQ(insere(lancamento(QStringLiteral("DE"), QStringLiteral("00000003"), QStringLiteral("2026-01-07"), Money(30))),
              MovNaviosRegisto::Resultado::Gravado);
    // The ledger's highest number is 3, so a proposal of 42 can come only from the type's counter
    // and not from the entries.
    ASSERT_TRUE(company().execute(QStringLiteral("UPDATE NavlorTipos SET UltNumero = '00000041' WHERE Codigo = 'RE'")));
    // With this flag on, a save clears the form and leaves it open, which lets the loop enter one
    // record after another in the same window.
    Session::instance().blnContinuaAdicionar = true;

    auto form = abre<frmMovNaviosLanc>();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Lançamentos em Navios"));
    EXPECT_EQ(form->edatData->Conteudo(), DateText::toScreen(Clock::today()));

    // A date before the company's first year is refused on leaving it.
    {
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(QStringLiteral("Ano diferente do Ano da Criação da Empresa\rAno de Abertura = 2000"),
                              MessageAnswer::Ok);
        form->edatData->Text1->setFocus();
        form->edatData->Text1->selectAll();
        QTest::keyClicks(form->edatData->Text1, QStringLiteral("31-12-1999"));
        sai(form->edatData->Text1);
        // Events queued when the box was left have to run before the message, the emptied box and
        // the returned focus are checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs.pendingMessages(), 0);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(form->edatData->Conteudo(), QString());
        EXPECT_TRUE(form->edatData->Text1->hasFocus());
        // The refusal emptied the box, so a valid date is put back before the form is used again.
        form->edatData->setConteudo(DateText::toScreen(Clock::today()));
    }

    // Rises by one with each saved entry and so serves as entry number and as count of passes; the
    // expected balance and proposal are worked out from it.
    int numero = 100;
    for (const HostileInput &input : hostileInputs()) {
        SCOPED_TRACE(input.name);
        ScriptedDialogHost dialogs;
        form->txtNavio->setFocus();
        // One digit is typed and leaving the box pads it to five, which is the code the ship is
        // found by.
        QTest::keyClicks(form->txtNavio, QStringLiteral("1"));
        sai(form->txtNavio);
        EXPECT_EQ(form->txtNavio->text(), QStringLiteral("00001"));
        EXPECT_EQ(form->lblNavio->text(), QStringLiteral("Estrela do Mar"));
        // Each pass adds 10 of revenue to the same ship: on the third, numero is 102 and the
        // balance shown before saving is 120 + 2 * 10 = 140.
        EXPECT_EQ(form->evalSaldo->valor(), Money(120 + (numero - 100) * 10));
        EXPECT_EQ(form->evalSaldo->Text1->text(), QString::number(120 + (numero - 100) * 10) + QStringLiteral(".00"));

        // Leaving the type box brings the proposal. The first pass gets 42, from the counter at
        // 41; after 100 is saved the next pass gets 101, which is numero itself.
        form->txtTipo->setFocus();
        form->txtTipo->selectAll();
        QTest::keyClicks(form->txtTipo, QStringLiteral("re"));
        sai(form->txtTipo);
        EXPECT_EQ(form->txtTipo->text(), QStringLiteral("RE"));
        EXPECT_EQ(form->lblTipo->text(), QStringLiteral("Receitas"));
        // The counter stands at 41, then at the number saved last.
        EXPECT_EQ(form->txtNumero->text(), QStringLiteral("%1").arg(numero == 100 ? 42 : numero, 8, 10, QLatin1Char('0')));
        // Every pass saves on the same date while the numbers rise, so the signature is not
        // refused for a later number or date already stored.
        form->edatData->setConteudo(QStringLiteral("15-03-2026"));

        // A number typed after the proposal is kept, padded.
        form->txtNumero->setFocus();
        // Selecting the proposal makes the typed digits replace it instead of being added to it.
        form->txtNumero->selectAll();
        QTest::keyClicks(form->txtNumero, QString::number(numero));
        sai(form->txtNumero);
        // The five fixed zeros fit numbers of three digits: 100 becomes 00000100.
        EXPECT_EQ(form->txtNumero->text(), QStringLiteral("00000%1").arg(numero));

        form->evalValor->setValor(Money(10));
        form->txtPagaComo->setText(QStringLiteral("NU"));
        form->txtDescricao->setPlainText(input.text);
        form->txtObserva->setFocus();
        form->txtObserva->clear();
        form->txtObserva->insert(input.text);
        // The box holds at most 30 characters.
        const QString subtitulo = form->txtObserva->text();
        // Both the box and left() count UTF-16 units, so they cut at the same place. The cut text
        // is what the stored row is compared with, whereas the description must be stored whole.
        EXPECT_EQ(subtitulo, input.text.left(30));

        QTest::mouseClick(form->cmdGravar, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
        // Exactly one row must match, with both texts unchanged. The two texts are passed to a
        // single arg() call, which replaces both markers at once; chained calls could replace a
        // "%1" that is part of the first text.
        EXPECT_EQ(rows(QStringLiteral("SELECT Navio, Observa, Descricao, PagaComo FROM NavlorMovNavios WHERE Numero = '00000%1'")
                           .arg(numero)),
                  QStringList{QStringLiteral("00001|%1|%2|NU").arg(subtitulo, input.text)});

        // The next entry: type and payment method kept, the rest cleared.
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->txtNavio->text(), QString());
        EXPECT_EQ(form->lblNavio->text(), QString());
        // Although the type is kept, no number is proposed yet, since that happens on leaving the
        // type box; this is why each pass enters the type again.
        EXPECT_EQ(form->txtNumero->text(), QString());
        EXPECT_EQ(form->txtTipo->text(), QStringLiteral("RE"));
        EXPECT_EQ(form->txtPagaComo->text(), QStringLiteral("NU"));
        EXPECT_EQ(form->edatData->Conteudo(), DateText::toScreen(Clock::today()));
        EXPECT_EQ(form->evalValor->valor(), Money());
        EXPECT_EQ(form->txtDescricao->toPlainText(), QString());
        EXPECT_EQ(form->txtObserva->text(), QString());
        EXPECT_TRUE(form->txtNavio->hasFocus());
        ++numero;
    }
    // The loop starts at 100, so 104 means five hostile inputs; adding or removing one changes the
    // number expected here.
    EXPECT_EQ(ultNumero(QStringLiteral("RE")), QStringLiteral("00000104"));

    // Without blnContinuaAdicionar the save closes the form; an empty
    // number takes the focus first.
    Session::instance().blnContinuaAdicionar = false;
    // Type, payment method and today's date are left over from the last save, so only ship and
    // amount are missing. Setting them by code does not leave the type box, and the number stays
    // empty.
    form->txtNavio->setText(QStringLiteral("00002"));
    form->evalValor->setValor(Money(7));
    QTest::mouseClick(form->cmdGravar, Qt::LeftButton);
    EXPECT_TRUE(form->txtNumero->hasFocus());
    EXPECT_TRUE(form->isVisible());
    // The jump from 104 to 200 is accepted, and the counter checked below takes the number that
    // was saved, not the next in line.
    form->txtNumero->setText(QStringLiteral("00000200"));
    QTest::mouseClick(form->cmdGravar, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(ultNumero(QStringLiteral("RE")), QStringLiteral("00000200"));
}

WK_DB_ENGINES(MovNaviosLancTest);

} // namespace
} // namespace wk
