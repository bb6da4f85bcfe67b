/*
 * Creates folders under a tight umask and removes group and other permissions from existing
 * entries. Modes and owners are read with lstat, which describes a link itself and not its target.
 */
#include "platform/PrivateFiles.h"

#include "platform/ProgramInfo.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace wk {

PrivateFiles::Umask::Umask() : m_previous(::umask(077)) {}

PrivateFiles::Umask::~Umask()
{
    ::umask(m_previous);
}

bool PrivateFiles::makeFolder(const QString &path)
{
    Umask guard;
    return QDir().mkpath(path);
}

bool PrivateFiles::narrow(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0)
        return errno == ENOENT;
    // chmod follows links, so going on here would change the target's mode.
    if (S_ISLNK(info.st_mode))
        return true;
    // 0644 leaves 044 and goes on; 0600 leaves 0 and needs no change.
    if ((info.st_mode & 077) == 0)
        return true;
    if (info.st_uid != ::geteuid())
        return false;
    const mode_t wanted = S_ISDIR(info.st_mode) ? 0700 : 0600;
    return ::chmod(native.constData(), wanted) == 0;
}

bool PrivateFiles::narrowFolder(const QString &path)
{
    bool ok = narrow(path);
    const QDir dir(path);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    // narrow stands left of && so that an earlier failure does not keep the remaining files from
    // being narrowed.
    for (const QString &file : files)
        ok = narrow(dir.filePath(file)) && ok;
    return ok;
}

QString PrivateFiles::temporaryFolder()
{
    const QString path = QDir(QDir::tempPath())
                             .filePath(ProgramInfo::fileName() + QLatin1Char('-') + QString::number(::geteuid()));
    const QByteArray native = QFile::encodeName(path);
    {
        Umask guard;
        // EEXIST is accepted because the folder may remain from an earlier run; the checks below
        // then decide whether it can be used.
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return {};
    }
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return {};
    if ((info.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return {};
    return path;
}

} // namespace wk
