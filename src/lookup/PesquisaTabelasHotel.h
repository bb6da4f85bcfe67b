#pragma once

#include "lookup/LookupAlvo.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

class QLabel;
class QLineEdit;
class QWidget;

namespace wk {

// The lookups of the hotel (departments, sub-departments, services and
// products, rooms, price lists; marital states, identification types,
// languages, nationalities, guests, reservation natures, types and states):
// members of the lookup class PesquisaTabelas, which inherits them; each
// fills a LookupSpec and runs PesquisaTabelas::PesquisaPadrao.
//
// Every member is a plain code table of the company database (Codigo,
// Descricao, NumRegisto > 0) read on connPrincipal: the typed code is
// zero-filled to the member's width (never cut), "\" searches the
// description and "/" the code. A "\" or "/" prefix sets the caller's
// Mostra_Browse; parametrosAdicional carries the values of the "?" markers of
// strSQL_Adicional, which restricts both the check and the search list. The
// two-argument forms browse.
class PesquisaTabelasHotel
{
public:
    // --- The hotel's establishment ----------------------------------------------
    // Departments (HotelTabDepartamentos, width 3), sub-departments
    // (HotelTabSubDepartamentos, 3), services and products
    // (HotelTabServicosProdutos, 6) and rooms (HotelTabQuartos, 4).
    void Hotel_Departamentos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                             const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                             const QVariantList &parametrosAdicional = {});
    void Hotel_Departamentos(QLineEdit *TXTtext, QWidget *lblLabel);
    void Hotel_SubDepartamentos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                                const QVariantList &parametrosAdicional = {});
    void Hotel_SubDepartamentos(QLineEdit *TXTtext, QWidget *lblLabel);
    void Hotel_ServicosProdutos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                                const QVariantList &parametrosAdicional = {});
    void Hotel_ServicosProdutos(QLineEdit *TXTtext, QWidget *lblLabel);
    void Hotel_Quartos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                       const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                       const QVariantList &parametrosAdicional = {});
    void Hotel_Quartos(QLineEdit *TXTtext, QWidget *lblLabel);

    // --- Guests and reservations ------------------------------------------------
    // Marital states (HotelTabEstadoCivil), identification types
    // (HotelTabTiposID), languages (HotelTabIdiomas), nationalities
    // (HotelTabNacionalidades), guests (HotelTabHospedes, width 10), and the
    // natures, types and states of reservations (HotelTabNaturezaReservas,
    // HotelTabTiposReservas, HotelTabSituacaoReservas); width 3 where not said.
    void Hotel_EstadoCivil(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                           const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                           const QVariantList &parametrosAdicional = {});
    void Hotel_EstadoCivil(QLineEdit *TXTtext, QWidget *lblLabel);
    void Hotel_TiposID(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                       const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                       const QVariantList &parametrosAdicional = {});
    void Hotel_TiposID(QLineEdit *TXTtext, QWidget *lblLabel);
    void Hotel_Idiomas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                       const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                       const QVariantList &parametrosAdicional = {});
    void Hotel_Idiomas(QLineEdit *TXTtext, QWidget *lblLabel);
    void Hotel_Nacionalidades(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                              const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                              const QVariantList &parametrosAdicional = {});
    void Hotel_Nacionalidades(QLineEdit *TXTtext, QWidget *lblLabel);
    void Hotel_Hospedes(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                        const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                        const QVariantList &parametrosAdicional = {});
    void Hotel_Hospedes(QLineEdit *TXTtext, QWidget *lblLabel);
    void Hotel_NaturezaReservas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                                const QVariantList &parametrosAdicional = {});
    void Hotel_NaturezaReservas(QLineEdit *TXTtext, QWidget *lblLabel);
    void Hotel_TiposReservas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                             const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                             const QVariantList &parametrosAdicional = {});
    void Hotel_TiposReservas(QLineEdit *TXTtext, QWidget *lblLabel);
    void Hotel_SituacaoReservas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                                const QVariantList &parametrosAdicional = {});
    void Hotel_SituacaoReservas(QLineEdit *TXTtext, QWidget *lblLabel);

    // --- Price lists ------------------------------------------------------------
    // HotelTabPrecos (width 3), where one pair of code and description may
    // stand in several rows: the search lists each pair once and the check
    // reads the distinct pairs, taking the first the server returns.
    void Hotel_Precos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                      const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                      const QVariantList &parametrosAdicional = {});
    void Hotel_Precos(QLineEdit *TXTtext, QWidget *lblLabel);

protected:
    PesquisaTabelasHotel() = default;
    ~PesquisaTabelasHotel() = default;
};

} // namespace wk
