#pragma once

#include "platform/Money.h"
#include "platform/ProgramInfo.h"

#include <QString>

namespace wk {

class Recordset;
class SingleInstance;

// The start routine and the small routines the whole program shares.
class MainMod
{
public:
    // --- Start routine -----------------------------------------------------
    // The program's entry point, after the QApplication exists: handles the
    // command line, refuses a second instance, sets the number separators and
    // the LIKE wildcard, and opens the company selection. True when a window
    // is open and the program goes on with its event loop; false when it ends.
    static bool Main();
    // The same for a given command line, program folder (where the version
    // marker goes) and instance lock.
    static bool Main(const QString &commandLine, const QString &programFolder, SingleInstance &instance);

    // A command line beginning with "<@>" (blanks around it ignored) is a
    // command in "<@>"-separated fields; the program ends after it and this
    // returns true. "ACT_CHK" (any case) writes the empty version marker in
    // programFolder; any other command does nothing. Fields 2 and 4 go into
    // strServidorSQL and strLoginSQL, field 3 must be a 16-bit number; field
    // 5, a password, is never kept. Any other command line returns false.
    // A failing command (no command name, a field 3 that is no 16-bit number,
    // a marker that cannot be written) throws std::runtime_error with the
    // description the start routine shows.
    static bool TrataLinhaComando(const QString &commandLine,
                                  const QString &programFolder = ProgramInfo::folder());
    // The version marker's file name: the program file name, the major and
    // minor numbers zero-filled to 2 digits, the revision to 3, and ".txt".
    static QString MarcaVersao(const QString &fileName, int major, int minor, int revision);
    // This process's command line after the program name, as one text.
    static QString commandLine();

    // --- Number parsing and rounding -----------------------------------------
    // True when the query result holds no row (at its beginning and its end).
    static bool RecordsetVazio(Recordset &rs);
    // Reads a number typed with the given separators: the thousands separator
    // is dropped, the decimal separator becomes "."; then the leading number
    // is read (0 when there is none, or beyond the range of a double).
    static double TextoParaNumero(QString text, const QString &separadorMilhares,
                                  const QString &separadorDecimal);
    // Rounds by mode: 1 nearest (halfway up), 2 down, 3 up, 4 unchanged,
    // any other as 2 (CurrencyRounding).
    static Money ArredondaCur(Money value, long decimals, long mode);

    static const QString kInstanceRefused;
    static const QString kStartFailed;
    static const QString kInternationalKey;
};

} // namespace wk
