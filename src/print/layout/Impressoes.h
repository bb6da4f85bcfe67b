#pragma once

#include "print/layout/CondicaoImpressao.h"

#include <QString>
#include <QVariantList>

namespace wk {

// Routines shared by the document prints.
class Impressoes
{
public:
    // The columns a condition names, each qualified with strTabela, joined
    // by ","; "" when it names none. A column is a name, a dot and a name
    // (the table's name before the dot is replaced), ended by any character
    // that cannot be part of a name; one still open where the text ends is
    // left out. Quoted values and numbers ("1.5") name no column. The scan
    // stops at the first whole word ORDER, BY, GROUP or INNER (any case).
    // The columns keep their case; one named twice is listed twice.
    static QString CamposCondicaoSQL(const QString &strTabela, const QString &strCondicao);

    // The condition's tests as statement text, "tabela.coluna = ?" joined by
    // " AND " (strTabela empty: the columns alone), their values appended to
    // params in the same order; "" when there are none. A table or column
    // name the identifier check refuses throws DatabaseError, and params is
    // left as it was.
    static QString CondicaoSQL(const QString &strTabela, const CondicaoImpressao &condicao,
                               QVariantList &params);
    // The order columns the same way, joined by ", "; "" when there are none.
    static QString OrdemSQL(const QString &strTabela, const CondicaoImpressao &condicao);
};

} // namespace wk
