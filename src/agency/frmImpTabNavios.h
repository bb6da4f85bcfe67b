#pragma once

#include <QWidget>

#include <memory>

class QPushButton;
class QRadioButton;

namespace wk {

class cPrinter;

// "Listagens de Navios": prints the ship table (code, name, shipowner) in
// code or name order, to the screen preview or to the printer. A child form
// of the main window, opened through the access gate; the layout of the
// listing is ListagemNavios.
class frmImpTabNavios : public QWidget
{
    Q_OBJECT

public:
    explicit frmImpTabNavios(QWidget *parent = nullptr);
    ~frmImpTabNavios() override;

    // Nothing while the access rights are being registered; otherwise the
    // program icon and the top-left corner of the workspace. The form runs
    // it itself when it is first shown.
    void Form_Load();

    // The page header and footer of the listing on the form's printer
    // object (the one the last print made).
    void Cab();
    void Rodape();

    // The printer object of the last print (null before the first).
    cPrinter *printer() const { return m_printer.get(); }

    QRadioButton *optNumerica = nullptr;
    QRadioButton *optAlfabetica = nullptr;
    QPushButton *cmdImprimir = nullptr;
    QPushButton *cmdFechar = nullptr;

public Q_SLOTS:
    void cmdImprimir_Click();
    void cmdFechar_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<cPrinter> m_printer;
    bool m_carregado = false;
};

} // namespace wk
