#pragma once

#include "platform/Money.h"
#include "platform/ProgramInfo.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace wk {

class Connection;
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
    // Opens the company-selection window; the session area installs it at
    // start-up (the start routine sits below it). Without one, Main ends.
    static void setCompanySelection(std::function<void()> open);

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

    // --- Schema helpers (MainModSchema.cpp) ----------------------------------
    // Whether the connection's database has the table (or view) / the column
    // of that table; names compared without regard to case. Any failure (a
    // closed connection included) gives false; never a message.
    static bool ExisteColuna_bln(Connection &conn, const QString &strTabela, const QString &strColuna);
    static bool ExisteTabela_bln(Connection &conn, const QString &strTabela);
    // Adds a column described the way the program's code writes it:
    // "[smallint] NULL", "[text] NULL", "[varchar] (100) NULL", "int NOT NULL
    // DEFAULT 0" (SqlColumnDefinition). False when the column exists, the
    // table is missing, the definition is not understood or anything fails;
    // never a message. Names and definitions come from the program's code.
    static bool AdicionaColuna(Connection &conn, const QString &strTabela, const QString &strColuna,
                               const QString &strDefinicao);
    // "h:m" as two-digit hours and minutes joined with kSeparadorHoraMinuto
    // (empty: "9:5" gives "0905"); longer pieces stay whole, pieces after the
    // second are ignored. No value (an invalid QVariant) without a ":".
    static QVariant FormataHoraMinuto(const QString &strHora);
    static const QString kSeparadorHoraMinuto;

    // --- Database version check (MainModVersion.cpp) -------------------------
    // Compares Actualiza.Versao of the company's database with the program's
    // version text (ProgramInfo::versionText) on a connection of its own.
    // strCodigo empty means the session's company (written back); a non-blank
    // code becomes the session's strCodigoEmpresa. intResultado: 1 equal, -1
    // the database must be converted, -2 the program is outdated, 0 no
    // version; left untouched when the connection does not open (false, no
    // message). blnSilencioso shows nothing; otherwise the user is told what
    // to do (blnModuloPrincipal changes the wording). True only for 1.
    static bool VerificarVersaoBD(QString &strCodigo, bool blnModuloPrincipal, bool blnSilencioso,
                                  int &intResultado);
    // The main window's watch: VerificarVersaoBD's silent check of the
    // session's company on the session's own connection for it
    // (Session::connVersao), opened at the first check and kept, so that a
    // check opens nothing (no login check); opened again when it is closed,
    // when the session's company changed, and once when a read on it fails
    // and it no longer answers.
    static bool VigiaVersaoBD(int &intResultado);
    // Whether the login administers the session's server (may create
    // databases and logins), checked by logging in to the server with it
    // under the session's authentication type.
    static bool ValidarLoginSysAdmin(const QString &strLogin, const QString &strPassword);
    static const QString kVersaoDesactualizada;
    static const QString kVersaoRequerActualizacao;

    // --- Configuration check (MainModConfig.cpp) -----------------------------
    // Tells the user the first thing missing from the company's configuration
    // (locations, currencies, open year and month, the LIKE wildcard, the
    // user's warehouse and cash box, warehouses, users' settings rows), on
    // connPrincipal, in one message box; true when nothing is missing. A
    // table that cannot be read counts as empty. Only advice: nothing stops.
    static bool VerificaConfiguracao();

    // --- Company parameters and user settings (MainModParameters.cpp) ------
    // Copies ParamGeral, the user's UtilConfGeral row and the lines of the
    // user's warehouse (Armazens) into the session, on connPrincipal. A
    // column that is missing, Null or unconvertible leaves its variable as
    // it was. A user without a UtilConfGeral row gets an empty warehouse,
    // cash box and invoice type (never the previous user's). Reports
    // nothing, except EDiv::IntToBool's message for a GridLine or
    // ContinuaAdicionar other than 0 and 1.
    static void CarregarParamGeral();

    // --- Open period, next code, one field (MainModPeriod.cpp) --------------
    // Whether a date typed as "dd-mm-yyyy" lies in the company's open period:
    // not before strAnoCalculo, and, for a warehouse, in the open year and
    // month the warehouse (or else the company) enforces. A refusal shows its
    // critical message; an empty date is refused without one.
    static bool ValidaDataAberta(const QString &strData, const QString &strArmazem);
    // Orbo::ProximoCodigoNumerico.
    static QString ProximoCodigoNumerico(const QString &strCampo, const QString &strTabela,
                                         const QVariantMap &condicao = {});
    // strCampo of the first row of strTabela whose strCampoChave equals
    // strValorChave (bound) and that meets condicao's column = value tests
    // (bound); with key field and key value both empty, of the first row of
    // the table (condicao unused). "" for no row, Null or any failure. A
    // missing or closed conn is replaced by connPrincipal, in the caller's
    // variable too.
    static QString SelectCampo_str(const QString &strTabela, const QString &strCampo,
                                   const QString &strCampoChave, const QString &strValorChave,
                                   const QVariantMap &condicao, std::shared_ptr<Connection> &conn);
    // The same on connPrincipal.
    static QString SelectCampo_str(const QString &strTabela, const QString &strCampo,
                                   const QString &strCampoChave, const QString &strValorChave,
                                   const QVariantMap &condicao = {});

    static const QString kInstanceRefused;
    static const QString kStartFailed;
    static const QString kInternationalKey;

private:
    // VerificarVersaoBD's answer for the version read (empty: none).
    static bool ComparaVersaoBD(const QString &versaoBD, const QString &strCodigo, bool blnModuloPrincipal,
                                bool blnSilencioso, int &intResultado);
};

} // namespace wk
