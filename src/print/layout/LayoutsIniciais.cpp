/*
 * Reads layouts from JSON data in the program's resources, compares one with the rows a company
 * has stored and writes one over those rows. Reading builds each row in layers: a typed empty
 * value for every fillable column, then the shared item values, then the row's own. Because of
 * that a layout holds the same full set of columns in every row, which both the comparison and the
 * generated SQL depend on. Reading faults come back as text through an optional pointer, while
 * database faults stay in the connection.
 */
#include "print/layout/LayoutsIniciais.h"

#include "platform/TableSpec.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "print/PrintTables.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>

namespace wk {

namespace {

const QString kPasta = QStringLiteral(":/layouts");

// The columns a starting row may set: all but the identity and the picture.
bool preenchivel(const ColumnSpec &coluna)
{
    return coluna.type == ColumnType::Text || coluna.type == ColumnType::Integer
           || coluna.type == ColumnType::Double;
}

// Finds a declared column by its exact name, case included. A name that is not declared and a
// column that may not be filled both give a null pointer, so the caller refuses them alike. The
// pointer goes into tabela.columns and is good only while that table lives.
const ColumnSpec *coluna(const TableSpec &tabela, const QString &nome)
{
    for (const ColumnSpec &c : tabela.columns) {
        if (c.name == nome)
            return preenchivel(c) ? &c : nullptr;
    }
    return nullptr;
}

// An empty text is bound as '' (a null QString would be bound as Null).
QVariant texto(const QString &valor)
{
    return valor.isNull() ? QStringLiteral("") : valor;
}

QVariant vazio(const ColumnSpec &c)
{
    switch (c.type) {
    case ColumnType::Integer:
        return 0;
    case ColumnType::Double:
        return 0.0;
    default:
        return texto(QString());
    }
}

// The values of `dados` over `linha`, checked against the table's columns.
bool junta(const TableSpec &tabela, const QJsonObject &dados, QVariantMap &linha, QString *erro)
{
    // Stops at the first fault, with the columns before it already written into linha, so a caller
    // has to discard the row on false. Here erro is written without a test and must not be null.
    for (auto it = dados.constBegin(); it != dados.constEnd(); ++it) {
        const ColumnSpec *c = coluna(tabela, it.key());
        if (!c) {
            *erro = QStringLiteral("%1: coluna desconhecida %2").arg(tabela.name, it.key());
            return false;
        }
        const QJsonValue v = it.value();
        if (c->type == ColumnType::Text && v.isString()) {
            linha.insert(c->name, texto(v.toString()));
        } else if (c->type == ColumnType::Double && v.isDouble()) {
            // JSON has one number kind, so the column's type decides: 3 or 3.0 fits an Integer
            // column, while 3.5 or 3000000000 is refused there. The range is tested before the
            // conversion to int because converting a double that does not fit is undefined. A JSON
            // null fits no column.
            linha.insert(c->name, v.toDouble());
        } else if (c->type == ColumnType::Integer && v.isDouble() && std::trunc(v.toDouble()) == v.toDouble()
                   && std::abs(v.toDouble()) <= 2147483647.0) {
            linha.insert(c->name, int(v.toDouble()));
        } else {
            *erro = QStringLiteral("%1: valor inválido na coluna %2").arg(tabela.name, it.key());
            return false;
        }
    }
    return true;
}

// The base each row starts from. The identity and the picture get no entry, so they never appear
// in the statements built from the row's keys.
QVariantMap vazia(const TableSpec &tabela)
{
    QVariantMap linha;
    for (const ColumnSpec &c : tabela.columns) {
        if (preenchivel(c))
            linha.insert(c.name, vazio(c));
    }
    return linha;
}

// A row's values as the stored layout is compared with a layout: every
// column a layout sets, by kind (a Null apart from every value; a text by its
// length and characters, so that no text reads as a neighbour's), and
// whether it holds a picture.
QString comparavel(const TableSpec &tabela, const QVariantMap &linha)
{
    QStringList partes;
    // Goes by the table's column order rather than the map's, so a row from a file and one from
    // the database give their parts in the same order.
    for (const ColumnSpec &c : tabela.columns) {
        if (!preenchivel(c) && c.type != ColumnType::Blob)
            continue;
        const QVariant v = linha.value(c.name);
        QString texto;
        // An absent entry counts as Null, which is how a layout's row, having no picture entry,
        // equals a stored row whose picture is Null. The text "abc" becomes "3:abc" and an empty
        // text "0:", so neither reads as "<null>". Seventeen significant digits are enough to tell
        // any two different doubles apart.
        if (!v.isValid() || v.isNull())
            texto = QStringLiteral("<null>");
        else if (c.type == ColumnType::Blob)
            texto = QStringLiteral("<imagem>");
        else if (c.type == ColumnType::Integer)
            texto = QString::number(v.toLongLong());
        else if (c.type == ColumnType::Double)
            texto = QString::number(v.toDouble(), 'g', 17);
        else
            texto = QString::number(v.toString().size()) + u':' + v.toString();
        partes << c.name + u'=' + texto;
    }
    return partes.join(u'|');
}

// The stored rows of the table whose `chave` column holds `codigo`, each as
// comparavel gives it, sorted; nothing when the read fails.
std::optional<QStringList> guardadas(Connection &connection, const TableSpec &tabela, const QString &chave,
                                     const QString &codigo)
{
    // The same columns that comparavel looks at; one left out here would read there as Null and
    // make the row differ.
    QStringList colunas;
    for (const ColumnSpec &c : tabela.columns) {
        if (preenchivel(c) || c.type == ColumnType::Blob)
            colunas << c.name;
    }
    Recordset rs;
    if (!rs.open(connection,
                 QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                     .arg(colunas.join(QStringLiteral(", ")), tabela.name, chave),
                 {codigo})) {
        connection.setError(rs.lastError());
        return std::nullopt;
    }
    QStringList linhas;
    for (; !rs.isEOF(); rs.moveNext()) {
        QVariantMap linha;
        for (const QString &coluna : colunas)
            linha.insert(coluna, rs.value(coluna));
        linhas << comparavel(tabela, linha);
    }
    // Looked at again after the loop, so that a read failing part way is not taken for a shorter
    // but complete list.
    if (rs.lastError()) {
        connection.setError(rs.lastError());
        return std::nullopt;
    }
    // The SELECT asks for no order, so the rows are sorted to make two lists comparable. Repeated
    // rows stay in, and their number counts.
    linhas.sort();
    return linhas;
}

} // namespace

std::optional<LayoutsIniciais::Layout> LayoutsIniciais::le(const QByteArray &dados, QString *erro)
{
    // Gives the rest of the method somewhere to write its faults, so that no later step has to
    // test the pointer.
    QString ignorado;
    if (!erro)
        erro = &ignorado;
    QJsonParseError falha;
    const QJsonDocument documento = QJsonDocument::fromJson(dados, &falha);
    if (falha.error != QJsonParseError::NoError || !documento.isObject()) {
        *erro = QStringLiteral("Layout ilegível: %1").arg(falha.errorString());
        return std::nullopt;
    }
    const QJsonObject raiz = documento.object();
    // An unknown section is a fault rather than ignored, so a misspelt "padrao" cannot silently
    // drop the shared values.
    for (auto it = raiz.constBegin(); it != raiz.constEnd(); ++it) {
        if (it.key() != u"PDocumentos" && it.key() != u"padrao" && it.key() != u"PCampos") {
            *erro = QStringLiteral("Layout: secção desconhecida %1").arg(it.key());
            return std::nullopt;
        }
    }
    // Only "padrao" may be missing; without it the items start from the empty values alone.
    if (!raiz.value(u"PDocumentos").isObject() || !raiz.value(u"PCampos").isArray()
        || !(raiz.value(u"padrao").isUndefined() || raiz.value(u"padrao").isObject())) {
        *erro = QStringLiteral("Layout sem PDocumentos ou PCampos");
        return std::nullopt;
    }

    const TableSpec pDocumentos = PrintTables::pDocumentos();
    const TableSpec pCampos = PrintTables::pCampos();
    Layout layout;
    layout.documento = vazia(pDocumentos);
    if (!junta(pDocumentos, raiz.value(u"PDocumentos").toObject(), layout.documento, erro))
        return std::nullopt;
    // Taken after the merge, so a file that names no Codigo gives the empty text here and is
    // refused below.
    layout.codigo = layout.documento.value(QStringLiteral("Codigo")).toString();
    if (layout.codigo.trimmed().isEmpty()) {
        *erro = QStringLiteral("Layout sem Codigo");
        return std::nullopt;
    }

    QVariantMap padrao = vazia(pCampos);
    if (!junta(pCampos, raiz.value(u"padrao").toObject(), padrao, erro))
        return std::nullopt;
    const QJsonArray campos = raiz.value(u"PCampos").toArray();
    for (qsizetype i = 0; i < campos.size(); ++i) {
        // Each item starts from its own copy of the shared values. If "padrao" sets x to 10, an
        // item with x 20 gets 20 and one without x gets 10; if neither sets it, x is 0.
        QVariantMap campo = padrao;
        if (!campos.at(i).isObject()) {
            *erro = QStringLiteral("Layout %1: item %2 não é um objecto").arg(layout.codigo).arg(i + 1);
            return std::nullopt;
        }
        // On failure erro holds the column's fault, which is then wrapped with the layout's code
        // and the item's position counted from 1. The new text is complete before it is assigned
        // over the old one.
        if (!junta(pCampos, campos.at(i).toObject(), campo, erro)) {
            *erro = QStringLiteral("Layout %1, item %2: %3").arg(layout.codigo).arg(i + 1).arg(*erro);
            return std::nullopt;
        }
        // Put in after the merge, so it wins over a codigodoc given by the item or by "padrao". An
        // item cannot belong to another layout.
        campo.insert(QStringLiteral("codigodoc"), layout.codigo);
        layout.campos.append(campo);
    }
    return layout;
}

namespace {

// The layout of a data file of the resources.
std::optional<LayoutsIniciais::Layout> leFicheiro(const QString &caminho, QString *erro)
{
    QFile ficheiro(caminho);
    if (!ficheiro.open(QIODevice::ReadOnly)) {
        *erro = ficheiro.errorString();
        return std::nullopt;
    }
    return LayoutsIniciais::le(ficheiro.readAll(), erro);
}

} // namespace

QList<LayoutsIniciais::Layout> LayoutsIniciais::todos(QStringList *erros)
{
    QList<Layout> layouts;
    // The listing does not go into subfolders, so the files under "anteriores" are not taken for
    // starting layouts. The order is that of the file names.
    const QStringList ficheiros = QDir(kPasta).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString &nome : ficheiros) {
        QString erro;
        if (const std::optional<Layout> layout = leFicheiro(kPasta + u'/' + nome, &erro))
            layouts.append(*layout);
        else if (erros)
            erros->append(nome + QStringLiteral(": ") + erro);
    }
    return layouts;
}

std::optional<LayoutsIniciais::Layout> LayoutsIniciais::inicial(const QString &codigo, QString *erro)
{
    // Every file is read to find one code, because the code is taken from the content and not from
    // the file name. The faults gathered may therefore concern other files, and are empty when all
    // were read and none has the code.
    QStringList erros;
    for (const Layout &layout : todos(&erros)) {
        if (layout.codigo == codigo)
            return layout;
    }
    if (erro)
        *erro = QStringLiteral("Layout %1 inicial ilegível: %2").arg(codigo, erros.join(u' '));
    return std::nullopt;
}

std::optional<LayoutsIniciais::Layout> LayoutsIniciais::anterior(const QString &codigo, const QString &versao,
                                                                 QString *erro)
{
    QString falha;
    std::optional<Layout> layout =
        leFicheiro(QStringLiteral("%1/anteriores/%2-%3.json").arg(kPasta, codigo, versao), &falha);
    // The file is found by its name, so its content has to agree: "01" with "1.0.22" opens
    // "anteriores/01-1.0.22.json", whose Codigo must be "01" as well.
    if (layout && layout->codigo != codigo) {
        falha = QStringLiteral("o código é %1").arg(layout->codigo);
        layout.reset();
    }
    if (!layout && erro)
        *erro = QStringLiteral("Layout %1 da versão %2 ilegível: %3").arg(codigo, versao, falha);
    return layout;
}

std::optional<bool> LayoutsIniciais::guardadoComo(Connection &connection, const Layout &layout)
{
    const TableSpec pDocumentos = PrintTables::pDocumentos();
    const TableSpec pCampos = PrintTables::pCampos();
    const std::optional<QStringList> documento =
        guardadas(connection, pDocumentos, QStringLiteral("Codigo"), layout.codigo);
    if (!documento)
        return std::nullopt;
    // Compared with a list of exactly one row, so no stored row and two stored rows both give
    // false. The items are then not read at all.
    if (*documento != QStringList{comparavel(pDocumentos, layout.documento)})
        return false;
    const std::optional<QStringList> itens = guardadas(connection, pCampos, QStringLiteral("codigodoc"), layout.codigo);
    if (!itens)
        return std::nullopt;
    QStringList esperados;
    for (const QVariantMap &campo : layout.campos)
        esperados << comparavel(pCampos, campo);
    // Sorted as the stored rows are, so equality means the same rows the same number of times,
    // whatever their order.
    esperados.sort();
    return *itens == esperados;
}

// Runs in three steps, the document row, the deletion of the old items and the insertion of the
// new ones, and returns at the first that fails. What was done before the failure is not undone
// here, so the caller must roll its transaction back on false.
bool LayoutsIniciais::substitui(Connection &connection, const Layout &layout)
{
    // The column names are the declared ones (a layout as read names no
    // other); every value is bound.
    QStringList atribuicoes;
    QVariantList valores;
    for (auto it = layout.documento.cbegin(); it != layout.documento.cend(); ++it) {
        atribuicoes << it.key() + QStringLiteral(" = ?");
        valores << it.value();
    }
    // Goes last, for the marker in the WHERE clause, after one value for each assignment.
    valores << layout.codigo;
    if (!connection.execute(QStringLiteral("UPDATE %1 SET %2 WHERE Codigo = ?")
                                .arg(PrintTables::pDocumentos().name, atribuicoes.join(QStringLiteral(", "))),
                            valores))
        return false;
    const QString itens = PrintTables::pCampos().name;
    if (!connection.execute(QStringLiteral("DELETE FROM %1 WHERE codigodoc = ?").arg(itens), {layout.codigo}))
        return false;
    for (const QVariantMap &campo : layout.campos) {
        // The map gives its keys and its values in the same key order, so each marker lines up
        // with its column. The insert does not name the identity column.
        QStringList marcas;
        for (qsizetype i = 0; i < campo.size(); ++i)
            marcas << QStringLiteral("?");
        if (!connection.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(itens, campo.keys().join(QStringLiteral(", ")),
                                         marcas.join(QStringLiteral(", "))),
                                campo.values()))
            return false;
    }
    return true;
}

} // namespace wk
