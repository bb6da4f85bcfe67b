/*
 * Reads and writes a lookup's target, trying the control first and then the variable; the
 * constructors set at most one of them.
 */
#include "lookup/LookupAlvo.h"

#include "lookup/PesquisaTabelas.h"

#include <QWidget>

namespace wk {

QString LookupAlvo::texto() const
{
    if (m_controlo)
        return PesquisaTabelas::TextoControlo(m_controlo);
    if (m_variavel)
        return m_variavel->toString();
    return QString();
}

void LookupAlvo::define(const QVariant &valor) const
{
    // A Null value reaches a control as empty text, while a variable receives the Null itself.
    if (m_controlo)
        PesquisaTabelas::DefineTextoControlo(m_controlo, valor.isNull() ? QString() : valor.toString());
    else if (m_variavel)
        *m_variavel = valor;
}

void LookupAlvo::repinta() const
{
    if (m_controlo)
        m_controlo->repaint();
}

void LookupAlvo::foca() const
{
    if (m_controlo && m_controlo->isEnabled() && m_controlo->isVisible())
        m_controlo->setFocus(Qt::OtherFocusReason);
}

} // namespace wk
