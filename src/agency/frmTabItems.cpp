/*
 * Adds a single checkbox to the record page supplied by TabelaEditor and implements the hooks that
 * clear it, load it from a row and turn it back into fields to save. Loading and saving both pass
 * through NavlorItemsData::Registo, so the column is not named here.
 */
#include "agency/frmTabItems.h"

#include "agency/NavlorItemsData.h"
#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QLineEdit>

namespace wk {

const QString frmTabItems::kNome = QStringLiteral("frmTabItems");

frmTabItems::frmTabItems(QWidget *parent)
    : TabelaEditor(kNome, NavlorItemsData::kTabela, 3, NavlorItemsData::kCaption, 7590, 3360, parent)
{
    txtDescricao->setMaxLength(50);
    chkAterarDescricao =
        new QCheckBox(QStringLiteral("Posso Alterar este Item na Introdução de Documentos"), paginaRegisto());
    chkAterarDescricao->setObjectName(QStringLiteral("chkAterarDescricao"));
    chkAterarDescricao->setProperty("Tag", QStringLiteral("1"));
    colocaTwips(chkAterarDescricao, 240, 1260, 7095 - 240, 315);
    acabaConstrucao();
}

QString frmTabItems::normalizaCodigo(const QString &texto) const
{
    // Upper-casing works on the base class's result, so it also covers whatever the base returns
    // for a short code.
    return TabelaEditor::normalizaCodigo(texto).toUpper();
}

void frmTabItems::limpaCampos()
{
    chkAterarDescricao->setChecked(false);
}

void frmTabItems::preencheCampos(const Recordset &rs)
{
    // Only 1 lets a line change the description; a Null shows cleared.
    chkAterarDescricao->setChecked(NavlorItemsData::DeLinha(rs).Altera);
}

QList<TabelaEditorDados::Campo> frmTabItems::camposGravacao() const
{
    // Only Altera is filled in; the code and description boxes are not read here.
    NavlorItemsData::Registo item;
    item.Altera = chkAterarDescricao->isChecked();
    return NavlorItemsData::Campos(item);
}

void frmTabItems::gravacaoFalhou(const ErrorInfo &erro)
{
    // The code box keeps its text, so the save can be repeated.
    Dialogs::message(MessageIcon::Critical, kMensagemFalhaGravacao + u'\r' + erro.description());
}

} // namespace wk
