/*
 * Moves a file into a text column and back. Import zips the file in a temporary folder, turns the
 * archive into Base64 and writes that text to the row in pieces; export joins the pieces it reads,
 * decodes them into a temporary archive and unpacks it into the output folder. The two report
 * differently: import shows its database errors in a dialog, while export throws them, so callers
 * of export need a handler. The name lists describe the latest export only.
 */
#include "data/cImportExportFilesDB.h"

#include "common/BlobField.h"
#include "common/FileFieldError.h"
#include "common/RecordsetBlobField.h"
#include "data/DatabaseError.h"
#include "data/ZipArchive.h"
#include "platform/Dialogs.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>

namespace wk {

namespace {

const QString kTitle = QStringLiteral("Atenção:");
constexpr qsizetype kReadPiece = 40000; // characters

// A blank condition leaves out the WHERE, so the whole table is selected and the caller works on
// whichever row comes first. The names and the condition go into the SQL as they are; only the
// condition's values are bound.
QString selectOf(const QString &field, const QString &table, const QString &where)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(field, table);
    if (!where.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + where.trimmed();
    return sql;
}

// Base64 text read leniently: quotes, line ends and blanks around and
// between the groups are ignored.
QByteArray decodeBase64(const QString &text)
{
    QByteArray clean;
    clean.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+' || u == '/'
            || u == '=')
            clean.append(char(u));
    }
    return QByteArray::fromBase64(clean);
}

} // namespace

QList<qsizetype> cImportExportFilesDB::pieceLengths(qsizetype length)
{
    // An empty text still counts as one piece, which sends ImportFile down its setValue path and
    // stores an empty text.
    if (length <= 0)
        return {0};
    qsizetype piece = 4000;
    if (length <= 4000) {
        // With the default rounding mode, length 5 gives 2.5, so 2, and pieces 2, 2, 1; length 7
        // gives 3.5, so 4, and pieces 4, 3. Length 1 rounds to 0 and is raised to 1, as a step of
        // 0 would keep the loop below from ending.
        piece = qsizetype(std::nearbyint(double(length) / 2.0)); // half to even
        if (piece < 1)
            piece = 1;
    }
    if (length <= piece)
        return {length};
    QList<qsizetype> pieces;
    for (qsizetype done = 0; done < length; done += piece)
        pieces << qMin(piece, length - done);
    return pieces;
}

bool cImportExportFilesDB::ImportFile(Connection &ConnDB, const QString &TableName, const QString &FieldName,
                                      const QString &Where, const QString &FileName, const QVariantList &params)
{
    if (!QFileInfo(FileName).isFile()) {
        Dialogs::message(MessageIcon::Information, QStringLiteral("Ficheiro Inválido ou Não Encontrado!"),
                         MessageButtons::Ok, kTitle);
        return false;
    }
    // Gives false itself, so that a failing step can show its error and leave in one statement.
    const auto report = [](const ErrorInfo &e) {
        Dialogs::message(MessageIcon::Critical, QString::number(e.number()) + QStringLiteral(" - ") + e.description());
        return false;
    };
    // Removed with its content when the function returns, on the failing paths too.
    QTemporaryDir work;
    if (!work.isValid())
        return report(ErrorInfo(ErrorInfo::kPathFileAccess, work.errorString()));
    const QString archivePath = work.filePath(QStringLiteral("file.zip"));
    QString zipError;
    if (!ZipArchive::createWithFile(archivePath, FileName, &zipError))
        return report(ErrorInfo(ErrorInfo::kPathFileAccess, zipError, FileName));
    QFile archive(archivePath);
    if (!archive.open(QIODevice::ReadOnly))
        return false;
    // Base64 is plain ASCII, so characters and bytes match one to one and the piece lengths hold
    // for both.
    const QString text = QString::fromLatin1(archive.readAll().toBase64());
    archive.close();

    Recordset rs;
    // The row is written back by its key, the table's identity NumRegisto.
    if (!rs.open(ConnDB, selectOf(QStringLiteral("NumRegisto, ") + FieldName, TableName, Where), params,
                 Recordset::Cursor::Updatable))
        return report(rs.lastError().isError() ? rs.lastError() : ConnDB.lastError());
    if (rs.isEOF() && !rs.addNew())
        return report(rs.lastError());
    try {
        RecordsetBlobField field(rs, FieldName, BlobField::adLongVarChar);
        const QList<qsizetype> pieces = pieceLengths(text.size());
        if (pieces.size() == 1) {
            field.setValue(text);
        } else {
            qsizetype at = 0;
            for (qsizetype n : pieces) {
                field.appendChunk(text.mid(at, n));
                at += n;
            }
        }
    } catch (const FileFieldError &e) {
        // The pieces may be half written here; the pending change is dropped so that the row is
        // not saved with a cut text.
        rs.cancelUpdate();
        return report(e.error());
    }
    if (!rs.update())
        return report(rs.lastError());
    return true;
}

bool cImportExportFilesDB::ExportFile(Connection &ConnDB, const QString &TableName, const QString &FieldName,
                                      const QString &Where, const QString &OutputPath, const QVariantList &params)
{
    // Cleared before the folder check, so a refused call does not show the names of an earlier
    // export.
    m_extracted.clear();
    m_refused.clear();
    if (OutputPath.isEmpty() || !QFileInfo(OutputPath).isDir()) {
        Dialogs::message(MessageIcon::Information, QStringLiteral("Directório Não Encontrado!"), MessageButtons::Ok,
                         kTitle);
        return false;
    }
    QString text;
    {
        // Scoped to this block, so the recordset is gone before the extraction starts.
        Recordset rs;
        if (!rs.open(ConnDB, selectOf(FieldName, TableName, Where), params, Recordset::Cursor::ForwardOnly))
            throw DatabaseError(rs.lastError().isError() ? rs.lastError() : ConnDB.lastError());
        if (!rs.isEOF()) {
            try {
                RecordsetBlobField field(rs, FieldName, BlobField::adLongVarChar);
                // A null piece marks the end of the field. The read size need not match the sizes
                // written, since the pieces are simply joined.
                for (QVariant piece = field.getChunk(kReadPiece); !piece.isNull(); piece = field.getChunk(kReadPiece))
                    text += piece.toString();
            } catch (const FileFieldError &e) {
                throw DatabaseError(e.error());
            }
        }
    }
    // The archive lives in a private folder of its own for the extraction.
    QTemporaryDir work;
    if (!work.isValid())
        return false;
    const QString archivePath = work.filePath(QStringLiteral("file.zip"));
    {
        // The block closes the file, which flushes it, before extractAll opens the same path.
        QFile archive(archivePath);
        if (!archive.open(QIODevice::WriteOnly))
            return false;
        archive.write(decodeBase64(text));
    }
    // No error string is passed, so a failure shows only as false; extracted() then lists the
    // files written before it.
    return ZipArchive::extractAll(archivePath, OutputPath, &m_extracted, &m_refused);
}

} // namespace wk
