/*
 * Writes an amount of money in Portuguese words. Extenso turns the amount into a fixed field of 12
 * characters and walks it from left to right, so each position alone tells whether a digit is a
 * hundred, a ten or a unit, and of which group. The digit's word comes from the tables, then a
 * joining step adds " e ", the group's name or the name of the cents. Currency names come from the
 * session's currency codes.
 */
#include "common/EDiv.h"

#include "common/Session.h"

#include <stdexcept>

namespace wk {

namespace {

// In these tables the index is the digit itself, so the empty first entries must stay to keep the
// others in place.
const char16_t *const kUnidades[] = {u"", u"Um", u"Dois", u"Tres", u"Quatro", u"Cinco", u"Seis", u"Sete", u"Oito", u"Nove"};
const char16_t *const kDezenas[] = {u"", u"Dez", u"Vinte", u"Trinta", u"Quarenta", u"Cinquenta", u"Sessenta", u"Setenta",
                                    u"Oitenta", u"Noventa"};
const char16_t *const kDezADezanove[] = {u"Dez", u"Onze", u"Doze", u"Treze", u"Catorze", u"Quinze", u"Dezasseis",
                                         u"Dezassete", u"Dezoito", u"Dezanove"};
// "Cento" serves 101 to 199; Extenso writes an exact hundred as "Cem" without this table.
const char16_t *const kCentenas[] = {u"", u"Cento", u"Duzentos", u"Trezentos", u"Quatrocentos", u"Quinhentos",
                                     u"Seiscentos", u"Setecentos", u"Oitocentos", u"Novecentos"};

// The names of a currency and of its cents.
struct Moeda
{
    // Each name carries its own leading blank because Extenso appends it directly to the last
    // word.
    QString unidade, unidades, centimo, centimos, zero;
};

Moeda moedaDe(const QString &cambio)
{
    const Session &s = Session::instance();
    Moeda moeda;
    if (cambio.isEmpty() || cambio == s.strCambioDefeito)
        moeda = {QStringLiteral(" Escudo"), QStringLiteral(" Escudos"), QStringLiteral(" Centavo"),
                 QStringLiteral(" Centavos"), QStringLiteral(" Zero Escudos")};
    // This test must come second: when the default currency is also the euro, both conditions hold
    // and the euro names have to replace the escudo ones. A code that matches neither leaves all
    // names empty.
    if (cambio == s.strCambioEuro)
        moeda = {QStringLiteral(" Euro"), QStringLiteral(" Euros"), QStringLiteral(" Cêntimo"),
                 QStringLiteral(" Cêntimos"), QStringLiteral(" Zero Euros")};
    return moeda;
}

} // namespace

// For 1234.56 in escudos the result is "Mil Duzentos e Trinta e Quatro Escudos e Cinquenta e Seis
// Centavos". A zero amount gives the zero name with its leading blank, so callers may need to
// trim.
QString EDiv::Extenso(Money Var0, const QString &Cambio)
{
    const QString texto = Var0.toString(2); // half away from zero
    // The limit is checked on the rounded text: 999999999.995 becomes "1000000000.00", whose point
    // is at index 10, and throws.
    if (Var0.isNegative() || texto.indexOf(u'.') > 9)
        throw std::out_of_range("Extenso: o valor tem de estar entre 0 e 999999999.99");
    const Moeda moeda = moedaDe(Cambio);

    // The amount field: 12 characters, positions 1 to 9 the integer digits
    // (blank on the left), 10 the ".", 11 and 12 the cents.
    const QString campo = texto.rightJustified(12, u' ');
    const auto c = [&campo](int p) { return campo.at(p - 1); };
    const auto digito = [&c](int p) { return c(p).digitValue(); };
    const auto posicoes = [&campo](int de, int ate) { return campo.mid(de - 1, ate - de + 1); };
    const auto brancas = [&posicoes](int de, int ate) { return posicoes(de, ate).trimmed().isEmpty(); };

    QString w;
    // Called after a word with the position just finished; tens and hundreds fall to the default "
    // e ".
    const auto junta = [&](int p) {
        switch (p) {
        case 3:
            w += QStringLiteral(" Milhões ");
            break;
        case 6:
            // Round millions need "De" before the currency, as in "Dois Milhões De Escudos". If
            // only the thousands are zero, nothing is added.
            if (posicoes(4, 9) == QStringLiteral("000000"))
                w += QStringLiteral("De");
            else if (posicoes(4, 6) != QStringLiteral("000"))
                w += QStringLiteral(" Mil ");
            break;
        case 9:
            break;
        case 12:
            w += posicoes(11, 12) == QStringLiteral("01") ? moeda.centimo : moeda.centimos;
            break;
        default:
            w += QStringLiteral(" e ");
        }
    };

    for (int p = 1; p <= 12; ++p) {
        if (p == 10) {
            const qint64 inteiro = posicoes(1, 9).trimmed().toLongLong();
            const bool nulo = Var0.isZero();
            if (inteiro == 1)
                w += moeda.unidade;
            else if (inteiro > 1)
                w += moeda.unidades;
            else if (nulo)
                w += moeda.zero;
            // Joins the cents only when an integer part was written: 0.50 gives just "Cinquenta
            // Centavos".
            if (Var0 > Money(1) && posicoes(11, 12) != QStringLiteral("00"))
                w += QStringLiteral(" e ");
            continue;
        }
        // Skips the blanks that pad the left of the field.
        if (!c(p).isDigit())
            continue;
        const int d = digito(p);
        bool comJuncao = true;
        switch (p) {
        case 1:
        case 4:
        case 7: // hundreds
            if (d == 1 && posicoes(p + 1, p + 2) == QStringLiteral("00")) {
                // A final exact hundred takes "e" after a higher group: 1100 starts "Mil e Cem",
                // 100 just "Cem".
                w += (p == 7 && !brancas(1, 6)) ? QStringLiteral("e Cem") : QStringLiteral("Cem");
                comJuncao = false;
            } else if (d == 0) {
                comJuncao = false;
            } else {
                w += QString::fromUtf16(kCentenas[d]);
                comJuncao = posicoes(p + 1, p + 2) != QStringLiteral("00");
            }
            break;
        case 2:
        case 5:
        case 8:
        case 11: { // tens
            const int n = digito(p + 1);
            if (d == 1) {
                w += QString::fromUtf16(kDezADezanove[n]);
                // After this step p is the units position, so junta adds the group name that
                // belongs there: 12 at positions 5 and 6 gives "Doze Mil ".
                ++p; // the units digit is taken
            } else if (d == 0) {
                comJuncao = false;
            } else {
                w += QString::fromUtf16(kDezenas[d]);
                comJuncao = n != 0;
            }
            break;
        }
        default: // units: 3, 6, 9, 12
            // Only a lone one is singular; 21 million has a digit at position 2 and goes on to
            // "Um" and " Milhões ".
            if (d == 1 && p == 3 && brancas(1, 2)) {
                w += QStringLiteral("Um Milhão ");
                comJuncao = false;
            } else if (d == 1 && p == 6 && (brancas(1, 5) || posicoes(4, 6) == QStringLiteral("001"))) {
                // A thousands group of exactly 1 is written without "Um", while 21000 still gives
                // "Vinte e Um Mil ".
                w += QStringLiteral("Mil ");
                comJuncao = false;
            } else if (d == 0) {
                // A zero unit adds no word but still closes its group: 20 million needs " Milhões
                // " after "Vinte", and 50 cents need their name. Only cents of "00" stay silent.
                comJuncao = !(p == 12 && posicoes(11, 12) == QStringLiteral("00"));
            } else {
                w += QString::fromUtf16(kUnidades[d]);
            }
        }
        if (comJuncao)
            junta(p);
    }
    return w;
}

} // namespace wk
