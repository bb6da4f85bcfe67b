// The lookups of the construction works: types of works, budgets of works
// with their year, machines with their year, works, employees, autos,
// sections, phases, works to be carried out and machine types.
#include "lookup/PesquisaTabelasObras.h"

#include "lookup/PesquisaTabelas.h"

#include <QLineEdit>

namespace wk {

namespace {

// Each lookup here describes its table as a LookupSpec and hands it to
// PesquisaTabelas::PesquisaPadrao, which checks the typed code or opens the search window and
// writes the result into the controls. The helper below makes the zero-filled specs; the machines
// build theirs directly, because their codes stay as typed. Members whose columns differ adjust
// the spec before the call, since PesquisaPadrao takes it as const. The long forms pass the
// caller's Mostra_Browse through by reference, while the short forms start from a local true and
// so open the search whatever the box holds. No state is kept here between calls.
LookupSpec obras(const QString &nome, const QString &tabela, int largura, const QString &mensagem)
{
    // With a width of 2 a typed 7 is checked as 07. Text typed after a search prefix is passed on
    // without filling.
    return LookupSpec::membro(nome, tabela, LookupSpec::CodeRule::ZeroFill, largura, mensagem);
}

// True when the typed text carries the "\" or "/" prefix of a search.
bool prefixado(const QString &texto)
{
    // Trimmed first, as PesquisaPadrao does for a member with aparar set, so that blanks before
    // the "\" do not hide a search from this test.
    const QString t = texto.trimmed();
    return t.startsWith(u'\\') || t.startsWith(u'/');
}
} // namespace

// A false Mostra_Browse asks for the check of the typed code. A prefix turns the flag to true and
// nothing turns it back, so a caller that reuses the variable must reset it before the next check.
void PesquisaTabelasObras::TiposObras(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                      const QString &strSQL_Adicional, const QString &strDefault_Label,
                                      const QVariantList &parametrosAdicional)
{
    PesquisaTabelas::instance().PesquisaPadrao(obras(QStringLiteral("TiposObras"), QStringLiteral("TabTipoObra"), 2,
                                                   QStringLiteral("Tipo de Obra Inexistente")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasObras::TiposObras(QLineEdit *TXTtext, QWidget *lblLabel)
{
    // The long form needs a variable to refer to; whatever it writes there is dropped on return.
    bool browse = true;
    TiposObras(TXTtext, lblLabel, browse);
}

// The number box plays the part of the code and the year box is a further target of the same row.
// No description control is passed.
void PesquisaTabelasObras::Orcamentos_Obras(QLineEdit *txtNumeroDoc, QLineEdit *txtAnoDoc, bool &Mostra_Browse,
                                            const QString &strSQL_Adicional,
                                            const QVariantList &parametrosAdicional)
{
    LookupSpec s = obras(QStringLiteral("Orcamentos_Obras"), QStringLiteral("MovOrcamento"), 8,
                         QStringLiteral("Orçamento Inexistente"));
    // The check compares this column with the zero-filled number, so 125 is looked up as 00000125,
    // and the found row's value is written back into the number box.
    s.campoCodigo = QStringLiteral("NumeroDoc");
    // Searched after "\" only: no control shows the client.
    s.campoDescricao = QStringLiteral("ClienteDescricao");
    // Puts the year into the check query, where the fill of the year box below reads it by name.
    s.colunasExtra = QStringLiteral("AnoDoc");
    // The captions, the select and the field rows share one order: number, client, year.
    s.colunas = QStringLiteral("Nº Documento,1200/Descrição do Cliente,6000/Ano Doc.,1000,C/");
    s.selectCabeca = QStringLiteral("Select NumeroDoc,ClienteDescricao,AnoDoc from MovOrcamento  With (NoLock) ");
    s.campos = {{},
                {QStringLiteral("NumeroDoc"), QStringLiteral("Nº Documento")},
                {QStringLiteral("ClienteDescricao"), QStringLiteral("Descrição do Cliente")},
                {QStringLiteral("AnoDoc"), QStringLiteral("Ano Doc.")}};
    // One entry serves both ways: element 3 of a chosen row after a search, column AnoDoc of the
    // found row after a check. It also lets PesquisaPadrao empty the year box when the number is
    // blank or missing.
    s.preenchimentos = {{3, QStringLiteral("AnoDoc"), LookupAlvo(txtAnoDoc)}};
    // There is no label to receive a default description, so that last step of PesquisaPadrao is
    // switched off.
    s.rotuloPadrao = false;
    // The check finds the budget of the year the year box holds, when it
    // holds one: as the box holds it, without its trailing blanks (which
    // never counted in the comparison); a leading blank does count.
    if (!Mostra_Browse && txtNumeroDoc && !prefixado(txtNumeroDoc->text()) && txtAnoDoc) {
        QString ano = txtAnoDoc->text();
        // A blank year adds no condition, and the number is then looked for in all years.
        if (!ano.trimmed().isEmpty()) {
            while (ano.endsWith(u' '))
                ano.chop(1);
            // The condition also narrows the search list, so it is set for a check alone;
            // otherwise a search would show just the year left in the box. Its value is bound
            // after the caller's and before the number: year 2024 and number 125 give the caller's
            // values, 2024, 00000125.
            s.condicao = {QStringLiteral(" and AnoDoc=?"), {ano}};
        }
    }
    PesquisaTabelas::instance().PesquisaPadrao(
        s, txtNumeroDoc, nullptr, Mostra_Browse, strSQL_Adicional, {}, parametrosAdicional);
}

void PesquisaTabelasObras::Orcamentos_Obras(QLineEdit *txtNumeroDoc, QLineEdit *txtAnoDoc)
{
    bool browse = true;
    Orcamentos_Obras(txtNumeroDoc, txtAnoDoc, browse);
}

void PesquisaTabelasObras::Maquinas_Obras(QLineEdit *TXTtext, QWidget *lblLabel, QLineEdit *txtAno,
                                          bool &Mostra_Browse, const QString &strSQL_Adicional,
                                          const QString &strDefault_Label, const QVariantList &parametrosAdicional)
{
    // Under AsTyped the width is not looked at, so 7 and 007 are two different machines.
    LookupSpec s = LookupSpec::membro(QStringLiteral("Maquinas_Obras"), QStringLiteral("TabMaquinas"),
                                      LookupSpec::CodeRule::AsTyped, 0, QStringLiteral("Máquina Inexistente"));
    s.colunasExtra = QStringLiteral("Ano");
    s.colunas = QStringLiteral("Código,1200/Descrição,6000/Ano,1000/");
    // Ano stands third here and in the field rows, which is the element number that the fill of
    // txtAno relies on.
    s.selectCabeca = QStringLiteral("Select Codigo,Descricao,Ano from TabMaquinas With (NoLock) ");
    s.campos = {{},
                {QStringLiteral("Codigo"), QStringLiteral("Código")},
                {QStringLiteral("Descricao"), QStringLiteral("Descrição")},
                {QStringLiteral("Ano"), QStringLiteral("Ano")}};
    // A found machine without a year empties txtAno, so the year of the machine shown before does
    // not stay behind.
    s.preenchimentos = {{3, QStringLiteral("Ano"), LookupAlvo(txtAno)}};
    PesquisaTabelas::instance().PesquisaPadrao(
        s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasObras::Maquinas_Obras(QLineEdit *TXTtext, QWidget *lblLabel, QLineEdit *txtAno)
{
    bool browse = true;
    Maquinas_Obras(TXTtext, lblLabel, txtAno, browse);
}

void PesquisaTabelasObras::Obras(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                 const QString &strSQL_Adicional, const QString &strDefault_Label,
                                 const QVariantList &parametrosAdicional)
{
    // The message covers two cases that the check cannot tell apart: the number does not exist, or
    // the caller's condition leaves it out. Both return no row.
    LookupSpec s = obras(QStringLiteral("Obras"), QStringLiteral("Obras"), 10,
                         QStringLiteral("Obra Inexistente ou não pode ser aplicada nesta situação"));
    s.campoCodigo = QStringLiteral("NumObra");
    // Keep these in the order of campos: the series is fourth and the closing date fifth, although
    // the select reads DataFim before Serie.
    s.colunas = QStringLiteral("Nº Obra,1200/Descrição,3300/Cliente,2000/Nº Série,700/Dt Encerramento,1000,C,Data/");
    // The list's columns follow the field rows, not the select; the closing
    // date is listed but not offered as a search field.
    s.selectCabeca = QStringLiteral("Select NumObra,Descricao,DesCliente,DataFim,Serie from Obras With (NoLock) ");
    // The first row is empty so that a field's index equals its element number in the chosen row:
    // NumObra 1, Descricao 2.
    s.campos = {{},
                {QStringLiteral("NumObra"), QStringLiteral("Nº Obra")},
                {QStringLiteral("Descricao"), QStringLiteral("Descrição")},
                {QStringLiteral("DesCliente"), QStringLiteral("Cliente")},
                {QStringLiteral("Serie"), QStringLiteral("Série")},
                {QStringLiteral("DataFim"), QString()}};
    PesquisaTabelas::instance().PesquisaPadrao(
        s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasObras::Obras(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Obras(TXTtext, lblLabel, browse);
}

void PesquisaTabelasObras::Empregados_Obras(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                            const QString &strSQL_Adicional, const QString &strDefault_Label,
                                            const QVariantList &parametrosAdicional)
{
    LookupSpec s = obras(QStringLiteral("Empregados_Obras"), QStringLiteral("Empregados"), 4,
                         QStringLiteral("Empregado Inexistente"));
    // The names, under the list's "Descrição" heading.
    s.campoDescricao = QStringLiteral("Nome");
    // The select head and the column captions stay as LookupSpec::membro made them; the
    // description column and these field rows are what differ from a plain code table.
    s.campos = {{}, {QStringLiteral("Codigo"), QStringLiteral("Código")}, {QStringLiteral("Nome"), QStringLiteral("Nome")}};
    PesquisaTabelas::instance().PesquisaPadrao(
        s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasObras::Empregados_Obras(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Empregados_Obras(TXTtext, lblLabel, browse);
}

void PesquisaTabelasObras::Autos_Obras(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                       const QString &strSQL_Adicional, const QString &strDefault_Label,
                                       const QVariantList &parametrosAdicional)
{
    // The table differs from the one ORC_Autos reads for the budgets, so the same code may exist
    // in one and be missing in the other.
    PesquisaTabelas::instance().PesquisaPadrao(
        obras(QStringLiteral("Autos_Obras"), QStringLiteral("TabAutos"), 4, QStringLiteral("Auto Inexistente (Obras)")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasObras::Autos_Obras(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Autos_Obras(TXTtext, lblLabel, browse);
}

// The code box is a plain QWidget because it may be a combo box, so nothing here may count on the
// calls of a line edit.
void PesquisaTabelasObras::Seccoes_Obras(QWidget *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                         const QString &strSQL_Adicional, const QString &strDefault_Label,
                                         const QVariantList &parametrosAdicional)
{
    PesquisaTabelas::instance().PesquisaPadrao(obras(QStringLiteral("Seccoes_Obras"), QStringLiteral("TabSeccoesObra"),
                                                   4, QStringLiteral("Secçãos Inexistente (Obras)")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasObras::Seccoes_Obras(QWidget *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Seccoes_Obras(TXTtext, lblLabel, browse);
}

void PesquisaTabelasObras::Fases_Obras(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                       const QString &strSQL_Adicional, const QString &strDefault_Label,
                                       const QVariantList &parametrosAdicional)
{
    // A typed 12 is checked as 0012. The caller's condition can limit the phases, and its values
    // go along in parametrosAdicional.
    PesquisaTabelas::instance().PesquisaPadrao(obras(QStringLiteral("Fases_Obras"), QStringLiteral("TabFasesObra"), 4,
                                                   QStringLiteral("Fase Inexistente (Obras)")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasObras::Fases_Obras(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Fases_Obras(TXTtext, lblLabel, browse);
}

void PesquisaTabelasObras::TrabalhosRealizar_Obras(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                   const QString &strSQL_Adicional, const QString &strDefault_Label,
                                                   const QVariantList &parametrosAdicional)
{
    // The width of 10 is part of the key: a narrower fill would look for a code that the table
    // holds with more zeros.
    PesquisaTabelas::instance().PesquisaPadrao(
        obras(QStringLiteral("TrabalhosRealizar_Obras"), QStringLiteral("TabTrabalhosRealizar"), 10,
            QStringLiteral("Trabalho a Realizar Inexistente (Obras)")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasObras::TrabalhosRealizar_Obras(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    TrabalhosRealizar_Obras(TXTtext, lblLabel, browse);
}

void PesquisaTabelasObras::TiposMaquinas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                         const QString &strSQL_Adicional, const QString &strDefault_Label,
                                         const QVariantList &parametrosAdicional)
{
    // Types are zero-filled to 3, so 5 becomes 005, unlike the codes of the machines themselves,
    // which stay as typed.
    PesquisaTabelas::instance().PesquisaPadrao(
        obras(QStringLiteral("TiposMaquinas"), QStringLiteral("TabTiposMaquinas"), 3,
            QStringLiteral("Tipo de Máquina Inexistente")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasObras::TiposMaquinas(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    TiposMaquinas(TXTtext, lblLabel, browse);
}

} // namespace wk
