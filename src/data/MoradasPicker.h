#pragma once

#include <QString>

#include <functional>

namespace wk {

// The address pickers of the client and supplier address books: each opens
// its modal window on one party ("Morada do Cliente", "Morada do Fornecedor")
// and returns the code of the chosen address ("000" for the address kept in
// the party's own record), or "" when the window closed without a choice.
// With blnChamado_Pela_Ficha the window offers no choice and returns "".
//
// The street picker lists the streets of one postal code (the TabPostal rows
// of that code, ordered by Rua) and returns the NumRegisto of the chosen row,
// or 0 when the window closed without a choice.
//
// The address books install their windows here when they are built; the
// address lookups and the business rules call them through this class. Until
// a picker is installed the call returns "" (closed without a choice), and
// the street picker 0.
class MoradasPicker
{
public:
    using Picker = std::function<QString(const QString &codigo, bool blnChamado_Pela_Ficha)>;
    using StreetPicker = std::function<long(const QString &strCodigoPostal)>;

    // The client's address picker on strCliente.
    static QString Cliente(const QString &strCliente, bool blnChamado_Pela_Ficha = false);
    // The supplier's address picker on strFornece.
    static QString Fornecedor(const QString &strFornece, bool blnChamado_Pela_Ficha = false);
    // The streets of strCodigoPostal.
    static long Ruas(const QString &strCodigoPostal);

    // Install (or, with an empty function, remove) a picker.
    static void setClientPicker(Picker picker);
    static void setSupplierPicker(Picker picker);
    static void setStreetPicker(StreetPicker picker);
};

} // namespace wk
