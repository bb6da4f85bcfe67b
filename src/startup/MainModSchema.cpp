/*
 * Schema helpers that ask whether a column or table exists and add a column, plus a formatter for
 * times. The schema calls check that the caller's connection is open, then hand the work to
 * ServerCatalog, so false can also mean that nothing was asked of the server.
 */
#include "startup/MainMod.h"

#include "common/EDiv.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerCatalog.h"
#include "startup/SqlColumnDefinition.h"

#include <QStringList>

namespace wk {

// Joins hours and minutes; nothing is put between them.
const QString MainMod::kSeparadorHoraMinuto;

bool MainMod::ExisteColuna_bln(Connection &conn, const QString &strTabela, const QString &strColuna)
{
    if (!conn.isOpen())
        return false;
    return ServerCatalog::columnExists(conn, strTabela, strColuna);
}

bool MainMod::ExisteTabela_bln(Connection &conn, const QString &strTabela)
{
    if (!conn.isOpen())
        return false;
    return ServerCatalog::tableExists(conn, strTabela);
}

bool MainMod::AdicionaColuna(Connection &conn, const QString &strTabela, const QString &strColuna,
                             const QString &strDefinicao)
{
    if (!conn.isOpen())
        return false;
    ColumnSpec column;
    // A definition that cannot be parsed stops here, before the server is touched.
    if (!SqlColumnDefinition::parse(strColuna, strDefinicao, &column))
        return false;
    return ServerCatalog::addColumn(conn, strTabela, column);
}

QVariant MainMod::FormataHoraMinuto(const QString &strHora)
{
    const QStringList pieces = strHora.split(u':');
    // Without a colon the result is an invalid QVariant. Further pieces are ignored: "9:5:30" uses
    // only "9" and "5".
    if (pieces.size() < 2)
        return {};
    return EDiv::Zerar(pieces[0], 2) + kSeparadorHoraMinuto + EDiv::Zerar(pieces[1], 2);
}

} // namespace wk
