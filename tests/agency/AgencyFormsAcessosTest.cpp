// The registration of a user's access rights with the agency's own forms
// installed, on both engines: the same rows as with the stand-ins, once, and
// no form does data work while it is built to be read.
#include "agency/AgencyForms.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "data/ErrorReporter.h"
#include "data/Orbo.h"
#include "platform/ProgramInfo.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "session/GatedForms.h"
#include "session/frmAcessos.h"
#include "session/frmProcessando.h"
#include "support/SessionTestEnv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include <memory>

namespace wk {
namespace {

// Registers a user's access rights while the agency's real forms are installed and compares the
// rows with what GatedForms lists for each form. The fixture installs the forms' factories and
// collects reported errors, then takes both away again, since they are shared by the whole
// process. The test first proves that the real forms are in place, then makes any data work by
// them visible, and only then runs the registration, twice, to show that the second run adds
// nothing.
class AgencyFormsAcessos : public SessionTestEnv
{
protected:
    void SetUp() override
    {
        SessionTestEnv::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        AgencyForms::install();
        // Errors go into a list instead of to the user, so that the test can require that there
        // were none.
        ErrorReporter::install([this](long, QString &description, QString &caption, QString &) {
            reported << caption + QStringLiteral(": ") + description;
        });
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it must be removed before the fixture is
        // destroyed.
        ErrorReporter::install({});
        // The factories are global; emptying them keeps the agency's forms out of the tests that
        // follow.
        for (const GatedForms::Entry &entry : GatedForms::all())
            GatedForms::setFactory(entry.name, {});
        if (frmProcessando::isLoaded())
            frmProcessando::instance().UnloadForm();
        SessionTestEnv::TearDown();
    }

    long rowsOf(const QString &user)
    {
        return company()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM acessos WHERE Utilizador = ?"), {user})
            .toLongLong();
    }
    // The buttons registered for a form, sorted.
    QStringList buttonsOf(const QString &user, const QString &form)
    {
        // Rows with an empty ctrl are left out, so the list holds buttons only.
        QStringList buttons;
        Recordset rs;
        EXPECT_TRUE(rs.open(company(),
                            QStringLiteral("SELECT ctrl FROM acessos WHERE Utilizador = ? AND form = ? AND ctrl <> ''"),
                            {user, form}));
        // A failed open is recorded by EXPECT_TRUE without stopping, so isOpen keeps the loop off
        // a closed recordset.
        while (rs.isOpen() && !rs.isEOF()) {
            buttons << rs.text(QStringLiteral("ctrl"));
            rs.moveNext();
        }
        // The query sets no order; sorting here, and sorting the expected list, makes the two
        // comparable.
        buttons.sort();
        return buttons;
    }

    QStringList reported;
};

TEST_P(AgencyFormsAcessos, TheRealFormsRegisterTheirRowsOnceWithoutDataWork)
{
    // The agency's forms, not their stand-ins, are the menu's.
    for (const char *name : {"frmTabNavios", "frmTabItems", "frmTiposNavlor", "frmImpTabNavios", "frmConfigNavlor",
                             "frmImpDiario",
                             "frmImpVolumeNegocios", "frmImpTabItems", "frmImpTabTipoMov",
                             "frmImpBalancete", "frmImpBalanco", "frmImpExtracto",
                             "frmImpResumoNavio"}) {
        // The flag tells a form that it is built to be read and not shown. It is lowered before
        // the first ASSERT, so a failure there cannot leave it raised for later code.
        Session::instance().blnCriandoAcessos = true;
        std::unique_ptr<QWidget> form(GatedForms::create(QString::fromLatin1(name)));
        Session::instance().blnCriandoAcessos = false;
        ASSERT_NE(form, nullptr);
        // The meta-object gives the class name with its namespace, so "wk::" is put in front of
        // the form's name.
        EXPECT_EQ(QString::fromLatin1(form->metaObject()->className()), QStringLiteral("wk::") + QLatin1String(name));
    }
    // Data work while the forms are read would show: the configuration's
    // codes pass no lookup, and the editors' tables are gone.
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO NavlorConfig (TabelaIva, TipoMovGestao, TipoMovAdianta, "
                                                 "TipoMovAgencia) VALUES ('99', 'ZZ', 'ZZ', 'ZZ')")));
    // With their tables gone, an editor that reads while it is built would cause an error, which
    // the checks at the end pick up.
    for (const char *table : {"NavlorNavios", "NavlorItems", "NavlorTipos"})
        ASSERT_TRUE(company().execute(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table))));

    // No dialog is queued, so any window or message the registration raises ends up in the lists
    // checked last.
    ScriptedDialogHost dialogs;
    frmAcessos &rights = frmAcessos::instance();
    ASSERT_TRUE(rights.CriaTodososAcessos(QStringLiteral("05"))) << rights.lastError().description().toStdString();
    // 76 rows in all. The same sum is required after the second run, so rows already there must be
    // recognised and not added again.
    EXPECT_EQ(rowsOf(QStringLiteral("05")), 1 + 19 + 56);
    EXPECT_EQ(company()
                  .scalar(QStringLiteral("SELECT Value FROM acessos WHERE Utilizador = '05' AND Chave = ?"),
                          {ProgramInfo::fileName()})
                  .toInt(),
              0);
    for (const GatedForms::Entry &entry : GatedForms::all()) {
        SCOPED_TRACE(entry.name.toStdString());
        // A copy is sorted, as the entry itself belongs to the shared list.
        QStringList expected = entry.buttons;
        expected.sort();
        EXPECT_EQ(buttonsOf(QStringLiteral("05"), entry.name), expected);
    }
    // The registration must lower the flag by itself, or forms opened later would behave as if
    // they were only being read.
    EXPECT_FALSE(Session::instance().blnCriandoAcessos);
    // Forms released with deleteLater are still loaded until this event is delivered, so it is
    // sent before isLoaded is asked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const GatedForms::Entry &entry : GatedForms::all())
        EXPECT_FALSE(LoadedForms::isLoaded(entry.name)) << entry.name.toStdString() << " unloaded";

    // Again: nothing more.
    ASSERT_TRUE(rights.CriaTodososAcessos(QStringLiteral("05"))) << rights.lastError().description().toStdString();
    EXPECT_EQ(rowsOf(QStringLiteral("05")), 1 + 19 + 56);

    EXPECT_TRUE(dialogs.shownTexts().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_TRUE(reported.isEmpty()) << reported.join(u'\n').toStdString();
}

WK_DB_ENGINES(AgencyFormsAcessos);

} // namespace
} // namespace wk
