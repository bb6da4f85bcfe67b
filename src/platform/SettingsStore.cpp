#include "platform/SettingsStore.h"

#include "platform/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVariant>

namespace wk {

const QString SettingsStore::kProgramArea = QStringLiteral("WKelmNavlor");
const QString SettingsStore::kFamilyArea = QStringLiteral("WKelmGest");
const QString SettingsStore::kMailArea = QStringLiteral("WKelmBus");

namespace {

QMutex &storeMutex()
{
    static QMutex mutex;
    return mutex;
}

// Root folder chosen with setRootFolder; empty while none was chosen.
QString &rootOverride()
{
    static QString folder;
    return folder;
}

// The root folder; the caller holds storeMutex().
QString currentRoot()
{
    if (!rootOverride().isEmpty())
        return rootOverride();
    const QString fromEnvironment = qEnvironmentVariable("WK_SETTINGS_ROOT");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QLatin1String("/WKelmNavlor");
}

// QSettings reads "/" and "\" in a key as group separators, so both are
// written as %XX escapes (and "%" itself, to keep the escape unambiguous).
QString encodeName(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar ch : name) {
        if (ch == u'%')
            out += QLatin1String("%25");
        else if (ch == u'/')
            out += QLatin1String("%2F");
        else if (ch == u'\\')
            out += QLatin1String("%5C");
        else
            out += ch;
    }
    return out;
}

QString decodeName(const QString &stored)
{
    QString out;
    out.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (stored.at(i) == u'%' && i + 2 < stored.size()) {
            const QStringView code = QStringView(stored).mid(i + 1, 2);
            if (code.compare(QLatin1String("25"), Qt::CaseInsensitive) == 0) {
                out += u'%';
                i += 2;
                continue;
            }
            if (code.compare(QLatin1String("2F"), Qt::CaseInsensitive) == 0) {
                out += u'/';
                i += 2;
                continue;
            }
            if (code.compare(QLatin1String("5C"), Qt::CaseInsensitive) == 0) {
                out += u'\\';
                i += 2;
                continue;
            }
        }
        out += stored.at(i);
    }
    return out;
}

// An area becomes one file name: path separators and a leading dot are
// escaped so that no area name can point outside the root folder.
QString areaFileBase(const QString &area)
{
    QString base = encodeName(area);
    if (base.startsWith(u'.'))
        base.replace(0, 1, QLatin1String("%2E"));
    return base;
}

// The INI file of an area. Area names are compared without regard to case,
// so an existing file whose name differs only in case is reused.
QString areaFile(const QString &root, const QString &area)
{
    const QString base = areaFileBase(area);
    const QString exact = root + u'/' + base + QLatin1String(".ini");
    if (QFileInfo::exists(exact))
        return exact;
    const QDir dir(root);
    const QStringList files = dir.entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        if (QFileInfo(file).completeBaseName().compare(base, Qt::CaseInsensitive) == 0)
            return dir.filePath(file);
    }
    return exact;
}

// Finds `name` among stored (encoded) names without regard to case; returns
// the stored spelling, or an empty text when it is missing.
QString findStored(const QStringList &stored, const QString &name)
{
    for (const QString &candidate : stored) {
        if (decodeName(candidate).compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return {};
}

QString toText(const QVariant &value)
{
    // A hand-edited value holding commas comes back as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.toString();
}

// Stored name of a section (empty section: the top level, always there), or
// empty when it is missing; `found` tells the two apart.
QString storedSection(QSettings &settings, const QString &section, bool *found)
{
    if (section.isEmpty()) {
        *found = true;
        return {};
    }
    const QString stored = findStored(settings.childGroups(), section);
    *found = !stored.isEmpty();
    return stored;
}

// Full key of a value in a section, or empty when it is missing.
QString storedKey(QSettings &settings, const QString &section, const QString &name)
{
    if (name.isEmpty())
        return {};
    bool found = false;
    const QString group = storedSection(settings, section, &found);
    if (!found)
        return {};
    settings.beginGroup(group);
    const QString key = findStored(settings.childKeys(), name);
    settings.endGroup();
    if (key.isEmpty())
        return {};
    return group.isEmpty() ? key : group + u'/' + key;
}

QString &lastErrorText()
{
    static thread_local QString text;
    return text;
}

bool failWrite(const QString &text)
{
    lastErrorText() = text;
    return false;
}

// The root folder, made private (0700) when it is missing and narrowed when
// this user made it earlier with a wider mode; the caller holds storeMutex().
bool preparePrivateRoot(const QString &root)
{
    if (!PrivateFiles::makeFolder(root))
        return failWrite(QStringLiteral("Não foi possível criar a pasta de configurações %1.").arg(root));
    PrivateFiles::narrowFolder(root);
    return true;
}

// Whether the file on disk holds every value `settings` holds. A write cut
// short (a full disk) can leave sync() without an error; QSettings keeps the
// file's contents in memory, so the check reads a copy of the file under a
// name of its own.
bool writtenWhole(const QSettings &settings)
{
    QTemporaryDir scratch(QFileInfo(settings.fileName()).absolutePath() + QLatin1String("/.verificacao-XXXXXX"));
    if (!scratch.isValid())
        return false;
    const QString copy = scratch.filePath(QStringLiteral("copia.ini"));
    if (QFileInfo::exists(settings.fileName()) && !QFile::copy(settings.fileName(), copy))
        return false;
    const QSettings onDisk(copy, QSettings::IniFormat);
    if (onDisk.status() != QSettings::NoError)
        return false;
    const QStringList keys = settings.allKeys();
    if (onDisk.allKeys().size() != keys.size())
        return false;
    for (const QString &key : keys) {
        if (onDisk.value(key) != settings.value(key))
            return false;
    }
    return true;
}

// Writes the pending changes under the private umask (QSettings writes a new
// file and renames it over the old one) and checks the result.
bool syncChecked(QSettings &settings)
{
    {
        PrivateFiles::Umask guard;
        settings.sync();
    }
    if (settings.status() != QSettings::NoError || !writtenWhole(settings))
        return failWrite(QStringLiteral("Não foi possível gravar as configurações em %1.").arg(settings.fileName()));
    lastErrorText().clear();
    return true;
}

} // namespace

QString SettingsStore::lastError()
{
    return lastErrorText();
}

QString SettingsStore::rootFolder()
{
    QMutexLocker lock(&storeMutex());
    return currentRoot();
}

void SettingsStore::setRootFolder(const QString &folder)
{
    QMutexLocker lock(&storeMutex());
    rootOverride() = folder;
}

QString SettingsStore::value(const QString &area, const QString &section, const QString &name,
                             const QString &defaultValue)
{
    QMutexLocker lock(&storeMutex());
    QSettings settings(areaFile(currentRoot(), area), QSettings::IniFormat);
    const QString key = storedKey(settings, section, name);
    if (key.isEmpty())
        return defaultValue;
    return toText(settings.value(key));
}

bool SettingsStore::contains(const QString &area, const QString &section, const QString &name)
{
    QMutexLocker lock(&storeMutex());
    QSettings settings(areaFile(currentRoot(), area), QSettings::IniFormat);
    return !storedKey(settings, section, name).isEmpty();
}

bool SettingsStore::setValue(const QString &area, const QString &section, const QString &name,
                             const QString &value)
{
    // A value needs a name; QSettings would drop it with a warning.
    if (name.isEmpty())
        return failWrite(QStringLiteral("Falta o nome da configuração."));
    QMutexLocker lock(&storeMutex());
    if (!preparePrivateRoot(currentRoot()))
        return false;
    QSettings settings(areaFile(currentRoot(), area), QSettings::IniFormat);
    QString key = storedKey(settings, section, name);
    if (key.isEmpty()) {
        // New value: keep the section's stored spelling when it exists.
        bool found = false;
        QString group = storedSection(settings, section, &found);
        if (!found)
            group = encodeName(section);
        key = group.isEmpty() ? encodeName(name) : group + u'/' + encodeName(name);
    }
    settings.setValue(key, value);
    return syncChecked(settings);
}

bool SettingsStore::removeValue(const QString &area, const QString &section, const QString &name)
{
    QMutexLocker lock(&storeMutex());
    QSettings settings(areaFile(currentRoot(), area), QSettings::IniFormat);
    // An empty key given to QSettings::remove would remove the whole group;
    // storedKey never returns one for a missing value.
    const QString key = storedKey(settings, section, name);
    if (key.isEmpty())
        return true;
    settings.remove(key);
    return syncChecked(settings);
}

bool SettingsStore::removeSection(const QString &area, const QString &section)
{
    QMutexLocker lock(&storeMutex());
    QSettings settings(areaFile(currentRoot(), area), QSettings::IniFormat);
    if (section.isEmpty()) {
        // The top level: its own values only, never the named sections.
        for (const QString &key : settings.childKeys())
            settings.remove(key);
    } else {
        bool found = false;
        const QString group = storedSection(settings, section, &found);
        if (!found)
            return true;
        settings.remove(group);
    }
    return syncChecked(settings);
}

QStringList SettingsStore::valueNames(const QString &area, const QString &section)
{
    QMutexLocker lock(&storeMutex());
    QSettings settings(areaFile(currentRoot(), area), QSettings::IniFormat);
    bool found = false;
    const QString group = storedSection(settings, section, &found);
    if (!found)
        return {};
    settings.beginGroup(group);
    QStringList names;
    for (const QString &key : settings.childKeys())
        names << decodeName(key);
    settings.endGroup();
    return names;
}

QStringList SettingsStore::sectionNames(const QString &area)
{
    QMutexLocker lock(&storeMutex());
    QSettings settings(areaFile(currentRoot(), area), QSettings::IniFormat);
    QStringList names;
    for (const QString &group : settings.childGroups())
        names << decodeName(group);
    return names;
}

} // namespace wk
