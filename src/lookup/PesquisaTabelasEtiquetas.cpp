// Labels, packaging types, stock breaks and the finished products of the
// nomenclature.
#include "lookup/PesquisaTabelas.h"

#include <QLineEdit>

namespace wk {

// Each lookup here describes its table in a LookupSpec and leaves the work to PesquisaPadrao,
// passing on the text field, the label, the browse flag and the caller's extra SQL with its
// parameters. The specs differ in table, code rule, width and not-found message, and the product
// lookup also replaces the field names and columns. The two-argument overloads start the full ones
// with browsing on and no extra condition of their own.
void PesquisaTabelas::Etiquetas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                const QString &strSQL_Adicional, const QString &strDefault_Label,
                                const QVariantList &parametrosAdicional)
{
    // Label codes are looked up as typed, without zero-filling, so the width is 0.
    LookupSpec s = LookupSpec::membro(QStringLiteral("Etiquetas"), QStringLiteral("Etiquetas"),
                                      LookupSpec::CodeRule::AsTyped, 0, QStringLiteral("Etiqueta Inexistente"));
    // NoLock lets SQL Server read without waiting for writers, so the list may show rows that are
    // not yet committed.
    s.selectCabeca = QStringLiteral("Select Codigo,Descricao from Etiquetas   With (NoLock) ");
    PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelas::Etiquetas(QLineEdit *TXTtext, QWidget *lblLabel)
{
    // Mostra_Browse is a non-const reference and cannot bind to a literal, hence the local; a
    // value written back to it is lost here.
    bool browse = true;
    Etiquetas(TXTtext, lblLabel, browse);
}

void PesquisaTabelas::Embalagens(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                 const QString &strSQL_Adicional, const QString &strDefault_Label,
                                 const QVariantList &parametrosAdicional)
{
    // Width 2 turns a typed 7 into 07, the form in which the code is looked up. The empty braces
    // keep the seventh argument's place, since parametrosAdicional is the eighth.
    PesquisaPadrao(LookupSpec::membro(QStringLiteral("Embalagens"), QStringLiteral("TabEmbalagens"),
                                      LookupSpec::CodeRule::ZeroFill, 2,
                                      QStringLiteral("Tipo de Embalagem Clientes Inexistente")),
                   TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelas::Embalagens(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Embalagens(TXTtext, lblLabel, browse);
}

void PesquisaTabelas::Roturas_STK(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                  const QString &strSQL_Adicional, const QString &strDefault_Label,
                                  const QVariantList &parametrosAdicional)
{
    // Here the width is 4, so 12 becomes 0012.
    PesquisaPadrao(LookupSpec::membro(QStringLiteral("Roturas_STK"), QStringLiteral("TabRoturas"),
                                      LookupSpec::CodeRule::ZeroFill, 4, QStringLiteral("Rotura Inexistente")),
                   TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelas::Roturas_STK(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Roturas_STK(TXTtext, lblLabel, browse);
}

void PesquisaTabelas::Nomenclatura_Prod(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                        const QString &strSQL_Adicional, const QString &strDefault_Label,
                                        const QVariantList &parametrosAdicional)
{
    LookupSpec s = LookupSpec::membro(QStringLiteral("Nomenclatura_Prod"), QStringLiteral("nomenclatura"),
                                      LookupSpec::CodeRule::Custom, 0,
                                      QStringLiteral("Produto Inexistente - Nomenclatura"));
    // The Custom rule takes its code from this function. It captures the field's pointer, not the
    // field, so the widget must outlive the spec.
    s.normalizacao = [TXTtext](const QString &codigo) { return NormalizaCodigoProduto(TXTtext, codigo); };
    s.campoCodigo = QStringLiteral("ProdutoAcabado");
    s.campoDescricao = QStringLiteral("DescProdutoAcabado");
    // Goes with the distinct in selectCabeca: a product that fills several rows of nomenclatura
    // counts as one pair of code and description.
    s.distinto = true;
    s.colunas = QStringLiteral("Produto,1700/Descrição,6500/");
    s.selectCabeca =
        QStringLiteral("Select distinct ProdutoAcabado,DescProdutoAcabado from nomenclatura With (NoLock) ");
    // The first entry is left empty, so the code stands at index 1 and the description at index 2.
    // Their headings repeat those in colunas, and a renamed column has to change in both.
    s.campos = {{},
                {QStringLiteral("ProdutoAcabado"), QStringLiteral("Produto")},
                {QStringLiteral("DescProdutoAcabado"), QStringLiteral("Descrição")}};
    PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelas::Nomenclatura_Prod(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Nomenclatura_Prod(TXTtext, lblLabel, browse);
}

} // namespace wk
