// The lookups of the tenders (CON) and meter-reading tables.
#include "lookup/PesquisaTabelasConcursos.h"

#include "lookup/PesquisaTabelas.h"

#include <QLineEdit>

#include <stdexcept>

namespace wk {

namespace {

// A code table of the family, its code zero-filled to `width`; a distinct
// table reads and lists each code and description pair once.
LookupSpec codeTable(const QString &name, const QString &table, int width, const QString &notFound,
                     bool distinct = false)
{
    // The spec starts from LookupSpec::membro, so a caller states only the name, table, width and
    // refusal text. Zero-filling makes the typed text match the stored form: with width 3, "7" is
    // looked up as "007". The width must therefore equal the length at which the table stores its
    // codes.
    LookupSpec s = LookupSpec::membro(name, table, LookupSpec::CodeRule::ZeroFill, width, notFound);
    // Repeats are collapsed by the pair, not by the code: two rows with the same code but
    // different descriptions both remain.
    if (distinct)
        s.lerDistintos();
    // Returned by value, so a caller can still replace single fields before running the lookup, as
    // CON_Processos and Agrupamentos_Leituras do.
    return s;
}
} // namespace

// One of the two members that ask codeTable for distinct reading; Tarifarios_Leituras is the
// other.
void PesquisaTabelasConcursos::CON_TabLinhasDocumentos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                       const QString &strSQL_Adicional,
                                                       const QString &strDefault_Label,
                                                       const QVariantList &parametrosAdicional)
{
    // The spec is a temporary made for this one call. It lives until PesquisaPadrao returns, and
    // this member keeps nothing between lookups.
    PesquisaTabelas::instance().PesquisaPadrao(
        codeTable(QStringLiteral("CON_TabLinhasDocumentos"), QStringLiteral("CONTabDocumentosLinhas"), 4,
            QStringLiteral("Linha de Documento Inexistente"), true),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasConcursos::CON_TabLinhasDocumentos(QLineEdit *TXTtext, QWidget *lblLabel)
{
    // Mostra_Browse is a non-const reference, so a named variable is needed here. Whatever the
    // lookup writes back into it is lost on return; a caller that needs the switch afterwards must
    // use the longer form.
    bool browse = true;
    // The third argument selects the longer overload, whose remaining parameters take their
    // defaults, so this does not call itself.
    CON_TabLinhasDocumentos(TXTtext, lblLabel, browse);
}

void PesquisaTabelasConcursos::CON_TabSituacoes(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                const QString &strSQL_Adicional, const QString &strDefault_Label,
                                                const QVariantList &parametrosAdicional)
{
    // Codes here are two characters wide: "5" is looked up as "05".
    PesquisaTabelas::instance().PesquisaPadrao(
        codeTable(QStringLiteral("CON_TabSituacoes"), QStringLiteral("CONTabSituacoes"), 2,
            QStringLiteral("Situação Inexistente")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasConcursos::CON_TabSituacoes(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    CON_TabSituacoes(TXTtext, lblLabel, browse);
}

void PesquisaTabelasConcursos::CON_TabModelosPrint(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                   const QString &strSQL_Adicional, const QString &strDefault_Label,
                                                   const QVariantList &parametrosAdicional)
{
    // The table name is spelled ConTab here, not CONTab as in the neighbouring members. Whether
    // case matters depends on the database's collation, so check that before making the spelling
    // uniform.
    PesquisaTabelas::instance().PesquisaPadrao(
        codeTable(QStringLiteral("CON_TabModelosPrint"), QStringLiteral("ConTabModelosImp"), 4,
            QStringLiteral("Modelo Inexistente")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasConcursos::CON_TabModelosPrint(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    CON_TabModelosPrint(TXTtext, lblLabel, browse);
}

void PesquisaTabelasConcursos::CON_TabFases(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                            const QString &strSQL_Adicional, const QString &strDefault_Label,
                                            const QVariantList &parametrosAdicional)
{
    // Width 3 turns "12" into "012". Repeated rows are not collapsed, because the distinct flag
    // keeps its default of false.
    PesquisaTabelas::instance().PesquisaPadrao(
        codeTable(QStringLiteral("CON_TabFases"), QStringLiteral("CONTabFases"), 3, QStringLiteral("Fase Inexistente")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasConcursos::CON_TabFases(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    CON_TabFases(TXTtext, lblLabel, browse);
}

void PesquisaTabelasConcursos::CON_TabConcorrencia(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                   const QString &strSQL_Adicional, const QString &strDefault_Label,
                                                   const QVariantList &parametrosAdicional)
{
    // Competitor codes are five wide, so "42" is looked up as "00042".
    PesquisaTabelas::instance().PesquisaPadrao(
        codeTable(QStringLiteral("CON_TabConcorrencia"), QStringLiteral("CONTabConcorre"), 5,
            QStringLiteral("Concorrente Inexistente")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasConcursos::CON_TabConcorrencia(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    CON_TabConcorrencia(TXTtext, lblLabel, browse);
}

void PesquisaTabelasConcursos::CON_TabClassificaProcessos(QLineEdit *TXTtext, QWidget *lblLabel,
                                                          bool &Mostra_Browse, const QString &strSQL_Adicional,
                                                          const QString &strDefault_Label,
                                                          const QVariantList &parametrosAdicional)
{
    PesquisaTabelas::instance().PesquisaPadrao(
        codeTable(QStringLiteral("CON_TabClassificaProcessos"), QStringLiteral("CONTabClassificaProc"), 2,
            QStringLiteral("Classificação Inexistente")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasConcursos::CON_TabClassificaProcessos(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    CON_TabClassificaProcessos(TXTtext, lblLabel, browse);
}

void PesquisaTabelasConcursos::CON_TabOportunidades(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                    const QString &strSQL_Adicional, const QString &strDefault_Label,
                                                    const QVariantList &parametrosAdicional)
{
    PesquisaTabelas::instance().PesquisaPadrao(
        codeTable(QStringLiteral("CON_TabOportunidades"), QStringLiteral("CONTabOportunidades"), 3,
            QStringLiteral("Oportunidade Inexistente")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasConcursos::CON_TabOportunidades(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    CON_TabOportunidades(TXTtext, lblLabel, browse);
}

void PesquisaTabelasConcursos::CON_TabAgrupamentos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                   const QString &strSQL_Adicional, const QString &strDefault_Label,
                                                   const QVariantList &parametrosAdicional)
{
    // CONTabAgrupamentos is not the table of Agrupamentos_Leituras, though both refuse a code with
    // the same text. The widths differ too: "7" becomes "007" here and "00007" there, so the two
    // codes are not interchangeable.
    PesquisaTabelas::instance().PesquisaPadrao(
        codeTable(QStringLiteral("CON_TabAgrupamentos"), QStringLiteral("CONTabAgrupamentos"), 3,
            QStringLiteral("Agrupamento Inexistente")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasConcursos::CON_TabAgrupamentos(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    CON_TabAgrupamentos(TXTtext, lblLabel, browse);
}

void PesquisaTabelasConcursos::CON_Processos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                             const QString &strSQL_Adicional, const QString &strDefault_Label,
                                             const QVariantList &parametrosAdicional)
{
    // codeTable supplies the width, the fill rule and the refusal text; the column fields are
    // replaced below. At width 15, "123" becomes twelve zeros followed by 123.
    LookupSpec s = codeTable(QStringLiteral("CON_Processos"), QStringLiteral("CONMovProcessos"), 15,
                             QStringLiteral("Processo Inexistente"));
    // These two fields name the table's own number and description columns, in place of the Codigo
    // and Descricao that a plain code table uses.
    s.campoCodigo = QStringLiteral("ProcessoNumero");
    s.campoDescricao = QStringLiteral("ProcessoDescricao");
    // The client's name is the third column, after number and description. This field,
    // selectCabeca, colunas and campos describe the same columns in the same order, so a column
    // added or moved in one must be changed in the others.
    s.colunasExtra = QStringLiteral("ClienteDescricaoOficial");
    // With (NoLock) lets SQL Server read without shared locks: the list does not wait for open
    // edits, but it can show rows that are not yet committed.
    s.selectCabeca = QStringLiteral(
        "Select ProcessoNumero,ProcessoDescricao,ClienteDescricaoOficial from CONMovProcessos With (NoLock) ");
    // Each entry is a heading and a width, closed by "/"; the three entries follow the order of
    // the Select.
    s.colunas = QStringLiteral("Nº do Processo,2000/Descrição do Processo,3600/Cliente,2600/");
    // The empty first entry makes positions count from 1, so the number is 1, the description 2
    // and the client 3. Removing it would shift every field by one.
    s.campos = {{},
                {QStringLiteral("ProcessoNumero"), QStringLiteral("Nº do Processo")},
                {QStringLiteral("ProcessoDescricao"), QStringLiteral("Descrição do Processo")},
                {QStringLiteral("ClienteDescricaoOficial"), QStringLiteral("Descrição do Cliente")}};
    PesquisaTabelas::instance().PesquisaPadrao(
        s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasConcursos::CON_Processos(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    CON_Processos(TXTtext, lblLabel, browse);
}

void PesquisaTabelasConcursos::Tarifarios_Leituras(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                   const QString &strSQL_Adicional, const QString &strDefault_Label,
                                                   const QVariantList &parametrosAdicional)
{
    // The distinct flag is on, so a tariff stored on several rows with the same code and
    // description appears once.
    PesquisaTabelas::instance().PesquisaPadrao(
        codeTable(QStringLiteral("Tarifarios_Leituras"), QStringLiteral("TabTarifarios"), 5,
            QStringLiteral("Tarifário Inexistente"), true),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasConcursos::Tarifarios_Leituras(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Tarifarios_Leituras(TXTtext, lblLabel, browse);
}

// strInnerJoin comes before strDistinct and both are strings, so swapped arguments still compile.
// A join passed as strDistinct is refused below, but the word "Distinct" passed as strInnerJoin is
// not caught here.
void PesquisaTabelasConcursos::Agrupamentos_Leituras(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                     const QString &strSQL_Adicional,
                                                     const QString &strDefault_Label, const QString &strInnerJoin,
                                                     const QString &strDistinct,
                                                     const QVariantList &parametrosAdicional)
{
    // The distinct word reaches the search list only (the check reads every
    // row), so it is refused here rather than through textoDistinct.
    const QString distinct = strDistinct.trimmed();
    // The word is pasted into the SQL text, so nothing but this one word is accepted. " distinct "
    // passes after trimming, blank text means no distinct, and "Distinct Top 5" throws. The throw
    // comes before the lookup starts, so the text box and label are still untouched.
    if (!distinct.isEmpty() && distinct.compare(QStringLiteral("Distinct"), Qt::CaseInsensitive) != 0)
        throw std::invalid_argument("Agrupamentos_Leituras: strDistinct takes \"\" or \"Distinct\" only");
    // The distinct flag is left off even when strDistinct is given, because lerDistintos would
    // make the check distinct as well.
    LookupSpec s = codeTable(QStringLiteral("Agrupamentos_Leituras"), QStringLiteral("TabAgrupamentos"), 5,
                             QStringLiteral("Agrupamento Inexistente"));
    // The join is given twice: juncao holds it apart from the list, whose head below is a complete
    // Select with its own copy. A condition on a joined column needs the join in both places.
    s.juncao = strInnerJoin;
    // With "Distinct" and no join this gives "Select Distinct Codigo,Descricao from
    // TabAgrupamentos With (NoLock) "; without the word, two blanks remain after Select, which SQL
    // ignores. Codigo and Descricao are unqualified, so a joined table that has columns of those
    // names makes the query ambiguous.
    s.selectCabeca = QStringLiteral("Select ") + distinct
        + QStringLiteral(" Codigo,Descricao from TabAgrupamentos With (NoLock) ") + strInnerJoin;
    PesquisaTabelas::instance().PesquisaPadrao(
        s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasConcursos::Agrupamentos_Leituras(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    // The join and the distinct word can be given only through the longer form; here they take
    // their declared defaults.
    Agrupamentos_Leituras(TXTtext, lblLabel, browse);
}

} // namespace wk
