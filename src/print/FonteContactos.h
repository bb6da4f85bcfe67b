#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace wk {

// Where the recipient picker's contacts mode reads the user's address book:
// the items of the default contacts folder, each a contact with up to three
// addresses or a distribution list with its members. The picker applies its
// own rules to what it reads (which addresses count, which items are listed).
//
// The program has one source, FonteContactosAusente: this workstation has no
// contacts application, and reading fails as a missing one does. Tests install
// their own with setFabrica.
class FonteContactos
{
public:
    // One item of the contacts folder, with the members the picker reads.
    struct Item
    {
        // The item's kind as its type name: "ContactItem" for a contact,
        // "DistListItem" for a distribution list (compared trimmed and in
        // lower case), anything else for an item the picker skips.
        QString tipo;
        // A contact.
        QString FullName;
        QString Email1AddressType;
        QString Email1Address;
        QString Email2AddressType;
        QString Email2Address;
        QString Email3AddressType;
        QString Email3Address;
        // A distribution list: its name and its members' addresses in member
        // order.
        QString DLName;
        QStringList membros;
    };

    virtual ~FonteContactos() = default;

    // The items of the default contacts folder, in the folder's order. A
    // failure (no contacts application, access refused, an item that cannot be
    // read) throws ErrorInfo with its number and description.
    virtual QList<Item> Itens() = 0;

    // A new source for one read: the installed one, else FonteContactosAusente.
    using Fabrica = std::function<std::unique_ptr<FonteContactos>()>;
    static std::unique_ptr<FonteContactos> cria();
    // An empty function puts the program's own source back.
    static void setFabrica(Fabrica fabrica);
};

} // namespace wk
