/*
 * Keeps one process-wide table of routines, all stored in the form that takes parameters. A plain
 * routine is wrapped when added, and plain values are wrapped when a routine found by find() is
 * called, so one map serves both kinds. The maps are read and written under the registry's mutex;
 * lookups hand out a copy that runs after it is released.
 */
#include "platform/db/StoredProcedures.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace wk {

namespace {

struct Registry
{
    QMutex mutex;
    QHash<QString, StoredProcedures::ParameterRoutine> routines; // by lower-case name
    QHash<QString, QString> names;                               // lower-case -> as registered
};

Registry &registry()
{
    // Built on first use, so registering from another file's static initialiser works.
    static Registry r;
    return r;
}

} // namespace

void StoredProcedures::add(const QString &name, Routine routine)
{
    // A plain routine receives the values of the inputs.
    add(name, ParameterRoutine([routine = std::move(routine)](Connection &connection, Parameters &params,
                                                                 Result *result) {
        // Output parameters stay as the caller passed them, since a plain routine sees only
        // values.
        return routine(connection, inputValues(params), result);
    }));
}

void StoredProcedures::add(const QString &name, ParameterRoutine routine)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    const QString key = name.toLower();
    // Both maps change under one lock, so names() matches the routines.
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
    ParameterRoutine routine = findWithParameters(name);
    if (!routine)
        return {};
    // Plain values reach the routine as inputs.
    return [routine = std::move(routine)](Connection &connection, const QVariantList &values, Result *result) {
        // The list is local to the call, so anything written to it is dropped.
        Parameters params;
        for (const QVariant &value : values)
            params.append({QString(), Direction::Input, value});
        return routine(connection, params, result);
    };
}

StoredProcedures::ParameterRoutine StoredProcedures::findWithParameters(const QString &name)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    // An unknown name gives an empty function, which callers must test before calling.
    return r.routines.value(name.toLower());
}

QVariantList StoredProcedures::inputValues(const Parameters &params)
{
    QVariantList values;
    for (const Parameter &param : params) {
        if (param.isInput())
            values.append(param.value);
    }
    return values;
}

QStringList StoredProcedures::names()
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    QStringList list = r.names.values();
    // QHash has no fixed order.
    list.sort(Qt::CaseInsensitive);
    return list;
}

} // namespace wk
