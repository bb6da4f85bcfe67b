// The editors as child windows of the main window's document area: no data.
#include "agency/AgencyForms.h"
#include "agency/frmTabItems.h"
#include "agency/frmTabNavios.h"
#include "common/BackgroundPicture.h"
#include "common/Session.h"
#include "session/GatedForms.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>

namespace wk {
namespace {

// The editors' own window behaviour: deactivating one sends the background
// picture behind the other child windows (not the items editor), and closing
// releases it.
TEST(TabelaEditorJanela, DeactivatingSendsThePictureBackUnlessTheEditorKeepsIt)
{
    // The table holds factories instead of finished editors, so each editor is built inside the
    // loop, after blnCriandoAcessos has been set for its case.
    struct Caso
    {
        const char *nome;
        std::function<TabelaEditor *()> cria;
        bool enviaParaTras;
    };
    const QList<Caso> casos = {
        {"navios", [] { return new frmTabNavios; }, true},
        {"itens", [] { return new frmTabItems; }, false},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Session::instance().blnCriandoAcessos = true; // no data work here
        QMdiArea area;
        area.resize(1200, 900);
        QWidget *imagem = new QWidget(area.viewport());
        QWidget *outro = new QWidget(area.viewport());
        // raise() moves imagem to the end of the viewport's child list, behind outro. A case
        // therefore starts with imagem at the higher index, and only a later move to the back can
        // put it before outro.
        imagem->raise();
        BackgroundPicture::set(imagem);

        QPointer<QMdiSubWindow> moldura = area.addSubWindow(caso.cria());
        QMdiSubWindow *outraJanela = area.addSubWindow(new QWidget);
        area.show();
        moldura->show();
        outraJanela->show();
        area.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
        // The editor has to be the active child first. Activating the other window afterwards is
        // what deactivates it.
        area.setActiveSubWindow(moldura);
        area.setActiveSubWindow(outraJanela);
        QCoreApplication::processEvents();

        const QObjectList filhos = area.viewport()->children();
        // Qt keeps sibling widgets in stacking order in children(), lowest first. A smaller index
        // for imagem means it was sent back, expected for "navios" and not for "itens".
        EXPECT_EQ(filhos.indexOf(imagem) < filhos.indexOf(outro), caso.enviaParaTras);
        // Cleared while imagem still exists: the viewport owns it, so it is destroyed with area at
        // the end of this pass.
        BackgroundPicture::set(nullptr);
        Session::instance().blnCriandoAcessos = false;
    }
}

TEST(TabelaEditorJanela, ClosingTheShipEditorReleasesIt)
{
    Session::instance().blnCriandoAcessos = true;
    QMdiArea area;
    QPointer<frmTabNavios> form = new frmTabNavios;
    QMdiSubWindow *moldura = new QMdiSubWindow;
    moldura->setWidget(form);
    area.addSubWindow(moldura);
    area.show();
    moldura->show();
    QCoreApplication::processEvents();
    moldura->close();
    // processEvents() does not carry out deferred deletions here, so they are delivered by name.
    // The QPointer then reads null if the form was destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    Session::instance().blnCriandoAcessos = false;
}

TEST(TabelaEditorJanela, TheMenuOpensTheRealEditors)
{
    AgencyForms::install();
    for (const QString &nome : {QStringLiteral("frmTabNavios"), QStringLiteral("frmTabItems")}) {
        SCOPED_TRACE(nome.toStdString());
        // The created form has no parent to own it, so the unique_ptr deletes it at the end of the
        // pass, also when an ASSERT leaves the test early.
        std::unique_ptr<QWidget> form(GatedForms::create(nome));
        ASSERT_NE(qobject_cast<TabelaEditor *>(form.get()), nullptr);
        EXPECT_EQ(form->objectName(), nome);
        EXPECT_EQ(form->windowTitle(), GatedForms::find(nome)->caption);
        // An empty factory replaces the one just used, so that it does not stay registered under
        // this name for later tests.
        GatedForms::setFactory(nome, {});
    }
}

} // namespace
} // namespace wk
