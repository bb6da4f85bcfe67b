#pragma once

#include "lookup/LookupAlvo.h"

#include <QString>
#include <QVariant>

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

protected:
    PesquisaTabelasSaude() = default;
    ~PesquisaTabelasSaude() = default;
};

} // namespace wk
