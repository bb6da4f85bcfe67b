// The table and index scripts of a table and its XML export, on both
// engines.
#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "platform/Money.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerCatalog.h"
#include "platform/db/SqlDialect.h"
#include "support/DbTestEnv.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace wk {
namespace {

// Checks the SQL Server style scripts Orbo builds from a table's catalogue entry and the XML files
// it exports. Tables are created through db() in the engine's own syntax. The script functions
// receive a connection as argument and their text is compared whole, whereas the export goes
// through Orbo's main connection, which the fixture opens and installs. OrboXmlExport adds a table
// and a temporary folder, and reads each exported file back through readExport, so that its tests
// compare values and not markup.
class OrboScripts : public DbTestEnv
{
protected:
    void SetUp() override
    {
        DbTestEnv::SetUp();
        Session::reset();
        if (IsSkipped() || HasFatalFailure())
            return;
        principal = std::make_shared<Connection>();
        ASSERT_TRUE(openConnection(*principal));
        Orbo::connPrincipal() = principal;
    }
    void TearDown() override
    {
        // Both owners let go of the connection before the base class takes the environment down,
        // so it does not outlive the database it points to.
        Orbo::connPrincipal().reset();
        principal.reset();
        Session::reset();
        DbTestEnv::TearDown();
    }
    // A column name as the engine's catalogue gives it back.
    QString named(const QString &name) const { return isPostgres() ? name.toLower() : name; }
    // The dialect supplies the definition, because the engines declare an identity column
    // differently; this lets one CREATE statement serve both.
    QString identity(const QString &name)
    {
        return db().dialect().columnDefinition(column(name, ColumnType::Identity));
    }
    // The server's message is printed because a failure here ends only the helper: the test goes
    // on, and its later mismatches can then be traced to this statement.
    void create(const QString &sql) { ASSERT_TRUE(db().execute(sql)) << db().lastError().description().toStdString(); }
    // The example table T of the table script: the identity NumRegisto, Codigo varchar(10) that
    // admits no nulls, Valor numeric(15,4) that does.
    void createT() { create("CREATE TABLE T (" + identity("NumRegisto") + ", Codigo VARCHAR(10) NOT NULL, Valor NUMERIC(15,4))"); }

    // Shared with Orbo::connPrincipal(), so closing it here closes the very connection Orbo uses.
    std::shared_ptr<Connection> principal;
};

TEST_P(OrboScripts, TableScriptOfTheExampleTable)
{
    createT();
    // The comparison is exact, doubled blanks included. The key heads the script as numeric(18, 0)
    // whatever type the engine gave it, and keeps its spelling NumRegisto, while the other names
    // appear as the catalogue returns them.
    EXPECT_EQ(Orbo::GetScripTABELA_str(db(), "T"),
              "CREATE TABLE [T] ([NumRegisto] [numeric](18, 0) IDENTITY (1, 1) NOT NULL "
              ",[" + named("Codigo") + "]  [varchar]  (10) NOT NULL "
              ",[" + named("Valor") + "]  [numeric]  (15,4) NULL "
              " , CONSTRAINT [PRK_T] PRIMARY KEY  NONCLUSTERED ([NumRegisto])  ON [PRIMARY]) ON [PRIMARY]");
}

TEST_P(OrboScripts, TableScriptTypesAndKeys)
{
    struct Case
    {
        const char *name;
        const char *sqlite;   // the table's columns on the embedded server
        const char *postgres; // on PostgreSQL (nullptr: a type it lacks)
        const char *key;      // the identity column declared, or nullptr
        // The key is recognised whatever its case and written in a fixed spelling: RECORD gives
        // Record and id gives ID. A table with no key column still gets NumRegisto in its script.
        const char *expectedKey;
        const char *columns; // the column definitions expected (names in PostgreSQL's case
                             // on both: the rows use lower-case names)
    };
    // One expected text serves both engines, so each pair of declarations must map to the same
    // script type: TEXT and CITEXT both give text, DATETIME and TIMESTAMP(0) both give datetime.
    const Case cases[] = {
        {"nvarchar becomes varchar with its size", "nome NVARCHAR(40)", nullptr, "NumRegisto", "NumRegisto",
         ",[nome]  [varchar]  (40) NULL "},
        {"ntext becomes text without size", "notas NTEXT NOT NULL", nullptr, "NumRegisto", "NumRegisto",
         ",[notas]  [text] NOT NULL "},
        {"nchar keeps its size", "pais NCHAR(3)", nullptr, "NumRegisto", "NumRegisto", ",[pais]  [nchar]  (3) NULL "},
        {"decimal keeps its size", "taxa DECIMAL(10,2)", nullptr, "NumRegisto", "NumRegisto",
         ",[taxa]  [decimal]  (10,2) NULL "},
        {"char with its size", "sigla CHAR(3) NOT NULL", "sigla CHAR(3) NOT NULL", "NumRegisto", "NumRegisto",
         ",[sigla]  [char]  (3) NOT NULL "},
        {"text and numbers without size", "descricao TEXT, qtd INTEGER NOT NULL, ts DATETIME",
         "descricao CITEXT, qtd INTEGER NOT NULL, ts TIMESTAMP(0)", "NumRegisto", "NumRegisto",
         ",[descricao]  [text] NULL ,[qtd]  [int] NOT NULL ,[ts]  [datetime] NULL "},
        {"keyed by Record", "nome VARCHAR(20)", "nome VARCHAR(20)", "RECORD", "Record",
         ",[nome]  [varchar]  (20) NULL "},
        {"keyed by ID", "nome VARCHAR(20)", "nome VARCHAR(20)", "id", "ID", ",[nome]  [varchar]  (20) NULL "},
        {"keyed by NumRegsito", "nome VARCHAR(20)", "nome VARCHAR(20)", "NumRegsito", "NumRegsito",
         ",[nome]  [varchar]  (20) NULL "},
        {"no key column", "nome VARCHAR(20)", "nome VARCHAR(20)", nullptr, "NumRegisto",
         ",[nome]  [varchar]  (20) NULL "},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const char *columns = isPostgres() ? c.postgres : c.sqlite;
        if (!columns)
            continue;
        // Tables created earlier in the loop still exist, so each case needs a new name. It is in
        // lower case so that PostgreSQL returns it unchanged.
        const QString table = QStringLiteral("tab%1").arg(++n);
        create("CREATE TABLE " + table + " (" + (c.key ? identity(QString::fromLatin1(c.key)) + ", " : QString())
               + QString::fromLatin1(columns) + ")");
        const QString key = QString::fromLatin1(c.expectedKey);
        EXPECT_EQ(Orbo::GetScripTABELA_str(db(), table),
                  "CREATE TABLE [" + table + "] ([" + key + "] [numeric](18, 0) IDENTITY (1, 1) NOT NULL "
                      + QString::fromLatin1(c.columns) + " , CONSTRAINT [PRK_" + table
                      + "] PRIMARY KEY  NONCLUSTERED ([" + key + "])  ON [PRIMARY]) ON [PRIMARY]");
    }
}

TEST_P(OrboScripts, IndexScriptOfTheExampleTable)
{
    create("CREATE TABLE T (" + identity("NumRegisto") + ", Codigo VARCHAR(10), Data TIMESTAMP, Serie VARCHAR(5))");
    create("CREATE UNIQUE INDEX ux_t_codigo ON T (Codigo, Data)");
    create("CREATE INDEX ix_t_serie ON T (NumRegisto, Serie DESC)");
    create("CREATE INDEX ix_t_numregisto ON T (NumRegisto)");

    QString list;
    // The unique index was created first but comes second, as the indexes follow their names. A
    // descending column is marked with (-) inside its brackets, and each statement ends with a
    // carriage return and line feed.
    EXPECT_EQ(Orbo::GetScripINDEXADOS_str(db(), "T", list),
              "Create INDEX [ix_t_serie] ON [dbo].[T] ( [" + named("NumRegisto") + "] ,[" + named("Serie")
                  + "(-)])  ON [PRIMARY] \r\n"
                    "Create  UNIQUE INDEX [ux_t_codigo] ON [dbo].[T] ( [" + named("Codigo") + "] ,[" + named("Data")
                  + "])  ON [PRIMARY] \r\n");
    EXPECT_EQ(list, ";ix_t_serie;ux_t_codigo") << "the index on the key alone (and the primary key's) left out";

    // The names are appended to what the caller passes, each with a semicolon in front, so one
    // list can gather the indexes of several tables.
    QString earlier = ";antes";
    Orbo::GetScripINDEXADOS_str(db(), "T", earlier);
    EXPECT_EQ(earlier, ";antes;ix_t_serie;ux_t_codigo");
}

TEST_P(OrboScripts, NoIndexesOrNoTableGiveEmptyScripts)
{
    create("CREATE TABLE SemIndices (" + identity("NumRegisto") + ", Nome VARCHAR(5))");
    // Starting from a list that is not empty shows that nothing is appended, which an empty one
    // could not tell from being cleared.
    QString list = ";x";
    EXPECT_EQ(Orbo::GetScripINDEXADOS_str(db(), "SemIndices", list), "");
    EXPECT_EQ(list, ";x");
    EXPECT_EQ(Orbo::GetScripINDEXADOS_str(db(), "NaoExiste", list), "");
    EXPECT_EQ(list, ";x");
    // A missing table is no error here: the script is just empty, unlike the refused names in the
    // next test, which throw.
    EXPECT_EQ(Orbo::GetScripTABELA_str(db(), "NaoExiste"), "");
}

TEST_P(OrboScripts, ScriptsThrowForRefusedNamesAndAClosedConnection)
{
    createT();
    // A plain missing table would give an empty script, so the exception shows that the name
    // itself was refused. Even a schema prefix, as in dbo.T, is not accepted.
    for (const char *name : {"T; drop", "../x", "T'", "", "dbo.T"}) {
        SCOPED_TRACE(name);
        QString list;
        EXPECT_THROW(Orbo::GetScripTABELA_str(db(), QString::fromUtf8(name)), DatabaseError);
        EXPECT_THROW(Orbo::GetScripINDEXADOS_str(db(), QString::fromUtf8(name), list), DatabaseError);
        EXPECT_EQ(list, "");
    }
    EXPECT_TRUE(ServerCatalog::tableExists(db(), "T"));
    Connection closed;
    // The error number has to be inspected, which EXPECT_THROW does not allow; FAIL covers the
    // case where nothing is thrown.
    try {
        Orbo::GetScripTABELA_str(closed, "T");
        FAIL() << "a closed connection throws";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.error().number(), ErrorInfo::objectClosed().number());
    }
}

// ---- XML export -----------------------------------------------------------

// What an exported file holds: the schema's columns (name -> dt:type) and the
// rows' attributes.
struct Exported
{
    // The two lists are filled from different elements, so an index means the same column in both
    // only while each column has one datatype element.
    QStringList columns;
    QStringList types;
    QList<QXmlStreamAttributes> rows;
    // Stays false when the file cannot be opened, so a missing export is not mistaken for an empty
    // one.
    bool wellFormed = false;
};

// Walks the start elements only and matches them with their prefixes, so the s, dt and z prefixes
// are part of what is checked.
Exported readExport(const QString &path)
{
    Exported e;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return e;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.qualifiedName() == u"s:AttributeType")
            e.columns << xml.attributes().value("name").toString();
        else if (xml.qualifiedName() == u"s:datatype")
            e.types << xml.attributes().value("dt:type").toString();
        else if (xml.qualifiedName() == u"z:row")
            e.rows << xml.attributes();
    }
    // The loop also ends at a syntax error, with whatever was read up to there, so only this check
    // tells a complete file from a broken one.
    e.wellFormed = !xml.hasError();
    return e;
}

// Adds the table Artigos and a target folder to the script fixture. The position of the columns
// matters: the tests look up Preco as type 3 and DataSys as type 4.
class OrboXmlExport : public OrboScripts
{
protected:
    void SetUp() override
    {
        OrboScripts::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        createTables({TableSpec{"Artigos",
                                {column("NumRegisto", ColumnType::Identity), column("Codigo", ColumnType::Text, 10),
                                 column("Descricao", ColumnType::Text, 0, true),
                                 column("Preco", ColumnType::Money, 0, true),
                                 column("DataSys", ColumnType::DateTime, 0, true)},
                                {}}});
        ASSERT_TRUE(folder.isValid());
        // A folder with blanks and quotes in its name.
        target = folder.filePath("saída \"xml\" 'o'");
        // The folder must exist beforehand, since the export does not create a missing one.
        ASSERT_TRUE(QDir().mkpath(target));
    }
    // An invalid variant is stored as Null. Keys follow the order of the calls, which is how the
    // tests know where each row will be in the file.
    void addArticle(const QString &code, const QVariant &description, const QVariant &price, const QVariant &when)
    {
        ASSERT_TRUE(db().execute("INSERT INTO Artigos (Codigo, Descricao, Preco, DataSys) VALUES (?, ?, ?, ?)",
                                 {code, description, price, when}))
            << db().lastError().description().toStdString();
    }
    QString file(const QString &table) const { return target + "/" + table + ".xml"; }
    // The fixed text lets a test tell an older file left alone from one replaced or removed.
    void writeOld(const QString &path)
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("antigo");
    }
    // A missing file also gives an empty result, so tests about absence look at the folder or ask
    // whether the file exists.
    QByteArray contents(const QString &path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The directory and all it holds are deleted with the fixture, so no test sees the files of
    // another.
    QTemporaryDir folder;
    QString target;
};

TEST_P(OrboXmlExport, WritesTheSchemaThenOneRowPerRowInKeyOrder)
{
    addArticle("B2", "Ωμέγα <&> \"O'Neil\" 50%", QVariant::fromValue(*Money::parse("12.3456")),
               QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)));
    addArticle("A1", QVariant(), QVariant(), QVariant());
    // With an older file in place, the test also covers replacing it.
    writeOld(file("Artigos"));

    ASSERT_TRUE(Orbo::XML_Exportar_Tabelas_bln("Artigos", target));

    const Exported e = readExport(file("Artigos"));
    ASSERT_TRUE(e.wellFormed);
    EXPECT_EQ(e.columns,
              QStringList({named("NumRegisto"), named("Codigo"), named("Descricao"), named("Preco"), named("DataSys")}));
    EXPECT_EQ(e.types.value(3), "number");
    EXPECT_EQ(e.types.value(4), "dateTime");
    ASSERT_EQ(e.rows.size(), 2);
    const QXmlStreamAttributes &first = e.rows.at(0);
    // B2 was added first and has key 1, so its coming before A1 shows that rows follow the key and
    // not the code.
    EXPECT_EQ(first.value(named("NumRegisto")).toString(), "1");
    EXPECT_EQ(first.value(named("Codigo")).toString(), "B2");
    EXPECT_EQ(first.value(named("Descricao")).toString(), QString::fromUtf8("Ωμέγα <&> \"O'Neil\" 50%"));
    EXPECT_EQ(first.value(named("Preco")).toString(), "12.3456");
    EXPECT_EQ(first.value(named("DataSys")).toString(), "2026-03-04T10:20:30");
    // Null fields have no attribute.
    const QXmlStreamAttributes &second = e.rows.at(1);
    EXPECT_EQ(second.value(named("NumRegisto")).toString(), "2");
    EXPECT_FALSE(second.hasAttribute(named("Descricao")));
    EXPECT_FALSE(second.hasAttribute(named("Preco")));
    // Looks at the raw bytes because the parser would hide it: the root element comes first, with
    // no XML declaration or byte order mark before it.
    EXPECT_TRUE(contents(file("Artigos")).startsWith("<xml xmlns:s=")) << contents(file("Artigos")).toStdString();
    EXPECT_EQ(QDir(target).entryList(QDir::Files), QStringList{"Artigos.xml"}) << "no file left aside";
}

TEST_P(OrboXmlExport, NumbersOfMoreDecimalsThanAnAmountAreNotRounded)
{
    create("CREATE TABLE Cambios (" + identity("NumRegisto") + ", Taxa NUMERIC(18,6), Valor NUMERIC(15,4))");
    create("INSERT INTO Cambios (Taxa, Valor) VALUES (1.123456, 12.3456)");
    ASSERT_TRUE(Orbo::XML_Exportar_Tabelas_bln("Cambios", target));
    const Exported e = readExport(file("Cambios"));
    ASSERT_EQ(e.rows.size(), 1);
    // Passing through a four-decimal amount would turn 1.123456 into 1.1235.
    EXPECT_EQ(e.rows.at(0).value(named("Taxa")).toString(), "1.123456");
    EXPECT_EQ(e.rows.at(0).value(named("Valor")).toString(), "12.3456");
}

TEST_P(OrboXmlExport, HostileTextsTravelWhole)
{
    for (const HostileInput &input : hostileInputs())
        addArticle(input.name, input.text, QVariant(), QVariant());
    ASSERT_TRUE(Orbo::XML_Exportar_Tabelas_bln("Artigos", target));
    const Exported e = readExport(file("Artigos"));
    ASSERT_TRUE(e.wellFormed);
    // Rows come back in the order they were added, so equal sizes let the loop pair them by index
    // without running past either list.
    ASSERT_EQ(e.rows.size(), hostileInputs().size());
    for (qsizetype i = 0; i < e.rows.size(); ++i) {
        SCOPED_TRACE(hostileInputs().at(i).name);
        EXPECT_EQ(e.rows.at(i).value(named("Descricao")).toString(), hostileInputs().at(i).text);
    }
}

TEST_P(OrboXmlExport, AFailureKeepsTheOlderFileAndAnEmptyTableRemovesIt)
{
    // A table without NumRegisto: the read fails, the older file stays.
    create("CREATE TABLE LinRec (" + identity("NumRegsito") + ", Nome VARCHAR(5))");
    create("INSERT INTO LinRec (Nome) VALUES ('a')");
    writeOld(file("LinRec"));
    EXPECT_FALSE(Orbo::XML_Exportar_Tabelas_bln("LinRec", target));
    EXPECT_EQ(contents(file("LinRec")), "antigo");

    // A missing table, a missing folder.
    EXPECT_FALSE(Orbo::XML_Exportar_Tabelas_bln("NaoExiste", target));
    // With a row in the table, the failure below can only come from the folder and not from an
    // empty table.
    addArticle("A1", "x", QVariant(), QVariant());
    EXPECT_FALSE(Orbo::XML_Exportar_Tabelas_bln("Artigos", target + "/nao existe"));
    EXPECT_FALSE(QFileInfo::exists(target + "/nao existe"));

    // An empty table: the older file is removed, none written.
    create("DELETE FROM Artigos");
    writeOld(file("Artigos"));
    // An empty table also returns false, so false alone does not mean that the older file was
    // kept.
    EXPECT_FALSE(Orbo::XML_Exportar_Tabelas_bln("Artigos", target));
    EXPECT_FALSE(QFile::exists(file("Artigos")));
    // LinRec.xml is the older file from the first step, still there after all the later calls.
    EXPECT_EQ(QDir(target).entryList(QDir::Files), QStringList{"LinRec.xml"});
}

TEST_P(OrboXmlExport, TextXmlCannotHoldFailsTheExportAndKeepsTheOlderFile)
{
    // The text holds a control character that XML 1.0 does not allow, not even as a character
    // reference, so it cannot be escaped and the whole export must fail.
    addArticle("A1", QStringLiteral("a\x01b"), QVariant(), QVariant());
    writeOld(file("Artigos"));
    EXPECT_FALSE(Orbo::XML_Exportar_Tabelas_bln("Artigos", target));
    EXPECT_EQ(contents(file("Artigos")), "antigo");
    EXPECT_EQ(QDir(target).entryList(QDir::Files), QStringList{"Artigos.xml"});
}

TEST_P(OrboXmlExport, RefusedNamesWriteNothing)
{
    addArticle("A1", "x", QVariant(), QVariant());
    // Without a table called x, the name ../x could fail merely because the table is missing.
    create("CREATE TABLE x (" + identity("NumRegisto") + ")");
    // Exporting into a subfolder means that a path built from ../x would land in target, which is
    // checked at the end along with the subfolder.
    const QString inner = target + "/dentro";
    ASSERT_TRUE(QDir().mkpath(inner));
    for (const char *name : {"Artigos; drop", "../x", "Artigos'", "", "dbo.Artigos", "Artigos "}) {
        SCOPED_TRACE(name);
        const bool done = Orbo::XML_Exportar_Tabelas_bln(QString::fromUtf8(name), inner);
        if (QString::fromUtf8(name) == "Artigos ") {
            EXPECT_TRUE(done) << "blanks around a name are trimmed";
            // Removing the file proves that it was written under the trimmed name, and leaves the
            // folder empty for the check after the loop.
            EXPECT_TRUE(QFile::remove(inner + "/Artigos.xml"));
            continue;
        }
        EXPECT_FALSE(done);
    }
    EXPECT_TRUE(QDir(inner).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(target).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(ServerCatalog::tableExists(db(), "Artigos"));
}

TEST_P(OrboXmlExport, AClosedMainConnectionGivesFalse)
{
    addArticle("A1", "x", QVariant(), QVariant());
    // The table has a row and the folder exists, so the false below comes from the connection
    // alone.
    principal->close();
    EXPECT_FALSE(Orbo::XML_Exportar_Tabelas_bln("Artigos", target));
    // Having no main connection at all is a separate case from a closed one, and must give false
    // as well.
    Orbo::connPrincipal().reset();
    EXPECT_FALSE(Orbo::XML_Exportar_Tabelas_bln("Artigos", target));
    EXPECT_TRUE(QDir(target).entryList(QDir::Files).isEmpty());
}

WK_DB_ENGINES(OrboScripts);
WK_DB_ENGINES(OrboXmlExport);

} // namespace
} // namespace wk
