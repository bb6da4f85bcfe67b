#include "app/FormDataStatements.h"

#include "agency/MovNaviosData.h"
#include "agency/MovNaviosLancData.h"
#include "agency/MovNaviosOBSData.h"
#include "agency/NavlorConfigData.h"
#include "agency/NavlorTiposData.h"
#include "dialogs/TabelaComumDados.h"
#include "pricing/ProdutosEquivalentesDados.h"

#include <QStringList>

namespace wk {

QList<FormDataStatements::Statement> FormDataStatements::all(const SqlDialect &dialect)
{
    const QList<std::pair<QString, QStringList>> owners{
        {QStringLiteral("MovNaviosData"), MovNaviosData::Instrucoes(dialect)},
        {QStringLiteral("MovNaviosLancData"), MovNaviosLancData::Instrucoes(dialect)},
        {QStringLiteral("MovNaviosOBSData"), MovNaviosOBSData::Instrucoes(dialect)},
        {QStringLiteral("NavlorConfigData"), NavlorConfigData::Instrucoes()},
        {QStringLiteral("NavlorTiposData"), NavlorTiposData::Instrucoes()},
        {QStringLiteral("TabelaComumDados"), TabelaComumDados::Instrucoes()},
        {QStringLiteral("ProdutosEquivalentesDados"), ProdutosEquivalentesDados::Instrucoes()},
    };
    QList<Statement> statements;
    for (const auto &[owner, texts] : owners) {
        for (const QString &sql : texts)
            statements.append({owner, sql});
    }
    return statements;
}

} // namespace wk
