#pragma once

#include "lookup/LookupAlvo.h"

#include <QString>
#include <QVariant>

class QLabel;
class QLineEdit;
class QWidget;

namespace wk {

// The lookups of the veterinary tables (animals, semen, inseminators), codes as typed: members of the lookup class PesquisaTabelas,
// which inherits them; each fills a LookupSpec and runs
// PesquisaTabelas::PesquisaPadrao.
class PesquisaTabelasVeterinaria
{
public:

protected:
    PesquisaTabelasVeterinaria() = default;
    ~PesquisaTabelasVeterinaria() = default;
};

} // namespace wk
