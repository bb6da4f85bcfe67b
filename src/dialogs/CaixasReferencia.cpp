/*
 * Builds the dialog's eight reference rows through LinhasReferencia, then gives its indexed boxes
 * and description labels the member names that callers use.
 */
#include "dialogs/CaixasReferencia.h"

#include "dialogs/LinhasReferencia.h"

namespace wk {

void CaixasReferencia::constroiLinhas(QWidget *dialogo, int topoTwips)
{
    linhas = new LinhasReferencia(dialogo, topoTwips);
    // The indexes follow CamposReferencia::campos(); reordering that table without these
    // assignments would put txtCor on another field's box.
    const auto &caixas = linhas->caixas;
    const auto &descricoes = linhas->descricoes;
    txtEstacao = caixas[0];
    txtSexo = caixas[1];
    txtRef = caixas[2];
    txtModelo = caixas[3];
    txtCor = caixas[4];
    txtTam = caixas[5];
    txtComp = caixas[6];
    txtFornece = caixas[7];
    lblEstacao = descricoes[0];
    lblSexo = descricoes[1];
    lblRef = descricoes[2];
    lblModelo = descricoes[3];
    lblCor = descricoes[4];
    lblTam = descricoes[5];
    lblComp = descricoes[6];
    lblFornece = descricoes[7];
}

} // namespace wk
