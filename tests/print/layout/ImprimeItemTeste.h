#pragma once

#include "PrintDoc_2004Acesso.h"

#include "platform/db/Recordset.h"
#include "print/PrintControl.h"
#include "print/PrintPage.h"
#include "print/cPrinter.h"
#include "print/layout/ItemLayout.h"
#include "print/layout/PrintDoc_2004.h"

#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <vector>

namespace wk::test {

constexpr double kMargem = 6.5; // the top and left margins of a new document, mm

// Millimetres from the top-left margin corner of a twips position.
inline double mmMargem(double twips)
{
    return twips / 56.7 - kMargem;
}

// One layout print's item drawing on a document opened on a print control
// of the test's own (no window).
struct DocumentoItens
{
    PrintControl controlo;
    cPrinter prt;
    PrintDoc_2004 doc;
    PrintDoc_2004Acesso acesso{doc};
    QString Cambio;

    DocumentoItens() { EXPECT_EQ(prt.init(&controlo, QStringLiteral("Itens"), 0), 0); }

    void imprime(const ItemLayout &item, const Recordset &valores, const PrintDoc_2004::Colocacao &onde = {})
    {
        acesso.ImprimeItem(item, valores, prt, Cambio, onde);
    }
    void imprime(const ItemLayout &item, const PrintDoc_2004::Colocacao &onde = {})
    {
        const Recordset semValores;
        imprime(item, semValores, onde);
    }
    // The current page's display list.
    const std::vector<PrintItem> &itens() const { return controlo.page(controlo.currentPage()).items; }
    std::vector<PrintItem> itens(PrintItem::Kind tipo) const
    {
        std::vector<PrintItem> escolhidos;
        for (const PrintItem &i : itens())
            if (i.kind == tipo)
                escolhidos.push_back(i);
        return escolhidos;
    }
    QStringList textos() const
    {
        QStringList t;
        for (const PrintItem &i : itens(PrintItem::Kind::Text))
            t << i.text;
        return t;
    }
};

// An enabled item in "Arial" 10, left-aligned at x 20 on line 30, 60 mm wide.
inline ItemLayout item(int tipo, int ID = 1)
{
    ItemLayout i;
    i.ID = ID;
    i.tipo = tipo;
    i.enabled = 1;
    i.enabledNull = false;
    i.fname = QStringLiteral("Arial");
    i.fsize = 10;
    i.x = 20;
    i.y = 30;
    i.comprimento = 60;
    return i;
}

// A field item whose value is column "ID<ID>".
inline ItemLayout campo(int ID = 1)
{
    ItemLayout i = item(1, ID);
    i.fieldid = QStringLiteral("Descricao");
    return i;
}

// A value row with the field's column.
inline Recordset valores(const ItemLayout &i, const QVariant &valor)
{
    return Recordset::fromRows({i.colunaValor()}, {{valor}});
}

} // namespace wk::test
