#pragma once

#include <QString>
#include <QStringList>

namespace wk {

class ErrorInfo;
class SqlDialect;

// The free description (Descricao) of one ship-ledger entry, read and
// rewritten by its NumRegisto on connPrincipal; no other column is touched,
// so the entry's signature stays as it was.
class MovNaviosOBSData
{
public:
    // The entry's description; empty when there is no such entry (or it
    // cannot be read).
    static QString Le(qint64 numRegisto);
    // Rewrites the entry's description (no row for an entry that is gone).
    // False, with the cause in *erro, when the update fails.
    static bool Grava(qint64 numRegisto, const QString &descricao, ErrorInfo *erro = nullptr);

    // The statements of the read and the rewrite in the engine's dialect, for
    // the check that they prepare on a company the program made.
    static QStringList Instrucoes(const SqlDialect &dialecto);
};

} // namespace wk
