// PrintDoc_2004: drawing one item of a layout.
#include "print/layout/PrintDoc_2004.h"

#include "common/EDiv.h"
#include "data/Calculos.h"
#include "data/Orbo.h"
#include "platform/DateText.h"
#include "platform/Money.h"
#include "platform/NumberText.h"
#include "platform/db/Connection.h"
#include "print/PrintControl.h"
#include "print/cPrinter.h"
#include "print/layout/CodigoBarras.h"
#include "print/layout/ItemLayout.h"
#include "print/layout/SeccaoLayout.h"

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QTime>

#include <cmath>
#include <optional>
#include <stdexcept>

namespace wk {

namespace {

// One step of an item: a step that fails is skipped and the item goes on
// with what it has. True when the step ran through.
template <typename Passo>
bool passo(Passo &&fazer)
{
    try {
        fazer();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// A stored position moved by the footer's offset, kept to the positions'
// 16-bit range; nothing when the sum leaves it.
std::optional<int> desloca(int posicao, int deslocamento)
{
    const qint64 soma = qint64(posicao) + deslocamento;
    if (!SeccaoLayout::cabe16(soma))
        return std::nullopt;
    return int(soma);
}

// A year-first date ("yyyy-mm-dd", a time after it or not) day first
// ("dd-mm-yyyy", the time dropped); any other text unchanged.
QString dataDiaPrimeiro(const QString &texto)
{
    if (texto.size() < 10 || texto.at(4) != u'-' || texto.at(7) != u'-')
        return texto;
    const QDate data = DateText::fromStorage(texto.left(10));
    if (!data.isValid())
        return texto;
    const QString resto = texto.mid(10);
    if (!resto.trimmed().isEmpty()) {
        if (resto.at(0) != u' ' && resto.at(0) != u'T')
            return texto;
        const QString hora = resto.mid(1).trimmed();
        bool horaValida = false;
        for (const QString &forma : {QStringLiteral("h:mm:ss"), QStringLiteral("h:mm"),
                                     QStringLiteral("h:mm:ss.z"), QStringLiteral("h:mm:ss.zzz")})
            horaValida = horaValida || QTime::fromString(hora, forma).isValid();
        if (!horaValida)
            return texto;
    }
    return DateText::toScreen(data);
}

// A text placed by the item's `align` on line y: 0 left from x, 1 right
// against x, 2 centred between x - comprimento and x; any other nothing.
void colocaTexto(cPrinter &prt, const QString &texto, const ItemLayout &item, int y)
{
    switch (item.align) {
    case 0:
        prt.L(texto, y, item.x, item.comprimento);
        break;
    case 1:
        prt.r(texto, y, item.x, item.comprimento);
        break;
    case 2:
        prt.c(texto, y, item.x - item.comprimento, item.x);
        break;
    default:
        break;
    }
}

// A memo box: word-wrapped and justified from the top, its top 4 mm above
// line y, nlobs lines of 4 mm high and comprimento wide.
void caixaMemo(cPrinter &prt, const QString &texto, const ItemLayout &item, int y)
{
    prt.m(texto, y - 4, item.x, item.nlobs * 4.0, item.comprimento, PrintControl::JustTop);
}

// The amount of a number text; one beyond the amount's range fails the step.
Money valorExacto(const QString &texto)
{
    const std::optional<Money> valor = NumberText::parseMoney(texto);
    if (!valor)
        throw std::out_of_range("PrintDoc_2004: an amount out of range");
    return *valor;
}

// The number format of a field: only with both separators given; up to 4
// decimals through FDNum with the item's separators, 5 or more through
// Formata_Texto_Valor with the program's own.
QString formataNumero(const QString &texto, const ItemLayout &item, QString &Cambio, bool converte)
{
    if (item.sepmil.trimmed().isEmpty() || item.sepdec.trimmed().isEmpty())
        return texto;
    if (item.decimais <= 4) {
        Money valor = valorExacto(texto);
        if (converte)
            valor = Calculos::ConverteMoeda(valor, Cambio, QStringLiteral("-"));
        int decimais = item.decimais;
        return EDiv::FDNum(valor, decimais, 1, 3, item.sepmil, item.sepdec).trimmed();
    }
    QVariant valor = texto;
    if (converte) {
        const std::optional<double> convertido =
            Orbo::ConverteCambio_SEIS_Decimais(texto, Cambio, QStringLiteral("-"));
        valor = convertido ? QVariant(*convertido) : QVariant();
    }
    return Orbo::Formata_Texto_Valor(valor, item.decimais, true).trimmed();
}

// The bar code of a field: Code 128 of the value without its "[#]" mark, at
// most 100 characters, trimmed, as filled rectangles in black; the symbol
// is comprimento + 5 mm wide and the whole part of comprimento / 2, plus 2,
// mm high, its top on line y and, by `align`, its left edge (0), its right
// edge (1) or its middle (2) at x; any other `align` draws nothing.
void desenhaCodigoBarras(cPrinter &prt, const QString &valor, const ItemLayout &item, int y)
{
    const QString codigo = valor.mid(3, 100).trimmed();
    if (codigo.isEmpty())
        return;
    const float altura = std::floor(item.comprimento / 2) + 2;
    const float largura = item.comprimento + 5;
    const std::vector<QRectF> barras = CodigoBarras::Code128(codigo, largura, altura);
    if (barras.empty())
        return;
    double esquerda = 0;
    switch (item.align) {
    case 0:
        esquerda = item.x;
        break;
    case 1:
        esquerda = item.x - largura;
        break;
    case 2:
        esquerda = item.x - largura / 2.0;
        break;
    default:
        return;
    }
    passo([&] {
        prt.PFill(0, 5, 0, 0, 0);
        for (const QRectF &barra : barras)
            prt.pBox(y + barra.top(), esquerda + barra.left(), barra.width(), barra.height(), 0);
    });
    passo([&] { SeccaoLayout::preenchimentoTransparente(prt); });
}

// A drawing: its fill (SeccaoLayout::preenchimentoDesenho), then the box,
// line or circle with the item's pen width; the transparent default again.
void desenha(cPrinter &prt, const ItemLayout &item, int y1, int y2)
{
    SeccaoLayout::preenchimentoDesenho(prt, item);
    passo([&] {
        switch (item.drawtype) {
        case 1:
            prt.pBox(y1, item.x1, item.x2, y2, item.width, 0, 0);
            break;
        case 2:
            prt.pLine(y1, item.x1, y2, item.x2, item.width);
            break;
        case 0:
            prt.pCircle(y1, item.x1, item.raio, item.width);
            break;
        default:
            break;
        }
    });
    passo([&] { SeccaoLayout::preenchimentoTransparente(prt); });
}

// The picture of a picture item: the one stored in its row of PCampos (read
// by its ID), else the file named by `command`; a null picture when neither
// gives one.
QImage imagemDoItem(const ItemLayout &item)
{
    QImage imagem;
    passo([&] {
        const std::shared_ptr<Connection> &conn = Orbo::connPrincipal();
        if (!conn || !conn->isOpen())
            return;
        Recordset rs;
        if (!rs.open(*conn, QStringLiteral("SELECT Imagem FROM PCampos WHERE ID = ?"), {item.ID},
                     Recordset::Cursor::Static)
            || rs.isEOF())
            return;
        const QVariant dados = rs.value(QStringLiteral("Imagem"));
        if (!dados.isNull())
            imagem.loadFromData(dados.toByteArray());
    });
    if (imagem.isNull()) {
        const QString ficheiro = item.command.trimmed();
        if (!ficheiro.isEmpty())
            imagem.load(ficheiro);
    }
    return imagem;
}

// A field (not a bar code): the value text trimmed, its month marker and a
// year-first date rewritten; a memo (`memo`: the section's reading of obsc)
// as a memo box in the header and footer (lines A and B print theirs in a
// pass of their own); a number in words, or formatted and zero-tested; then
// placed by `align` on line y.
void imprimeCampo(const ItemLayout &item, const QString &valor, bool memo, cPrinter &prt, QString &Cambio,
                  PrintDoc_2004::Seccao seccao, int y)
{
    using Seccao = PrintDoc_2004::Seccao;
    const bool rodape = seccao == Seccao::Rodape;
    QString texto = dataDiaPrimeiro(SeccaoLayout::marcaMes(valor.trimmed()));

    if (memo) {
        if (seccao == Seccao::LinhasA || seccao == Seccao::LinhasB)
            return;
        // The footer prints the field text, the header the value as read.
        const QString textoMemo = rodape ? texto : valor;
        if (!textoMemo.trimmed().isEmpty())
            caixaMemo(prt, textoMemo, item, y);
        return;
    }

    bool numero = false;
    NumberText::parse(texto, &numero);
    bool zero = false;
    if (numero) {
        // The footer reads convcamb as text: a number other than 0 converts.
        bool converte = item.convcamb != 0;
        if (rodape) {
            bool ok = false;
            const double convcamb = NumberText::parse(item.convcambTexto, &ok);
            converte = ok && convcamb != 0;
        }
        // An amount in words (never in lines B, which format it as a number).
        if (item.extenso == 1 && seccao != Seccao::LinhasB) {
            QString palavras;
            passo([&] { palavras = SeccaoLayout::extenso(valorExacto(texto), converte, Cambio); });
            if (!palavras.trimmed().isEmpty())
                caixaMemo(prt, palavras, item, y);
            return;
        }
        zero = item.NaoImpSeValorIgualZero == 1;
        passo([&] { texto = formataNumero(texto, item, Cambio, converte); });
    }
    if (zero && Orbo::TextoParaNumero(texto, QStringLiteral(","), QStringLiteral(".")) == 0)
        return;
    colocaTexto(prt, texto, item, y);
}

} // namespace

QString PrintDoc_2004::TextoValor(const Recordset &valores, const QString &coluna)
{
    if (!valores.isOpen() || valores.isEOF() || valores.isBOF() || !valores.hasField(coluna))
        return {};
    const QVariant v = valores.value(coluna);
    if (v.isNull() || !v.isValid())
        return {};
    if (v.userType() == qMetaTypeId<Money>())
        return v.value<Money>().toString();
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float:
        // Plain decimal text, never an exponent.
        return QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest);
    default:
        return v.toString();
    }
}

bool PrintDoc_2004::IntToBoolItem(int valor, const ItemLayout &item, const char *coluna)
{
    if (valor == 0 || valor == 1)
        return valor == 1;
    const QString chave = QString::number(item.ID) + u'/' + QString::fromLatin1(coluna);
    if (m_avisosIntToBool.contains(chave))
        return false;
    m_avisosIntToBool.insert(chave);
    return EDiv::IntToBool(valor);
}

void PrintDoc_2004::ImprimeItem(const ItemLayout &item, const Recordset &valores, cPrinter &prt, QString &Cambio,
                                const Colocacao &onde)
{
    try {
        if (!IntToBoolItem(item.enabled, item, "enabled"))
            return;
        passo([&] { SeccaoLayout::preenchimentoTransparente(prt); });
        passo([&] { prt.PFont(item.fname, item.fsize, item.fbold, item.fitalic, item.funderline); });
        passo([&] { prt.PColor(qint32(item.fcolor)); });

        const bool linhas = onde.seccao == Seccao::LinhasA || onde.seccao == Seccao::LinhasB;
        const bool rodape = onde.seccao == Seccao::Rodape;
        const int deslocamento = rodape ? onde.deslocamento : 0;
        // The line of texts, fields, pictures and specials; bar codes stand
        // 3 mm above a line section's line.
        const std::optional<int> y = linhas ? std::optional<int>(onde.linha) : desloca(item.y, deslocamento);
        const int tipo = item.tipo == -1 ? 5 : item.tipo;

        switch (tipo) {
        case 0:
            if (y)
                colocaTexto(prt, item.fieldid, item, *y);
            break;
        case 1: {
            if (!y)
                break;
            const QString valor = TextoValor(valores, item.colunaValor());
            if (item.fieldid.startsWith(QLatin1String("'[#]"))) {
                desenhaCodigoBarras(prt, valor, item, linhas ? *y - 3 : *y);
                break;
            }
            // Lines A and B read obsc as 1 or 0, the others as a Boolean.
            const bool memo = linhas ? IntToBoolItem(item.obsc, item, "obsc") : item.obsc != 0;
            imprimeCampo(item, valor, memo, prt, Cambio, onde.seccao, *y);
            break;
        }
        case 2: {
            // Lines A draw their drawings in a pass of their own; lines B at
            // the stored places; the footer moves a drawing's start down, and
            // a line's end with it.
            if (onde.seccao == Seccao::LinhasA)
                break;
            const std::optional<int> y1 = desloca(item.y1, deslocamento);
            const std::optional<int> y2 = item.drawtype == 2 ? desloca(item.y2, deslocamento) : item.y2;
            if (y1 && y2)
                desenha(prt, item, *y1, *y2);
            break;
        }
        case 4: {
            if (!y)
                break;
            const QImage imagem = imagemDoItem(item);
            if (imagem.isNull())
                break;
            qint16 numero = prt.PNewImg(imagem);
            prt.PDrawImg(numero, *y, item.x, {}, {}, 0);
            break;
        }
        case 5: {
            QString texto;
            if (item.special == 0)
                texto = DateText::toScreen(QDate::currentDate());
            else if (item.special == 1)
                texto = QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
            else if (item.special == 2 && prt.VSPrinter())
                texto = QString::number(prt.VSPrinter()->currentPage());
            if (y)
                colocaTexto(prt, texto, item, *y);
            break;
        }
        default:
            break;
        }
    } catch (const std::exception &) {
        // An item never fails to its section.
    }
}

} // namespace wk
