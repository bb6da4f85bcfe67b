#pragma once

// What the address forms' tests start from: a company on each engine
// (CompanyTestEnv) with the session's main connection open and the session's
// user "05", the dialog layer scripted, and helpers that type and click as
// the user does.
#include "common/Session.h"
#include "common/Teclado.h"
#include "data/Orbo.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/Connection.h"
#include "support/CompanyTestEnv.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace wk {

class MoradasTestEnv : public CompanyTestEnv
{
protected:
    void SetUp() override
    {
        CompanyTestEnv::SetUp();
        if (!pronto())
            return;
        openMainConnection();
        if (!pronto())
            return;
        Session::instance().strCodigoUtilizador = QStringLiteral("05");
    }
    void TearDown() override
    {
        EXPECT_EQ(dialogs.failures(), QStringList());
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
        EXPECT_EQ(dialogs.pendingMessages(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Orbo::connPrincipal().reset();
        CompanyTestEnv::TearDown();
    }
    static bool pronto() { return !IsSkipped() && !HasFatalFailure(); }

    void executa(const QString &sql, const QVariantList &params = {})
    {
        ASSERT_TRUE(company().execute(sql, params))
            << sql.toStdString() << ": " << company().lastError().description().toStdString();
    }

    // The handler that works the dialog `D` while it is up.
    template <typename D>
    static ScriptedDialogHost::DialogHandler janela(std::function<void(D &)> trabalho)
    {
        return [trabalho = std::move(trabalho)](QDialog &d) {
            auto *w = qobject_cast<D *>(&d);
            if (!w) {
                ADD_FAILURE() << "another dialog: " << d.metaObject()->className();
                return d.result();
            }
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w, 2000));
            QCoreApplication::processEvents();
            trabalho(*w);
            return d.result();
        };
    }
    // Types `texto` into a box as the user does, replacing its text:
    // Ctrl+A, then each key pressed and released.
    static void escreve(QLineEdit *caixa, const QString &texto)
    {
        // The window a dialog opened from it has closed is active again.
        if (!caixa->window()->isActiveWindow()) {
            caixa->window()->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(caixa->window(), 2000));
        }
        caixa->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        Teclado::ctrlA();
        if (texto.isEmpty())
            Teclado::tecla(Qt::Key_Delete);
        else
            Teclado::escreve(texto);
        QCoreApplication::processEvents();
    }
    static void clica(QPushButton *botao)
    {
        QTest::mouseClick(botao, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    ScriptedDialogHost dialogs;
};

} // namespace wk
