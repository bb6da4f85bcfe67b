// Files kept in database fields: raw columns (Orbo::FicheiroSqlToDisk and
// FicheiroDiskToSql), zipped Base64 columns (cImportExportFilesDB) and the
// opening of a stored document (Orbo::AbrirFicheiro), on both engines.
#include "common/FileFieldError.h"
#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "data/ZipArchive.h"
#include "data/cImportExportFilesDB.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/Recordset.h"
#include "support/DbTestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace wk {
namespace {

// Checks how files travel between disk and database fields, as raw bytes, as Base64 text of a zip
// archive, and as a document extracted and handed to an opener. The helpers at the top build
// predictable contents and hand-made archives, so results can be compared byte for byte. The
// database tests share one table, Anexos, and replace Orbo's file opener with one that only
// records paths, so nothing is launched. Tests that open stored documents point TMPDIR at their
// own folder and have to unset it afterwards, since the environment belongs to the whole process.
QByteArray pattern(qint64 size)
{
    QByteArray bytes(size, '\0');
    // The i / 255 term keeps the pattern from repeating every 256 bytes: byte 0 is 0 but byte 256
    // is 1, as 256 * 31 is 0 modulo 256. Byte 1048576 is 16, so a lost or swapped block shows up
    // in the comparison.
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + i / 255) & 0xFF);
    return bytes;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // The marker keeps a file that cannot be opened apart from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// An assertion that fails here ends only this helper, not the calling test. The data reaches the
// disk when f closes at the end of the function.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

quint32 crc32Of(const QByteArray &data)
{
    // Standard CRC-32, as zip uses it: start from all ones, work from the low bit, complement at
    // the end. The text "123456789" gives 0xCBF43926.
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : data) {
        crc ^= quint8(ch);
        // The mask 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A zip archive of stored entries under any names, as another program (or a
// hostile one) could have made it.
QByteArray zipOf(const QList<QPair<QByteArray, QByteArray>> &entries)
{
    QByteArray out;
    // Directory records are gathered apart, because in the archive they must come after the last
    // entry.
    QByteArray central;
    // Zip numbers are little-endian whatever the host is: 0x04034b50 is written as the bytes 50 4b
    // 03 04, which begin with "PK".
    const auto u16 = [](QByteArray &b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
    const auto u32 = [&u16](QByteArray &b, quint32 v) { u16(b, quint16(v & 0xFFFF)); u16(b, quint16(v >> 16)); };
    for (const auto &[name, data] : entries) {
        // Taken before the local header is written, as the directory record must point at the
        // start of that header.
        const quint32 offset = quint32(out.size());
        const quint32 crc = crc32Of(data);
        // Local header with method 0, stored, so the packed and unpacked sizes are the same. The
        // date 0x21 is 1 January 1980, the earliest the format can express.
        u32(out, 0x04034b50); u16(out, 20); u16(out, 0); u16(out, 0); u16(out, 0); u16(out, 0x21);
        u32(out, crc); u32(out, quint32(data.size())); u32(out, quint32(data.size()));
        u16(out, quint16(name.size())); u16(out, 0);
        out += name + data;
        // The directory record repeats the checksum, sizes and name of the local header and ends
        // with its offset. The two must agree for a reader to accept the entry.
        u32(central, 0x02014b50); u16(central, 20); u16(central, 20); u16(central, 0); u16(central, 0);
        u16(central, 0); u16(central, 0x21); u32(central, crc); u32(central, quint32(data.size()));
        u32(central, quint32(data.size())); u16(central, quint16(name.size())); u16(central, 0); u16(central, 0);
        u16(central, 0); u16(central, 0); u32(central, 0); u32(central, offset);
        central += name;
    }
    // Measured before the directory is appended. The closing record then gives the entry count
    // twice, for this disk and in total, followed by the directory's size and offset.
    const quint32 centralOffset = quint32(out.size());
    out += central;
    u32(out, 0x06054b50); u16(out, 0); u16(out, 0); u16(out, quint16(entries.size()));
    u16(out, quint16(entries.size())); u32(out, quint32(central.size())); u32(out, centralOffset); u16(out, 0);
    return out;
}

TEST(ZipArchive, EntryNamesThatLeaveTheFolderAreRefused)
{
    // Backslashes count as separators and come out as slashes, and "./" is dropped.
    // "a/../../doc.pdf" is refused because it climbs one level above the folder, although it
    // begins inside it.
    const struct
    {
        const char *name;
        const char *expected;
    } rows[] = {
        {"doc.pdf", "doc.pdf"},   {"sub/doc.pdf", "sub/doc.pdf"}, {"sub\\doc.pdf", "sub/doc.pdf"},
        {"./doc.pdf", "doc.pdf"}, {"../doc.pdf", ""},             {"a/../../doc.pdf", ""},
        {"..\\doc.pdf", ""},      {"/etc/passwd", ""},            {"C:\\x.txt", ""},
        {"", ""},
    };
    for (const auto &row : rows)
        EXPECT_EQ(ZipArchive::safeEntryPath(QString::fromUtf8(row.name)), QString::fromUtf8(row.expected)) << row.name;
}

TEST(cImportExportFilesDB, PiecesOfTheStoredText)
{
    // Long text is cut every 4000: 12345 gives three full pieces and 345. Shorter text is cut by
    // its half, and the rows agree with halves rounding to the even number: 3 / 2 becomes 2 and
    // leaves 1, while 2997 / 2 becomes 1498 twice and leaves 1. A length of 0 still gives one
    // piece, of length 0.
    const struct
    {
        qsizetype length;
        QList<qsizetype> pieces;
    } rows[] = {
        {12345, {4000, 4000, 4000, 345}},
        {3000, {1500, 1500}},
        {2997, {1498, 1498, 1}},
        {3, {2, 1}},
        {1, {1}},
        {0, {0}},
    };
    for (const auto &row : rows)
        EXPECT_EQ(cImportExportFilesDB::pieceLengths(row.length), row.pieces) << row.length;
}

// Gives each test an empty Anexos table with one column for each kind of storage, a main
// connection for Orbo, a scratch folder, and the list of paths that Orbo asked to open.
class OrboFilesDb : public DbTestEnv
{
protected:
    void SetUp() override
    {
        DbTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        createTables({TableSpec{QStringLiteral("Anexos"),
                                {column(QStringLiteral("NumRegisto"), ColumnType::Identity),
                                 column(QStringLiteral("Nome"), ColumnType::Text, 50),
                                 column(QStringLiteral("Ficheiro"), ColumnType::Blob, 0, true),
                                 column(QStringLiteral("Texto"), ColumnType::Text),
                                 column(QStringLiteral("Doc"), ColumnType::Text)},
                                {}}});
        auto conn = std::make_shared<Connection>();
        ASSERT_TRUE(openConnection(*conn));
        Orbo::connPrincipal() = conn;
        opened.clear();
        // The lambda captures this, so TearDown has to remove it before the fixture is destroyed,
        // or Orbo would keep a dangling pointer.
        Orbo::setFileOpener([this](const QString &path, QWidget *) { opened << path; });
    }
    void TearDown() override
    {
        Orbo::setFileOpener({});
        Session::reset();
        DbTestEnv::TearDown();
    }
    // Sets only the name and finds the new number by that name, so names must be unique within a
    // test. The file columns stay unset.
    qint64 addRow(const QString &name)
    {
        EXPECT_TRUE(db().execute(QStringLiteral("INSERT INTO Anexos (Nome) VALUES (?)"), {name}));
        return db().scalar(QStringLiteral("SELECT NumRegisto FROM Anexos WHERE Nome = ?"), {name}).toLongLong();
    }

    QTemporaryDir dir;
    QStringList opened;
};

TEST_P(OrboFilesDb, RawColumnsRoundTripByRecordOrFirstRow)
{
    const qint64 first = addRow(QStringLiteral("first"));
    const qint64 second = addRow(QStringLiteral("second"));
    // 2097229 bytes; the extra 77 keep the size from being a whole number of MiB.
    const QByteArray big = pattern(1048576 * 2 + 77); // above the threshold: appended in chunks
    const QString in = dir.filePath(QStringLiteral("in.bin"));
    writeFile(in, big);

    // Writing to the second row shows that the record number is followed, since falling back to
    // the first row would leave this one without the file.
    ASSERT_TRUE(Orbo::FicheiroDiskToSql({}, in, QStringLiteral("Anexos"), QStringLiteral("Ficheiro"), long(second)));
    const QString out = dir.filePath(QStringLiteral("out.bin"));
    EXPECT_TRUE(Orbo::FicheiroSqlToDisk({}, out, QStringLiteral("Anexos"), QStringLiteral("Ficheiro"), long(second)));
    // A plain comparison, so that a failure does not print two megabytes of bytes.
    EXPECT_TRUE(readAll(out) == big);

    writeFile(in, "certificate");
    ASSERT_TRUE(Orbo::FicheiroDiskToSql({}, in, QStringLiteral("Anexos"), QStringLiteral("Ficheiro"), 0));
    // Two filled rows show that record 0 filled the first row and did not overwrite the second,
    // already filled above.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Anexos WHERE Ficheiro IS NOT NULL")).toInt(), 2);
    EXPECT_TRUE(Orbo::FicheiroSqlToDisk({}, out, QStringLiteral("Anexos"), QStringLiteral("Ficheiro"), 0));
    EXPECT_EQ(readAll(out), QByteArray("certificate")) << "record 0 is the first row (" << first << ")";

    // Text columns travel as Windows-1252 bytes.
    writeFile(in, "Fatura n\xba 1 \x80");
    ASSERT_TRUE(Orbo::FicheiroDiskToSql({}, in, QStringLiteral("Anexos"), QStringLiteral("Texto"), long(first)));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Texto FROM Anexos WHERE NumRegisto = ?"), {first}).toString(),
              QStringLiteral("Fatura nº 1 €"));
    EXPECT_TRUE(Orbo::FicheiroSqlToDisk({}, out, QStringLiteral("Anexos"), QStringLiteral("Texto"), long(first)));
    EXPECT_EQ(readAll(out), QByteArray("Fatura n\xba 1 \x80"));
}

TEST_P(OrboFilesDb, RawColumnsWithoutARowOrPath)
{
    addRow(QStringLiteral("only"));
    const QString out = dir.filePath(QStringLiteral("none.bin"));
    // Without a matching row no file is created and the answer is false. Once a file is already at
    // the path, the same call answers true and leaves its content alone, so true does not prove
    // that anything was written.
    EXPECT_FALSE(Orbo::FicheiroSqlToDisk({}, out, QStringLiteral("Anexos"), QStringLiteral("Ficheiro"), 999));
    EXPECT_FALSE(QFile::exists(out));
    writeFile(out, "before");
    EXPECT_TRUE(Orbo::FicheiroSqlToDisk({}, out, QStringLiteral("Anexos"), QStringLiteral("Ficheiro"), 999))
        << "a file that was there already still counts";
    EXPECT_EQ(readAll(out), QByteArray("before"));

    EXPECT_FALSE(Orbo::FicheiroDiskToSql({}, out, QStringLiteral("Anexos"), QStringLiteral("Ficheiro"), 999));
    // A read from the unknown table raises DatabaseError, as shown below, so a plain false here
    // means the path was checked first.
    EXPECT_FALSE(Orbo::FicheiroDiskToSql({}, QStringLiteral("  "), QStringLiteral("NoSuchTable"),
                                         QStringLiteral("Ficheiro"), 1))
        << "a blank path never reaches the database";
    EXPECT_THROW(Orbo::FicheiroSqlToDisk({}, out, QStringLiteral("NoSuchTable"), QStringLiteral("X"), 0),
                 DatabaseError);
    EXPECT_THROW(Orbo::FicheiroDiskToSql({}, dir.filePath(QStringLiteral("missing")), QStringLiteral("Anexos"),
                                         QStringLiteral("Ficheiro"), 0),
                 FileFieldError);
}

TEST_P(OrboFilesDb, ZippedColumnsRoundTripAndOpenReadOnly)
{
    const qint64 id = addRow(QStringLiteral("zip"));
    const QString source = dir.filePath(QStringLiteral("Relatório 1.txt"));
    QByteArray content(30000, '\0');
    // A fixed seed makes each run use the same bytes. The high byte of each step is taken because
    // the low bits of such a generator repeat after short cycles.
    quint32 x = 12345;
    for (char &c : content) { // noise, so the archive stays large
        x = x * 1103515245u + 12345u;
        c = char(x >> 24);
    }
    writeFile(source, content);

    cImportExportFilesDB store;
    ASSERT_TRUE(store.ImportFile(db(), QStringLiteral("Anexos"), QStringLiteral("Doc"), QStringLiteral("NumRegisto = ?"),
                                 source, {id}));
    const QString stored =
        db().scalar(QStringLiteral("SELECT Doc FROM Anexos WHERE NumRegisto = ?"), {id}).toString();
    EXPECT_GT(stored.size(), 4000) << "long enough to go in pieces";
    // A zip begins with the bytes 50 4b 03 04, and Base64 turns those into text starting with
    // UEsDB.
    EXPECT_TRUE(stored.startsWith(QStringLiteral("UEsDB"))) << "Base64 of a zip archive";

    // A second folder, because the source file in dir has the same name and would hide an
    // extraction that wrote nothing.
    QTemporaryDir outDir;
    ASSERT_TRUE(store.ExportFile(db(), QStringLiteral("Anexos"), QStringLiteral("Doc"),
                                 QStringLiteral("NumRegisto = ?"), outDir.path(), {id}));
    EXPECT_EQ(store.extracted(), QStringList{QStringLiteral("Relatório 1.txt")});
    EXPECT_TRUE(readAll(outDir.filePath(QStringLiteral("Relatório 1.txt"))) == content);
    EXPECT_EQ(QDir(outDir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Relatório 1.txt")})
        << "no intermediate files are left";

    // A condition that selects no row adds one.
    writeFile(source, "second");
    // No identity value is -1, so the update finds no row and a new one is added, taking the count
    // from 1 to 2.
    ASSERT_TRUE(store.ImportFile(db(), QStringLiteral("Anexos"), QStringLiteral("Doc"),
                                 QStringLiteral("NumRegisto = ?"), source, {qint64(-1)}));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Anexos")).toInt(), 2);

    // Opening the stored document: extracted to the temporary folder, read-only.
    qputenv("TMPDIR", dir.path().toLocal8Bit());
    bool fromDatabase = false;
    const QString name = QStringLiteral("Relatório 1.txt");
    // The source has the same name in the same folder. Removing it means that the file opened must
    // come from the database.
    QFile::remove(dir.filePath(name));
    Orbo::AbrirFicheiro(nullptr, fromDatabase, name, {}, QStringLiteral("Anexos"), QStringLiteral("Doc"), long(id));
    qunsetenv("TMPDIR");
    EXPECT_TRUE(fromDatabase);
    ASSERT_EQ(opened.size(), 1);
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link.
    EXPECT_EQ(QFileInfo(opened.first()).canonicalFilePath(), QFileInfo(dir.filePath(name)).canonicalFilePath());
    EXPECT_EQ(QFile::permissions(opened.first()) & (QFileDevice::WriteOwner | QFileDevice::WriteGroup
                                                     | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    // Made writable again so that the scratch folder can be removed on platforms that refuse to
    // delete read-only files.
    QFile::setPermissions(opened.first(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_P(OrboFilesDb, HostileArchivesWriteNothingOutsideTheFolder)
{
    const qint64 id = addRow(QStringLiteral("hostile"));
    const QByteArray archive =
        zipOf({{"../escaped.txt", "x"}, {"/tmp/absolute.txt", "y"}, {"ok.txt", "fine"}});
    ASSERT_TRUE(db().execute(QStringLiteral("UPDATE Anexos SET Doc = ? WHERE NumRegisto = ?"),
                             {QString::fromLatin1(archive.toBase64()), id}));
    QTemporaryDir outer;
    // The target sits one level down, so "../escaped.txt" would land in outer, where it can be
    // looked for and is cleaned up.
    const QString target = QDir(outer.path()).filePath(QStringLiteral("target"));
    ASSERT_TRUE(QDir().mkpath(target));

    cImportExportFilesDB store;
    // Refused entries do not fail the export: the answer is true, the acceptable entry is written,
    // and the others are listed by refused() in archive order.
    EXPECT_TRUE(store.ExportFile(db(), QStringLiteral("Anexos"), QStringLiteral("Doc"),
                                 QStringLiteral("NumRegisto = ?"), target, {id}));
    EXPECT_EQ(store.extracted(), QStringList{QStringLiteral("ok.txt")});
    EXPECT_EQ(store.refused(), (QStringList{QStringLiteral("../escaped.txt"), QStringLiteral("/tmp/absolute.txt")}));
    EXPECT_FALSE(QFile::exists(QDir(outer.path()).filePath(QStringLiteral("escaped.txt"))));
    EXPECT_EQ(readAll(QDir(target).filePath(QStringLiteral("ok.txt"))), QByteArray("fine"));

    // A name with a folder part, or a file the extraction did not write, is never opened.
    qputenv("TMPDIR", target.toLocal8Bit());
    bool fromDatabase = false;
    Orbo::AbrirFicheiro(nullptr, fromDatabase, QStringLiteral("../escaped.txt"), {}, QStringLiteral("Anexos"),
                        QStringLiteral("Doc"), long(id));
    // The file does exist in the temporary folder, so this shows that being there is not enough
    // for it to be opened.
    writeFile(QDir(target).filePath(QStringLiteral("planted.txt")), "not from the archive");
    Orbo::AbrirFicheiro(nullptr, fromDatabase, QStringLiteral("planted.txt"), {}, QStringLiteral("Anexos"),
                        QStringLiteral("Doc"), long(id));
    qunsetenv("TMPDIR");
    EXPECT_TRUE(opened.isEmpty()) << opened.join(QLatin1Char(',')).toStdString();
    QFile::setPermissions(QDir(target).filePath(QStringLiteral("ok.txt")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_P(OrboFilesDb, MissingFileOrFolderIsReportedAndTheDiskPathOpensDirectly)
{
    ScriptedDialogHost host;
    // Queued in the order of the calls: first the import with no source file, then the export with
    // no folder.
    host.expectMessage(QStringLiteral("Ficheiro Inválido ou Não Encontrado!"), MessageAnswer::Ok);
    host.expectMessage(QStringLiteral("Directório Não Encontrado!"), MessageAnswer::Ok);
    cImportExportFilesDB store;
    EXPECT_FALSE(store.ImportFile(db(), QStringLiteral("Anexos"), QStringLiteral("Doc"), QString(),
                                  dir.filePath(QStringLiteral("missing.txt"))));
    // The table does not exist, so reading it would have failed differently. The folder is
    // therefore checked before the database.
    EXPECT_FALSE(store.ExportFile(db(), QStringLiteral("NoSuchTable"), QStringLiteral("Doc"), QString(),
                                  dir.filePath(QStringLiteral("no-folder"))))
        << "the database is not read";
    EXPECT_TRUE(host.failures().isEmpty()) << host.failures().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Anexos")).toInt(), 0);

    // Starts as true so that the change to false can be seen. The file at the path is never
    // created, as the recording opener only notes the path.
    bool fromDatabase = true;
    const QString path = dir.filePath(QStringLiteral("on disk.pdf"));
    Orbo::AbrirFicheiro(nullptr, fromDatabase, QStringLiteral("ignored"), path, QStringLiteral("Anexos"),
                        QStringLiteral("Doc"), 0);
    EXPECT_FALSE(fromDatabase);
    EXPECT_EQ(opened, QStringList{path});
}

// The TEST_P bodies are only templates for tests; they run once they are instantiated for the
// engines here.
WK_DB_ENGINES(OrboFilesDb);

} // namespace
} // namespace wk
