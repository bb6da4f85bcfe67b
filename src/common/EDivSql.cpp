/*
 * Builds parameterised INSERT and UPDATE statements, reads single fields, and moves blobs between
 * database fields, files and a picture label. Statement values pass through parameterFor, which
 * sorts them by kind before they are bound. Blob transfers choose between whole values and chunks
 * by size, and report file trouble by throwing FileFieldError. The picture loader catches that
 * error itself and leaves the label as it was.
 */
#include "common/EDiv.h"

#include "common/BlobField.h"
#include "common/FileFieldError.h"
#include "common/RecordsetBlobField.h"
#include "platform/Ansi.h"
#include "platform/DateText.h"
#include "platform/PrivateFiles.h"
#include "platform/WaitCursor.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QTemporaryFile>

#include <stdexcept>

namespace wk {

namespace {

// The groups of values a statement treats alike; Other covers nulls as well as types that cannot
// be bound.
enum class Kind { Number, Boolean, Date, Text, Other };

Kind kindOf(const QVariant &v)
{
    // Nulls must go first, since a null variant can still carry the type of a number or a text.
    if (!v.isValid() || v.isNull())
        return Kind::Other;
    if (v.metaType() == QMetaType::fromType<Money>())
        return Kind::Number;
    switch (v.metaType().id()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return Kind::Number;
    case QMetaType::Bool:
        return Kind::Boolean;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return Kind::Date;
    case QMetaType::QString:
        return Kind::Text;
    default:
        return Kind::Other;
    }
}

// The short-date text of a date, with its time when it has one.
QString shortDate(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return DateText::toScreen(v.toDate());
    const QDateTime dt = v.toDateTime();
    // Midnight is taken to mean a date without a time, so a real 00:00:00 is not shown either.
    if (dt.time() == QTime(0, 0))
        return DateText::toScreen(dt.date());
    return DateText::toScreen(dt.date()) + QLatin1Char(' ') + dt.time().toString(QStringLiteral("HH:mm:ss"));
}

// The parameter for one value of the caller's list; a bool is written back
// as the 16-bit integer the statement binds. False for a value of no kind.
bool parameterFor(QVariant &value, QVariant *param)
{
    switch (kindOf(value)) {
    case Kind::Number:
    case Kind::Text:
        *param = value;
        return true;
    case Kind::Boolean:
        // True is stored as -1 and false as 0, and the caller's list holds that number afterwards
        // in place of the bool.
        value = QVariant::fromValue<short>(value.toBool() ? -1 : 0);
        *param = value;
        return true;
    case Kind::Date:
        *param = shortDate(value);
        return true;
    case Kind::Other:
        break;
    }
    return false;
}

// The mark of a failed read: a valid variant holding a null pointer. isValid() tells it from the
// invalid variant that stands for no row.
QVariant failed()
{
    return QVariant::fromValue(nullptr);
}

void openOrThrow(QFile &file, QIODevice::OpenMode mode)
{
    if (!file.open(mode)) {
        // A file that exists but does not open is an access error. A missing one opened with
        // WriteOnly points to its folder, since the open would have created the file itself.
        const long number = QFileInfo::exists(file.fileName()) ? ErrorInfo::kPathFileAccess
                            : (mode & QIODevice::WriteOnly) ? ErrorInfo::kPathNotFound
                                                            : ErrorInfo::kFileNotFound;
        throw FileFieldError(ErrorInfo(number, file.errorString(), file.fileName()));
    }
}

void writeOrThrow(QFile &file, const QByteArray &bytes)
{
    // A partial write counts as a failure too, as does the -1 that write() gives on an error.
    if (file.write(bytes) != bytes.size())
        throw FileFieldError(ErrorInfo(ErrorInfo::kPathFileAccess, file.errorString(), file.fileName()));
}

// A chunk of the field as the bytes that go to the file.
QByteArray bytesOf(const BlobField &fld, const QVariant &chunk)
{
    return fld.isBinary() ? chunk.toByteArray() : Ansi::fromUnicode(chunk.toString());
}

// Field to file, size not given: chunks until a read gives nothing or a chunk
// comes back short.
void writeUntilEnd(BlobField &fld, QFile &file)
{
    for (;;) {
        const QVariant chunk = fld.getChunk(EDiv::kBlobChunk);
        if (chunk.isNull())
            break;
        const QByteArray bytes = bytesOf(fld, chunk);
        writeOrThrow(file, bytes);
        // Counted in the units asked for, bytes for a binary field and characters for a text one.
        // The converted bytes could differ in number from the characters and end the loop at the
        // wrong place.
        const qint64 units = fld.isBinary() ? chunk.toByteArray().size() : chunk.toString().size();
        if (units < EDiv::kBlobChunk)
            break;
    }
}

// Field to file, size known: whole chunks, then the remainder.
void writeInChunks(BlobField &fld, QFile &file, qint64 size)
{
    qint64 offset = 0;
    while (offset != size) {
        // n is never more than what remains, so offset lands exactly on size and the != test ends
        // the loop. A size of two and a half chunks is read as two whole chunks and a half.
        const qint64 n = size - offset >= EDiv::kBlobChunk ? EDiv::kBlobChunk : size - offset;
        const QVariant chunk = fld.getChunk(n);
        offset += n;
        writeOrThrow(file, bytesOf(fld, chunk));
    }
}

} // namespace

// Entry 0 of both lists is unused; columns and values start at 1. With columns Nome and Ativo and
// the values "Ana" and true, the text ends in "(Nome,Ativo) VALUES (?,?)" and the parameters are
// "Ana" and -1.
SqlStatement EDiv::InsertSQL(const QString &Tabela, const QStringList &ACampos, QVariantList &AValores)
{
    SqlStatement statement;
    QStringList markers;
    for (qsizetype i = 1; i < AValores.size(); ++i) {
        QVariant param;
        if (parameterFor(AValores[i], &param)) {
            statement.params << param;
            markers << QStringLiteral("?");
        }
    }
    // The call with several arguments fills all places in one pass, so a "%2" inside a name is not
    // expanded.
    statement.text = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(Tabela.trimmed(), ACampos.mid(1).join(QLatin1Char(',')),
                              markers.join(QLatin1Char(',')));
    return statement;
}

// The column list sets the length, again from entry 1, and surplus values are ignored. sWhere
// follows the SET list directly, so it must bring its own WHERE keyword.
SqlStatement EDiv::UpdateSQL(const QString &Tabela, const QStringList &ACampos, QVariantList &AValores,
                             const QString &sWhere, const QVariantList &whereParams)
{
    SqlStatement statement;
    QStringList sets;
    for (qsizetype i = 1; i < ACampos.size(); ++i) {
        if (i >= AValores.size())
            throw std::invalid_argument("fewer values than columns");
        QVariant param;
        if (!parameterFor(AValores[i], &param)) {
            // Only a null value becomes Null in the row; a value of an unsupported type stops the
            // statement instead of silently clearing the column.
            if (AValores.at(i).isValid() && !AValores.at(i).isNull())
                throw std::invalid_argument("a value of no kind a statement can bind");
            param = QVariant(); // Null
        }
        statement.params << param;
        sets << ACampos.at(i) + QStringLiteral("=?");
    }
    statement.text = QStringLiteral("UPDATE %1 SET %2 %3").arg(Tabela, sets.join(QLatin1Char(',')), sWhere);
    // Markers are matched by position, so the values of the condition must come after those of the
    // SET list.
    statement.params << whereParams;
    return statement;
}

// Returns the field from the first row, an invalid variant when there is no row, and the mark from
// failed() when the query or the field cannot be read.
QVariant EDiv::GetFieldValue(Connection &ConnTEMP, const QString &strSQL, const QString &strField,
                             const QVariantList &params)
{
    // Pending events run before the query, so slots may change the program's state during this
    // call.
    QCoreApplication::processEvents();
    Recordset rs;
    if (!rs.open(ConnTEMP, strSQL, params, Recordset::Cursor::ForwardOnly))
        return failed();
    if (rs.isBOF() && rs.isEOF())
        return {};
    const QVariant v = rs.value(strField);
    if (!v.isValid())
        return failed();
    return v;
}

namespace {

std::function<void(const QString &)> &pictureWorkFileWatcher()
{
    // One watcher serves the whole program; setting another replaces it, and an empty function
    // turns it off.
    static std::function<void(const QString &)> watcher;
    return watcher;
}

} // namespace

void EDiv::setPictureWorkFileWatcher(std::function<void(const QString &path)> watcher)
{
    pictureWorkFileWatcher() = std::move(watcher);
}

// Shows a picture field in the label. No row clears the label, while a failed query, file or image
// load leaves the old picture standing. Unlike in UpdateSQL, the condition comes without the WHERE
// keyword, and a blank one selects the whole table, of which the first row is used.
void EDiv::GetImagemFromTable(QLabel *ctrlPicture, Connection &ConnDB, const QString &strTable,
                              const QString &strField, const QString &sqlWHERE, const QVariantList &params)
{
    if (!ctrlPicture)
        return;
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(strField, strTable);
    if (!sqlWHERE.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + sqlWHERE.trimmed();
    Recordset rs;
    if (!rs.open(ConnDB, sql, params, Recordset::Cursor::ForwardOnly))
        return;
    WaitCursor wait;
    if (rs.isEOF()) {
        ctrlPicture->setPixmap(QPixmap());
        return;
    }
    // The user's own work file, never a shared name: made 0600 in the
    // private folder and removed when this ends.
    const QString folder = PrivateFiles::temporaryFolder();
    if (folder.isEmpty())
        return;
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("imagem-XXXXXX.bin")));
    if (!file.open())
        return;
    try {
        RecordsetBlobField field(rs, strField, BlobField::adLongVarBinary);
        constexpr qint64 kPictureChunk = 2048;
        const qint64 size = field.actualSize();
        // The odd part is read first so that the rest is whole chunks: 5000 bytes are read as 904,
        // then twice 2048.
        const QVariant first = field.getChunk(size % kPictureChunk);
        if (!first.isNull())
            writeOrThrow(file, first.toByteArray());
        for (qint64 i = 0; i < size / kPictureChunk; ++i) {
            writeOrThrow(file, field.getChunk(kPictureChunk).toByteArray());
            QCoreApplication::processEvents();
        }
        // The image is loaded by file name through another handle, so buffered bytes must have
        // reached the file first.
        if (!file.flush())
            return;
    } catch (const FileFieldError &) {
        return;
    }
    // Called while the work file still exists, complete and not yet loaded.
    if (pictureWorkFileWatcher())
        pictureWorkFileWatcher()(file.fileName());
    QPixmap picture;
    if (picture.load(file.fileName()))
        ctrlPicture->setPixmap(picture);
}

// A FieldSize of -1 means the size is unknown and reads until the field ends. A size above
// Threshold goes in chunks, and any other is taken as one value, where a null leaves an empty
// file.
void EDiv::BlobToFile(BlobField &fld, const QString &FName, qint64 FieldSize, qint64 Threshold)
{
    const bool handled = fld.isText() || fld.isBinary();
    QFile file(FName);
    // Another type leaves an existing file as it was.
    openOrThrow(file, handled ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::Append);
    if (!handled)
        return;
    if (FieldSize == -1) {
        writeUntilEnd(fld, file);
    } else if (FieldSize > Threshold) {
        writeInChunks(fld, file, FieldSize);
    } else {
        const QVariant whole = fld.value();
        if (!whole.isNull())
            writeOrThrow(file, bytesOf(fld, whole));
    }
    file.close();
}

void EDiv::FileToBlob(const QString &FName, BlobField &fld, qint64 Threshold)
{
    QFile file(FName);
    // Opened before the type is checked, so a missing file throws even for a field type that is
    // then left alone.
    openOrThrow(file, QIODevice::ReadOnly);
    if (!fld.isText() && !fld.isBinary())
        return;
    const qint64 length = file.size();
    const auto asValue = [&fld](const QByteArray &bytes) {
        return fld.isBinary() ? QVariant(bytes) : QVariant(Ansi::toUnicode(bytes));
    };
    if (length > Threshold) {
        fld.reserve(length);
        qint64 offset = 0;
        while (offset != length) {
            const qint64 n = length - offset >= kBlobChunk ? kBlobChunk : length - offset;
            const QByteArray bytes = file.read(n);
            // A short read throws, which also keeps offset in step with length so that the loop
            // can end.
            if (bytes.size() != n)
                throw FileFieldError(ErrorInfo(ErrorInfo::kPathFileAccess, file.errorString(), FName));
            fld.appendChunk(asValue(bytes));
            offset += n;
        }
    } else {
        fld.setValue(asValue(file.readAll()));
    }
}

// Replaces the characters Windows forbids in file names by blanks, keeping the length: "a/b:c"
// gives "a b c". Path separators are among them, so pass a bare name and not a path.
QString EDiv::CheckFileName(const QString &FileName)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString name = FileName;
    for (QChar &c : name) {
        if (forbidden.contains(c))
            c = QLatin1Char(' ');
    }
    return name;
}

void EDiv::DeleteTempFile(const QString &FileName)
{
    if (FileName.isEmpty() || !QFileInfo(FileName).isFile())
        return;
    QFile file(FileName);
    // Windows refuses to remove a read-only file, so write permission is added first. A removal
    // that still fails is not reported.
    file.setPermissions(file.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    file.remove();
}

} // namespace wk
