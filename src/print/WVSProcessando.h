#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace wk {

// The printing progress window "Imprimindo...": the document's name, the
// page being produced and "&Cancelar". One shared instance, loaded on first
// use and dropped when unloaded.
class WVSProcessando : public QWidget
{
    Q_OBJECT
public:
    // The shared window, loaded (not shown) when there is none.
    static WVSProcessando *instance();
    static bool isLoaded();
    // Closes and drops the shared window.
    static void Unload();

    // Shows the window without blocking, with the title and the information
    // line, lets pending events run and answers whether to go on: false once
    // "&Cancelar" has been pressed. While a modal window is open the window
    // stays hidden and the answer is true.
    static bool ActInfo(const QString &strInfoPags, const QString &Titulo);

    QLabel *lblTitulo = nullptr;
    QLabel *lblInfo = nullptr;
    QPushButton *cmdCancelar = nullptr;

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WVSProcessando(QWidget *parent = nullptr);
    void cmdCancelar_Click();

    bool m_continua = true;
    bool m_esconde = false;
};

} // namespace wk
