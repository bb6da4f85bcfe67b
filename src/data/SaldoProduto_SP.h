#pragma once

#include "platform/Money.h"
#include "platform/db/StoredProcedures.h"

#include <QString>

#include <memory>

namespace wk {

class Connection;

// The stock of a product, read through the company database's seven stock
// procedures: SaldoProduto, SaldoProduto_Pro, SaldoProduto_ProLote,
// SaldoProduto_ProArm, SaldoProduto_ProArmLoc, SaldoProduto_ProArmLocLote and
// SaldoProduto_ProArmLocLote_DtFabricoValidade. Which one runs depends on the
// filters the caller fills in (Escolha); each takes RETURN_VALUE, its inputs
// by position and the output @Existencia.
//
// The procedures are routines of this class registered in StoredProcedures
// (RegistaProcedimentos, at start-up): each puts into @Existencia one sum of
// QuantNormal over the MovProduto lines of @Produto that match its other
// inputs, the lines whose AfectaStk is "E+" or "S-" adding and those with
// "S+" or "E-" subtracting. In SaldoProduto an input holding "%" stands for
// any value.
class SaldoProduto_SP
{
public:
    // The filters of a stock query, as the caller passes them. Season to
    // supplier are the attribute filters. A filter is given when it is not
    // blank once trimmed; a given filter is passed as it is, blanks included.
    struct Filtros
    {
        QString Produto;
        QString Armazem;
        QString Localizacao;
        QString Lote;
        QString Estacao;
        QString Sexo;
        QString Referencia;
        QString Modelo;
        QString Cor;
        QString Tamanho;
        QString Comprimento;
        QString Fornece;
        QString DataFabrico;
        QString DataValidade;
    };

    // A procedure call: the name and its parameters in binding order,
    // RETURN_VALUE first and @Existencia (in and out, sent as 0) last.
    struct Chamada
    {
        QString procedimento;
        StoredProcedures::Parameters parametros;
    };

    // The procedure for the filters and its parameters:
    //  - any attribute filter given: SaldoProduto;
    //  - otherwise, each later match replacing an earlier one: the warehouse
    //    given: _ProArm; warehouse and location: _ProArmLoc; warehouse,
    //    location and batch: _ProArmLocLote; the batch without warehouse or
    //    location: _ProLote; warehouse, location, batch and both dates:
    //    _ProArmLocLote_DtFabricoValidade; none of warehouse, location and
    //    batch: _Pro;
    //  - no match (a location without a warehouse): SaldoProduto.
    // SaldoProduto gets the product as passed and "%" for every input not
    // given; the others get their inputs as passed.
    static Chamada Escolha(const Filtros &filtros);

    // The stock of the product under the given filters: @Existencia of the
    // chosen procedure, run on Conn. An empty Conn gets connPrincipal; a
    // closed one is opened again with what it was opened with. Any failure
    // (the connection, the procedure, an @Existencia that is Null or no
    // amount) shows the error box captioned "SP Saldo do Produto" and gives 0.
    static Money SaldoProduto_cur(const QString &strProduto, const QString &strArmazem,
                                  const QString &strLocalizacao, const QString &strLote, const QString &strEstacao,
                                  const QString &strSexo, const QString &strReferencia, const QString &strModelo,
                                  const QString &strCor, const QString &strTamanho, const QString &strComprimento,
                                  const QString &strFornece, const QString &strDataFabrico,
                                  const QString &strDataValidade, std::shared_ptr<Connection> &Conn);
    // The same on connPrincipal.
    static Money SaldoProduto_cur(const QString &strProduto, const QString &strArmazem = {},
                                  const QString &strLocalizacao = {}, const QString &strLote = {},
                                  const QString &strEstacao = {}, const QString &strSexo = {},
                                  const QString &strReferencia = {}, const QString &strModelo = {},
                                  const QString &strCor = {}, const QString &strTamanho = {},
                                  const QString &strComprimento = {}, const QString &strFornece = {},
                                  const QString &strDataFabrico = {}, const QString &strDataValidade = {});
    static Money SaldoProduto_cur(const Filtros &filtros, std::shared_ptr<Connection> &Conn);

    // Registers the seven procedures in StoredProcedures.
    static void RegistaProcedimentos();
    // Their names, in the order above.
    static QStringList Procedimentos();
};

} // namespace wk
