/*
 * Turns the folder named on a command line into a path, reads the legacy company rows found there
 * and writes them as numbered server entries. Importar drives the work: it opens the reader,
 * passes the rows to Ler, which filters and converts them without writing, and then stores each
 * entry. Ler drops repeated servers by looking at neighbours, so it counts on rows ordered by
 * server.
 */
#include "session/LegacyCompanyImport.h"

#include "common/EDiv.h"

namespace wk {

QString LegacyCompanyImport::pasta(const QString &commandLine)
{
    const QString line = commandLine.trimmed();
    if (line.isEmpty())
        return {};
    if (line.startsWith(u'/'))
        return line.section(u' ', 0, 0);
    // The old rule: drive letter, ":", then the text from the third character.
    QString folder = line.left(1) + QLatin1Char(':') + line.mid(2);
    const qsizetype blank = folder.indexOf(u' ');
    if (blank >= 0)
        folder.truncate(blank);
    // Drops the drive letter and colon. "C:Dados" leaves "Dados" and gets its slash below; a lone
    // "C" leaves nothing and ends as "/".
    QString path = folder.mid(2);
    path.replace(u'\\', u'/');
    if (!path.startsWith(u'/'))
        path.prepend(u'/');
    return path;
}

QList<ServerList::Entry> LegacyCompanyImport::Ler(const QList<LegacyCompanyList::Row> &rows)
{
    QList<ServerList::Entry> entries;
    QString last;
    for (const LegacyCompanyList::Row &row : rows) {
        if (row.server.isNull())
            continue;
        const QString server = row.server.toString();
        // Compared with the last taken row alone: "A", "a", "B" gives two entries, but unsorted
        // "A", "B", "A" would give three. As the comparison starts from an empty text, leading
        // rows with an empty server are skipped too.
        if (server.toUpper() == last.toUpper())
            continue;
        last = server;
        ServerList::Entry entry;
        // Counted from the entries taken so far, so skipped rows leave no gaps in the numbers.
        entry.number = int(entries.size()) + 1;
        entry.servidor = server;
        entry.login = row.uid.toString();
        entry.password = ServerList::encipher(EDiv::instance().Decrypt(row.pwd.toString()));
        entry.tipoAutenticacao = QStringLiteral("SQL");
        entries.append(entry);
    }
    return entries;
}

int LegacyCompanyImport::Importar(const QString &folder)
{
    std::unique_ptr<LegacyCompanyList> list = LegacyCompanyList::open(folder);
    if (!list)
        return 0;
    QList<LegacyCompanyList::Row> rows;
    list->rows(rows); // after a failure, the rows read before it
    const QList<ServerList::Entry> entries = Ler(rows);
    for (const ServerList::Entry &entry : entries)
        ServerList::writeEntry(entry.number, entry);
    return int(entries.size());
}

} // namespace wk
