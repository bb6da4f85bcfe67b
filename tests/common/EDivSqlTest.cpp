// EDiv's statement builders, file-name helpers and the chunked copies
// between a long field and a file (against an in-memory field that records
// its chunks).
#include "common/BlobField.h"
#include "common/EDiv.h"
#include "common/FileFieldError.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace wk {
namespace {

// A long field in memory that records the size of every read and append.
class RecordingField : public BlobField
{
public:
    // The type given here decides how the value is handled everywhere: as bytes for
    // adLongVarBinary, as text for anything else.
    RecordingField(int type, QVariant value)
        : m_type(type)
        , m_value(std::move(value))
    {
    }
    int type() const override { return m_type; }
    // Counts bytes for a binary field but UTF-16 units for text, the same units in which getChunk
    // and appendChunk record their sizes.
    qint64 actualSize() const override
    {
        return m_type == adLongVarBinary ? m_value.toByteArray().size() : m_value.toString().size();
    }
    QVariant value() const override { return m_value; }
    void setValue(const QVariant &value) override
    {
        m_value = value;
        ++sets;
    }
    // Hands out the next piece from m_pos and clips the last one: 20000 bytes read 16384 at a time
    // give 16384, then 3616. A call past the end is recorded as 0 and returns an invalid value, so
    // a superfluous read is visible to the test. The position never goes back, so one object
    // serves a single pass.
    QVariant getChunk(qint64 size) override
    {
        const qint64 total = actualSize();
        if (m_pos >= total) {
            reads << 0;
            return {};
        }
        const qint64 n = qMin(size, total - m_pos);
        reads << n;
        const QVariant chunk = m_type == adLongVarBinary ? QVariant(m_value.toByteArray().mid(m_pos, n))
                                                         : QVariant(m_value.toString().mid(m_pos, n));
        m_pos += n;
        return chunk;
    }
    void appendChunk(const QVariant &data) override
    {
        const qint64 n = m_type == adLongVarBinary ? data.toByteArray().size() : data.toString().size();
        // Recorded before the test below, so a size of 1 means this is the first append. That one
        // replaces the value held before, and later ones are joined to it.
        appends << n;
        if (appends.size() == 1)
            m_value = data;
        else if (m_type == adLongVarBinary)
            m_value = m_value.toByteArray() + data.toByteArray();
        else
            m_value = m_value.toString() + data.toString();
    }

    void reserve(qint64 size) override { reserves << size; }

    // One entry per getChunk call. It stays empty when the copy takes the whole value through
    // value().
    QList<qint64> reads;
    QList<qint64> appends;
    QList<qint64> reserves;
    // Counts whole-value writes, which tells them apart from a value built up by appends.
    int sets = 0;

private:
    int m_type;
    QVariant m_value;
    qint64 m_pos = 0;
};

// The i / 256 term moves the sequence on by one every 256 bytes: byte 0 is 0, byte 256 is 1 and
// byte 16384 is 64. Neighbouring chunks of 16384 therefore differ, and a chunk that is repeated,
// dropped or swapped with the next one fails the comparison.
QByteArray pattern(qint64 size)
{
    QByteArray bytes(size, '\0');
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 256) & 0xFF);
    return bytes;
}

// A file that cannot be opened gives a text of its own, so it is not mistaken for an empty file.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// ASSERT_TRUE needs a void function and leaves only this helper; the calling test carries on after
// the failure is recorded.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Builds an expected chunk list: repeated(16384, 122, {1152}) is 122 full chunks and a short last
// one, 2000000 in all.
QList<qint64> repeated(qint64 value, int count, std::initializer_list<qint64> tail = {})
{
    QList<qint64> list(count, value);
    for (qint64 t : tail)
        list << t;
    return list;
}

TEST(EDivSql, InsertSQLBindsEveryValueOfAKind)
{
    // One value of each kind the builder accepts, from position 1 on. The text at position 0 must
    // turn up neither in the statement nor among the parameters, which is why seven are expected
    // from eight values.
    QVariantList values{QStringLiteral("unused"), 5, true, QStringLiteral("abc"),
                        QVariant::fromValue(Money::fromText(QStringLiteral("1.25"))), QDate(2024, 3, 7),
                        QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9)), QDateTime(QDate(2024, 3, 8), QTime(0, 0))};
    const QStringList columns{QString(), "A", "B", "C", "D", "E", "F", "G"};
    const SqlStatement s = EDiv::InsertSQL(QStringLiteral("  Tab "), columns, values);
    EXPECT_EQ(s.text, QStringLiteral("INSERT INTO Tab (A,B,C,D,E,F,G) VALUES (?,?,?,?,?,?,?)"));
    ASSERT_EQ(s.params.size(), 7);
    EXPECT_EQ(s.params.at(0), QVariant(5));
    EXPECT_EQ(s.params.at(1).toInt(), -1);
    EXPECT_EQ(s.params.at(2), QVariant(QStringLiteral("abc")));
    EXPECT_EQ(s.params.at(3).value<Money>(), Money::fromText(QStringLiteral("1.25")));
    // Dates are bound as day-month-year text, not as date values, and the time is added only when
    // it is not midnight.
    EXPECT_EQ(s.params.at(4), QVariant(QStringLiteral("07-03-2024")));
    EXPECT_EQ(s.params.at(5), QVariant(QStringLiteral("07-03-2024 14:05:09")));
    EXPECT_EQ(s.params.at(6), QVariant(QStringLiteral("08-03-2024"))) << "midnight shows no time";
    EXPECT_EQ(values.at(2).metaType().id(), QMetaType::Short) << "the caller's bool becomes the 16-bit -1";
    EXPECT_EQ(values.at(2).toInt(), -1);

    QVariantList withNull{QVariant(), 1, QVariant(), 2};
    const SqlStatement gap = EDiv::InsertSQL(QStringLiteral("T"), {QString(), "A", "B", "C"}, withNull);
    EXPECT_EQ(gap.text, QStringLiteral("INSERT INTO T (A,B,C) VALUES (?,?)")) << "a value of no kind is left out";
    EXPECT_EQ(gap.params, (QVariantList{1, 2}));
}

TEST(EDivSql, UpdateSQLSetsColumnsAndKeepsTheCallersClause)
{
    QVariantList values{QVariant(), false, QVariant(), QStringLiteral("x")};
    // The table name is not trimmed here, so "T " gives two blanks before SET. The value of no
    // kind at B keeps its placeholder and is bound as Null, and the clause's parameter follows the
    // three SET values at index 3.
    const SqlStatement s = EDiv::UpdateSQL(QStringLiteral("T "), {QString(), "A", "B", "C"}, values,
                                           QStringLiteral("WHERE NumRegisto=?"), {7});
    EXPECT_EQ(s.text, QStringLiteral("UPDATE T  SET A=?,B=?,C=? WHERE NumRegisto=?"));
    ASSERT_EQ(s.params.size(), 4);
    EXPECT_EQ(s.params.at(0).toInt(), 0);
    EXPECT_TRUE(s.params.at(1).isNull()) << "an empty value becomes Null";
    EXPECT_EQ(s.params.at(3), QVariant(7));
    EXPECT_EQ(values.at(1).metaType().id(), QMetaType::Short);

    // A byte array is not a kind that can be bound this way, and the builder throws instead of
    // leaving the column out.
    QVariantList bytes{QVariant(), QByteArray("x")};
    EXPECT_THROW(EDiv::UpdateSQL(QStringLiteral("T"), {QString(), "A"}, bytes, QString()), std::invalid_argument);
}

TEST(EDivSql, FileNameHelpers)
{
    // Each character that is replaced becomes exactly one blank, so the length stays the same; the
    // dot before the extension is kept.
    const QString name = QStringLiteral("Fact/2024:1*?<x>|\"\\.pdf");
    const QString clean = EDiv::CheckFileName(name);
    EXPECT_EQ(clean, QStringLiteral("Fact 2024 1   x    .pdf"));
    EXPECT_EQ(clean.size(), name.size());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ro.pdf"));
    writeFile(path, "x");
    // Windows refuses to remove a file marked read-only until the mark is cleared.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    EDiv::DeleteTempFile(path);
    EXPECT_FALSE(QFile::exists(path)) << "a read-only file goes too";
    EDiv::DeleteTempFile(path); // missing: ignored
    EDiv::DeleteTempFile(QString());
}

TEST(EDivSql, BlobToFileChunking)
{
    // A fieldSize of -1 means the size is not known, and the copy goes on until a chunk comes back
    // short. 32768 is exactly two chunks, so only a third, empty read shows the end. With a known
    // size no such read is made: 1048577 is 64 chunks and one byte. One byte less, and the value
    // is taken whole with no chunk read.
    const struct
    {
        const char *name;
        qint64 size;
        qint64 fieldSize;
        QList<qint64> reads; // empty: the whole value read at once
    } rows[] = {
        {"no size: two full chunks, then a read with no data", 32768, -1, {16384, 16384, 0}},
        {"no size: a short chunk ends it", 20000, -1, {16384, 3616}},
        {"no size, empty field", 0, -1, {0}},
        {"above the threshold", 1048577, 1048577, repeated(16384, 64, {1})},
        {"at the threshold: one piece", 1048576, 1048576, {}},
    };
    QTemporaryDir dir;
    for (const auto &row : rows) {
        const QByteArray content = pattern(row.size);
        RecordingField field(BlobField::adLongVarBinary, content);
        const QString path = dir.filePath(QStringLiteral("out.bin"));
        // If the copy did not shorten the old file, its last 5000 bytes would remain after the new
        // content.
        writeFile(path, pattern(row.size + 5000)); // an older, longer file
        EDiv::BlobToFile(field, path, row.fieldSize);
        EXPECT_EQ(field.reads, row.reads) << row.name;
        EXPECT_TRUE(readAll(path) == content) << row.name << ": the file holds exactly the field";
    }
}

TEST(EDivSql, TextFieldsTravelAsWindows1252)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    // The euro sign is 0x80 in Windows-1252 and does not exist in Latin-1, so this text tells the
    // two encodings apart.
    RecordingField text(BlobField::adLongVarWChar, QStringLiteral("Ação €"));
    EDiv::BlobToFile(text, path);
    EXPECT_EQ(readAll(path), QByteArray("A\xe7\xe3o \x80"));

    RecordingField back(BlobField::adLongVarChar, QStringLiteral("old"));
    EDiv::FileToBlob(path, back);
    EXPECT_EQ(back.value(), QVariant(QStringLiteral("Ação €")));
}

TEST(EDivSql, FileToBlobChunking)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.bin"));
    const QByteArray big = pattern(2000000);
    writeFile(path, big);
    // The field starts with a value so that the copy has something to replace; appending to it
    // would leave these bytes in front.
    RecordingField field(BlobField::adLongVarBinary, QByteArray("earlier value"));
    EDiv::FileToBlob(path, field);
    EXPECT_EQ(field.appends, repeated(16384, 122, {1152}));
    EXPECT_EQ(field.reserves, QList<qint64>{2000000}) << "told the whole size before the appends";
    EXPECT_TRUE(field.value().toByteArray() == big) << "the first append replaced the earlier value";

    // A short file takes the other path: one setValue with the whole content, and neither a size
    // announcement nor an append.
    writeFile(path, "small");
    RecordingField small(BlobField::adLongVarBinary, QByteArray());
    EDiv::FileToBlob(path, small);
    EXPECT_TRUE(small.appends.isEmpty());
    EXPECT_TRUE(small.reserves.isEmpty());
    EXPECT_EQ(small.sets, 1);
    EXPECT_EQ(small.value().toByteArray(), QByteArray("small"));
}

TEST(EDivSql, OtherFieldTypesAreLeftAlone)
{
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("new.bin"));
    // Type 3 is neither long text nor long binary. Nothing is copied for it, yet a file that was
    // not there is still created, empty, while one that exists keeps its content.
    RecordingField number(3, 42);
    EDiv::BlobToFile(number, fresh);
    EXPECT_TRUE(QFile::exists(fresh));
    EXPECT_EQ(readAll(fresh), QByteArray());

    const QString existing = dir.filePath(QStringLiteral("old.bin"));
    writeFile(existing, "keep me");
    EDiv::BlobToFile(number, existing);
    EXPECT_EQ(readAll(existing), QByteArray("keep me"));

    // The file has content to offer here, so an unchanged field shows that the type alone stops
    // the copy.
    EDiv::FileToBlob(existing, number);
    EXPECT_EQ(number.value(), QVariant(42));
    EXPECT_EQ(number.sets, 0);
}

TEST(EDivSql, FileFailuresReachTheCaller)
{
    QTemporaryDir dir;
    RecordingField field(BlobField::adLongVarBinary, QByteArray("x"));
    // Caught by hand rather than with EXPECT_THROW, because the error number inside the exception
    // is checked as well.
    try {
        EDiv::FileToBlob(dir.filePath(QStringLiteral("missing.bin")), field);
        FAIL() << "a missing file must throw";
    } catch (const FileFieldError &e) {
        EXPECT_EQ(e.error().number(), ErrorInfo::kFileNotFound);
    }
    // Opening for writing can create a file but not the folders above it, so this path fails on
    // the writing side.
    EXPECT_THROW(EDiv::BlobToFile(field, dir.filePath(QStringLiteral("no/such/folder/x.bin"))), FileFieldError);
}

} // namespace
} // namespace wk
