#pragma once

#include "platform/Money.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace wk {

class Connection;
class SqlDialect;

// The extra product taxes: the tax definitions of products
// (ProdutosImpostos), the taxes of each document line (ImpostosMovProduto),
// the taxes of each document per tax code with their VAT brackets
// (ImpostosMovTerceiro) and the sale prices that carry them. Stateless; the
// program holds one instance (instance()), through which callers, and the
// class itself where one member calls another, reach it.
//
// Members are grouped by file: ImpostosLinha.cpp (a document line's taxes,
// deletes, recompute, withholding), ImpostosDocumento.cpp (a document's
// totals per tax code and their readers), ImpostosPrecos.cpp (sale prices
// with taxes). The entities' tax lists are read by ImpostosLista.
//
// Conventions: strCliFor is "C" (client) or "F" (supplier); strTipo,
// strNumero, strAno a document's key; strIdentifica a line's identifier. An
// optional connection that is nullptr, or closed, stands for connPrincipal.
// A caller's extra condition (strSQL_Extra, beginning with " and ") is
// appended unchanged with its values bound from valoresExtra. Every member
// but Ver_Se_Tem_Impostos_Lancados lets a failing database step raise
// DatabaseError to the caller, having written what it wrote up to that step;
// an unreadable tax list or an unknown entity kind raises ImpostosErro.
class Impostos
{
public:
    static Impostos &instance();

    // --- A document line (ImpostosLinha.cpp) --------------------------------
    // Adds one ImpostosMovProduto row per tax of the line of
    // strTabela_Origem_Para_Calculo ("MovProduto" or "HistoricoGuias"; any
    // other name reads nothing). Always 0.
    Money CalculaImposto(const QString &strCliFor, const QString &strTerceiro, const QString &strProduto,
                         const QString &strTabela_Origem_Para_Calculo, long lngNumRegisto_Origem_Para_Calculo,
                         const QString &strIdentifica_Origem_Para_Calculo, const QString &strTipo,
                         const QString &strNumero, const QString &strAno,
                         std::shared_ptr<Connection> *ConnLiga = nullptr);
    // The taxes of a line not yet stored, on connPrincipal, writing nothing.
    void CalculaImposto_Virtual(const QString &strCliFor, const QString &strTerceiro, const QString &strProduto,
                                Money curQuantidade, Money curValorIliq, Money curTotalDesconto, Money curTaxaIVA,
                                Money &curValorImposto, Money &curValorIva, Money &curValorImpostoNaoSujeitoIVA);
    // A supplier's withholding on curValorIncidencia, read on a connection of
    // its own; 0 when it cannot open.
    Money CalculaImposto_IRS_Integracao(const QString &strCliFor, const QString &strTerceiro,
                                        Money curValorIncidencia);
    void Delete_Produto_ImpostosMovProduto(long lngNumRegisto_MovProduto);
    void Delete_Produto_ImpostosMovTerceiro(const QString &strCliFor, const QString &strTerceiro,
                                            const QString &strTipo, const QString &strNumero, const QString &strAno);
    void Actualiza_Produto_ImpostosMovProduto_HistoricoGuias(long lngNumRegisto_MovProduto);
    // True when tax rows are recorded (also when the count cannot be read).
    bool Ver_Se_Tem_Impostos_Lancados(const QString &strProduto, const QString &strIdentifica,
                                      const QString &strCliFor, const QString &strTerceiro, const QString &strTipo,
                                      const QString &strNumero, const QString &strAno,
                                      const QString &strSQL_Extra = {}, const QVariantList &valoresExtra = {},
                                      std::shared_ptr<Connection> *ConnLanc = nullptr);

    // --- A document's totals and the readers (ImpostosDocumento.cpp) -------
    // Adds the document's ImpostosMovTerceiro row per tax code (up to four
    // VAT brackets each) from the line rows with Processa "S" of the guide
    // strTipoGuia/strNumGuia/strAnoGuia when named, else of the document; a
    // row the document, entity and code already have stays as it is. A 21st
    // tax code, an entity kind other than "C" or "F", or a key longer than
    // its column raises ImpostosErro before anything is written.
    void Calcula_Impostos_MovTerceiro(const QString &strCliFor, const QString &strTerceiro, const QString &strTipo,
                                      const QString &strNumero, const QString &strAno,
                                      const QString &strTipoGuia = {}, const QString &strNumGuia = {},
                                      const QString &strAnoGuia = {},
                                      std::shared_ptr<Connection> *ConnLanc = nullptr);
    Money Get_Imposto_ImpostosMovProduto(const QString &strProduto, const QString &strIdentifica,
                                         const QString &strCliFor, const QString &strTerceiro,
                                         const QString &strTipo, const QString &strNumero, const QString &strAno,
                                         bool blnComIVA, const QString &strSQL_Extra = {},
                                         const QVariantList &valoresExtra = {},
                                         std::shared_ptr<Connection> *ConnLanc = nullptr);
    Money Get_Imposto_ImpostosMovProduto_Como_Despesa(const QString &strProduto, const QString &strIdentifica,
                                                      const QString &strCliFor, const QString &strTerceiro,
                                                      const QString &strTipo, const QString &strNumero,
                                                      const QString &strAno);
    // The document readers run on ConnImpostos when it is open, else on a
    // connection of their own, closed before they return (0 when it does not
    // open); the caller's variable is then left empty.
    Money Get_Imposto_ImpostosMovTerceiro(const QString &strCliFor, const QString &strTerceiro,
                                          const QString &strTipo, const QString &strNumero, const QString &strAno,
                                          const QString &strTabIva, short intColuna,
                                          const QString &strSQL_Extra = {}, const QVariantList &valoresExtra = {},
                                          std::shared_ptr<Connection> *ConnImpostos = nullptr);
    Money Get_IVA_ImpostosMovProduto(const QString &strProduto, const QString &strIdentifica,
                                     const QString &strCliFor, const QString &strTerceiro, const QString &strTipo,
                                     const QString &strNumero, const QString &strAno);
    Money Get_IVA_ImpostosMovTerceiro(const QString &strCliFor, const QString &strTerceiro, const QString &strTipo,
                                      const QString &strNumero, const QString &strAno, const QString &strTabIva,
                                      short intColuna, std::shared_ptr<Connection> *ConnImpostos = nullptr);

    // --- Sale prices with taxes (ImpostosPrecos.cpp) ------------------------
    // intPrecario outside 1 to 7 raises ImpostosErro (a blank product gives
    // 0 first). strSQL_Extra is accepted and not used. blnTabelaAlternativa
    // raises a VAT-bearing tax by the product's sale VAT once, when its sale
    // VAT table includes VAT (TabIva.Incluido 1) and blnComIVA has not.
    Money PrecoVenda_ComImposto_cur(const QString &strProduto, long intPrecario, bool blnComIVA,
                                    const QString &strSQL_Extra = {}, bool blnPrecoFicha = false,
                                    bool blnTabelaAlternativa = false);
    Money PrecoVenda_ComImposto_Apenas_Para_Etiquetas_cur(const QString &strProduto, long intPrecario,
                                                          bool blnComIVA, const QString &strSQL_Extra = {});
    Money Produto_Valor_Imposto_cur(const QString &strProduto, Money curPreco, short intPreco, bool blnComIVA);
    QString Produto_Descricoes_Impostos_str(const QString &strProduto);

    // The statements of every member, each shape a member builds (without a
    // caller's extra condition; the VAT table's flag and the net price are
    // read through Orbo), in the dialect of the engine they run on: for the
    // check that they prepare on a company the program made.
    static QStringList Instrucoes(const SqlDialect &dialecto);

private:
    Impostos() = default;

    // Those of each file's members.
    static QStringList InstrucoesLinha();
    static QStringList InstrucoesDocumento(const SqlDialect &dialecto);
    static QStringList InstrucoesPrecos();
};

} // namespace wk
