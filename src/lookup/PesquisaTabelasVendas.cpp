// The sales force and the supplier classes: standard code tables.
#include "lookup/PesquisaTabelas.h"

#include <QLineEdit>

namespace wk {

namespace {

// Holds what the four lookups share, the zero-fill rule, so that each passes only its name, table,
// code width and not-found message.
LookupSpec codeTable(const QString &name, const QString &table, int width, const QString &notFound)
{
    return LookupSpec::membro(name, table, LookupSpec::CodeRule::ZeroFill, width, notFound);
}

} // namespace

// Mostra_Browse is the caller's own variable, passed on by reference so that a change made by the
// lookup reaches the caller. The {} before parametrosAdicional is an empty connection: this form
// offers no choice of one.
void PesquisaTabelas::Vendedores(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                 const QString &strSQL_Adicional, const QString &strDefault_Label,
                                 const QVariantList &parametrosAdicional)
{
    PesquisaPadrao(codeTable(QStringLiteral("Vendedores"), QStringLiteral("TabVendedor"), 2,
                             QStringLiteral("Vendedor Inexistente")),
                   TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelas::Vendedores(QLineEdit *TXTtext, QWidget *lblLabel)
{
    // The full form takes a bool reference, which cannot bind to a literal, so a named local is
    // needed; it starts as true and its final value is dropped.
    bool browse = true;
    Vendedores(TXTtext, lblLabel, browse);
}

// parametrosAdicional carries the values for the "?" markers of strSQL_Adicional, so the two must
// agree in number and order.
void PesquisaTabelas::Cobrador(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                               const QString &strSQL_Adicional, const QString &strDefault_Label,
                               const QVariantList &parametrosAdicional)
{
    PesquisaPadrao(codeTable(QStringLiteral("Cobrador"), QStringLiteral("TabCobradores"), 2,
                             QStringLiteral("Cobrador Inexistente")),
                   TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelas::Cobrador(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    // The third argument selects the full form; without it this call would match its own
    // two-argument form and recurse without end.
    Cobrador(TXTtext, lblLabel, browse);
}

void PesquisaTabelas::Delegados(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                const QString &strSQL_Adicional, const QString &strDefault_Label,
                                const QVariantList &parametrosAdicional)
{
    // Here the lookup and its table share one name, and the code is 4 wide where salesmen and
    // collectors use 2.
    PesquisaPadrao(codeTable(QStringLiteral("Delegados"), QStringLiteral("Delegados"), 4,
                             QStringLiteral("Delegado Inexistente")),
                   TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelas::Delegados(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Delegados(TXTtext, lblLabel, browse);
}

void PesquisaTabelas::ClassificaFornecedores(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                             const QString &strSQL_Adicional, const QString &strDefault_Label,
                                             const QVariantList &parametrosAdicional)
{
    // Kept in a local, not passed straight on as in the lookups above, because its select text is
    // set before the search runs.
    LookupSpec s = codeTable(QStringLiteral("ClassificaFornecedores"), QStringLiteral("TabClassificaFornecedores"), 3,
                             QStringLiteral("Classificação de Fornecedor Inexistente"));
    // The select names its two columns itself, code first and description second. The NoLock hint
    // reads without waiting for writers, so rows not yet committed may show. The closing blank
    // keeps any text joined after it apart from the hint.
    s.selectCabeca = QStringLiteral("Select Codigo,Descricao from TabClassificaFornecedores  With (NoLock) ");
    PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelas::ClassificaFornecedores(QLineEdit *TXTtext, QWidget *lblLabel)
{
    // The flag lives only for this call, so a caller that needs to know how the lookup left it
    // must use the full form.
    bool browse = true;
    ClassificaFornecedores(TXTtext, lblLabel, browse);
}

} // namespace wk
