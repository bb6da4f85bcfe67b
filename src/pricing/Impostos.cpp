/*
 * Creates the shared instance on first use and joins the three groups' statement lists.
 */
#include "pricing/Impostos.h"

namespace wk {

Impostos &Impostos::instance()
{
    static Impostos impostos;
    return impostos;
}

QStringList Impostos::Instrucoes(const SqlDialect &dialecto)
{
    return InstrucoesLinha() + InstrucoesDocumento(dialecto) + InstrucoesPrecos();
}

} // namespace wk
