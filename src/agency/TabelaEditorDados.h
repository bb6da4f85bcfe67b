#pragma once

#include "platform/ErrorInfo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace wk {

class Recordset;

// What a code-table editor (TabelaEditor) reads and writes, without a window:
// one table of the company database, keyed for users by `Codigo` and for the
// program by `NumRegisto`, on the main connection (Orbo::connPrincipal()).
//
// The table and column names are the editors' own constants; every typed
// value is a bound parameter. A new code is added under the company's
// numbering lock (Orbo::SobNumerador) after a look for the code inside it,
// and the table's UNIQUE index on `Codigo` settles a workstation that added
// the same code without the lock: of two workstations that add the same
// new code, the later save finds it and fails (codigoExistente()).
class TabelaEditorDados
{
public:
    // One column of the record and the value the editor writes into it.
    struct Campo
    {
        QString coluna;
        QVariant valor;
    };

    // `caption` is the editor's caption, the description of its log entries.
    TabelaEditorDados(const QString &tabela, const QString &caption);

    QString tabela() const { return m_tabela; }
    QString caption() const { return m_caption; }

    // The next free numeric code, unpadded: the greatest code made of digits
    // plus 1, "1" when there is none ("" when the query fails).
    QString ProximoCodigo() const;

    // Whether a row holds this code (compared as the table compares codes).
    // A query that fails counts as no row.
    bool ExisteCodigo(const QString &codigo) const;

    // Opens `rs` (read-only) on every column of the row with this record
    // number; false when there is no such row or the read fails.
    bool LeRegisto(long long numRegisto, Recordset &rs) const;

    // The save, in one transaction with its general-log entry ("TB", `modo`,
    // the code, the description and the caption). Mode "N" adds a row with
    // `codigo` under the numbering lock, never touching a row that holds the
    // code already: a code found there (another workstation saved it since
    // the code box was left) fails the save with codigoExistente() set. Any
    // other mode rewrites the row `numRegisto` (the row being altered; 0: the
    // row that holds `codigo`), a row gone meanwhile failing the save.
    // `Descricao` is written first, then `campos` in their order, then
    // `Utilizador` (the session's user) and `DataSys` (the server's time).
    // False, with the cause in ultimoErro(), when any step fails: nothing is
    // then written and nothing logged.
    bool Grava(const QString &modo, const QString &codigo, const QString &descricao, const QList<Campo> &campos,
               long long numRegisto = 0);

    // Whether the last failed save was a new code that a row already holds.
    bool codigoExistente() const { return m_codigoExistente; }

    // A confirmed deletion: the row with this record number is deleted and
    // the log entry "E" written with the code and description as the list
    // shows them, in one transaction. Returns whether a row was deleted; a
    // row gone already is not logged.
    bool Elimina(const QString &codigo, const QString &descricao, long long numRegisto);

    // The statements of the reads and the save on the editor's table, the
    // save writing the columns of `campos`: for the check that they prepare
    // on a company the program made.
    QStringList Instrucoes(const QList<Campo> &campos) const;

    // The cause of the last failed save.
    const ErrorInfo &ultimoErro() const { return m_erro; }

private:
    bool falha(const ErrorInfo &erro);

    QString m_tabela;
    QString m_caption;
    ErrorInfo m_erro;
    bool m_codigoExistente = false;
};

} // namespace wk
