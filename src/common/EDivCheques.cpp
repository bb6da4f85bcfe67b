/*
 * Prepares the texts of a printed cheque and where each one goes. ItensCheque reads the date and
 * the two text positions first, then has the amount written in words and split by
 * LinhasExtensoCheque, so bad input throws before an item exists. It returns text, position and
 * copy number for each field and draws nothing itself.
 */
#include "common/EDiv.h"

#include "common/DateReader.h"
#include "common/Session.h"

#include <stdexcept>

namespace wk {

namespace {

// The words' first line holds at most this many characters.
constexpr qsizetype kLinhaExtenso = 48;

// A position given as text: a number with "." as the decimal mark.
double posicao(const QString &texto, const char *nome)
{
    bool ok = false;
    const double valor = texto.trimmed().toDouble(&ok);
    if (!ok)
        throw std::invalid_argument(std::string("ImpCheques: ") + nome + " não é um número");
    return valor;
}

} // namespace

QString EDiv::FillListaPrinterPaperSize()
{
    return QStringLiteral("9:A4 210x297mm;40:Letter 8.5x12;1:Letter 8.5x11;3:Tabloid 11x17;11:A5 148x210;256:Definido;");
}

QStringList EDiv::LinhasExtensoCheque(const QString &palavras)
{
    if (palavras.size() <= kLinhaExtenso)
        return {palavras, QString()};
    // The search runs back from index 47, so the first line keeps its closing blank within 48
    // characters. A last blank at 45 gives 46 characters above and the rest below. With no blank
    // that early, the whole text moves to the second line, which has no limit.
    const qsizetype branco = palavras.lastIndexOf(u' ', kLinhaExtenso - 1);
    if (branco < 0)
        return {QString(), palavras};
    return {palavras.left(branco + 1), palavras.mid(branco + 1)};
}

std::vector<EDiv::ItemCheque> EDiv::ItensCheque(const Cheque &cheque)
{
    const QDate data = DateReader::read(cheque.sData);
    if (!data.isValid())
        throw std::invalid_argument("ImpCheques: a data não é uma data");
    const double xData = posicao(cheque.xData, "xData");
    const double yData = posicao(cheque.yData, "yData");
    // The company's own currency names the words (an empty code would give
    // escudos to a company that keeps euros).
    const QStringList linhas =
        LinhasExtensoCheque(Extenso(cheque.SValor, Session::instance().strCambioDefeito).trimmed());
    const QString valor = FDNum(cheque.SValor, 2, 2, 2, QStringLiteral(","), QStringLiteral(" "));
    const QString dataTexto = QStringLiteral("%1   %2  %3").arg(data.day()).arg(data.month()).arg(data.year());

    std::vector<ItemCheque> itens;
    // Zero or negative nVias returns an empty list.
    for (int via = 1; via <= cheque.nVias; ++via) {
        itens.push_back({valor, double(cheque.xValor), double(cheque.yValor), via});
        itens.push_back({cheque.sLocEmi, double(cheque.xLocEmi), double(cheque.yLocEmi), via});
        itens.push_back({dataTexto, xData, yData, via});
        itens.push_back({cheque.sOrdem, double(cheque.xOrdem), double(cheque.yOrdem), via});
        itens.push_back({linhas.at(0), double(cheque.xExtenso), double(cheque.yExtenso), via});
        // Added even when the words fit one line, so every copy has six items.
        itens.push_back({linhas.at(1), double(cheque.xExtenso), double(cheque.yExtenso) + 5, via});
    }
    return itens;
}

} // namespace wk
