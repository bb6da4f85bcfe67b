#pragma once

#include "platform/Money.h"

#include <QString>
#include <QStringList>

namespace wk {

class SqlDialect;

// The agency's small shared routines: a provisions guide's totals, a
// ship-ledger type's last number, a typed time and a ship's balance. They keep
// no state, show no message and work on the main connection connPrincipal,
// every typed value bound.
class Generos
{
public:
    // Recomputes the totals of the provisions guide `strNumero` from its lines
    // (MovProGeneros) and writes them into the first of its header rows
    // (MovGeneros): net = price x quantity and VAT = price x quantity x rate /
    // 100, each worked out exactly and rounded half to even to four decimals
    // before it is added; discount 0; gross = net + VAT. The four totals are
    // rounded to the company's decimals (lngCasasDecimais, mode 1) when
    // written; no other column is touched. A guide without lines gets zeros; a
    // number without a header row writes nothing.
    // The first failure ends it and is left to the caller: a database failure
    // or a line with a Null price, quantity or rate (before the header is
    // touched) throws DatabaseError, a total out of the amount range
    // MoneyOverflow.
    static void RecalculaGuia(const QString &strNumero);

    // Raises NavlorTipos.UltNumero of the type `strTipo` to `strNumero`
    // (stored exactly as passed) when the stored number is lower, compared as
    // numbers (a text's leading number, blanks ignored; no number reads 0); a
    // Null stored number is replaced. Never lowers it; a type without a row
    // changes nothing. Runs inside the caller's transaction when there is one;
    // every failure is passed over (and never costs the caller its
    // transaction), a failed write leaving the number as it was. The row is
    // written only where it still holds the number read.
    static void ActualizaUltNumero(const QString &strTipo, const QString &strNumero);

    // A typed time as "hh:mm": "9" 09:00, "123" 12:03, "12h30" 12:30,
    // "12345" 12:34; an hour above 23 or a minute above 59 gives 00:00. A
    // minute "60" at the end carries into the hour first ("1260" and "12:60"
    // give 13:00), and that carry is written back into `strHora` ("0060"
    // becomes "1:00"); when the first two characters are no number ("9:60")
    // there is no carry. Pure: no database.
    static QString AcertaHora(QString &strHora);

    // The ship's balance in the ship ledger (NavlorMovNavios): the sum of its
    // revenue entries (Afecta "R") less the sum of its expense entries ("D"),
    // over every entry of the ship. A kind without entries counts 0; a sum
    // that cannot be read leaves the balance as it stood (0 when the first
    // one fails).
    static Money SaldoNavio(const QString &strNavio);

    // The statements of the routines above, in the dialect of the engine they
    // run on: for the check that they prepare on a company the program made.
    static QStringList Instrucoes(const SqlDialect &dialecto);
};

} // namespace wk
