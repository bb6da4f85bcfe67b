// The access gate, the registration of all rights and their deletion, on a
// real company database on both engines.
#include "AcessosTestEnv.h"

#include "session/GatedForms.h"
#include "session/frmAcessos.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>

namespace wk {
namespace {

// Fixture for tests that build a throwaway form, pass it to the gate or run a registration, and
// then read the acessos rows back. Keys are plain concatenation: the program row has program()
// alone, a form adds its name and caption, and a button adds its control name to the form key. The
// forms have no parent, so a test deletes each one the gate lets through, while a refused one is
// unloaded by the gate; QPointer lets a test see which happened.
class AcessosGate : public AcessosTestEnv
{
protected:
    // A form with a save button, a browse button, a close button and cmdSim.
    static QWidget *makeForm(const QString &name = QStringLiteral("frmTeste"),
                             const QString &caption = QStringLiteral("Formulário de Teste"))
    {
        auto *form = new QWidget;
        form->setObjectName(name);
        form->setWindowTitle(caption);
        // Buttons are children of the form, so findChild reaches them and deleting the form frees
        // them too.
        const auto add = [form](const char *control, const char *text) {
            auto *b = new QPushButton(QString::fromUtf8(text), form);
            b->setObjectName(QLatin1String(control));
            return b;
        };
        // Only the first two get rows when the form is registered. The other four are exempt by
        // caption ("...", Fechar, SAIR in capitals) or, for cmdSim, by name.
        add("cmdGravar", "&Gravar");
        add("cmdEliminar", "&Eliminar");
        add("cmdBrowse", "...");
        add("cmdFechar", "&Fechar");
        add("cmdSim", "&Sim");
        add("cmdSair", "SAIR");
        return form;
    }
    // Must stay equal to program() plus the default name and caption of makeForm, with no
    // separator, or the rows inserted under it will not match the form.
    static QString formKey() { return program() + QStringLiteral("frmTesteFormulário de Teste"); }
    // Gives null for an unknown name, and callers use the result unchecked, so ask only for
    // controls that makeForm adds.
    static QPushButton *button(QWidget *form, const char *name)
    {
        return form->findChild<QPushButton *>(QLatin1String(name));
    }
};

TEST_P(AcessosGate, BuiltInUsersPassWithoutRows)
{
    for (const char *user : {"00", "01"}) {
        Session::instance().strCodigoUtilizador = QString::fromLatin1(user);
        QPointer<QWidget> form = makeForm();
        // Disabled beforehand, so that a gate which set buttons for these users would be noticed.
        button(form, "cmdGravar")->setEnabled(false);
        EXPECT_TRUE(frmAcessos::instance().FormAcessos(*form, QString::fromLatin1(user), form->windowTitle(),
                                                       form->objectName(), true));
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(button(form, "cmdGravar")->isEnabled()) << "the gate leaves the buttons alone";
        delete form;
    }
    // Counted after both users: passing the gate must not register the form either.
    EXPECT_EQ(count(), 0);
}

TEST_P(AcessosGate, FirstRequestRegistersTheFormRefused)
{
    QPointer<QWidget> form = makeForm();
    // With no row for the form, the gate writes one with value 0 and refuses, but gives the button
    // rows value 1. Raising the form row alone is then enough to open the form with its buttons
    // usable.
    EXPECT_FALSE(frmAcessos::instance().FormAcessos(*form, QStringLiteral("05"), form->windowTitle(),
                                                    form->objectName()));
    // The refused form goes through a deferred delete. No event loop runs in the test, so the
    // event has to be delivered by hand before the pointer can become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull()) << "a refused form is unloaded";

    EXPECT_EQ(value(QStringLiteral("05"), formKey()).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("05"), formKey() + QStringLiteral("cmdGravar")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("05"), formKey() + QStringLiteral("cmdEliminar")).toInt(), 1);
    // One form row plus cmdGravar and cmdEliminar; the gate adds no program row.
    EXPECT_EQ(count(), 3) << "no rows for browse, close, leave and cmdSim buttons";
    // The caption is stored without its ampersand.
    EXPECT_EQ(company()
                  .scalar(QStringLiteral("SELECT ctrlcap FROM acessos WHERE ctrl = ?"), {QStringLiteral("cmdGravar")})
                  .toString(),
              QStringLiteral("Gravar"));
    // chave1 ties a button row to its form by holding the form's key.
    EXPECT_EQ(company()
                  .scalar(QStringLiteral("SELECT chave1 FROM acessos WHERE ctrl = ?"), {QStringLiteral("cmdGravar")})
                  .toString(),
              formKey());

    // Refused again until the row allows it.
    QPointer<QWidget> again = makeForm();
    EXPECT_FALSE(frmAcessos::instance().FormAcessos(*again, QStringLiteral("05"), again->windowTitle(),
                                                    again->objectName()));
    // The second request found the rows of the first and added no duplicates.
    EXPECT_EQ(count(), 3);

    // Only the form row is changed; both button rows still have the 1 they were registered with.
    ASSERT_TRUE(company().execute(QStringLiteral("UPDATE acessos SET value = 1 WHERE chave = ?"), {formKey()}));
    QPointer<QWidget> allowed = makeForm();
    EXPECT_TRUE(frmAcessos::instance().FormAcessos(*allowed, QStringLiteral("05"), allowed->windowTitle(),
                                                   allowed->objectName()));
    EXPECT_TRUE(allowed->isVisible());
    for (QPushButton *b : allowed->findChildren<QPushButton *>())
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    // The gate leaves an allowed form to its caller.
    delete allowed;
}

TEST_P(AcessosGate, AllowedFormSetsEachButtonByItsRow)
{
    // Forms and buttons read their values differently: a form opens with 1 and also with 2, but a
    // button is enabled with 1 and stays disabled with 2.
    struct Case
    {
        const char *name;
        int formValue;
        int saveValue; // value of cmdGravar's row
        bool opens;
        bool saveEnabled;
    };
    const Case cases[] = {
        {"allowed form, allowed button", 1, 1, true, true},
        {"form value 2 opens", 2, 1, true, true},
        {"button value 0 disabled", 1, 0, true, false},
        {"button value 2 disabled", 1, 2, true, false},
        {"refused form", 0, 1, false, false},
    };
    for (const Case &c : cases) {
        // Every case inserts the same two keys, so the rows of the previous case must go first.
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM acessos")));
        insertRow(QStringLiteral("05"), formKey(), c.formValue, QStringLiteral("frmTeste"));
        insertRow(QStringLiteral("05"), formKey() + QStringLiteral("cmdGravar"), c.saveValue,
                  QStringLiteral("frmTeste"), QStringLiteral("cmdGravar"));
        QPointer<QWidget> form = makeForm();
        // The form's own code left these disabled: the gate decides.
        button(form, "cmdFechar")->setEnabled(false);
        // cmdEliminar has no row in this test, so its enabled state afterwards can only come from
        // the gate.
        button(form, "cmdEliminar")->setEnabled(false);
        // Starts as the opposite of the expected state. When true is expected the button begins
        // disabled, so a gate that did nothing would fail the case.
        button(form, "cmdGravar")->setEnabled(!c.saveEnabled);
        // Caption and name are left empty, so the key comes from the form itself and matches
        // formKey().
        const bool opened = frmAcessos::instance().FormAcessos(*form, QStringLiteral("05"), {}, {}, false);
        EXPECT_EQ(opened, c.opens) << c.name;
        // A refused form is the gate's to unload, so it is neither inspected nor deleted here.
        if (opened) {
            EXPECT_FALSE(form->isVisible()) << "blnShowForm false";
            EXPECT_EQ(button(form, "cmdGravar")->isEnabled(), c.saveEnabled) << c.name;
            // A right that is missing disables the button but does not hide it.
            EXPECT_FALSE(button(form, "cmdGravar")->isHidden()) << c.name;
            EXPECT_TRUE(button(form, "cmdEliminar")->isEnabled()) << c.name << ": no row";
            EXPECT_TRUE(button(form, "cmdFechar")->isEnabled()) << c.name;
            delete form;
        }
        // Still the two inserted rows: once the form has a row, the gate does not add one for
        // cmdEliminar.
        EXPECT_EQ(count(), 2) << c.name;
    }
}

TEST_P(AcessosGate, KeyFromFormWhenNameOrCaptionMissing)
{
    // The only row. A request that built any other key would find nothing and be refused, so a
    // true result shows which key was used.
    insertRow(QStringLiteral("05"), formKey(), 1, QStringLiteral("frmTeste"));
    QPointer<QWidget> form = makeForm();
    // A name without a caption: the form's own name and caption make the key.
    EXPECT_TRUE(frmAcessos::instance().FormAcessos(*form, QStringLiteral("05"), {}, QStringLiteral("outro"), false));
    delete form;
    // Both given: they make the key, whatever the form says.
    QPointer<QWidget> other = makeForm(QStringLiteral("frmOutro"), QStringLiteral("Outro"));
    // The form's own name and caption would give a key ending in frmOutroOutro, which has no row.
    EXPECT_TRUE(frmAcessos::instance().FormAcessos(*other, QStringLiteral("05"), QStringLiteral("Formulário de Teste"),
                                                   QStringLiteral("frmTeste"), false));
    delete other;
}

TEST_P(AcessosGate, RegistrationWritesEveryRowOnce)
{
    frmAcessos &rights = frmAcessos::instance();
    ASSERT_TRUE(rights.CriaTodososAcessos(QStringLiteral("05"), 0)) << rights.lastError().description().toStdString();
    EXPECT_FALSE(Session::instance().blnCriandoAcessos);
    EXPECT_FALSE(frmProcessando::isLoaded()) << "the progress window is closed";
    // The list is compared whole, so exactly these two changes are allowed, in this order.
    EXPECT_EQ(states, (QList<Qt::WindowState>{Qt::WindowMinimized, Qt::WindowMaximized}));
    // From 2 to 20 there are 19 values, one for each of the form rows counted below.
    EXPECT_EQ(rights.contadorForms(), 20) << "the bar ran from 2 to 20";

    const QVariantList user{QStringLiteral("05")};
    // Registration does not grant the program itself: its row starts at 0, while form and button
    // rows start at 1. This differs from the gate's first request, which writes the form row with
    // 0.
    EXPECT_EQ(value(QStringLiteral("05"), program()).toInt(), 0);
    EXPECT_EQ(count(QStringLiteral("utilizador = ? AND form <> '' AND ctrl = ''"), user), 19);
    // The same 19 as without the value filter, so no form row holds anything but 1.
    EXPECT_EQ(count(QStringLiteral("utilizador = ? AND form <> '' AND ctrl = '' AND value = 1"), user), 19);
    EXPECT_EQ(count(QStringLiteral("utilizador = ? AND ctrl <> '' AND value = 1"), user), 56);
    EXPECT_EQ(count(QStringLiteral("ctrl = ?"), {QStringLiteral("cmdFechar")}), 0);
    const QString navios = program() + QStringLiteral("frmTabNaviosTabela de Navios");
    EXPECT_EQ(value(QStringLiteral("05"), navios).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("05"), navios + QStringLiteral("cmdProcurar")).toInt(), 1);
    const long total = count();
    // 76 rows in all, which leaves no room for rows outside the three groups.
    EXPECT_EQ(total, 1 + 19 + 56);

    // Again: nothing added, values set meanwhile kept.
    ASSERT_TRUE(company().execute(QStringLiteral("UPDATE acessos SET value = 0 WHERE chave = ?"), {navios}));
    // A second run must leave existing rows alone; the 0 just set would otherwise return to 1 and
    // undo a refusal.
    ASSERT_TRUE(rights.CriaTodososAcessos(QStringLiteral("05")));
    EXPECT_EQ(count(), total);
    EXPECT_EQ(value(QStringLiteral("05"), navios).toInt(), 0);
}

TEST_P(AcessosGate, RegistrationOfBuiltInUsersWritesOnlyTheProgramRow)
{
    for (const char *user : {"00", "01"}) {
        bool flagSeen = false;
        // The factory serves as a probe: it runs only if the form is loaded. frmConfigNavlor is
        // the first in the catalogue, so a run that loaded forms would reach it at once.
        GatedForms::setFactory(QStringLiteral("frmConfigNavlor"), [&flagSeen] {
            flagSeen = true;
            return GatedForms::createStandIn(*GatedForms::find(QStringLiteral("frmConfigNavlor")));
        });
        ASSERT_TRUE(frmAcessos::instance().CriaTodososAcessos(QString::fromLatin1(user)));
        // Removed before flagSeen goes out of scope, because the lambda holds a reference to it.
        GatedForms::setFactory(QStringLiteral("frmConfigNavlor"), {});
        EXPECT_FALSE(flagSeen) << "no form is loaded";
        EXPECT_EQ(count(QStringLiteral("utilizador = ?"), {QString::fromLatin1(user)}), 1);
        EXPECT_EQ(value(QString::fromLatin1(user), program()).toInt(), 0);
    }
}

TEST_P(AcessosGate, FormsAreLoadedWhileTheFlagIsSet)
{
    bool flagWhileLoading = false;
    // The flag is down again when the call returns, so it can only be observed from inside, while
    // a form is being created.
    GatedForms::setFactory(QStringLiteral("frmTabItems"), [&flagWhileLoading] {
        flagWhileLoading = Session::instance().blnCriandoAcessos;
        return GatedForms::createStandIn(*GatedForms::find(QStringLiteral("frmTabItems")));
    });
    // EXPECT rather than ASSERT, so that a failure still reaches the line that removes the
    // factory.
    EXPECT_TRUE(frmAcessos::instance().CriaTodososAcessos(QStringLiteral("05")));
    GatedForms::setFactory(QStringLiteral("frmTabItems"), {});
    EXPECT_TRUE(flagWhileLoading);
    EXPECT_FALSE(Session::instance().blnCriandoAcessos);
}

TEST_P(AcessosGate, FailedRegistrationClearsTheFlag)
{
    // A form that cannot be loaded stops the registration after the rows so far.
    GatedForms::setFactory(QStringLiteral("frmImpDiario"), [] { return nullptr; });
    // A factory returning null makes the load fail partway through the catalogue.
    EXPECT_FALSE(frmAcessos::instance().CriaTodososAcessos(QStringLiteral("05")));
    GatedForms::setFactory(QStringLiteral("frmImpDiario"), {});
    EXPECT_FALSE(Session::instance().blnCriandoAcessos);
    EXPECT_FALSE(frmProcessando::isLoaded());
    // The window is maximized again on the failure path too.
    EXPECT_EQ(states.last(), Qt::WindowMaximized);
    // Rows written before the failure stay; the registration is not rolled back.
    EXPECT_EQ(count(QStringLiteral("form <> '' AND ctrl = ''")), 4) << "the four forms before it";

    // A database failure: the connection is gone.
    Orbo::connPrincipal()->close();
    // A different user, so rows left by the run above play no part.
    EXPECT_FALSE(frmAcessos::instance().CriaTodososAcessos(QStringLiteral("06")));
    EXPECT_TRUE(frmAcessos::instance().lastError().isError());
    EXPECT_FALSE(Session::instance().blnCriandoAcessos);
}

TEST_P(AcessosGate, ProgramRowAndItsCheck)
{
    frmAcessos &rights = frmAcessos::instance();
    // CriaAcessoAplicacao and CheckUtilizApp take no user argument; they work on the one set here.
    rights.setUtilizador(QStringLiteral("07"));
    EXPECT_FALSE(rights.CheckUtilizApp()) << "no row";
    ASSERT_TRUE(rights.CriaAcessoAplicacao());
    // Repeating the call succeeds without adding a second row.
    ASSERT_TRUE(rights.CriaAcessoAplicacao());
    EXPECT_EQ(count(QStringLiteral("utilizador = ?"), {QStringLiteral("07")}), 1);
    EXPECT_EQ(value(QStringLiteral("07"), program()).toInt(), 0);
    EXPECT_FALSE(rights.CheckUtilizApp());
    // No WHERE is needed with a single row in the table. Value 2 passes the program check, as it
    // does for a form.
    ASSERT_TRUE(company().execute(QStringLiteral("UPDATE acessos SET value = 2")));
    EXPECT_TRUE(rights.CheckUtilizApp());
}

TEST_P(AcessosGate, Deletion)
{
    insertRow(QStringLiteral("05"), program(), 1);
    insertRow(QStringLiteral("05"), QStringLiteral("OutroPrograma"), 1);
    insertRow(QStringLiteral("06"), program(), 1);
    // Deletion by user ignores the program, so both rows of 05 go and the row of 06 remains.
    ASSERT_TRUE(frmAcessos::instance().ApagaTodososAcessos(QStringLiteral("05")));
    EXPECT_EQ(count(QStringLiteral("utilizador = ?"), {QStringLiteral("05")}), 0) << "every program";
    EXPECT_EQ(count(), 1);
    // Without a user, the rows of all users are deleted.
    ASSERT_TRUE(frmAcessos::instance().ApagaTodososAcessos());
    EXPECT_EQ(count(), 0);
}

// Supplies the engines as parameters; without an instantiation the TEST_P bodies above would not
// run.
WK_DB_ENGINES(AcessosGate);

} // namespace
} // namespace wk
