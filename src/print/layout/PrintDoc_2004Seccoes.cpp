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
    if (!m_itensCabecalho)
        m_itensCabecalho = SeccaoLayout::leItens(
            QStringLiteral("SELECT * FROM PCampos WHERE codigodoc = ? AND posdoc = ? "
                           "ORDER BY tipo DESC, drawtype, x, y, ID"),
            {strConfig, int(Seccao::Cabecalho)});
    const QList<ItemLayout> &itens = *m_itensCabecalho;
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

// The footer (posdoc 2), once, on the page current at the end, from the
// first row of rsRodape. SemQuebraPagina 0 keeps the items at their stored
// places; Null or any other value moves them down by `deslocamento` (where
// lines A ended); no layout row or no such column keeps them as well, and
// `deslocamento` becomes 0 then.
void PrintDoc_2004::ImprimeRodape(cPrinter &prt, QString &Cambio, qint32 &deslocamento)
{
    {
        const Recordset layout = SeccaoLayout::abreLayout(strConfig);
        const QString coluna = QStringLiteral("SemQuebraPagina");
        if (!layout.isOpen() || layout.isEOF() || !layout.hasField(coluna)) {
            deslocamento = 0;
        } else {
            const QVariant v = layout.value(coluna);
            if (!v.isValid())
                deslocamento = 0;
            else if (!v.isNull() && v.toString().trimmed().toDouble() == 0)
                deslocamento = 0;
        }
    }

    const QList<ItemLayout> itens = SeccaoLayout::leItens(
        QStringLiteral("SELECT * FROM PCampos WHERE codigodoc = ? AND posdoc = ? "
                       "ORDER BY tipo DESC, drawtype, x, y, ID"),
        {strConfig, int(Seccao::Rodape)});
    if (itens.isEmpty())
        return;
    if (rsRodape.isOpen())
        rsRodape.moveFirst();
    for (const ItemLayout &item : itens) {
        try {
            ImprimeItem(item, rsRodape, prt, Cambio, Colocacao{Seccao::Rodape, 0, int(deslocamento)});
        } catch (const std::exception &) {
            // The next item follows.
        }
    }
}

} // namespace wk
