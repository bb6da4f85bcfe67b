#pragma once

#include "common/SqlStatement.h"

#include <QString>
#include <QStringList>

#include <array>

class QLineEdit;
class QWidget;

namespace wk {

// The eight codes of a product reference, in their fixed order: season, sex,
// reference, model, colour, size, length and supplier. One table serves the
// reference dialog (frmTabRef), its search twin (frmPesqRefPro) and the list
// of a product's references (frmListReferencias): the names of each field's
// controls, the typing width of its code box, its lookup, the caption of an
// empty field and its column in MovProduto.
class CamposReferencia
{
public:
    static constexpr int kNumCampos = 8;
    static constexpr int kFornecedor = 7;

    // Runs a field's lookup on its code box and description label: browsing
    // (the search window) or checking the code, the empty-field caption shown
    // when both stay blank.
    using Lookup = void (*)(QLineEdit *caixa, QWidget *descricao, bool browse, const QString &vazio);

    struct Campo
    {
        QString caixa;          // the code box (txtEstacao)
        QString botao;          // the browse button (cmdEstacao)
        QString descricao;      // the description label (lblEstacao)
        QString nome;           // the caption label (lblNomeEstacao)
        int largura;            // characters that can be typed
        Lookup lookup;
        QString vazio;          // "Todas" or "Todos"
        QString coluna;         // column of MovProduto
        QString nomeFixo;       // the caption the dialogs show; the attributes' give way to the company's names
    };

    using Codigos = std::array<QString, kNumCampos>;

    static const std::array<Campo, kNumCampos> &campos();

    // The conditions of the filled codes, in the fixed order, each
    // " AND <column> = ?", with the codes as the values of the markers in the
    // same order; a code blank or of spaces only adds nothing, and with none
    // filled the text is empty. The codes are bound as the boxes hold them.
    static SqlStatement MontaSql(const Codigos &codigos);

    // The column list (EspecColunasLVW text) of the reference list: the
    // seven attribute names, each with a width of 1000, then "Fornecedor".
    // Its separators ("," and "/") are taken out of the names; the list's
    // headers then get the names whole (Cabecalhos).
    static QString EspecColunas(const std::array<QString, 8> &strNomesAtributos);
    static QStringList Cabecalhos(const std::array<QString, 8> &strNomesAtributos);
};

} // namespace wk
