#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace wk {

class Recordset;

// The company reads every record builder shares: a statement's rows read
// whole, the first value of a statement, an entity's exchange code and the
// head office's. Each reads on the session's main connection, values bound;
// a closed connection or a failing statement throws DatabaseError.
class LeituraEmpresaTCN
{
public:
    LeituraEmpresaTCN() = delete;

    // Opens a read-only recordset of all the statement's rows.
    static void AbreLeitura(Recordset &rs, const QString &sql, const QVariantList &valores);
    // The first column of the statement's first row (the statement orders
    // its rows, by NumRegisto), as text: "" for no row or Null.
    static QString PrimeiroValor_str(const QString &sql, const QVariantList &valores);
    // Sets `strReceptor` to the exchange code (ID_TarvoComNet) of the entity
    // `strCodigoEntidade` of kind `strCliFor`, compared exactly: "C" a client,
    // "F" a supplier, "D" a delegate; "" when the table holds no such entity
    // or no code. Any other kind leaves `strReceptor` as it came and gives
    // false.
    static bool ReceptorEntidade(QString &strReceptor, const QString &strCodigoEntidade, const QString &strCliFor);
    // The head office's exchange code: CodigoSede of the first
    // TarvoComNet_Config row.
    static QString CodigoSede_str();
    // The statements of these reads and of the queue writer's read of a
    // type's description.
    static QStringList Instrucoes();
};

} // namespace wk
