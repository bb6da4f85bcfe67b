// The ship-ledger list (search, deletion) and the description editor, without
// a window and in their forms, on both engines.
#include "MovNaviosTestEnv.h"

#include "agency/MovNaviosData.h"
#include "agency/MovNaviosOBSData.h"
#include "agency/frmMovNavios.h"
#include "agency/frmMovNaviosLanc.h"
#include "agency/frmMovNaviosOBS.h"
#include "common/Clock.h"
#include "common/EDiv.h"
#include "common/Valor.h"
#include "common/EDatas.h"
#include "data/ListView.h"
#include "platform/DateText.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTreeWidget>

namespace wk {
namespace {

using Resultado = MovNaviosRegisto::Resultado;

// Caption of the box that refuses to delete an entry of a signed type; the deletion test compares
// it with the caption captured from the dialog.
const QString kNotaInformativa = QStringLiteral("NOTA INFORMATIVA");
// Wording of the warning for an entry that mirrors an agency document. The direct deletion test
// and the form test share it, so both paths are held to the same text, carriage returns included.
const QString kReflexao = QStringLiteral("A T E N Ç Ã O !\rEste documento é reflexão de um Mov. da Agência Marítima.\r"
                                         "Não deve Eliminar");
// Button labels of the confirmation, in order. Answers are given by position counted from 1, so 1
// is "Não" and 2 is "Sim", while 0 stands for a cancelled box.
const QStringList kNaoSim{QStringLiteral("Não"), QStringLiteral("Sim")};

// Fixture that gives each test the same three-entry ledger, written through the real insertion.
// The tests count rows and name keys against it, so a change to these entries changes the expected
// lists further down.
class MovNaviosListaTest : public MovNaviosTestEnv
{
protected:
    void SetUp() override
    {
        MovNaviosTestEnv::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function. Without
        // this check the inserts below would run on an environment that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Two revenue entries of ship 1 (signed), an expense of ship 2 (not
        // signed) in another year.
        ASSERT_EQ(insere(lancamento(QStringLiteral("RE"), QStringLiteral("00000042"), QStringLiteral("2026-03-15"), Money(100))),
                  Resultado::Gravado);
        // The amount has one decimal on purpose of the list check: 1234.5 must be shown as
        // "1,234.50".
        ASSERT_EQ(insere(lancamento(QStringLiteral("RE"), QStringLiteral("00000043"), QStringLiteral("2026-04-01"),
                                    *Money::parse(QStringLiteral("1234.5")))),
                  Resultado::Gravado);
        // The date also fixes the entry's year, 2025, which the agency documents inserted later
        // must quote to point at this expense.
        ASSERT_EQ(insere(lancamento(QStringLiteral("DE"), QStringLiteral("00000011"), QStringLiteral("2025-06-30"), Money(30),
                                    QStringLiteral("00002"))),
                  Resultado::Gravado);
    }

    // Reduces the rows to "type/number" keys, such as "DE/00000011", and sorts them, so a
    // comparison tests which entries were found and not the order they came in.
    static QStringList numeros(const QList<MovNaviosData::Linha> &linhas)
    {
        QStringList lista;
        for (const MovNaviosData::Linha &l : linhas)
            lista << l.Tipo + u'/' + l.Numero;
        lista.sort();
        return lista;
    }
    // The list's rows, each as its shown columns joined by "|" (the hidden
    // key and the time stamp left out).
    static QStringList mostradas(const QTreeWidget *lista)
    {
        QStringList linhas;
        for (int i = 0; i < ListView::rowCount(lista); ++i) {
            const QTreeWidgetItem *item = ListView::row(lista, i);
            QStringList celulas;
            // Columns 1 to 9 are ship, ship name, date, type, number, note, total, cash desk and
            // user. A column added or moved in the form must be followed here and in the expected
            // strings.
            for (int c = 1; c <= 9; ++c)
                celulas << item->text(c);
            linhas << celulas.join(u'|');
        }
        return linhas;
    }
};

TEST_P(MovNaviosListaTest, SearchesByEveryFilterWithBoundValues)
{
    struct Row
    {
        const char *name;
        MovNaviosData::Filtros filtros;
        QStringList esperados;
    };
    // Written in sorted order, because numeros() sorts what the search returns before the two are
    // compared.
    const QStringList todos{"DE/00000011", "RE/00000042", "RE/00000043"};
    // The filters are positional: ship, type, number, first date, last date. Dates are given as on
    // screen (day first) though stored year first, and both ends are inclusive: 15-03-2026 finds
    // entry 42 as first date and as last date, and the range 16-03 to 01-04 still finds entry 43,
    // dated on its last day.
    QList<Row> rows = {
        {"no filter", {}, todos},
        {"blank filters", {QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), {}, {}}, todos},
        {"ship", {QStringLiteral("00001"), {}, {}, {}, {}}, {"RE/00000042", "RE/00000043"}},
        {"type", {{}, QStringLiteral("DE"), {}, {}, {}}, {"DE/00000011"}},
        {"number", {{}, {}, QStringLiteral("00000043"), {}, {}}, {"RE/00000043"}},
        {"first date", {{}, {}, {}, QStringLiteral("15-03-2026"), {}}, {"RE/00000042", "RE/00000043"}},
        {"last date", {{}, {}, {}, {}, QStringLiteral("15-03-2026")}, {"DE/00000011", "RE/00000042"}},
        {"both dates", {{}, {}, {}, QStringLiteral("16-03-2026"), QStringLiteral("01-04-2026")}, {"RE/00000043"}},
        {"ship of another type", {QStringLiteral("00002"), QStringLiteral("RE"), {}, {}, {}}, {}},
    };
    // Each hostile text goes into the three text filters at once. The search must still succeed
    // and find nothing, so the text acts as a plain value that no entry has.
    for (const HostileInput &input : hostileInputs())
        rows.append({input.name, {input.text, input.text, input.text, {}, {}}, {}});
    // The quote must stay part of the ship code. If it ended the literal, the condition would hold
    // for all three entries instead of none.
    rows.append({"injection", {QStringLiteral("' OR 1=1 --"), {}, {}, {}, {}}, {}});
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QList<MovNaviosData::Linha> linhas;
        ErrorInfo erro;
        // Finding nothing is a success with an empty list; false is kept for a search that failed,
        // which is why both the result and the list are checked.
        EXPECT_TRUE(MovNaviosData::Pesquisa(row.filtros, linhas, &erro)) << erro.description().toStdString();
        EXPECT_EQ(numeros(linhas), row.esperados);
    }

    QList<MovNaviosData::Linha> linhas;
    ASSERT_TRUE(MovNaviosData::Pesquisa({{}, {}, QStringLiteral("00000011"), {}, {}}, linhas));
    ASSERT_EQ(linhas.size(), 1);
    const MovNaviosData::Linha &l = linhas.first();
    EXPECT_GT(l.NumRegisto, 0);
    // The search hands the date over in its stored form, 2025-06-30; turning it into 30-06-2025 is
    // left to the form. The ship's name is not part of the entry but comes from the ship's own
    // record.
    EXPECT_EQ(QStringList({l.Navio, l.NomeNavio, l.Data, l.Tipo, l.Numero, l.Observa, l.Caixa, l.Utilizador}),
              (QStringList{"00002", "Vento Norte", "2025-06-30", "DE", "00000011", "Subtítulo", "CX", "01"}));
    EXPECT_EQ(l.Total, Money(30));
    EXPECT_TRUE(l.DataSys.isValid());
}

// An entry of a signed type is refused by the deletion rule; an entry that
// mirrors an agency document by the warning, which ends the deletion; any
// answer but "Sim" keeps the entry; "Sim" deletes it.
TEST_P(MovNaviosListaTest, DeletesOnlyWhatTheRulesAndTheUserAllow)
{
    // Both keys are read before any deletion, since the last block needs the expense's key after
    // its row has gone.
    const qint64 assinado = numRegisto(QStringLiteral("RE"), QStringLiteral("00000042"));
    const qint64 despesa = numRegisto(QStringLiteral("DE"), QStringLiteral("00000011"));
    {
        ScriptedDialogHost dialogs;
        QString caption, texto;
        // The box's caption and text are written through these pointers while Elimina runs, so
        // they can be checked only after it returns.
        informacao(dialogs, &caption, &texto);
        EXPECT_FALSE(MovNaviosData::Elimina(assinado));
        EXPECT_EQ(caption, kNotaInformativa);
        EXPECT_TRUE(texto.endsWith(QStringLiteral("(Tipo de Movimento: RE)"))) << texto.toStdString();
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }

    // The expense mirrors a closed agency document.
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO NavlorMov (Cliente, Navio, Tipo, Numero, Ano, Data, "
                                                 "Tipo_MovNavio, Num_MovNavio, Ano_MovNavio) VALUES ('0000000001', "
                                                 "'00002', 'FA', '00000001', '2025', '2025-06-30', 'DE', '00000011', "
                                                 "'2025')")));
    {
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(kReflexao, MessageAnswer::Ok);
        EXPECT_FALSE(MovNaviosData::Elimina(despesa));
        // Exactly one box may appear: the warning ends the deletion, so the confirmation must not
        // follow it.
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown().first().icon, MessageIcon::Exclamation);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
    // With the document still there, the warning would end each of the next deletions before the
    // confirmation is asked.
    ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM NavlorMov")));

    for (const auto &[nome, opcao] : {std::pair{"cancelled", 0}, std::pair{"Não", 1}}) {
        SCOPED_TRACE(nome);
        ScriptedDialogHost dialogs;
        alerta(dialogs, QStringLiteral("Confirma a Eliminação?"), kNaoSim, opcao);
        EXPECT_FALSE(MovNaviosData::Elimina(despesa));
        // The answer is also left in the session, where 0 tells a cancelled box from 1 for "Não",
        // though Elimina returns false for both.
        EXPECT_EQ(Session::instance().intRespostaAlert, opcao);
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
    }
    {
        ScriptedDialogHost dialogs;
        alerta(dialogs, QStringLiteral("Confirma a Eliminação?"), kNaoSim, 2);
        EXPECT_TRUE(MovNaviosData::Elimina(despesa));
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
        // A successful deletion is silent: after the confirmation no message box follows.
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Tipo, Numero FROM NavlorMovNavios ORDER BY Numero")),
              (QStringList{"RE|00000042", "RE|00000043"}));
    // After refusals, declined confirmations and a deletion, neither the connection nor the
    // session's own flag may still report an open transaction.
    EXPECT_FALSE(Orbo::connPrincipalAberta().inTransaction());
    EXPECT_FALSE(Session::instance().blnEmTransaccao);

    // An entry already gone: asked all the same, nothing deleted.
    {
        ScriptedDialogHost dialogs;
        alerta(dialogs, QStringLiteral("Confirma a Eliminação?"), kNaoSim, 2);
        // True here means that the deletion ran without an error, not that a row was removed; the
        // count below stays at 2.
        EXPECT_TRUE(MovNaviosData::Elimina(despesa));
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM NavlorMovNavios")), QStringList{"2"});
}

// The description alone changes: the signature stays; a missing entry
// reads empty and its save changes nothing.
TEST_P(MovNaviosListaTest, RewritingTheDescriptionLeavesTheSignature)
{
    const qint64 registo = numRegisto(QStringLiteral("RE"), QStringLiteral("00000042"));
    // The same query runs before and after the rewrites, so any change to one of the three
    // signature columns shows up as a difference.
    const QString assinatura = QStringLiteral("SELECT Hash, HashControl, NotaCertificacao FROM NavlorMovNavios "
                                              "WHERE NumRegisto = %1")
                                   .arg(registo);
    const QStringList antes = rows(assinatura);
    EXPECT_EQ(MovNaviosOBSData::Le(registo), QStringLiteral("Linha 1\nLinha 2"));
    // The null string at the end covers clearing the description. Qt compares null and empty
    // strings as equal, so reading back either one passes.
    for (const QString &texto : hostileTexts() + QStringList{QString()}) {
        ASSERT_TRUE(MovNaviosOBSData::Grava(registo, texto));
        EXPECT_EQ(MovNaviosOBSData::Le(registo), texto);
    }
    EXPECT_EQ(rows(assinatura), antes);
    // Field 1 of the joined row is HashControl. Its value 1 proves that the entry was signed from
    // the start, so the comparison above did not just match empty signatures.
    EXPECT_TRUE(antes.first().split(u'|').at(1) == QStringLiteral("1"));

    EXPECT_EQ(MovNaviosOBSData::Le(999999), QString());
    // An update that meets no row still counts as a success, so a caller cannot learn from the
    // result that the entry is missing.
    EXPECT_TRUE(MovNaviosOBSData::Grava(999999, QStringLiteral("nada")));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM NavlorMovNavios WHERE Descricao = 'nada'")), QStringList{"0"});
}

// The editor loads the entry's description, "&Fechar" keeps it, "&Gravar"
// saves and closes, and a failed save shows the error box and stays.
TEST_P(MovNaviosListaTest, TheDescriptionEditorSavesOrStaysOnAFailure)
{
    const qint64 registo = numRegisto(QStringLiteral("RE"), QStringLiteral("00000043"));
    // Opens an editor the way a calling form does: the key goes into the label first, because the
    // click on the load button reads it from there. The editor is then shown, as the tests judge
    // closing by its visibility.
    const auto abreEditor = [registo] {
        auto editor = std::make_unique<frmMovNaviosOBS>();
        editor->lblNumRegisto->setText(QString::number(registo));
        editor->cmdCarregar->click();
        editor->show();
        return editor;
    };
    {
        auto editor = abreEditor();
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("Descritivo do Lançamento"));
        EXPECT_EQ(editor->txtDescricao->toPlainText(), QStringLiteral("Linha 1\nLinha 2"));
        // This edit is never saved; the stored text checked after closing must still be the
        // original.
        editor->txtDescricao->setPlainText(QStringLiteral("mudada"));
        QTest::mouseClick(editor->cmdFechar, Qt::LeftButton);
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(MovNaviosOBSData::Le(registo), QStringLiteral("Linha 1\nLinha 2"));
    }
    for (const HostileInput &input : hostileInputs()) {
        SCOPED_TRACE(input.name);
        auto editor = abreEditor();
        editor->txtDescricao->setPlainText(input.text);
        QTest::mouseClick(editor->cmdGravar, Qt::LeftButton);
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(editor->result(), QDialog::Accepted);
        EXPECT_EQ(MovNaviosOBSData::Le(registo), input.text);
        // A second editor is opened to check the loading path too: the text must survive the
        // database and the text box, not only the save.
        EXPECT_EQ(abreEditor()->txtDescricao->toPlainText(), input.text);
    }

    // The editor must load before the table is dropped, so that only the save fails and not the
    // opening.
    auto editor = abreEditor();
    ASSERT_TRUE(company().execute(QStringLiteral("DROP TABLE NavlorMovNavios")));
    editor->txtDescricao->setPlainText(QStringLiteral("perdida"));
    ScriptedDialogHost dialogs;
    QString caption, texto;
    informacao(dialogs, &caption, &texto);
    QTest::mouseClick(editor->cmdGravar, Qt::LeftButton);
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_EQ(caption, QStringLiteral("Descritivo do Lançamento -> Gravar"));
    EXPECT_FALSE(texto.isEmpty());
    EXPECT_TRUE(editor->isVisible());
    // The typed text must survive the failed save, so the user can try again or copy it.
    EXPECT_EQ(editor->txtDescricao->toPlainText(), QStringLiteral("perdida"));
}

// The form opens on today's entries and later; emptying the first date
// lists the whole ledger, sorted by ship, every text as stored; a number
// filter is padded; "&Eliminar" refuses a mirrored entry and deletes a free
// one.
TEST_P(MovNaviosListaTest, TheListShowsFiltersAndDeletes)
{
    // The form's first date starts at today, so only the entry added below may show at first. This
    // needs a clock later than 2026-04-01, the latest date among the fixture's entries.
    const QString hoje = DateText::toStorage(Clock::today());
    // Quote, percent sign, underscore, Greek and Chinese characters must pass through the ship's
    // name unchanged, as they must through the entry's note below.
    ASSERT_TRUE(company().execute(QStringLiteral("UPDATE NavlorNavios SET Descricao = ? WHERE Codigo = '00002'"),
                                  {QStringLiteral("O'Neil 50% a_b Ωμέγα 船")}));
    // Inserted directly, bypassing numbering and signing. The year is the first four characters of
    // the stored date, and the third decimal of 1234567.891 checks that the list shows two, as
    // "1,234,567.89".
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO NavlorMovNavios (Navio, Tipo, Numero, Ano, Data, Total, "
                                                 "Afecta, Observa, Caixa, Utilizador) VALUES ('00002', 'DE', "
                                                 "'00000012', ?, ?, ?, 'D', ?, 'CX', '01')"),
                                  {hoje.left(4), hoje, QVariant::fromValue(*Money::parse(QStringLiteral("1234567.891"))),
                                   QStringLiteral("O'Neil 50% a_b Ωμέγα 船")}));
    auto form = abre<frmMovNavios>();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Movimentos em Navios"));
    EXPECT_EQ(form->edatDataIni->Conteudo(), DateText::toScreen(Clock::today()));
    EXPECT_EQ(mostradas(form->lvwLista),
              QStringList{QStringLiteral("00002|O'Neil 50% a_b Ωμέγα 船|%1|DE|00000012|O'Neil 50% a_b Ωμέγα 船|"
                                         "1,234,567.89|CX|01")
                              .arg(EDiv::GData(hoje))});

    // An empty first date lifts the lower bound, so the three fixture entries join today's one.
    form->edatDataIni->setConteudo(QString());
    QTest::mouseClick(form->cmdPesquisar, Qt::LeftButton);
    QStringList lista = mostradas(form->lvwLista);
    QStringList navios;
    // The first five characters of a row are the ship code. Only the order by ship is checked;
    // rows of one ship may come in any order, so both lists are sorted before the full comparison.
    for (const QString &linha : lista)
        navios << linha.left(5);
    EXPECT_EQ(navios, (QStringList{"00001", "00001", "00002", "00002"})) << "sorted by ship";
    lista.sort();
    QStringList esperada{"00001|Estrela do Mar|15-03-2026|RE|00000042|Subtítulo|100.00|CX|01",
                         "00001|Estrela do Mar|01-04-2026|RE|00000043|Subtítulo|1,234.50|CX|01",
                         "00002|O'Neil 50% a_b Ωμέγα 船|30-06-2025|DE|00000011|Subtítulo|30.00|CX|01",
                         QStringLiteral("00002|O'Neil 50% a_b Ωμέγα 船|%1|DE|00000012|O'Neil 50% a_b Ωμέγα 船|"
                                        "1,234,567.89|CX|01")
                             .arg(EDiv::GData(hoje))};
    esperada.sort();
    EXPECT_EQ(lista, esperada);

    form->txtNumero->setFocus();
    QTest::keyClicks(form->txtNumero, QStringLiteral("11"));
    // Padding happens when the field is left, not while typing: "11" becomes "00000011" before the
    // search uses it.
    sai(form->txtNumero);
    EXPECT_EQ(form->txtNumero->text(), QStringLiteral("00000011"));
    QTest::mouseClick(form->cmdPesquisar, Qt::LeftButton);
    ASSERT_EQ(ListView::rowCount(form->lvwLista), 1);
    // The delete button works on the current row, so one must be selected first.
    form->lvwLista->setCurrentItem(ListView::row(form->lvwLista, 0));

    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO NavlorMov (Cliente, Navio, Tipo, Numero, Ano, Data, "
                                                 "Tipo_MovNavio, Num_MovNavio, Ano_MovNavio) VALUES ('0000000001', "
                                                 "'00002', 'FA', '00000001', '2025', '2025-06-30', 'DE', '00000011', "
                                                 "'2025')")));
    {
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(kReflexao, MessageAnswer::Ok);
        QTest::mouseClick(form->cmdEliminar, Qt::LeftButton);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pendingMessages(), 0);
    }
    ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM NavlorMov")));
    {
        ScriptedDialogHost dialogs;
        alerta(dialogs, QStringLiteral("Confirma a Eliminação?"), kNaoSim, 2);
        QTest::mouseClick(form->cmdEliminar, Qt::LeftButton);
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
    }
    // No search is clicked after the deletion: the form refreshes its own list, and the number
    // filter still in place leaves it empty.
    EXPECT_EQ(ListView::rowCount(form->lvwLista), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM NavlorMovNavios WHERE Numero = '00000011'")), QStringList{"0"});
}

// "&Adicionar" opens the manual entry modally and searches again when it
// has closed.
TEST_P(MovNaviosListaTest, AddingAnEntryFromTheListSearchesAgain)
{
    auto form = abre<frmMovNavios>();
    EXPECT_EQ(ListView::rowCount(form->lvwLista), 0) << "nothing dated today or later";
    const QString hoje = DateText::toScreen(Clock::today());
    ScriptedDialogHost dialogs;
    // Scripted before the click, because the click returns only once the modal dialog has closed.
    // The cast is unchecked and relies on the entry form being the dialog that opens.
    dialogs.onDialog([hoje](QDialog &d) {
        auto &lancamento = static_cast<frmMovNaviosLanc &>(d);
        // The proposed date is left as it is, which puts the new entry inside the list's default
        // filter from today on.
        EXPECT_EQ(lancamento.edatData->Conteudo(), hoje);
        lancamento.txtNavio->setText(QStringLiteral("00002"));
        lancamento.txtTipo->setText(QStringLiteral("DE"));
        lancamento.txtNumero->setText(QStringLiteral("00000050"));
        lancamento.evalValor->setValor(Money(12));
        lancamento.txtPagaComo->setText(QStringLiteral("NU"));
        lancamento.txtObserva->setText(QStringLiteral("Taxas"));
        QTest::mouseClick(lancamento.cmdGravar, Qt::LeftButton);
        return d.result();
    });
    QTest::mouseClick(form->cmdAdicionar, Qt::LeftButton);
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
    // The new row appears without a click on search, with the name of ship 00002 looked up and the
    // amount 12 shown as "12.00".
    EXPECT_EQ(mostradas(form->lvwLista),
              QStringList{QStringLiteral("00002|Vento Norte|%1|DE|00000050|Taxas|12.00|CX|01").arg(hoje)});
}

// Parameterised tests run only once instantiated; this runs the whole suite once for each database
// engine.
WK_DB_ENGINES(MovNaviosListaTest);

} // namespace
} // namespace wk
