#pragma once

#include <QString>

namespace wk {

// Where a request to run a job (a TarefasPedidos row) stands, as JobRunner
// reads it: its state letter and, for a failed one, the database's error
// text.
struct JobRequestState
{
    enum class Estado {
        Nenhum,     // no such request (or it could not be read: see erro)
        Pendente,   // "P": waits for a runner
        EmExecucao, // "R": a runner has taken it
        Terminado,  // "F": every step committed
        Erro,       // "E": a step failed (rolled back) or its runner died
    };

    Estado estado = Estado::Nenhum;
    QString erro;

    // The state of a stored letter; any other letter is Nenhum.
    static Estado deLetra(const QString &letra)
    {
        if (letra == QLatin1String("P"))
            return Estado::Pendente;
        if (letra == QLatin1String("R"))
            return Estado::EmExecucao;
        if (letra == QLatin1String("F"))
            return Estado::Terminado;
        if (letra == QLatin1String("E"))
            return Estado::Erro;
        return Estado::Nenhum;
    }
};

} // namespace wk
