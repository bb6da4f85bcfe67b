#pragma once

#include "lookup/LookupAlvo.h"

#include <QString>
#include <QVariant>

class QLabel;
class QLineEdit;
class QWidget;

namespace wk {

// The lookups of the linked products (credit-management items; the vehicle-maintenance database's clients, products, technicians and departments, each call on a connection of its own): members of the lookup class PesquisaTabelas,
// which inherits them; each fills a LookupSpec and runs
// PesquisaTabelas::PesquisaPadrao.
class PesquisaTabelasLigados
{
public:

protected:
    PesquisaTabelasLigados() = default;
    ~PesquisaTabelasLigados() = default;
};

} // namespace wk
