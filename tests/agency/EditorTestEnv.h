#pragma once

#include "agency/JanelaTabelaCodigos.h"
#include "certify/LogGeral.h"
#include "common/Session.h"
#include "data/ListView.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerCatalog.h"
#include "support/SessionTestEnv.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QSemaphore>
#include <QThread>

#include <memory>

namespace wk {

// A company with every table, the session's main connection open on it as
// user "01" (SessionTestEnv), and the general log's procedure registered:
// what the code-table editors need to list, save, delete and log.
class EditorTestEnv : public SessionTestEnv
{
protected:
    struct Entrada
    {
        QString modulo, accao, produto, observa, descricao;
    };

    void SetUp() override
    {
        SessionTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Session::instance().strSimboloPesquisa = QStringLiteral("%");
        LogGeral::RegistaProcedimentos();
    }

    // The general log's entries, oldest first.
    QList<Entrada> registosLog()
    {
        QList<Entrada> entradas;
        Recordset rs;
        EXPECT_TRUE(rs.open(company(), QStringLiteral("SELECT * FROM LogGeral ORDER BY NumRegisto")));
        while (rs.isOpen() && !rs.isEOF()) {
            entradas.append({rs.text(QStringLiteral("Modulo")), rs.text(QStringLiteral("Accao")),
                             rs.text(QStringLiteral("Produto")), rs.text(QStringLiteral("Observa")),
                             rs.text(QStringLiteral("Descricao"))});
            rs.moveNext();
        }
        return entradas;
    }

    // The codes of a table, in code order.
    QStringList codigos(const QString &tabela)
    {
        QStringList lista;
        Recordset rs;
        EXPECT_TRUE(rs.open(company(), QStringLiteral("SELECT Codigo FROM %1 ORDER BY Codigo").arg(tabela)));
        while (rs.isOpen() && !rs.isEOF()) {
            lista << rs.text(QStringLiteral("Codigo"));
            rs.moveNext();
        }
        return lista;
    }

    // Shows the form (its Form_Load runs) as the active window.
    template<typename Form>
    std::unique_ptr<Form> abre()
    {
        auto form = std::make_unique<Form>();
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QCoreApplication::processEvents();
        return form;
    }

    // The codes the editor's list shows, top to bottom.
    static QStringList codigosDaLista(const JanelaTabelaCodigos &f)
    {
        QStringList lista;
        for (int i = 0; i < ListView::rowCount(f.lvwLista); ++i)
            lista << ListView::row(f.lvwLista, i)->text(1);
        return lista;
    }
    // The editor's list row of a code; nullptr when the list shows none.
    static QTreeWidgetItem *linhaDoCodigo(const JanelaTabelaCodigos &f, const QString &codigo)
    {
        for (int i = 0; i < ListView::rowCount(f.lvwLista); ++i)
            if (ListView::row(f.lvwLista, i)->text(1) == codigo)
                return ListView::row(f.lvwLista, i);
        return nullptr;
    }
    // Alters the list row of a code as the user does: a double-click on it,
    // the focus in the list; the record page then shows.
    static void altera(JanelaTabelaCodigos &f, const QString &codigo)
    {
        f.lvwLista->setFocus();
        QTreeWidgetItem *linha = linhaDoCodigo(f, codigo);
        ASSERT_NE(linha, nullptr);
        f.lvwLista->setCurrentItem(linha);
        emit f.lvwLista->itemDoubleClicked(linha, 1);
        QCoreApplication::processEvents();
        ASSERT_EQ(f.SSTab->currentIndex(), 1);
    }

    // Leaves a box with Enter (the key convention moves the focus on).
    static void sai(QWidget *box)
    {
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // Another workstation adds `codigo` to `tabela` in a transaction that it
    // commits a while after it has written the row; returns once the row is
    // written (not yet committed). With `sobNumerador` it holds the company's
    // numbering lock first, as the program's saves of new codes do.
    std::unique_ptr<QThread> outroPostoAdiciona(const QString &tabela, const QString &codigo,
                                                const QString &descricao, bool sobNumerador = false)
    {
        const QString server = this->server(), login = adminLogin(), password = adminPassword();
        const QString database = ServerCatalog::companyDatabaseName(code());
        auto escrito = std::make_shared<QSemaphore>();
        std::unique_ptr<QThread> thread(QThread::create([=] {
            Connection c;
            if (c.open(server, database, login, password) && c.beginTrans()
                && (!sobNumerador || c.execute(QStringLiteral("UPDATE LockCli SET Tmp=1")))
                && c.execute(QStringLiteral("INSERT INTO %1 (Codigo, Descricao) VALUES (?, ?)").arg(tabela),
                             {codigo, descricao})) {
                escrito->release();
                QThread::msleep(1500);
                c.commitTrans();
            } else {
                escrito->release();
            }
        }));
        thread->start();
        escrito->acquire();
        return thread;
    }
};

} // namespace wk
