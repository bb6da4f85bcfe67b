#pragma once

#include "platform/Money.h"
#include "platform/db/Recordset.h"
#include "print/layout/ItemLayout.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace wk {

class cPrinter;

// What the sections of a layout print share: their reads of the layout row
// and of their items (each read once into rows on connPrincipal), the
// 16-bit millimetre arithmetic of their positions, and the memo box of the
// line sections.
class SeccaoLayout
{
public:
    // The layout's row of PDocumentos (Codigo bound); not open when it
    // cannot be read.
    static Recordset abreLayout(const QString &strConfig);
    // The items a SELECT of PCampos gives, in its order; none when the
    // query fails.
    static QList<ItemLayout> leItens(const QString &sql, const QVariantList &params);

    // A column of the layout row as a 16-bit whole number of millimetres (a
    // fraction rounded half to even); false, and 0 in `valor`, when there is
    // no row or column, the value is Null or it does not fit.
    static bool inteiro16(const Recordset &layout, const char *coluna, int &valor);
    // Whether valor fits in 16 bits.
    static bool cabe16(qint64 valor);
    // alvo = valor when valor fits in 16 bits; otherwise alvo keeps its value.
    static void poe16(int &alvo, qint64 valor);

    // The drawing state every item starts from: no fill, a thin solid black
    // pen.
    static void preenchimentoTransparente(cPrinter &prt);
    // The fill of a drawing: the transparent default, then a solid fill of
    // ColorDesenho unless it is white, empty, Null or no colour number; each
    // step alone (a failing one is skipped).
    static void preenchimentoDesenho(cPrinter &prt, const ItemLayout &item);
    // The amount in words (EDiv::Extenso) in the print currency, converted
    // from the national one first when `converte`; "" when the conversion or
    // the words fail.
    static QString extenso(Money quantia, bool converte, QString &Cambio);

    // The month marker: a text holding "[£]" becomes what stands before it
    // followed by the full name of the month read from the (at most three)
    // characters after it (EDiv::Meses).
    static QString marcaMes(const QString &texto);

    // The height of a memo box of `linhas` lines for `texto` in the font in
    // force: the control's height of its first character, times the lines,
    // plus a tenth.
    static float alturaMemo(cPrinter &prt, const QString &texto, int linhas);
    // The memo box: `texto` fitted into the box from (x, topo), `largura`
    // wide and `altura` high, with the control's alignment `alinhamento`;
    // the position below it, whole mm from the top margin.
    static qint32 imprimeMemo(cPrinter &prt, const QString &texto, int topo, int x, float altura, float largura,
                              int alinhamento);
};

} // namespace wk
