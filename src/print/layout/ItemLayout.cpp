/*
 * Turns the current row of a layout items recordset into an ItemLayout. The reading method goes
 * through the columns one at a time and hands nearly all of them to two helpers, one for whole
 * numbers and one for texts, which ask whether the row has the column before reading it. A row
 * from a table that lacks some of the columns therefore still reads. The recordset is not moved
 * here: the caller places it on a row first.
 */
#include "print/layout/ItemLayout.h"

#include "platform/db/Recordset.h"

#include <cmath>

namespace wk {

namespace {

// A number column: a fraction rounded to the nearest whole number, a half to
// the even neighbour; Null (or no such column) leaves `fallback`.
qint64 inteiro(const Recordset &rs, const char *coluna, qint64 fallback = 0, bool *nulo = nullptr)
{
    const QString nome = QString::fromLatin1(coluna);
    const bool tem = rs.hasField(nome);
    const QVariant v = tem ? rs.value(nome) : QVariant();
    // Set before the early returns, so a missing column is reported as Null too.
    if (nulo)
        *nulo = !tem || v.isNull();
    if (!tem)
        return fallback;
    // A Null in a column that exists gives 0, not the fallback: NaoImpSeValorIgualZero is 1 when
    // the column is missing but 0 when it is Null.
    if (v.isNull())
        return 0;
    bool ok = false;
    // A value whose text is not a number gives 0. With the default rounding mode 2.5 becomes 2 and
    // 3.5 becomes 4.
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? static_cast<qint64>(std::nearbyint(d)) : 0;
}

QString texto(const Recordset &rs, const char *coluna)
{
    const QString nome = QString::fromLatin1(coluna);
    return rs.hasField(nome) ? rs.text(nome) : QString();
}

} // namespace

ItemLayout ItemLayout::le(const Recordset &rs)
{
    ItemLayout i;
    i.ID = inteiro(rs, "ID");
    i.codigodoc = texto(rs, "codigodoc");
    i.posdoc = int(inteiro(rs, "posdoc"));
    i.tipo = int(inteiro(rs, "tipo"));
    i.enabled = int(inteiro(rs, "enabled", 0, &i.enabledNull));
    i.fieldid = texto(rs, "fieldid");
    i.command = texto(rs, "command");
    i.agrupa = int(inteiro(rs, "agrupa"));
    i.x = int(inteiro(rs, "x"));
    i.y = int(inteiro(rs, "y"));
    i.x1 = int(inteiro(rs, "x1"));
    i.y1 = int(inteiro(rs, "y1"));
    i.x2 = int(inteiro(rs, "x2"));
    i.y2 = int(inteiro(rs, "y2"));
    i.raio = int(inteiro(rs, "raio"));
    i.width = int(inteiro(rs, "width"));
    i.drawtype = int(inteiro(rs, "drawtype"));
    i.ColorDesenho = texto(rs, "ColorDesenho");
    i.align = int(inteiro(rs, "align"));
    i.fname = texto(rs, "fname");
    i.fsize = int(inteiro(rs, "fsize"));
    i.fbold = inteiro(rs, "fbold") != 0;
    i.fitalic = inteiro(rs, "fitalic") != 0;
    i.funderline = inteiro(rs, "funderline") != 0;
    i.fcolor = inteiro(rs, "fcolor");
    // Read apart from the other numbers because it keeps its fraction, which inteiro would round
    // away.
    if (rs.hasField(QStringLiteral("comprimento")))
        i.comprimento = static_cast<float>(rs.toDouble(QStringLiteral("comprimento")));
    i.decimais = int(inteiro(rs, "decimais"));
    i.sepmil = texto(rs, "sepmil");
    i.sepdec = texto(rs, "sepdec");
    i.convcamb = int(inteiro(rs, "convcamb"));
    // The same column a second time, as text, since the number above cannot tell a Null or a
    // non-numeric text from 0.
    i.convcambTexto = texto(rs, "convcamb");
    i.extenso = int(inteiro(rs, "extenso", 0, &i.extensoNull));
    i.obsc = int(inteiro(rs, "obsc", 0, &i.obscNull));
    i.nlobs = int(inteiro(rs, "nlobs"));
    i.special = int(inteiro(rs, "special"));
    i.NaoImpSeValorIgualZero = int(inteiro(rs, "NaoImpSeValorIgualZero", 1));
    i.LinhaInicialMEMO = int(inteiro(rs, "LinhaInicialMEMO"));
    return i;
}

} // namespace wk
