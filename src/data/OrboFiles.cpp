/*
 * Moves files between the disk and blob columns of the main database, and opens files for the
 * user. Loading and storing both find their row through openRow and copy the column through a
 * RecordsetBlobField. Opening takes another path: with a record number, cImportExportFilesDB
 * extracts the stored file to the temporary folder first, and the path then goes to the opener set
 * by setFileOpener or, without one, to the desktop. That opener is one value shared by the whole
 * process and has no lock.
 */
#include "data/Orbo.h"

#include "common/EDiv.h"
#include "common/RecordsetBlobField.h"
#include "data/DatabaseError.h"
#include "data/cImportExportFilesDB.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace wk {

namespace {

// A function-local static, built on first use and returned by reference, so that setFileOpener can
// assign into the same object AbrirFicheiro reads.
Orbo::FileOpener &fileOpener()
{
    static Orbo::FileOpener opener;
    return opener;
}

void openWithDesktop(const QString &path, QWidget *)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// The column of the chosen row: by NumRegisto when above 0, else the first.
void openRow(Recordset &rs, Connection &conn, const QString &table, const QString &column, long record,
             Recordset::Cursor cursor)
{
    // The key comes along so that an updatable recordset can write the row.
    QString sql = QStringLiteral("SELECT NumRegisto, %1 FROM %2").arg(column, table);
    QVariantList params;
    // The key is bound as a value, while table and column go into the text as they stand, because
    // SQL takes no parameters for names.
    if (record > 0) {
        sql += QStringLiteral(" WHERE NumRegisto = ?");
        params << qint64(record);
    } else {
        sql += QStringLiteral(" ORDER BY NumRegisto"); // the first row, on either engine
    }
    if (!rs.open(conn, sql, params, cursor))
        throw DatabaseError(rs.lastError().isError() ? rs.lastError() : conn.lastError());
}

// A file name without any folder part.
bool isBareName(const QString &name)
{
    // "a.pdf" passes; "..", "x/a.pdf" and "C:a.pdf" do not, since each could lead out of the
    // folder it is joined to.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char(':'));
}

Connection &mainConnection()
{
    std::shared_ptr<Connection> &conn = Orbo::connPrincipal();
    return *conn;
}

} // namespace

void Orbo::setFileOpener(FileOpener opener)
{
    fileOpener() = std::move(opener);
}

// The result tells whether a file stands at the path afterwards. Without a row nothing is written.
bool Orbo::FicheiroSqlToDisk(const QString &, const QString &strFicheiroCaminho, const QString &strTabela,
                             const QString &strNomeCampo, long lngNumRegisto)
{
    Connection &conn = mainConnection();
    Recordset rs;
    openRow(rs, conn, strTabela, strNomeCampo, lngNumRegisto, Recordset::Cursor::ForwardOnly);
    if (!rs.isEOF()) {
        RecordsetBlobField field(rs, strNomeCampo, RecordsetBlobField::typeOf(conn, strTabela, strNomeCampo));
        EDiv::BlobToFile(field, strFicheiroCaminho, -1, EDiv::kBlobThreshold);
    }
    rs.close();
    return QFileInfo::exists(strFicheiroCaminho);
}

bool Orbo::FicheiroDiskToSql(const QString &, const QString &strFicheiroCaminho, const QString &strTabela,
                             const QString &strNomeCampo, long lngNumRegisto)
{
    if (strFicheiroCaminho.trimmed().isEmpty())
        return false;
    Connection &conn = mainConnection();
    Recordset rs;
    // The cursor must be updatable: FileToBlob fills the field and update() then writes the row. A
    // ForwardOnly cursor, as used for reading, is not meant for that.
    openRow(rs, conn, strTabela, strNomeCampo, lngNumRegisto, Recordset::Cursor::Updatable);
    if (rs.isEOF())
        return false;
    RecordsetBlobField field(rs, strNomeCampo, RecordsetBlobField::typeOf(conn, strTabela, strNomeCampo));
    EDiv::FileToBlob(strFicheiroCaminho, field, EDiv::kBlobThreshold);
    if (!rs.update())
        throw DatabaseError(rs.lastError());
    return true;
}

void Orbo::AbrirFicheiro(QWidget *Formmy, bool &blnVaiBaseDados, const QString &strFicheiroNome,
                         const QString &strFicheiroCaminho, const QString &strTabela, const QString &strNomeCampo,
                         long lngNumRegisto)
{
    // An output for the caller, whatever it held before: record 12 sets it and takes the stored
    // file, record 0 clears it and takes the path as given.
    blnVaiBaseDados = lngNumRegisto > 0;
    QString file = strFicheiroCaminho;
    if (blnVaiBaseDados) {
        const QString folder = QDir::tempPath();
        cImportExportFilesDB store;
        store.ExportFile(mainConnection(), strTabela, strNomeCampo, QStringLiteral("NumRegisto = ?"), folder,
                         {qint64(lngNumRegisto)});
        // Only a bare name this extraction wrote is opened: never a file that
        // was lying in the shared folder already, nor one outside it.
        if (!isBareName(strFicheiroNome) || !store.extracted().contains(strFicheiroNome))
            return;
        file = QDir(folder).filePath(strFicheiroNome);
        // The copy is left readable but not writable, because changes saved in it would not go
        // back to the row.
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    }
    if (file.trimmed().isEmpty())
        return;
    const FileOpener &opener = fileOpener();
    if (opener)
        opener(file, Formmy);
    else
        openWithDesktop(file, Formmy);
}

} // namespace wk
