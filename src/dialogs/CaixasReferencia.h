#pragma once

class QLabel;
class QLineEdit;
class QWidget;

namespace wk {

class LinhasReferencia;

// The eight reference rows of a dialog under the names its handlers and
// callers use: the code boxes (txtEstacao … txtFornece) and their
// description labels (lblEstacao … lblFornece). frmTabRef and frmPesqRefPro
// hold them.
class CaixasReferencia
{
public:
    LinhasReferencia *linhas = nullptr;
    QLineEdit *txtEstacao = nullptr;
    QLineEdit *txtSexo = nullptr;
    QLineEdit *txtRef = nullptr;
    QLineEdit *txtModelo = nullptr;
    QLineEdit *txtCor = nullptr;
    QLineEdit *txtTam = nullptr;
    QLineEdit *txtComp = nullptr;
    QLineEdit *txtFornece = nullptr;
    QLabel *lblEstacao = nullptr;
    QLabel *lblSexo = nullptr;
    QLabel *lblRef = nullptr;
    QLabel *lblModelo = nullptr;
    QLabel *lblCor = nullptr;
    QLabel *lblTam = nullptr;
    QLabel *lblComp = nullptr;
    QLabel *lblFornece = nullptr;

protected:
    // Builds the rows on `dialogo`, the first at `topoTwips`, and names them.
    void constroiLinhas(QWidget *dialogo, int topoTwips);
};

} // namespace wk
