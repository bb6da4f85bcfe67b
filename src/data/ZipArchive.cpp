/*
 * Wraps libzip for three jobs: packing one file, reading one entry into memory and unpacking a
 * whole archive into a folder. Each call opens the archive by path and lets go of it before
 * returning, so no state is kept between calls. Failures come back as false with a text in the
 * optional error string. Extraction passes each entry name through the path check first and uses
 * only the cleaned relative path it returns.
 */
#include "data/ZipArchive.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <zip.h>

#include <memory>

namespace wk {

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// When zip_open fails there is no archive to ask for the message, so one is made from the bare
// code. The text is copied before zip_error_fini, which may release the string it came from.
QString zipErrorText(int code)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    return text;
}

} // namespace

bool ZipArchive::createWithFile(const QString &archivePath, const QString &filePath, QString *error)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        setError(error, zipErrorText(code));
        return false;
    }
    // The source only names the file, from offset 0 to its end (-1). Its content is read in
    // zip_close, so the file must stay in place until then.
    zip_source_t *source = zip_source_file(archive, QFile::encodeName(filePath).constData(), 0, -1);
    const QByteArray entry = QFileInfo(filePath).fileName().toUtf8();
    if (!source || zip_file_add(archive, entry.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        setError(error, QString::fromUtf8(zip_strerror(archive)));
        // The archive takes over the source only when zip_file_add succeeds; after a failed add it
        // still has to be freed here.
        if (source)
            zip_source_free(source);
        zip_discard(archive);
        return false;
    }
    // The archive is written at this point. A failed zip_close leaves the handle open, hence the
    // discard after the message is taken.
    if (zip_close(archive) != 0) {
        setError(error, QString::fromUtf8(zip_strerror(archive)));
        zip_discard(archive);
        return false;
    }
    return true;
}

QString ZipArchive::safeEntryPath(const QString &entryName)
{
    QString name = entryName;
    // Done before the tests, so that "..\x" is seen as a ".." step and "\x" as an absolute path.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || (name.size() >= 2 && name.at(1) == QLatin1Char(':')))
        return {};
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (part == QLatin1String(".."))
            return {};
    }
    // Empty and "." steps are dropped: "a//./b.txt" becomes "a/b.txt". A name made only of such
    // steps ends up empty, which callers take as refused.
    QStringList kept;
    for (const QString &part : parts) {
        if (part != QLatin1String("."))
            kept << part;
    }
    return kept.join(QLatin1Char('/'));
}

bool ZipArchive::readEntry(const QString &archivePath, const QString &entryName, QByteArray *data,
                           qint64 maxBytes, QString *error)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &code);
    if (!archive) {
        setError(error, zipErrorText(code));
        return false;
    }
    // Discards the archive on every way out; it was opened for reading, so there is nothing to
    // write back.
    const std::unique_ptr<zip_t, decltype(&zip_discard)> guard(archive, &zip_discard);
    zip_file_t *entry = zip_fopen(archive, entryName.toUtf8().constData(), 0);
    if (!entry) {
        setError(error, QString::fromUtf8(zip_strerror(archive)));
        return false;
    }
    data->clear();
    bool ok = true;
    char buffer[65536];
    while (ok) {
        const zip_int64_t n = zip_fread(entry, buffer, sizeof buffer);
        // Counts the bytes really unpacked, and before they are appended, so data does not grow
        // past maxBytes; an entry of exactly that size still passes. On failure data keeps what
        // was read so far.
        if (n < 0 || data->size() + n > maxBytes)
            ok = false;
        else if (n == 0)
            break;
        else
            data->append(buffer, qsizetype(n));
    }
    zip_fclose(entry);
    if (!ok)
        setError(error, QStringLiteral("cannot read ") + entryName);
    return ok;
}

bool ZipArchive::extractAll(const QString &archivePath, const QString &folder, QStringList *extracted,
                            QStringList *refused, QString *error)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &code);
    if (!archive) {
        setError(error, zipErrorText(code));
        return false;
    }
    const std::unique_ptr<zip_t, decltype(&zip_discard)> guard(archive, &zip_discard);
    const QDir target(folder);
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *raw = zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        if (name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\')))
            continue; // a folder entry: folders are made for the files in them
        const QString relative = safeEntryPath(name);
        if (relative.isEmpty()) {
            if (refused)
                *refused << name;
            continue;
        }
        const QString path = target.absoluteFilePath(relative);
        if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
            setError(error, QStringLiteral("cannot create the folder of ") + path);
            return false;
        }
        zip_file_t *entry = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!entry) {
            setError(error, QString::fromUtf8(zip_strerror(archive)));
            return false;
        }
        // QSaveFile writes beside the target and replaces it only in commit(). Returning before
        // that drops the partial file, while files finished in earlier rounds stay.
        QSaveFile out(path);
        bool ok = out.open(QIODevice::WriteOnly);
        char buffer[65536];
        while (ok) {
            const zip_int64_t n = zip_fread(entry, buffer, sizeof buffer);
            if (n < 0)
                ok = false;
            else if (n == 0)
                break;
            else
                ok = out.write(buffer, n) == n;
        }
        // Closed before the result is tested, so the failing path releases the entry too.
        zip_fclose(entry);
        if (!ok || !out.commit()) {
            setError(error, QStringLiteral("cannot write ") + path);
            return false;
        }
        if (extracted)
            *extracted << relative;
    }
    return true;
}

} // namespace wk
