#include "agency/Generos.h"

#include "common/EDiv.h"
#include "common/NumberReader.h"
#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "platform/MoneyOverflow.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "startup/MainMod.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

namespace wk {

namespace {

using Wide = __int128;

// A provisions guide's lines and the write of its totals into its first
// header row.
const QString kLinhasGuia =
    QStringLiteral("SELECT PrecoVenda, Quantidade, IVATaxa FROM MovProGeneros WHERE Numero = ?");
const QString kTotaisGuia =
    QStringLiteral("UPDATE MovGeneros SET Iliquido = ?, Desconto = ?, IVA = ?, TotalDoc = ? "
                   "WHERE NumRegisto = (SELECT MIN(NumRegisto) FROM MovGeneros WHERE Numero = ?)");
// A ship-ledger type's last number (its first row), and its raise where the
// row still holds what was read.
const QString kUltNumero = QStringLiteral("SELECT UltNumero FROM NavlorTipos WHERE Codigo = ? ORDER BY NumRegisto");
const QString kUltNumeroNulo =
    QStringLiteral("UPDATE NavlorTipos SET UltNumero = ? WHERE Codigo = ? AND UltNumero IS NULL");
const QString kUltNumeroLido =
    QStringLiteral("UPDATE NavlorTipos SET UltNumero = ? WHERE Codigo = ? AND UltNumero = ?");

// A ship's ledger entries of one kind: its revenue and its expenses.
const QString kReceitasNavio = QStringLiteral(" AS Soma FROM NavlorMovNavios WHERE Afecta = 'R' AND Navio = ?");
const QString kDespesasNavio = QStringLiteral(" AS Soma FROM NavlorMovNavios WHERE Afecta = 'D' AND Navio = ?");

// The sum of the entries of one kind (kReceitasNavio or kDespesasNavio).
QString somaNavio(const SqlDialect &dialecto, const QString &entradas)
{
    return QStringLiteral("SELECT ") + dialecto.sumMoney(QStringLiteral("Total")) + entradas;
}

// The product of two wide values; MoneyOverflow past the wide range.
Wide vezes(Wide a, Wide b)
{
    Wide produto = 0;
    if (__builtin_mul_overflow(a, b, &produto))
        throw MoneyOverflow("Generos: product out of range");
    return produto;
}

// num / den (den > 0) rounded half to even into an amount's ten-thousandths.
Money arredondado(Wide num, Wide den)
{
    Wide q = num / den;
    const Wide r = num % den;
    const Wide dobro = (r < 0 ? -r : r) * 2;
    if (dobro > den || (dobro == den && q % 2 != 0))
        q += num < 0 ? -1 : 1;
    if (q < Wide(std::numeric_limits<std::int64_t>::min()) || q > Wide(std::numeric_limits<std::int64_t>::max()))
        throw MoneyOverflow("Generos: amount out of range");
    return Money::fromRaw(static_cast<std::int64_t>(q));
}

// A line's amount column: a Null or a value that does not read ends the
// recomputation.
Money montante(const Recordset &rs, Connection &conn, const QString &campo)
{
    const QVariant valor = rs.value(campo);
    if (!valor.isValid())
        DatabaseError::raise(rs, conn);
    if (valor.isNull())
        throw DatabaseError(ErrorInfo(ErrorInfo::kInvalidUseOfNull, QStringLiteral("Invalid use of Null")));
    return rs.money(campo);
}

// A number kept as text, by the number it begins with; no number reads 0.
double valorNumero(const QString &texto)
{
    return NumberReader::toDouble(texto, true);
}

bool digito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

QStringList Generos::Instrucoes(const SqlDialect &dialecto)
{
    return {kLinhasGuia,
            kTotaisGuia,
            dialecto.firstRows(kUltNumero, 1),
            kUltNumeroNulo,
            kUltNumeroLido,
            somaNavio(dialecto, kReceitasNavio),
            somaNavio(dialecto, kDespesasNavio)};
}

void Generos::RecalculaGuia(const QString &strNumero)
{
    Connection &conn = Orbo::connPrincipalAberta();

    // Price x quantity has eight decimals and price x quantity x rate twelve;
    // both are rounded once, half to even, into four.
    constexpr Wide kEscalaLiquido = Money::kScale;
    constexpr Wide kEscalaIva = Wide(Money::kScale) * Money::kScale * 100;
    Money liquido, desconto, iva, bruto;
    {
        Recordset rs;
        if (!rs.open(conn, kLinhasGuia, {strNumero}, Recordset::Cursor::ForwardOnly))
            DatabaseError::raise(rs, conn);
        while (!rs.isEOF()) {
            const Money preco = montante(rs, conn, QStringLiteral("PrecoVenda"));
            const Money quantidade = montante(rs, conn, QStringLiteral("Quantidade"));
            const Money taxa = montante(rs, conn, QStringLiteral("IVATaxa"));
            const Wide produto = vezes(preco.raw(), quantidade.raw());
            const Money linhaLiquido = arredondado(produto, kEscalaLiquido);
            const Money linhaDesconto;
            const Money linhaIva = arredondado(vezes(produto, taxa.raw()), kEscalaIva);
            liquido += linhaLiquido;
            desconto += linhaDesconto;
            iva += linhaIva;
            bruto += linhaLiquido - linhaDesconto + linhaIva;
            if (!rs.moveNext())
                DatabaseError::raise(rs, conn);
        }
    }

    const long casas = Session::instance().lngCasasDecimais;
    auto arredonda = [casas](Money valor) { return QVariant::fromValue(MainMod::ArredondaCur(valor, casas, 1)); };
    // The guide's first header row; none writes nothing.
    if (!conn.execute(kTotaisGuia,
                      {arredonda(liquido), arredonda(desconto), arredonda(iva), arredonda(bruto), strNumero}))
        throw DatabaseError(conn.lastError());
}

void Generos::ActualizaUltNumero(const QString &strTipo, const QString &strNumero)
{
    const std::shared_ptr<Connection> &ligacao = Orbo::connPrincipal();
    if (!ligacao || !ligacao->isOpen())
        return;
    Connection &conn = *ligacao;
    bool lido = false;
    const QVariant guardado = conn.scalarQuietly(conn.dialect().firstRows(kUltNumero, 1), {strTipo}, &lido);
    // A failed read or a type without a row: nothing to raise.
    if (!lido || !guardado.isValid())
        return;
    if (!guardado.isNull() && valorNumero(guardado.toString()) >= valorNumero(strNumero))
        return;
    // Written only where the row still holds what was read: a number another
    // workstation raised meanwhile is not overwritten.
    if (guardado.isNull()) {
        conn.executeQuietly(kUltNumeroNulo, {strNumero, strTipo});
    } else {
        conn.executeQuietly(kUltNumeroLido, {strNumero, strTipo, guardado.toString()});
    }
}

QString Generos::AcertaHora(QString &strHora)
{
    // The minute carry: "1260" and "12:60" become "13:00".
    if (strHora.endsWith(QLatin1String("60"))) {
        const QString hora = strHora.left(2).trimmed();
        bool numero = !hora.isEmpty();
        for (const QChar c : hora)
            numero = numero && digito(c);
        if (numero)
            strHora = QString::number(hora.toInt() + 1) + QStringLiteral(":00");
    }

    QString horas;
    QString minutos;
    for (int posicao = 1; posicao <= 5; ++posicao) {
        const QChar c = posicao <= strHora.size() ? strHora.at(posicao - 1) : QChar();
        if (posicao == 3)
            horas = EDiv::Zerar(horas, 2) + u':';
        if (!digito(c))
            continue;
        if (posicao <= 2)
            horas += c;
        else
            minutos += c;
    }
    QString resultado = (horas + EDiv::Zerar(minutos, 2)).left(5);

    if (resultado.left(2).toInt() > 23 || resultado.right(2).toInt() > 59 || resultado.mid(2, 1) != u":")
        resultado = QStringLiteral("00:00");
    return resultado;
}

Money Generos::SaldoNavio(const QString &strNavio)
{
    Money saldo;
    const std::shared_ptr<Connection> &ligacao = Orbo::connPrincipal();
    if (!ligacao || !ligacao->isOpen())
        return saldo;
    Connection &conn = *ligacao;
    const SqlDialect &dialecto = conn.dialect();

    // The sum of one kind of entry; nothing when it cannot be read (or there
    // is no entry of that kind).
    const auto soma = [&](const QString &sql) -> std::optional<Money> {
        Recordset rs;
        if (!rs.open(conn, sql, {strNavio}, Recordset::Cursor::ForwardOnly) || rs.isEOF())
            return std::nullopt;
        const QVariant valor = rs.value(0);
        if (!valor.isValid() || valor.isNull())
            return std::nullopt;
        return dialecto.readMoney(valor);
    };
    if (const std::optional<Money> receitas = soma(somaNavio(dialecto, kReceitasNavio)))
        saldo = *receitas;
    if (const std::optional<Money> despesas = soma(somaNavio(dialecto, kDespesasNavio))) {
        try {
            saldo -= *despesas;
        } catch (const MoneyOverflow &) {
        }
    }
    return saldo;
}

} // namespace wk
