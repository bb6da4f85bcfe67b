/*
 * Checks how the service code is set, compared and stored, through InstallationSettings and the
 * real settings store. The tests share one stored section, which the fixture empties before and
 * after each of them, so none depends on the order of the run. A code goes in through
 * setCodigoServico and is tried through codigoServicoConfere. Two tests also work on the store
 * directly: one reads the raw value, the other moves the root folder so that the write fails.
 */
#include "platform/SettingsStore.h"
#include "session/InstallationSettings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace wk {
namespace {

// The section holds nothing while a test runs, and nothing afterwards.
class ServiceCodeTest : public ::testing::Test
{
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear()
    {
        // Removing a section that is not there must count as success too: after a test that sets
        // no code, TearDown finds nothing to remove.
        ASSERT_TRUE(SettingsStore::removeSection(SettingsStore::kProgramArea, InstallationSettings::kSection));
    }
};

TEST_F(ServiceCodeTest, NothingUnlocksUntilTheInstallerSetsACode)
{
    EXPECT_TRUE(InstallationSettings::codigoServico().isEmpty());
    // With no code set, the kept code and the null answer are both empty, so a plain comparison
    // would let the null answer in.
    for (const QString &answer : {QStringLiteral("LuaCheiaAlta"), QString(), QStringLiteral(" "),
                                  QStringLiteral("CodigoServico")}) {
        SCOPED_TRACE(answer.toStdString());
        EXPECT_FALSE(InstallationSettings::codigoServicoConfere(answer));
    }
}

TEST_F(ServiceCodeTest, ComparesTheWholeCodeWithLetterCaseCounting)
{
    ASSERT_TRUE(InstallationSettings::setCodigoServico(QStringLiteral("LuaCheiaAlta")));
    EXPECT_EQ(InstallationSettings::codigoServico(), QStringLiteral("LuaCheiaAlta"));
    struct Row
    {
        const char *name;
        QString answer;
        bool accepted;
    };
    const Row installed[] = {
        {"the code", QStringLiteral("LuaCheiaAlta"), true},
        {"lower case", QStringLiteral("luacheiaalta"), false},
        {"upper case", QStringLiteral("LUACHEIAALTA"), false},
        {"a blank after it", QStringLiteral("LuaCheiaAlta "), false},
        {"a blank before it", QStringLiteral(" LuaCheiaAlta"), false},
        {"a beginning of it", QStringLiteral("LuaCheia"), false},
        {"nothing", QString(), false},
    };
    for (const Row &row : installed) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(InstallationSettings::codigoServicoConfere(row.answer), row.accepted);
    }

    // A quote, a percent sign, an underscore, blanks and accented letters must all come back
    // unchanged from the stored form.
    const QString chosen = QStringLiteral("O'Brien 50%_off Ação");
    ASSERT_TRUE(InstallationSettings::setCodigoServico(chosen));
    EXPECT_EQ(InstallationSettings::codigoServico(), chosen);
    EXPECT_TRUE(InstallationSettings::codigoServicoConfere(chosen));
    EXPECT_FALSE(InstallationSettings::codigoServicoConfere(QStringLiteral("LuaCheiaAlta")))
        << "the code set before no longer opens";
    EXPECT_FALSE(InstallationSettings::codigoServicoConfere(chosen.toLower()));
}

TEST_F(ServiceCodeTest, ACodeItsStoredFormCannotGiveBackIsRefused)
{
    ASSERT_TRUE(InstallationSettings::setCodigoServico(QStringLiteral("Anterior")));
    // A refusal has to come before anything is written: after each of the three codes, "Anterior"
    // must still be accepted.
    for (const QString &code : {QStringLiteral("Пётр 船"), QStringLiteral("   "), QString()}) {
        SCOPED_TRACE(code.toStdString());
        EXPECT_FALSE(InstallationSettings::problemaCodigoServico(code).isEmpty());
        QString cause;
        EXPECT_FALSE(InstallationSettings::setCodigoServico(code, &cause));
        EXPECT_EQ(cause, InstallationSettings::problemaCodigoServico(code));
        EXPECT_TRUE(InstallationSettings::codigoServicoConfere(QStringLiteral("Anterior")));
    }
    EXPECT_TRUE(InstallationSettings::problemaCodigoServico(QStringLiteral("LuaCheiaAlta")).isEmpty());
}

TEST_F(ServiceCodeTest, IsKeptEnciphered)
{
    ASSERT_TRUE(InstallationSettings::setCodigoServico(QStringLiteral("NovaLuaMinguante")));
    // Read past InstallationSettings, because codigoServico() would give the code back in plain
    // text.
    const QString stored = SettingsStore::value(SettingsStore::kProgramArea, InstallationSettings::kSection,
                                                InstallationSettings::kServiceCode);
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains(QStringLiteral("Lua"), Qt::CaseInsensitive)) << stored.toStdString();
    EXPECT_TRUE(InstallationSettings::codigoServicoConfere(QStringLiteral("NovaLuaMinguante")));
}

TEST_F(ServiceCodeTest, AFailedWriteSaysWhyAndKeepsTheCodeInForce)
{
    ASSERT_TRUE(InstallationSettings::setCodigoServico(QStringLiteral("Anterior")));
    const QString kept = SettingsStore::rootFolder();
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("ficheiro")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The root lies below a plain file, so its folder cannot be created and the write must fail.
    SettingsStore::setRootFolder(file.fileName() + QStringLiteral("/configuracoes"));
    QString cause;
    const bool written = InstallationSettings::setCodigoServico(QStringLiteral("Seguinte"), &cause);
    // Put back before the checks: the last one has to read the store that holds "Anterior".
    SettingsStore::setRootFolder(kept);
    EXPECT_FALSE(written);
    EXPECT_FALSE(cause.isEmpty());
    EXPECT_TRUE(InstallationSettings::codigoServicoConfere(QStringLiteral("Anterior")));
}

} // namespace
} // namespace wk
