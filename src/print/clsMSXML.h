#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QVariant>

#include <optional>

namespace wk {

// A small XML writer over one in-memory document, empty when the writer is
// made and released with it: elements with text under a parent element or as
// the document's root, attributes, the document as text or saved to a file
// (UTF-8, no XML declaration: nothing is added but what the callers add).
// No member ever reports a failure: a step that fails is skipped.
class clsMSXML
{
public:
    clsMSXML();

    // Creates an element named `Tag` and appends it as the last child of
    // `ParentElement`, or of the document itself when `ParentElement` is
    // null, where it becomes the document element (a second one stays
    // unattached: a document has a single root). With `Value` given, the
    // element's text is `Value` as text (textOf), without the characters XML
    // cannot hold (left out as the print log leaves them out); a value that
    // has no text leaves the element without text. A null element when `Tag` is no XML
    // name.
    QDomElement AddElement(const QString &Tag, const std::optional<QVariant> &Value = std::nullopt,
                           QDomElement ParentElement = QDomElement());
    // Sets the attribute `Name` of `Element` to `Value` as text (the
    // characters XML cannot hold left out).
    void SetAttribute(const QString &Name, const QVariant &Value, QDomElement Element);
    // The whole document as XML text, no whitespace added.
    QString XML() const;
    // Writes the document to `FileName` in UTF-8, replacing a file of that
    // name; nothing is written, nor reported, when it cannot be.
    void Save(const QString &FileName) const;
    const QDomDocument &objXML() const;

    // The program's ordinary conversion of a value to text: a text as it is,
    // numbers with "." as decimal mark and no grouping (a double to 15
    // significant digits, a single to 7, an amount in its shortest form),
    // "True"/"False", a date as "dd-mm-yyyy". Nothing for a null value or a
    // value that has no text.
    static std::optional<QString> textOf(const QVariant &value);

private:
    QDomDocument m_document;
};

} // namespace wk
