// PrintDoc_2004: drawing one item of a layout.
#include "print/layout/PrintDoc_2004.h"

#include "common/EDiv.h"
#include "platform/Money.h"
#include "print/cPrinter.h"
#include "print/layout/ItemLayout.h"

#include <QDateTime>

namespace wk {

QString PrintDoc_2004::TextoValor(const Recordset &valores, const QString &coluna)
{
    if (!valores.isOpen() || valores.isEOF() || valores.isBOF() || !valores.hasField(coluna))
        return {};
    const QVariant v = valores.value(coluna);
    if (v.isNull() || !v.isValid())
        return {};
    if (v.canConvert<Money>() && v.userType() == qMetaTypeId<Money>())
        return v.value<Money>().toString();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return v.toString();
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

// (Being completed: for now the texts and fields placed by align.)
void PrintDoc_2004::ImprimeItem(const ItemLayout &item, const Recordset &valores, cPrinter &prt, QString &Cambio,
                                const Colocacao &onde)
{
    Q_UNUSED(Cambio)
    if (!IntToBoolItem(item.enabled, item, "enabled"))
        return;
    QString texto;
    if (item.tipo == 0)
        texto = item.fieldid;
    else if (item.tipo == 1)
        texto = TextoValor(valores, item.colunaValor()).trimmed();
    else
        return;
    int y = item.y;
    if (onde.seccao == Seccao::LinhasA || onde.seccao == Seccao::LinhasB)
        y = onde.linha;
    else if (onde.seccao == Seccao::Rodape)
        y += onde.deslocamento;
    prt.PFont(item.fname, item.fsize, item.fbold, item.fitalic, item.funderline);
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

} // namespace wk
