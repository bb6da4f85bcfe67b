#pragma once

#include <QString>
#include <QVariant>

namespace wk {

// The reader of a received record: one field by its number, cut at its
// place and read as text, a date or a number.
class RegistoRecebidoTCN
{
public:
    RegistoRecebidoTCN() = delete;

    // Field `strNomeCampo` of a received record: 0 to 36 cut from the whole
    // text (the document header, fields 32 to 36 where this program's
    // document records hold them, at 684, 698, 998, 1008 and 1108); 37 to 78
    // from the first line when it is a detail line, 79 to 102 when it is a
    // totals line (beginning "TOTAIS$$$$"), the line taken up to its CR LF as
    // it stands. Text without its leading and trailing spaces (the VAT
    // code, 44, as it stands); dates "dd-mm-yyyy" (a text that is no date as
    // it is); amounts as a double, "," between thousands dropped, 0 for an
    // empty or non-numeric text. A field beyond the text's end is empty (0
    // for a number); a number that names no field of the line's kind gives
    // an empty text. `intLinha` selects nothing: the caller passes the line
    // to read first.
    static QVariant Campo_var(const QString &strConteudo, int strNomeCampo, int intLinha);
};

} // namespace wk
