#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace wk {

// Standard zip archives (libzip) for the files kept in database fields.
class ZipArchive
{
public:
    // Writes a new archive at archivePath holding filePath under its bare
    // name. False with *error on failure.
    static bool createWithFile(const QString &archivePath, const QString &filePath, QString *error = nullptr);
    // Extracts every file entry of the archive into folder (sub-folders of
    // the entries inside it are created). An entry whose name would leave the
    // folder (an absolute path, a drive, a ".." step) is refused and not
    // written; its name goes to *refused. Each file is written whole under a
    // new name and then moved into place, so a link already lying at the
    // name is replaced, never followed. The names written go to *extracted.
    // False when the archive cannot be read or a file cannot be written.
    static bool extractAll(const QString &archivePath, const QString &folder, QStringList *extracted = nullptr,
                           QStringList *refused = nullptr, QString *error = nullptr);
    // The content of one entry, by its exact name. False with *error when the
    // archive cannot be read, the entry is missing or it would unpack to more
    // than maxBytes.
    static bool readEntry(const QString &archivePath, const QString &entryName, QByteArray *data,
                          qint64 maxBytes, QString *error = nullptr);
    // The entry name as a relative path inside the target folder, or empty
    // when it would leave the folder.
    static QString safeEntryPath(const QString &entryName);
};

} // namespace wk
