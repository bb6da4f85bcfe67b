/*
 * Passes address and street requests on to whichever window functions were installed. Each of the
 * three pickers lives in its own static slot, filled by its setter and read at every call, so a
 * replacement takes effect at once.
 */
#include "data/MoradasPicker.h"

#include <utility>

namespace wk {

namespace {

// A function-local static exists from its first use, so a setter may run at any point of start-up.
MoradasPicker::Picker &clientPicker()
{
    static MoradasPicker::Picker picker;
    return picker;
}

MoradasPicker::Picker &supplierPicker()
{
    static MoradasPicker::Picker picker;
    return picker;
}

MoradasPicker::StreetPicker &streetPicker()
{
    static MoradasPicker::StreetPicker picker;
    return picker;
}

// Calling an empty std::function would throw, so a missing picker is answered here with an empty
// code.
QString ask(const MoradasPicker::Picker &picker, const QString &codigo, bool blnChamado_Pela_Ficha)
{
    return picker ? picker(codigo, blnChamado_Pela_Ficha) : QString();
}

} // namespace

QString MoradasPicker::Cliente(const QString &strCliente, bool blnChamado_Pela_Ficha)
{
    return ask(clientPicker(), strCliente, blnChamado_Pela_Ficha);
}

QString MoradasPicker::Fornecedor(const QString &strFornece, bool blnChamado_Pela_Ficha)
{
    return ask(supplierPicker(), strFornece, blnChamado_Pela_Ficha);
}

long MoradasPicker::Ruas(const QString &strCodigoPostal)
{
    const StreetPicker &picker = streetPicker();
    return picker ? picker(strCodigoPostal) : 0;
}

void MoradasPicker::setClientPicker(Picker picker)
{
    clientPicker() = std::move(picker);
}

void MoradasPicker::setSupplierPicker(Picker picker)
{
    supplierPicker() = std::move(picker);
}

void MoradasPicker::setStreetPicker(StreetPicker picker)
{
    streetPicker() = std::move(picker);
}

} // namespace wk
