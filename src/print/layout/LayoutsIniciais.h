#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace wk {

class Connection;

// The layouts a new company comes with: "01" the agency document, "02" the
// ship-ledger entry, "03" the provisions delivery guide. Each is a data file
// of the program's resources (layouts/<code>.json): its PDocumentos row
// ("PDocumentos"), the values its items share ("padrao") and its PCampos rows
// ("PCampos"), each naming only the columns it sets.
//
// "01" prints a closed document's shipowner (name, address, postal code,
// locality, taxpayer number) as the closing stored him with the customer
// document (MovCliente), and an open one's as his record (Clientes) has him:
// each of those places holds one item of each table, and the joins give
// Clientes only to a document without a customer document, so one of the
// two is always empty.
//
// A layout as read holds every declared column of its rows (but the
// identities and the picture): the ones a file leaves out are 0 or an empty
// text, never Null, and every item carries the layout's code in codigodoc.
class LayoutsIniciais
{
public:
    struct Layout
    {
        QString codigo;
        QVariantMap documento;     // the PDocumentos row
        QList<QVariantMap> campos; // its PCampos rows, in the file's order
    };

    // Every starting layout, in the order of their codes. A file that does
    // not read is left out, its fault appended to *erros.
    static QList<Layout> todos(QStringList *erros = nullptr);

    // One layout from its data text; nothing, with the fault in *erro, when
    // the text is not a layout or names a column the tables do not declare or
    // gives one a value of the wrong kind.
    static std::optional<Layout> le(const QByteArray &dados, QString *erro = nullptr);

    // The starting layout of that code; nothing, with the fault in *erro,
    // when there is none or it does not read.
    static std::optional<Layout> inicial(const QString &codigo, QString *erro = nullptr);

    // The layout of that code as the programs up to `versao` ("1.0.22") gave
    // it to a new company (layouts/anteriores/<codigo>-<versao>.json), for
    // the upgrade to recognise; nothing, with the fault in *erro, when there
    // is no such text or it does not read.
    static std::optional<Layout> anterior(const QString &codigo, const QString &versao, QString *erro = nullptr);

    // Whether the company's stored layout of layout.codigo is exactly
    // `layout`: one PDocumentos row of that code and PCampos rows of that code
    // that are the layout's items (in any order), each holding the layout's
    // value in every column a layout sets (a Null is never equal) and no
    // picture. Nothing when a read fails, the cause in
    // connection.lastError().
    static std::optional<bool> guardadoComo(Connection &connection, const Layout &layout);

    // Puts `layout` in place of the company's stored layout of its code, in
    // the caller's transaction: the PDocumentos row of the code takes the
    // layout's values (its Record stays), the code's items are deleted and
    // the layout's go in. False, with the cause in connection.lastError().
    static bool substitui(Connection &connection, const Layout &layout);
};

} // namespace wk
