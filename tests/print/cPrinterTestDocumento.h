#pragma once

#include "print/PrintControl.h"
#include "print/PrintPage.h"
#include "print/cPrinter.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace wk::test {

// A printer with a document open on its own preview window ("S", modal).
inline std::unique_ptr<cPrinter> documentoAberto(const QString &nome = QStringLiteral("Listagem de Teste"))
{
    auto printer = std::make_unique<cPrinter>();
    QString ecran = QStringLiteral("S");
    EXPECT_EQ(printer->init(nullptr, nome, 1, ecran), 0);
    return printer;
}

// The text items of a page of the printer's control, in drawing order.
inline std::vector<PrintItem> textos(const cPrinter &printer, int page = 0)
{
    const PrintControl &vp = *printer.VSPrinter();
    std::vector<PrintItem> items;
    for (const PrintItem &item : vp.page(page == 0 ? vp.currentPage() : page).items)
        if (item.kind == PrintItem::Kind::Text)
            items.push_back(item);
    return items;
}

inline std::vector<PrintItem> desenhos(const cPrinter &printer)
{
    const PrintControl &vp = *printer.VSPrinter();
    std::vector<PrintItem> items;
    for (const PrintItem &item : vp.page(vp.currentPage()).items)
        if (item.kind != PrintItem::Kind::Text)
            items.push_back(item);
    return items;
}

// Millimetres from the paper's left or top edge of a twips position.
inline double mm(double twips)
{
    return twips / 56.7;
}

} // namespace wk::test
