// The program's own printer (CtrlPrinters) and the printer catalogue, on a
// private CUPS server with two queues: the test queue, the server's default,
// and "Armazem".
#include "print/CatalogoImpressoras.h"
#include "print/CtrlPrinters.h"
#include "platform/SettingsStore.h"
#include "support/CupsTestServer.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>

#include <memory>

namespace wk {
namespace {

// The capital matters: the tests also ask for this name in other cases and expect it not to be
// found.
const QString kArmazem = QStringLiteral("Armazem");

// Reads the stored setting directly, so a test sees what was written and not the printer the
// program would fall back on.
QString own()
{
    return SettingsStore::value(SettingsStore::kProgramArea, QStringLiteral("Impressoras"), QStringLiteral("Padrao"));
}

// Stores the name without going through CtrlPrinters, which takes only installed printers. That
// lets a test start from a blank or removed one.
void setOwn(const QString &name)
{
    ASSERT_TRUE(
        SettingsStore::setValue(SettingsStore::kProgramArea, QStringLiteral("Impressoras"), QStringLiteral("Padrao"), name));
}

// One server serves all the tests. Starting it happens in a static function, so its outcome is
// kept in `skip` and `problem`, and each test's SetUp() acts on them.
class CtrlPrintersTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        cups = std::make_unique<CupsTestServer>();
        if (!cups->start()) {
            // A reason to skip is not a fault: `problem` stays empty then, and the tests are
            // skipped instead of failing.
            problem = cups->skipReason().isEmpty() ? cups->error() : QString();
            skip = cups->skipReason();
            return;
        }
        // A second queue beside the server's default, described as the first.
        const QString base = QFileInfo(cups->socketPath()).absolutePath();
        QProcess lpadmin;
        // The socket given by -h keeps the command on the private server. -E after -p enables the
        // queue and lets it accept jobs, and /dev/null swallows whatever is printed.
        lpadmin.start(QStringLiteral("lpadmin"),
                      {QStringLiteral("-h"), cups->socketPath(), QStringLiteral("-p"), kArmazem, QStringLiteral("-E"),
                       QStringLiteral("-v"), QStringLiteral("file:///dev/null"), QStringLiteral("-P"),
                       base + QStringLiteral("/queue.ppd")});
        if (!lpadmin.waitForFinished(30000) || lpadmin.exitCode() != 0)
            problem = QStringLiteral("lpadmin: ") + QString::fromLocal8Bit(lpadmin.readAllStandardError());
    }
    static void TearDownTestSuite() { cups.reset(); }

    void SetUp() override
    {
        // The reason to skip comes first. TearDown() still runs after a skip, so it relies on
        // nothing from the server.
        if (!skip.isEmpty())
            GTEST_SKIP() << skip.toStdString();
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    }
    void TearDown() override
    {
        // Both the fake catalogue and the stored printer are shared state, and either would carry
        // over into the next test.
        CatalogoImpressoras::setCatalogo({});
        SettingsStore::removeSection(SettingsStore::kProgramArea, QStringLiteral("Impressoras"));
    }

    // The server's default as the lpstat command reports it.
    static QString systemDefault()
    {
        QProcess lpstat;
        lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-h"), cups->socketPath(), QStringLiteral("-d")});
        lpstat.waitForFinished(30000);
        // The answer reads "system default destination: name", so the part after the colon is the
        // queue. Without a default there is no colon and the result is empty.
        return QString::fromLocal8Bit(lpstat.readAllStandardOutput()).section(QLatin1Char(':'), 1).trimmed();
    }

    static inline std::unique_ptr<CupsTestServer> cups;
    static inline QString skip;
    static inline QString problem;
};

TEST_F(CtrlPrintersTest, TheCatalogueIsTheSystemsPrinters)
{
    EXPECT_EQ(CatalogoImpressoras::Nomes().size(), 2);
    EXPECT_TRUE(CatalogoImpressoras::Existe(kArmazem));
    EXPECT_FALSE(CatalogoImpressoras::Existe(QStringLiteral("armazem")));
    EXPECT_FALSE(CatalogoImpressoras::Existe(QString()));
    EXPECT_EQ(CatalogoImpressoras::PadraoDoSistema(), CupsTestServer::queueName());
}

// Both functions must keep the same rule: only an exact name from the catalogue is stored, and a
// refused one leaves the earlier setting alone.
TEST_F(CtrlPrintersTest, BothWaysSetTheProgramsPrinterAndNeverTheSystems)
{
    using Way = void (*)(const QString &);
    const struct
    {
        const char *way;
        Way define;
    } ways[] = {{"DefinirPadraoPerfil", &CtrlPrinters::DefinirPadraoPerfil},
                {"DefinirPadraoInfo5", &CtrlPrinters::DefinirPadraoInfo5}};
    const struct
    {
        const char *row;
        QString name;
        bool taken;
    } rows[] = {
        {"an installed printer", kArmazem, true},
        {"the same name in another case", QStringLiteral("ARMAZEM"), false},
        {"blank", QStringLiteral("   "), false},
        {"empty", QString(), false},
        {"with a space before it", QStringLiteral(" Armazem"), false},
        {"unknown", QStringLiteral("Desconhecida"), false},
        {"hostile", QStringLiteral("Armazem'%_\"打印机Εκτυπωτής"), false},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        for (const auto &row : rows) {
            SCOPED_TRACE(row.row);
            // Stored afresh for each row, so a refused name must leave this queue and not the one
            // taken in the row before.
            setOwn(CupsTestServer::queueName());
            way.define(row.name);
            EXPECT_EQ(own(), row.taken ? row.name : CupsTestServer::queueName());
            EXPECT_EQ(CatalogoImpressoras::PadraoDoSistema(), CupsTestServer::queueName());
            // Asked of the server through lpstat too, so the check does not rest on the catalogue
            // alone.
            EXPECT_EQ(systemDefault(), CupsTestServer::queueName());
        }
    }
}

// The stored name is used only while it matches an installed printer exactly. Otherwise the
// system's default is given.
TEST_F(CtrlPrintersTest, TheProgramsPrinterFallsBackOnTheSystemsDefault)
{
    const struct
    {
        const char *row;
        QString stored;
        QString expected;
    } rows[] = {
        {"none stored", QString(), CupsTestServer::queueName()},
        {"blank", QStringLiteral("  "), CupsTestServer::queueName()},
        {"installed", kArmazem, kArmazem},
        {"no longer installed", QStringLiteral("Removida"), CupsTestServer::queueName()},
        {"in another case", QStringLiteral("armazem"), CupsTestServer::queueName()},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.row);
        setOwn(row.stored);
        EXPECT_EQ(CatalogoImpressoras::ImpressoraDoPrograma(), row.expected);
    }
}

TEST_F(CtrlPrintersTest, AFakeCatalogueStandsInUntilItIsRemoved)
{
    // Replaces the system's list as a whole, so even kArmazem, which is installed, is refused
    // while the fake stands.
    CatalogoImpressoras::setCatalogo([] { return QStringList{QStringLiteral("Falsa")}; });
    EXPECT_EQ(CatalogoImpressoras::Nomes(), QStringList{QStringLiteral("Falsa")});
    EXPECT_EQ(CatalogoImpressoras::PadraoDoSistema(), QString()) << "no default of its own";
    CtrlPrinters::DefinirPadraoPerfil(kArmazem);
    EXPECT_EQ(own(), QString()) << "not in the fake catalogue";
    CtrlPrinters::DefinirPadraoPerfil(QStringLiteral("Falsa"));
    EXPECT_EQ(own(), QStringLiteral("Falsa"));

    CatalogoImpressoras::setCatalogo({});
    EXPECT_EQ(CatalogoImpressoras::Nomes().size(), 2);
    // "Falsa" is still stored, but the real catalogue does not have it, so the system's default is
    // given.
    EXPECT_EQ(CatalogoImpressoras::ImpressoraDoPrograma(), CupsTestServer::queueName());
}

} // namespace
} // namespace wk
