/*
 * Lists the printers and picks the one the program prints to. Names and default come from Qt
 * unless setCatalogo has installed functions in the shared static. The printer stored in the
 * settings wins while it is still listed; otherwise the default is returned.
 */
#include "print/CatalogoImpressoras.h"

#include "platform/SettingsStore.h"

#include <QPrinterInfo>

namespace wk {

const QString CatalogoImpressoras::kSeccao = QStringLiteral("Impressoras");
const QString CatalogoImpressoras::kChave = QStringLiteral("Padrao");
const QString CatalogoImpressoras::kSemImpressoras = QStringLiteral("Não há nenhuma impressora instalada.");

namespace {

struct Catalogo
{
    std::function<QStringList()> nomes;
    std::function<QString()> padrao;
};

Catalogo &catalogo()
{
    static Catalogo instalado;
    return instalado;
}

} // namespace

QStringList CatalogoImpressoras::Nomes()
{
    if (catalogo().nomes)
        return catalogo().nomes();
    return QPrinterInfo::availablePrinterNames();
}

QString CatalogoImpressoras::PadraoDoSistema()
{
    // Tests nomes, not padrao, so list and default share one source: with nomes alone installed
    // the default is empty, not Qt's.
    if (catalogo().nomes)
        return catalogo().padrao ? catalogo().padrao() : QString();
    return QPrinterInfo::defaultPrinterName();
}

bool CatalogoImpressoras::Existe(const QString &strNome)
{
    return !strNome.isEmpty() && Nomes().contains(strNome, Qt::CaseSensitive);
}

QString CatalogoImpressoras::ImpressoraDoPrograma()
{
    const QString propria = SettingsStore::value(SettingsStore::kProgramArea, kSeccao, kChave);
    // Trimmed only to detect a blank setting; the lookup uses the name exactly as stored.
    if (!propria.trimmed().isEmpty() && Existe(propria))
        return propria;
    return PadraoDoSistema();
}

void CatalogoImpressoras::setCatalogo(std::function<QStringList()> nomes, std::function<QString()> padrao)
{
    // An empty nomes brings Qt's printers back, even if padrao is set.
    catalogo().nomes = std::move(nomes);
    catalogo().padrao = std::move(padrao);
}

} // namespace wk
