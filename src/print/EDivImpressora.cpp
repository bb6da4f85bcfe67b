// The helper class's members that print: they live in the printing layer,
// which the common helpers cannot reach.
#include "common/EDiv.h"

#include "print/CatalogoImpressoras.h"
#include "print/PrintControl.h"
#include "print/PrintUnits.h"

#include <QPageSize>
#include <QPrinterInfo>

#include <cmath>
#include <stdexcept>

namespace wk {

bool EDiv::GetPrinterSettings(const QString &szPrinterName, long hdc, short &PaperSize)
{
    Q_UNUSED(hdc);
    PaperSize = 0;
    if (szPrinterName.isEmpty() || !CatalogoImpressoras::Existe(szPrinterName))
        return false;
    const QPrinterInfo impressora = QPrinterInfo::printerInfo(szPrinterName);
    if (impressora.isNull())
        return false;
    PaperSize = short(impressora.defaultPageSize().windowsId());
    return true;
}

void EDiv::ImpCheques(float Alt_cm, float Comp_cm, Money SValor, long xValor, long yValor, const QString &sLocEmi,
                      long xLocEmi, long yLocEmi, const QString &sData, const QString &xData, const QString &yData,
                      long xExtenso, long yExtenso, const QString &sOrdem, long xOrdem, long yOrdem, short nVias,
                      const QString &NFont, bool FBold, short FSize)
{
    Cheque cheque;
    cheque.SValor = SValor;
    cheque.xValor = xValor;
    cheque.yValor = yValor;
    cheque.sLocEmi = sLocEmi;
    cheque.xLocEmi = xLocEmi;
    cheque.yLocEmi = yLocEmi;
    cheque.sData = sData;
    cheque.xData = xData;
    cheque.yData = yData;
    cheque.xExtenso = xExtenso;
    cheque.yExtenso = yExtenso;
    cheque.sOrdem = sOrdem;
    cheque.xOrdem = xOrdem;
    cheque.yOrdem = yOrdem;
    cheque.nVias = nVias;
    // Everything is worked out before the first page: a refused date,
    // position or amount prints nothing.
    const std::vector<ItemCheque> itens = ItensCheque(cheque);
    if (itens.empty())
        return;

    // The page: centimetres at 567 twips each, rounded half to even; no
    // margins, so positions count from the page's top-left corner.
    PrintControl folha;
    folha.setDocName(QStringLiteral("Cheques"));
    folha.setPaperWidth(std::nearbyint(double(Comp_cm) * 567));
    folha.setPaperHeight(std::nearbyint(double(Alt_cm) * 567));
    folha.setMarginLeft(0);
    folha.setMarginTop(0);
    folha.setMarginRight(0);
    folha.setMarginBottom(0);
    folha.startDoc();
    folha.setFont(PrintFont{NFont, double(FSize), FBold});
    folha.setTextAlign(PrintControl::LeftTop);
    int pagina = 1;
    for (const ItemCheque &item : itens) {
        if (item.pagina != pagina) {
            folha.newPage();
            pagina = item.pagina;
        }
        if (!item.texto.isEmpty())
            folha.textBox(item.texto, PrintUnits::mmToTwips(item.x), PrintUnits::mmToTwips(item.y), 0, 0);
    }
    folha.endDoc();
    if (!folha.printDoc())
        throw std::runtime_error(folha.lastError().toStdString());
}

} // namespace wk
