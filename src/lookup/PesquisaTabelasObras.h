#pragma once

#include "lookup/LookupAlvo.h"

#include <QString>
#include <QVariant>

class QLabel;
class QLineEdit;
class QWidget;

namespace wk {

// The lookups of the construction works (TabTipoObra, Obras, budgets and machines of works, employees, autos, sections, phases, works to carry out, machine types): members of the lookup class PesquisaTabelas,
// which inherits them; each fills a LookupSpec and runs
// PesquisaTabelas::PesquisaPadrao.
class PesquisaTabelasObras
{
public:

protected:
    PesquisaTabelasObras() = default;
    ~PesquisaTabelasObras() = default;
};

} // namespace wk
