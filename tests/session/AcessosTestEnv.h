/*
 * Prepares a test around the `acessos` table and the session user whose rights it holds. SetUp
 * builds the company first, then opens the main connection, empties the table, sets the user code
 * and installs a window link that appends each requested state to a list. The helpers read and
 * write rows through company(). TearDown removes the link and closes the form and main connection
 * before the company itself goes.
 */
#pragma once

#include "common/Session.h"
#include "data/Orbo.h"
#include "platform/ProgramInfo.h"
#include "platform/db/ServerCatalog.h"
#include "session/MainWindowLink.h"
#include "session/frmProcessando.h"
#include "support/CompanyTestEnv.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace wk {

// A company with connPrincipal open on it, the session's user "05" and a
// main window link that records the window states asked for.
class AcessosTestEnv : public CompanyTestEnv
{
protected:
    void SetUp() override
    {
        CompanyTestEnv::SetUp();
        // A skip or fatal failure in the base only returns from the base's SetUp, so it has to be
        // checked here before the company is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        openMainConnection();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM acessos")));
        Session::instance().strCodigoUtilizador = QStringLiteral("05");
        MainWindowLink::Operations link;
        // The lambda holds this fixture's address, so the link must not outlive it; TearDown
        // uninstalls it first.
        link.setWindowState = [this](Qt::WindowState state) { states.append(state); };
        link.isLoaded = [] { return false; };
        MainWindowLink::install(link);
    }
    void TearDown() override
    {
        MainWindowLink::uninstall();
        if (frmProcessando::isLoaded())
            frmProcessando::instance().UnloadForm();
        if (Orbo::connPrincipal())
            Orbo::connPrincipal()->close();
        CompanyTestEnv::TearDown();
    }

    static QString program() { return ProgramInfo::fileName(); }

    // The condition is joined to the SQL as it stands, so values belong in params: "utilizador =
    // ?" with {"05"} counts that user's rows, and no condition counts the whole table.
    long count(const QString &condition = {}, const QVariantList &params = {})
    {
        return company()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM acessos") + (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition),
                    params)
            .toLongLong();
    }
    // value of a row; an invalid QVariant when there is none.
    QVariant value(const QString &user, const QString &chave)
    {
        return company().scalar(QStringLiteral("SELECT value FROM acessos WHERE utilizador = ? AND chave = ?"),
                                {user, chave});
    }
    // The key is stored twice, in chave and in chave1. A failed insert is fatal only to this
    // helper; the calling test runs on unless it checks.
    void insertRow(const QString &user, const QString &chave, int value, const QString &form = {},
                   const QString &ctrl = {}, const QString &caption = {}, const QString &ctrlcap = {})
    {
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO acessos (utilizador, chave, value, chave1, form, ctrl, caption, ctrlcap) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {user, chave, value, chave, form, ctrl, caption, ctrlcap}))
            << company().lastError().description().toStdString();
    }

    QList<Qt::WindowState> states;
};

} // namespace wk
