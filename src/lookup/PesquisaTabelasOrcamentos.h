#pragma once

#include "lookup/LookupAlvo.h"

#include <QString>
#include <QVariant>

class QLabel;
class QLineEdit;
class QWidget;

namespace wk {

// The lookups of the budgets (simple, compound and set-price products, budgets with their series, autos of budgets): members of the lookup class PesquisaTabelas,
// which inherits them; each fills a LookupSpec and runs
// PesquisaTabelas::PesquisaPadrao.
class PesquisaTabelasOrcamentos
{
public:

protected:
    PesquisaTabelasOrcamentos() = default;
    ~PesquisaTabelasOrcamentos() = default;
};

} // namespace wk
