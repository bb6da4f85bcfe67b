// Lookups with a third column (print layouts, currencies, record states,
// late-interest processes) and the remarks picker.
#include "lookup/PesquisaTabelas.h"

#include "common/EDatas.h"
#include "common/EDiv.h"
#include "common/Session.h"
#include "lookup/WPesquisaNOVA.h"
#include "platform/db/Recordset.h"

#include <QApplication>
#include <QLineEdit>

namespace wk {

namespace {

// The unaccented name is the database column and the accented one the text shown to the user, so
// they cannot be exchanged.
const QString kCodigo = QStringLiteral("Codigo");
const QString kCaptionCodigo = QStringLiteral("Código");
const QString kCaptionDescricao = QStringLiteral("Descrição");

} // namespace

// Mostra_Browse is taken by value here, as in the next three lookups, so a prefix that switches it
// during the search does not reach the caller.
void PesquisaTabelas::Documentos(QLineEdit *TXTtext, QWidget *lblLabel, bool Mostra_Browse,
                                 const QString &strSQL_Adicional, const QString &strDefault_Label,
                                 const QVariantList &parametrosAdicional)
{
    LookupSpec s;
    s.nome = QStringLiteral("Documentos");
    s.tabela = QStringLiteral("PDocumentos");
    s.campoValido = QStringLiteral("Record");
    s.campoDescricao = QStringLiteral("Nome");
    // With the width of 2 below, a checked "1" becomes "01".
    s.regra = LookupSpec::CodeRule::ZeroFill;
    s.largura = 2;
    s.mensagemInexistente = QStringLiteral("Tipo de Documento inexistente ou não se aplica a esta situação");
    s.colunas = QStringLiteral("Código,1200/Descrição,5400/Tab. Principal,1650/");
    s.selectCabeca = QStringLiteral("Select Codigo,Nome,MainTable from PDocumentos With (NoLock) ");
    // The fields count from 1, in the order of the select and of the headings above: 1 Codigo, 2
    // Nome, 3 MainTable. A column added to one of the three texts has to be added to the others at
    // the same place.
    s.campos = {{}, {kCodigo, kCaptionCodigo}, {QStringLiteral("Nome"), kCaptionDescricao},
                {QStringLiteral("MainTable"), QStringLiteral("Tab. Principal")}};
    PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

// There is no list of marker values here, so strSQL_Adicional has to arrive complete, without "?"
// markers. The same holds for Situacoes and ProcessosMora.
void PesquisaTabelas::Cambios(QLineEdit *TXTtext, QWidget *lblLabel, bool Mostra_Browse,
                              const QString &strSQL_Adicional, const QString &strDefault_Label)
{
    LookupSpec s;
    s.nome = QStringLiteral("Cambios");
    s.tabela = QStringLiteral("Cambios");
    s.campoDescricao = QStringLiteral("Abreviatura");
    s.regra = LookupSpec::CodeRule::AsTyped;
    s.repintar = false;
    s.mensagemInexistente = QStringLiteral("Câmbio Inexistente");
    s.colunas = QStringLiteral("Código,1200/Abreviatura,5500/Val. Câmbio,1500,D,Valor/");
    s.selectCabeca = QStringLiteral("Select Codigo,Abreviatura,Valor from Cambios With (NoLock) ");
    s.campos = {{}, {kCodigo, kCaptionCodigo}, {QStringLiteral("Abreviatura"), QStringLiteral("Abreviatura")},
                {QStringLiteral("Valor"), QString()}};
    // An empty box stands for the reference currency, in both modes.
    s.antesDeAparar = [](QWidget *box, QWidget *) {
        // This writes the reference code into the box itself, so the engine then reads it as if it
        // had been typed. A box holding only spaces counts as empty, and a null box is passed
        // over.
        if (box && TextoControlo(box).trimmed().isEmpty())
            DefineTextoControlo(box, Session::instance().strCambioEuro);
    };
    PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label);
}

void PesquisaTabelas::Situacoes(QLineEdit *TXTtext, QWidget *lblLabel, bool Mostra_Browse,
                                const QString &strSQL_Adicional, const QString &strDefault_Label)
{
    LookupSpec s;
    s.nome = QStringLiteral("Situacoes");
    s.tabela = QStringLiteral("TabSituacao");
    s.colunasExtra = QStringLiteral("Movimenta");
    s.regra = LookupSpec::CodeRule::AsTyped;
    s.repintar = false;
    s.mensagemInexistente = QStringLiteral("Situação Inexistente");
    // The heading says 0-1 because a slash would end the column in this text; the caption in
    // campos below is free to use one.
    s.colunas = QStringLiteral("Código,1200/Descrição,6000/Mov.(0-1),1000,C/");
    s.selectCabeca = QStringLiteral("Select Codigo,Descricao,Movimenta from TabSituacao   With (NoLock) ");
    s.campos = {{}, {kCodigo, kCaptionCodigo}, {QStringLiteral("Descricao"), kCaptionDescricao},
                {QStringLiteral("Movimenta"), QStringLiteral("Mov. (0/1)")}};
    PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label);
}

void PesquisaTabelas::ProcessosMora(QLineEdit *TXTtext, QWidget *lblLabel, EDatas *EdatDAATAA, bool Mostra_Browse,
                                    const QString &strSQL_Adicional, const QString &strDefault_Label)
{
    // A null date box turns each call into nothing, so the hooks below need no test of their own.
    // The pointer is captured by value, and the widget has to live until the lookup returns.
    const auto poeData = [EdatDAATAA](const QString &data) {
        if (EdatDAATAA)
            EdatDAATAA->setConteudo(data);
    };
    LookupSpec s;
    s.nome = QStringLiteral("ProcessosMora");
    s.tabela = QStringLiteral("ProcessoDocsMora");
    s.campoCodigo = QStringLiteral("Processo");
    s.campoDescricao = QStringLiteral("Observa");
    // The check has to read DataFinal as well, because aposEncontrar takes the date from the row
    // found.
    s.colunasExtra = QStringLiteral("DataFinal");
    // The list's select is a finished text that spells its own distinct, so this flag and that
    // word are changed together.
    s.distinto = true;
    s.regra = LookupSpec::CodeRule::ZeroFill;
    // A checked "12" becomes "0000000012".
    s.largura = 10;
    s.mensagemInexistente = QStringLiteral("Processo de Moras Inexistente");
    s.colunas = QStringLiteral("Processo,1200/Descrição,6000/Dt. Referência,1000,C,Data/");
    // Distinct compares all three columns, so a process stored with two different values of
    // DataFinal is listed twice, once for each.
    s.selectCabeca = QStringLiteral("Select distinct Processo,Observa,DataFinal from ProcessoDocsMora  With (NoLock) ");
    s.campos = {{}, {QStringLiteral("Processo"), QStringLiteral("Processo")},
                {QStringLiteral("Observa"), kCaptionDescricao}, {QStringLiteral("DataFinal"), QString()}};
    // The date box follows the process: the list's date after a browse, the
    // row's date after a check, empty with the code.
    s.aposEscolha = [poeData](const QVariantList &varRetorno) { poeData(varRetorno.value(3).toString()); };
    // The check delivers a database row, so its date goes through GData first; the list's third
    // value is already text for the box and is used as it comes.
    s.aposEncontrar = [poeData](Recordset &row) { poeData(EDiv::GData(row.text(QStringLiteral("DataFinal")))); };
    s.aoLimpar = [poeData] { poeData(QString()); };

    // A blank box in check mode: the engine empties the label; the date box
    // goes with it.
    if (!Mostra_Browse && TXTtext && TXTtext->text().trimmed().isEmpty())
        poeData(QString());
    // The hooks have to be in place by now, since the whole lookup, and with it every change they
    // make to the date box, happens inside this call.
    PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label);
}

// Calls the search window directly instead of PesquisaPadrao, so no typed code is checked and no
// label is filled. The box receives the remark's text, not its code.
void PesquisaTabelas::Observacoes_str(QWidget *ObservaText, bool blnBrowse)
{
    Q_UNUSED(blnBrowse) // the picker always browses
    WPesquisaNOVA::Pesquisa(QString(), kCodigo, QStringLiteral("Código,1200/Descrição,7000/"),
                            QStringLiteral("HistoricoOBS"),
                            QStringLiteral("Select Codigo,Observa from HistoricoOBS With (NoLock) "), QString(),
                            QStringLiteral(" Order by Codigo"),
                            {{}, {kCodigo, kCaptionCodigo}, {QStringLiteral("Observa"), kCaptionDescricao}},
                            varRetornoPesquisa);
    // The returned values count from 1, so 2 is Observa. If the list holds fewer values, value(2)
    // is an invalid QVariant and the box is emptied, losing what it held.
    DefineTextoControlo(ObservaText, varRetornoPesquisa.value(2).toString());
    // Pending events run before the focus moves. They can change the state of the box, so it is
    // tested only afterwards.
    QApplication::processEvents();
    // Focus is given only to a box that can take it: one that is disabled or hidden is left alone.
    if (ObservaText && ObservaText->isEnabled() && ObservaText->isVisible())
        ObservaText->setFocus(Qt::OtherFocusReason);
}

} // namespace wk
