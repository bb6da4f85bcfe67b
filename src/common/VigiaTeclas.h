#pragma once

#include <QObject>

#include <functional>

class QEvent;
class QKeyEvent;
class QWidget;

namespace wk {

// Sees every key press in a form and in each control placed in it, now or
// later, before the control does: the handler gets the control and the key
// and answers whether it took the key (the control then never sees it).
class VigiaTeclas : public QObject
{
    Q_OBJECT
public:
    using Tratador = std::function<bool(QWidget *controlo, QKeyEvent *tecla)>;

    VigiaTeclas(QWidget *form, Tratador tratador, QObject *parent = nullptr);

    // Sends `event` to `controlo` past this watcher (a key typed again).
    void enviaSemVigia(QWidget *controlo, QEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void vigia(QObject *object);

    Tratador m_tratador;
};

} // namespace wk
