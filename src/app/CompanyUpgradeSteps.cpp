#include "app/CompanyUpgradeSteps.h"

#include "app/CompanySchema.h"
#include "platform/Money.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "print/layout/LayoutsIniciais.h"

#include <algorithm>

namespace wk {

namespace {

std::optional<QList<CompanyUpgradeStep>> &installedSteps()
{
    static std::optional<QList<CompanyUpgradeStep>> steps;
    return steps;
}

} // namespace

// The program's steps, each with the next number and the version of the
// program that brings it, for instance:
//
//   {1, CompanySchema::versionText(1, 1, 0), QStringLiteral("Observações passam de Navios.Obs para Navios.Observacoes"),
//    [](Connection &c) { return c.execute(QStringLiteral("UPDATE Navios SET Observacoes = Obs")); }},
//
// A step runs after the declared tables and columns have been added, so it
// may copy into a new column; a column it empties stays (columns are never
// dropped). Values from outside go in as bound parameters.
QList<CompanyUpgradeStep> CompanyUpgradeSteps::programSteps()
{
    return {
        {1, CompanySchema::versionText(1, 0, 3), QStringLiteral("Câmbio da moeda da empresa em Cambios"),
         [](Connection &c) {
             const QString currency = QString::fromLatin1(CompanySchema::kCurrencyCode);
             const QVariant found = c.scalar(QStringLiteral("SELECT COUNT(*) FROM Cambios WHERE Codigo = ?"), {currency});
             if (!found.isValid())
                 return false;
             if (found.toLongLong() > 0)
                 return true;
             return c.execute(QStringLiteral("INSERT INTO Cambios (Codigo, Abreviatura, Valor) VALUES (?, ?, ?)"),
                              {currency, QString::fromLatin1(CompanySchema::kCurrencyAbbreviation),
                               QVariant::fromValue(Money(1))});
         }},
        // The first companies kept the currency's abbreviation in the
        // parameters, which no currency box of one character can hold: an
        // empty box then took "EUR" and was refused. Only a value that is
        // exactly "EUR" (letter case counting, no blanks) changes.
        {2, CompanySchema::versionText(1, 0, 12), QStringLiteral("Moedas dos parâmetros passam de EUR para E"),
         [](Connection &c) {
             const QString abbreviation = QString::fromLatin1(CompanySchema::kCurrencyAbbreviation);
             const QString currency = QString::fromLatin1(CompanySchema::kCurrencyCode);
             struct Change
             {
                 qint64 row;
                 QString column;
             };
             QList<Change> changes;
             {
                 Recordset rs;
                 if (!rs.open(c, QStringLiteral("SELECT NumRegisto, cambiodef, cambioeuro FROM ParamGeral")))
                     return false;
                 for (; !rs.isEOF(); rs.moveNext()) {
                     for (const QString &column : {QStringLiteral("cambiodef"), QStringLiteral("cambioeuro")}) {
                         if (rs.text(column) == abbreviation)
                             changes.append({rs.toLong(QStringLiteral("NumRegisto")), column});
                     }
                 }
                 if (rs.lastError()) {
                     c.setError(rs.lastError());
                     return false;
                 }
             }
             for (const Change &change : changes) {
                 // The column is one of the two names above, never a value read.
                 if (!c.execute(QStringLiteral("UPDATE ParamGeral SET %1 = ? WHERE NumRegisto = ?").arg(change.column),
                                {currency, change.row}))
                     return false;
             }
             return true;
         }},
        // The provisions guide's layout joined the guide's client with an
        // inner join, so a guide whose client was deleted printed nothing. A
        // company whose "03" still joins as it came (the text exactly, letter
        // case counting) gets the starting layout's joins; one the company
        // changed is its own and stays.
        {3, CompanySchema::versionText(1, 0, 15),
         QStringLiteral("Layout 03 imprime as guias cujo cliente foi eliminado"),
         [](Connection &c) {
             const QString codigo = QStringLiteral("03");
             const QString antigas = QStringLiteral(
                 "INNER JOIN MovGeneros ON MovGeneros.Numero = MovProGeneros.Numero "
                 "INNER JOIN GenerosClientes ON GenerosClientes.Codigo = MovGeneros.Cliente");
             QString erro;
             const std::optional<LayoutsIniciais::Layout> inicial = LayoutsIniciais::inicial(codigo, &erro);
             const QString novas =
                 inicial ? inicial->documento.value(QStringLiteral("ligacoes")).toString() : QString();
             if (novas.isEmpty()) {
                 c.setError(ErrorInfo(ErrorInfo::kItemNotFound, erro));
                 return false;
             }
             QList<qint64> comoVeio;
             {
                 Recordset rs;
                 if (!rs.open(c, QStringLiteral("SELECT Record, ligacoes FROM PDocumentos WHERE Codigo = ?"), {codigo}))
                     return false;
                 for (; !rs.isEOF(); rs.moveNext()) {
                     if (rs.text(QStringLiteral("ligacoes")) == antigas)
                         comoVeio << rs.toLong(QStringLiteral("Record"));
                 }
                 if (rs.lastError()) {
                     c.setError(rs.lastError());
                     return false;
                 }
             }
             for (const qint64 record : comoVeio) {
                 if (!c.execute(QStringLiteral("UPDATE PDocumentos SET ligacoes = ? WHERE Record = ?"),
                                {novas, record}))
                     return false;
             }
             return true;
         }},
        // The agency document's layout printed the shipowner's name and
        // address as his record has them at the print, not those the closing
        // stored with the customer document (a further address chosen there,
        // a name changed since). A company whose "01" is still exactly the
        // one the programs up to 1.0.22 gave (its row and every item, letter
        // case counting) gets the starting one; one the company changed in
        // any way is its own and stays.
        {4, CompanySchema::versionText(1, 0, 23),
         QStringLiteral("Layout 01 imprime o nome e a morada guardados com o documento"),
         [](Connection &c) {
             const QString codigo = QStringLiteral("01");
             QString erro;
             const std::optional<LayoutsIniciais::Layout> veio =
                 LayoutsIniciais::anterior(codigo, QStringLiteral("1.0.22"), &erro);
             const std::optional<LayoutsIniciais::Layout> inicial =
                 veio ? LayoutsIniciais::inicial(codigo, &erro) : std::nullopt;
             if (!inicial) {
                 c.setError(ErrorInfo(ErrorInfo::kItemNotFound, erro));
                 return false;
             }
             const std::optional<bool> comoVeio = LayoutsIniciais::guardadoComo(c, *veio);
             if (!comoVeio)
                 return false;
             return !*comoVeio || LayoutsIniciais::substitui(c, *inicial);
         }},
    };
}

QList<CompanyUpgradeStep> CompanyUpgradeSteps::steps()
{
    QList<CompanyUpgradeStep> steps = installedSteps() ? *installedSteps() : programSteps();
    std::stable_sort(steps.begin(), steps.end(),
                     [](const CompanyUpgradeStep &a, const CompanyUpgradeStep &b) { return a.number < b.number; });
    return steps;
}

void CompanyUpgradeSteps::setSteps(std::optional<QList<CompanyUpgradeStep>> steps)
{
    installedSteps() = std::move(steps);
}

} // namespace wk
