#pragma once

#include "platform/Money.h"
#include "platform/db/StoredProcedures.h"

#include <QString>
#include <QVariantList>

namespace wk {

class Connection;

// Business calculations on the company database: what a code typed in a
// product field stands for, and currency conversion.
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

    // curValor converted between the reference currency (the session's
    // strCambioEuro) and strCambio by the rates of Cambios (a currency
    // without a row has the rate 1), on connPrincipal (CalculosMoedas.cpp).
    // A blank strCambio becomes the default currency strCambioDefeito, in
    // the caller's variable too; the default currency, in any letter case, is
    // never converted and nothing is read. strSentido "-" turns an amount of
    // the reference currency into strCambio, "+" an amount of strCambio into
    // the reference currency. ParamGeral.FormulaCalcCambioB 0 (or unreadable)
    // takes a rate as units of the currency per unit of the base (divide on
    // the way to the base, multiply away from it), any other value as base
    // units per unit of the currency. Each product and quotient is rounded
    // half to even to 4 decimals. On "+" the reference currency is its code
    // in the same letter case only. Another direction, a rate of 0, a rate
    // that cannot be read (counted as 0) or a result out of range give 0;
    // nothing is shown or thrown.
    static Money ConverteMoeda(Money curValor, QString &strCambio, const QString &strSentido);

    // Registers the procedures above in StoredProcedures (at start-up).
    static void RegistaProcedimentos();
};

} // namespace wk
