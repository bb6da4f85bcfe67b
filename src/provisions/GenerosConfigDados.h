#pragma once

#include "platform/ErrorInfo.h"
#include "platform/Money.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace wk {

class Connection;

// The provisions configuration: the one row of GenerosConfig, with the
// margin (percent) the guide lines propose over the purchase price and the
// layout (a PDocumentos code) a guide prints with. The row carries no
// audit pair.
//
// The row is the table's first (oldest, lowest NumRegisto) row: a save looks
// for it under the company's numbering lock, so that two workstations saving
// the first configuration at once leave one row, the second save updating
// the first's.
class GenerosConfigDados
{
public:
    struct Valores
    {
        Money Margem;
        QString Papel;

        bool operator==(const Valores &) const = default;
    };

    // The margin and layout of the row (a Null layout reads as an empty
    // text); nothing when the table has no row or cannot be read.
    static std::optional<Valores> Le(Connection &conn);

    // Writes the margin and the layout as given into the row, adding it when
    // the table has none, under Orbo::SobNumerador (in conn's transaction or
    // one of its own). Checks no value and writes no log entry. False, with
    // the cause in *erro, when any step fails; nothing is written then.
    static bool Grava(Connection &conn, const Valores &valores, ErrorInfo *erro = nullptr);

    // The statements of the read and the save, for the check that they
    // prepare on a company the program made.
    static QStringList Instrucoes();
};

} // namespace wk
