#pragma once

#include "agency/JanelaTabelaCodigos.h"
#include "agency/TabelaEditorDados.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidgetItem;

namespace wk {

class Recordset;

// The agency's code-table editor: a child window of the main window with a
// list page "Consulta" and a record page "Introdução / Alteração", a hidden
// mode label, two button bars, and a search panel and a delete-confirmation
// panel laid over the form. Each editor derives from it with its four
// parameters (table, code width, caption, record fields) and overrides the
// hooks below where it differs.
//
// The form names its controls and handlers as the editors' designs do, so
// the access gate, the rights registration and the tests find them by name.
// Its restricted buttons are cmdAdicionar, cmdAlterar, cmdPesquisar,
// cmdRefresh, cmdEliminar, cmdGravar and cmdProcurar; the editor itself only
// ever enables and disables the two bars and the tab control, so a button
// refused by the rights stays unusable.
//
// The constructor does no data work; Form_Load runs when the form is first
// shown (or when its opener calls it) and does nothing while the rights
// registration (Session::blnCriandoAcessos) builds the form.
//
// A derived editor places its further record controls on paginaRegisto() in
// twips (colocaTwips), marks one-line boxes with selecionaAoFocar, and calls
// acabaConstrucao() at the end of its constructor.
class TabelaEditor : public JanelaTabelaCodigos
{
    Q_OBJECT

public:

    // formName: the form's name (object name); tabela: the table;
    // larguraCodigo: the code width (left zero-padding; 0 = none); caption:
    // the form's caption, also the description of its log entries;
    // larguraTwips/alturaTwips: the window's fixed size.
    TabelaEditor(const QString &formName, const QString &tabela, int larguraCodigo, const QString &caption,
                 int larguraTwips, int alturaTwips, QWidget *parent = nullptr);
    ~TabelaEditor() override;

    QString tabela() const { return m_dados.tabela(); }
    int larguraCodigo() const { return m_larguraCodigo; }
    TabelaEditorDados &dados() { return m_dados; }
    // The form-level sort-direction flag (0 when the form loads; 1 after an
    // odd number of column clicks).
    int ordemLista() const { return m_ordemLista; }

    // Hidden: the record number last selected.
    QLabel *lblRegLista = nullptr;

public slots:
    void Form_Load();
    void Form_Deactivate();
    void cmdAdicionar_Click() override;
    void cmdAlterar_Click() override;
    void cmdPesquisar_Click() override;
    void cmdRefresh_Click() override;
    void cmdEliminar_Click() override;
    void cmdFechar_Click() override;
    void cmdGravar_Click() override;
    void cmdCancelar_Click() override;
    void cmdProcurar_Click() override;
    void optCodigo_Click() override;
    void optDescricao_Click() override;
    void txtPesq_GotFocus();
    void txtPesq_KeyPress();
    void cmdSim_Click() override;
    void cmdNao_Click() override;
    void lvwLista_ItemClick(QTreeWidgetItem *item);
    void lvwLista_DblClick() override;
    void lvwLista_ColumnClick(int column) override;
    void lvwLista_GotFocus();
    void txtCodigo_LostFocus();

protected:
    // --- Hooks ----------------------------------------------------------------
    // Adding: empties or resets the record fields after the code and the
    // description (the base empties the description).
    virtual void limpaCampos() {}
    // Altering: fills the record fields after the code and the description
    // from the row read afresh, in the editor's order.
    virtual void preencheCampos(const Recordset &) {}
    // Saving: the columns after Descricao, in the editor's order, with the
    // values of their controls.
    virtual QList<TabelaEditorDados::Campo> camposGravacao() const { return {}; }
    // Saving: the further required boxes after the code and the description,
    // in order; the first empty one gets the focus and the save stops.
    virtual QList<QWidget *> camposObrigatorios() const { return {}; }
    // The page switch into the record page is done ("N" adding, "A"
    // altering): an editor enables or disables its own controls here.
    virtual void entrouNoRegisto(const QString &) {}
    // Loading: after the list's columns are built and before it is filled.
    virtual void aoCarregar() {}
    // Leaving the code box: the code box's new text. The base pads the
    // trimmed text on the left with "0" to the code width (a longer text stays
    // whole; an empty text stays as it is).
    virtual QString normalizaCodigo(const QString &texto) const;
    // Whether the editor proposes the next numeric code when adding and after
    // an existing code was typed (then giving the focus back to the code box).
    // Without proposals an existing code only empties the code box.
    virtual bool propoeCodigo() const { return true; }
    // A failed save: the base shows the save message and empties the code
    // box, giving it the focus when it can take it. dados().codigoExistente()
    // tells a new code that another workstation saved meanwhile.
    virtual void gravacaoFalhou(const ErrorInfo &erro);
    // Whether deactivating the form sends the main window's background
    // picture behind the other child windows.
    virtual bool enviaImagemParaTras() const { return true; }
    // Whether closing releases the editor, so the next opening starts afresh;
    // an editor that keeps its instance keeps its sort-direction flag from one
    // opening to the next while the program runs.
    virtual bool libertaInstanciaAoFechar() const { return true; }
    // Whether the form takes the program's icon when it loads.
    virtual bool usaIconeAplicacao() const { return true; }

    // --- Helpers for derived editors -------------------------------------------
    // The record page's columns, in twips: the captions, and the fields (the
    // code and the description stand there too).
    static constexpr int kEsquerdaRotulo = 240;
    static constexpr int kEsquerdaCampo = 1320;

    // A caption label on the record page.
    QLabel *rotulo(const QString &texto, int left, int top, int width = 1000);
    // A one-line record box on the line `top`: its caption in the captions'
    // column, `larguraRotulo` wide, the box in the fields' column, `width`
    // wide, taking `maxLength` characters; Enter goes on from it (tag "1")
    // and it selects its text when focused.
    QLineEdit *caixaRegisto(const char *name, const QString &caption, int top, int width, int maxLength,
                            int larguraRotulo = 1000);
    // The notes "txtObserva" on the line `top` under the caption
    // "Observação": a box of several lines across the fields' column, 765
    // high, whose scroll bar always shows; Tab leaves it.
    QPlainTextEdit *caixaObservacao(int top, int larguraRotulo = 1000);
    // The postal code of a record on the line `top`: its box "txtCodPost"
    // (10 characters) captioned "Cód. Postal", the browse button
    // "cmdCodPost" beside it and the description "lblCodPost" up to the end
    // of the fields' column. The button is reached by the mouse only: Enter
    // walks the boxes, and "\" or "/" in the box opens the list.
    struct CodigoPostal
    {
        QLineEdit *caixa;
        QPushButton *botao;
        QLabel *descricao;
    };
    CodigoPostal codigoPostal(int top, int larguraRotulo = 1000);
    // The postal code's lookup in TabPostal: the code checked (browse false)
    // or chosen from the list, its description into `descricao`.
    static void pesquisaCodigoPostal(QLineEdit *caixa, QLabel *descricao, bool browse);
    // The box selects its whole text when it receives the focus.
    void selecionaAoFocar(QWidget *box);
    // Moves the record bar to `topTwips` on the record page.
    void colocaBotoesRegisto(int topTwips);
    // Ends the construction: the record bar follows the record fields in the
    // focus order.
    void acabaConstrucao();
    // The list row the user works on (the current row), or nullptr.
    QTreeWidgetItem *linhaSeleccionada() const;
    // A record box with a check of its own (`verificacao` answers whether it
    // accepts the box's text): it runs when the focus leaves the box for
    // another control of the form, and before a command given with the
    // focus in the box, since an access key moves no focus. The code box's
    // check is the editor's own.
    void verificaAoSair(QWidget *caixa, const std::function<bool()> &verificacao);
    // The check of the box holding the focus, when it has one: whether it
    // accepts. Each command of the record page runs it first and stops when
    // it refuses.
    bool concluiCaixaComFoco();
    // The code check's answer to a code in use: the message, then the next
    // free code (unpadded) in the code box, which takes the focus again;
    // without proposals the code box is emptied.
    void respondeCodigoExistente();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The code check: pads the code and, while adding, refuses a code in use.
    bool verificaCodigo();
    // The record page in reach, then the editor's hook for `modo`.
    void mostraPaginaRegisto(const QString &modo);
    void recarregaLista();
    // The focus goes to the list.
    void focaLista();

    TabelaEditorDados m_dados;
    QHash<QObject *, std::function<bool()>> m_verificacoes;
    // The box whose check a command has just run, and its text then:
    // leaving it with that text runs no second check.
    QPointer<QObject> m_caixaVerificada;
    QString m_textoVerificado;
    // The row being altered.
    long long m_numRegisto = 0;
    int m_larguraCodigo = 0;
    int m_ordemLista = 0;
    bool m_carregado = false;
    bool m_seleccionando = false;
    bool m_ligadoMoldura = false;
};

} // namespace wk
