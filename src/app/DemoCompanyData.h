#pragma once

#include "app/InitialRow.h"

#include <QList>
#include <QString>

namespace wk {

class Connection;

// The demo set of a demo company: what a first agency document needs that
// this edition does not edit itself. Two invented shipowners in Clientes
// (taxpayer numbers with a right check digit, an address, payment method
// "NU", 30 days, every rounding pair at 2 decimals and mode 1, the exchange
// codes "BRSM" and "ONDZ"), three ships in
// NavlorNavios whose Armador names them, the items of a port call in
// NavlorItems, and the provisions a guide sells: two units of sale
// (TabUnidades) and three products (Produtos) with their English
// description, unit, last purchase price and the sales VAT code "01". Only the administration commands put it in
// (`create-company --demo`, `add-demo-data`); no other company gets it.
class DemoCompanyData
{
public:
    // How many rows of each table a set of rows holds.
    struct Counts
    {
        int shipowners = 0; // Clientes
        int ships = 0;      // NavlorNavios
        int items = 0;      // NavlorItems
        int products = 0;   // Produtos
    };

    enum class Outcome {
        Added,         // the rows whose codes were missing went in
        HasShipowners, // Clientes has a row: nothing done
        Failed,        // rolled back: nothing done
    };

    // The rows of the set, each keyed by its code (whenMissingFrom its own
    // table, whenMissing its Codigo). A new company takes them all with its
    // starting rows, in the same transaction.
    static QList<InitialRow> rows();
    static Counts count(const QList<InitialRow> &rows);

    // Adds the set to the existing company `connection` is open on (no
    // transaction open), in one transaction, when its Clientes has no row:
    // the shipowners, and the ships and items whose codes are missing (a row
    // the company has under one of those codes stays as it is). *added gets
    // what went in; on a failure *cause says why and nothing stays.
    static Outcome addTo(Connection &connection, Counts *added, QString *cause);
};

} // namespace wk
