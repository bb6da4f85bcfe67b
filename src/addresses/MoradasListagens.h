#pragma once

#include "addresses/MoradasDados.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace wk {

// Which of a party's addresses each listing addressed to it uses: the
// address of the party's own record ("000", kept as no row) or one of its
// further addresses, one row per listing in ClientesMoradasListagens
// (clients) or ForneceMoradasListagens (suppliers). The listings are those
// Orbo::NomeListagem names for the kind; Orbo::Morada_Listagem_str reads the
// choice back. What the address-per-listing form reads and writes, apart
// from its window; every statement runs on the main connection.
class MoradasListagens
{
public:
    static const QString kMoradaDaFicha; // "000"
    // The own address of a listing the party has no row for.
    static const QString kSemRegisto;    // "Morada Definida na Ficha"
    // The own address of a row kept with "000" or a blank code, and of a
    // listing the user puts back on it.
    static const QString kFicha;         // "Morada definida na Ficha"

    // One listing as the form lists it.
    struct Listagem
    {
        QString CodigoListagem; // "001" ...
        QString Nome;           // as Orbo::NomeListagem gives it
        QString CodigoMorada;   // "000" or the further address's Codigo
        QString Morada;         // the address's description

        bool operator==(const Listagem &) const = default;
    };

    // The statements of this class, for the check of every form's SQL.
    static QStringList Instrucoes();

    // The listings of the kind in code order ("001" to "010", those with a
    // name), each on the address the party's row for it names: "000" and
    // kSemRegisto without a row (also when the row cannot be read); "000"
    // and kFicha for a row whose code is null, blank or "000"; otherwise the
    // code as stored and the Descricao of the party's further address of
    // that code (empty when that address is gone).
    static QList<Listagem> Ler(const MoradasDados::Tipo &tipo, const QString &strTerceiro);

    // Rewrites the party's rows in one transaction (the session's
    // blnEmTransaccao set while it is open): every row of the party is
    // deleted, then one row is written for each listing whose address code
    // is not exactly "000", with the party, the listing's code and the
    // address code alone. A failed statement rolls the transaction back,
    // clears the flag and throws DatabaseError: the table keeps the rows it
    // had.
    static void Grava(const MoradasDados::Tipo &tipo, const QString &strTerceiro, const QList<Listagem> &listagens);
};

} // namespace wk
