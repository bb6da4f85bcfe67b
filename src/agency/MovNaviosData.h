#pragma once

#include "platform/Money.h"
#include "print/ImpressaoDocumento.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace wk {

class ErrorInfo;
class SqlDialect;

// The work of the ship-ledger list ("Movimentos em Navios") without its
// window: the entries under the filters, the deletion of one entry, and
// what selects an entry for its print. Everything on connPrincipal, every
// value bound; messages through Dialogs.
class MovNaviosData
{
public:
    static const QString kCaption; // "Movimentos em Navios"

    // The filters as their boxes hold them; a blank one is left out.
    struct Filtros
    {
        QString Navio;
        QString Tipo;
        QString Numero;
        QString DataIni; // "dd-mm-yyyy"
        QString DataFim;
    };

    // One entry as the list shows it, with its ship's name (empty when the
    // ship is gone).
    struct Linha
    {
        qint64 NumRegisto = 0;
        QString Navio;
        QString NomeNavio;
        QString Data; // "yyyy-mm-dd"
        QString Tipo;
        QString Numero;
        QString Observa;
        Money Total;
        QString Caixa;
        QString Utilizador;
        QDateTime DataSys;
    };

    // The entries that meet every filter, in no particular order. False, with
    // the rows read until then and the cause in *erro, when the read fails.
    static bool Pesquisa(const Filtros &filtros, QList<Linha> &linhas, ErrorInfo *erro = nullptr);

    // Deletes the entry of that NumRegisto: the deletion rule of the agency
    // types (PermiteDEL_Navlor, its own notice) and the refusal of an entry
    // that mirrors an agency document ("A T E N Ç Ã O !" ... "Não deve
    // Eliminar") end it; then "Confirma a Eliminação?" ("Não", "Sim"), whose
    // answer is kept in intRespostaAlert; then the entry goes in a
    // transaction. An entry already gone skips the two checks, and its
    // deletion deletes nothing. A database failure goes to the error box
    // (caption, "Eliminar"). True when the deletion ran, so the list is
    // searched again.
    static bool Elimina(qint64 numRegisto);

    // The print of an entry: layout proposed from the type's Papel, only
    // layouts of NavlorMovNavios offered, the entry selected by its number,
    // type and year (bound), ordered by NumRegisto.
    static ImpressaoDocumento::Pedido PedidoImpressao(const QString &strTipo, const QString &strNumero,
                                                      const QString &strAno);

    // The statements of the search (every filter given), the deletion's reads
    // and the deletion, in the engine's dialect: for the check that they
    // prepare on a company the program made.
    static QStringList Instrucoes(const SqlDialect &dialecto);
};

} // namespace wk
