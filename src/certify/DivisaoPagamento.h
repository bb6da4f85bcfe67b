#pragma once

#include <QList>
#include <QString>

namespace wk {

// A document's total split over payment methods, as the split dialog
// frmLancMovCaixa leaves it and MovCaixa::LancaMovCaixa posts it: one row per
// payment method paid with, in the dialog's order (methods by description),
// each with its internal number (empty), the method's code and description and
// the amount text as shown in the dialog ("1,234.50": "." decimal mark, ","
// grouping). A split the user cancelled holds no row and posts nothing.
class DivisaoPagamento
{
public:
    struct Linha
    {
        QString NumInterno;
        QString Codigo;
        QString Descricao;
        QString Valor;
    };

    QList<Linha> linhas;
    bool cancelada = false;
};

} // namespace wk
