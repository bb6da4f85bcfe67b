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
// The address books install their windows here when they are built; the
// address lookups and the business rules call them through this class. Until
// a picker is installed the call returns "" (closed without a choice).
class MoradasPicker
{
public:
    using Picker = std::function<QString(const QString &codigo, bool blnChamado_Pela_Ficha)>;

    // The client's address picker on strCliente.
    static QString Cliente(const QString &strCliente, bool blnChamado_Pela_Ficha = false);
    // The supplier's address picker on strFornece.
    static QString Fornecedor(const QString &strFornece, bool blnChamado_Pela_Ficha = false);

    // Install (or, with an empty function, remove) a picker.
    static void setClientPicker(Picker picker);
    static void setSupplierPicker(Picker picker);
};

} // namespace wk
