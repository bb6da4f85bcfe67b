#pragma once

#include "agency/VigiaCaixas.h"
#include "data/DatabaseError.h"
#include "platform/ErrorInfo.h"

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace wk {

class EDatas;
class ListagemAgencia;
class cPrinter;

// The window of every agency listing: a child form of the main window,
// opened through the access gate, that keeps the listing's filters and runs
// its print. The frame makes the filters a listing asks for (order options,
// ship, movement type, shipowner with their lookups and "..." buttons, the
// period, the year), "&Imprimir" and "&Fechar"; on its first show it takes
// the icon, the top-left corner, the default period (the first of this month
// to today) and the current year, and does nothing while the access rights
// are being registered.
//
// "&Imprimir" runs the print: the filter box that has the focus is first
// completed as if left (Alt+I leaves it where it is), a code its lookup
// refuses ends the run; then the listing's rows are read (none: "Não existem
// registos para esta Tabela!"; a read that fails goes to the error box with
// the database's text, operation "Imprimir"), "Tipo de Listagem?" asks for the screen or
// the printer (cancelled: nothing), a new printer object is started and the
// listing laid out on it, and the preview opens (modal) or the printer
// prints. Each listing gives its rows and its layout class.
class JanelaListagem : public QWidget
{
    Q_OBJECT

public:
    ~JanelaListagem() override;

    // Nothing while the access rights are being registered; otherwise the
    // program icon, the top-left corner of the workspace, the default period
    // and the current year. The form runs it itself when it is first shown.
    void Form_Load();

    // The page header and footer of the listing on the form's printer
    // object (the one the last print made).
    void Cab();
    void Rodape();

    // The printer object of the last print (null before the first).
    cPrinter *printer() const { return m_printer.get(); }

    // The filters the form has (null where it has none).
    QRadioButton *optNumerica = nullptr;
    QRadioButton *optAlfabetica = nullptr;
    QLineEdit *txtNavio = nullptr;
    QPushButton *cmdNavio = nullptr;
    QLabel *lblNavio = nullptr;
    QLineEdit *txtTipo = nullptr;
    QPushButton *cmdTipo = nullptr;
    QLabel *lblTipo = nullptr;
    QLineEdit *txtCliente = nullptr;
    QPushButton *cmdCliente = nullptr;
    QLabel *lblCliente = nullptr;
    EDatas *edatDataInicial = nullptr;
    EDatas *edatDataFinal = nullptr;
    QLineEdit *txtAno = nullptr;
    QPushButton *cmdImprimir = nullptr;
    QPushButton *cmdFechar = nullptr;

public Q_SLOTS:
    void cmdImprimir_Click();
    void cmdFechar_Click();
    void txtNavio_LostFocus();
    void cmdNavio_Click();
    void txtTipo_LostFocus();
    void cmdTipo_Click();
    void txtCliente_Validate();
    void cmdCliente_Click();

protected:
    JanelaListagem(const QString &nome, const QString &caption, QWidget *parent);

    // The makers of the filters on the line `top` (twips): the caption label
    // at the left, the box, its "..." button and its description label.
    void CriaOrdem(int left, int topNumerica, int topAlfabetica, int width, int height);
    void CriaNavio(int top);
    void CriaTipo(int top);
    void CriaCliente(int top);
    void CriaPeriodo(int topInicial, int topFinal);
    // The year box, taken as typed (no lookup).
    void CriaAno(int top);
    // "&Imprimir" and "&Fechar" on the line `top`; then the form's fixed
    // size, `width` x `height` twips.
    void CriaBotoes(int leftImprimir, int leftFechar, int top, int width, int height);

    // The ship label of an empty ship box ("Todos" unless the listing says
    // otherwise).
    void setRotuloNavioVazio(const QString &rotulo) { m_rotuloNavioVazio = rotulo; }

    // The listing's rows under the filters; false when there are none. A read
    // that fails throws DatabaseError (Lidos).
    virtual bool LeRegistos() = 0;
    // What LeRegistos answers of the rows a reader gave: nothing is a failed
    // read, thrown as DatabaseError with `erro`; otherwise whether there are
    // any.
    template<typename Lista>
    static bool Lidos(const std::optional<Lista> &lidos, const ErrorInfo &erro)
    {
        if (!lidos)
            throw DatabaseError(erro);
        return !lidos->isEmpty();
    }
    // The listing's layout on `printer`, with the filters as they are.
    virtual std::unique_ptr<ListagemAgencia> Listagem(cPrinter &printer) = 0;
    // The whole listing on the started `printer`, from the rows read.
    virtual void Imprime(cPrinter &printer) = 0;
    // The page orientation the printer object starts with (none: the
    // printer's own, portrait).
    virtual std::optional<double> Orientacao() const { return std::nullopt; }

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The box selects its whole text when it takes the focus.
    void vigia(QWidget *caixa);

    std::unique_ptr<cPrinter> m_printer;
    QString m_rotuloNavioVazio;
    bool m_carregado = false;
    // Leaving a filter box runs its lookup; "&Imprimir" completes the box
    // first.
    VigiaCaixas m_caixas{this};
};

} // namespace wk
