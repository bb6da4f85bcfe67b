#pragma once

#include "certify/ChaveRSA.h"
#include "platform/Money.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace wk {

class CadeiaAssinatura;
class Connection;
class SqlDialect;

// The certified signature of the ship ledger (NavlorMovNavios), whose types
// are NavlorTipos': the chain of CadeiaAssinatura, with no copy-type rule and
// the sequence checked for every type. A caller signs inside its transaction
// on `conn`: outside one, signing refuses (AssinaturaErro).
class AssinaturaNavlor
{
public:
    // As Assinatura::GerarAssinatura_bln, the previous signature read from
    // NavlorMovNavios.
    static bool GerarAssinatura_bln(QString &Hash, int &HashControl, QString &NotaCertificacao, Connection &conn,
                                    const QString &strTipo, const QString &strNumero, const QString &strData,
                                    const QDateTime &DataSys, const Money &curTotal);

    // The sequence check of mode 1 against NavlorMovNavios.
    static bool VerificaSequencia_bln(Connection &conn, const QString &strTipo, const QString &strNumero,
                                      const QString &strData);

    // The installation's signing key (raises AssinaturaErro when it cannot
    // be read).
    static ChaveRSA CarregaChave();

    // The chain of the ship ledger.
    static const CadeiaAssinatura &cadeia();

    // The chain's statements on the ship ledger, in the dialect of the engine
    // they run on: for the check that they prepare on a company the program
    // made.
    static QStringList Instrucoes(const SqlDialect &dialecto);
};

} // namespace wk
