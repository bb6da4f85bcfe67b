#pragma once

#include "platform/db/StoredProcedures.h"

#include <QString>
#include <QVariantList>

namespace wk {

class Connection;

// Business calculations on the company database. So far: what a code typed
// in a product field stands for.
class Calculos
{
public:
    // The product code that strCodigo (the typed code, already zero-filled by
    // Orbo::Zerar_Produto_str) stands for, on connPrincipal:
    //   - with a non-blank strFornecedor and blnReferenciaFornecedor: the
    //     Produto of ProdutosOutrosDados for that supplier's reference
    //     RefProduto = strCodigo, "" when there is none;
    //   - otherwise what the procedure ConverteCodigoProduto gives back for
    //     strCodigo (strCodigo itself when the procedure cannot run);
    //   - then, when that result is not the Codigo of a product, the
    //     ProdutoBase of the bar code strCodigo in ProdutosCodigosBarras, if
    //     there is one.
    // The result may be empty or a code that is no product; callers check it.
    // Every value is bound; a step that fails is skipped, nothing is thrown.
    static QString ObterCodigoProduto(const QString &strCodigo, const QString &strFornecedor = {},
                                      bool blnReferenciaFornecedor = false);

    // The company's procedure ConverteCodigoProduto: params {@Produto}; one
    // row back with the column "Produto": a product's own code unchanged, a
    // bar code of ProdutosCodigosBarras its ProdutoBase, any other code
    // unchanged.
    static bool ConverteCodigoProduto(Connection &connection, const QVariantList &params,
                                      StoredProcedures::Result *result);

    // Registers the procedures above in StoredProcedures (at start-up).
    static void RegistaProcedimentos();
};

} // namespace wk
