#pragma once

#include "lookup/LookupAlvo.h"

#include <QString>
#include <QVariant>

class QLabel;
class QLineEdit;
class QWidget;

namespace wk {

// The lookups of the proposals (PRV) and produce (PRF) tables: members of the lookup class PesquisaTabelas,
// which inherits them; each fills a LookupSpec and runs
// PesquisaTabelas::PesquisaPadrao.
class PesquisaTabelasPropostas
{
public:

protected:
    PesquisaTabelasPropostas() = default;
    ~PesquisaTabelasPropostas() = default;
};

} // namespace wk
