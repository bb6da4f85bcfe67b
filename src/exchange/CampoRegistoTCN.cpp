// The exchange record's field formatter.
#include "common/EDiv.h"
#include "exchange/CampoRegistoError.h"
#include "exchange/CampoRegistoTCN.h"
#include "platform/Ansi.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>

namespace wk {

namespace {

// A character the record carries as it is: ASCII and the Latin-1 letters,
// which Windows-1252 holds at their own code.
inline bool mesmoNoRegisto(char16_t u)
{
    return u < 0x80 || (u >= 0xA0 && u <= 0xFF);
}

// A blank of a left-aligned field once its line breaks are spaces.
inline bool brancoCampo(QChar c)
{
    return c == u' ' || c == u'\r' || c == u'\n';
}

} // namespace

QString CampoRegistoTCN::TextoRegisto_str(const QString &texto)
{
    const QChar *const dados = texto.constData();
    const qsizetype n = texto.size();
    qsizetype i = 0;
    while (i < n && mesmoNoRegisto(dados[i].unicode()))
        ++i;
    // Most texts have nothing to change: the same text, shared.
    if (i == n)
        return texto;
    QString registo;
    registo.reserve(n);
    registo.append(dados, i);
    for (; i < n; ++i) {
        const QChar c = dados[i];
        if (c.isHighSurrogate() && i + 1 < n && dados[i + 1].isLowSurrogate()) {
            registo += u'?';
            ++i;
        } else if (c.isSurrogate()) {
            registo += u'?';
        } else {
            // The character the record's byte stands for: itself, or "?".
            registo += Ansi::charOf(Ansi::byteOf(c));
        }
    }
    return registo;
}

QString CampoRegistoTCN::TextoValor_str(const QVariant &valor)
{
    if (valor.isNull() || !valor.isValid())
        return QString();
    const int tipo = valor.metaType().id();
    if (tipo == qMetaTypeId<Money>())
        return EDiv::CurToSQL(valor.value<Money>());
    switch (tipo) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(valor.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("dd-MM-yyyy"));
    case QMetaType::QDateTime:
        return valor.toDateTime().toString(QStringLiteral("dd-MM-yyyy hh:mm:ss"));
    default:
        return valor.toString();
    }
}

QString CampoRegistoTCN::NumeroLinha_str(Money valor, int decimais)
{
    return EDiv::FDNumTexto(valor, decimais, QStringLiteral(","), QStringLiteral(".")).trimmed();
}

qsizetype CampoRegistoTCN::EscreveCampo(QChar *destino, const QString &texto, int largura, QChar alinhamento,
                                        QString *limpo)
{
    const char16_t codigo = alinhamento == u'e' ? u'E' : alinhamento == u'd' ? u'D' : alinhamento.unicode();
    if (codigo != u'E' && codigo != u'D')
        return 0;
    const qsizetype campo = qMax(largura, 0);
    // The text as the record carries it, copied only when it changes.
    const QChar *dados = texto.constData();
    qsizetype fim = texto.size();
    QString mudado;
    if (std::find_if(dados, dados + fim, [](QChar c) { return !mesmoNoRegisto(c.unicode()); }) != dados + fim) {
        mudado = TextoRegisto_str(texto);
        dados = mudado.constData();
        fim = mudado.size();
    }
    // Trimmed of spaces only: a tab or a line break at an end stays.
    qsizetype inicio = 0;
    while (inicio < fim && dados[inicio] == u' ')
        ++inicio;
    while (fim > inicio && dados[fim - 1] == u' ')
        --fim;

    if (codigo == u'D') {
        const qsizetype n = fim - inicio;
        if (n > campo)
            throw CampoRegistoError(QString(dados + inicio, n), largura);
        std::fill_n(destino, campo - n, QChar(u' '));
        std::copy(dados + inicio, dados + fim, destino + (campo - n));
        return campo;
    }

    // Cut to the width; each line break is a space, and the spaces that
    // leaves at the ends go too.
    fim = qMin(fim, inicio + campo);
    if (limpo) {
        *limpo = QString(dados + inicio, fim - inicio);
        limpo->replace(u'\r', u' ').replace(u'\n', u' ');
    }
    while (inicio < fim && brancoCampo(dados[inicio]))
        ++inicio;
    while (fim > inicio && brancoCampo(dados[fim - 1]))
        --fim;
    QChar *p = destino;
    for (qsizetype i = inicio; i < fim; ++i) {
        const QChar c = dados[i];
        *p++ = (c == u'\r' || c == u'\n') ? QChar(u' ') : c;
    }
    std::fill(p, destino + campo, QChar(u' '));
    return campo;
}

void CampoRegistoTCN::AcrescentaCampo(QString &linha, const QString &texto, int largura, QChar alinhamento,
                                      QString *limpo)
{
    const qsizetype antes = linha.size();
    linha.resize(antes + qMax(largura, 0));
    qsizetype escritos = 0;
    try {
        escritos = EscreveCampo(linha.data() + antes, texto, largura, alinhamento, limpo);
    } catch (...) {
        linha.resize(antes);
        throw;
    }
    linha.resize(antes + escritos);
}

QString CampoRegistoTCN::FormataCampo_str(QVariant &valor, int largura, QString &alinhamento)
{
    alinhamento = alinhamento.toUpper();
    if (valor.isNull() || !valor.isValid())
        valor = QString();
    if (alinhamento != u"E" && alinhamento != u"D")
        return QString();
    QString campo;
    campo.reserve(qMax(largura, 0));
    if (alinhamento == u"E") {
        QString limpo;
        AcrescentaCampo(campo, TextoValor_str(valor), largura, u'E', &limpo);
        valor = limpo;
    } else {
        AcrescentaCampo(campo, TextoValor_str(valor), largura, u'D');
    }
    return campo;
}

QString CampoRegistoTCN::FormataCampo_str(const QVariant &valor, int largura, const QString &alinhamento)
{
    QVariant copia = valor;
    QString codigo = alinhamento;
    return FormataCampo_str(copia, largura, codigo);
}

} // namespace wk
