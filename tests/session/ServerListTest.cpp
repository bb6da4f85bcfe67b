// The server list in the family's settings area, the legacy company list's
// import into it, and the folder the command line names.
#include "common/EDiv.h"
#include "platform/SettingsStore.h"
#include "session/LegacyCompanyImport.h"
#include "session/LegacyCompanyList.h"
#include "session/MdbLegacyCompanyList.h"
#include "platform/ScriptedDialogHost.h"
#include "session/ServerList.h"
#include "session/frmSelEmpresas_Validacao.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace wk {
namespace {

const QString kArea = QStringLiteral("WKelmGest");
const QString kSection = QStringLiteral("Autenticação");

QString stored(const QString &name)
{
    return SettingsStore::value(kArea, kSection, name);
}

void store(const QString &name, const QString &value)
{
    SettingsStore::setValue(kArea, kSection, name, value);
}

class ServerListTest : public ::testing::Test
{
protected:
    void SetUp() override { SettingsStore::removeSection(kArea, kSection); }
    void TearDown() override
    {
        SettingsStore::removeSection(kArea, kSection);
        // The factories set in these tests may capture local variables by reference, so none may
        // stay installed after its test.
        LegacyCompanyList::setFactory({});
    }
};

// Joins number and name, as in "3=beta", so that one comparison covers both the numbering and the
// order. Blanks around a name stay visible.
QStringList servers(const QList<ServerList::Entry> &entries)
{
    QStringList result;
    for (const ServerList::Entry &e : entries)
        result << QString::number(e.number) + u'=' + e.servidor;
    return result;
}

TEST_F(ServerListTest, ReadsNumberedEntriesUpToTheBoundSkippingBlankServers)
{
    store(QStringLiteral("Servidor1"), QStringLiteral(" alfa "));
    store(QStringLiteral("Login1"), QStringLiteral("sa"));
    store(QStringLiteral("Password1"), QStringLiteral("ABCDEF"));
    store(QStringLiteral("TipoAutenticacao1"), QStringLiteral("Win"));
    store(QStringLiteral("Servidor2"), QStringLiteral("   "));
    store(QStringLiteral("Login2"), QStringLiteral("ignored"));
    store(QStringLiteral("Servidor3"), QStringLiteral("beta"));
    store(QStringLiteral("Servidor25"), QStringLiteral("gama"));

    // Entry 2 has a blank server and is passed over, but the entry after it keeps its number 3.
    // Entry 25 lies above the selection's bound and within the editor's, so only the second read
    // returns it.
    EXPECT_EQ(servers(ServerList::read(ServerList::kSelectionBound)),
              (QStringList{QStringLiteral("1= alfa "), QStringLiteral("3=beta")}));
    const QList<ServerList::Entry> all = ServerList::read(ServerList::kEditorBound);
    EXPECT_EQ(servers(all), (QStringList{QStringLiteral("1= alfa "), QStringLiteral("3=beta"), QStringLiteral("25=gama")}));
    EXPECT_EQ(all[0].login, QStringLiteral("sa"));
    EXPECT_EQ(all[0].password, QStringLiteral("ABCDEF"));
    EXPECT_EQ(all[0].tipoAutenticacao, QStringLiteral("Win"));
    EXPECT_EQ(all[1].login, QString()) << "a missing value reads empty";
}

TEST_F(ServerListTest, RewriteRenumbersWithoutGapsAndLeavesEntriesAbove100)
{
    store(QStringLiteral("Servidor1"), QStringLiteral("a"));
    store(QStringLiteral("Servidor3"), QStringLiteral("b"));
    store(QStringLiteral("Login3"), QStringLiteral("old"));
    store(QStringLiteral("Servidor101"), QStringLiteral("far"));
    QList<ServerList::Entry> entries = ServerList::read(ServerList::kEditorBound);
    // The emptied login must still be written. The entry carries number 3 from the read, but its
    // place in the list makes it number 2, so "b" moves to Servidor2 and both values numbered 3 go
    // away.
    entries[1].login = QString();
    ServerList::rewrite(entries);

    EXPECT_EQ(servers(ServerList::read(ServerList::kEditorBound)),
              (QStringList{QStringLiteral("1=a"), QStringLiteral("2=b")}));
    EXPECT_FALSE(SettingsStore::contains(kArea, kSection, QStringLiteral("Servidor3")));
    EXPECT_FALSE(SettingsStore::contains(kArea, kSection, QStringLiteral("Login3")));
    EXPECT_TRUE(SettingsStore::contains(kArea, kSection, QStringLiteral("Login2"))) << "all four values are written";
    EXPECT_EQ(stored(QStringLiteral("Login2")), QString());
    EXPECT_EQ(stored(QStringLiteral("Servidor101")), QStringLiteral("far"));
}

TEST_F(ServerListTest, PasswordsAreStoredEncipheredAndNeverTwiceAlike)
{
    // The same text is enciphered twice: the results must differ and yet both decipher to it,
    // blanks included. Stored passwords can therefore not be compared with each other, only
    // deciphered.
    const QString first = ServerList::encipher(QStringLiteral(" segredo "));
    const QString second = ServerList::encipher(QStringLiteral(" segredo "));
    EXPECT_NE(first, second);
    EXPECT_FALSE(first.contains(QStringLiteral("segredo")));
    EXPECT_EQ(first, first.toUpper());
    EXPECT_EQ(ServerList::decipher(first), QStringLiteral(" segredo ")) << "kept as typed, not trimmed";
    EXPECT_EQ(ServerList::decipher(second), QStringLiteral(" segredo "));
    // A password of nothing but blanks is stored as empty, unlike one that merely has blanks
    // around it.
    EXPECT_EQ(ServerList::encipher(QStringLiteral("   ")), QString());
    EXPECT_EQ(ServerList::decipher(QString()), QString());
}

// Points the settings store at a root it cannot write (a path below a plain
// file: tests run as root, so file modes would stop nothing) while it lives.
class UnwritableStore
{
public:
    UnwritableStore()
        : m_previous(SettingsStore::rootFolder())
    {
        // The file has to exist for the path below it to fail. It lies in m_dir and so stays until
        // this object goes.
        QFile plain(m_dir.path() + QStringLiteral("/ficheiro"));
        plain.open(QIODevice::WriteOnly);
        SettingsStore::setRootFolder(plain.fileName() + QStringLiteral("/sub"));
    }
    // Runs before the members are destroyed, so the store has left the temporary folder by the
    // time it is deleted.
    ~UnwritableStore() { SettingsStore::setRootFolder(m_previous); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

TEST_F(ServerListTest, AWriteTheStoreRefusesReachesTheCallerAndTheEditorsUser)
{
    const ServerList::Entry entry{0, QStringLiteral("alfa"), QStringLiteral("sa"), QString(), QStringLiteral("SQL")};
    {
        // The inner block ends the refusal: the entry written after it needs the real root again.
        UnwritableStore broken;
        EXPECT_FALSE(ServerList::writeEntry(1, entry));
        EXPECT_FALSE(SettingsStore::lastError().isEmpty());
        EXPECT_FALSE(ServerList::rewrite({entry}));
        EXPECT_FALSE(ServerList::lastError().isEmpty());
    }
    ASSERT_TRUE(ServerList::writeEntry(1, entry));

    // Built while the store can be read, so that it holds the entry. Only the saving on Fechar
    // then meets the unwritable root.
    frmSelEmpresas_Validacao editor;
    ASSERT_EQ(editor.lvwDBases->topLevelItemCount(), 1);
    ScriptedDialogHost dialogs;
    // Accepts any text here; the message is examined below, where its second line is checked by
    // its beginning alone.
    dialogs.expectMessage(MessageAnswer::Ok);
    {
        UnwritableStore broken;
        QTest::mouseClick(editor.cmdFechar, Qt::LeftButton);
    }
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].icon, MessageIcon::Critical);
    const QStringList lines = dialogs.shown()[0].text.split(u'\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("Não foi possível gravar a lista de servidores."));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Não foi possível criar a pasta de configurações"))) << lines[1].toStdString();
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    // Read after the block has put the root back, so this is the list as it was before the failed
    // save.
    EXPECT_EQ(stored(QStringLiteral("Servidor1")), QStringLiteral("alfa")) << "the stored list is untouched";
}

// --- the legacy company list -------------------------------------------------

class RowsReader : public LegacyCompanyList
{
public:
    RowsReader(QList<Row> rows, bool ok)
        : m_rows(std::move(rows))
        , m_ok(ok)
    {
    }
    // Hands over its rows even when it reports failure, which imitates a read that breaks off
    // partway.
    bool rows(QList<Row> &rows) override
    {
        rows = m_rows;
        return m_ok;
    }

private:
    QList<Row> m_rows;
    bool m_ok;
};

LegacyCompanyList::Row row(const QVariant &server, const QString &uid = {}, const QString &plain = {})
{
    // The password goes in as the legacy list holds it, scrambled by EDiv, so the import has
    // something to undo.
    return {server, uid, EDiv::instance().Encrypt(plain)};
}

struct ImportCase
{
    const char *name;
    QList<LegacyCompanyList::Row> rows;
    bool readerOk;
    QStringList expected; // "n=server" of the entries written
};

TEST_F(ServerListTest, LegacyImportTakesEachNewServerInTurn)
{
    // A null of text type, which stands for a missing server and is distinct from row(""), whose
    // server is there and empty.
    const QVariant null{QMetaType(QMetaType::QString)};
    // An empty server takes a number only once an entry has been written: "A", "", "B" gives 1, 2
    // and 3, while two empty ones before "C" give C the number 1. A null server takes none
    // anywhere, and "a" after "A" is a repeat.
    const ImportCase cases[] = {
        {"same name in other case taken once", {row("A"), row("a"), row("B")}, true, {"1=A", "2=B"}},
        {"empty server between", {row("A"), row(""), row("B")}, true, {"1=A", "2=", "3=B"}},
        {"leading empty servers skipped", {row(""), row(""), row("C")}, true, {"1=C"}},
        {"null server gives no entry", {row(null), row("A"), row(null), row("B")}, true, {"1=A", "2=B"}},
        {"a failing read keeps the rows before it", {row("A")}, false, {"1=A"}},
        {"no rows", {}, true, {}},
    };
    for (const ImportCase &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsStore::removeSection(kArea, kSection);
        // Lies above the numbers that the cases write, at most 3, so it must survive each import.
        store(QStringLiteral("Servidor7"), QStringLiteral("kept"));
        QString folderSeen;
        LegacyCompanyList::setFactory([&](const QString &folder) {
            folderSeen = folder;
            return std::make_unique<RowsReader>(c.rows, c.readerOk);
        });
        EXPECT_EQ(LegacyCompanyImport::Importar(QStringLiteral("/dados")), c.expected.size());
        EXPECT_EQ(folderSeen, QStringLiteral("/dados"));
        QStringList written;
        // Looks only at the numbers expected; the count returned by Importar, checked above, is
        // what rules out further entries.
        for (int n = 1; n <= c.expected.size(); ++n) {
            written << QString::number(n) + u'=' + stored(QStringLiteral("Servidor%1").arg(n));
            EXPECT_EQ(stored(QStringLiteral("TipoAutenticacao%1").arg(n)), QStringLiteral("SQL"));
        }
        EXPECT_EQ(written, c.expected);
        EXPECT_EQ(stored(QStringLiteral("Servidor7")), QStringLiteral("kept")) << "nothing is deleted";
    }
}

TEST_F(ServerListTest, LegacyImportUnscramblesThePasswordAndEnciphersIt)
{
    LegacyCompanyList::setFactory([](const QString &) {
        return std::make_unique<RowsReader>(QList<LegacyCompanyList::Row>{row("srv", "sa", "Pa55")}, true);
    });
    ASSERT_EQ(LegacyCompanyImport::Importar(QStringLiteral("/x")), 1);
    EXPECT_EQ(stored(QStringLiteral("Login1")), QStringLiteral("sa"));
    const QString password = stored(QStringLiteral("Password1"));
    // The scrambled form of the legacy list must not be copied across: the settings hold what
    // ServerList::decipher can read.
    EXPECT_NE(password, EDiv::instance().Encrypt(QStringLiteral("Pa55")));
    EXPECT_EQ(ServerList::decipher(password), QStringLiteral("Pa55"));
}

TEST(LegacyCompanyList, SortsAsTheFilesQueryDid)
{
    const QVariant null{QMetaType(QMetaType::QString)};
    // Null comes first, then the empty text, then the names without regard to case: "b" goes
    // behind "a" although it came first. "A" and "a" stay in the order they were given.
    QList<LegacyCompanyList::Row> rows = {row("b"), row("A"), row(null), row("a"), row("")};
    LegacyCompanyList::sortByServer(rows);
    QStringList order;
    for (const auto &r : rows)
        order << (r.server.isNull() ? QStringLiteral("<null>") : r.server.toString());
    EXPECT_EQ(order, (QStringList{"<null>", "", "A", "a", "b"}));
}

TEST(LegacyCompanyList, MdbReaderFailsWithoutTheFile)
{
    QTemporaryDir folder;
    MdbLegacyCompanyList reader(folder.filePath(QStringLiteral("Empresas.mdb")));
    // Starts with a row in it to show that a failed read empties the list and leaves nothing from
    // before.
    QList<LegacyCompanyList::Row> rows{row("stale")};
    EXPECT_FALSE(reader.rows(rows));
    EXPECT_TRUE(rows.isEmpty());
}

TEST(LegacyCompanyImportFolder, MapsTheCommandLineToAFolder)
{
    struct Case { const char *name; QString line; QString folder; };
    // In the first case the word ends at the blank before "x", the drive "C:" is dropped and the
    // backslashes turn round, which gives "/Dados/Firmas". A blank right after the drive letter
    // does not end the word. A drive alone is the root, while a blank line names no folder.
    const Case cases[] = {
        {"drive path, first word", QStringLiteral("C:\\Dados\\Firmas x"), QStringLiteral("/Dados/Firmas")},
        {"drive letter and blank", QStringLiteral("C \\Dados"), QStringLiteral("/Dados")},
        {"absolute path as it is", QStringLiteral("  /srv/firmas outro"), QStringLiteral("/srv/firmas")},
        {"drive root", QStringLiteral("D:"), QStringLiteral("/")},
        {"blank", QStringLiteral("   "), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LegacyCompanyImport::pasta(c.line), c.folder);
    }
}

} // namespace
} // namespace wk
