// Every listing window tells an empty table from one it cannot read: none
// says "Não existem registos para esta Tabela!", a failed read goes to the
// error box with the database's own text.
#include "agency/frmImpBalancete.h"
#include "agency/frmImpBalanco.h"
#include "agency/frmImpDiario.h"
#include "agency/frmImpExtracto.h"
#include "agency/frmImpResumoNavio.h"
#include "agency/frmImpTabItems.h"
#include "agency/frmImpTabNavios.h"
#include "agency/frmImpTabTipoMov.h"
#include "agency/frmImpVolumeNegocios.h"
#include "common/frmMsgINFORMA.h"
#include "data/Orbo.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/Connection.h"
#include "support/SessionTestEnv.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace wk {
namespace {

// The script expects this exact text and the list of shown texts is compared with it, so a window
// that words the message differently fails twice.
const QString kSemRegistos = QStringLiteral("Não existem registos para esta Tabela!");

// One row of the table that drives the tests. A new listing window is covered by adding a row to
// `janelas()`.
struct Janela
{
    const char *nome;
    // A way to build the window instead of a window: the list is static and shared by both tests,
    // while each pass of the loop needs a fresh window of its own.
    std::function<std::unique_ptr<JanelaListagem>()> cria;
    // Emptied, renamed and renamed back by the test, and also looked for in the text of the error
    // box.
    QString tabela; // the table its rows come from
};

// The returned pointer converts from `unique_ptr<Form>` to `unique_ptr<JanelaListagem>`, so `Form`
// has to derive publicly from `JanelaListagem`.
template<typename Form>
std::function<std::unique_ptr<JanelaListagem>()> criador()
{
    return [] { return std::make_unique<Form>(); };
}

const QList<Janela> &janelas()
{
    // Built on the first call and then shared by reference. The order matters in one place: the
    // closed-connection test takes `front()`, here frmImpTabNavios.
    static const QList<Janela> lista{
        {"frmImpTabNavios", criador<frmImpTabNavios>(), QStringLiteral("NavlorNavios")},
        {"frmImpTabItems", criador<frmImpTabItems>(), QStringLiteral("NavlorItems")},
        {"frmImpTabTipoMov", criador<frmImpTabTipoMov>(), QStringLiteral("NavlorTipos")},
        {"frmImpDiario", criador<frmImpDiario>(), QStringLiteral("NavlorMovNavios")},
        {"frmImpExtracto", criador<frmImpExtracto>(), QStringLiteral("NavlorMovNavios")},
        {"frmImpResumoNavio", criador<frmImpResumoNavio>(), QStringLiteral("NavlorMovNavios")},
        {"frmImpBalancete", criador<frmImpBalancete>(), QStringLiteral("NavlorNavios")},
        {"frmImpBalanco", criador<frmImpBalanco>(), QStringLiteral("NavlorMov")},
        {"frmImpVolumeNegocios", criador<frmImpVolumeNegocios>(), QStringLiteral("NavlorNavios")},
    };
    return lista;
}

class JanelaListagemTest : public SessionTestEnv
{
protected:
    // "&Imprimir" clicked on the window shown; the error box's caption and
    // text when it came up (answered with OK), empty ones when it did not.
    struct Caixa
    {
        QString titulo;
        QString texto;
    };
    // The handler is registered before the click because the box comes up while the click is still
    // being handled. It writes to the local `caixa`, so a host serves a single call and the
    // callers create a new one for it.
    Caixa imprime(JanelaListagem &form, ScriptedDialogHost &dialogs)
    {
        Caixa caixa;
        dialogs.onDialog([&caixa](QDialog &d) {
            auto *erro = qobject_cast<frmMsgINFORMA *>(&d);
            EXPECT_NE(erro, nullptr);
            // EXPECT_NE records the failure but does not stop, so this return keeps the null
            // pointer from being used. `caixa` then stays empty and the caller's checks fail too.
            if (!erro)
                return int(QDialog::Rejected);
            caixa.titulo = d.windowTitle();
            caixa.texto = erro->lblMensagem->text();
            QTest::mouseClick(erro->cmdOk, Qt::LeftButton);
            // The box is answered through its own button, and the result that leaves in the dialog
            // is what the host gets back.
            return d.result();
        });
        QTest::mouseClick(form.cmdImprimir, Qt::LeftButton);
        return caixa;
    }
    // ASSERT_TRUE returns from `run` only: after a failed statement the test is marked as failed
    // but goes on with its next line.
    void run(const QString &sql)
    {
        ASSERT_TRUE(company().execute(sql)) << sql.toStdString() << company().lastError().description().toStdString();
    }
};

TEST_P(JanelaListagemTest, AnEmptyTableIsSaidAndOneThatCannotBeReadGoesToTheErrorBoxWithTheDatabasesText)
{
    for (const Janela &janela : janelas()) {
        SCOPED_TRACE(janela.nome);
        const std::unique_ptr<JanelaListagem> form = janela.cria();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

        // Empty: its own message, no error box.
        run(QStringLiteral("DELETE FROM %1").arg(janela.tabela));
        {
            // A host for each stage, so the message expected here and the texts it has shown do
            // not carry over into the error-box stage.
            ScriptedDialogHost dialogs;
            dialogs.expectMessage(kSemRegistos, MessageAnswer::Ok);
            QTest::mouseClick(form->cmdImprimir, Qt::LeftButton);
            EXPECT_EQ(dialogs.shownTexts(), QStringList{kSemRegistos});
            EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        }

        // Its table gone: the error box, with the database's text naming it.
        run(QStringLiteral("ALTER TABLE %1 RENAME TO Fora%1").arg(janela.tabela));
        {
            ScriptedDialogHost dialogs;
            const Caixa caixa = imprime(*form, dialogs);
            EXPECT_EQ(caixa.titulo, form->windowTitle() + QStringLiteral(" -> Imprimir"));
            const QString inicio =
                QStringLiteral("Processo/Validação não Executado\n\nTabela Inexistente ou Base de Dados\n\n[ ");
            // `mid` skips the fixed opening, so the table's name has to occur in the part that
            // comes from the database. Case is ignored because an engine may report an unquoted
            // name folded to other letters.
            EXPECT_TRUE(caixa.texto.startsWith(inicio) && caixa.texto.endsWith(QStringLiteral(" ]"))
                        && caixa.texto.mid(inicio.size()).contains(janela.tabela, Qt::CaseInsensitive))
                << caixa.texto.toStdString();
            EXPECT_TRUE(dialogs.shownTexts().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
            EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
            // A failed read must leave no printer behind, and the focus must be back on the button
            // that was clicked.
            EXPECT_EQ(form->printer(), nullptr);
            EXPECT_EQ(form->focusWidget(), form->cmdImprimir);
        }
        // Needed by the later passes: NavlorNavios serves three windows and NavlorMovNavios
        // another three, and their DELETE would fail on a table still under its Fora name.
        run(QStringLiteral("ALTER TABLE Fora%1 RENAME TO %1").arg(janela.tabela));
    }
}

TEST_P(JanelaListagemTest, AClosedConnectionGoesToTheErrorBox)
{
    const std::unique_ptr<JanelaListagem> form = janelas().front().cria();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Closed only after the window is up, so it is the click on "&Imprimir" that meets the closed
    // connection and not the opening of the window.
    Orbo::connPrincipal()->close();

    ScriptedDialogHost dialogs;
    const Caixa caixa = imprime(*form, dialogs);
    const QStringList linhas = caixa.texto.split(u'\n');
    // An ASSERT, because `at(0)` and `at(2)` below need those lines to exist.
    ASSERT_EQ(linhas.size(), 5) << caixa.texto.toStdString();
    EXPECT_EQ(linhas.at(0), QStringLiteral("Processo/Validação não Executado"));
    EXPECT_EQ(linhas.at(2), QStringLiteral("Falha na Ligação à Base de Dados / Tabela "));
    EXPECT_TRUE(dialogs.shownTexts().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// TEST_P only defines the bodies; they run once the suite is instantiated with its parameters.
WK_DB_ENGINES(JanelaListagemTest);

} // namespace
} // namespace wk
