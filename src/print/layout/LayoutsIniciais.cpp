#include "print/layout/LayoutsIniciais.h"

#include "platform/TableSpec.h"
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

QVariantMap vazia(const TableSpec &tabela)
{
    QVariantMap linha;
    for (const ColumnSpec &c : tabela.columns) {
        if (preenchivel(c))
            linha.insert(c.name, vazio(c));
    }
    return linha;
}

} // namespace

std::optional<LayoutsIniciais::Layout> LayoutsIniciais::le(const QByteArray &dados, QString *erro)
{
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
    for (auto it = raiz.constBegin(); it != raiz.constEnd(); ++it) {
        if (it.key() != u"PDocumentos" && it.key() != u"padrao" && it.key() != u"PCampos") {
            *erro = QStringLiteral("Layout: secção desconhecida %1").arg(it.key());
            return std::nullopt;
        }
    }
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
        QVariantMap campo = padrao;
        if (!campos.at(i).isObject()) {
            *erro = QStringLiteral("Layout %1: item %2 não é um objecto").arg(layout.codigo).arg(i + 1);
            return std::nullopt;
        }
        if (!junta(pCampos, campos.at(i).toObject(), campo, erro)) {
            *erro = QStringLiteral("Layout %1, item %2: %3").arg(layout.codigo).arg(i + 1).arg(*erro);
            return std::nullopt;
        }
        campo.insert(QStringLiteral("codigodoc"), layout.codigo);
        layout.campos.append(campo);
    }
    return layout;
}

QList<LayoutsIniciais::Layout> LayoutsIniciais::todos(QStringList *erros)
{
    QList<Layout> layouts;
    const QStringList ficheiros = QDir(kPasta).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString &nome : ficheiros) {
        QFile ficheiro(kPasta + u'/' + nome);
        QString erro;
        std::optional<Layout> layout;
        if (ficheiro.open(QIODevice::ReadOnly))
            layout = le(ficheiro.readAll(), &erro);
        else
            erro = ficheiro.errorString();
        if (layout)
            layouts.append(*layout);
        else if (erros)
            erros->append(nome + QStringLiteral(": ") + erro);
    }
    return layouts;
}

} // namespace wk
