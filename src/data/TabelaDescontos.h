#pragma once

#include "platform/Money.h"

#include <QString>

#include <memory>

namespace wk {

class Connection;

// The discount tables: the price and discounts of the applicable row of
// TabDescontos for a client, product, warehouse, date and time
// (TabelaDescontos.cpp); the tabulated discounts of a client and product
// (TabDescontosTabelados) and the discount tiers of client groups
// (TabPatamaresDescontos) (TabelaDescontosPatamares.cpp). Only static
// members. Outputs are by reference; an output no step sets keeps the value
// the caller passed in.
class TabelaDescontos
{
public:
    // The outputs are meant to be used only when strEncontrou begins with
    // "S"; curPreco when strTipoPreco is "P" or "T", the discounts when it is
    // "D" or "T". strHora empty: the workstation's current time (Clock).
    static void PrecoDescontos_TabDescontos(const QString &strCliente, const QString &strProduto,
                                            const QString &strArmazem, const QString &strData,
                                            QString &strEncontrou, Money &curPreco, Money &curDesc1,
                                            Money &curDesc2, Money &curDesc3, QString &strTipoPreco,
                                            QString &strPrecario, const QString &strTipo, const QString &strHora,
                                            std::shared_ptr<Connection> *ConnLiga, short &intDescontoValor);
    // Replaces all three discounts or leaves all three as passed.
    static void DescontosTabeladosCliPro(const QString &strCliente, const QString &strProduto, Money &curDesc1,
                                         Money &curDesc2, Money &curDesc3);
    // Always sets the three discounts, to 0 when nothing applies.
    static void DescontosPatamares(const QString &strCliFor, const QString &strEntidade, const QString &strProduto,
                                   Money curPrecoVenda, const QString &strTipo, Money &curDesc1, Money &curDesc2,
                                   Money &curDesc3);
};

} // namespace wk
