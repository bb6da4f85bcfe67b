#pragma once

#include <QString>

namespace wk {

class ErrorInfo;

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
};

} // namespace wk
