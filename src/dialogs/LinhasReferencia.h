#pragma once

#include "dialogs/CamposReferencia.h"

#include <QObject>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace wk {

// The eight reference rows of a dialog (frmTabRef, frmPesqRefPro): per field
// its caption label, code box (tag "1", typing limited to the field's width),
// browse button "..." (tag "0") and description label, named and placed as
// CamposReferencia lists them. Entering a box selects its text; leaving it
// runs the field's lookup with browsing off; the browse button runs it with
// browsing on.
class LinhasReferencia : public QObject
{
    Q_OBJECT

public:
    // Builds the rows on `dialogo`, the first at `topoTwips`.
    LinhasReferencia(QWidget *dialogo, int topoTwips);

    static constexpr int kAlturaLinhaTwips = 400;

    std::array<QLabel *, CamposReferencia::kNumCampos> nomes{};
    std::array<QLineEdit *, CamposReferencia::kNumCampos> caixas{};
    std::array<QPushButton *, CamposReferencia::kNumCampos> botoes{};
    std::array<QLabel *, CamposReferencia::kNumCampos> descricoes{};

    // The captions of the seven attributes from the company's names.
    void NomesAtributos();
    // The codes as the boxes hold them.
    CamposReferencia::Codigos codigos() const;

    // The leave handling of one field, and of all eight in the fixed order.
    void Sai(int campo);
    void SaiTodos();
    void Procura(int campo);

    // While set, leaving a box runs no lookup (a check of all the fields is
    // under way and moves the focus itself).
    bool suspenso = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace wk
