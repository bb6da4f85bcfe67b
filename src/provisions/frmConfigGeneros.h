#pragma once

#include "agency/VigiaCaixas.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace wk {

class Valor;

// "Configuração dos Generos": the provisions configuration, the one row of
// GenerosConfig (GenerosConfigDados): the margin the guide lines propose
// over the purchase price and the layout a guide prints with. A child form
// of the main window, opened from "Utilitários" through the access gate.
//
// The layout box is checked by its lookup (layouts of MovProGeneros only)
// when the user leaves it; "..." browses. "&Gravar" first completes the box
// holding the focus, as leaving it would (a shortcut moves no focus), and
// saves nothing when the box refuses; then it stores the margin and the
// layout as they stand.
class frmConfigGeneros : public QWidget
{
    Q_OBJECT

public:
    static const QString kNome; // "frmConfigGeneros"

    explicit frmConfigGeneros(QWidget *parent = nullptr);

    // The program icon, the top-left corner of the workspace, the margin at
    // 2 decimals, and the stored row: the margin, and the layout checked as
    // if its box were left (a layout that no longer passes is reported by
    // its lookup and cleared). Unlike the other forms it also loads while
    // the access rights are being registered. The form runs it itself when
    // it is first shown.
    void Form_Load();

    QLabel *lblMargem = nullptr;
    Valor *evalMargem = nullptr;
    QLabel *lblPercentagem = nullptr;
    QLabel *lblTituloPapel = nullptr;
    QLineEdit *txtPapel = nullptr;
    QPushButton *cmdPapel = nullptr;
    QLabel *lblPapel = nullptr;
    QPushButton *cmdGravar = nullptr;
    QPushButton *cmdFechar = nullptr;

public Q_SLOTS:
    void txtPapel_LostFocus();
    void cmdPapel_Click();
    void cmdGravar_Click();
    void cmdFechar_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The layout lookup, in check mode (false) or browse mode (true).
    void PesquisaPapel(bool browse);

    bool m_carregado = false;
    // Leaving the layout box checks it.
    VigiaCaixas m_caixas{this};
};

} // namespace wk
