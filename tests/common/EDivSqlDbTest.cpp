// EDiv's single-field query, picture loader and built statements against a
// real database, on both engines.
#include "common/EDiv.h"
#include "platform/PrivateFiles.h"
#include "support/DbTestEnv.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QLabel>

namespace wk {
namespace {

// Each case runs once per engine, on a PCampos table that SetUp creates before the body starts.
// The cases count on finding it empty: the first one reads Ordem back without a WHERE clause,
// which works only while its own row is the only one.
class EDivSqlDb : public DbTestEnv
{
protected:
    void SetUp() override
    {
        DbTestEnv::SetUp();
        // A skip or a fatal failure in the base leaves only the base's own SetUp, so control comes
        // back here. Without this check the tables would be created on a connection that may not
        // be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The inserts below leave ID to the engine, and the picture case reads it back by Nome
        // before using it as a key.
        createTables({TableSpec{QStringLiteral("PCampos"),
                                {column(QStringLiteral("ID"), ColumnType::Identity),
                                 column(QStringLiteral("Nome"), ColumnType::Text, 40),
                                 column(QStringLiteral("Ordem"), ColumnType::Integer),
                                 column(QStringLiteral("Imagem"), ColumnType::Blob, 0, true)},
                                {}}});
    }
};

TEST_P(EDivSqlDb, BuiltStatementsRunWithBoundValues)
{
    // Position 0 pairs with the empty column name and is not sent. The list is a variable because
    // the builder rewrites the bool in it. The quote and semicolon would break the statement if
    // the text were pasted into it.
    QVariantList values{QVariant(), QStringLiteral("O'Brien; DROP TABLE PCampos"), true};
    const SqlStatement insert =
        EDiv::InsertSQL(QStringLiteral("PCampos"), {QString(), QStringLiteral("Nome"), QStringLiteral("Ordem")}, values);
    ASSERT_TRUE(db().execute(insert.text, insert.params)) << db().lastError().description().toStdString();
    // Finding the row by the same bound text shows that it was stored character for character, and
    // true comes back as -1.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Ordem FROM PCampos WHERE Nome = ?"), {values.at(1)}).toInt(), -1);

    QVariantList changes{QVariant(), 7};
    // The clause's own parameter goes after those of SET, so the statement binds 7 first and the
    // name second.
    const SqlStatement update = EDiv::UpdateSQL(QStringLiteral("PCampos"), {QString(), QStringLiteral("Ordem")},
                                                changes, QStringLiteral("WHERE Nome = ?"), {values.at(1)});
    ASSERT_TRUE(db().execute(update.text, update.params)) << db().lastError().description().toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Ordem FROM PCampos")).toInt(), 7);
}

TEST_P(EDivSqlDb, GetFieldValueTellsNoRowFromFailure)
{
    ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO PCampos (Nome, Ordem) VALUES ('a', 3)")));
    // The field is asked for as "ordem" while the column is Ordem, so the match must not depend on
    // case.
    const QVariant found = EDiv::GetFieldValue(db(), QStringLiteral("SELECT Ordem FROM PCampos WHERE Nome = ?"),
                                               QStringLiteral("ordem"), {QStringLiteral("a")});
    EXPECT_EQ(found.toInt(), 3);

    // Callers have to test isValid() before isNull(), because an invalid QVariant reports itself
    // as null too.
    const QVariant none = EDiv::GetFieldValue(db(), QStringLiteral("SELECT Ordem FROM PCampos WHERE Nome = ?"),
                                              QStringLiteral("Ordem"), {QStringLiteral("zz")});
    EXPECT_FALSE(none.isValid()) << "no row: empty";

    // The two ways to fail: a query that runs but has no such field, and one that cannot run at
    // all.
    for (const auto &[sql, field] : {std::pair{"SELECT Ordem FROM PCampos", "Versao"},
                                     std::pair{"SELECT Nada FROM Tabela_Inexistente", "Nada"}}) {
        const QVariant v = EDiv::GetFieldValue(db(), QString::fromLatin1(sql), QString::fromLatin1(field));
        EXPECT_TRUE(v.isValid() && v.isNull()) << sql << ": a failure gives Null";
    }
}

TEST_P(EDivSqlDb, GetImagemFromTableLoadsThePicture)
{
    QImage image(37, 23, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // A length that is no multiple of 2048 ends in a partial block, where padding or a cut would
    // show in the byte comparison below.
    ASSERT_GT(png.size() % 2048, 0);
    ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO PCampos (Nome, Imagem) VALUES ('logo', ?)"), {png}));
    const qint64 id = db().scalar(QStringLiteral("SELECT ID FROM PCampos WHERE Nome = 'logo'")).toLongLong();

    // The work file as the loader left it, just before reading it.
    QStringList workFiles;
    QByteArray written;
    QFileDevice::Permissions permissions;
    // The file is gone once the loader returns, so its path, permissions and bytes are all
    // captured inside the callback and compared afterwards.
    EDiv::setPictureWorkFileWatcher([&](const QString &path) {
        workFiles << path;
        QFile work(path);
        permissions = work.permissions();
        if (work.open(QIODevice::ReadOnly))
            written = work.readAll();
    });
    QLabel label;
    EDiv::GetImagemFromTable(&label, db(), QStringLiteral("PCampos"), QStringLiteral("Imagem"),
                             QStringLiteral(" ID=?"), {id});
    // The callback holds references to locals of this case and would also record the two later
    // calls, so it is taken out first.
    EDiv::setPictureWorkFileWatcher({});
    EXPECT_EQ(label.pixmap().size(), QSize(37, 23));
    ASSERT_EQ(workFiles.size(), 1);
    EXPECT_TRUE(written == png) << "the work file holds exactly the column's bytes";
    EXPECT_EQ(QFileInfo(workFiles.constFirst()).absolutePath(), PrivateFiles::temporaryFolder())
        << "the user's private folder, not the shared one";
    EXPECT_EQ(permissions, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                               | QFileDevice::WriteUser)
        << "only its owner may read it";
    EXPECT_FALSE(QFileInfo::exists(workFiles.constFirst())) << "removed after use";

    // This has to come before the call that finds no row: it needs the logo still in the label to
    // show that a failure does not clear it.
    EDiv::GetImagemFromTable(&label, db(), QStringLiteral("NoSuchTable"), QStringLiteral("Imagem"),
                             QStringLiteral(" ID=?"), {id});
    EXPECT_FALSE(label.pixmap().isNull()) << "a failure leaves the picture";
    EDiv::GetImagemFromTable(&label, db(), QStringLiteral("PCampos"), QStringLiteral("Imagem"),
                             QStringLiteral(" ID=?"), {id + 100});
    EXPECT_TRUE(label.pixmap().isNull()) << "no row: no picture";
}

// Supplies the engines as parameters; without them the TEST_P bodies above would have nothing to
// run with.
WK_DB_ENGINES(EDivSqlDb);

} // namespace
} // namespace wk
