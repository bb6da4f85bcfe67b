#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace wk {

// The layouts a new company comes with: "01" the agency document, "02" the
// ship-ledger entry, "03" the provisions delivery guide. Each is a data file
// of the program's resources (layouts/<code>.json): its PDocumentos row
// ("PDocumentos"), the values its items share ("padrao") and its PCampos rows
// ("PCampos"), each naming only the columns it sets.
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
};

} // namespace wk
