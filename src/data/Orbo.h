#pragma once

#include <QString>
#include <QVariant>

class QLineEdit;

namespace wk {

// The utility class: one program-wide instance, Orbo::instance(), created on
// first use. Its members live in files named after their group (OrboText.cpp:
// number and date text).
class Orbo
{
public:
    static Orbo &instance();

    Orbo(const Orbo &) = delete;
    Orbo &operator=(const Orbo &) = delete;

    // --- Number and date text (OrboText.cpp) ------------------------------
    // An amount (a number, or a text that reads as one; anything else counts
    // as 0) with lngCasaDecimais decimals (1 to 10; another count writes no
    // decimals but keeps the mark, except exactly 0, which drops it), "." as
    // decimal mark. Grouping follows the session's strSeparadorMilhares, which
    // is empty: no grouping. Sets strSeparadorDecimal to "." when blank.
    static QString Formata_Texto_Valor(const QVariant &VarTexto, long lngCasaDecimais,
                                       bool blnComSeparaMilhares);
    static QString Formata_Texto_Valor(const QLineEdit *VarTexto, long lngCasaDecimais,
                                       bool blnComSeparaMilhares);
    // An amount grouped with strSeparador_Grupos and strSeparador_Decimas as
    // the mark, followed by lngDecimais decimals (0 to 6; none otherwise).
    static QString FormatValores_str(double dblValor, int lngDecimais,
                                     const QString &strSeparador_Decimas,
                                     const QString &strSeparador_Grupos);
    // Completes the date typed in the box into "dd-mm-yyyy", taking the
    // missing parts from today ("--" is today). An invalid date shows "Data
    // Inválida!", empties the box, gives it the focus and returns an empty
    // text; an empty box gives an empty text.
    static QString Formata_Texto_Data(QLineEdit *TXTtext);
    // A number text completed to six decimals ("12.5" -> "12.500000"); the
    // result is also left in strValor.
    static QString AcertaDecimais(QString &strValor);
    // The date of the three parts as "dd-mm-yyyy"; blank parts become today's
    // day, month and year in the caller's variables, a month of 0 or less
    // goes back into the previous year, day and month get two digits. Parts
    // that make no date give today. Sets strSeparadorData to "-" when blank.
    static QString Data_Defeito_edat(QString &strDia, QString &strMes, QString &strAno);

private:
    Orbo() = default;
};

} // namespace wk
