#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace wk {

// "Envio/Recepção de ficheiros entre Clientes TCN": one file exchanged with a
// participant of the data exchange. In send mode the user picks a client,
// supplier or delegate that has an exchange identity, a message and a file,
// and "&Enviar" hands them to the export form as a 1006 with the file as its
// first attachment. In view mode (AbrirRegisto) it shows a received
// FicheirosRecebe row addressed to this company: "&Visualizar" saves its file
// into a fresh private folder and opens it, "&Fechar" asks to confirm the
// reception. The received rows are read and confirmed on the session's
// exchange connection, always together with the company's own code as their
// receiver; the record's text is never read.
class frmComNetMandaFicheiros : public QDialog
{
    Q_OBJECT

public:
    static const QString kCaption;             // "Envio/Recepção de ficheiros entre Clientes TCN"
    static const QString kSeccaoDefinicoes;    // "frmComNetMandaFicheiros"
    static const QString kChaveCaminho;        // "CaminhoDEF"
    static const QString kFicheiroInexistente; // "Ficheiro Inexistente!"
    static const QString kConfirmaRecepcao;    // "Confirma a recepção do ficheiro?"
    static const QString kFiltroFicheiros;     // "Seleccione um ficheiro (*)"
    // A received file whose name cannot be a plain file name of its own.
    static const QString kNomeRecusado;
    // A received program or script: saved in the folder (%1), not opened.
    static const QString kGuardadoSemAbrir;
    // The private folder for a received file could not be made.
    static const QString kSemPastaPrivada;

    // Send mode, empty: the form shown modally.
    static void Mostrar();
    // Send mode on a file already chosen (the PDF export's "Enviar por TCN"):
    // txtCaminho holds the path and fraCaminho is disabled.
    static void MandaFicheiro(const QString &strCaminho);
    // View mode on the FicheirosRecebe row lngNumReGGG; returns when the form
    // has closed.
    static void AbrirRegisto(long lngNumReGGG);

    // The text shown when the export form refused the hand-over, by the check
    // that refused (empty when none did).
    static QString TextoRecusa(int recusa);

    // Statements this form runs on the exchange database.
    static QStringList Instrucoes();

    QRadioButton *optCliente = nullptr;
    QRadioButton *optFornecedor = nullptr;
    QRadioButton *optDelegados = nullptr;
    QLineEdit *txtCliente = nullptr;
    QPushButton *cmdCliente = nullptr;
    QLabel *lblCliente = nullptr;
    QLabel *lblID_TarvoComNet = nullptr;
    QPlainTextEdit *txtObservacao = nullptr;
    QPushButton *cmdObserva = nullptr;
    QFrame *fraCaminho = nullptr;
    QLineEdit *txtCaminho = nullptr;
    QPushButton *cmdFicheiroTXT = nullptr;
    QPushButton *cmdEnviar = nullptr;
    QPushButton *cmdVisualizar = nullptr;
    QPushButton *cmdFechar = nullptr;

    // The file saved by the last "&Visualizar" (empty when none was).
    QString ficheiroGuardado() const { return m_ficheiroGuardado; }

public slots:
    void cmdEnviar_Click();
    void cmdVisualizar_Click();
    void cmdFechar_Click();
    void cmdCliente_Click();
    void cmdObserva_Click();
    void cmdFicheiroTXT_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    explicit frmComNetMandaFicheiros(QWidget *parent = nullptr);
    void Form_Load();
    void Abre(long lngNumReGGG);
    void limpaEntidade();
    void txtCliente_LostFocus();
    void txtCaminho_LostFocus();
    QString tipoEntidade() const;
    void guardaCaminho();

    long m_lngNumRegisto = 0;
    bool m_aEnviar = false;
    bool m_fechada = false;
    QString m_ficheiroGuardado;
};

} // namespace wk
