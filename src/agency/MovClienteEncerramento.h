#pragma once

#include "agency/EncerramentoDocumento.h"

#include <QString>
#include <QStringList>

namespace wk {

class Connection;
class SqlDialect;

// The shipowner's customer debit document that the closing of an agency
// document writes into MovCliente, inside the closing's transaction on
// connPrincipal: the first free number of the type and year (at most 100
// tries; a taken number raises TabTipoMov.UltNumero to it and the next try
// takes UltNumero + 1), the raise of UltNumero to the number used, the row
// with the client's payment terms and rounding rules, signed
// (Assinatura::GerarAssinatura_bln, kind "C"), the whole-header signature
// Hash_Tarvo and, unless the type's AfectaCaixa is "NA", the cash entry.
class MovClienteEncerramento
{
public:
    static const QString kObserva;    // "Doc. Agência Marítima"

    // `strNumero` holds the first number tried and gets the number used.
    // True when saved; false when the signature was refused (its reason in
    // *nota, nothing saved). The 100th taken number, a missing client or type
    // row and failed reads or writes throw DatabaseError (number 0 for the
    // closing's own stops); the signing component's failures AssinaturaErro.
    static bool Escreve(Connection &conn, const EncerramentoDocumento::Dados &dados, QString &strNumero,
                        QString *nota);

    // The statements of the reads and writes above, in the dialect of the
    // engine they run on: for the check that they prepare on a company the
    // program made.
    static QStringList Instrucoes(const SqlDialect &dialecto);
};

} // namespace wk
