#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QProgressBar;

namespace wk {

// The "please wait" window of long runs (the registration of access rights,
// the senders of tables): a frame whose caption names the current item, a
// fixed text and a progress bar. One shared instance, created hidden on first
// use; closing it drops the instance, so the next use finds a fresh window
// with minimum and maximum 0 and the designed captions.
class frmProcessando : public QWidget
{
    Q_OBJECT
public:
    // The shared window, created (hidden) when there is none.
    static frmProcessando &instance();
    static bool isLoaded();

    // Stored for the next ShowForm; nothing changes on the screen.
    void pgMax(long value) { m_max = value; }
    void pgMin(long value) { m_min = value; }
    // The bar's value; a value outside the bar's range is ignored and the bar
    // keeps its previous value.
    void SetValor(long Valor);
    // Applies the stored maximum, then minimum, shows the window (modeless)
    // and repaints it.
    void ShowForm();
    // Closes the window and drops the shared instance.
    void UnloadForm();

    QGroupBox *Frame1 = nullptr;
    QLabel *Label1 = nullptr;
    QProgressBar *pgBar = nullptr;

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    explicit frmProcessando(QWidget *parent = nullptr);

    long m_max = 0;
    long m_min = 0;
};

} // namespace wk
