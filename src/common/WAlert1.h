#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

namespace wk {

// The option-list window of EDiv::Alert: a caption, a list of options and the
// buttons "&Selecionar" and "&Cancelar". Selecionar, a double click or Enter
// in the list answer the selected option (1-based; 0 with nothing selected);
// Cancelar or Escape answer 0. The answer is left in the session's
// intOpcaoAlert.
class WAlert1 : public QDialog
{
    Q_OBJECT
public:
    explicit WAlert1(QWidget *parent = nullptr);

    // Fills the list and lays the window out for that many lines; the
    // window widens past its design for a title that needs it.
    void setOptions(const QStringList &options);
    // Shows the list's height in a message box.
    void MostraAlturaLista();

    QListWidget *List1 = nullptr;
    QPushButton *GravarG = nullptr;
    QPushButton *CancelarG = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void choose();
    // Lays the window out for its lines and its title.
    void dispoe();
};

} // namespace wk
