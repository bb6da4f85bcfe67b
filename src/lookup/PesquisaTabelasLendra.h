#pragma once

#include "lookup/LookupAlvo.h"

#include <QString>
#include <QVariant>

class QLabel;
class QLineEdit;
class QWidget;

namespace wk {

// The lookups of the subscriptions and advertising edition (contract and complaint types): members of the lookup class PesquisaTabelas,
// which inherits them; each fills a LookupSpec and runs
// PesquisaTabelas::PesquisaPadrao.
class PesquisaTabelasLendra
{
public:

protected:
    PesquisaTabelasLendra() = default;
    ~PesquisaTabelasLendra() = default;
};

} // namespace wk
