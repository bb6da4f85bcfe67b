#pragma once

#include "agency/TabelaEditor.h"

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace wk {

class SelOpta;

// The movement-types editor "Tabela de Tipos de Movimento" (NavlorTipos): the
// types of the ship-ledger entries. A code of up to 3 characters, upper-cased
// and never padded (none is proposed); the effect on the ship's account and
// on the cash box, chosen when the type is added and fixed afterwards; the
// last number used (8 digits); the print layout of the ship ledger; notes;
// and whether the type's entries are signed.
//
// The signature box can be changed only while a type is added, or after the
// service code (an installation setting) has been given through the hidden
// button ControloSaft, reached by Alt+= on the record page. The form keeps
// the last answer for as long as it is open, so a right answer is asked once.
class frmTiposNavlor : public TabelaEditor
{
    Q_OBJECT

public:
    static const QString kNome;              // "frmTiposNavlor"
    static const QString kCaptionAssinatura; // the signature box's caption
    static const QString kMensagemServico;   // "Indique a Password de Acesso"

    explicit frmTiposNavlor(QWidget *parent = nullptr);

    SelOpta *eselAfecta = nullptr;
    SelOpta *eselAfectaCaixa = nullptr;
    QLineEdit *txtUltNumero = nullptr;
    QLineEdit *txtPapel = nullptr;
    QPushButton *cmdPapel = nullptr;
    QLabel *lblPapel = nullptr;
    QPlainTextEdit *txtObserva = nullptr;
    QCheckBox *chkControloHash = nullptr;
    QPushButton *ControloSaft = nullptr;

public slots:
    void txtUltNumero_LostFocus();
    void txtPapel_LostFocus();
    void cmdPapel_Click();
    void ControloSaft_Click();

protected:
    void aoCarregar() override;
    void limpaCampos() override;
    void preencheCampos(const Recordset &rs) override;
    QList<TabelaEditorDados::Campo> camposGravacao() const override;
    void entrouNoRegisto(const QString &modo) override;
    QString normalizaCodigo(const QString &texto) const override;
    bool propoeCodigo() const override { return false; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The signature box from a stored mode: 0 clear, 1 ticked, 2 greyed; a
    // Null (or another value) leaves it clear.
    void mostraControloHash(std::optional<int> modo);
    // The box's value: 0 clear, 1 ticked, 2 greyed.
    int controloHash() const;

    // The last answer given at the service prompt while the form is open.
    QString m_respostaServico;
};

} // namespace wk
