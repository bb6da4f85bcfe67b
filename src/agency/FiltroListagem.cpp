/*
 * Grows a statement and its value list together, so the nth value always belongs to the nth filter
 * added; a blank value adds neither.
 */
#include "agency/FiltroListagem.h"

#include "agency/ListagemAgencia.h"
#include "common/EDiv.h"

#include <utility>

namespace wk {

FiltroListagem::FiltroListagem(QString sql)
    : m_sql(std::move(sql))
{
}

void FiltroListagem::Texto(const QString &fragmento, const QString &valor)
{
    if (ListagemAgencia::EmBranco(valor))
        return;
    m_sql += fragmento;
    m_valores << valor;
}

void FiltroListagem::Data(const QString &fragmento, const QString &data)
{
    if (ListagemAgencia::EmBranco(data))
        return;
    m_sql += fragmento;
    // Blanks around the date are cut first, whereas Texto binds its value untouched.
    m_valores << EDiv::PData(data.trimmed());
}

} // namespace wk
