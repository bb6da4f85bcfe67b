/*
 * Computes a product's stock in two halves joined by a procedure name and a positional parameter
 * list. On the calling side, Escolha turns the filters into that name and list, and
 * SaldoProduto_cur runs the call and converts the output to an amount. On the procedure side,
 * saldo reads the same list by position, sums the matching MovProduto lines and stores the total
 * in the last parameter. Both sides follow the table in procedimentos(), so a change to a
 * procedure's inputs there reaches the call and the query together. RegistaProcedimentos supplies
 * the routines and belongs at start-up, before any stock is asked for.
 */
#include "data/SaldoProduto_SP.h"

#include "data/ErrorReporter.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlDialect.h"

#include <array>

namespace wk {

namespace {

using Direction = StoredProcedures::Direction;
using Parameters = StoredProcedures::Parameters;

const QString kCaption = QStringLiteral("SP Saldo do Produto");
const QString kQualquer = QStringLiteral("%");

// The fourteen inputs, in the order of the arguments: the parameter's name
// and the MovProduto column it filters.
enum Entrada {
    // These values index both kDefEntradas and the array from valores, so all three must keep the
    // same order. Estacao to Fornece must also stay together, because Escolha loops over that
    // range as the attribute filters.
    Produto,
    Armazem,
    Localizacao,
    Lote,
    Estacao,
    Sexo,
    Referencia,
    Modelo,
    Cor,
    Tamanho,
    Comprimento,
    Fornece,
    DataFabrico,
    DataValidade,
    // Not an input but their number, which gives both arrays their size; it must stay last.
    kEntradas
};

struct DefEntrada
{
    // Escolha names the parameters with this field, while saldo builds its conditions from
    // `coluna`.
    const char *parametro;
    const char *coluna;
};

constexpr std::array<DefEntrada, kEntradas> kDefEntradas{{
    {"@Produto", "Codigo"},
    {"@Armazem", "Armazem"},
    {"@Localizacao", "Localizacao"},
    {"@Lote", "Lote"},
    {"@Estacao", "estacao"},
    {"@Sexo", "sexo"},
    {"@Referencia", "referencia"},
    {"@Modelo", "modelo"},
    {"@Cor", "cor"},
    {"@Tamanho", "tamanho"},
    {"@Comprimento", "comprimento"},
    {"@Fornece", "fornece"},
    {"@DataFabrico", "DataFabrico"},
    {"@DataValidade", "DataValidade"},
}};

// A procedure: its name, its inputs in binding order, and whether "%" in an
// input means any value.
struct DefProcedimento
{
    const char *nome;
    // This order fixes the position of each value in the call and in the check that saldo makes.
    QList<Entrada> entradas;
    bool percentagemQualquer;
};

const QList<DefProcedimento> &procedimentos()
{
    // Built once and kept until the program ends, which lets the registered routines hold
    // references to its elements.
    static const QList<DefProcedimento> list{
        {"SaldoProduto",
         {Produto, Armazem, Localizacao, Lote, Estacao, Sexo, Referencia, Modelo, Cor, Tamanho, Comprimento, Fornece},
         true},
        {"SaldoProduto_Pro", {Produto}, false},
        {"SaldoProduto_ProLote", {Produto, Lote}, false},
        {"SaldoProduto_ProArm", {Produto, Armazem}, false},
        {"SaldoProduto_ProArmLoc", {Produto, Armazem, Localizacao}, false},
        {"SaldoProduto_ProArmLocLote", {Produto, Armazem, Localizacao, Lote}, false},
        {"SaldoProduto_ProArmLocLote_DtFabricoValidade",
         {Produto, Armazem, Localizacao, Lote, DataFabrico, DataValidade},
         false},
    };
    return list;
}

const DefProcedimento &procedimento(const QString &nome)
{
    for (const DefProcedimento &p : procedimentos()) {
        if (nome == QLatin1String(p.nome))
            return p;
    }
    // An unknown name falls back to the first entry, so SaldoProduto has to stay at the head of
    // the list.
    return procedimentos().first();
}

std::array<QString, kEntradas> valores(const SaldoProduto_SP::Filtros &f)
{
    // The order must be that of Entrada: a swapped pair would still compile, as all are strings,
    // but would filter the wrong columns.
    return {f.Produto, f.Armazem, f.Localizacao, f.Lote, f.Estacao, f.Sexo, f.Referencia,
            f.Modelo, f.Cor, f.Tamanho, f.Comprimento, f.Fornece, f.DataFabrico, f.DataValidade};
}

bool dado(const QString &valor)
{
    return !valor.trimmed().isEmpty();
}

// The stock procedure `def`: one sum over the matching lines into its last
// parameter.
bool saldo(const DefProcedimento &def, Connection &connection, Parameters &params,
           StoredProcedures::Result *result)
{
    // Bound by position: RETURN_VALUE, the inputs, @Existencia.
    if (params.size() != def.entradas.size() + 2 || !params.last().isOutput()) {
        // The two extra parameters are RETURN_VALUE and @Existencia: SaldoProduto_ProArm has two
        // inputs and so needs four in all.
        result->error = ErrorInfo(
            ErrorInfo::kProviderSyntax,
            QStringLiteral("Procedure or function %1 takes %2 parameters; %3 were given.")
                .arg(QLatin1String(def.nome))
                .arg(def.entradas.size() + 2)
                .arg(params.size()));
        return false;
    }
    const SqlDialect &dialect = connection.dialect();
    QStringList condicoes;
    QVariantList values;
    for (int i = 0; i < def.entradas.size(); ++i) {
        // Position 0 holds RETURN_VALUE, so input i sits at i + 1.
        const QString valor = params.at(i + 1).value.toString();
        // Only a value that is exactly "%" drops the condition. Something like "A%" is compared
        // with "=" and works as no pattern.
        if (def.percentagemQualquer && valor == kQualquer)
            continue;
        // The column name comes from the fixed table and the value is bound, in the same order as
        // the placeholders.
        condicoes << QLatin1String(kDefEntradas[def.entradas.at(i)].coluna) + QStringLiteral(" = ?");
        values << valor;
    }
    // The sign depends on AfectaStk: lines of 10 with "E+", 3 with "S+" and 1 with "S-" give 10 -
    // 3 + 1 = 8. A line with any other code counts as 0.
    QString sql = QStringLiteral("SELECT ")
        + dialect.sumMoney(QStringLiteral("CASE WHEN AfectaStk IN ('E+', 'S-') THEN QuantNormal "
                                          "WHEN AfectaStk IN ('S+', 'E-') THEN -QuantNormal ELSE 0 END"))
        + QStringLiteral(" FROM MovProduto");
    if (!condicoes.isEmpty())
        sql += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
    const QVariant soma = connection.scalar(sql, values);
    // An invalid value means the query failed, and the connection then holds the reason.
    if (!soma.isValid()) {
        result->error = connection.lastError();
        return false;
    }
    const std::optional<Money> existencia = dialect.readMoney(soma);
    if (!existencia) {
        result->error = ErrorInfo(ErrorInfo::kProviderSyntax, QStringLiteral("the stock sum is no amount"));
        return false;
    }
    // The total travels back through the parameter; `result` is touched only to report an error.
    params.last().value = QVariant::fromValue(*existencia);
    return true;
}

// @Existencia as an amount; an error when it is Null or no amount.
std::optional<Money> comoMoeda(const QVariant &value, ErrorInfo *error)
{
    // Tested first so that Null gets its own error instead of being read as text.
    if (value.isNull()) {
        *error = ErrorInfo(ErrorInfo::kInvalidUseOfNull, QStringLiteral("Invalid use of Null"));
        return std::nullopt;
    }
    // This is the form saldo stores. Other types go through their text, and text that is no amount
    // ends as a type mismatch.
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>();
    if (const std::optional<Money> amount = Money::parse(value.toString()))
        return amount;
    *error = ErrorInfo(13, QStringLiteral("Type mismatch"));
    return std::nullopt;
}

} // namespace

SaldoProduto_SP::Chamada SaldoProduto_SP::Escolha(const Filtros &filtros)
{
    const std::array<QString, kEntradas> v = valores(filtros);
    const bool armazem = dado(v[Armazem]);
    const bool localizacao = dado(v[Localizacao]);
    const bool lote = dado(v[Lote]);

    QString nome;
    QString atributos;
    // Joining the attribute filters allows a single test: the joined text is blank only when each
    // of them is blank.
    for (int i = Estacao; i <= Fornece; ++i)
        atributos += v[i];
    if (!dado(atributos)) {
        // The tests run from general to specific and later ones overwrite. With warehouse,
        // location and batch given, the name goes from _ProArm to _ProArmLoc to _ProArmLocLote, so
        // reordering these lines would change the choice.
        if (armazem)
            nome = QStringLiteral("SaldoProduto_ProArm");
        if (armazem && localizacao)
            nome = QStringLiteral("SaldoProduto_ProArmLoc");
        if (armazem && localizacao && lote)
            nome = QStringLiteral("SaldoProduto_ProArmLocLote");
        if (lote && !armazem && !localizacao)
            nome = QStringLiteral("SaldoProduto_ProLote");
        if (armazem && localizacao && lote && dado(v[DataFabrico]) && dado(v[DataValidade]))
            nome = QStringLiteral("SaldoProduto_ProArmLocLote_DtFabricoValidade");
        if (!armazem && !localizacao && !lote)
            nome = QStringLiteral("SaldoProduto_Pro");
    }
    // Still empty when an attribute filter was given or when none of the combinations above
    // matched.
    if (nome.isEmpty())
        nome = QStringLiteral("SaldoProduto");

    const DefProcedimento &def = procedimento(nome);
    Chamada chamada{nome, {{QStringLiteral("RETURN_VALUE"), Direction::ReturnValue, QVariant()}}};
    for (const Entrada e : def.entradas) {
        QString valor = v[e];
        // The product is excluded: left blank, it stays a condition on Codigo instead of widening
        // the sum to all products.
        if (def.percentagemQualquer && e != Produto && !dado(valor))
            valor = kQualquer;
        chamada.parametros.append({QLatin1String(kDefEntradas[e].parametro), Direction::Input, valor});
    }
    // Must come last, since both saldo and SaldoProduto_cur find the output by taking the last
    // parameter.
    chamada.parametros.append({QStringLiteral("@Existencia"), Direction::InputOutput, QVariant::fromValue(Money())});
    return chamada;
}

Money SaldoProduto_SP::SaldoProduto_cur(const Filtros &filtros, std::shared_ptr<Connection> &Conn)
{
    // Conn is a reference, so the caller's own pointer is filled in and can serve for later calls.
    if (!Conn)
        Conn = Orbo::connPrincipal();
    ErrorInfo error;
    if (!Conn->isOpen() && !Conn->reopen()) {
        error = Conn->lastError();
    } else {
        // Not const, because the call writes its output into this parameter list, where the next
        // step reads it.
        Chamada chamada = Escolha(filtros);
        if (!Conn->callProcedure(chamada.procedimento, chamada.parametros))
            error = Conn->lastError();
        else if (const std::optional<Money> existencia = comoMoeda(chamada.parametros.last().value, &error))
            return *existencia;
    }
    // Reached by failures only, as a successful call has already returned; each path here has
    // filled `error` from the connection or from comoMoeda.
    ErrorReporter::report(error, kCaption, kCaption);
    return Money();
}

Money SaldoProduto_SP::SaldoProduto_cur(const QString &strProduto, const QString &strArmazem,
                                        const QString &strLocalizacao, const QString &strLote,
                                        const QString &strEstacao, const QString &strSexo,
                                        const QString &strReferencia, const QString &strModelo, const QString &strCor,
                                        const QString &strTamanho, const QString &strComprimento,
                                        const QString &strFornece, const QString &strDataFabrico,
                                        const QString &strDataValidade, std::shared_ptr<Connection> &Conn)
{
    return SaldoProduto_cur(Filtros{strProduto, strArmazem, strLocalizacao, strLote, strEstacao, strSexo,
                                    strReferencia, strModelo, strCor, strTamanho, strComprimento, strFornece,
                                    strDataFabrico, strDataValidade},
                            Conn);
}

Money SaldoProduto_SP::SaldoProduto_cur(const QString &strProduto, const QString &strArmazem,
                                        const QString &strLocalizacao, const QString &strLote,
                                        const QString &strEstacao, const QString &strSexo,
                                        const QString &strReferencia, const QString &strModelo, const QString &strCor,
                                        const QString &strTamanho, const QString &strComprimento,
                                        const QString &strFornece, const QString &strDataFabrico,
                                        const QString &strDataValidade)
{
    // Left empty on purpose: the overload with a connection then takes connPrincipal.
    std::shared_ptr<Connection> conn;
    return SaldoProduto_cur(strProduto, strArmazem, strLocalizacao, strLote, strEstacao, strSexo, strReferencia,
                            strModelo, strCor, strTamanho, strComprimento, strFornece, strDataFabrico,
                            strDataValidade, conn);
}

void SaldoProduto_SP::RegistaProcedimentos()
{
    for (const DefProcedimento &def : procedimentos()) {
        // The lambda keeps a reference to `def`, which stays valid because the list is static. One
        // shared routine thus serves each procedure with its own definition.
        StoredProcedures::add(QLatin1String(def.nome),
                              StoredProcedures::ParameterRoutine(
                                  [&def](Connection &connection, Parameters &params, StoredProcedures::Result *result) {
                                      return saldo(def, connection, params, result);
                                  }));
    }
}

QStringList SaldoProduto_SP::Procedimentos()
{
    QStringList nomes;
    for (const DefProcedimento &def : procedimentos())
        nomes << QLatin1String(def.nome);
    return nomes;
}

} // namespace wk
