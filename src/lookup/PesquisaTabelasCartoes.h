#pragma once

#include "lookup/LookupAlvo.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

class QLabel;
class QLineEdit;
class QWidget;

namespace wk {

// The lookups of loyalty cards and bonuses (card types, clients' cards, bonus movements, cards): members of the lookup class PesquisaTabelas,
// which inherits them; each fills a LookupSpec and runs
// PesquisaTabelas::PesquisaPadrao.
class PesquisaTabelasCartoes
{
public:
    // --- Card types of the loyalty points (PontosTiposCartoes) and the loyalty
    // cards with their type (PontosCartoes) ------------------------------------------
    // On connPrincipal. These members write the prefix's browse switch back
    // into the caller's Mostra_Browse; the two-argument forms browse.
    // parametrosAdicional: the values of the "?" markers of strSQL_Adicional.
    // Type codes zero-filled to 3 characters.
    void TiposCartoes(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                      const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                      const QVariantList &parametrosAdicional = {});
    void TiposCartoes(QLineEdit *TXTtext, QWidget *lblLabel);
    // The card number as typed (trimmed, never filled); the label shows the
    // description of the card's type (a card whose type is missing is
    // missing too). "\" searches the type's description, "/" the number;
    // the list shows number, type, type description and the validity dates.
    // The caller's condition (e.g. one client's cards) qualifies its columns
    // (PontosCartoes., PontosTiposCartoes.).
    void PontosClientes(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                        const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                        const QVariantList &parametrosAdicional = {});
    void PontosClientes(QLineEdit *TXTtext, QWidget *lblLabel);

    // --- Bonus movements (MovBonus) ---------------------------------------------------
    // The movement number (zero-filled to 8 characters) in txtNumero; the
    // movement's bonus into curBonus, in place of a label: after a check the
    // stored Bonus (Money); after a search the chosen movement's stored Bonus
    // read by its number (Money), or the number 0 when the window closed
    // without a choice; an empty text when the number is blank or refused,
    // and then strDefault_Label. "\" and "/" both search the number.
    void MovBonus(QLineEdit *txtNumero, QVariant &curBonus, bool &Mostra_Browse,
                  const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                  const QVariantList &parametrosAdicional = {});
    void MovBonus(QLineEdit *txtNumero, QVariant &curBonus);

    // --- Cards of the LAV_ tables (LAV_TabCartoes) --------------------------------
    // Codes zero-filled to 3 characters; codes may repeat: the list shows each
    // code and description once, the check takes the first row found.
    void Cartoes_LAVA(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                      const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                      const QVariantList &parametrosAdicional = {});
    void Cartoes_LAVA(QLineEdit *TXTtext, QWidget *lblLabel);

protected:
    PesquisaTabelasCartoes() = default;
    ~PesquisaTabelasCartoes() = default;
};

} // namespace wk
