#pragma once

#include "platform/Money.h"

#include <QString>
#include <QStringList>

namespace wk {

class Connection;
class SqlDialect;

// The ship ledger's entries (NavlorMovNavios): the number a type proposes
// and the signed insertion both writers use, the manual entry and the closing
// of an agency document. Every value is bound; nothing is shown.
class MovNaviosRegisto
{
public:
    // One entry as its writer fills it; the effect (Afecta) comes from the
    // type, DataSys from the server's clock and the signature from the chain.
    struct Lancamento
    {
        QString Navio;
        QString Tipo;
        QString Numero;   // 8 digits
        QString Data;     // "yyyy-mm-dd"; the entry's year is its first 4 characters
        Money Total;
        QString Observa;
        QString Descricao; // the closing leaves it empty
        QString Caixa;
        QString PagaComo;
        QString Utilizador;
    };

    enum class Resultado {
        Gravado,            // saved and signed; the type's last number raised
        Existente,          // (Tipo, Ano, Numero) taken, also when the insert meets another workstation's row
        AssinaturaRecusada, // the signing step said no: nothing saved, the reason in the note
    };

    // The number the type proposes: its UltNumero read as a number plus 1,
    // zero-padded to 8 digits ("00000001" for an empty or missing one).
    static QString NumeroProposto(const QString &strTipo);

    // Whether an entry of the type, year and number exists.
    static bool Existe(Connection &conn, const QString &strTipo, const QString &strAno, const QString &strNumero);

    // Inserts the entry, signed by AssinaturaNavlor, inside the caller's
    // transaction on `conn` (signing takes the numbering lock itself), then
    // raises the type's UltNumero to its number (Generos::ActualizaUltNumero).
    // A refused signature saves nothing and puts the reason in `nota`. A
    // failed read or write other than the taken key throws DatabaseError; a
    // signing component that cannot work throws AssinaturaErro. The caller
    // rolls back on anything but Gravado.
    static Resultado Insere(Connection &conn, const Lancamento &lancamento, QString *nota = nullptr);

    // "Não foi possível Gerar a Assinatura." and, on the next line, the reason.
    static QString MensagemAssinaturaRecusada(const QString &nota);

    // The statements of the check and the insertion in the engine's dialect,
    // for the check that they prepare on a company the program made.
    static QStringList Instrucoes(const SqlDialect &dialecto);
};

} // namespace wk
