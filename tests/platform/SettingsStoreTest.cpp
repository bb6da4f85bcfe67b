/*
 * Checks a settings store that keeps each area in an INI file of its own and addresses a text by
 * area, section and value name. The store is reached through static calls and its root folder is
 * shared by the whole process, so the fixture points it at an empty temporary folder before a test
 * and puts the former root back afterwards. Tests write with setValue() and then read back through
 * the store, or look at the files, their modes and their bytes directly. The later tests also
 * change the environment, a process limit and a signal handler, and have to restore them
 * themselves.
 */
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

#include <iterator>

namespace wk {

namespace {

// Each test gets an empty root of its own; the run's root comes back after.
class SettingsStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        // The current root has to be read before it is replaced, since TearDown() hands this value
        // back to the store.
        m_previous = SettingsStore::rootFolder();
        SettingsStore::setRootFolder(m_root.path());
    }
    void TearDown() override { SettingsStore::setRootFolder(m_previous); }

    QStringList iniFiles() const
    {
        // The pattern takes every file and not just `.ini` ones, so a leftover lock or temporary
        // file would break the comparisons. Dot files are not listed, because QDir::Hidden is not
        // given. Sorting by name makes the expected lists predictable.
        return QDir(m_root.path()).entryList({QStringLiteral("*")}, QDir::Files, QDir::Name);
    }

    QTemporaryDir m_root;
    QString m_previous;
};

// Shorthand for the area most tests write to; its file is `WKelmNavlor.ini`.
const QString &area() { return SettingsStore::kProgramArea; }

// Returns the permission bits alone: the mask 07777 strips the file type that st_mode also holds.
// A path that cannot be read gives -1, which equals no mode, so a missing file fails the
// comparison.
int modeOf(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

} // namespace

TEST_F(SettingsStoreTest, NamesAndValuesRoundTrip)
{
    struct Row { const char *name; QString section; QString value; QString text; };
    // Most rows hold something that QSettings or the INI format treats specially: `/` and `\`
    // separate groups, `%2F` looks like an escaped slash, `General` is a reserved group, a comma
    // makes a list, and `@Variant(` starts a serialized value. Each must come back as plain text,
    // character for character.
    const Row rows[] = {
        {"plain", QStringLiteral("Config"), QStringLiteral("Campo1"), QStringLiteral("abc")},
        {"slashInNames", QStringLiteral("Impressao/Vias"), QStringLiteral("a/b"), QStringLiteral("x")},
        {"backslashInNames", QStringLiteral("control panel\\international"),
         QStringLiteral("C:\\Dados"), QStringLiteral("D:\\Pasta\\")},
        {"percentLooksLikeEscape", QStringLiteral("%2F"), QStringLiteral("100%5C"), QStringLiteral("%2F")},
        {"spacesAndAccents", QStringLiteral("Autenticação"), QStringLiteral("Nome do Botão"),
         QStringLiteral("Acção rápida € ç")},
        {"iniSpecials", QStringLiteral("[a];b=c#"), QStringLiteral("k=v;#"), QStringLiteral("v = w ; # x")},
        {"sectionNamedGeneral", QStringLiteral("General"), QStringLiteral("X"), QStringLiteral("1440")},
        {"emptyText", QStringLiteral("frmLogin"), QStringLiteral("NomeUtilizador"), QString()},
        {"newlinesAndTabs", QStringLiteral("Notas"), QStringLiteral("Texto"),
         QStringLiteral("linha 1\nlinha 2\r\n\tfim")},
        {"commasAreNotAList", QStringLiteral("Listas"), QStringLiteral("Valor"), QStringLiteral("a, b,c")},
        {"outerSpacesKept", QStringLiteral("Espacos"), QStringLiteral(" nome "), QStringLiteral("  x  ")},
        {"variantLookalike", QStringLiteral("Variante"), QStringLiteral("V"),
         QStringLiteral("@Variant(\\0\\0\\0\\x7f)")},
        {"quotes", QStringLiteral("Aspas"), QStringLiteral("Q"), QStringLiteral("\"entre\" 'aspas'")},
    };
    for (const Row &r : rows) {
        // The rows are all written to the same area without clearing it between them, so each one
        // must also leave the others' sections alone.
        SettingsStore::setValue(area(), r.section, r.value, r.text);
        EXPECT_TRUE(SettingsStore::contains(area(), r.section, r.value)) << r.name;
        EXPECT_EQ(SettingsStore::value(area(), r.section, r.value, QStringLiteral("<none>")), r.text)
            << r.name;
        EXPECT_EQ(SettingsStore::valueNames(area(), r.section), QStringList{r.value}) << r.name;
        // The section must be listed under its exact spelling: if `Impressao/Vias` were split at
        // the slash, it would be missing here.
        EXPECT_EQ(SettingsStore::sectionNames(area()).count(r.section), 1) << r.name;
    }
    // Every section is one section: nothing was split at "/" or "\".
    EXPECT_EQ(SettingsStore::sectionNames(area()).size(), static_cast<qsizetype>(std::size(rows)));
}

TEST_F(SettingsStoreTest, NamesIgnoreCaseAndKeepTheirFirstSpelling)
{
    const QString family = SettingsStore::kFamilyArea;
    SettingsStore::setValue(family, QStringLiteral("Autenticação"), QStringLiteral("Servidor1"),
                            QStringLiteral("srv01"));

    // Area, section and value name are all given in capitals. `AUTENTICAÇÃO` needs Ç and Ã folded
    // as well, so a comparison that ignores case for ASCII letters only would fail.
    EXPECT_EQ(SettingsStore::value(QStringLiteral("WKELMGEST"), QStringLiteral("AUTENTICAÇÃO"),
                                   QStringLiteral("SERVIDOR1")),
              QStringLiteral("srv01"));

    // Writing under another spelling must replace the text, not add a second entry. The checks
    // below expect `srv02` under the names as first written, and still a single file.
    SettingsStore::setValue(QStringLiteral("wkelmgest"), QStringLiteral("autenticação"),
                            QStringLiteral("servidor1"), QStringLiteral("srv02"));
    EXPECT_EQ(SettingsStore::value(family, QStringLiteral("Autenticação"), QStringLiteral("Servidor1")),
              QStringLiteral("srv02"));
    EXPECT_EQ(SettingsStore::valueNames(family, QStringLiteral("Autenticação")),
              QStringList{QStringLiteral("Servidor1")});
    EXPECT_EQ(SettingsStore::sectionNames(family), QStringList{QStringLiteral("Autenticação")});
    EXPECT_EQ(iniFiles(), QStringList{QStringLiteral("WKelmGest.ini")});
}

TEST_F(SettingsStoreTest, MissingValueIsTheDefaultAndDiffersFromEmptyText)
{
    // Nothing has been written yet, so these calls also cover an area that has no file: reading it
    // gives the default and empty lists.
    EXPECT_FALSE(SettingsStore::contains(area(), QStringLiteral("frmLogin"), QStringLiteral("NomeUtilizador")));
    EXPECT_EQ(SettingsStore::value(area(), QStringLiteral("frmLogin"), QStringLiteral("NomeUtilizador"),
                                   QStringLiteral("0")),
              QStringLiteral("0"));
    EXPECT_TRUE(SettingsStore::valueNames(area(), QStringLiteral("frmLogin")).isEmpty());
    EXPECT_TRUE(SettingsStore::sectionNames(area()).isEmpty());

    // From here the value exists with an empty text. The default "0" must no longer be returned,
    // which is how a caller tells "never set" from "set to nothing".
    SettingsStore::setValue(area(), QStringLiteral("frmLogin"), QStringLiteral("NomeUtilizador"), QString());
    EXPECT_TRUE(SettingsStore::contains(area(), QStringLiteral("frmLogin"), QStringLiteral("NomeUtilizador")));
    EXPECT_EQ(SettingsStore::value(area(), QStringLiteral("frmLogin"), QStringLiteral("NomeUtilizador"),
                                   QStringLiteral("0")),
              QString());
}

TEST_F(SettingsStoreTest, RemovingTakesOnlyWhatIsNamed)
{
    const QString section = QStringLiteral("frmMovimentos");
    SettingsStore::setValue(area(), section, QStringLiteral("lvwLista_1"), QStringLiteral("1200"));
    SettingsStore::setValue(area(), section, QStringLiteral("lvwLista_2"), QStringLiteral("800"));
    SettingsStore::setValue(area(), QStringLiteral("Config"), QStringLiteral("Filtro"), QStringLiteral("A"));

    // An empty or unknown name removes nothing (an empty key would make
    // QSettings drop the whole section).
    SettingsStore::removeValue(area(), section, QString());
    SettingsStore::removeValue(area(), section, QStringLiteral("lvwLista_9"));
    SettingsStore::removeSection(area(), QString());
    SettingsStore::removeSection(area(), QStringLiteral("Inexistente"));
    // Both values and both sections have survived the four calls above.
    EXPECT_EQ(SettingsStore::valueNames(area(), section).size(), 2);
    EXPECT_EQ(SettingsStore::sectionNames(area()).size(), 2);

    // Removal ignores case as lookup does: the capitals here must hit `lvwLista_1` and leave its
    // neighbour `lvwLista_2` in place.
    SettingsStore::removeValue(area(), section.toUpper(), QStringLiteral("LVWLISTA_1"));
    EXPECT_EQ(SettingsStore::valueNames(area(), section), QStringList{QStringLiteral("lvwLista_2")});

    // The section still holds `lvwLista_2` at this point, so removing it has to take its remaining
    // value along without touching `Config`.
    SettingsStore::removeSection(area(), section.toLower());
    EXPECT_EQ(SettingsStore::sectionNames(area()), QStringList{QStringLiteral("Config")});
    EXPECT_EQ(SettingsStore::value(area(), QStringLiteral("Config"), QStringLiteral("Filtro")), QStringLiteral("A"));
}

TEST_F(SettingsStoreTest, EachAreaIsOneFileSharedWithOtherProcesses)
{
    // The same section and value name go into two areas with different texts, so a mix-up between
    // the areas would show in the reads below.
    SettingsStore::setValue(SettingsStore::kProgramArea, QStringLiteral("Config"), QStringLiteral("Campo1"),
                            QStringLiteral("navlor"));
    SettingsStore::setValue(SettingsStore::kMailArea, QStringLiteral("Config"), QStringLiteral("Campo1"),
                            QStringLiteral("bus"));

    EXPECT_EQ(iniFiles(), (QStringList{QStringLiteral("WKelmBus.ini"), QStringLiteral("WKelmNavlor.ini")}));
    EXPECT_EQ(SettingsStore::value(SettingsStore::kProgramArea, QStringLiteral("Config"), QStringLiteral("Campo1")),
              QStringLiteral("navlor"));
    EXPECT_EQ(SettingsStore::value(SettingsStore::kMailArea, QStringLiteral("Config"), QStringLiteral("Campo1")),
              QStringLiteral("bus"));

    // Already on disk, for another process to read, without any explicit flush.
    QFile file(m_root.filePath(QStringLiteral("WKelmBus.ini")));
    // The file is read directly, so the test sees what setValue() had already written when it
    // returned, not something the store still holds in memory.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("[Config]")) << text.constData();
    EXPECT_TRUE(text.contains("Campo1=bus")) << text.constData();
    file.close();

    // And what another process writes is read back, not an earlier copy.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // This replaces the whole file without going through the store. A copy kept from the earlier
    // write would still answer `bus`.
    file.write("[Config]\nCampo1=escrito por outro processo\n");
    file.close();
    EXPECT_EQ(SettingsStore::value(SettingsStore::kMailArea, QStringLiteral("Config"), QStringLiteral("Campo1")),
              QStringLiteral("escrito por outro processo"));
}

TEST_F(SettingsStoreTest, AreaNamesStayInsideTheRoot)
{
    QTemporaryDir outside;
    // Both temporary folders are made side by side, so `../<outside>/x` leads from the root into
    // `outside`. If the area name were joined to the root as it stands, the write would be aimed
    // there.
    const QString escaping = QStringLiteral("../") + QDir(outside.path()).dirName() + QStringLiteral("/x");
    SettingsStore::setValue(escaping, QStringLiteral("S"), QStringLiteral("V"), QStringLiteral("1"));
    SettingsStore::setValue(QStringLiteral(".hidden"), QStringLiteral("S"), QStringLiteral("V"), QStringLiteral("2"));

    EXPECT_TRUE(QDir(outside.path()).isEmpty());
    // iniFiles() does not list dot files, so a count of 2 also shows that the area `.hidden` did
    // not end up in a hidden file.
    EXPECT_EQ(iniFiles().size(), 2);
    // The stored file name differs from the area name, so reading back checks that the same area
    // name leads to the same file again.
    EXPECT_EQ(SettingsStore::value(escaping, QStringLiteral("S"), QStringLiteral("V")), QStringLiteral("1"));
    EXPECT_EQ(SettingsStore::value(QStringLiteral(".hidden"), QStringLiteral("S"), QStringLiteral("V")),
              QStringLiteral("2"));
}

TEST_F(SettingsStoreTest, RootComesFromSettingThenEnvironmentThenConfigFolder)
{
    // Both the value and whether it was set are kept, because the test ends up unsetting the
    // variable and must put it back only if it was there.
    const QByteArray savedEnvironment = qgetenv("WK_SETTINGS_ROOT");
    const bool hadEnvironment = qEnvironmentVariableIsSet("WK_SETTINGS_ROOT");

    qputenv("WK_SETTINGS_ROOT", "/tmp/wk-settings-from-environment");
    // The variable is set as well by now, so this shows that a root given with setRootFolder()
    // wins over it.
    EXPECT_EQ(SettingsStore::rootFolder(), m_root.path());
    // An empty root withdraws the explicit setting, which lets the environment variable take
    // effect. Only paths are compared from here on and nothing is written, so the folder under
    // `/tmp` need not exist.
    SettingsStore::setRootFolder(QString());
    EXPECT_EQ(SettingsStore::rootFolder(), QStringLiteral("/tmp/wk-settings-from-environment"));
    qunsetenv("WK_SETTINGS_ROOT");
    EXPECT_EQ(SettingsStore::rootFolder(),
              QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                  + QStringLiteral("/WKelmNavlor"));

    if (hadEnvironment)
        qputenv("WK_SETTINGS_ROOT", savedEnvironment);
}

TEST_F(SettingsStoreTest, FoldersAndFilesArePrivateFromTheStart)
{
    // A root made by the store, its parents included.
    const QString root = m_root.path() + QStringLiteral("/novo/WKelmNavlor");
    // Neither `novo` nor the folder below it exists yet, so the first write has to create both
    // levels, each with mode 0700.
    SettingsStore::setRootFolder(root);
    ASSERT_TRUE(SettingsStore::setValue(area(), QStringLiteral("S"), QStringLiteral("V"), QStringLiteral("1")));
    EXPECT_EQ(modeOf(m_root.path() + QStringLiteral("/novo")), 0700);
    EXPECT_EQ(modeOf(root), 0700);
    EXPECT_EQ(modeOf(root + QStringLiteral("/WKelmNavlor.ini")), 0600);

    // A root and a file made earlier with wider modes are narrowed by the next write.
    const QString older = m_root.path() + QStringLiteral("/antigo");
    ASSERT_TRUE(QDir().mkpath(older));
    ::chmod(QFile::encodeName(older).constData(), 0755);
    // This is the file of another area than the one written below. Its mode must still be
    // narrowed, so a write has to deal with the root folder and the INI files already in it, not
    // just with its own file.
    QFile file(older + QStringLiteral("/WKelmGest.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Autentica%E7%E3o]\nServidor1=x\n");
    file.close();
    ::chmod(QFile::encodeName(file.fileName()).constData(), 0644);
    SettingsStore::setRootFolder(older);
    ASSERT_TRUE(SettingsStore::setValue(area(), QStringLiteral("S"), QStringLiteral("V"), QStringLiteral("1")));
    EXPECT_EQ(modeOf(older), 0700);
    EXPECT_EQ(modeOf(file.fileName()), 0600);
    EXPECT_EQ(modeOf(older + QStringLiteral("/WKelmNavlor.ini")), 0600);
}

TEST_F(SettingsStoreTest, AWriteThatFailsIsReportedToTheCaller)
{
    struct Case
    {
        const char *name;
        QString root;
    };
    // Tests run as root, so modes stop nothing: the failures are a root below
    // a plain file and an area file that is a folder.
    QFile plain(m_root.path() + QStringLiteral("/ficheiro"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString folderRoot = m_root.path() + QStringLiteral("/pasta");
    // mkpath() makes a folder with the very name of the area's file, so the root itself is usable
    // but the file cannot be opened for writing.
    ASSERT_TRUE(QDir().mkpath(folderRoot + QStringLiteral("/WKelmNavlor.ini")));
    const Case cases[] = {
        {"root below a file", plain.fileName() + QStringLiteral("/sub")},
        {"area file is a folder", folderRoot},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsStore::setRootFolder(c.root);
        EXPECT_FALSE(SettingsStore::setValue(area(), QStringLiteral("S"), QStringLiteral("V"), QStringLiteral("1")));
        // A false result has to come with a text in lastError(), so that the caller has something
        // to show.
        EXPECT_FALSE(SettingsStore::lastError().isEmpty());
    }
    SettingsStore::setRootFolder(m_root.path());
    EXPECT_TRUE(SettingsStore::setValue(area(), QStringLiteral("S"), QStringLiteral("V"), QStringLiteral("1")));
    // A successful write clears the error left by the failed cases, so lastError() speaks of the
    // latest write and not of an earlier one.
    EXPECT_TRUE(SettingsStore::lastError().isEmpty());
    // An empty value name is refused even with a usable root, as removeValue() also ignores one.
    EXPECT_FALSE(SettingsStore::setValue(area(), QStringLiteral("S"), QString(), QStringLiteral("1")));
}

TEST_F(SettingsStoreTest, AWriteCutShortIsAFailure)
{
    // A file-size limit stands for a full disk: the file is cut short while
    // QSettings itself may see no error.
    ASSERT_TRUE(SettingsStore::setValue(area(), QStringLiteral("S"), QStringLiteral("Antes"), QStringLiteral("1")));
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the store can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit previous {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    struct rlimit limited = previous;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards. The value of 20000 characters cannot fit into 4096 bytes.
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The result is kept and checked only after the limit and the handler are back, because the
    // limit holds for every file the process writes, test output included.
    const bool written = SettingsStore::setValue(area(), QStringLiteral("S"), QStringLiteral("Grande"),
                                                 QString(20000, u'x'));
    ::setrlimit(RLIMIT_FSIZE, &previous);
    // The handler comes back after the limit, so no write can meet the limit while the signal
    // would end the process.
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(written);
    EXPECT_FALSE(SettingsStore::lastError().isEmpty());
}

} // namespace wk
