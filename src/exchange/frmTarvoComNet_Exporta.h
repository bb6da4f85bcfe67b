#pragma once

#include "exchange/RelatorioExportacao.h"
#include "exchange/TarvoComNet.h"
#include "exchange/VerificacaoExportacao.h"
#include "print/PrintExchange.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QTreeWidget;

namespace wk {

// "Exportação de Ficheiros (TarvoComNet)": the door through which a document,
// a file or a message is handed to the exchange queue. Exporta_Documento
// checks the hand-over (VerificacaoExportacao), fills the form and shows it
// modally, or, asked not to show it, exports at once and closes; the form is
// closed when it returns, and each call works on a fresh form. Exportar hands
// the form's values to the queue writer, whose report this form shows on
// lblCabecalho and rtfFicheiro, and a failure's reason in the error box.
class frmTarvoComNet_Exporta : public QDialog, public RelatorioExportacao
{
    Q_OBJECT

public:
    static const QString kCaption;            // "Exportação de Ficheiros (TarvoComNet)"
    static const QString kSeccaoDefinicoes;   // "frmTarvoComNet_Exporta"
    static const QString kChaveFechaJanela;   // "FechaJanela"
    static const QString kPaginaGeral;        // "Geral"
    static const QString kPaginaRegisto;      // "Registo"

    // Which check refused the hand-over (Nenhuma: it was shown or exported).
    static VerificacaoExportacao::Recusa Exporta_Documento(const PrintExchange::Documento &documento);

    static frmTarvoComNet_Exporta &instance();
    static bool isLoaded();
    static void Unload();

    QTabWidget *tabPagina = nullptr;
    QComboBox *cmbTipo = nullptr;
    QLabel *lblTipoDoc = nullptr;
    QLabel *lblNumero = nullptr;
    QLabel *lblData = nullptr;
    QLabel *lblCabecalho = nullptr;
    QPushButton *cmdExportar = nullptr;
    QCheckBox *chkFechaJanela = nullptr;
    QPushButton *cmdFechar = nullptr;
    QTextEdit *rtfFicheiro = nullptr;
    // The carriers the user never sees.
    QTextEdit *rtfTextoGeralApoio = nullptr;
    QTreeWidget *lvwListaTMP = nullptr;
    QLabel *lblCodigoEntidade = nullptr;
    QLabel *lblCodigoEntidade_TCN = nullptr;

    // The rows of lvwListaTMP, each its text and then its sub-items.
    QList<QStringList> ListaTMP() const;

    // The report of the queue writer.
    void start(const QString &linha) override;
    void append(const QString &linha) override;
    void red() override;
    void record(const QString &registo) override;
    void failure(const ErrorInfo &erro) override;

public slots:
    void cmdExportar_Click();
    void cmdFechar_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    explicit frmTarvoComNet_Exporta(QWidget *parent = nullptr);
    void Form_Load();
    void mostraRelatorio();

    // Kept from Exporta_Documento for Exportar.
    QString strCliFor;
    bool blnModuloVendedores = false;
    TarvoComNet::AnexosFicheiro anexos;
    // True while the writer runs: a second press then does nothing.
    bool m_aExportar = false;
};

} // namespace wk
