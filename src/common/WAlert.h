#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace wk {

// The older question window of the class Alert: a red message and two option
// buttons besides "&Cancelar". Each button leaves its answer ("1", "2" or
// "0") in the hidden label `retorno` and hides the window; Escape does
// nothing here.
class WAlert : public QDialog
{
    Q_OBJECT
public:
    explicit WAlert(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command4 = nullptr;
    QLabel *retorno = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void answer(const QString &value);
};

} // namespace wk
