#pragma once

#include "session/LegacyCompanyList.h"
#include "session/ServerList.h"

#include <QList>
#include <QString>

namespace wk {

// Fills the server list from the legacy company list when no server is
// configured: the company selection runs it when its refresh finds no entry
// and the command line names a folder.
class LegacyCompanyImport
{
public:
    // The folder the command line names. An absolute path ("/srv/firmas x")
    // is taken up to its first blank. Otherwise the old drive rule builds
    // "<first character>:" + the text from its third character, up to its
    // first blank ("C:\Dados\Firmas x" and "C \Dados\Firmas" both give
    // "C:\Dados\Firmas"); this system has one root, so the drive letter is
    // dropped and the backslashes become slashes: "/Dados/Firmas". A blank
    // command line gives an empty text.
    static QString pasta(const QString &commandLine);

    // The entries the rows give, numbered from 1 in the rows' order: a row
    // whose Server is not Null and, upper-cased, differs from the last taken
    // row's (empty before the first) becomes "Servidor" = Server, "Login" = UID, "Password" = PWD unscrambled
    // (EDiv::Decrypt) and enciphered as the list keeps it, "TipoAutenticacao"
    // = "SQL".
    static QList<ServerList::Entry> Ler(const QList<LegacyCompanyList::Row> &rows);

    // Reads the list in the folder (LegacyCompanyList::open) and writes the
    // entries of its rows (Ler). Entries above the last one written are left
    // as they are. A failure of the reader ends the import after the rows it
    // gave. Returns the number of entries written.
    static int Importar(const QString &folder);
};

} // namespace wk
