#pragma once

// Test answers to the program's option window (WAlert1, EDiv::Alert) and its
// information window (frmMsgINFORMA), for ScriptedDialogHost::onDialog.
#include "common/WAlert1.h"
#include "common/frmMsgINFORMA.h"
#include "platform/ScriptedDialogHost.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QTest>

namespace wk::test {

// What an option window showed.
struct AlertaVisto
{
    QString titulo;
    QStringList opcoes;
};

// Answers the option window with option `opcao` (1-based; 0 cancels with
// "Cancelar"), noting its title and options in `visto` when given.
inline ScriptedDialogHost::DialogHandler respondeAlerta(int opcao, AlertaVisto *visto = nullptr)
{
    return [opcao, visto](QDialog &d) {
        auto *janela = qobject_cast<WAlert1 *>(&d);
        EXPECT_NE(janela, nullptr) << "expected the option window, got " << d.windowTitle().toStdString();
        if (!janela)
            return int(QDialog::Rejected);
        if (visto) {
            visto->titulo = d.windowTitle();
            visto->opcoes.clear();
            for (int i = 0; i < janela->List1->count(); ++i)
                visto->opcoes << janela->List1->item(i)->text();
        }
        if (opcao == 0) {
            QTest::mouseClick(janela->CancelarG, Qt::LeftButton);
        } else {
            janela->List1->setCurrentRow(opcao - 1);
            QTest::mouseClick(janela->GravarG, Qt::LeftButton);
        }
        return d.result();
    };
}

// The same, checking the window's title and options.
inline ScriptedDialogHost::DialogHandler respondeAlerta(int opcao, const QString &titulo, const QStringList &opcoes)
{
    return [opcao, titulo, opcoes](QDialog &d) {
        AlertaVisto visto;
        const int resultado = respondeAlerta(opcao, &visto)(d);
        EXPECT_EQ(visto.titulo, titulo);
        EXPECT_EQ(visto.opcoes, opcoes);
        return resultado;
    };
}

// Closes the information window with "OK", noting its caption and text.
inline ScriptedDialogHost::DialogHandler fechaInformacao(QString *titulo, QString *texto)
{
    return [titulo, texto](QDialog &d) {
        auto *janela = qobject_cast<frmMsgINFORMA *>(&d);
        EXPECT_NE(janela, nullptr) << "expected the information window, got " << d.windowTitle().toStdString();
        if (!janela)
            return int(QDialog::Rejected);
        *titulo = janela->windowTitle();
        *texto = janela->lblMensagem->text();
        QTest::mouseClick(janela->cmdOk, Qt::LeftButton);
        return d.result();
    };
}

// The one box a failed save shows: critical, "Ocurreu um Erro ao tentar
// gravar este registo" and the cause on the next line.
inline void esperaErroGravacao(const ScriptedDialogHost &dialogs)
{
    ASSERT_EQ(dialogs.shown().size(), 1);
    const MessageRequest &mensagem = dialogs.shown().front();
    EXPECT_EQ(mensagem.icon, MessageIcon::Critical);
    const QString inicio = QStringLiteral("Ocurreu um Erro ao tentar gravar este registo\r");
    EXPECT_TRUE(mensagem.text.startsWith(inicio)) << mensagem.text.toStdString();
    EXPECT_GT(mensagem.text.size(), inicio.size()) << "the cause follows";
}

} // namespace wk::test
