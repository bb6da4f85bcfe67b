#pragma once

#include "lookup/LookupAlvo.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

class QLabel;
class QLineEdit;
class QWidget;

namespace wk {

// The lookups of the health tables: members of the lookup class PesquisaTabelas,
// which inherits them; each fills a LookupSpec and runs
// PesquisaTabelas::PesquisaPadrao.
class PesquisaTabelasSaude
{
public:
    // --- Doctors, specialities, services, health units, pharmacies -------------
    // Plain code tables (Codigo, Descricao): doctors (Medicos, code
    // zero-filled to 6), medical specialities (Especialidades, 4), services
    // (Servico, 4), health units (UnidadesSaude, 4) and pharmacies
    // (Farmacias, 4). They browse by default: the two-argument forms open the
    // search window on the code with an empty key, and a code is checked
    // only when the caller passes Mostra_Browse false. A "\" or "/" prefix
    // sets the caller's Mostra_Browse; parametrosAdicional: the values of the
    // "?" markers of strSQL_Adicional.
    void Medicos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse, const QString &strSQL_Adicional = {},
                 const QString &strDefault_Label = {}, const QVariantList &parametrosAdicional = {});
    void Medicos(QLineEdit *TXTtext, QWidget *lblLabel);
    void Medicos_Especialidades(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                                const QVariantList &parametrosAdicional = {});
    void Medicos_Especialidades(QLineEdit *TXTtext, QWidget *lblLabel);
    void Medicos_Servicos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                          const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                          const QVariantList &parametrosAdicional = {});
    void Medicos_Servicos(QLineEdit *TXTtext, QWidget *lblLabel);
    void Medicos_UnidadesSaude(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                               const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                               const QVariantList &parametrosAdicional = {});
    void Medicos_UnidadesSaude(QLineEdit *TXTtext, QWidget *lblLabel);
    void Farmacias(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse, const QString &strSQL_Adicional = {},
                   const QString &strDefault_Label = {}, const QVariantList &parametrosAdicional = {});
    void Farmacias(QLineEdit *TXTtext, QWidget *lblLabel);

protected:
    PesquisaTabelasSaude() = default;
    ~PesquisaTabelasSaude() = default;
};

} // namespace wk
