#pragma once

#include "platform/Money.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace wk {

class Connection;

// What the equivalent-products window (frmProdutosEquivalentes) reads: the
// equivalents of a base product with their stock, the base of a product that
// is only an equivalent, a product's description and the code a typed text
// stands for. Every value is bound; nothing here writes.
class ProdutosEquivalentesDados
{
public:
    // One row of the window's list.
    struct Equivalencia
    {
        QString Ordem;
        QString ProdutoEquivalente;
        QString Descricao;
        QString DescricaoNavlor;
        QString Situacao;
        Money Existencia;
    };

    // The rows of ProdutosEquivalentes whose ProdutoBase is strProdutoBase,
    // joined to the equivalent's row of Produtos, in ProdutoBase, Ordem,
    // ProdutoEquivalente order, read on conn; with blnSoInteractividadeZero
    // only those whose Interactividade is 0. Each row's stock comes from
    // Existencia. A read that fails gives no rows.
    static QList<Equivalencia> Equivalencias(Connection &conn, const QString &strProdutoBase,
                                             bool blnSoInteractividadeZero);
    // The first ProdutoBase, in code order, of the equivalences in which
    // strProduto is the base or an equivalent, read on conn; "" when there is
    // none or the read fails.
    static QString ProdutoBaseDe(Connection &conn, const QString &strProduto);

    // The product's stock over every warehouse (SaldoProduto_SP on
    // connPrincipal; a failure shows its error box and gives 0).
    static Money Existencia(const QString &strProduto);
    // A stock as the window shows it: the company's quantity decimals
    // (lngCasasDecimaisQuant), trimmed.
    static QString TextoQuantidade(Money curQuantidade);

    // The Descricao of the product strCodigo on connPrincipal; "" when there
    // is no such product.
    static QString Descricao(const QString &strCodigo);
    // The product a typed code stands for: the code zero-filled by the
    // company's rule, resolved from a bar code or a supplier reference
    // (Calculos::ObterCodigoProduto, no supplier), then the Codigo of that
    // product in Produtos; "" when there is no such product.
    static QString CodigoProduto(const QString &strTexto);

    // The statements of the two reads on conn, for the check that they
    // prepare on a company the program made.
    static QStringList Instrucoes();
};

} // namespace wk
