#pragma once

#include "agency/TabelaEditor.h"

class QCheckBox;

namespace wk {

// The items editor "Tabela de Conteúdos de Documentos (Itens)": the headings
// of agency document lines (NavlorItems), codes of 3 characters padded with
// "0" and upper-cased (a1 becomes 0A1), and the flag `Altera` (1: a document
// line may change the item's description); its column and reads are in
// NavlorItemsData.
//
// Unlike the other editors it keeps the program's icon off, leaves the
// background picture alone when deactivated, keeps its sort direction from
// one opening to the next, and a failed save keeps the code and names the
// cause.
class frmTabItems : public TabelaEditor
{
    Q_OBJECT

public:
    static const QString kNome; // "frmTabItems"

    explicit frmTabItems(QWidget *parent = nullptr);

    QCheckBox *chkAterarDescricao = nullptr;

protected:
    void limpaCampos() override;
    void preencheCampos(const Recordset &rs) override;
    QList<TabelaEditorDados::Campo> camposGravacao() const override;
    QString normalizaCodigo(const QString &texto) const override;
    void gravacaoFalhou(const ErrorInfo &erro) override;
    bool enviaImagemParaTras() const override { return false; }
    bool libertaInstanciaAoFechar() const override { return false; }
    bool usaIconeAplicacao() const override { return false; }
};

} // namespace wk
