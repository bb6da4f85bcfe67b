// ArquivoPDA: the writer of the handheld files' lines, the reading of a
// kind's rows and the counts of the captions. The kinds themselves are data
// (ArquivoPDAVariantes.cpp).
#include "exchange/handheld/ArquivoPDA.h"

#include "common/EDiv.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "exchange/CampoRegistoError.h"
#include "platform/Ansi.h"
#include "platform/Money.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace wk {

namespace {

const QString kFimLinha = QStringLiteral("\r\n");

// The field's text before padding; a Null is an empty field.
QString textoDoCampo(const ArquivoPDA::Campo &campo, const QVariant &valor)
{
    if (valor.isNull())
        return {};
    const bool dinheiro = valor.metaType() == QMetaType::fromType<Money>();
    switch (campo.conversao) {
    case ArquivoPDA::Conversao::Numero: {
        if (dinheiro)
            return EDiv::CurToSQL(valor.value<Money>());
        // A number the engine gives in another type, or a text: as an amount
        // when it reads as one, else as it stands.
        const QString texto = valor.toString().trimmed();
        if (const std::optional<Money> montante = Money::parse(texto))
            return EDiv::CurToSQL(*montante);
        return texto;
    }
    case ArquivoPDA::Conversao::Decimais: {
        const QString texto = dinheiro ? EDiv::CurToSQL(valor.value<Money>()) : valor.toString();
        return QString::number(Orbo::TextoParaNumero(texto, QString(), QStringLiteral(".")), 'g', 15);
    }
    case ArquivoPDA::Conversao::Texto:
        break;
    }
    return dinheiro ? EDiv::CurToSQL(valor.value<Money>()) : valor.toString();
}

// Appends the kind's line for one row to `destino`: valorDe(i) gives the
// value of field i, registoDe() the row's NumRegisto (read only to name the
// row in an overflow). Each field is its text trimmed and padded with spaces
// to its width (EDiv::Zerar's result, written in place).
template<typename ValorDe, typename RegistoDe>
void acrescentaLinha(QString &destino, const ArquivoPDA::Tipo &tipo, ValorDe &&valorDe, RegistoDe &&registoDe)
{
    destino += tipo.letra;
    for (qsizetype i = 0; i < tipo.campos.size(); ++i) {
        const ArquivoPDA::Campo &campo = tipo.campos.at(i);
        const QString texto = textoDoCampo(campo, valorDe(i));
        const QStringView aparado = QStringView(texto).trimmed();
        // Padding never cuts: a longer value does not fit, and the record
        // would shift every field behind it.
        if (aparado.size() > campo.largura)
            throw CampoRegistoError(aparado.toString(), campo.largura, tipo.tabela, campo.coluna,
                                    registoDe().toString());
        const qsizetype espacos = campo.largura - aparado.size();
        if (campo.alinhamento == ArquivoPDA::Alinhamento::Direita) {
            destino.resize(destino.size() + espacos, u' ');
            destino += aparado;
        } else {
            destino += aparado;
            destino.resize(destino.size() + espacos, u' ');
        }
    }
    destino += kFimLinha;
}

// Appends the kind's lines for the salesman to `destino` (Texto_str).
void acrescentaTexto(QString &destino, Connection &conn, const ArquivoPDA::Tipo &tipo, const QString &strVendedor,
                     const std::function<void()> &porLinha)
{
    Recordset rs;
    const QVariantList parametros = tipo.todosVendedores ? QVariantList() : QVariantList{strVendedor};
    if (!rs.open(conn, ArquivoPDA::Instrucao_str(tipo), parametros))
        DatabaseError::raise(rs, conn);
    for (; !rs.isEOF(); rs.moveNext()) {
        if (porLinha)
            porLinha();
        acrescentaLinha(
            destino, tipo, [&](qsizetype i) { return rs.value(int(i) + 1); }, [&] { return rs.value(0); });
        if (tipo.umaLinha)
            break;
    }
    if (rs.lastError().isError())
        DatabaseError::raise(rs, conn);
}

} // namespace

const ArquivoPDA::Variante *ArquivoPDA::DaTransaccao(const QString &strTransaccao)
{
    for (const Variante &variante : Variantes()) {
        if (variante.transaccao == strTransaccao)
            return &variante;
    }
    return nullptr;
}

QString ArquivoPDA::Linha_str(const Tipo &tipo, const QVariantList &valores, const QVariant &registo)
{
    QString linha;
    linha.reserve(512);
    acrescentaLinha(
        linha, tipo, [&](qsizetype i) { return i < valores.size() ? valores.at(i) : QVariant(); },
        [&] { return registo; });
    return linha;
}

QString ArquivoPDA::Instrucao_str(const Tipo &tipo)
{
    QStringList colunas{QStringLiteral("NumRegisto")};
    for (const Campo &campo : tipo.campos)
        colunas.append(campo.coluna);
    QString sql = QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + tipo.tabela;
    if (!tipo.todosVendedores)
        sql += QStringLiteral(" WHERE Vendedor = ?");
    // The key last: rows that tie on the kind's order come in the order they
    // were written, on every engine.
    sql += QStringLiteral(" ORDER BY ") + tipo.ordem;
    if (tipo.ordem != QLatin1String("NumRegisto"))
        sql += QStringLiteral(", NumRegisto");
    return sql;
}

QString ArquivoPDA::Texto_str(Connection &conn, const Tipo &tipo, const QString &strVendedor,
                              const std::function<void()> &porLinha)
{
    QString texto;
    acrescentaTexto(texto, conn, tipo, strVendedor, porLinha);
    return texto;
}

long ArquivoPDA::Conta_lng(const Tipo &tipo, const QString &strVendedor, Connection *conn)
{
    QString contador;
    return Orbo::ContaRegistos_lng(tipo.tabela, contador, QStringLiteral(" and Vendedor = ?"), conn, QString(), false,
                                   {strVendedor});
}

QString ArquivoPDA::Legenda_str(const Tipo &tipo, long lngContagem)
{
    if (tipo.umaLinha)
        return tipo.legenda;
    return tipo.legenda + QString::number(lngContagem) + u')';
}

QString ArquivoPDA::Ficheiro_str(Connection &conn, const Variante &variante, const QString &strVendedor,
                                 const std::function<void()> &porLinha)
{
    QString texto;
    for (const Tipo &tipo : variante.tipos)
        acrescentaTexto(texto, conn, tipo, strVendedor, porLinha);
    return texto;
}

QByteArray ArquivoPDA::Bytes(const QString &texto)
{
    // Ansi::fromUnicode's bytes, written in place: ASCII and U+00A0 to
    // U+00FF are the code page's own bytes; the rest goes through Ansi.
    QByteArray bytes(texto.size(), Qt::Uninitialized);
    char *p = bytes.data();
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        *p++ = static_cast<char>(u < 0x80 || (u >= 0xA0 && u <= 0xFF) ? u : Ansi::byteOf(c));
    }
    return bytes;
}

QStringList ArquivoPDA::Instrucoes()
{
    QStringList lista;
    for (const Variante &variante : Variantes()) {
        for (const Tipo &tipo : variante.tipos) {
            const QString sql = Instrucao_str(tipo);
            if (!lista.contains(sql))
                lista.append(sql);
        }
    }
    return lista;
}

} // namespace wk
