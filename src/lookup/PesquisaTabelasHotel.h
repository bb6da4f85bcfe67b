#pragma once

#include "lookup/LookupAlvo.h"

#include <QString>
#include <QVariant>

class QLabel;
class QLineEdit;
class QWidget;

namespace wk {

// The lookups of the hotel (departments, sub-departments, services, products, rooms, price lists; marital states, identification types, languages, nationalities, guests, reservation natures, types and states): members of the lookup class PesquisaTabelas,
// which inherits them; each fills a LookupSpec and runs
// PesquisaTabelas::PesquisaPadrao.
class PesquisaTabelasHotel
{
public:

protected:
    PesquisaTabelasHotel() = default;
    ~PesquisaTabelasHotel() = default;
};

} // namespace wk
