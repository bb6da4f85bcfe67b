/*
 * Does the date arithmetic of eight recurring periods, from daily to yearly, and a few operations
 * on directories and paths. The period functions share one table of codes, searched in any letter
 * case. Dates arrive as text: a blank one gets a fixed answer, while text that must be read and is
 * no date throws std::invalid_argument. The path functions only cut text, except the one that
 * creates a directory on disk. Nothing is kept between calls.
 */
#include "data/Orbo.h"

#include "common/DateReader.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <stdexcept>

namespace wk {

namespace {

struct Periodicidade
{
    const char *codigo;
    const char16_t *legenda;
    int diasSemData; // one period's days when no date is given
};

// A new row also needs its own branch in Periodicidade_Dias and in the function that follows it:
// both treat a code they don't test for as ANO.
const Periodicidade kPeriodicidades[] = {
    {"DIA", u"Diário", 1},
    {"SEMANA", u"Semanal", 7},
    {"QUINZE", u"Quinzenal", 15},
    {"MES", u"Mensal", 30},
    {"TRIMESTRE", u"Trimestral", 90},
    {"QUADRIMESTRE", u"Quadrimestral", 120},
    {"SEMESTRE", u"Semestral", 182},
    {"ANO", u"Anual", 364},
};

// The pointer leads into the static table, so nobody frees it; an unknown code gives null.
const Periodicidade *periodicidade(const QString &codigo)
{
    const QString chave = codigo.toUpper();
    for (const Periodicidade &p : kPeriodicidades)
        if (chave == QLatin1String(p.codigo))
            return &p;
    return nullptr;
}

QDate data(const QString &texto)
{
    const QDate d = DateReader::read(texto);
    if (!d.isValid())
        throw std::invalid_argument("Periodicidade: o texto não é uma data");
    return d;
}

bool branco(const QString &texto) { return texto.trimmed().isEmpty(); }

// The Sunday that starts the week of the date.
QDate domingoDaSemana(const QDate &d) { return d.addDays(-(d.dayOfWeek() % 7)); }

// Halves and the other divisions rounded to the nearest whole number, halves
// to the even one.
long dividido(long valor, int divisor) { return long(std::nearbyint(double(valor) / divisor)); }

} // namespace

// Gives DIA:Diário;SEMANA:Semanal; and so on in table order, with a semicolon after the last pair
// too.
QString Orbo::Periodicidade_Lista()
{
    QString lista;
    for (const Periodicidade &p : kPeriodicidades)
        lista += QLatin1String(p.codigo) + u':' + QString::fromUtf16(p.legenda) + u';';
    return lista;
}

long Orbo::Periodicidade_Dias(const QString &strTipoPeriodicidade, const QString &strDataInicial,
                              const QString &strDataFinal)
{
    if (branco(strDataInicial) || branco(strDataFinal))
        return 0;
    // Looked up before the dates are read, so an unknown code gives 0 even when a date is
    // unreadable.
    const Periodicidade *p = periodicidade(strTipoPeriodicidade);
    if (!p)
        return 0;
    const QDate inicial = data(strDataInicial);
    const QDate final_ = data(strDataFinal);
    // Counts calendar months and ignores the day: 31 January to 1 February is 1.
    const long meses = (final_.year() - inicial.year()) * 12L + (final_.month() - inicial.month());
    // Counts the Sundays crossed, not blocks of seven days: a Saturday to the next day is 1, a
    // Sunday to the Saturday after it is 0.
    const long semanas = long(domingoDaSemana(inicial).daysTo(domingoDaSemana(final_)) / 7);
    const QLatin1String codigo(p->codigo);
    // Both ends count, so the same date twice gives 1; MES likewise counts both the first and the
    // last month.
    if (codigo == QLatin1String("DIA"))
        return long(inicial.daysTo(final_)) + 1;
    if (codigo == QLatin1String("SEMANA"))
        return semanas;
    // 3 weeks make 1.5 and give 2; 5 weeks make 2.5 and also give 2, the even neighbour.
    if (codigo == QLatin1String("QUINZE"))
        return dividido(semanas, 2);
    if (codigo == QLatin1String("MES"))
        return meses + 1;
    if (codigo == QLatin1String("TRIMESTRE"))
        return dividido(meses, 3);
    if (codigo == QLatin1String("QUADRIMESTRE"))
        return dividido(meses, 4);
    if (codigo == QLatin1String("SEMESTRE"))
        return dividido(meses, 6);
    return final_.year() - inicial.year(); // ANO
}

long Orbo::Periodicidade_Salta_Dias_por_Tipo_Peiodicidade(const QString &strTipoPeriodicidade,
                                                          const QString &strData)
{
    const Periodicidade *p = periodicidade(strTipoPeriodicidade);
    if (branco(strData))
        return p ? p->diasSemData : 0;
    const QDate inicio = data(strData);
    // With a date given, an unknown code throws; with a blank date it gave 0 above.
    if (!p)
        throw std::invalid_argument("Periodicidade: código desconhecido");
    const QLatin1String codigo(p->codigo);
    QDate fim;
    if (codigo == QLatin1String("DIA"))
        fim = inicio.addDays(1);
    else if (codigo == QLatin1String("SEMANA"))
        fim = inicio.addDays(7);
    else if (codigo == QLatin1String("QUINZE"))
        fim = inicio.addDays(14);
    else if (codigo == QLatin1String("MES"))
        fim = inicio.addMonths(1);
    else if (codigo == QLatin1String("TRIMESTRE"))
        fim = inicio.addMonths(3);
    else if (codigo == QLatin1String("QUADRIMESTRE"))
        fim = inicio.addMonths(4);
    else if (codigo == QLatin1String("SEMESTRE"))
        fim = inicio.addMonths(6);
    else
        fim = inicio.addYears(1);
    // The real length from that date: MES from 31 January 2023 ends on 28 February, 28 days.
    return long(inicio.daysTo(fim));
}

bool Orbo::Cria_Directorio(const QString &strCaminho_Directorio)
{
    if (branco(strCaminho_Directorio))
        return false;
    const QFileInfo entrada(strCaminho_Directorio);
    // exists() follows a link to its target, so a link whose target is gone is caught only by
    // isSymLink().
    if (entrada.exists() || entrada.isSymLink())
        return false;
    // Creates just the last level; the parent directory must already exist.
    return QDir().mkdir(strCaminho_Directorio);
}

QString Orbo::Nome_do_Ficheiro_str(const QString &strCaminhoCompleto)
{
    if (branco(strCaminhoCompleto))
        return strCaminhoCompleto;
    // With no slash lastIndexOf gives -1, so the cut starts at 0 and the whole text returns.
    return strCaminhoCompleto.mid(strCaminhoCompleto.lastIndexOf(u'/') + 1);
}

QString Orbo::Directorio_Actual(const QString &strCaminho_Completo, const QString &strSeparador_)
{
    if (branco(strCaminho_Completo))
        return QString();
    if (strSeparador_.size() != 1)
        return strCaminho_Completo;
    return strCaminho_Completo.mid(strCaminho_Completo.lastIndexOf(strSeparador_.at(0)) + 1);
}

QString Orbo::Directorio_Completo(const QString &strCaminho_Completo, const QString &strSeparador_)
{
    if (branco(strCaminho_Completo) || strSeparador_.size() != 1)
        return QString();
    // Keeps the final separator: a/b/c gives a/b/, which joined to the c from Directorio_Actual
    // restores the path. Without a separator the result is empty.
    return strCaminho_Completo.left(strCaminho_Completo.lastIndexOf(strSeparador_.at(0)) + 1);
}

} // namespace wk
