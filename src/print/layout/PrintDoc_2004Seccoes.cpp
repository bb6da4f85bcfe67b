// PrintDoc_2004: the header and the footer of a layout (lines A and B in
// PrintDoc_2004LinhasA.cpp and PrintDoc_2004LinhasB.cpp).
#include "print/layout/PrintDoc_2004.h"

#include "print/cPrinter.h"
#include "print/layout/ItemLayout.h"
#include "print/layout/SeccaoLayout.h"

#include <exception>

namespace wk {

// The header (posdoc 0): drawn on the first page and on every page a line
// section starts, from the current row of rsDocumento (not moved here).
// Specials first, then pictures, drawings, fields and fixed texts, so that a
// text lies on top of a filled box or a picture at its place.
void PrintDoc_2004::ImprimeCabecalho(cPrinter &prt, QString &Cambio)
{
    const QList<ItemLayout> itens = SeccaoLayout::leItens(
        QStringLiteral("SELECT * FROM PCampos WHERE codigodoc = ? AND posdoc = ? "
                       "ORDER BY tipo DESC, drawtype, x, y, ID"),
        {strConfig, int(Seccao::Cabecalho)});
    if (itens.isEmpty())
        return;
    try {
        prt.SetMargens(6.5, 6.5, 0, 7, 0, 0);
    } catch (const std::exception &) {
        // The items are drawn within the margins in force.
    }
    for (const ItemLayout &item : itens) {
        try {
            ImprimeItem(item, rsDocumento, prt, Cambio, Colocacao{Seccao::Cabecalho, 0, 0});
        } catch (const std::exception &) {
            // The next item follows.
        }
    }
}

void PrintDoc_2004::ImprimeLinhasB(cPrinter &prt, QString &Cambio)
{
    Q_UNUSED(prt) Q_UNUSED(Cambio)
}

void PrintDoc_2004::ImprimeRodape(cPrinter &prt, QString &Cambio, qint32 &deslocamento)
{
    Q_UNUSED(prt) Q_UNUSED(Cambio) Q_UNUSED(deslocamento)
}

} // namespace wk
