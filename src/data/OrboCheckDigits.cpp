// Orbo: check digits of payment references, bank account numbers and
// taxpayer numbers, and the warnings about taxpayer numbers.
#include "data/Orbo.h"

#include "common/EDiv.h"
#include "platform/Dialogs.h"
#include "platform/Money.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlLike.h"
#include "platform/db/SqlDialect.h"

#include <algorithm>
#include <array>
#include <optional>

namespace wk {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The Multibanco entity number of the first LendroConfig row: nothing when
// the table has no row (after the message) or cannot be read.
std::optional<QString> entidadeMultibanco()
{
    const std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    if (!conn || !conn->isOpen())
        return std::nullopt;
    Recordset rs;
    if (!rs.open(*conn, conn->dialect().firstRows(QStringLiteral("Select * from LendroConfig order by NumRegisto"), 1)))
        return std::nullopt;
    if (rs.isEOF()) {
        rs.close();
        Dialogs::message(MessageIcon::Critical, QStringLiteral("Não definiu as Configurações (Nº da Empresa M.B.)"));
        return std::nullopt;
    }
    const QString entidade = rs.text(QStringLiteral("NumEmpresaSibs"));
    rs.close();
    return entidade;
}

// The digit's value, or nothing for any other character.
std::optional<int> digito(QChar c)
{
    // Only the ASCII digits 0 to 9 count here; QChar::isDigit would also accept digits of other
    // scripts, for which this subtraction gives no value from 0 to 9.
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    return std::nullopt;
}

bool soDigitos(const QString &text)
{
    // Without this test the loop below would accept an empty text.
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!digito(c))
            return false;
    }
    return true;
}

} // namespace

// Returns the last 7 characters of the document number followed by two check digits, computed over
// entity, reference and amount together. An empty result means that the amount is out of range or
// that no entity number could be read.
QString OrboRegras::CheckDigit_MB(const QString &strNumDocumento, Money curTotalDoc)
{
    // The amount field holds 0 to 999 999.99 only.
    if (curTotalDoc.isNegative() || curTotalDoc > Money::fromRaw(9'999'999'900))
        return {};
    const std::optional<QString> entidade = entidadeMultibanco();
    if (!entidade)
        return {};

    // The weights below go by position, so a number shorter than 7 characters, which is not padded
    // here, moves the amount to other weights.
    const QString referencia = strNumDocumento.right(7);

    // Whole units zero-filled to 6, the decimals as written (cut, not
    // rounded), "00", the whole cut to 8 characters.
    const qint64 raw = curTotalDoc.raw();
    QString decimais = QStringLiteral("%1").arg(raw % Money::kScale, Money::kDecimals, 10, QLatin1Char('0'));
    while (decimais.endsWith(u'0'))
        decimais.chop(1);
    // 12.5 gives "000012" + "5" + "00", cut to "00001250"; 12.3456 gives "00001234". The added
    // "00" supplies the decimals that trimming took away.
    const QString montante =
        (EDiv::Zerar(QString::number(raw / Money::kScale), 6) + decimais + QStringLiteral("00")).left(8);

    // Each weight is ten times the next one modulo 97 (1, 10, 100 - 97 = 3, 30 and so on), so the
    // remainder of a long number comes out of a small sum. With an entity of 5 characters the text
    // has 5 + 7 + 8 = 20, and its last digit takes weight 3, as if two more digits followed.
    static constexpr std::array<int, 22> kPesos = {51, 73, 17, 89, 38, 62, 45, 53, 15, 50, 5,
                                                   49, 34, 81, 76, 27, 90, 9,  30, 3,  10, 1};
    const QString texto = *entidade + referencia + montante;
    qint32 soma = 0;
    for (qsizetype i = 0; i < texto.size() && i < qsizetype(kPesos.size()); ++i)
        soma += digito(texto.at(i)).value_or(0) * kPesos[size_t(i)];
    // The remainder runs from 0 to 96, so the check lies between 98 and 2 and fits two digits; 5
    // is written "05".
    return referencia + QStringLiteral("%1").arg(98 - soma % 97, 2, 10, QLatin1Char('0'));
}

// Tests the size, then the bank, then the check digits, and shows no message when one of them
// fails.
bool OrboRegras::ValidaNib(const QString &Nib)
{
    // Digits only, read as a number from 10^17 to 10^21.
    if (!soDigitos(Nib))
        return false;
    // With the leading zeros gone, the length alone tells the magnitude; the upper limit would not
    // fit a 64-bit integer. A text of 21 digits starting with "0035" keeps 19 and is in range.
    QString significativos = Nib;
    while (significativos.startsWith(u'0'))
        significativos.remove(0, 1);
    const qsizetype digitos = significativos.size();
    const bool noIntervalo = (digitos >= 18 && digitos <= 21)
                             || significativos == QStringLiteral("1") + QString(21, u'0');
    if (!noIntervalo)
        return false;

    static constexpr std::array<int, 9> kBancos = {7, 10, 12, 18, 32, 33, 35, 36, 43};
    // The bank is read from the text as given, zeros included: "0035" becomes 35.
    const int banco = Nib.left(4).toInt();
    if (std::find(kBancos.begin(), kBancos.end(), banco) == kBancos.end())
        return false;

    // The first 19 digits carry weights. For "0035" followed by 15 zeros the sum is 3 * 89 + 5 *
    // 38 = 457, the remainder 69 and the check 98 - 69 = 29.
    static constexpr std::array<int, 19> kPesos = {73, 17, 89, 38, 62, 45, 53, 15, 50, 5,
                                                   49, 34, 81, 76, 27, 90, 9,  30, 3};
    int soma = 0;
    for (qsizetype i = 0; i < qsizetype(kPesos.size()) && i < Nib.size(); ++i)
        soma += digito(Nib.at(i)).value_or(0) * kPesos[size_t(i)];
    // With 18 or 19 digits nothing is left to read here; that counts as 0 and fails, since the
    // right side is at least 2.
    return Nib.mid(19, 2).toInt() == 98 - soma % 97;
}

// Weighs the first eight digits from 9 down to 2 and compares the ninth with the result. A wrong
// length returns false silently; only a wrong check digit shows the message.
bool OrboRegras::ValidaContribuinte(const QString &strContribuinte)
{
    if (strContribuinte.size() != 9)
        return false;
    int soma = 0;
    for (int i = 0; i < 8; ++i)
        soma += digito(strContribuinte.at(i)).value_or(0) * (9 - i);
    const int resto = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so they become 0. For
    // 123456789 the sum is 156, the remainder 2 and the check 9, which matches.
    const int controlo = resto <= 1 ? 0 : 11 - resto;
    if (digito(strContribuinte.at(8)).value_or(0) == controlo)
        return true;
    Dialogs::message(MessageIcon::Exclamation, QStringLiteral("O Nº do Contribuinte não está correcto!") + kCrLf
                                                   + QStringLiteral("(Controlo válido apenas para Contribuintes "
                                                                    "Nacionais)."));
    return false;
}

// True means that a character other than 0 to 9 was found, blanks included; an empty text gives
// false. The flag decides on the message only, not on the result.
bool OrboRegras::VerContribuinteComLetras(const QString &strContribuinte, bool blnMostraMSG)
{
    bool comLetras = false;
    for (const QChar c : strContribuinte) {
        if (!digito(c)) {
            comLetras = true;
            break;
        }
    }
    if (comLetras && blnMostraMSG) {
        const QStringList linhas = {
            QStringLiteral("Este Contribuinte contém caracteres não numéricos!"),
            QString(),
            QStringLiteral("Condições a evitar na composição do Contribuinte:"),
            QStringLiteral("   - Prefixo do país;"),
            QStringLiteral("   - Espaços e letras;"),
            QString(),
            QStringLiteral("Em resumo, digite apenas o contribuinte Oficial."),
        };
        Dialogs::message(MessageIcon::Exclamation, linhas.join(kCrLf), MessageButtons::Ok, QStringLiteral("AVISO"));
    }
    return comLetras;
}

// Looks for another customer or supplier with a matching taxpayer number. The returned QVariant is
// empty on every path, so the message is the only sign of a match.
QVariant OrboRegras::VerContribuinte(const QString &strCliFor, const QString &strCodigoIgnorar,
                                     const QString &strContribuinte)
{
    if (strContribuinte.trimmed().isEmpty())
        return {};
    // Each character after the leading blanks, taken literally, followed by
    // any text.
    QString padrao;
    // "501" becomes "5%0%1%", which finds "501" as well as "5 0 1" or "5.0.1". Blanks after the
    // first other character stay in the pattern.
    bool inicio = true;
    for (const QChar c : strContribuinte) {
        if (inicio && c == u' ')
            continue;
        inicio = false;
        padrao += SqlLike::literal(QString(c)) + u'%';
    }
    QString tabela;
    // Only the first letter counts, in either case. The table name comes from the two literals
    // below, while the typed values are bound as parameters.
    const QChar tipo = strCliFor.isEmpty() ? QChar() : strCliFor.at(0).toUpper();
    if (tipo == u'C')
        tabela = QStringLiteral("Clientes");
    else if (tipo == u'F')
        tabela = QStringLiteral("Fornece");
    else
        return {};

    const std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    if (!conn || !conn->isOpen())
        return {};
    Recordset rs;
    // The code to ignore keeps a record from being reported as a duplicate of itself. When several
    // match, the message names the one with the lowest NumRegisto.
    if (!rs.open(*conn,
                 QStringLiteral("Select Codigo, Descricao, Contribuinte from %1 where Codigo<>? and "
                               "Contribuinte like ?%2 order by NumRegisto")
                     .arg(tabela, SqlLike::escapeClause()),
                 {strCodigoIgnorar, padrao})
        || rs.isEOF())
        return {};
    const QString texto = QStringLiteral("Já existe uma entidade com este contribuinte!") + kCrLf
                          + rs.text(QStringLiteral("Descricao")) + QStringLiteral(" (")
                          + rs.text(QStringLiteral("Codigo")) + QStringLiteral(") - ")
                          + rs.text(QStringLiteral("Contribuinte"));
    rs.close();
    Dialogs::message(MessageIcon::Information, texto, MessageButtons::Ok, QStringLiteral("A V I S O"));
    return {};
}

} // namespace wk
