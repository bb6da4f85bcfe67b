/*
 * Brings typed codes and texts into the form wanted by the caller: filled with zeros, or with
 * characters or words removed or replaced. The filling depends on per-company settings read from
 * the Session at each call. The functions work on their arguments, leave them unchanged and return
 * the new text. Apart from TiraPontos, they deal with blank input first through isBlank.
 */
#include "data/Orbo.h"

#include "common/EDiv.h"
#include "common/Session.h"

namespace wk {

namespace {

// An empty text is blank too, but a tab is not, unlike with trimmed().
bool isBlank(const QString &text)
{
    for (QChar c : text) {
        if (c != QLatin1Char(' '))
            return false;
    }
    return true;
}

// The code filled with "0" on the left to `width` when the company's flag is
// 1; as typed otherwise.
QString zeroFilled(const QString &code, int flag, int width)
{
    if (flag != 1)
        return code;
    return EDiv::Zerar(code, width, QStringLiteral("0"), true);
}

} // namespace

QString Orbo::Zerar_Cliente_str(const QString &strCodigoCliente)
{
    if (isBlank(strCodigoCliente))
        return {};
    return zeroFilled(strCodigoCliente, Session::instance().intZerarClientes, 10);
}

QString Orbo::Zerar_Produto_str(const QString &strCodigoProduto)
{
    // A blank product code comes back as typed, whereas the customer and supplier versions return
    // an empty text.
    if (isBlank(strCodigoProduto))
        return strCodigoProduto;
    return zeroFilled(strCodigoProduto, Session::instance().intZerarProduto, 15);
}

QString Orbo::Zerar_Fornece_str(const QString &strCodigoFornece)
{
    if (isBlank(strCodigoFornece))
        return {};
    return zeroFilled(strCodigoFornece, Session::instance().intZerarFornece, 10);
}

QString Orbo::Tirar_Espacos_str(const QString &strString, const QString &strTipoEspaco)
{
    if (isBlank(strString))
        return {};
    // Anything but exactly one character to remove leaves the text as it is.
    if (strTipoEspaco.size() != 1)
        return strString;
    QString result = strString;
    result.remove(strTipoEspaco.at(0));
    return result;
}

QString Orbo::Tirar_Letras_e_Substituir_str(const QString &strString, const QString &strTipoCaracter,
                                            const QString &strTipoCaracterSubstituir)
{
    if (isBlank(strString))
        return {};
    if (strTipoCaracter.size() != 1)
        return strString;
    QString result = strString;
    // The replacement may have any length; an empty one removes the character.
    result.replace(strTipoCaracter.at(0), strTipoCaracterSubstituir);
    return result;
}

QString Orbo::Tirar_Zeros_Esquerda_str(const QString &strString, const QString &strTipoCaracter)
{
    if (isBlank(strString))
        return {};
    if (strTipoCaracter.size() != 1)
        return strString;
    // Strips the leading run of the given character: with "0", "00120" becomes "120" and "000"
    // becomes empty.
    qsizetype first = 0;
    while (first < strString.size() && strString.at(first) == strTipoCaracter.at(0))
        ++first;
    return strString.mid(first);
}

QString Orbo::Tirar_Palavras_str(const QString &strString, const QString &strPalavra,
                                 const QString &strPalavraSubstituta)
{
    if (isBlank(strString))
        return {};
    const QString word = strPalavra.toUpper();
    const qsizetype length = strPalavra.size();
    // An empty word would match at every position without moving p, and the loop would never end.
    if (length == 0)
        return strString;
    QString result;
    result.reserve(strString.size());
    qsizetype p = 0;
    while (p < strString.size()) {
        // Compares without regard to case, from left to right. Inserted text is not searched
        // again: replacing "AA" by "b" in "aaa" gives "ba".
        if (p + length <= strString.size() && strString.mid(p, length).toUpper() == word) {
            result += strPalavraSubstituta;
            p += length;
        } else {
            result += strString.at(p);
            ++p;
        }
    }
    return result;
}

QString Orbo::TiraPontos(const QString &strContaCP)
{
    QString result = strContaCP.trimmed();
    result.remove(QLatin1Char('.'));
    return result;
}

} // namespace wk
