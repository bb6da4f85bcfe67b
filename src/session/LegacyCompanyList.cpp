/*
 * Chooses the reader for a legacy company list and supplies the row order readers have to keep.
 * open asks the installed factory first and otherwise builds the mdbtools reader on the folder's
 * file.
 */
#include "session/LegacyCompanyList.h"

#include "session/MdbLegacyCompanyList.h"

#include <QDir>

#include <algorithm>

namespace wk {

const QString LegacyCompanyList::kFileName = QStringLiteral("Empresas.mdb");

namespace {

LegacyCompanyList::Factory &factory()
{
    // Built on first use, so setFactory works even when called during static initialisation.
    static LegacyCompanyList::Factory f;
    return f;
}

} // namespace

LegacyCompanyList::~LegacyCompanyList() = default;

std::unique_ptr<LegacyCompanyList> LegacyCompanyList::open(const QString &folder)
{
    // An installed factory's result is passed on as it is, null included; Importar then reports 0
    // entries.
    if (factory())
        return factory()(folder);
    return std::make_unique<MdbLegacyCompanyList>(QDir(folder).filePath(kFileName));
}

void LegacyCompanyList::setFactory(Factory f)
{
    factory() = std::move(f);
}

void LegacyCompanyList::sortByServer(QList<Row> &rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        // Two Nulls compare as equal, as a strict ordering requires, and the stable sort then
        // keeps them in file order.
        if (a.server.isNull() || b.server.isNull())
            return a.server.isNull() && !b.server.isNull();
        return a.server.toString().compare(b.server.toString(), Qt::CaseInsensitive) < 0;
    });
}

} // namespace wk
