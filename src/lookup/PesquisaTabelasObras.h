#pragma once

#include "lookup/LookupAlvo.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

class QLabel;
class QLineEdit;
class QWidget;

namespace wk {

// The lookups of the construction works (TabTipoObra, Obras, budgets and
// machines of works, employees, autos, sections, phases, works to carry out,
// machine types): members of the lookup class PesquisaTabelas, which
// inherits them; each fills a LookupSpec and runs
// PesquisaTabelas::PesquisaPadrao.
//
// Every member writes the prefix's browse switch ("\" searches the
// description, "/" the code) back into the caller's Mostra_Browse; the forms
// without it browse. strSQL_Adicional is the caller's constant condition
// (empty or beginning with " and "), read only; parametrosAdicional holds the
// values of its "?" markers, in order, bound in the check and in the search
// list alike. All read connPrincipal.
class PesquisaTabelasObras
{
public:
    // Types of works (TabTipoObra), code zero-filled to 2.
    void TiposObras(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse, const QString &strSQL_Adicional = {},
                    const QString &strDefault_Label = {}, const QVariantList &parametrosAdicional = {});
    void TiposObras(QLineEdit *TXTtext, QWidget *lblLabel);

    // Budgets of the works (MovOrcamento): a number box (NumeroDoc,
    // zero-filled to 8) and a year box (AnoDoc), no description. The check
    // finds the number, and the year as the year box holds it (leading
    // blanks count, trailing ones do not) when that box is not blank; a found
    // budget fills both boxes, a missing one ("Orçamento Inexistente")
    // empties both, an empty number empties the year box. "\" searches the
    // client's description; a chosen budget fills the number and the year.
    void Orcamentos_Obras(QLineEdit *txtNumeroDoc, QLineEdit *txtAnoDoc, bool &Mostra_Browse,
                          const QString &strSQL_Adicional = {}, const QVariantList &parametrosAdicional = {});
    void Orcamentos_Obras(QLineEdit *txtNumeroDoc, QLineEdit *txtAnoDoc);

    // Machines (TabMaquinas), code as typed (trimmed, never zero-filled);
    // txtAno takes the machine's year from a found or chosen row and is
    // emptied with the description.
    void Maquinas_Obras(QLineEdit *TXTtext, QWidget *lblLabel, QLineEdit *txtAno, bool &Mostra_Browse,
                        const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                        const QVariantList &parametrosAdicional = {});
    void Maquinas_Obras(QLineEdit *TXTtext, QWidget *lblLabel, QLineEdit *txtAno);

    // Works (Obras: NumObra zero-filled to 10, Descricao); the search list
    // shows number, description, client, series and closing date, the first
    // four offered as search fields.
    void Obras(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse, const QString &strSQL_Adicional = {},
               const QString &strDefault_Label = {}, const QVariantList &parametrosAdicional = {});
    void Obras(QLineEdit *TXTtext, QWidget *lblLabel);

    // Employees (Empregados, code zero-filled to 4, Nome as the description).
    void Empregados_Obras(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                          const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                          const QVariantList &parametrosAdicional = {});
    void Empregados_Obras(QLineEdit *TXTtext, QWidget *lblLabel);

    // Autos of the works (TabAutos), code zero-filled to 4.
    void Autos_Obras(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse, const QString &strSQL_Adicional = {},
                     const QString &strDefault_Label = {}, const QVariantList &parametrosAdicional = {});
    void Autos_Obras(QLineEdit *TXTtext, QWidget *lblLabel);

    // Sections of works (TabSeccoesObra), code zero-filled to 4; the code
    // box is any control with a text (a line edit, a combo box).
    void Seccoes_Obras(QWidget *TXTtext, QWidget *lblLabel, bool &Mostra_Browse, const QString &strSQL_Adicional = {},
                       const QString &strDefault_Label = {}, const QVariantList &parametrosAdicional = {});
    void Seccoes_Obras(QWidget *TXTtext, QWidget *lblLabel);

    // Phases of works (TabFasesObra), code zero-filled to 4.
    void Fases_Obras(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse, const QString &strSQL_Adicional = {},
                     const QString &strDefault_Label = {}, const QVariantList &parametrosAdicional = {});
    void Fases_Obras(QLineEdit *TXTtext, QWidget *lblLabel);

    // Works to be carried out (TabTrabalhosRealizar), code zero-filled to 10.
    void TrabalhosRealizar_Obras(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                 const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                                 const QVariantList &parametrosAdicional = {});
    void TrabalhosRealizar_Obras(QLineEdit *TXTtext, QWidget *lblLabel);

    // Machine types (TabTiposMaquinas), code zero-filled to 3.
    void TiposMaquinas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                       const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                       const QVariantList &parametrosAdicional = {});
    void TiposMaquinas(QLineEdit *TXTtext, QWidget *lblLabel);

protected:
    PesquisaTabelasObras() = default;
    ~PesquisaTabelasObras() = default;
};

} // namespace wk
