// The point-of-sale lookups: cash boxes, receipt printers, displays and the
// restaurant invoice products, codes of 2 characters.
#include "lookup/PesquisaTabelasPontoVenda.h"

#include "lookup/PesquisaTabelas.h"

namespace wk {

namespace {

// Builds a LookupSpec for each point-of-sale lookup and hands it, with the caller's box, label and
// extra SQL, to the shared PesquisaTabelas instance, whose PesquisaPadrao runs it. The helper here
// supplies the common part, so three of the lookups differ only in name, table and not-found
// message, while Produtos_FacturaREST goes on to adjust its spec for two date columns. Each lookup
// also has a short form that calls the long one with browsing on.
LookupSpec posto(const QString &nome, const QString &tabela, const QString &mensagemInexistente)
{
    // ZeroFill with length 2 turns 7 into 07, while 123 is left as it is.
    return LookupSpec::membro(nome, tabela, LookupSpec::CodeRule::ZeroFill, 2, mensagemInexistente);
}

} // namespace

void PesquisaTabelasPontoVenda::Caixas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                       const QString &strSQL_Adicional, const QString &strDefault_Label,
                                       const QVariantList &parametrosAdicional)
{
    // The empty braces fill the parameter before the last one, so that parametrosAdicional lands
    // in its own position.
    PesquisaTabelas::instance().PesquisaPadrao(
        posto(QStringLiteral("Caixas"), QStringLiteral("Caixas"), QStringLiteral("Caixa Inexistente")), TXTtext,
        lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelasPontoVenda::Caixas(QLineEdit *TXTtext, QWidget *lblLabel)
{
    // Mostra_Browse is a non-const reference, so a literal true would not bind; whatever is
    // written back into this local is dropped.
    bool browse = true;
    Caixas(TXTtext, lblLabel, browse);
}

void PesquisaTabelasPontoVenda::Impressoras_Taloes(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                   const QString &strSQL_Adicional, const QString &strDefault_Label,
                                                   const QVariantList &parametrosAdicional)
{
    // The spec's name and its table differ here: the rows come from ImpTaloes.
    PesquisaTabelas::instance().PesquisaPadrao(posto(QStringLiteral("Impressoras_Taloes"), QStringLiteral("ImpTaloes"),
                                                     QStringLiteral("Impressora de Talões Inexistente")),
                                               TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label,
                                               {}, parametrosAdicional);
}

void PesquisaTabelasPontoVenda::Impressoras_Taloes(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Impressoras_Taloes(TXTtext, lblLabel, browse);
}

void PesquisaTabelasPontoVenda::Display(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                        const QString &strSQL_Adicional, const QString &strDefault_Label,
                                        const QVariantList &parametrosAdicional)
{
    PesquisaTabelas::instance().PesquisaPadrao(posto(QStringLiteral("Display"), QStringLiteral("TabDisplay"),
                                                     QStringLiteral("Display Inexistente (Mostrador)")),
                                               TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label,
                                               {}, parametrosAdicional);
}

void PesquisaTabelasPontoVenda::Display(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Display(TXTtext, lblLabel, browse);
}

void PesquisaTabelasPontoVenda::Produtos_FacturaREST(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                     const QString &strSQL_Adicional,
                                                     const QString &strDefault_Label,
                                                     const QVariantList &parametrosAdicional)
{
    // The spec is a local value, so the changes below apply to this lookup alone.
    LookupSpec s = posto(QStringLiteral("Produtos_FacturaREST"), QStringLiteral("ProdutosFacturaREST"),
                         QStringLiteral("Registo Inexistente"));
    s.distinto = true;
    s.colunasExtra = QStringLiteral("DataInicial,DataFinal");
    // Distinct works on the four columns together: code 01 with two different date ranges gives
    // two rows, while two identical rows give one.
    s.selectCabeca =
        QStringLiteral("Select Distinct Codigo,Descricao,DataInicial,DataFinal from ProdutosFacturaREST With (NoLock) ");
    // The entries follow the column order of selectCabeca, so a column added or moved there has to
    // be matched here.
    s.colunas = QStringLiteral("Código,1200/Descrição,5000/Dt. Inicial,1000,,Data/Dt. Final,1000,,Data/");
    // The empty first entry puts Codigo at index 1 and DataFinal at index 4.
    s.campos = {{},
                {QStringLiteral("Codigo"), QStringLiteral("Código")},
                {QStringLiteral("Descricao"), QStringLiteral("Descrição")},
                {QStringLiteral("DataInicial"), QStringLiteral("Data Inicial")},
                {QStringLiteral("DataFinal"), QStringLiteral("Data Final")}};
    PesquisaTabelas::instance().PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional,
                                               strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelasPontoVenda::Produtos_FacturaREST(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Produtos_FacturaREST(TXTtext, lblLabel, browse);
}

} // namespace wk
