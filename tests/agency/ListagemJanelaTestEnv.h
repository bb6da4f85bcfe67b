#pragma once
// The listing windows' tests share one setting: a company with the agency's
// forms behind the access gate, the supervisor's main window, the keys as a
// person types them, and the screen preview's pages kept as text.
#include "platform/ScriptedDialogHost.h"
#include "support/CompanyTestEnv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QString>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

namespace wk {

class ListagemJanelaTestEnv : public CompanyTestEnv
{
protected:
    // `nomeForm` is the window's gate name, its factory cleared at the end.
    explicit ListagemJanelaTestEnv(QString nomeForm);

    // The company at 2 decimals named "Agência Teste", the agency's forms
    // installed, one printer ("Laser") and the clock at 15-03-2025 10:30.
    void SetUp() override;
    void TearDown() override;

    static inline const QString kSemRegistos = QStringLiteral("Não existem registos para esta Tabela!");

    // A key pressed and released, as a person does.
    static void tecla(QWidget *w, Qt::Key key, Qt::KeyboardModifiers mod = Qt::NoModifier);
    // Each character of `texto` pressed and released in turn.
    static void digita(QWidget *w, const QString &texto);

    // Waits (events running) until `feito` holds, at most 5 s.
    template<typename Condicao>
    static bool espera(Condicao feito)
    {
        QElapsedTimer relogio;
        relogio.start();
        while (!feito() && relogio.elapsed() < 5000)
            QTest::qWait(20);
        return feito();
    }

    // Answers "Tipo de Listagem?" with the screen and keeps the preview's
    // pages in `paginas`.
    static void aoEcran(ScriptedDialogHost &dialogs, QStringList &paginas);

    // The supervisor's main window, the menu entry `entrada` triggered, and
    // the window it opens at the top left with the focus in its box `foco`.
    template<typename Form, typename Caixa, typename Janela>
    Form *abreJanela(const QString &entrada, Caixa *Janela::*foco)
    {
        QMdiSubWindow *janela = abreDoMenu(entrada);
        EXPECT_NE(janela, nullptr);
        auto *form = janela ? qobject_cast<Form *>(janela->widget()) : nullptr;
        EXPECT_NE(form, nullptr);
        if (form) {
            EXPECT_EQ(janela->pos(), QPoint(0, 0));
            (form->*foco)->setFocus();
            QCoreApplication::processEvents();
        }
        return form;
    }

private:
    QMdiSubWindow *abreDoMenu(const QString &entrada);

    QString m_nomeForm;
};

} // namespace wk
