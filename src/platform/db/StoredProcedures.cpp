#include "platform/db/StoredProcedures.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace wk {

namespace {

struct Registry
{
    QMutex mutex;
    QHash<QString, StoredProcedures::Routine> routines; // by lower-case name
    QHash<QString, QString> names;                      // lower-case -> as registered
};

Registry &registry()
{
    static Registry r;
    return r;
}

} // namespace

void StoredProcedures::add(const QString &name, Routine routine)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    const QString key = name.toLower();
    r.routines.insert(key, std::move(routine));
    r.names.insert(key, name);
}

void StoredProcedures::remove(const QString &name)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    r.routines.remove(name.toLower());
    r.names.remove(name.toLower());
}

bool StoredProcedures::contains(const QString &name)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    return r.routines.contains(name.toLower());
}

StoredProcedures::Routine StoredProcedures::find(const QString &name)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    return r.routines.value(name.toLower());
}

QStringList StoredProcedures::names()
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    QStringList list = r.names.values();
    list.sort(Qt::CaseInsensitive);
    return list;
}

} // namespace wk
