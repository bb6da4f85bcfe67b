/*
 * Gives the sections of a layout print their common steps: a section opens the layout row, reads
 * its items, turns columns of the row into positions, then sets the fill and draws its memo boxes.
 * A failed read comes back as a recordset that is not open or as an empty list, not as an error.
 * Nothing is kept here between calls, but the font and fill set on the printer carry over, so the
 * font must be set before a memo is measured.
 */
#include "print/layout/SeccaoLayout.h"

#include "common/EDiv.h"
#include "data/Calculos.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "print/PrintControl.h"
#include "print/cPrinter.h"

#include <cmath>
#include <exception>
#include <limits>

namespace wk {

namespace {

const QString kMarcaMes = QStringLiteral("[£]");

// The main connection when it is open.
Connection *principal()
{
    const std::shared_ptr<Connection> &conn = Orbo::connPrincipal();
    // A closed connection counts as none, so callers need a single null test.
    return conn && conn->isOpen() ? conn.get() : nullptr;
}

} // namespace

Recordset SeccaoLayout::abreLayout(const QString &strConfig)
{
    Recordset layout;
    if (Connection *conn = principal())
        layout.open(*conn, QStringLiteral("SELECT * FROM PDocumentos WHERE Codigo = ?"), {strConfig},
                    Recordset::Cursor::Static);
    return layout;
}

QList<ItemLayout> SeccaoLayout::leItens(const QString &sql, const QVariantList &params)
{
    QList<ItemLayout> itens;
    Connection *conn = principal();
    Recordset rs;
    if (!conn || !rs.open(*conn, sql, params, Recordset::Cursor::Static))
        return itens;
    while (!rs.isEOF()) {
        itens.append(ItemLayout::le(rs));
        if (!rs.moveNext())
            break;
    }
    return itens;
}

bool SeccaoLayout::inteiro16(const Recordset &layout, const char *coluna, int &valor)
{
    valor = 0;
    const QString nome = QString::fromLatin1(coluna);
    if (!layout.isOpen() || layout.isEOF() || layout.isBOF() || !layout.hasField(nome))
        return false;
    const QVariant v = layout.value(nome);
    if (!v.isValid() || v.isNull())
        return false;
    bool ok = false;
    // Reading through text accepts numeric and text columns alike; "12,5" with a comma fails.
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return false;
    // Under the default rounding mode 12.5 gives 12 and 13.5 gives 14. The range is tested after
    // rounding, so 32767.4 passes and 32767.5 does not.
    const double inteiro = std::nearbyint(d);
    if (inteiro < std::numeric_limits<qint16>::min() || inteiro > std::numeric_limits<qint16>::max())
        return false;
    valor = int(inteiro);
    return true;
}

bool SeccaoLayout::cabe16(qint64 valor)
{
    return valor >= std::numeric_limits<qint16>::min() && valor <= std::numeric_limits<qint16>::max();
}

void SeccaoLayout::poe16(int &alvo, qint64 valor)
{
    // Callers add in 64 bits, so the sum is exact when tested: 32760 + 10 leaves alvo at 32760,
    // with no signal.
    if (cabe16(valor))
        alvo = int(valor);
}

void SeccaoLayout::preenchimentoTransparente(cPrinter &prt)
{
    prt.PFill(1, 0, 16777215, 0, 0.1);
}

void SeccaoLayout::preenchimentoDesenho(cPrinter &prt, const ItemLayout &item)
{
    // Resetting first makes the early returns below leave no fill instead of the previous
    // drawing's colour.
    try {
        preenchimentoTransparente(prt);
    } catch (const std::exception &) {
    }
    const QString cor = item.ColorDesenho.trimmed();
    if (cor.isEmpty() || cor == QLatin1String("16777215"))
        return;
    bool ok = false;
    const qint32 numero = cor.toInt(&ok);
    if (!ok)
        return;
    try {
        prt.PFill(0, 0, numero, 0, 0.1);
    } catch (const std::exception &) {
    }
}

QString SeccaoLayout::extenso(Money quantia, bool converte, QString &Cambio)
{
    try {
        // A failed conversion skips the words too, so the unconverted amount is not printed in its
        // place.
        if (converte)
            quantia = Calculos::ConverteMoeda(quantia, Cambio, QStringLiteral("-"));
        return EDiv::Extenso(quantia, Cambio);
    } catch (const std::exception &) {
        return {};
    }
}

QString SeccaoLayout::marcaMes(const QString &texto)
{
    // "Dia [£]12/24" takes "12/" after the marker, reads 12 and drops the rest of the text.
    const qsizetype pos = texto.indexOf(kMarcaMes);
    if (pos < 0)
        return texto;
    // The number as Val reads it: blanks skipped, a sign, then digits.
    QString resto = texto.mid(pos + kMarcaMes.size(), 3);
    resto.remove(u' ');
    resto.remove(u'\t');
    qsizetype i = 0;
    bool negativo = false;
    if (i < resto.size() && (resto.at(i) == u'-' || resto.at(i) == u'+'))
        negativo = resto.at(i++) == u'-';
    int mes = 0;
    // Three characters keep mes at 999 or less; without digits it stays 0.
    while (i < resto.size() && resto.at(i).isDigit() && resto.at(i).unicode() < 128)
        mes = mes * 10 + (resto.at(i++).unicode() - u'0');
    return texto.left(pos) + EDiv::Meses(negativo ? -mes : mes, true);
}

float SeccaoLayout::alturaMemo(cPrinter &prt, const QString &texto, int linhas)
{
    const PrintControl *vp = prt.VSPrinter();
    if (!vp)
        return 0;
    float altura = cPrinter::ConvertTWmm(vp->textHeight(texto.trimmed().left(1)));
    altura = altura * float(linhas);
    // A 5 mm character and 4 lines give 20, then 22 mm.
    return altura + altura * 10 / 100;
}

qint32 SeccaoLayout::imprimeMemo(cPrinter &prt, const QString &texto, int topo, int x, float altura,
                                 float largura, int alinhamento)
{
    return prt.m(texto, topo, x, double(altura), double(largura), alinhamento, false, std::nullopt, true, true);
}

} // namespace wk
