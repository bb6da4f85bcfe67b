#pragma once

#include "lookup/LookupAlvo.h"

#include <QString>
#include <QVariant>

class QLabel;
class QLineEdit;
class QWidget;

namespace wk {

// The lookups of loyalty cards and bonuses (card types, clients' cards, bonus movements, cards): members of the lookup class PesquisaTabelas,
// which inherits them; each fills a LookupSpec and runs
// PesquisaTabelas::PesquisaPadrao.
class PesquisaTabelasCartoes
{
public:

protected:
    PesquisaTabelasCartoes() = default;
    ~PesquisaTabelasCartoes() = default;
};

} // namespace wk
