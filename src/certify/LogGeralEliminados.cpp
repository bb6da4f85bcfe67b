// The log of deleted documents: a copy of a document's header in
// Log_MovTerceiro and of its product lines in Log_MovProduto, made just
// before the document is deleted.
#include "certify/LogGeral.h"

#include "data/Orbo.h"
#include "platform/DateText.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QDateTime>

#include <exception>
#include <limits>
#include <optional>
#include <utility>

namespace wk {

namespace {

// Where a module's documents are kept.
enum class Origem { Nenhuma, Cliente, Fornecedor, Caixa, Banco };

// The module compared exactly as passed: case counts, nothing trimmed.
Origem origemDe(const QString &Modulo)
{
    if (Modulo == u"CL" || Modulo == u"FC")
        return Origem::Cliente;
    if (Modulo == u"FO" || Modulo == u"FF")
        return Origem::Fornecedor;
    if (Modulo == u"CA")
        return Origem::Caixa;
    if (Modulo == u"BA")
        return Origem::Banco;
    return Origem::Nenhuma;
}

QString tabelaDe(Origem origem)
{
    switch (origem) {
    case Origem::Cliente:
        return QStringLiteral("MovCliente");
    case Origem::Fornecedor:
        return QStringLiteral("MovFornece");
    case Origem::Caixa:
        return QStringLiteral("MovCaixa");
    case Origem::Banco:
        return QStringLiteral("MovBanco");
    case Origem::Nenhuma:
        break;
    }
    return {};
}

// The statements of the copy: a document's first header, its product lines,
// the stamp of a copied line and the insert of a logged header.
QString cabecalho(Origem origem)
{
    return QStringLiteral("SELECT * FROM %1 WHERE NumRegisto > 0 AND Tipo = ? AND Numero = ? AND Ano = ?")
        .arg(tabelaDe(origem));
}

const QString kLinhasProduto = QStringLiteral("SELECT NumRegisto FROM MovProduto "
                                              "WHERE NumRegisto > 0 AND Tipo = ? AND Numero = ? AND Ano = ?");
const QString kCarimboLinha = QStringLiteral("UPDATE Log_MovProduto SET DataSysDelete = ? WHERE NumRegisto = ?");

QString insercaoLog(const QStringList &nomes)
{
    QStringList marcas;
    for (qsizetype i = 0; i < nomes.size(); ++i)
        marcas << QStringLiteral("?");
    return QStringLiteral("INSERT INTO Log_MovTerceiro (%1) VALUES (%2)")
        .arg(nomes.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
}

// The values of one header row. A column that is missing, Null or does not
// fit its type clears *ok: the header is then not logged.
QVariant campo(const Recordset &rs, const QString &nome, bool *ok)
{
    const QVariant valor = rs.value(nome);
    if (!valor.isValid() || valor.isNull()) {
        *ok = false;
        return {};
    }
    return valor;
}

QString texto(const Recordset &rs, const QString &nome, bool *ok)
{
    const QVariant valor = campo(rs, nome, ok);
    return valor.isValid() ? valor.toString() : QString();
}

Money dinheiro(const Recordset &rs, const QString &nome, bool *ok)
{
    const QVariant valor = campo(rs, nome, ok);
    if (!valor.isValid())
        return {};
    if (valor.metaType() == QMetaType::fromType<Money>())
        return valor.value<Money>();
    const std::optional<Money> lido = Money::parse(valor.toString());
    if (!lido)
        *ok = false;
    return lido.value_or(Money());
}

qint16 inteiro16(const Recordset &rs, const QString &nome, bool *ok)
{
    const QVariant valor = campo(rs, nome, ok);
    if (!valor.isValid())
        return 0;
    bool numero = false;
    const qlonglong lido = valor.toLongLong(&numero);
    if (!numero || lido < std::numeric_limits<qint16>::min() || lido > std::numeric_limits<qint16>::max()) {
        *ok = false;
        return 0;
    }
    return static_cast<qint16>(lido);
}

// Carga, Descarga and Matricula: missing or Null give an empty text.
QString opcional(const Recordset &rs, const QString &nome)
{
    if (!rs.hasField(nome))
        return {};
    const QVariant valor = rs.value(nome);
    return valor.isValid() && !valor.isNull() ? valor.toString() : QString();
}

// The document's own save time as text; a Null (never stamped) gives a
// blank text, which the row takes as the server's time.
QString dataSys(const Recordset &rs, bool *ok)
{
    const QVariant valor = rs.value(QStringLiteral("DataSys"));
    if (!valor.isValid()) {
        *ok = false;
        return {};
    }
    if (valor.isNull())
        return {};
    if (valor.metaType() == QMetaType::fromType<QDateTime>()) {
        const QDateTime data = valor.toDateTime();
        if (!data.isValid())
            *ok = false;
        return DateText::toStorage(data);
    }
    return valor.toString();
}

QString numerado(const char *nome, int i)
{
    return QString::fromLatin1(nome) + QString::number(i + 1);
}

// The four VAT brackets, named as the source names them.
void lerEscaloes(const Recordset &rs, LogGeral::MovTerceiroEliminado *r, bool *ok)
{
    for (int i = 0; i < 4; ++i) {
        r->Valor[i] = dinheiro(rs, numerado("Valor", i), ok);
        r->DescontoN[i] = dinheiro(rs, numerado("Desconto", i), ok);
        r->ValorIva[i] = dinheiro(rs, numerado("ValIva", i), ok);
        r->TaxaIva[i] = dinheiro(rs, numerado("TaxIva", i), ok);
        r->TabIva[i] = texto(rs, numerado("TabIva", i), ok);
    }
}

// A client or supplier document's header.
void lerTerceiro(const Recordset &rs, Origem origem, LogGeral::MovTerceiroEliminado *r, bool *ok)
{
    r->Carga = opcional(rs, QStringLiteral("Carga"));
    r->Descarga = opcional(rs, QStringLiteral("Descarga"));
    if (origem == Origem::Cliente)
        r->Matricula = opcional(rs, QStringLiteral("Matricula"));
    else {
        r->NumeroFor = texto(rs, QStringLiteral("NumeroFor"), ok);
        r->DataFor = texto(rs, QStringLiteral("DataFor"), ok);
    }
    r->Data = texto(rs, QStringLiteral("Data"), ok);
    r->Entidade = texto(rs, QStringLiteral("Codigo"), ok);
    r->EntidadeDescricao = texto(rs, QStringLiteral("Descricao"), ok);
    r->CondPag = inteiro16(rs, QStringLiteral("CondPag"), ok);
    r->DataVenc = texto(rs, QStringLiteral("DataVenc"), ok);
    r->PagaComo = texto(rs, QStringLiteral("PagaComo"), ok);
    r->ValorIliq = dinheiro(rs, QStringLiteral("Valor"), ok);
    r->Desconto = dinheiro(rs, QStringLiteral("Desconto"), ok);
    r->Iva = dinheiro(rs, QStringLiteral("IVA"), ok);
    r->TotalDoc = dinheiro(rs, QStringLiteral("TotalDoc"), ok);
    r->SaldoDoc = dinheiro(rs, QStringLiteral("SaldoDoc"), ok);
    lerEscaloes(rs, r, ok);
    r->ObservaExt = texto(rs, QStringLiteral("ObservaExt"), ok);
    r->Observa = texto(rs, QStringLiteral("Observa"), ok);
    r->IntegradaContab = texto(rs, QStringLiteral("Integrou"), ok);
    r->Armazem = texto(rs, QStringLiteral("Armazem"), ok);
    r->IncidIRS = dinheiro(rs, QStringLiteral("IncidIRS"), ok);
    r->ValorIRS = dinheiro(rs, QStringLiteral("ValorIRS"), ok);
    r->DataSys = dataSys(rs, ok);
    r->Hash = texto(rs, QStringLiteral("Hash"), ok);
    r->HashControl = inteiro16(rs, QStringLiteral("HashControl"), ok);
    r->NotaCertificacao = texto(rs, QStringLiteral("NotaCertificacao"), ok);
}

// A cash document: the brackets summed; the entity is the cash box.
void lerCaixa(const Recordset &rs, LogGeral::MovTerceiroEliminado *r, bool *ok)
{
    r->Data = texto(rs, QStringLiteral("Data"), ok);
    r->Entidade = texto(rs, QStringLiteral("Caixa"), ok);
    r->PagaComo = texto(rs, QStringLiteral("PagaComo"), ok);
    lerEscaloes(rs, r, ok);
    for (int i = 0; i < 4; ++i) {
        r->ValorIliq += r->Valor[i];
        r->Desconto += r->DescontoN[i];
        r->Iva += r->ValorIva[i];
    }
    r->TotalDoc = dinheiro(rs, QStringLiteral("ValorTotal"), ok);
    r->Observa = texto(rs, QStringLiteral("Observa"), ok);
    r->IntegradaContab = texto(rs, QStringLiteral("Integrou"), ok);
    r->Armazem = texto(rs, QStringLiteral("Armazem"), ok);
    r->DataSys = dataSys(rs, ok);
}

// A bank movement: the entity is the bank and the account, the order's
// first 50 characters the external note.
void lerBanco(const Recordset &rs, LogGeral::MovTerceiroEliminado *r, bool *ok)
{
    r->Data = texto(rs, QStringLiteral("Data"), ok);
    r->Entidade = texto(rs, QStringLiteral("Banco"), ok) + texto(rs, QStringLiteral("Conta"), ok);
    r->PagaComo = texto(rs, QStringLiteral("PagaComo"), ok);
    r->TotalDoc = dinheiro(rs, QStringLiteral("ValorTotal"), ok);
    r->ObservaExt = texto(rs, QStringLiteral("Ordem"), ok).left(50);
    r->Observa = texto(rs, QStringLiteral("Observa"), ok);
    r->IntegradaContab = texto(rs, QStringLiteral("Integrou"), ok);
    r->Armazem = texto(rs, QStringLiteral("Armazem"), ok);
    r->DataSys = dataSys(rs, ok);
}

// Reads the first header of the type, number and year; *encontrado tells
// whether there is one and *valido whether all its values were read. False
// when the query fails.
bool lerCabecalho(Connection &conn, Origem origem, LogGeral::MovTerceiroEliminado *r, bool *encontrado,
                  bool *valido)
{
    return conn.quietly([&] {
        Recordset rs;
        if (!rs.open(conn, cabecalho(origem), {r->Tipo, r->Numero, r->Ano}))
            return false;
        *encontrado = !rs.isEOF();
        if (*encontrado) {
            try {
                if (origem == Origem::Caixa)
                    lerCaixa(rs, r, valido);
                else if (origem == Origem::Banco)
                    lerBanco(rs, r, valido);
                else
                    lerTerceiro(rs, origem, r, valido);
            } catch (const std::exception &) {
                // A sum past the range of an amount.
                *valido = false;
            }
        }
        rs.close();
        return true;
    });
}

// The product lines' keys, in the order the server gives them.
bool lerLinhas(Connection &conn, const QString &Tipo, const QString &Numero, const QString &Ano, QList<qint64> *chaves)
{
    return conn.quietly([&] {
        Recordset rs;
        if (!rs.open(conn, kLinhasProduto, {Tipo, Numero, Ano}))
            return false;
        for (; !rs.isEOF(); rs.moveNext())
            *chaves << rs.toLong(QStringLiteral("NumRegisto"));
        rs.close();
        return true;
    });
}

// One line copied and stamped as one step: a line is logged whole or not
// at all.
bool copiarLinha(Connection &conn, qint64 chave, const QString &carimbo)
{
    return conn.quietly([&] {
        try {
            QString destino = QStringLiteral("Log_MovProduto");
            std::shared_ptr<Connection> principal = Orbo::connPrincipal();
            const long nova = Orbo::ReplicaRegistoNormal(QStringLiteral("MovProduto"), static_cast<long>(chave),
                                                         QString(), destino, principal);
            qint64 alteradas = 0;
            return conn.execute(kCarimboLinha, {carimbo, QVariant::fromValue<qint64>(nova)}, &alteradas)
                && alteradas == 1;
        } catch (const std::exception &) {
            return false;
        }
    });
}

// The columns of a logged header, in the order of its insert, with their
// values; DataSys is the header's time as read or the server's.
QList<std::pair<QString, QVariant>> colunasLog(const LogGeral::MovTerceiroEliminado &r, const QDateTime &dataSys)
{
    auto dinheiroV = [](const Money &valor) { return QVariant::fromValue(valor); };
    QList<std::pair<QString, QVariant>> colunas{
        {QStringLiteral("DataSysDelete"), r.DataSysDelete},
        {QStringLiteral("Modulo"), r.Modulo},
        {QStringLiteral("Tipo"), r.Tipo},
        {QStringLiteral("Numero"), r.Numero},
        {QStringLiteral("NumeroFor"), r.NumeroFor},
        {QStringLiteral("Ano"), r.Ano},
        {QStringLiteral("Data"), r.Data},
        {QStringLiteral("DataFor"), r.DataFor},
        {QStringLiteral("Entidade"), r.Entidade},
        {QStringLiteral("EntidadeDescricao"), r.EntidadeDescricao},
        {QStringLiteral("CondPag"), int(r.CondPag)},
        {QStringLiteral("DataVenc"), r.DataVenc},
        {QStringLiteral("PagaComo"), r.PagaComo},
        {QStringLiteral("ValorIliq"), dinheiroV(r.ValorIliq)},
        {QStringLiteral("Desconto"), dinheiroV(r.Desconto)},
        {QStringLiteral("Iva"), dinheiroV(r.Iva)},
        {QStringLiteral("TotalDoc"), dinheiroV(r.TotalDoc)},
        {QStringLiteral("SaldoDoc"), dinheiroV(r.SaldoDoc)},
    };
    for (int i = 0; i < 4; ++i)
        colunas.append({numerado("Valor", i), dinheiroV(r.Valor[i])});
    for (int i = 0; i < 4; ++i)
        colunas.append({numerado("Desconto", i), dinheiroV(r.DescontoN[i])});
    for (int i = 0; i < 4; ++i)
        colunas.append({numerado("ValorIva", i), dinheiroV(r.ValorIva[i])});
    for (int i = 0; i < 4; ++i)
        colunas.append({numerado("TaxaIva", i), dinheiroV(r.TaxaIva[i])});
    for (int i = 0; i < 4; ++i)
        colunas.append({numerado("TabIva", i), r.TabIva[i]});
    colunas.append({
        {QStringLiteral("ObservaExt"), r.ObservaExt},
        {QStringLiteral("Observa"), r.Observa},
        {QStringLiteral("IntegradaContab"), r.IntegradaContab},
        {QStringLiteral("Armazem"), r.Armazem},
        {QStringLiteral("Carga"), r.Carga},
        {QStringLiteral("Descarga"), r.Descarga},
        {QStringLiteral("Matricula"), r.Matricula},
        {QStringLiteral("IncidIRS"), dinheiroV(r.IncidIRS)},
        {QStringLiteral("ValorIRS"), dinheiroV(r.ValorIRS)},
        {QStringLiteral("DataSys"), dataSys},
        {QStringLiteral("Hash"), r.Hash},
        {QStringLiteral("HashControl"), int(r.HashControl)},
        {QStringLiteral("NotaCertificacao"), r.NotaCertificacao},
        {QStringLiteral("Hash_Tarvo"), QString()},
    });
    return colunas;
}

} // namespace

QStringList LogGeral::InstrucoesEliminados()
{
    QStringList instrucoes;
    for (const Origem origem : {Origem::Cliente, Origem::Fornecedor, Origem::Caixa, Origem::Banco})
        instrucoes << cabecalho(origem);
    QStringList nomes;
    for (const auto &coluna : colunasLog(MovTerceiroEliminado(), QDateTime()))
        nomes << coluna.first;
    instrucoes << kLinhasProduto << kCarimboLinha << insercaoLog(nomes);
    return instrucoes;
}

bool LogGeral::RegistaLogDocumentoEliminado(const QString &Modulo, const QString &Tipo, const QString &Numero,
                                            const QString &Ano)
{
    const std::shared_ptr<Connection> principal = Orbo::connPrincipal();
    if (!principal || !principal->isOpen())
        return false;
    Connection &conn = *principal;
    // Switched off: nothing to copy. A switch that cannot be read copies
    // nothing either, and the caller is told.
    bool lido = false;
    if (!LogActivo(conn, &lido))
        return lido;

    // One stamp for the header and every line: what ties them together.
    const QString carimbo = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));

    const Origem origem = origemDe(Modulo);
    if (origem == Origem::Nenhuma)
        return true;

    MovTerceiroEliminado registo;
    registo.DataSysDelete = carimbo;
    registo.Modulo = Modulo;
    registo.Tipo = Tipo;
    registo.Numero = Numero;
    registo.Ano = Ano;
    bool encontrado = false;
    bool valido = true;
    bool completo = lerCabecalho(conn, origem, &registo, &encontrado, &valido);
    if (completo && encontrado)
        completo = valido && RegistaLogMovTerceiro(registo);

    if (origem == Origem::Caixa || origem == Origem::Banco)
        return completo;

    QList<qint64> chaves;
    if (!lerLinhas(conn, Tipo, Numero, Ano, &chaves))
        return false;
    for (const qint64 chave : std::as_const(chaves)) {
        if (!conn.isOpen())
            return false;
        if (!copiarLinha(conn, chave, carimbo))
            completo = false;
    }
    return completo;
}

bool LogGeral::RegistaLogMovTerceiro(const MovTerceiroEliminado &r)
{
    const std::shared_ptr<Connection> principal = Orbo::connPrincipal();
    if (!principal || !principal->isOpen())
        return false;
    Connection &conn = *principal;
    return conn.quietly([&] {
        QDateTime dataSys;
        const QString dataTexto = r.DataSys.trimmed();
        if (dataTexto.isEmpty()) {
            try {
                dataSys = Orbo::Get_DataSysServer(&conn);
            } catch (const std::exception &) {
                return false;
            }
        } else {
            dataSys = DateText::fromStorageDateTime(dataTexto);
        }
        if (!dataSys.isValid())
            return false;

        QStringList nomes;
        QVariantList valores;
        for (const auto &[nome, valor] : colunasLog(r, dataSys)) {
            nomes << nome;
            valores << valor;
        }
        return conn.execute(insercaoLog(nomes), valores);
    });
}

} // namespace wk
