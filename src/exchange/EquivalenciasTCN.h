#pragma once

#include <QString>
#include <QStringList>

namespace wk {

// The equivalences between the product codes of received files and the
// company's own, per client, and a new product registered as its own
// equivalence when the exchange configuration asks for it.
class EquivalenciasTCN
{
public:
    EquivalenciasTCN() = delete;

    // The company's product code for the code a received file gives it: the
    // Produto of the first TarvoComNetProdutosEquivalencias row of the client
    // and file code with a Produto, else the file code itself when some row
    // holds it as Produto; "" when neither. A failing read goes to the error
    // box (kTituloEquivalencia, kOperacaoEquivalencia) and what was found so
    // far is returned. Read on the session's main connection.
    static QString ProdutoFicheiro_to_ProdutoGestao_str(const QString &strCodigoCliente,
                                                        const QString &strProdutoFicheiro);
    // With CriaEquivalenciaNovosProdutos 1 in the first TarvoComNet_Config
    // row, adds the product as its own equivalence (no client) unless a row
    // already holds it as Produto; checked and added under the company's
    // numbering lock. Reports nothing: a failure adds nothing.
    static void CriaProdutoEquivalencia(const QString &strProduto);
    static const QString kTituloEquivalencia;   // "Passagem do Código do Ficheiro para Código da Gestão"
    static const QString kOperacaoEquivalencia; // "Código do Ficheiro"
    // The statements of the equivalences.
    static QStringList InstrucoesEquivalencias();
};

} // namespace wk
