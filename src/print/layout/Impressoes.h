#pragma once

#include <QString>

namespace wk {

// Routines shared by the document prints.
class Impressoes
{
public:
    // The columns a condition names, each qualified with strTabela, joined
    // by ","; "" when it names none.
    static QString CamposCondicaoSQL(const QString &strTabela, const QString &strCondicao);
};

} // namespace wk
