// PrintDoc_2004: the lines-A section of a layout (posdoc 1), one line group
// per row of the main query.
#include "print/layout/PrintDoc_2004.h"

#include "platform/Money.h"
#include "print/cPrinter.h"
#include "print/layout/ItemLayout.h"
#include "print/layout/SeccaoLayout.h"

#include <algorithm>
#include <exception>

namespace wk {

namespace {

// The working geometry of one row: its line L, the next line N when nothing
// extends the row, the row's extension E and whether a memo was drawn.
struct LinhaA
{
    int L = 0;
    int N = 0;
    int E = 0;
    bool memo = false;
};

// A drawing of the second pass, placed on the row and stretched around its
// memos: a box from L - s + y1, s + 1 high on a row without a memo, y2 + E
// (y2 + E + s when a memo extended the row) high after one; a line moved
// down by L (and E after a memo); a circle centred on the row's line.
void desenhaA(cPrinter &prt, const ItemLayout &item, const LinhaA &linha, int s)
{
    SeccaoLayout::preenchimentoDesenho(prt, item);
    try {
        switch (item.drawtype) {
        case 1: {
            int altura = s + 1;
            if (linha.memo)
                altura = linha.E == s ? item.y2 + linha.E : item.y2 + linha.E + s;
            prt.pBox(linha.L - s + item.y1, item.x1, item.x2, altura, item.width, 0, 0);
            break;
        }
        case 2: {
            const int d = linha.memo ? linha.E : 0;
            prt.pLine(linha.L + d + item.y1, item.x1, linha.L + d + item.y2, item.x2, item.width);
            break;
        }
        case 0:
            prt.pCircle(linha.L, item.x1, item.raio, item.width);
            break;
        default:
            break;
        }
    } catch (const std::exception &) {
    }
    try {
        SeccaoLayout::preenchimentoTransparente(prt);
    } catch (const std::exception &) {
    }
}

// The amount in words of an amount-in-words item, its value converted into
// the print currency first when convcamb says so; "" for a value that is
// Null, missing or no amount.
QString extensoA(const ItemLayout &item, const QString &valor, QString &Cambio)
{
    if (valor.trimmed().isEmpty())
        return {};
    const std::optional<Money> montante = Money::parse(valor.trimmed());
    if (!montante)
        return {};
    return SeccaoLayout::extenso(*montante, item.convcamb != 0, Cambio);
}

} // namespace

// Lines A: the layout row gives the first line F (linhainicial), the end of
// the area A (F + alturalinhas) and the step s (saltolinhas). Each row of
// rsDocumento prints its ordinary items on its line (first pass), then its
// memos and amounts in words in boxes under it, which push the next row
// down, and the section's drawings around them (second pass). Between two
// rows, a next row at or below A starts a new page with the header, from the
// row that opens it. The position below the last row; 0 when the section has
// no ordinary items or the main query no rows.
qint32 PrintDoc_2004::ImprimeLinhasA(cPrinter &prt, QString &Cambio)
{
    const Recordset layout = SeccaoLayout::abreLayout(strConfig);
    const int seccao = int(Seccao::LinhasA);
    const QList<ItemLayout> itens = SeccaoLayout::leItens(
        QStringLiteral("SELECT * FROM PCampos WHERE codigodoc = ? AND posdoc = ? AND enabled = 1 "
                       "AND extenso <> 1 ORDER BY tipo, drawtype, x, y, ID"),
        {strConfig, seccao});
    if (itens.isEmpty())
        return 0;
    const QList<ItemLayout> memos = SeccaoLayout::leItens(
        QStringLiteral("SELECT * FROM PCampos WHERE codigodoc = ? AND posdoc = ? AND enabled = 1 "
                       "AND (obsc = 1 OR tipo = 2 OR extenso = 1) ORDER BY tipo, x, y, ID"),
        {strConfig, seccao});

    int F = 0;
    int altura = 0;
    int s = 0;
    SeccaoLayout::inteiro16(layout, "linhainicial", F);
    int A = 0;
    if (SeccaoLayout::inteiro16(layout, "alturalinhas", altura))
        SeccaoLayout::poe16(A, qint64(F) + altura);
    SeccaoLayout::inteiro16(layout, "saltolinhas", s);
    int P = F;

    qint32 resultado = 0;
    if (!rsDocumento.isOpen())
        return resultado;
    rsDocumento.moveFirst();
    while (!rsDocumento.isEOF()) {
        // First pass: the ordinary items on the row's line (ImprimeItem
        // leaves the drawings and memo fields of lines A to the second pass).
        for (const ItemLayout &item : itens) {
            try {
                ImprimeItem(item, rsDocumento, prt, Cambio, Colocacao{Seccao::LinhasA, P, 0});
            } catch (const std::exception &) {
            }
        }

        // Second pass: memos and amounts in words under the line, drawings
        // (which come after them) around the row.
        LinhaA linha;
        linha.L = P;
        SeccaoLayout::poe16(linha.N, qint64(linha.L) + s);
        linha.E = s;
        for (const ItemLayout &item : memos) {
            if (item.tipo == 2)
                desenhaA(prt, item, linha, s);
            if (item.obsc != 1 && item.extenso != 1)
                continue;
            P = linha.N;
            const QString valor = TextoValor(rsDocumento, item.colunaValor());
            const QString T = item.extenso == 1 ? extensoA(item, valor, Cambio) : valor.trimmed();
            try {
                prt.PFont(item.fname, item.fsize, item.fbold, item.fitalic, item.funderline);
                prt.PColor(qint32(item.fcolor));
            } catch (const std::exception &) {
            }
            if (T.isEmpty())
                SeccaoLayout::poe16(P, qint64(P) - s + 1);
            if (T.trimmed().isEmpty())
                continue;
            const QString texto = SeccaoLayout::marcaMes(T);
            float H = 0;
            try {
                H = SeccaoLayout::alturaMemo(prt, texto, item.nlobs);
            } catch (const std::exception &) {
            }
            SeccaoLayout::poe16(P, qint64(P) - s);
            if (item.LinhaInicialMEMO != 0)
                SeccaoLayout::poe16(P, qint64(P) + item.LinhaInicialMEMO);
            int alinhamento = -1;
            switch (item.align) {
            case 0: alinhamento = 9; break;
            case 1: alinhamento = 2; break;
            case 2: alinhamento = 1; break;
            default: break;
            }
            if (alinhamento >= 0) {
                try {
                    SeccaoLayout::poe16(
                        P, SeccaoLayout::imprimeMemo(prt, texto, P, item.x, H, item.comprimento, alinhamento));
                } catch (const std::exception &) {
                }
            }
            SeccaoLayout::poe16(P, qint64(P) + s + 1);
            linha.memo = true;
            SeccaoLayout::poe16(linha.E, std::max<qint64>({linha.E, qint64(P) - linha.N, s}));
        }

        // End of the row.
        if (linha.memo)
            SeccaoLayout::poe16(P, qint64(linha.N) + linha.E);
        else
            SeccaoLayout::poe16(P, qint64(P) + s);
        resultado = P;
        if (!rsDocumento.moveNext())
            break;

        // A new page between two rows once the area is full.
        if (!rsDocumento.isEOF() && P >= A) {
            try {
                prt.PNP();
            } catch (const std::exception &) {
            }
            ImprimeCabecalho(prt, Cambio);
            P = F;
            try {
                prt.Wait();
            } catch (const std::exception &) {
            }
        }
    }
    return resultado;
}

} // namespace wk
