#pragma once

#include "print/layout/CondicaoImpressao.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace wk {

class ErrorInfo;
class SqlDialect;

// The closing of a provisions delivery guide without a window: the texts the
// closing dialog (frmMovGenerosFecha) shows and writes into the guide's
// header (MovGeneros, by its Numero), the places the user's warehouse
// proposes, and the print of the guide's lines with the configured layout.
// Everything runs on connPrincipal.
class MovGenerosFechaData
{
public:
    // The five texts of a closing.
    struct Textos
    {
        QString Observa;
        QString LocalCarga;
        QString LocalDescarga;
        QString HoraCarga;
        QString HoraDescarga;

        bool operator==(const Textos &) const = default;
    };

    // The guide's stored texts; nothing when it has no header row or the
    // header cannot be read.
    static std::optional<Textos> Le(const QString &numero);

    // What the dialog shows when it opens: the guide's stored texts (all
    // empty without a header), and, when both places are blank, the loading
    // and unloading places (CARGA, desCARGA) of the warehouse `armazem`; with
    // either place filled, neither is replaced. A warehouse row that is
    // missing or cannot be read proposes nothing.
    static Textos Carrega(const QString &numero, const QString &armazem);

    // Writes the five texts as given, the user's code and the server's time
    // (DataSys) into the guide's header; no header row: nothing written, and
    // true. False, with the cause in *erro, when a step fails (the server's
    // clock, the write); the header is then as it was.
    static bool Grava(const QString &numero, const Textos &textos, const QString &utilizador,
                      ErrorInfo *erro = nullptr);

    // What selects the guide's lines in MovProGeneros: its Numero (bound),
    // in the order they were entered (NumRegisto).
    static CondicaoImpressao Condicao(const QString &numero);

    // The print of the guide through the program's one document print:
    // "Modo de Impressão", the print options proposing the layout of the
    // provisions configuration (GenerosConfigDados; none without a row), the
    // lines of MovProGeneros printed with the layout, the currency and the
    // copies chosen there. True when it printed (to the screen or the
    // printer).
    static bool Imprime(const QString &numero);

    // The statements of the reads and the write in the engine's dialect, for
    // the check that they prepare on a company the program made.
    static QStringList Instrucoes(const SqlDialect &dialecto);
};

} // namespace wk
