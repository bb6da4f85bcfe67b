#pragma once

#include <QDialog>

class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace wk {

// "Definição de Autenticações": the editor of the server list. It works on a
// copy of the list (entries 1 to 100) in its list view and rewrites the whole
// list whenever it closes, however it is closed. Shown modally (Dialogs::exec)
// from the company selection's menu. A list the settings store cannot write
// is reported to the user (kListaNaoGravada, then the store's cause).
class frmSelEmpresas_Validacao : public QDialog
{
    Q_OBJECT
public:
    explicit frmSelEmpresas_Validacao(QWidget *parent = nullptr);

    static const QString kColunas;
    static const QString kServidorExistente; // "Servidor já Existente!"
    static const QString kListaNaoGravada;   // "Não foi possível gravar a lista de servidores."

    QFrame *fraGeral = nullptr;
    QTreeWidget *lvwDBases = nullptr;
    QPushButton *cmdAdicionar = nullptr;
    QPushButton *cmdAlterar = nullptr;
    QPushButton *cmdEliminar = nullptr;
    QPushButton *cmdFechar = nullptr;

    QFrame *fraDados = nullptr;
    QRadioButton *optAutenticaSQL = nullptr;
    QRadioButton *optAutenticaWindows = nullptr;
    QLineEdit *txtServidor = nullptr;
    QLineEdit *txtLogin = nullptr;
    QLineEdit *txtPassword = nullptr;
    QPushButton *cmdGravar = nullptr;
    QPushButton *cmdCancelar = nullptr;

    // "N" while a new server is entered, "A" while a listed one is changed.
    QString modo() const { return m_strModo; }

public slots:
    void cmdAdicionar_Click();
    void cmdAlterar_Click();
    void cmdEliminar_Click();
    void cmdFechar_Click();
    void cmdGravar_Click();
    void cmdCancelar_Click();
    void optAutenticaSQL_Click();
    void optAutenticaWindows_Click();

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void Form_QueryUnload();
    void showDataFrame();

    QString m_strModo;
    bool m_unloaded = false;
};

} // namespace wk
