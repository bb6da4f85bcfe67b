#pragma once

#include "lookup/LookupAlvo.h"

#include <QString>
#include <QVariant>

class QLabel;
class QLineEdit;
class QWidget;

namespace wk {

// The lookups of the accounting product's databases (accounts, journals, VAT codes, cost centres, situations), each call on a connection of its own: members of the lookup class PesquisaTabelas,
// which inherits them; each fills a LookupSpec and runs
// PesquisaTabelas::PesquisaPadrao.
class PesquisaTabelasContabilidade
{
public:

protected:
    PesquisaTabelasContabilidade() = default;
    ~PesquisaTabelasContabilidade() = default;
};

} // namespace wk
