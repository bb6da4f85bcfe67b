#pragma once

#include <QString>
#include <QWidget>

class QEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

namespace wk {

// The window of a code-table editor, laid out in twips as the editors were
// designed: a tab control with the list page "Consulta" (the list and its
// bar) and the record page "Introdução / Alteração" (code, description and
// the record bar), a hidden mode label, and a search panel and a
// delete-confirmation panel laid over the form. It makes the controls, names
// them as the editors' designs do, and connects them to the editor's
// handlers; what the handlers do is the editor's.
//
// The agency's editors (TabelaEditor) and the generic code-table editor of
// the company's groups and families (frmTabelaComum) derive from it.
class JanelaTabelaCodigos : public QWidget
{
    Q_OBJECT

public:
    // The list's columns: record number (hidden), code, description.
    static const QString kColunasLista;
    // The save's failure message (critical); some editors add the cause.
    static const QString kMensagemFalhaGravacao;
    // The message of a code already stored, typed while adding.
    static const QString kMensagemRegistoExistente;

    // The window's fixed size, the record page's description box width and
    // the code box's caption.
    struct Medidas {
        int larguraTwips = 0;
        int alturaTwips = 0;
        int larguraDescricaoTwips = 0;
        QString rotuloCodigo;
    };

    // --- Controls -------------------------------------------------------------
    QTabWidget *SSTab = nullptr;
    QTreeWidget *lvwLista = nullptr;
    QLabel *lblControlo = nullptr; // hidden: "", "N", "A" or "E"
    QFrame *fraBotoesC = nullptr;
    QPushButton *cmdAdicionar = nullptr;
    QPushButton *cmdAlterar = nullptr;
    QPushButton *cmdPesquisar = nullptr;
    QPushButton *cmdRefresh = nullptr;
    QPushButton *cmdEliminar = nullptr;
    QPushButton *cmdFechar = nullptr;
    QLabel *lblCodigo = nullptr;
    QLineEdit *txtCodigo = nullptr;
    QLabel *lblDescricao = nullptr;
    QLineEdit *txtDescricao = nullptr;
    QFrame *fraBotoesI = nullptr;
    QPushButton *cmdGravar = nullptr;
    QPushButton *cmdCancelar = nullptr;
    QFrame *frProcura = nullptr;
    QLineEdit *txtPesq = nullptr;
    QRadioButton *optCodigo = nullptr;
    QRadioButton *optDescricao = nullptr;
    QPushButton *cmdProcurar = nullptr;
    QFrame *frEliminacao = nullptr;
    QLabel *lblEliminacao = nullptr;
    QPushButton *cmdSim = nullptr;
    QPushButton *cmdNao = nullptr;

    QWidget *paginaLista() const { return m_paginaLista; }
    // The record page, where a derived editor places its further controls.
    QWidget *paginaRegisto() const { return m_paginaRegisto; }

public slots:
    virtual void cmdAdicionar_Click() = 0;
    virtual void cmdAlterar_Click() = 0;
    virtual void cmdPesquisar_Click() = 0;
    virtual void cmdRefresh_Click() = 0;
    virtual void cmdEliminar_Click() = 0;
    virtual void cmdFechar_Click() = 0;
    virtual void cmdGravar_Click() = 0;
    virtual void cmdCancelar_Click() = 0;
    virtual void cmdProcurar_Click() = 0;
    virtual void optCodigo_Click() = 0;
    virtual void optDescricao_Click() = 0;
    virtual void cmdSim_Click() = 0;
    virtual void cmdNao_Click() = 0;
    virtual void lvwLista_DblClick() = 0;
    virtual void lvwLista_ColumnClick(int column) = 0;

protected:
    // formName: the form's name (object name).
    JanelaTabelaCodigos(const QString &formName, const Medidas &medidas, QWidget *parent = nullptr);
    ~JanelaTabelaCodigos() override;

    // Places a control at left/top with width/height, all in twips.
    static void colocaTwips(QWidget *control, int left, int top, int width, int height);
    // Whether a focus-out event is a leave of the box for another control:
    // another window taking the activation (a message, a pop-up) is not.
    static bool saiuDaCaixa(QEvent *event);

    // The list page with its bar in reach, the record page out of it; and
    // the reverse.
    void mostraPaginaLista();
    void mostraPaginaRegisto();
    // Lays a panel over the form, the tab control out of reach, the focus
    // on `foco`.
    void mostraPainel(QFrame *painel, QWidget *foco);

private:
    Medidas m_medidas;
    QWidget *m_paginaLista = nullptr;
    QWidget *m_paginaRegisto = nullptr;
};

} // namespace wk
