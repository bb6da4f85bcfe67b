// The group, family and subfamily lookups of products, clients and
// suppliers: nine independent code tables of 3-character codes, each a plain
// member of the standard lookup (code zero-filled to 3, listed by code and
// description). No level reads or filters by another's code.
#include "lookup/PesquisaTabelas.h"

namespace wk {

namespace {

// Builds the spec shared by the classification lookups, so that their width and code rule are set
// in one place. A full method passes its member name, table and not-found message to classificacao
// and hands the result to PesquisaPadrao together with the caller's field, label, flag and extra
// SQL. Its two-argument overload calls it with a local flag set to true. Nothing is kept between
// calls in this code, so the lookups can run in any order.
LookupSpec classificacao(const char *nome, const char *tabela, const char *mensagem)
{
    // Changing the 3 changes the width for all the lookups below at once. The names are plain
    // ASCII, so Latin-1 decoding is enough, but the messages hold accented letters: the í of
    // Família is two bytes in UTF-8 and would come out as two wrong characters if read as Latin-1.
    return LookupSpec::membro(QString::fromLatin1(nome), QString::fromLatin1(tabela), LookupSpec::CodeRule::ZeroFill, 3,
                              QString::fromUtf8(mensagem));
}

} // namespace

void PesquisaTabelas::GrupoProdutos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                    const QString &strSQL_Adicional, const QString &strDefault_Label,
                                    const QVariantList &parametrosAdicional)
{
    // A typed 5 is looked up as 005, so the codes in TabGrupoPro have to be stored with their
    // leading zeros to be found.
    PesquisaPadrao(classificacao("GrupoProdutos", "TabGrupoPro", "Grupo de Produtos Inexistente"), TXTtext, lblLabel,
                   Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelas::GrupoProdutos(QLineEdit *TXTtext, QWidget *lblLabel)
{
    // The flag needs a variable because the full overload takes it by non-const reference. The
    // variable is new at each call, so an earlier search cannot leave browsing switched off.
    bool browse = true;
    // The third argument is what selects the full overload; without it this method would call
    // itself without end.
    GrupoProdutos(TXTtext, lblLabel, browse);
}

void PesquisaTabelas::GrupoClientes(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                    const QString &strSQL_Adicional, const QString &strDefault_Label,
                                    const QVariantList &parametrosAdicional)
{
    // The spec is a temporary that lives until PesquisaPadrao returns, so a reference to it must
    // not be kept beyond the call.
    PesquisaPadrao(classificacao("GrupoClientes", "TabGrupoCli", "Grupo de Clientes Inexistente"), TXTtext, lblLabel,
                   Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelas::GrupoClientes(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    GrupoClientes(TXTtext, lblLabel, browse);
}

void PesquisaTabelas::GrupoFornecedores(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                        const QString &strSQL_Adicional, const QString &strDefault_Label,
                                        const QVariantList &parametrosAdicional)
{
    // The member name and the table name are separate strings with no check between them here, so
    // a mistyped table compiles and shows up only when the lookup runs.
    PesquisaPadrao(classificacao("GrupoFornecedores", "TabGrupoFor", "Grupo de Fornecedores Inexistente"), TXTtext,
                   lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelas::GrupoFornecedores(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    GrupoFornecedores(TXTtext, lblLabel, browse);
}

// A caller that wants the families narrowed, for example to those of one group, has to pass the
// condition itself in strSQL_Adicional.
void PesquisaTabelas::FamiliaProdutos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                      const QString &strSQL_Adicional, const QString &strDefault_Label,
                                      const QVariantList &parametrosAdicional)
{
    PesquisaPadrao(classificacao("FamiliaProdutos", "TabFamPro", "Família de Produtos Inexistente"), TXTtext, lblLabel,
                   Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

// Callers that need the flag's value after the search, or a default label, must use the full
// overload.
void PesquisaTabelas::FamiliaProdutos(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    FamiliaProdutos(TXTtext, lblLabel, browse);
}

void PesquisaTabelas::FamiliaClientes(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                      const QString &strSQL_Adicional, const QString &strDefault_Label,
                                      const QVariantList &parametrosAdicional)
{
    // The client tables are separate from the product ones, so code 001 may exist in both
    // TabFamCli and TabFamPro with different descriptions.
    PesquisaPadrao(classificacao("FamiliaClientes", "TabFamCli", "Família de Clientes Inexistente"), TXTtext, lblLabel,
                   Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelas::FamiliaClientes(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    FamiliaClientes(TXTtext, lblLabel, browse);
}

void PesquisaTabelas::FamiliaFornecedores(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                          const QString &strSQL_Adicional, const QString &strDefault_Label,
                                          const QVariantList &parametrosAdicional)
{
    PesquisaPadrao(classificacao("FamiliaFornecedores", "TabFamFor", "Família de Forncedores Inexistente"), TXTtext,
                   lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelas::FamiliaFornecedores(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    FamiliaFornecedores(TXTtext, lblLabel, browse);
}

// The family chosen elsewhere on a form plays no part here: a subfamily code that exists is
// accepted whatever family stands beside it, unless strSQL_Adicional says otherwise.
void PesquisaTabelas::SubFamiliaProdutos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                         const QString &strSQL_Adicional, const QString &strDefault_Label,
                                         const QVariantList &parametrosAdicional)
{
    PesquisaPadrao(classificacao("SubFamiliaProdutos", "TabSubFamPro", "Subfamília de Produtos Inexistente"), TXTtext,
                   lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelas::SubFamiliaProdutos(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    SubFamiliaProdutos(TXTtext, lblLabel, browse);
}

void PesquisaTabelas::SubFamiliaClientes(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                         const QString &strSQL_Adicional, const QString &strDefault_Label,
                                         const QVariantList &parametrosAdicional)
{
    // A subfamily code has the same width as a group or family code, so 12 becomes 012 here too,
    // and the digits alone do not tell which level a code belongs to.
    PesquisaPadrao(classificacao("SubFamiliaClientes", "TabSubFamCli", "Subfamília de Clientes Inexistente"), TXTtext,
                   lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelas::SubFamiliaClientes(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    SubFamiliaClientes(TXTtext, lblLabel, browse);
}

void PesquisaTabelas::SubFamiliaFornecedores(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                             const QString &strSQL_Adicional, const QString &strDefault_Label,
                                             const QVariantList &parametrosAdicional)
{
    // An extra condition and its values travel as separate arguments, strSQL_Adicional and
    // parametrosAdicional, and have to be kept in step by the caller.
    PesquisaPadrao(classificacao("SubFamiliaFornecedores", "TabSubFamFor", "Subfamília de Fornecedores Inexistente"),
                   TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelas::SubFamiliaFornecedores(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    SubFamiliaFornecedores(TXTtext, lblLabel, browse);
}

} // namespace wk
