/*
 * Answers the type of a column from a per-table cache, which the first question about a table
 * fills from the server's catalogue and later ones on the same object reuse.
 */
#include "print/layout/TiposColunasLayout.h"

#include "platform/db/CatalogColumn.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerCatalog.h"

#include <QList>

namespace wk {

TiposColunasLayout::TiposColunasLayout(Connection &conn, const QString &tabela)
    : m_conn(conn), m_tabela(tabela.trimmed())
{
}

ExpressaoLayout::Tipo TiposColunasLayout::operator()(const QString &tabela, const QString &coluna)
{
    const QString nome = (tabela.isEmpty() ? m_tabela : tabela).toUpper();
    auto lida = m_tipos.find(nome);
    if (lida == m_tipos.end()) {
        QHash<QString, ExpressaoLayout::Tipo> tipos;
        QList<CatalogColumn> colunas;
        if (!nome.isEmpty() && !nome.contains(u'.') && ServerCatalog::tableColumns(m_conn, nome, &colunas)) {
            for (const CatalogColumn &c : colunas)
                tipos.insert(c.name.toUpper(), ExpressaoLayout::tipoDoCatalogo(c));
        }
        // A table that cannot be read is no failure of the print.
        m_conn.clearError();
        // The map is stored even when empty, so a qualified or unreadable table is tried once and
        // then answers Desconhecido from the cache.
        lida = m_tipos.insert(nome, tipos);
    }
    return lida->value(coluna.toUpper(), ExpressaoLayout::Tipo::Desconhecido);
}

} // namespace wk
