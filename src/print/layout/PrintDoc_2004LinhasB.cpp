// PrintDoc_2004: the lines-B section of a layout (posdoc 3), one line per
// row of the lines-B query.
#include "print/layout/PrintDoc_2004.h"

#include "print/cPrinter.h"
#include "print/layout/ItemLayout.h"
#include "print/layout/SeccaoLayout.h"

#include <algorithm>
#include <exception>

namespace wk {

// Lines B: from linhainicial2, on the page where lines A ended, a line per
// row of rsLinhasB, saltolinhas2 apart; the section's items on the row's
// line (drawings at their stored places, again for every row), then the
// first memo item of the section in a box on the row's line, which moves
// the next row to a step below the box. Between two rows, a line at or past
// linhainicial2 + alturalinhas2 starts a new page with the header. The
// header's fields there show the first row of the main query.
void PrintDoc_2004::ImprimeLinhasB(cPrinter &prt, QString &Cambio)
{
    const Recordset layout = SeccaoLayout::abreLayout(strConfig);
    const int seccao = int(Seccao::LinhasB);
    const QList<ItemLayout> itens = SeccaoLayout::leItens(
        QStringLiteral("SELECT * FROM PCampos WHERE codigodoc = ? AND posdoc = ? AND enabled = 1 "
                       "ORDER BY tipo DESC, drawtype, x, y, ID"),
        {strConfig, seccao});
    if (itens.isEmpty())
        return;
    const QList<ItemLayout> memos = SeccaoLayout::leItens(
        QStringLiteral("SELECT * FROM PCampos WHERE codigodoc = ? AND posdoc = ? AND enabled = 1 "
                       "ORDER BY tipo, x, y, ID"),
        {strConfig, seccao});

    int primeira = 0;
    int altura = 0;
    int salto = 0;
    SeccaoLayout::inteiro16(layout, "linhainicial2", primeira);
    int fim = 0;
    if (SeccaoLayout::inteiro16(layout, "alturalinhas2", altura))
        SeccaoLayout::poe16(fim, qint64(primeira) + altura);
    SeccaoLayout::inteiro16(layout, "saltolinhas2", salto);
    int linha = primeira;

    // The header of a page started here, from the first row of the main
    // query; rsDocumento goes back to where it stood (past its end after
    // lines A).
    auto cabecalho = [&] {
        const int posicao = rsDocumento.isOpen() ? rsDocumento.absolutePosition() : -1;
        const bool noFim = rsDocumento.isOpen() && rsDocumento.isEOF();
        if (rsDocumento.isOpen())
            rsDocumento.moveFirst();
        ImprimeCabecalho(prt, Cambio);
        if (!rsDocumento.isOpen())
            return;
        if (noFim) {
            rsDocumento.moveLast();
            if (!rsDocumento.isEOF())
                rsDocumento.moveNext();
        } else {
            for (int i = 1; i < posicao && !rsDocumento.isEOF(); ++i)
                rsDocumento.moveNext();
        }
    };

    if (!rsLinhasB.isOpen())
        return;
    rsLinhasB.moveFirst();
    while (!rsLinhasB.isEOF()) {
        const ItemLayout *ultimo = nullptr;

        // The items on the row's line (ImprimeItem leaves the memo fields of
        // lines B to the memo pass).
        for (const ItemLayout &item : itens) {
            ultimo = &item;
            try {
                ImprimeItem(item, rsLinhasB, prt, Cambio, Colocacao{Seccao::LinhasB, linha, 0});
            } catch (const std::exception &) {
            }
        }

        // The first memo item, in a box on the row's line.
        bool memo = false;
        const auto primeiro =
            std::find_if(memos.cbegin(), memos.cend(), [](const ItemLayout &item) { return item.obsc == 1; });
        if (primeiro != memos.cend()) {
            const ItemLayout &item = *primeiro;
            ultimo = &item;
            SeccaoLayout::poe16(linha, qint64(linha) + salto);
            const QString texto = TextoValor(rsLinhasB, item.colunaValor()).trimmed();
            try {
                prt.PFont(item.fname, item.fsize, item.fbold, item.fitalic, item.funderline);
                prt.PColor(qint32(item.fcolor));
            } catch (const std::exception &) {
            }
            if (texto.isEmpty()) {
                SeccaoLayout::poe16(linha, qint64(linha) - (qint64(salto) - 1));
            } else {
                memo = true;
                const QString T = SeccaoLayout::marcaMes(texto);
                float H = 0;
                try {
                    H = SeccaoLayout::alturaMemo(prt, T, item.nlobs);
                } catch (const std::exception &) {
                }
                SeccaoLayout::poe16(linha, qint64(linha) - salto);
                try {
                    const qint32 fimMemo = SeccaoLayout::imprimeMemo(prt, T, linha, item.x, H, item.comprimento, 9);
                    SeccaoLayout::poe16(linha, qint64(fimMemo) + salto);
                } catch (const std::exception &) {
                }
            }
        }

        // The next row's line.
        if (!memo)
            SeccaoLayout::poe16(linha, qint64(linha) + salto);
        if (!rsLinhasB.moveNext())
            break;

        // A new page between two rows once the area is full.
        if (!rsLinhasB.isEOF() && linha >= fim) {
            try {
                prt.PNP();
            } catch (const std::exception &) {
            }
            cabecalho();
            try {
                SeccaoLayout::preenchimentoTransparente(prt);
                if (ultimo) {
                    prt.PFont(ultimo->fname, ultimo->fsize, ultimo->fbold, ultimo->fitalic, ultimo->funderline);
                    prt.PColor(qint32(ultimo->fcolor));
                }
            } catch (const std::exception &) {
            }
            linha = primeira;
            try {
                prt.Wait();
            } catch (const std::exception &) {
            }
        }
    }
}

} // namespace wk
