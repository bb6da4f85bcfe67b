#pragma once

#include "platform/ErrorInfo.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace wk {

class Connection;

// The agency configuration: the one row of NavlorConfig that ties the
// agency's documents to the types of the rest of the program (the sales VAT
// table, the customer-document types of the management and advance
// documents, the ship-ledger type of the agency's entries).
//
// The row is the table's first (oldest) row; further rows, should there be
// any, are neither read nor written. The program never creates the table and
// never deletes a row.
class NavlorConfigData
{
public:
    struct Valores
    {
        QString TabelaIva;
        QString TipoMovGestao;
        QString TipoMovAdianta;
        QString TipoMovAgencia;

        bool operator==(const Valores &) const = default;
    };

    // The four codes of the row (a Null column reads as an empty text);
    // nothing when the table has no row or cannot be read.
    static std::optional<Valores> Le(Connection &conn);

    // Writes the four codes as given, the user's code and the server's time
    // (DataSys) into the row, adding it when the table is empty. Checks no
    // code and writes no log entry. False, with the cause in *erro, when any
    // step fails (opening, the server's clock, the write); nothing is
    // written then.
    static bool Grava(Connection &conn, const Valores &valores, const QString &utilizador,
                      ErrorInfo *erro = nullptr);

    // The statements of the read and the save, for the check that they
    // prepare on a company the program made.
    static QStringList Instrucoes();
};

} // namespace wk
