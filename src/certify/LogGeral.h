#pragma once

#include "platform/Money.h"
#include "platform/db/StoredProcedures.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>

namespace wk {

class Connection;

// The general log: who saved or deleted what in the code-table editors, and
// the cash rows the closing of a document writes. One call writes at most one
// entry, through the company database's procedure MeteNoLogGeral, and never
// reports anything: a failure only leaves the entry out.
class LogGeral
{
public:
    // Writes one entry unless the logged-in user's switch
    // (UtilConfGeral.ActivaLogGeral) holds 0 or cannot be read. A user code
    // that is blank logs the logged-in user; Tipo is trimmed, every other text
    // goes whole. A connection that is missing or closed becomes connPrincipal,
    // also in the caller's variable. Inside a transaction the steps run under
    // savepoints, so a failed entry never costs the caller its transaction.
    static void RegistaLogGeral(const QString &Modulo, const QString &Accao, const QString &Tipo,
                                const QString &Numero, const QString &Ano, const QString &Produto,
                                const QString &Terceiro, const QString &Observa, const QString &Descricao,
                                const Money &Valor, const QString &strUtilizador = {},
                                std::shared_ptr<Connection> *ConnLiga = nullptr);

    // The logged-in user's switch on a connection: off only for a stored 0;
    // a user without a row, or with a Null, is logged; a switch that cannot
    // be read logs nothing (*lido, when given, tells it from a 0). Also the
    // switch of the deleted-documents log.
    static bool LogActivo(Connection &connection, bool *lido = nullptr);

    // The procedure MeteNoLogGeral: RETURN_VALUE, then @Utilizador, @Modulo,
    // @Accao, @Observa, @Descricao, @Valor, @Tipo, @Numero, @Ano, @Produto,
    // @Terceiro and @DataSys ("yyyy-mm-dd hh:mm:ss" or Null), one row of
    // LogGeral.
    static bool MeteNoLogGeral(Connection &connection, StoredProcedures::Parameters &params,
                               StoredProcedures::Result *result);
    // Registers MeteNoLogGeral in StoredProcedures (at start-up).
    static void RegistaProcedimentos();

    // --- The log of deleted documents (LogGeralEliminados.cpp) -------------

    // One header of a deleted document as Log_MovTerceiro keeps it, by the
    // log's column names (the numbered columns as arrays of four).
    // DataSys is the document's own save time as text ("yyyy-mm-dd
    // hh:mm:ss"; blank: the server's time when the row is written).
    struct MovTerceiroEliminado
    {
        QString DataSysDelete, Modulo, Tipo, Numero, NumeroFor, Ano, Data, DataFor, Entidade, EntidadeDescricao;
        qint16 CondPag = 0;
        QString DataVenc, PagaComo;
        Money ValorIliq, Desconto, Iva, TotalDoc, SaldoDoc;
        std::array<Money, 4> Valor{}, DescontoN{}, ValorIva{}; // Valor1..4, Desconto1..4, ValorIva1..4
        std::array<QString, 4> TabIva;
        std::array<Money, 4> TaxaIva{};
        QString ObservaExt, Observa, IntegradaContab, Armazem, Carga, Descarga, Matricula;
        Money IncidIRS, ValorIRS;
        QString DataSys, Hash;
        qint16 HashControl = 0;
        QString NotaCertificacao;
    };

    // Copies a document about to be deleted, on connPrincipal inside the
    // caller's transaction: its header into Log_MovTerceiro (MovCliente for
    // the modules "CL" and "FC", MovFornece for "FO" and "FF", MovCaixa for
    // "CA", MovBanco for "BA"; the module compared exactly as passed) and,
    // for client and supplier documents, each of its MovProduto lines into
    // Log_MovProduto, every row marked with one stamp of the workstation's
    // clock ("yyyyMMdd-HHmmss") in DataSysDelete. Each step runs under a
    // savepoint, so a failed step never costs the caller its transaction.
    // Answers true when the copy is complete (the header, when the document
    // has one, and every line) or when nothing is to be logged (the user's
    // switch holds 0, a module without a log); false when a step failed (the
    // switch could not be read, a header value is missing, Null or out of
    // range, a row could not be written): the caller then rolls its deletion
    // back. A failed header still lets the lines be copied; a failed line
    // lets the next one be tried. Shows nothing.
    static bool RegistaLogDocumentoEliminado(const QString &Modulo, const QString &Tipo, const QString &Numero,
                                             const QString &Ano);
    // Adds one Log_MovTerceiro row on connPrincipal with one bound INSERT
    // under a savepoint (never half-filled); Hash_Tarvo is written empty.
    // False when the server's time is needed and cannot be read, DataSys is
    // no date and time, or the insert fails.
    static bool RegistaLogMovTerceiro(const MovTerceiroEliminado &registo);

    // The statements of the general log and of the log of deleted documents
    // (a line's copy goes through Orbo::ReplicaRegistoNormal), for the check
    // that they prepare on a company the program made.
    static QStringList Instrucoes();

private:
    // Those of the log of deleted documents: each module's header, the
    // product lines, a copied line's stamp and the logged header's insert.
    static QStringList InstrucoesEliminados();
};

} // namespace wk
