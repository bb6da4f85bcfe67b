#pragma once

#include "lookup/LookupAlvo.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

class QLabel;
class QLineEdit;
class QWidget;

namespace wk {

class Connection;

// The lookups of the veterinary tables (animals, semen, inseminators), codes
// as typed: members of the lookup class PesquisaTabelas, which inherits them;
// each fills a LookupSpec and runs PesquisaTabelas::PesquisaPadrao.
class PesquisaTabelasVeterinaria
{
public:
    // --- Animals, semen, inseminators ---------------------------------------------
    // Animals (Vet_TabAnimais by NumSanitario, the current owner's name from
    // Clientes in the search list), semen (Vet_TabSemen by NumSanitario, the
    // supplier's name from Fornece in the search list) and inseminators
    // (Vet_Vendedores by CodigoInseminador). TXTtext: any text control, or a
    // variable. The code is taken exactly as typed: never trimmed, rewritten
    // or padded (trailing blanks do not count in the comparison, leading
    // ones do; a text of blanks only is blank), so " /x" is a code and not a
    // search by code. They browse by default (the two-argument forms); a
    // "\" or "/" prefix sets the caller's Mostra_Browse.
    // strInnerJoin: the calling program's join text, after the table in the
    // check and in the search list; strDistinct: "" or "Distinct" (both read
    // distinct rows), anything else throws std::invalid_argument before
    // anything runs. Connectta: the connection of the check and the search
    // list, used as it is; an empty one comes back holding connPrincipal.
    // parametrosAdicional: the values of the "?" markers of strSQL_Adicional.
    void Animal_Vet(LookupAlvo TXTtext, QWidget *lblLabel, bool &Mostra_Browse, const QString &strSQL_Adicional,
                    const QString &strDefault_Label, const QString &strInnerJoin, const QString &strDistinct,
                    std::shared_ptr<Connection> &Connectta, const QVariantList &parametrosAdicional = {});
    void Animal_Vet(LookupAlvo TXTtext, QWidget *lblLabel, bool &Mostra_Browse, const QString &strSQL_Adicional = {},
                    const QString &strDefault_Label = {}, const QString &strInnerJoin = {},
                    const QString &strDistinct = {});
    void Animal_Vet(LookupAlvo TXTtext, QWidget *lblLabel);
    void Semen_Vet(LookupAlvo TXTtext, QWidget *lblLabel, bool &Mostra_Browse, const QString &strSQL_Adicional,
                   const QString &strDefault_Label, const QString &strInnerJoin, const QString &strDistinct,
                   std::shared_ptr<Connection> &Connectta, const QVariantList &parametrosAdicional = {});
    void Semen_Vet(LookupAlvo TXTtext, QWidget *lblLabel, bool &Mostra_Browse, const QString &strSQL_Adicional = {},
                   const QString &strDefault_Label = {}, const QString &strInnerJoin = {},
                   const QString &strDistinct = {});
    void Semen_Vet(LookupAlvo TXTtext, QWidget *lblLabel);
    void Inseminador_Vet(LookupAlvo TXTtext, QWidget *lblLabel, bool &Mostra_Browse, const QString &strSQL_Adicional,
                         const QString &strDefault_Label, const QString &strInnerJoin, const QString &strDistinct,
                         std::shared_ptr<Connection> &Connectta, const QVariantList &parametrosAdicional = {});
    void Inseminador_Vet(LookupAlvo TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                         const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                         const QString &strInnerJoin = {}, const QString &strDistinct = {});
    void Inseminador_Vet(LookupAlvo TXTtext, QWidget *lblLabel);

protected:
    PesquisaTabelasVeterinaria() = default;
    ~PesquisaTabelasVeterinaria() = default;
};

} // namespace wk
