// The lookups of the proposals (PRV) and produce (PRF) tables.
#include "lookup/PesquisaTabelasPropostas.h"

#include "lookup/PesquisaTabelas.h"

#include <QLineEdit>

namespace wk {

namespace {

// A code table of the family, its code zero-filled to `width`; a distinct
// table reads and lists each code and description pair once.
LookupSpec codeTable(const QString &name, const QString &table, int width, const QString &notFound,
                     bool distinct = false)
{
    // A code typed as "7" in a table of width 4 is checked as "0007", so width has to match the
    // length at which the table stores its codes.
    LookupSpec s = LookupSpec::membro(name, table, LookupSpec::CodeRule::ZeroFill, width, notFound);
    // Applied to the finished spec. The clauses and print models ask for it; the four produce
    // tables keep the default and list their rows as they are stored.
    if (distinct)
        s.lerDistintos();
    return s;
}
} // namespace

void PesquisaTabelasPropostas::PRV_SituacoesDocumentos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                       const QString &strSQL_Adicional,
                                                       const QString &strDefault_Label,
                                                       const QVariantList &parametrosAdicional)
{
    // AsTyped does no padding, so the width of 0 plays no part. The spec is built here and not by
    // codeTable, which would zero-fill the code.
    LookupSpec s = LookupSpec::membro(QStringLiteral("PRV_SituacoesDocumentos"), QStringLiteral("PRVTabSituacoes"),
                                      LookupSpec::CodeRule::AsTyped, 0,
                                      QStringLiteral("Situação de Documentos Inexistente"));
    s.repintar = false; // the trimmed code is checked as it stands
    // The table name stands both here and in the call to membro above, so the two change together.
    // NoLock makes SQL Server read without shared locks, so the list may show rows another session
    // has not committed.
    s.selectCabeca = QStringLiteral("Select Codigo,Descricao from PRVTabSituacoes  With (NoLock) ");
    // The engine belongs to PesquisaTabelas, which derives from this class, so it is reached
    // through the shared instance and not through this object.
    PesquisaTabelas::instance().PesquisaPadrao(
        s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasPropostas::PRV_SituacoesDocumentos(QLineEdit *TXTtext, QWidget *lblLabel)
{
    // Mostra_Browse is a non-const reference and needs a variable to bind to. Whatever the lookup
    // writes into it is lost on return; a caller that needs the flag afterwards uses the long
    // form.
    bool browse = true;
    PRV_SituacoesDocumentos(TXTtext, lblLabel, browse);
}

void PesquisaTabelasPropostas::PRV_Clausulas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                             const QString &strSQL_Adicional, const QString &strDefault_Label,
                                             const QVariantList &parametrosAdicional)
{
    // With width 4, "12" is checked as "0012". The final true asks for distinct rows, so a clause
    // stored several times with the same code and description shows as one line.
    PesquisaTabelas::instance().PesquisaPadrao(
        codeTable(QStringLiteral("PRV_Clausulas"), QStringLiteral("PRVTabClausulas"), 4,
            QStringLiteral("Cláusula Inexistente"), true),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasPropostas::PRV_Clausulas(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    PRV_Clausulas(TXTtext, lblLabel, browse);
}

void PesquisaTabelasPropostas::PRV_ModelosPRINT(LookupAlvo TXTtext, LookupAlvo lblLabel, bool &Mostra_Browse,
                                                const QString &strSQL_Adicional, const QString &strDefault_Label,
                                                const QVariantList &parametrosAdicional)
{
    // Both targets go to the engine as LookupAlvo values, so the same call serves a caller with
    // controls on a form and one that only wants the values in its variables.
    PesquisaTabelas::instance().PesquisaPadrao(
        codeTable(QStringLiteral("PRV_ModelosPRINT"), QStringLiteral("PRVTabModelosPrint"), 4,
            QStringLiteral("Modelo Inexistente"), true),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasPropostas::PRV_ModelosPRINT(LookupAlvo TXTtext, LookupAlvo lblLabel)
{
    bool browse = true;
    PRV_ModelosPRINT(TXTtext, lblLabel, browse);
}

// Fills three targets from one row: the engine's code box takes the process, its description
// target the subject, and an extra fill the revision. Column positions tie the parts together, so
// the select list, the captions, the field list and the element numbers below must keep one order.
void PesquisaTabelasPropostas::PRV_MovContratos(QLineEdit *txtProcesso, QLineEdit *txtRevisao, LookupAlvo varAssunto,
                                                bool &Mostra_Browse, const QString &strSQL_Adicional,
                                                const QString &strDefault_Label,
                                                const QVariantList &parametrosAdicional)
{
    // A process typed as "123" is checked as "0000000123".
    LookupSpec s = LookupSpec::membro(QStringLiteral("PRV_MovContratos"), QStringLiteral("PRVMovContratos"),
                                      LookupSpec::CodeRule::ZeroFill, 10, QStringLiteral("Orçamento Inexistente"));
    // This table names its key and its text Processo and Assunto, so the code and description
    // columns are set by hand.
    s.campoCodigo = QStringLiteral("Processo");
    s.campoDescricao = QStringLiteral("Assunto");
    // The check of a typed process has to read this column too, because the revision is taken from
    // the found row by this name.
    s.colunasExtra = QStringLiteral("Revisao");
    // The order fixes the element numbers: 1 the process, 2 the revision, 3 the subject.
    s.selectCabeca = QStringLiteral("Select Processo,Revisao,Assunto from PRVMovContratos With (NoLock) ");
    // One "caption,width/" entry for each selected column, in the order of the select.
    s.colunas = QStringLiteral("Processo,1200/Revisão,1000/Assunto,6000/");
    // The empty first entry takes index 0, so the index of each field equals its element number;
    // Assunto sits at 3, as elementoDescricao expects.
    s.campos = {{},
                {QStringLiteral("Processo"), QStringLiteral("Processo")},
                {QStringLiteral("Revisao"), QStringLiteral("Revisão")},
                {QStringLiteral("Assunto"), QStringLiteral("Assunto")}};
    s.campoPesquisaDescricao = QStringLiteral("Assunto");
    // "/" searches the process; any other browse lists by process and then
    // revision (the window then offers the process as the key's field).
    const bool byCode = txtProcesso && txtProcesso->text().trimmed().startsWith(u'/');
    // " /12" is trimmed and starts with "/", giving Processo alone; "12", an empty box and a null
    // box all give Processo,Revisao. The box is read before the engine runs and may change its
    // text.
    s.campoPesquisaCodigo = byCode ? QStringLiteral("Processo") : QStringLiteral("Processo,Revisao");
    // The row's third element (the subject) in place of a description, the
    // revision from the second element or the found row's column.
    s.elementoDescricao = 3;
    // Element 2 serves a row chosen in the window, and the column name serves a row found by a
    // typed process.
    s.preenchimentos = {{2, QStringLiteral("Revisao"), LookupAlvo(txtRevisao)}};
    PesquisaTabelas::instance().PesquisaPadrao(
        s, txtProcesso, varAssunto, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasPropostas::PRV_MovContratos(QLineEdit *txtProcesso, QLineEdit *txtRevisao, LookupAlvo varAssunto)
{
    bool browse = true;
    PRV_MovContratos(txtProcesso, txtRevisao, varAssunto, browse);
}

void PesquisaTabelasPropostas::PRF_Parcelas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                            const QString &strSQL_Adicional, const QString &strDefault_Label,
                                            const QVariantList &parametrosAdicional)
{
    // Width 5 turns "42" into "00042". No distinct reading is asked for, unlike the clauses and
    // print models.
    PesquisaTabelas::instance().PesquisaPadrao(
        codeTable(
            QStringLiteral("PRF_Parcelas"), QStringLiteral("PRFTabParcelas"), 5, QStringLiteral("Parcela Inexistente")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasPropostas::PRF_Parcelas(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    PRF_Parcelas(TXTtext, lblLabel, browse);
}

void PesquisaTabelasPropostas::PRF_Etiquetas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                             const QString &strSQL_Adicional, const QString &strDefault_Label,
                                             const QVariantList &parametrosAdicional)
{
    // Width 3 turns "7" into "007" before the check.
    PesquisaTabelas::instance().PesquisaPadrao(
        codeTable(QStringLiteral("PRF_Etiquetas"), QStringLiteral("PRFTabEtiquetas"), 3,
            QStringLiteral("Etiqueta Inexistente")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasPropostas::PRF_Etiquetas(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    PRF_Etiquetas(TXTtext, lblLabel, browse);
}

void PesquisaTabelasPropostas::PRF_Categorias(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                              const QString &strSQL_Adicional, const QString &strDefault_Label,
                                              const QVariantList &parametrosAdicional)
{
    // Width 2 turns "7" into "07"; a code that already has two characters needs no filling.
    PesquisaTabelas::instance().PesquisaPadrao(
        codeTable(QStringLiteral("PRF_Categorias"), QStringLiteral("PRFTabCategorias"), 2,
            QStringLiteral("Categoria Inexistente")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasPropostas::PRF_Categorias(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    PRF_Categorias(TXTtext, lblLabel, browse);
}

void PesquisaTabelasPropostas::PRF_CaLibres(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                            const QString &strSQL_Adicional, const QString &strDefault_Label,
                                            const QVariantList &parametrosAdicional)
{
    // The first string is the name of the lookup and follows the member's spelling, CaLibres; the
    // second is the table in the database, PRFTabCalibres. They differ in more than the prefix, so
    // one cannot be built from the other.
    PesquisaTabelas::instance().PesquisaPadrao(
        codeTable(
            QStringLiteral("PRF_CaLibres"), QStringLiteral("PRFTabCalibres"), 2, QStringLiteral("Calibre Inexistente")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasPropostas::PRF_CaLibres(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    PRF_CaLibres(TXTtext, lblLabel, browse);
}

} // namespace wk
