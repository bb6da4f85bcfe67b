#pragma once

#include <QByteArray>
#include <QString>

namespace wk {

class Recordset;

// One item of a layout as read from its row of PCampos: every column, with
// the reading rules of the items (a fraction rounded half to even, Null 0 or
// false or an empty text; the Null-ness of the columns whose Null means
// something of its own kept apart).
struct ItemLayout
{
    qint64 ID = 0;
    QString codigodoc;
    int posdoc = 0;
    int tipo = 0;
    int enabled = 0;
    bool enabledNull = true;
    QString fieldid;
    QString command;
    int agrupa = 0;
    int x = 0, y = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int raio = 0;
    int width = 0;
    int drawtype = 0;
    QString ColorDesenho;
    int align = 0;
    QString fname;
    int fsize = 0;
    bool fbold = false, fitalic = false, funderline = false;
    qint64 fcolor = 0;
    float comprimento = 0;
    int decimais = 0;
    QString sepmil, sepdec;
    int convcamb = 0;
    QString convcambTexto; // as the footer reads it ("" for Null)
    int extenso = 0;
    bool extensoNull = true;
    int obsc = 0;
    bool obscNull = true;
    int nlobs = 0;
    int special = 0;
    int NaoImpSeValorIgualZero = 1; // a table without the column: as if 1
    int LinhaInicialMEMO = 0;

    // The item of the current row of `rs` (a SELECT * of PCampos); a column
    // the row lacks keeps the value above.
    static ItemLayout le(const Recordset &rs);
    // The name of the item's value column: "ID" followed by its ID.
    QString colunaValor() const { return QStringLiteral("ID") + QString::number(ID); }
};

} // namespace wk
