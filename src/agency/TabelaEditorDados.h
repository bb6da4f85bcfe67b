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
// value is a bound parameter. The table's UNIQUE index on `Codigo` settles two
// workstations that add the same new code: the later save fails.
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

    // The save: the row that holds `codigo` is updated in place, or a row is
    // added with it (whatever the mode); `Descricao` is written first, then
    // `campos` in their order, then `Utilizador` (the session's user) and
    // `DataSys` (the server's time). No transaction surrounds it. When the
    // row is written, one general-log entry follows: "TB", `modo`, the code,
    // the description and the caption. False, with the cause in
    // ultimoErro(), when any step fails; nothing is then logged.
    bool Grava(const QString &modo, const QString &codigo, const QString &descricao, const QList<Campo> &campos);

    // A confirmed deletion: the log entry "E" with the code and description
    // as the list shows them, then the row with this record number is
    // deleted. Returns whether a row was deleted.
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
};

} // namespace wk
