#include "platform/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QtGlobal>

namespace wk {

namespace {

// Lock file names cannot leave their folder.
QString safeFileName(QString name)
{
    name.replace(u'/', u'_');
    name.replace(u'\\', u'_');
    if (name.isEmpty() || name.startsWith(u'.'))
        name.prepend(u'_');
    return name;
}

QString lockPath(const QString &name, const QString &folder)
{
    if (!folder.isEmpty())
        return QDir(folder).filePath(safeFileName(name) + QLatin1String(".lock"));
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return QDir(runtime).filePath(safeFileName(name) + QLatin1String(".lock"));
    // The temporary folder is shared by all users: the user's name keeps one
    // user's instance from refusing another's.
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    return QDir(QDir::tempPath())
        .filePath(safeFileName(name + u'-' + user) + QLatin1String(".lock"));
}

} // namespace

SingleInstance::SingleInstance(const QString &name, const QString &folder)
    : m_path(lockPath(name, folder))
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryAcquire()
{
    if (isAcquired())
        return true;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    auto lock = std::make_unique<QLockFile>(m_path);
    // Only a dead holder makes the lock stale. By default QLockFile also treats
    // a lock older than 30 seconds as stale; the native file lock still guards
    // a live holder on local disks, but not where native locks are missing.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (lock->error() != QLockFile::LockFailedError)
            qWarning("Cannot create the lock file %s", qPrintable(m_path));
        return false;
    }
    m_lock = std::move(lock);
    return true;
}

bool SingleInstance::isAcquired() const
{
    return m_lock && m_lock->isLocked();
}

} // namespace wk
