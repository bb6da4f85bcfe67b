#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include "data/OrboRegras.h"

#include <functional>
#include <memory>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTableWidget;
class QWidget;
class QTreeWidget;

namespace wk {

class Connection;
class ErrorInfo;
class GraficoTipo;
class SelOpta;
class ServerCatalog;

// The utility class: one program-wide instance, Orbo::instance(), created on
// first use. Its members live in files named after their group (OrboText.cpp:
// number and date text). The business rules come from OrboRegras.
class Orbo : public OrboRegras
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
    // goes back into the previous year, day and month get two digits in the
    // date (not in the caller's variables). Parts
    // that make no date give today. Sets strSeparadorData to "-" when blank.
    static QString Data_Defeito_edat(QString &strDia, QString &strMes, QString &strAno);

    // --- Text, number and date utilities (OrboUtilities.cpp) ---------------
    // None touches the database or shows a message. Blanks are spaces; a
    // "valid date" is an existing day written "dd-mm-yyyy" or "yyyy-mm-dd".
    //
    // Every carriage return and line feed becomes one space (same length).
    static QString Tira_Enter_Texto_str(const QString &strTexto);
    // The time text as "hh:mm": hours from the digits of the first two
    // characters, minutes from those of the third to fifth, each padded to
    // two. A text ending in "60" first becomes the next hour ("0960" and
    // "09:60" give "10:00"), in the caller's variable too. Hours above 24,
    // minutes above 59 and any time past 24:00 give "00:00".
    static QString FormataHora(QString &strHoraNaoFormatada);
    // The digits 0 to 9 of the text, in their order.
    static QString Tira_Letras_dos_Numeros(const QString &strConteudo);
    // The text trimmed (written back); "" when its first two characters read
    // as a number, else the text from its third character on.
    static QString Tira_Primeiras_DUAS_Letras(QString &strConteudo);
    // 60 x the first two characters as a whole number (0 when they are no
    // number) + the number the last two begin with: "08:30" gives 510.
    static long ConverteHora_Minutos(const QString &strHora);
    // The last day of the month intNumMesesADD months after the month of
    // strDatabase, "dd-mm-yyyy"; "" for an empty or invalid date.
    static QString Data_AdicionaMes(int intNumMesesADD, const QString &strDatabase);
    // How many characters of strTexto equal the one-character
    // strLetra_a_Contar in upper case (written back in upper case); 0 for a
    // blank letter (left as it is) or a longer one.
    static long ContaLetras_lng(const QString &strTexto, QString &strLetra_a_Contar);
    // "SEG" ... "DOM", or "Segunda-feira" ... "Domingo"; "" for no date.
    static QString Dias_Semana_str(const QString &strGData, bool blnDiaCompleto = false);
    // " entre a e b", " até b", " a partir de a" or "" for listing headings.
    static QString Gerar_Texto_Print_Datas(const QString &strGDataInicial, const QString &strGDataFinal);
    // The characters in reverse order.
    static QString Inverte_Texto(const QString &strTexto);
    // The "dd-mm-yyyy" text with its day stepped by intDiasParaCorreccao
    // until it is a valid date ("31-04-2024", -1 gives "30-04-2024"); "" for
    // an empty text. A text no step can mend (a zero step, a step away from
    // the month's days, a month or year that is no date) comes back as given.
    static QString ValidarGData(const QString &strGData, int intDiasParaCorreccao);
    // The letter that the "key,letter;" list pairs with the value (keys are
    // one digit): 1 gives "S", 0 "N" by default. No match, or a value that
    // is no number, gives an invalid QVariant; an empty value counts as 0.
    // blnRetornaValor turns a match into the 16-bit integer 0.
    static QVariant Conversor_Div(const QVariant &varValor,
                                  const QString &strEquivalenciaRetorno = QStringLiteral("0,N;1,S;"),
                                  bool blnRetornaValor = false);
    // Accented Portuguese letters to plain ones and punctuation, symbols,
    // slashes and quotes to "_", position by position (written back), so the
    // text can name a file.
    static QString TiraAcentos(QString &strTexto);

    // --- Connections (OrboConnections.cpp) --------------------------------
    // A connection variable is a std::shared_ptr<Connection>: the openers put
    // a new object into the caller's variable (a session connection is
    // replaced, and whoever still holds the old object holds it closed).
    // Failures go to ErrorReporter (the program's error box) with the caption
    // "Ligação à Base de Dados (<server>)" and the option "Abrir Ligação",
    // unless blnInibirMensagemERRO.
    //
    // Reports a failure to reach a server as the openers below do: the
    // error box captioned "Ligação à Base de Dados (<server>)", operation
    // "Abrir Ligação".
    static void ReportaFalhaLigacao(const ErrorInfo &error, const QString &strServer);

    // Opens strEmpresa on strServer. A blank server gives false at once, with
    // no message. A non-blank strPasswordEncriptada is deciphered (Blowfish,
    // the stored-password key) into strPasswordDesencriptada; a blank
    // strTipoAutentica becomes "SQL" in the caller's variable.
    static bool Abre_Connexao(std::shared_ptr<Connection> &Connecxao, const QString &strServer,
                              const QString &strEmpresa, const QString &strLogin,
                              QString &strPasswordDesencriptada, const QString &strPasswordEncriptada,
                              QString &strTipoAutentica, int intCommandTimeOut = 120,
                              int intConnectionTimeOut = 60, bool blnInibirMensagemERRO = false);
    // A further connection to the session's company database with the
    // session's server, login, password and authentication type (a blank
    // type fails). blnComPooling only changes the connection-string text.
    static bool Abre_Connexao_Local(std::shared_ptr<Connection> &Connecxao, int intCommandTimeOut = 120,
                                    int intConnectionTimeOut = 60, bool blnInibirMensagemERRO = false,
                                    bool blnComPooling = false);
    // Closes the connection and leaves the variable empty; never fails.
    static void Fecha_Conneccao(std::shared_ptr<Connection> &Conn);
    // True when a statement can be run on the connection; no message.
    static bool Testa_Connection(Connection *Conn);
    // True when the server lists strLogin; connects to it with the session's
    // login, strPassWDSQL and the session's authentication type (a blank
    // type becomes "SQL" in the session).
    static bool Ver_se_Existe_Login(const QString &strServidor, const QString &strPassWDSQL,
                                    const QString &strLogin);
    // The connection string of an opener, for the record: values quoted when
    // they hold ";", "=", a quote or blanks at an end; never a password.
    static QString ConnectionString(const QString &strServer, const QString &strEmpresa,
                                    const QString &strLogin, const QString &strTipoAutentica,
                                    bool blnComPooling = false);
    // connPrincipal of the session, created (closed) on first use.
    static std::shared_ptr<Connection> &connPrincipal();
    // connPrincipal when it is open; a closed (or absent) one throws
    // DatabaseError "object closed", as any read on it would fail. One whose
    // link the server ended is open: its next step outside a transaction
    // opens the link again (Connection's reconnect policy).
    static Connection &connPrincipalAberta();
    // The caller's connection when it is open, else connPrincipal, which the
    // caller's variable then holds too (an optional ConnLiga argument).
    static Connection &ligacaoOuPrincipal(std::shared_ptr<Connection> &ConnLiga);
    // The same for an optional argument: nullptr stands for connPrincipal.
    static Connection &ligacaoOuPrincipal(std::shared_ptr<Connection> *ConnLiga);

    // --- Single-value queries and server time (OrboQueries.cpp) ------------
    // The field strCampo_Retorno of the first row of the statement (values
    // bound to its "?" parameters), in the field's own type; "" (or 0 with
    // blnRetornaCampoValor) when there is no row, the value is Null or
    // anything fails. Never shows a message.
    static QVariant Select_Retorna_Campo_var(const QString &strSelect_Completo, const QString &strCampo_Retorno,
                                             Connection *connectyon, bool blnRetornaCampoValor = false,
                                             const QVariantList &params = {});
    // The server's date and time (whole seconds). Failures throw DatabaseError.
    static QDateTime Get_DataSysServer(Connection *connDataSys);
    // The server's date at midnight. Throws DatabaseError.
    static QDateTime Get_DataServer(Connection *connDataSys);
    // The server's date and time as SQL text between blanks, for statements
    // written out whole (the engine's literal form). Throws DatabaseError.
    static QString Get_DataSysServer_InsertIntoSQL(Connection *connDataSys);
    // Greatest strCampo of strTabela read as a number from its leading
    // digits, plus 1, as plain text. Names come from the program, never from
    // the user. Throws DatabaseError. The code is not reserved: a caller
    // that saves a row under it takes it inside the transaction of that save,
    // after the company's "Update LockCli set Tmp=1", which serialises the
    // workstations, and the column keeps a unique index.
    static QString GetProximoCodigo(Connection *Conn, const QString &strTabela,
                                    const QString &strCampo = QStringLiteral("Codigo"));
    // The time of day of a date and time, "HH:mm:ss".
    static QString FormataDataSys_Hora(const QDateTime &strDataSys);
    // A select-list item showing a stored "yyyy-mm-dd" column as
    // "dd-mm-yyyy" under the alias strCampoRet ("M" + strCampo when blank,
    // written back).
    static QString Select_Retorna_GData(const QString &strCampo, QString &strCampoRet);

    // --- Data-exchange and accounting connections (OrboExternal.cpp) --------
    // Opens connetiis on the data-exchange database named by the first row
    // of TarvoComNet_Config (password in the EDiv::Encrypt form).
    static bool Abre_Conn_TarvoComNet_bln(std::shared_ptr<Connection> &connetiis,
                                          bool blnMostraMensagemErro = true);
    // The session's connection to the data-exchange database
    // (Session::connTarvoComNet), kept open between records: opened by
    // Abre_Conn_TarvoComNet_bln the first time, and again when the first row
    // of TarvoComNet_Config names another server, login or password, the
    // session's main connection is another one, or blnRenova is set (the
    // kept one failed). Null when it cannot be opened (the opener has said
    // why when blnMostraMensagemErro). *blnGuardada tells whether the kept
    // connection was handed back without opening.
    static std::shared_ptr<Connection> Conn_TarvoComNet_Sessao(bool blnMostraMensagemErro = true,
                                                               bool blnRenova = false,
                                                               bool *blnGuardada = nullptr);
    // Opens the session's connContabilidade on the accounting database of
    // ParamGeral (the configuration database with blnConfig) and returns its
    // connection string; empty after an error.
    static QString Abre_Conn_Contab_string_NAO_USAR(bool blnConfig);

    // --- Connections to the family's other products (OrboLigacoesProdutos.cpp) --
    // The accounting product's configuration database ("KelmPocConfig") and
    // the vehicle-maintenance product's database prefix ("Dorvo") and
    // configuration database ("DorvoConfig").
    static const QString kBaseConfigContabilidade;
    static const QString kPrefixoBaseWDorvex;
    static const QString kBaseConfigWDorvex;
    // Where another product's database lies, as the company records it;
    // values as stored (blanks kept), the password as stored.
    struct DefinicoesLigacao
    {
        QString servidor;
        QString empresa;
        QString login;
        QString password;
        QString autenticacao; // "SQL", "WIN" or blank ("SQL")
    };
    // The accounting settings of the first row of ParamGeral, read on
    // ConnLiga: Server, empresa, Login, Password and ContabAutenticaSQL, or
    // with blnSNC the SNC set (ServerSNC, empresaSNC, LoginSNC, PasswordSNC,
    // ContabAutenticaSQLSNC); a column the table lacks reads blank. Answers
    // whether a row was read: false with the cause in *erro when the read
    // fails, false with no cause when ParamGeral has no row. The one reading
    // of these settings.
    static bool LeDefinicoesContabilidade(Connection &ConnLiga, bool blnSNC, DefinicoesLigacao &definicoes,
                                          ErrorInfo *erro = nullptr);
    // Opens Connecxao on the accounting product's database of the company
    // (ParamGeral's empresa of the chosen set), or with blnConfig on its
    // configuration database "KelmPocConfig" on the same server, with the
    // set's login, plain password and authentication type; command time-out
    // none, connection time-out intConnTimeOut seconds. The settings are read
    // on *ConnLigaParamGeral; when it is null, or empty or closed (then the
    // caller's variable takes connPrincipal), on connPrincipal. An open
    // Connecxao is closed first. False, and Connecxao untouched, when the
    // settings cannot be read or ParamGeral has no row (no message); false
    // after a critical message for a blank server, company or login, in that
    // order ("Não tem definido o Servidor da Contabilidade (POC) [Parâmetros
    // Gerais]", "... definida a Empresa ...", "... definido o Utilizador
    // ...", "(SNC)" with blnSNC); otherwise Abre_Connexao's answer, whose
    // error box reports a failed open. blnMostraMensagem false shows neither
    // the messages nor the error box, unless blnMostraFalhaAbertura: then a
    // failed open is still reported (missing settings stay silent).
    static bool Abre_Connexao_Contabilidade(std::shared_ptr<Connection> &Connecxao, bool blnConfig,
                                            int intConnTimeOut = 30, bool blnSNC = false,
                                            bool blnMostraMensagem = true,
                                            std::shared_ptr<Connection> *ConnLigaParamGeral = nullptr,
                                            bool blnMostraFalhaAbertura = false);
    // Opens Connecxao on the vehicle-maintenance product's database "Dorvo" +
    // the Empresa value as stored, or with blnConfig on "DorvoConfig", on the
    // server of the first row of the company table WDorvex (Servidor,
    // Empresa, Utilizador, Password in the EDiv::Encrypt form), always with
    // SQL Server authentication; command time-out none, connection time-out
    // intConnTimeOut seconds; a failed open reported by Abre_Connexao's
    // error box. An open Connecxao is closed first. False after a critical
    // message: no row ("Não definiu a ligação ao WDorvex"), a server holding
    // Null, a blank company or login ("Não definiu o Servidor / a Empresa /
    // o Utilizador na Ligação ao WDorvex"). False without a message for a
    // blank server (the product is not linked). False with Connecxao emptied
    // and no message when it was empty, when WDorvex cannot be read or its
    // password is Null.
    static bool Abre_Connexao_WDorvex(std::shared_ptr<Connection> &Connecxao, bool blnConfig,
                                      int intConnTimeOut = 30);
    // The used-vehicles (WBrenta) and vehicles (WSolvik) products'
    // configuration databases.
    static const QString kBaseConfigWBrenta;
    static const QString kBaseConfigWSolvik;
    // Open Connecxao on the used-vehicles product's database (WBrenta) or the
    // vehicles product's (WSolvik), named by the first row of ParamGeral
    // (<product>_Server, _Empresa as stored, _Login, _Password in the
    // EDiv::Encrypt form), or with blnConfig on its configuration database
    // on that server; always SQL Server authentication, command time-out
    // none, connection time-out intConnTimeOut seconds, a failed open
    // reported by Abre_Connexao's error box. An open Connecxao is closed
    // first. False after a critical message: no row ("Não Criou os
    // Parâmetros Gerais"), a server holding Null, a blank company or login
    // ("Não tem definido o Servidor do WBrenta [Parâmetros Gerais]", "Não
    // tem definida a Empresa do ...", "Não tem definido o Utilizador do
    // ...", "WSolvik" for the other). False without a message for a blank
    // server (the product is not linked). False with Connecxao emptied and
    // no message when it was empty, when the settings cannot be read or the
    // password is Null.
    static bool Abre_Connexao_WBrenta(std::shared_ptr<Connection> &Connecxao, bool blnConfig,
                                      int intConnTimeOut = 30);
    static bool Abre_Connexao_WSolvik(std::shared_ptr<Connection> &Connecxao, bool blnConfig,
                                      int intConnTimeOut = 30);

    // --- Direct entry (OrboEntradaDirecta.cpp) -----------------------------
    // Enters a company from one command text, without the company-selection
    // and login windows: "[server];[company];[login];[password];[type];"
    // (fields cut at "];" and trimmed, each without its first character and
    // kept to 150 characters) sets strServidorSQL, strCodigoEmpresa,
    // strLoginSQL, the plain strPasswordSQL and strTipoAutenticacao (blank:
    // "SQL"); a field the text lacks leaves its variable, and the values
    // stay whatever the outcome. A blank server or company gives false at
    // once, with no message and no connection. Then the entry the session
    // installed (setEntradaDirecta) runs: the checks of a company choice and
    // of the login, and the main window; true when it was shown. Without an
    // installed entry: false.
    static bool EntradaDirectaMenu(const QVariant &strCommand);
    static void setEntradaDirecta(std::function<bool()> entrar);

    // --- Code normalising and text replacement (OrboCodes.cpp) -------------
    // A client, product or supplier code as the company stores it: with the
    // session's intZerarClientes / intZerarProduto / intZerarFornece at 1 the
    // code, trimmed, is filled with "0" on the left to 10 / 15 / 10
    // characters (a longer code is never cut); otherwise it is returned as
    // typed. A blank code gives an empty text (the product code: the code
    // unchanged).
    static QString Zerar_Cliente_str(const QString &strCodigoCliente);
    static QString Zerar_Produto_str(const QString &strCodigoProduto);
    static QString Zerar_Fornece_str(const QString &strCodigoFornece);
    // The text without any character equal to strTipoEspaco (one character;
    // another length leaves the text as it is). A blank text gives "".
    static QString Tirar_Espacos_str(const QString &strString,
                                     const QString &strTipoEspaco = QStringLiteral(" "));
    // Every character equal to strTipoCaracter replaced by
    // strTipoCaracterSubstituir (any length, empty removes it); by default
    // the grave accent typed for an apostrophe becomes the apostrophe again.
    // A blank text gives "".
    static QString Tirar_Letras_e_Substituir_str(const QString &strString,
                                                 const QString &strTipoCaracter = QStringLiteral("`"),
                                                 const QString &strTipoCaracterSubstituir = QStringLiteral("'"));
    // The text without its leading run of strTipoCaracter. A blank text
    // gives "".
    static QString Tirar_Zeros_Esquerda_str(const QString &strString,
                                            const QString &strTipoCaracter = QStringLiteral("0"));
    // Every occurrence of strPalavra, whatever its case, replaced by
    // strPalavraSubstituta, left to right without overlaps; the rest keeps its
    // case. A blank text gives ""; an empty word changes nothing.
    static QString Tirar_Palavras_str(const QString &strString, const QString &strPalavra,
                                      const QString &strPalavraSubstituta);
    // An account code without its dots ("21.1.01" gives "21101"), trimmed.
    static QString TiraPontos(const QString &strContaCP);

    // --- Record counts and null clean-up (OrboCounts.cpp) ---------------------
    // Table, field and join names come from the program's code, never from
    // the user; condition texts begin with " and " and carry every outside
    // value as a "?" marker whose value is in params.
    //
    // Rows of strTabela (joined by strInnerJoin) counted on strCampoContador
    // (distinct values with blnComDistinct), on Connass or connPrincipal. A
    // blank strCampoContador is chosen by table (LinRec: NumRegisto, or
    // NumRegsito where that column exists; PCampos: ID; PDocumentos: Record;
    // others NumRegisto) and written back. A non-blank condition also
    // requires the key field (the chosen one, or NumRegisto when the caller
    // named the field) to be greater than 0. 0 on any failure, a table or
    // field name that SqlIdentifier refuses included; no message.
    // lngAte > 0 (without blnComDistinct) counts no further than lngAte:
    // the count, or lngAte when there are more, read from the first lngAte
    // such rows only (a progress bar's measure, whatever the table's size).
    static long ContaRegistos_lng(const QString &strTabela, QString &strCampoContador,
                                  const QString &strWhere_Geral, Connection *Connass = nullptr,
                                  const QString &strInnerJoin = QString(), bool blnComDistinct = false,
                                  const QVariantList &params = {}, long lngAte = 0);
    // Replaces the Null columns of the row lngNumRegisto (else of the rows
    // with NumRegisto > 0 that meet strSQL_AND, else of every row) by empty
    // text or 0, one save per value. Key columns (NumRegisto, NumRegsito, Id,
    // Record) and ConfPassa stay; so do dates and times, and files kept in
    // fields: a missing date is no date, never day 0. Reports nothing; a
    // table name that SqlIdentifier refuses changes nothing.
    static void LimpaCamposNulos(Connection *Coneccao, const QString &strTabela, long lngNumRegisto,
                                 const QString &strSQL_AND = QString(), const QVariantList &params = {});
    static bool Ver_Se_Existe_Tabela_bln(const QString &strNomeTabela, Connection *Conn);

    // --- Per-user settings rows (OrboSettings.cpp) -----------------------------
    // Writes a value for a user, form and key into UtilConfig_Div on
    // connPrincipal with its type name (Currency, Long, Integer, Single,
    // Double, Boolean or String) and the server's time; one row per user,
    // form and key. False on any failure (no message); an invalid QVariant
    // (Null) is such a failure.
    static bool UtilConfig_Div_Guarda_bln(const QString &strUtilizador, const QString &strNomeForme,
                                          const QString &strChave, const QVariant &Conteudo);
    // The stored value in its type (Currency reads back as a double, Long
    // and Integer as int). A missing or blank value gives strDefault when
    // given (an invalid strDefault gives ""), else an invalid QVariant, as
    // does a closed connPrincipal. A stored text that does not convert to its
    // type throws std::invalid_argument; a failing query throws DatabaseError.
    static QVariant UtilConfig_Div_Retorna_var(const QString &strUtilizador, const QString &strNomeForme,
                                               const QString &strChave);
    static QVariant UtilConfig_Div_Retorna_var(const QString &strUtilizador, const QString &strNomeForme,
                                               const QString &strChave, const QVariant &strDefault);

    // --- List views (OrboListViews.cpp) --------------------------------------
    // Lists are QTreeWidgets used as report views (ListView). Columns and rows
    // are numbered from 1 here, as the program numbers them.
    //
    // Empties the list and builds its columns from a column specification
    // (entries ended by "/": caption, width in twips, alignment E/D/C, key,
    // tag). A key field DATA or VALOR makes a date or amount column with a
    // hidden sort column "DATA_"/"VALOR_" + caption at the end. A repeated
    // key stops the build with "Duplicação de Campos"; the columns added
    // until then stay.
    static void Cria_lvwLISTA(QTreeWidget *lvwLisTTview, const QString &strNome_Comp_Alinha_KEY_BARRAdireita);
    // Sorts the list by the clicked column (its hidden sort column for date
    // and amount columns), descending and ascending in turn across the whole
    // program, and marks the header "(Des.)" or "(Asc.)".
    static void OrdenaLista(QTreeWidget *lvwLisTTview, int intColumnHeader_Index_CLICK);
    // Writes the sort keys of date and amount columns for row lngRegisto_LVW,
    // or every row when 0. A row beyond the list or more than 100 keyed
    // columns throw std::out_of_range.
    static void Carrega_Lista_CamposESPCIAL(QTreeWidget *lvwLisTTview, long lngRegisto_LVW = 0);
    // Turns the rows of a query (values bound to its parameters) into list
    // rows, each column filled from the field its tag names; date and amount
    // columns are formatted and their sort keys written. strAcciones: ""
    // empties the list first, "N" selects each new row, "A" rewrites the
    // selected row, anything else appends. Connetti defaults to
    // connPrincipal. Failures go to the error box ("Class", "Carrega LVW").
    static void CarregaLVW_GERAL(QTreeWidget *lvwListaView, const QString &strSQLGeral,
                                 const QString &strAcciones, bool blnCheckBox = false,
                                 Connection *Connetti = nullptr, const QVariantList &params = {});
    // Selects row strRegSelect and paints its cells in Cores (0x00BBGGRR),
    // bold or not. A row outside the list changes nothing.
    static void LVW_Lista_Cor_Registo(QTreeWidget *LVWlistass, long Cores, const QString &strRegSelect,
                                      bool blnBold);
    static long Conta_LVW_Registos_Checked(const QTreeWidget *lvwListaParaContar);
    // Pops up the check-mark menu (at the mouse pointer, or near the list's
    // top left) and inverts, sets or clears every row's check mark by the
    // entry chosen. False when the menu was dismissed.
    static bool LVW_LISTA_Inverte_Check(QTreeWidget *LVWlistass, bool blnCom_Rato = true);
    // One more than the greatest leading number of column intColuna + 1
    // (sub-item intColuna); 1 for an empty list. A column beyond the list
    // throws std::out_of_range, a result past 32767 std::overflow_error.
    static qint16 Proxima_Ordem_EDI_int(const QTreeWidget *lvwListVieww, int intColuna);

    // --- Row replication and table transfer (OrboReplication.cpp) ----------
    // Table and column names come from the program's code, never from the
    // user. Neither routine catches anything: failures throw DatabaseError,
    // a table name that SqlIdentifier refuses before anything runs.
    //
    // Copies the row of strTabela whose key (ID for PCampos, Record for
    // PDocumentos, NumRegisto otherwise) is lngNumRegisto into
    // strTabelaDestino (blank: strTabela, written back) with one
    // insert-from-select on ConnLiga (empty: connPrincipal, written back).
    // Key columns (NumRegisto, NumRegsito, ID, Record) and strCampoExcepcao
    // are left out, so the destination gives the new row its own key, which
    // is returned as the insert itself reports it. No row with that key, a
    // destination without an identity key or a refused insert throw.
    static long ReplicaRegistoNormal(const QString &strTabela, long lngNumRegisto,
                                     const QString &strCampoExcepcao, QString &strTabelaDestino,
                                     std::shared_ptr<Connection> &ConnLiga);
    static long ReplicaRegistoNormal(const QString &strTabela, long lngNumRegisto,
                                     const QString &strCampoExcepcao = QString());
    // Copies the rows of strTabela on ConnOrigem that "select * from
    // strTabela " + strSQL returns (values bound to its "?" markers) into the
    // table of the same name on ConnDestino, field by field, key columns
    // left out. The bar (may be null) runs from 0 to the whole table's row
    // count + 1 and is back at 0 at the end. No transaction: rows saved
    // before a failure stay. A destination of more than 500 fields is refused
    // before any row is written. True once every row is copied.
    static bool Transfere_Tabelas(const QString &strTabela, const QString &strSQL, Connection &ConnOrigem,
                                  Connection &ConnDestino, QProgressBar *prgBarrita,
                                  const QVariantList &params = {});

    // --- List-view helpers (OrboListViewHelpers.cpp) -------------------------
    // Rows and settings keys count from 1, the sort and summed columns of
    // LVW_AcumularColuna from 0 (0 the first column).
    //
    // Replaces the list's rows by the movement types of TabTipoMov (on
    // connPrincipal, ordered by Modulo and Descricao): Codigo, Descricao, then
    // the chosen ones of Modulo, AfectaCli, AfectaFor, AfectaSTK, AfectaCAIXA
    // and AfectaBan packed from the third column on. strSQL_AND is a condition
    // of the calling code (" and ..."), its outside values "?" markers in
    // params. A failing read leaves the list without rows; nothing is shown.
    static void Carregar_TiposMovimento_lvw(QTreeWidget *lvwListinha, const QString &strSQL_AND,
                                            bool blnCarregaModulo, bool blnCarregaAfecta_Cli,
                                            bool blnCarregaAfecta_For, bool blnCarregaAfecta_STK,
                                            bool blnItemCheck, bool blnCarregaAfecta_CAIXA = false,
                                            bool blnCarregaAfecta_Banco = false,
                                            const QVariantList &params = {});
    // Column widths in twips in the program's settings area, section
    // strNomeForm, keys <list name>_<column from 1>. The load applies the
    // stored entries only (a stored 0 hides the column).
    static void LVW_Lista_SaveSettings(const QTreeWidget *LVWlistass, const QString &strNomeForm);
    static void LVW_Lista_GetSettings(QTreeWidget *LVWlistass, const QString &strNomeForm);
    // Appends the source's columns (caption, width, alignment) to the
    // destination and, with blnPassaRegistos_da_Origem, every source row as
    // text (check marks only when the destination shows them). A null source
    // does nothing.
    static void LVW_Copiar_para_Outro(const QTreeWidget *lvwOriggem, QTreeWidget *lvwDesttino,
                                      bool blnPassaRegistos_da_Origem = true);
    // Swaps the texts of the columns after the first between the selected row
    // and the row above (or below) and selects that row; the first column and
    // the check marks stay in place. Nothing at either end of the list.
    static void LVW_PassaRegisto_Cima_Baixo(QTreeWidget *lvwOriggem, bool blnParaCima, bool blnParaBaixo);
    // Folds rows whose texts are equal (case counts) in every column but
    // intColunaAcumuladora into one, whose summed column holds the total with
    // the session's quantity decimals ("1,250.50"). Sorts by each column in
    // turn to bring equal rows together, then puts the sort column back.
    // A summed column outside the sub-item columns throws std::out_of_range.
    static void LVW_AcumularColuna(QTreeWidget *lvwListita, int intColunaAcumuladora);
    // The checked rows' values: with blnParaCabListagem the listing-header
    // text "CL/FO" (sub-item intColunaChave, 0 the row text); otherwise the
    // condition " AND (strCampo = ? OR strCampo = ?) " with each value, framed
    // by strAspaAdicional, appended to *params (required for this form). No
    // checked row gives "".
    static QString lvw_Gerar_SQL_str(const QTreeWidget *lvwListta, const QString &strCampo,
                                     const QString &strAspaAdicional = QString(),
                                     bool blnParaCabListagem = false, int intColunaChave = 0,
                                     QVariantList *params = nullptr);
    // Reads rows intPrimeiraLinha to intUltimaLinha, columns 1 to
    // intUltimaColuna, of worksheet 1 of the workbook (.xlsx) at
    // strCaminhoFicheiro + strNomeFicheiro into the list: a hidden "Linha"
    // column, then "Coluna 1" ... Each sheet row with a non-blank cell adds a
    // row "00001", "00002" ...; cells are kept untrimmed, blank ones skipped.
    // A folder without a final separator gets "/" (written back); an empty
    // name or folder does nothing. A failure goes to the error box ("Abrir
    // Ficheiro de Excel", "ImportaExcel"); rows added before it stay.
    static void ImportExcel(QString &strCaminhoFicheiro, const QString &strNomeFicheiro, QTreeWidget *lvwOutput,
                            int intPrimeiraLinha, int intUltimaLinha, int intUltimaColuna);

    // --- Files kept in database fields (OrboFiles.cpp) ---------------------
    // The row is the one whose NumRegisto is lngNumRegisto when that is
    // above 0, else the first row (one-row tables such as ParamGeral). Table
    // and column names come from the program's code; the table has the
    // identity NumRegisto, as every table of the program. All three work on
    // connPrincipal(); database failures throw DatabaseError, file failures
    // FileFieldError.
    //
    // Writes the column's content to strFicheiroCaminho (whole field, chunks
    // of 1 MiB). True when a file exists at the path afterwards.
    static bool FicheiroSqlToDisk(const QString &strFicheiroNome, const QString &strFicheiroCaminho,
                                  const QString &strTabela, const QString &strNomeCampo, long lngNumRegisto);
    // Stores the file's content in the column and saves the row; false for a
    // blank path (the database untouched) or when no row is found.
    static bool FicheiroDiskToSql(const QString &strFicheiroNome, const QString &strFicheiroCaminho,
                                  const QString &strTabela, const QString &strNomeCampo, long lngNumRegisto);
    // Opens a stored document with the desktop's program for its type. With
    // lngNumRegisto above 0 (blnVaiBaseDados set true) the column holds a
    // zipped file, extracted into the temporary folder, and the file opened
    // is strFicheiroNome there, marked read-only; it is opened only when this
    // extraction wrote it, and a name with a folder part opens nothing.
    // Otherwise (blnVaiBaseDados false) strFicheiroCaminho is opened.
    static void AbrirFicheiro(QWidget *Formmy, bool &blnVaiBaseDados, const QString &strFicheiroNome,
                              const QString &strFicheiroCaminho, const QString &strTabela,
                              const QString &strNomeCampo, long lngNumRegisto);
    // How AbrirFicheiro hands a file to the desktop; by default
    // QDesktopServices::openUrl. Tests install a recorder; an empty function
    // puts the default back.
    using FileOpener = std::function<void(const QString &path, QWidget *owner)>;
    static void setFileOpener(FileOpener opener);

    // --- Forms and controls (OrboForms.cpp) --------------------------------
    // Loaded forms by name: the name trimmed, compared in any case (see
    // LoadedForms). Form_Fecha unloads the first with that name;
    // Form_Fecha_TODAS every one but the main window "WMenu"; Enabled_FORM
    // enables or disables the first and returns false in every case.
    static bool IsLoaded(const QString &strNomeForm);
    static void Form_Fecha(const QString &strNomeForm);
    static void Form_Fecha_TODAS();
    static bool Enabled_FORM(const QString &strNomeForm, bool blnEnabled_Form);
    // The main window's progress bar (WMenu.prgMenu), which the main window
    // registers here when it loads; until then the calls below do nothing.
    static void setMenuProgressBar(QProgressBar *prgMenu);
    // Hides the bar; with blnActivaPRG and a positive count, shows it from 0
    // to lngContaReggitt.
    static void prgMenu(bool blnActivaPRG, long lngContaReggitt);
    // One step of the visible bar. At 10 %, 20 %, ... 90 % (the percentage
    // rounded to 2 decimals) it repaints and lets pending window messages run.
    static void prgMenu_Value();
    // Whether step lngValor of lngMaximo is one of those tenths.
    static bool prgMenu_Redesenha(long lngValor, long lngMaximo);
    // Shows the please-wait window (frmAguardar) without blocking, shows or
    // hides its bar, sets its range to lngTotal and value to lngValor, and
    // unloads the window when lngValor equals lngTotal.
    static void Barras(long lngValor, long lngTotal, bool blnMostraBarra);
    // Disables the controls of the form whose names begin (any case) with a
    // prefix whose flag is true: TXT, CMD, EVAL, EINT, EDAT, CHK, ESEL, CMB,
    // OPT and LBL (labels not by default). Only the name counts.
    static void Enabled_Objectos(QWidget *Forme, bool FechaTXT = true, bool FechaCMD = true,
                                 bool FechaEVAL = true, bool FechaEINT = true, bool FechaEDAT = true,
                                 bool FechaCHK = true, bool FechaESEL = true, bool FechaCMB = true,
                                 bool FechaOPT = true, bool FechaLBL = false);
    // Enables them again, labels included by default.
    static void Enabled_Objectos_FALSE(QWidget *Forme, bool AbreTXT = true, bool AbreCMD = true,
                                       bool AbreEVAL = true, bool AbreEINT = true, bool AbreEDAT = true,
                                       bool AbreCHK = true, bool AbreESEL = true, bool AbreCMB = true,
                                       bool AbreOPT = true, bool AbreLBL = true);
    // Writes one line of text at (intX, intY) of the picture shown by the
    // label, in the font and size given.
    static void Print_no_Pricture(QLabel *Picture, int intX, int intY, const QString &strTexto,
                                  const QString &strFonte_Nome = QStringLiteral("Times New Roman"),
                                  const QString &intFonte_Tamanho = QStringLiteral("10"));

    // --- One field of one row, numbers typed as text (OrboCampos.cpp) --------
    // Reads a number typed with the given separators: the thousands separator
    // is dropped, the decimal separator becomes "."; then the leading number
    // is read (0 when there is none, or beyond the range of a double).
    static double TextoParaNumero(QString text, const QString &separadorMilhares, const QString &separadorDecimal);
    // strCampo of the first row of strTabela whose strCampoChave equals
    // strValorChave (bound) and that meets condicao's column = value tests
    // (bound); with key field and key value both empty, of the first row of
    // the table (condicao unused). "" for no row, Null or any failure, a
    // name SqlIdentifier refuses included. A missing or closed conn is
    // replaced by connPrincipal, in the caller's variable too.
    static QString SelectCampo_str(const QString &strTabela, const QString &strCampo, const QString &strCampoChave,
                                   const QString &strValorChave, const QVariantMap &condicao,
                                   std::shared_ptr<Connection> &conn);
    // The greatest all-digit value of strCampo in strTabela (rows meeting the
    // column = value tests of condicao, values bound), plus 1, as text; "1"
    // when there is none. An empty text when the query fails, so that no
    // code already in use is proposed. Names come from the program.
    static QString ProximoCodigoNumerico(const QString &strCampo, const QString &strTabela,
                                         const QVariantMap &condicao = {});

    // --- Periodicities and paths (OrboPeriodos.cpp) ------------------------
    // The eight periodicities as a coded list: "DIA:Diário;SEMANA:Semanal;
    // QUINZE:Quinzenal;MES:Mensal;TRIMESTRE:Trimestral;QUADRIMESTRE:
    // Quadrimestral;SEMESTRE:Semestral;ANO:Anual;".
    static QString Periodicidade_Lista();
    // The periods of the code (upper-cased, not trimmed) from the initial to
    // the final date (day-first or "yyyy-mm-dd" texts): DIA days + 1,
    // SEMANA the Sundays after the first date up to the second, QUINZE those
    // / 2, MES months + 1, TRIMESTRE/QUADRIMESTRE/SEMESTRE months / 3, 4, 6,
    // ANO years; divisions rounded half to even; negative when the final date
    // is earlier. 0 for a blank date or any other code. A date that reads as
    // none throws std::invalid_argument.
    static long Periodicidade_Dias(const QString &strTipoPeriodicidade, const QString &strDataInicial,
                                   const QString &strDataFinal);
    // The days of one period of the code from the date (a month from the 31st
    // ends on the next month's last day, a year from 29 February on 28
    // February); without a date the fixed 1, 7, 15, 30, 90, 120, 182 or 364
    // (0 for any other code). A date that reads as none, or a date with a code
    // outside the list, throws std::invalid_argument.
    static long Periodicidade_Salta_Dias_por_Tipo_Peiodicidade(const QString &strTipoPeriodicidade,
                                                                 const QString &strData);
    // Creates the folder (one level: its parent must exist); true only when
    // it was created now. An existing folder or file of that name, a blank
    // path or any failure gives false.
    static bool Cria_Directorio(const QString &strCaminho_Directorio);
    // What follows the path's last "/": the file name (the whole text when
    // there is no "/", an empty text when it ends with one). A blank path
    // comes back unchanged.
    static QString Nome_do_Ficheiro_str(const QString &strCaminhoCompleto);
    // The path's last component (after its last separator; the whole path
    // without one; empty when it ends with one). A separator that is not one
    // character never matches. A blank path gives an empty text.
    static QString Directorio_Actual(const QString &strCaminho_Completo,
                                     const QString &strSeparador_ = QStringLiteral("/"));
    // The path up to and including its last separator; empty without one, or
    // for a blank path.
    static QString Directorio_Completo(const QString &strCaminho_Completo,
                                       const QString &strSeparador_ = QStringLiteral("/"));

    // --- Field captions and countries (OrboCamposEquivalencias.cpp, OrboPais.cpp)
    // The caption users see for a column or table name of a company database
    // ("CODIGO" and "codigo" give "Código", any name beginning "AFECTA" gives
    // "Afectação", any beginning "VENDEDOR" "Vendedor"); a name without an
    // entry comes back unchanged. Case does not count; blanks do.
    static QString Campos_Equivalencias_str(const QString &strNomeCampo);
    // The Portuguese name of a country from its ISO 3166-1 three- or
    // two-letter code ("PRT" and "PT" give "Portugal"), exact: case and
    // blanks count. Empty for any other text.
    static QString Pais(const QString &strPrefixo);
    // --- Form, control, grid and colour helpers (OrboControlos.cpp, OrboGrelhas.cpp) --
    // Colours are 0x00BBGGRR (red in the lowest byte). Grids are
    // QTableWidgets, with rows and columns counted from 0 and widths in
    // twips. None keeps state between calls.
    //
    // Replaces the box's lines by the desktop's font families, in their
    // order, and sets its text to "Times New Roman".
    static void CarregarFontes(QComboBox *cmb_Combo);
    // The text of the drop-down's selected entry (Descricao_Lista of its
    // list and selected key); "" with no line selected.
    static QString Descricao_Esel(const SelOpta *eselNomeESEL);
    // The text of the first entry of the coded list ("key:text;") that
    // begins with strChave followed by ":" (entries trimmed, case counts),
    // at most 200 characters, trimmed; "" when there is none.
    static QString Descricao_Lista(const QString &eselLista, const QString &strChave);
    // Replaces the box's lines by the distinct values of strCampo (one
    // column, or two joined by ",": "001 - Lisboa") of strTabela, ordered by
    // them; three or more columns leave the box empty. strWhere_Completo (a
    // whole WHERE part) and strUNION (a part before the ORDER BY) are the
    // calling code's SQL, their outside values "?" markers in params. Nothing
    // happens for a missing or closed connection, a blank column or table, or
    // a table or column name that SqlIdentifier refuses. A failing read ends
    // silently, the lines added so far kept. Always returns "".
    static QString Carregar_CMB(QComboBox *cmb_Combo, const QString &strCampo, const QString &strTabela,
                                Connection *Connectyys, const QString &strWhere_Completo = QString(),
                                const QString &strUNION = QString(), const QVariantList &params = {});
    // Loads the drop-down with the distinct key and text pairs of strTabela,
    // ordered by key; a blank strCampoDescricao becomes strCampoChave, in the
    // caller's variable too. Rows with a Null key are skipped, and so is a
    // row whose key holds ";" or ":" (the list could not give that key
    // back); a ";" inside a text becomes ",". Guards and failures as for
    // Carregar_CMB, except that the drop-down is left with an empty list once
    // the read has begun. Always returns "".
    static QString Carregar_ESEL(SelOpta *eselLista, const QString &strCampoChave, QString &strCampoDescricao,
                                 const QString &strTabela, Connection *Connectyys,
                                 const QString &strWhere_Completo = QString(), const QVariantList &params = {});
    // Shrinks the label's picture (shown scaled) to fit a box of
    // lngLargura_Max x lngAltura_Max twips: from the picture's own size, by
    // fifths, then back one fifth and on by hundredths, so a picture already
    // smaller than the box ends at 0.9504 of its size. With a positive
    // lngCentrar_Left / lngCentrar_Top it is centred in the box, that far
    // from the box's left / top edge. A box of no size leaves the picture at
    // no size.
    static void Imagem_Ajustrar(QLabel *ImgImagemm, long lngAltura_Max, long lngLargura_Max,
                                long lngCentrar_Left = 0, long lngCentrar_Top = 0);
    // Moves the chart to the next type code (0 to 15, after 15 comes 0) that
    // it keeps; a chart that keeps none keeps its type.
    static void Grafico_MudaTipo(GraficoTipo *chkGraficco);
    // With the right mouse button (2), asks for the button's new caption
    // ("Alteração de Nomes"); a non-blank answer becomes the caption and is
    // stored in the program's settings area, section = the button's window's
    // name, key = the button's name. A failed write throws
    // std::runtime_error with the store's cause.
    static void AlterarCaptions(QAbstractButton *cmdBotao, int intBotaoRato);
    // Style the cell (intLinha, intColuna), or with intColuna 0 or less every
    // cell of the row; the current cell ends at the last one styled. A row or
    // column outside the grid throws std::out_of_range.
    static void Flex_Back_Cor(QTableWidget *mFlex, long Mcor, int intLinha, int intColuna);
    static void Flex_Fore_Cor(QTableWidget *mFlex, long Mcor, int intLinha, int intColuna);
    // Font family when strFonte is not blank, point size when intTamanho is
    // above 0, bold or not.
    static void Flex_Fonte(QTableWidget *mFlex, const QString &strFonte, int intTamanho, bool blnBolt,
                           int intLinha, int intColuna);
    // From a column specification ("Código,1000,E/Descrição,3000,D/"): adds a
    // row of the non-blank captions, then sets the width (twips, to the
    // nearest even-rounded twip) and the alignment (blank or E left, C
    // centre, D right, another letter unchanged) of column i for each entry
    // i with a caption, blank entries counted. An entry with a caption but
    // without its width and alignment fields, or beyond the grid's columns,
    // throws std::out_of_range, the columns before it set.
    static void Flex_Colunas_Tamanhos(QTableWidget *mFlex, const QString &strCompletos);
    // 16777215 - the colour; a result outside 32 bits (a system colour
    // below -2130706432) throws std::overflow_error.
    static long Inverte_Cores(long lngCorOrigem);
    // A row of GetCores' table: the key text and its colour; an invalid,
    // Null or empty-text key marks a free row.
    struct LinhaCor
    {
        QVariant chave;
        QVariant cor;
    };
    // The colour of strChave in the table (row 0 never used; the first free
    // row ends the search); a new key, or a key whose colour is 0, takes the
    // free row (or its own) with a new random colour. A full table without
    // the key gives 0 and stores nothing.
    static long GetCores(QList<LinhaCor> &varCores, const QString &strChave);
    // --- Company-database maintenance (OrboMaster.cpp) ----------------------
    // Detaches database strEmpresa through the catalogue connYY; false with no message on any failure.
    bool Sp_Detach_Db(ServerCatalog &connYY, const QString &strEmpresa);
    // Saves (true) or restores (false) a company's data-exchange identity in the server's master VendedoresTCN.
    QVariant TCN_Rasto(bool blnGravarNoMaster, const QString &strServerr, const QString &strLogiin,
                       const QString &strPassW_Decript, const QString &strPassW_Encript,
                       const QString &strCodigoEmprisa);
    // --- Table and index scripts, XML table export (OrboScripts.cpp) -------
    // Table names come from the program's code; each goes through
    // SqlIdentifier (a plain name) before anything runs or any file is
    // written. Column types are the server catalogue's names
    // (ServerCatalog::tableColumns). Key columns are NumRegisto, NumRegsito,
    // ID and Record, in any case.
    //
    // The CREATE TABLE statement of strTabela, one line, in the family's
    // fixed form: the table's key column (the last one met; NumRegisto when
    // it has none) as a numeric(18, 0) identity under the nonclustered
    // primary key "PRK_" + table, then the other columns in their order,
    // nvarchar written varchar and ntext text; numeric, decimal, varchar,
    // char, nvarchar and nchar with their sizes, and "NULL " or "NOT NULL "
    // after each. Empty for a table the database lacks. Failures (a refused
    // name, a closed connection, a failing catalogue read) throw
    // DatabaseError.
    static QString GetScripTABELA_str(Connection &connexas, const QString &strTabela);
    // The CREATE INDEX statements of strTabela's indexes, one a line ending
    // in CR LF, but for an index on one key column alone; the name of each
    // index written is appended to strListaIndexados after a ";". No index
    // (or no table): empty, the list unchanged. Failures as above.
    static QString GetScripINDEXADOS_str(Connection &connexas, const QString &strTabela,
                                         QString &strListaIndexados);
    static QString GetScripINDEXADOS_str(Connection &connexas, const QString &strTabela);
    // Saves every row of strNomeTabela on connPrincipal, ordered by
    // NumRegisto, to strCaminhoDestino + "/" + table + ".xml" in the result
    // set XML persistence layout (RowsetXml). The file is written aside and
    // put in place when complete, so a failure keeps an older file. An empty
    // table removes an older file and writes none. True when the file was
    // written; any failure (a refused name, no NumRegisto column, a missing
    // folder) gives false, with no message.
    static bool XML_Exportar_Tabelas_bln(const QString &strNomeTabela, const QString &strCaminhoDestino);

private:
    // red + 256 x green + 65536 x blue, each drawn at random from 0 to 255.
    static long Cor_Aleatoria();

    Orbo() = default;

    // The direction of the next list sort, shared by every list (OrdenaLista).
    int m_intOrdemLista = 0;
};

} // namespace wk
