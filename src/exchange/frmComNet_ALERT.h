#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QTimer;

namespace wk {

// The service alert: a small borderless red window in the main window's
// document area warning that the exchange service reports a communication
// error. Its warning line blinks every half second; the error text under it
// does not. It stands at the bottom right of the main window and follows its
// size. TarvoComNet::Actividade shows and unloads it.
class frmComNet_ALERT : public QWidget
{
    Q_OBJECT
public:
    static const QString kCaption; // "Aviso do Sistema TCN"
    static const QString kAlerta;  // the warning line's design caption

    // The main window whose document area holds the alert (the exchange
    // area sits below it; the program installs it). Empty: no main window,
    // and the alert is not shown.
    using MainWindow = std::function<QWidget *()>;
    static void setMainWindow(MainWindow mainWindow);

    // The loaded alert, or null.
    static frmComNet_ALERT *carregado();
    // Loads the alert at the back of the document area (its load places it)
    // and shows it, when it is not loaded; the loaded one otherwise. Null
    // when there is no main window.
    static frmComNet_ALERT *Mostra();
    // Unloads the alert; nothing when it is not loaded.
    static void Descarrega();

    // Where the alert stands inside a main window of the given outer size,
    // all in twips: left = width less (the alert's width + 210), top = height
    // less (its height + 1130).
    static QPoint Posicao(int larguraJanela, int alturaJanela, int largura = kLargura, int altura = kAltura);

    QLabel *lblAlerta() const { return m_lblAlerta; }
    QLabel *lblMensagem() const { return m_lblMensagem; }
    // Places the alert again and turns its warning line (the timer's tick).
    void Intermitente();

    static constexpr int kLargura = 4710; // twips
    static constexpr int kAltura = 770;   // the frame's height

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    explicit frmComNet_ALERT(QWidget *parent = nullptr);
    void Coloca();

    QLabel *m_lblAlerta = nullptr;
    QLabel *m_lblMensagem = nullptr;
    QTimer *m_tmrIntermitente = nullptr;
};

} // namespace wk
