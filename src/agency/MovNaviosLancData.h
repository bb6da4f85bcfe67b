#pragma once

#include "platform/Money.h"

#include <QString>
#include <QStringList>

namespace wk {

class SqlDialect;

// The save of the manual ship-ledger entry ("Lançamentos em Navios"): the
// form's boxes in, what became of them out. Required boxes, then the date's
// open period, then the entry signed and saved in one transaction on
// connPrincipal (MovNaviosRegisto::Insere), which signing locks (LockCli);
// the type's last number moves with the saved row only. Messages go through
// Dialogs; the caller puts the focus where the result says.
class MovNaviosLancData
{
public:
    static const QString kCaption; // "Lançamentos em Navios"

    // The boxes as the form holds them.
    struct Campos
    {
        QString Navio;
        QString Tipo;
        QString Data;   // "dd-mm-yyyy"
        QString Numero; // already padded to 8 when its box was left
        Money Valor;
        QString PagaComo;
        QString Descricao;
        QString Observa;
    };

    enum class Resultado {
        Gravado,
        // A required box, without a message: the focus goes to it. A number
        // that does not read as 1 or more counts as empty.
        FaltaNavio,
        FaltaTipo,
        FaltaData,
        FaltaNumero,
        FaltaValor,
        FaltaPagaComo,
        // The date's open period refused it (its own message): the date is
        // emptied and takes the focus.
        DataRecusada,
        // "Documento já existente!": the focus goes to the type.
        Existente,
        // "Não foi possível Gerar a Assinatura." and the reason; the form
        // keeps what was typed.
        AssinaturaRecusada,
        // A database failure, shown in the error box (caption, "Gravar").
        Erro,
    };

    static Resultado Grava(const Campos &campos);

    // The statements of the save (MovNaviosRegisto) in the engine's dialect,
    // for the check that they prepare on a company the program made.
    static QStringList Instrucoes(const SqlDialect &dialecto);
};

} // namespace wk
