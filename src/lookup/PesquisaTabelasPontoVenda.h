#pragma once

#include "lookup/LookupAlvo.h"

#include <QString>
#include <QVariant>

class QLabel;
class QLineEdit;
class QWidget;

namespace wk {

// The lookups of the point of sale (cash boxes, receipt printers, displays, restaurant invoice products): members of the lookup class PesquisaTabelas,
// which inherits them; each fills a LookupSpec and runs
// PesquisaTabelas::PesquisaPadrao.
class PesquisaTabelasPontoVenda
{
public:

protected:
    PesquisaTabelasPontoVenda() = default;
    ~PesquisaTabelasPontoVenda() = default;
};

} // namespace wk
