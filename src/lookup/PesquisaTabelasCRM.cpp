// The CRM lookups: the CRM code tables, the entities and the processes of
// the financial control, each a member of the standard lookup that checks by
// default.
#include "lookup/PesquisaTabelasCRM.h"

#include "lookup/PesquisaTabelas.h"

#include <QLineEdit>

namespace wk {

namespace {

// A CRM code table: Codigo zero-filled to the width, Descricao, the standard
// list "Select Codigo,Descricao from <table> With (NoLock) ".
LookupSpec tabela(const char *nome, const char *nomeTabela, int largura, const char *mensagem)
{
    // The names are plain ASCII, so Latin-1 decoding is enough for them. The message goes through
    // UTF-8 because callers pass accented text such as "Situação Inexistente"; decoding that as
    // Latin-1 would turn each accented letter into two wrong characters. The width is the full
    // length of a stored code: with 3, code 7 is handled as 007, so a width that differs from how
    // the table stores its codes makes existing rows unfindable.
    return LookupSpec::membro(QString::fromLatin1(nome), QString::fromLatin1(nomeTabela),
                              LookupSpec::CodeRule::ZeroFill, largura, QString::fromUtf8(mensagem));
}

// Starts from the plain code table and replaces only the parts that describe the list, so the key
// column, the zero-fill rule and the message stay as tabela() set them. The select, the column
// layout and the field list describe the same four columns in the same order, and a column added
// to one has to be added to the other two.
LookupSpec entidade()
{
    // Entity codes are 20 characters wide, against 3 for most tables here, so entity 123 is
    // handled as seventeen zeros followed by 123.
    LookupSpec s = tabela("CRMEntidade", "CRMTabEntidades", 20, "Entidade Inexistente");
    // Replaces the two-column select. The table name is written out again here, so renaming the
    // table means changing both this text and the argument to tabela() above. NoLock lets SQL
    // Server read without waiting for writers, which means the list can show rows that are not yet
    // committed. The trailing space separates this head from any clause placed after it.
    s.selectCabeca =
        QStringLiteral("Select Codigo,Descricao,Classificacao,InternoExterno from CRMTabEntidades With (NoLock) ");
    // One "title,width" pair per selected column, in select order, each closed by a slash. The
    // titles are the accented captions, not the database column names.
    s.colunas = QStringLiteral("Código,2000/Descrição,4200/Classificação,1000/Interno-Externo,1000/");
    // Pairs a database column with the caption shown for it. The first entry is deliberately
    // blank, so the real columns start at index 1: Codigo is 1 and InternoExterno is 4. Dropping
    // the blank would shift every column by one.
    s.campos = {{},
                {QStringLiteral("Codigo"), QStringLiteral("Código")},
                {QStringLiteral("Descricao"), QStringLiteral("Descrição")},
                {QStringLiteral("Classificacao"), QStringLiteral("Classificação")},
                {QStringLiteral("InternoExterno"), QStringLiteral("Interno-Externo")}};
    return s;
}

// Unlike the other lookups, this one has no Codigo and Descricao columns to rely on, so the key
// and description names have to be replaced along with the select, the layout and the field list.
// If one of them is left at the default, the spec names columns that its own select does not
// return.
LookupSpec processoCtrlFinanceiro()
{
    // The lookup name and the table differ: the processes are read from the financial control
    // history table. Numbers are zero-filled to 10, so process 42 is handled as 0000000042.
    LookupSpec s =
        tabela("CRMProcessosCtrlFinanceiro", "CRMHistoricoCtrlFinanceiro", 10, "Processo Inexistente");
    // These two names must match the columns in the select below, since they tell the lookup which
    // column holds the key and which holds the text.
    s.campoCodigo = QStringLiteral("ProcessoNumero");
    s.campoDescricao = QStringLiteral("ProcessoDescricao");
    // Same shape as the standard list, with the process columns in place of Codigo and Descricao:
    // key first, description second.
    s.selectCabeca =
        QStringLiteral("Select ProcessoNumero,ProcessoDescricao from CRMHistoricoCtrlFinanceiro With (NoLock) ");
    // Two pairs for the two selected columns; the wide second one gives the room to the
    // description.
    s.colunas = QStringLiteral("Processo,1200/Descrição,7000/");
    // Blank entry first, as in entidade(), so ProcessoNumero sits at index 1 and ProcessoDescricao
    // at index 2.
    s.campos = {{},
                {QStringLiteral("ProcessoNumero"), QStringLiteral("Processo")},
                {QStringLiteral("ProcessoDescricao"), QStringLiteral("Descrição")}};
    return s;
}

// The single path from the long overloads to the standard lookup. Mostra_Browse is a reference all
// the way through, so whatever the lookup writes to it reaches the caller's own variable. The spec
// is usually a temporary built in the call itself; it lives until this call returns, and must not
// be kept by address beyond that.
void corre(const LookupSpec &membro, QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
           const QString &strSQL_Adicional, const QString &strDefault_Label, const QVariantList &parametrosAdicional)
{
    // The empty braces fill the parameter that sits between the default label and the extra
    // parameters; without them parametrosAdicional would land in the wrong position.
    PesquisaTabelas::instance().PesquisaPadrao(membro, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional,
                                               strDefault_Label, {}, parametrosAdicional);
}

} // namespace

void PesquisaTabelasCRM::CRMAssuntos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                     const QString &strSQL_Adicional, const QString &strDefault_Label,
                                     const QVariantList &parametrosAdicional)
{
    corre(tabela("CRMAssuntos", "CRMTabAssuntos", 3, "Assunto Inexistente"),
          TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

// Short form for callers that have no extra SQL and no interest in the browse flag. The same
// pairing is repeated for the lookups below.
void PesquisaTabelasCRM::CRMAssuntos(QLineEdit *TXTtext, QWidget *lblLabel)
{
    // The long form needs a variable it can bind by reference, so a literal false would not
    // compile. The flag starts as false, and its final value is dropped on return.
    bool browse = false;
    // Three arguments select the long overload, with the remaining ones taken from its declared
    // defaults. Passing only two would call this same function again without end.
    CRMAssuntos(TXTtext, lblLabel, browse);
}

void PesquisaTabelasCRM::CRMNiveisImportancia(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                              const QString &strSQL_Adicional, const QString &strDefault_Label,
                                              const QVariantList &parametrosAdicional)
{
    corre(tabela("CRMNiveisImportancia", "CRMTabNiveisImportancia", 3, "Nível de Importância Inexistente"),
          TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasCRM::CRMNiveisImportancia(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = false;
    CRMNiveisImportancia(TXTtext, lblLabel, browse);
}

void PesquisaTabelasCRM::CRMSituacoes(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                      const QString &strSQL_Adicional, const QString &strDefault_Label,
                                      const QVariantList &parametrosAdicional)
{
    corre(tabela("CRMSituacoes", "CRMTabSituacoes", 3, "Situação Inexistente"),
          TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasCRM::CRMSituacoes(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = false;
    CRMSituacoes(TXTtext, lblLabel, browse);
}

void PesquisaTabelasCRM::CRMNiveisUrgencia(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                           const QString &strSQL_Adicional, const QString &strDefault_Label,
                                           const QVariantList &parametrosAdicional)
{
    corre(tabela("CRMNiveisUrgencia", "CRMTabNiveisUrgencia", 3, "Nível de Urgência Inexistente"),
          TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasCRM::CRMNiveisUrgencia(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = false;
    CRMNiveisUrgencia(TXTtext, lblLabel, browse);
}

void PesquisaTabelasCRM::CRMLocalizacoes(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                         const QString &strSQL_Adicional, const QString &strDefault_Label,
                                         const QVariantList &parametrosAdicional)
{
    // The table name does not follow the lookup name here: locations are read from CRMTabLocGeo.
    corre(tabela("CRMLocalizacoes", "CRMTabLocGeo", 3, "Localização Geográfica Inexistente"),
          TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasCRM::CRMLocalizacoes(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = false;
    CRMLocalizacoes(TXTtext, lblLabel, browse);
}

void PesquisaTabelasCRM::CRMZonas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                  const QString &strSQL_Adicional, const QString &strDefault_Label,
                                  const QVariantList &parametrosAdicional)
{
    corre(tabela("CRMZonas", "CRMTabZonas", 3, "Zona Inexistente"),
          TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasCRM::CRMZonas(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = false;
    CRMZonas(TXTtext, lblLabel, browse);
}

void PesquisaTabelasCRM::CRMOportunidadeNegocio(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                const QString &strSQL_Adicional, const QString &strDefault_Label,
                                                const QVariantList &parametrosAdicional)
{
    // The table name is shortened to CRMTabOportunidadeNeg, while the lookup keeps the full name.
    corre(tabela("CRMOportunidadeNegocio", "CRMTabOportunidadeNeg", 3, "Opotunidade de Negócio Inexistente"),
          TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasCRM::CRMOportunidadeNegocio(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = false;
    CRMOportunidadeNegocio(TXTtext, lblLabel, browse);
}

void PesquisaTabelasCRM::CRMTabGrandesAgrup(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                            const QString &strSQL_Adicional, const QString &strDefault_Label,
                                            const QVariantList &parametrosAdicional)
{
    // Here the lookup name and the table name are the same text, but they remain separate
    // arguments and either can change without the other.
    corre(tabela("CRMTabGrandesAgrup", "CRMTabGrandesAgrup", 3, "Grande Agrupamento Inexistente"),
          TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasCRM::CRMTabGrandesAgrup(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = false;
    CRMTabGrandesAgrup(TXTtext, lblLabel, browse);
}

void PesquisaTabelasCRM::CRMTabMediosAgrup(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                           const QString &strSQL_Adicional, const QString &strDefault_Label,
                                           const QVariantList &parametrosAdicional)
{
    corre(tabela("CRMTabMediosAgrup", "CRMTabMediosAgrup", 3, "Médio Agrupamento Inexistente"),
          TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasCRM::CRMTabMediosAgrup(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = false;
    CRMTabMediosAgrup(TXTtext, lblLabel, browse);
}

void PesquisaTabelasCRM::CRMTabPequenosAgrup(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                             const QString &strSQL_Adicional, const QString &strDefault_Label,
                                             const QVariantList &parametrosAdicional)
{
    corre(tabela("CRMTabPequenosAgrup", "CRMTabPequenosAgrup", 3, "Pequeno Agrupamento Inexistente"),
          TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasCRM::CRMTabPequenosAgrup(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = false;
    CRMTabPequenosAgrup(TXTtext, lblLabel, browse);
}

void PesquisaTabelasCRM::CRMCargos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                   const QString &strSQL_Adicional, const QString &strDefault_Label,
                                   const QVariantList &parametrosAdicional)
{
    corre(tabela("CRMCargos", "CRMTabCargos", 3, "Cargo Inexistente"),
          TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasCRM::CRMCargos(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = false;
    CRMCargos(TXTtext, lblLabel, browse);
}

void PesquisaTabelasCRM::CRMTabRelaEntEmp(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                          const QString &strSQL_Adicional, const QString &strDefault_Label,
                                          const QVariantList &parametrosAdicional)
{
    corre(tabela("CRMTabRelaEntEmp", "CRMTabRelaEntEmp", 3, "Relação Inexistente"),
          TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasCRM::CRMTabRelaEntEmp(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = false;
    CRMTabRelaEntEmp(TXTtext, lblLabel, browse);
}

void PesquisaTabelasCRM::CRMTabClassifica(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                          const QString &strSQL_Adicional, const QString &strDefault_Label,
                                          const QVariantList &parametrosAdicional)
{
    corre(tabela("CRMTabClassifica", "CRMTabClassifica", 3, "Nível de Classificação Inexistente"),
          TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasCRM::CRMTabClassifica(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = false;
    CRMTabClassifica(TXTtext, lblLabel, browse);
}

void PesquisaTabelasCRM::CRMTabAccoesComerciais(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                const QString &strSQL_Adicional, const QString &strDefault_Label,
                                                const QVariantList &parametrosAdicional)
{
    corre(tabela("CRMTabAccoesComerciais", "CRMTabAccoesComerciais", 3, "Acção Comercial Inexistente"),
          TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasCRM::CRMTabAccoesComerciais(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = false;
    CRMTabAccoesComerciais(TXTtext, lblLabel, browse);
}

void PesquisaTabelasCRM::CRMConfDocs(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                     const QString &strSQL_Adicional, const QString &strDefault_Label,
                                     const QVariantList &parametrosAdicional)
{
    // Document codes are 5 wide rather than 3, so document 12 is handled as 00012. The table is
    // CRMConfDoc, without the final s of the lookup name.
    corre(tabela("CRMConfDocs", "CRMConfDoc", 5, "Documento Inexistente"),
          TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasCRM::CRMConfDocs(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = false;
    CRMConfDocs(TXTtext, lblLabel, browse);
}

void PesquisaTabelasCRM::CRMEntidade(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                     const QString &strSQL_Adicional, const QString &strDefault_Label,
                                     const QVariantList &parametrosAdicional)
{
    // Uses the four-column spec, so the list also shows classification and internal or external.
    // The spec is rebuilt on each call, so changes made to it cannot leak into a later lookup.
    corre(entidade(), TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label,
          parametrosAdicional);
}

void PesquisaTabelasCRM::CRMEntidade(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = false;
    CRMEntidade(TXTtext, lblLabel, browse);
}

void PesquisaTabelasCRM::CRMProcessosCtrlFinanceiro(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                    const QString &strSQL_Adicional, const QString &strDefault_Label,
                                                    const QVariantList &parametrosAdicional)
{
    // Any extra SQL passed in here has to use ProcessoNumero and ProcessoDescricao, because the
    // select does not offer Codigo or Descricao under those names.
    corre(processoCtrlFinanceiro(), TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label,
          parametrosAdicional);
}

void PesquisaTabelasCRM::CRMProcessosCtrlFinanceiro(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = false;
    CRMProcessosCtrlFinanceiro(TXTtext, lblLabel, browse);
}

} // namespace wk
