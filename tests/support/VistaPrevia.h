#pragma once

// What the print preview (WVSPrint) shows, for the printing tests.
#include "platform/ScriptedDialogHost.h"
#include "print/PrintControl.h"
#include "print/PrintPage.h"
#include "print/WVSPrint.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace wk::test {

// The texts of every page of a preview, in the order they were placed.
inline QStringList textosDaVista(const PrintControl &vp)
{
    QStringList textos;
    for (int pagina = 1; pagina <= vp.pageCount(); ++pagina)
        for (const PrintItem &item : vp.page(pagina).items)
            if (item.kind == PrintItem::Kind::Text && !item.text.isEmpty())
                textos << item.text;
    return textos;
}

// Answers the preview that comes up next: the texts of every page of it into
// *textos, then it closes.
inline ScriptedDialogHost::DialogHandler leVistaPrevia(QStringList *textos)
{
    return [textos](QDialog &d) {
        auto *janela = qobject_cast<WVSPrint *>(&d);
        EXPECT_NE(janela, nullptr) << "the preview";
        if (janela)
            *textos << textosDaVista(*janela->VP);
        return 0;
    };
}

} // namespace wk::test
