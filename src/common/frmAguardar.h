#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace wk {

// The please-wait window: two lines of text and a progress bar, shown
// without blocking the caller. One shared instance, loaded on first use and
// dropped when unloaded, so that each run starts from the designed state.
class frmAguardar : public QWidget
{
    Q_OBJECT
public:
    // The shared window, loaded (not shown) when there is none. Loading it
    // before any company is chosen sets the session's strNomeEmpresa to "Em
    // Processamento"; the window's caption is the company name.
    static frmAguardar *instance();
    static bool isLoaded();
    // Closes and drops the shared window.
    static void Unload();

    // Sets the two lines; a maximum above 0 resets the bar to that range and
    // shows it; the bar's value becomes lngValor_PRG (a value outside its
    // range leaves it as it was). Brings the window to the front without
    // showing it.
    static void A_Mensagem(const QString &strMensagemA, const QString &strMensagemB, long lngValorMax_PRG,
                           long lngValor_PRG);

    QLabel *lblMensagem = nullptr;
    QLabel *lblMensagemB = nullptr;
    QProgressBar *prgBarras = nullptr;

private:
    explicit frmAguardar(QWidget *parent = nullptr);
};

} // namespace wk
