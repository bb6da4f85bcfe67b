#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include "platform/Money.h"

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QWidget;
class QTreeWidget;

namespace wk {

class Connection;
class ErrorInfo;
class Money;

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
    // DatabaseError "object closed", as any read on it would fail.
    static Connection &connPrincipalAberta();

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
    // Opens the session's connContabilidade on the accounting database of
    // ParamGeral (the configuration database with blnConfig) and returns its
    // connection string; empty after an error.
    static QString Abre_Conn_Contab_string_NAO_USAR(bool blnConfig);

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
    static long ContaRegistos_lng(const QString &strTabela, QString &strCampoContador,
                                  const QString &strWhere_Geral, Connection *Connass = nullptr,
                                  const QString &strInnerJoin = QString(), bool blnComDistinct = false,
                                  const QVariantList &params = {});
    // Replaces the Null columns of the row lngNumRegisto (else of the rows
    // with NumRegisto > 0 that meet strSQL_AND, else of every row) by empty
    // text or 0, one save per value. Key columns (NumRegisto, NumRegsito, Id,
    // Record) and ConfPassa stay; so do dates and times, and files kept in
    // fields: a missing date is no date, never day 0. Reports nothing; a
    // table name that SqlIdentifier refuses changes nothing.
    static void LimpaCamposNulos(Connection *Coneccao, const QString &strTabela, long lngNumRegisto,
                                 const QString &strSQL_AND = QString(), const QVariantList &params = {});
    static bool Ver_Se_Existe_Tabela_bln(const QString &strNomeTabela, Connection *Conn);

    // --- Addresses of clients and suppliers (OrboMoradas.cpp) ----------------
    // An entity kind is "C" (client) or "F" (supplier), in any case; any other
    // kind reads nothing. Address codes have 3 characters: "000" is the
    // address kept on the entity's own record (Clientes, Fornece), any other
    // code a row of ClientesMoradas (Cliente, Codigo) or ForneceMoradas
    // (Fornece, Codigo). Every read is on connPrincipal with bound values.
    //
    // The address code a document of strTerceiro uses: "000", or, when the
    // entity has further addresses, the one chosen in its address picker
    // (MoradasPicker), "000" again when the picker closes without a choice.
    // A closed connPrincipal or a failing read throws DatabaseError.
    static QString Ver_se_Existe_Outras_Moradas_STR(const QString &strCliFor, const QString &strTerceiro);
    // Reads the address strCodigoMorada of strTerceiro into the caller's
    // fields, which the caller filled with the entity's own address: a blank
    // code becomes "000" (written back) and "000" reads nothing; a further
    // address found replaces all six fields (an empty column gives ""); a
    // code without a row leaves them as they are. CliFor is trimmed. A
    // closed connPrincipal or a failing read throws DatabaseError.
    static void Morada_Terceiro(const QString &CliFor, const QString &strTerceiro, QString &strDeferencia,
                                QString &strCodigoMorada, QString &strMorada, QString &strLocal,
                                QString &strCodPostal, QString &strTelefone, QString &strFax);
    static void Morada_Terceiro(const QString &CliFor, const QString &strTerceiro, QString &strDeferencia,
                                QString &strCodigoMorada, QString &strMorada, QString &strLocal,
                                QString &strCodPostal);
    // The address code set for one listing of strTerceiro
    // (ClientesMoradasListagens by Cliente, ForneceMoradasListagens by
    // Fornecedor, and CodigoListagem); "000" when none is set or nothing
    // could be read.
    static QString Morada_Listagem_str(const QString &strCliFor, const QString &strTerceiro,
                                       const QString &strCodigoListagem);
    // The name of a listing that can have its own address: "001" "Extracto de
    // Conta", "002" "Carta para Confirmação de Saldos", "003" "Carta para
    // Confirmação de Notas Débito/Crédito" and, for clients only, "004"
    // "Avisos de Vencimento"; "" for any other code (compared exactly).
    static QString NomeListagem(const QString &strCodigoListagem, const QString &strCliFor);
    // The NumRegisto of the TabPostal row of strCodigoPostal: with several
    // rows (one per street) the one chosen in the street picker
    // (MoradasPicker::Ruas, 0 when cancelled); 0 when there is no row or the
    // reads fail.
    static long CodigoPostalRuas_lng(const QString &strCodigoPostal);

    // --- Deletion guards (OrboEliminacao.cpp) ---------------------------------
    // Asked by a form before it deletes a document or a product: true when
    // the deletion may go on. A refusal is shown by the guard itself; none
    // writes anything or asks a question. Reads are on connPrincipal (inside
    // the caller's transaction when it holds one there), values bound.
    //
    // A document of a certified movement type (TabTipoMov.ControloHash 1, or
    // NavlorTipos for the agency's ship-ledger types) may not be deleted,
    // unless it is dated (strPDataDoc, "yyyy-mm-dd") before 2011-01-01 and
    // ParamGeral.ActivaHashAntes2011 is 0; a type without a row counts as
    // certified. The refusal is the information window "NOTA INFORMATIVA"
    // naming the law and, when strTipo is not blank, "(Tipo de Movimento:
    // <type>)". Any failure goes to the error box ("Permite Eliminar",
    // "Eliminar Documentos") and refuses.
    static bool PermiteDEL(const QString &strTipo, const QString &strPDataDoc);
    static bool PermiteDEL_Navlor(const QString &strTipo, const QString &strPDataDoc);
    // With ParamGeral.NaoDelDocIntegraContab 1, refuses the document of
    // table strTabelaMov (a name of the program's code, checked by
    // SqlIdentifier) whose NumRegisto is lngNumRegisto when its Integrou is
    // exactly "S": "Não pode Eliminar o Documento <Tipo> - Número <Numero> -
    // Ano <Ano> !", CR, "Documento Integrado na Contabilidade". A failing read
    // or a refused name throws DatabaseError.
    static bool Eliminar_Doc_Ver_IntegracaoContab(const QString &strTabelaMov, long lngNumRegisto);
    // Refuses a document that a line of the automatic receipts processing
    // (LinRec Tipo, Num, Ano) settles and, with blnProc_Atribuicao, one that
    // such a line names as its receipt (TipoRec, NumRec, AnoRec); one message
    // at most. A failing read throws DatabaseError.
    static bool Eliminar_Doc_Ver_LINREC(const QString &strTipo, const QString &strNumero, const QString &strAno,
                                        bool blnProc_Atribuicao);
    // For a user whose UtilConfGeral forbids it (PermiteEliminarMovCaixa-
    // Reflectidos or ...MovBancoReflectidos 0), refuses a cash ("CA") or bank
    // ("BA", exactly) movement that reflects a document of another module:
    // a cash movement whose type is not of module "CA", a bank movement whose
    // TipoOrigem (of the MovBanco row of that type, number and year, and
    // lngNumRegisto when 1 or more) names a type not of module "BA". A failing
    // read of the user's row or of the bank movement throws DatabaseError.
    static bool Pode_Eliminar_Documento_Refletido_bln(const QString &strModulo_CA_BA, const QString &strUtilizador,
                                                      const QString &strTipo, const QString &strNumero,
                                                      const QString &strAno, long lngNumRegisto = 0);
    // Refuses a product that an advertising (blnPublicidade) or subscription
    // contract uses, naming the contract. A failing read throws DatabaseError.
    static bool Ver_Se_Pode_EliminaProdutoLendra(bool blnPublicidade, const QString &strProdutoLendra);

    // --- What a user may use (OrboDireitos.cpp) -------------------------------
    // Whether strUtilizador may use the movement type strTipoMov: a row of
    // TabTipoMovUtilizador with that Tipo and Util, or no row at all for the
    // user (a user without rows may use every type); both bound, on
    // connPrincipal. When refused and the trimmed type is not blank, first
    // shows "Não pode Movimentar este Tipo de Movimento (<type>)" (information
    // icon, "A T E N Ç Ã O !"). A closed connPrincipal or a failing read
    // throws DatabaseError.
    static bool TipoMov_Utilizador_bln(const QString &strTipoMov, const QString &strUtilizador);
    // The key of a right in acessos: the program's file name, the form's
    // name, its caption and the control's name, joined without separators.
    // The rights editor registers its rows under the same keys.
    static QString ChaveAcesso(const QString &strNomeForm = {}, const QString &strCaptionForm = {},
                               const QString &strNomeObjecto = {});
    // Whether the session's user may use the control strNomeObjecto of the
    // form: user "01" always; anyone else ("00" included) only with an
    // acessos row under ChaveAcesso whose value is 1. A refusal shows, with
    // blnMostraMensagem, "Acesso Negado!", CR LF, "Opção: <caption>"
    // (critical icon). A closed connPrincipal or a failing read throws
    // DatabaseError.
    static bool Acesso(const QString &strNomeForm, const QString &strCaptionForm, const QString &strNomeObjecto,
                       bool blnMostraMensagem = true);
    // Whether the session's user has the right strCampo (a column of
    // UtilizadorProduto that the program names, checked by SqlIdentifier)
    // over the product: no row for the user and product allows it; a row
    // allows it when the column holds "1". A right that cannot be read (a
    // refused or unknown column, a closed connPrincipal) refuses. No message.
    static bool Acesso_Utilizador_Produto(const QString &strProduto, const QString &strCampo);
    // Whether strUtilizz may change the cash box on a form, by AltCaixa of
    // the user's UtilConfGeral row. No row: true, the controls left as they
    // are. AltCaixa 0, or a setting that cannot be read: the session's
    // strCaixaUtilizador goes into txtTexty, both controls are disabled,
    // false. Otherwise both are enabled, true. Null controls are skipped.
    static bool Utilizador_Caixa_Controlo(const QString &strUtilizz, QLineEdit *txtTexty, QWidget *cmdBott_Pesca);
    // Whether strProduto is blocked for the user: one of the codes of the
    // user's UtilConfGeral.BloqProduto, each followed by "£" (text after the
    // last "£" is no entry), equal to it case aside. A blank strUtilizador
    // becomes the session's user (written back). Nothing read: false.
    static bool VerBloqueioUtilproduto(const QString &strProduto, QString &strUtilizador);
    static bool VerBloqueioUtilproduto(const QString &strProduto);
    // Whether the record's state lets it be used: the column strCampoSit
    // (blank: "Situacao"; trimmed; written back) of the first row of
    // strTabela (by NumRegisto, above 0) that meets strAnd_SQL (" and ...",
    // built by the program, its outside values "?" markers in params) names a
    // TabSituacao state whose Movimenta is 0. Then, with blnMostraMensagens,
    // shows "Situação -> <code>-<description>", CR, CR, and the state's
    // NotaBloqueio, or when that is blank a caption by the table
    // ("[ Fichas de Clientes ]" ...), under strTitulo (critical icon), and
    // answers false. No row, no state, a state that moves, or a step that
    // fails (names SqlIdentifier refuses included): true.
    static bool Situacao_bln(const QString &strTabela, QString &strCampoSit, const QString &strAnd_SQL,
                             const QVariantList &params = {}, bool blnMostraMensagens = true,
                             const QString &strTitulo = QStringLiteral("O Registo Não pode ser Movimentado!"));
    // Shows the notes (Observa) of the client (strCliFor beginning with "C",
    // case aside) or supplier ("F") strTerceiro in the information window
    // ("Observações do Cliente:" / "Observações do Fornecedor", left
    // aligned) when they are not blank; nothing otherwise.
    static void Ver_Observacoes_Terceiro(const QString &strTerceiro, const QString &strCliFor);

    // --- Overdue documents of a client (OrboDocVencidos.cpp) -----------------
    // Whether a movement of type strTipoMov may be posted for the client,
    // judged by the client's overdue debit documents (MovCliente "D+" with a
    // positive SaldoDoc due on or before the server's date less the client's
    // DocVencDiasControlo days) and the client's DocVenc* flags. The client's
    // main client stands for it (strCliente written back) when the client is
    // that main client or a sub-client marked "CP" in CtrlDocVenc and the
    // main client has "CP" sub-clients: then the main client's settings apply
    // and the documents of the main client and of every "CP" sub-client
    // count. A blank type only warns ("Cliente com Documentos Vencidos!")
    // when DocVencRecebeAviso is 1. A refusal opens
    // frmClienteBloqueioDocumentos_ALERT, where the user named in
    // DocVencUtilizador can unlock it. With blnMostraMensagens false nothing
    // is shown and the answer is true. Reads on connPrincipal; a failing read
    // counts as no row.
    static bool Controlo_Doc_Vencidos(QString &strCliente, const QString &strTipoMov,
                                      bool blnMostraMensagens = true);

    // --- Credit limit, balance and approval requests (OrboCredito.cpp) ------
    // Whether a movement of curValorLancamento may be posted for the client
    // without passing its credit limit. Only for users whose UtilConfGeral
    // BloqueiaCliente is 1 (otherwise true). A sub-client marked "CP" in
    // CtrlLimiteCredito of its first SubClientes row stands for its main
    // client (strCliente written back); "TB" takes that row's LimiteCredito
    // as the limit. Over the limit: refused with a critical box ("A T E N Ç Ã
    // O !", "Cliente já ultrapassou o seu Limite de Crédito.", "Não Deve
    // Movimentar" for a blank type, "Não pode Movimentar" for a debit or
    // delivery-note type, lines split by CR); a type with Autorizacao 1 then
    // offers "Enviar para Aprovação" and records a request. Other types, an
    // unknown type or client pass. A failing step is skipped.
    static bool LimiteDebito_Cliente_bln(QString &strCliente, const QString &strTipo, Money curValorLancamento);
    // The client's balance in MovCliente: the debits ("D+", "C-") minus the
    // credits ("C+", "D-") of column strCampoValor (blank: "TotalDoc", written
    // back; a program constant, checked by SqlIdentifier) from the session's
    // first year of balances (strAnoCalculo) on, dated up to strData when it
    // is not blank, of every client when strCliente is blank. ConnLiga empty
    // or closed becomes connPrincipal. A failing sum counts 0.
    static Money SaldoCliente(const QString &strCliente, const QString &strData, bool &blnTemMovimentos,
                              Money &curDebitos, Money &curCreditos, std::shared_ptr<Connection> &ConnLiga,
                              QString &strCampoValor);
    // Records an open approval request ("P", "N") for the type and client on
    // Conn (inside the caller's transaction, if any) unless one is open
    // already; a blank strMensagem becomes "Pedido de Autorização" (written
    // back). False, with nothing written, when the type's Autorizacao is not
    // 1. Database failures throw DatabaseError.
    static bool AutorizaMov_Registo(Connection &Conn, const QString &strTipo, const QString &strTerceiro,
                                    QString &strMensagem);
    // The state of the latest open request for the type and client, read on a
    // connection of its own: "N" (awaiting approval) or "S" (approved), each
    // told in an information box titled "CONTROLO DE AUTORIZAÇÕES DE
    // DOCUMENTOS"; "" when there is none, for any other state, or when the
    // connection does not open (the opener reports it). strUtilizador is not
    // used. A failing read throws DatabaseError.
    static QString AutorizaMov_Controlo(const QString &strTipo, const QString &strUtilizador,
                                        const QString &strTerceiro);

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

    // --- Check digits and taxpayer numbers (OrboCheckDigits.cpp) -----------
    // Read on connPrincipal; values bound, a typed "%" or "_" taken as it is.
    //
    // The Multibanco payment reference of a document: the last seven
    // characters of strNumDocumento followed by two check digits (ISO 7064
    // MOD 97-10) over the company's entity (LendroConfig.NumEmpresaSibs, first
    // row), that reference and the amount (whole units in 6 digits, the
    // decimals cut to 2). "" for an amount outside 0 to 999 999.99, when
    // LendroConfig cannot be read, and when it has no row (after the message
    // "Não definiu as Configurações (Nº da Empresa M.B.)").
    static QString CheckDigit_MB(const QString &strNumDocumento, Money curTotalDoc);
    // A Portuguese bank account number (NIB): digits only, from 10^17 to
    // 10^21, one of the accepted bank codes in its first four characters and
    // the MOD 97-10 check in characters 20 and 21.
    static bool ValidaNib(const QString &Nib);
    // The check digit (modulo 11) of a 9-character taxpayer number; a wrong
    // one shows the warning and gives false; another length gives false
    // without a message.
    static bool ValidaContribuinte(const QString &strContribuinte);
    // True when the number holds a character that is not a digit; with
    // blnMostraMSG the "AVISO" box says what to avoid.
    static bool VerContribuinteComLetras(const QString &strContribuinte, bool blnMostraMSG = true);
    // Warns ("A V I S O") when another client ("C") or supplier ("F") than
    // strCodigoIgnorar has a taxpayer number like strContribuinte (its
    // characters in order, anything between and after them, case aside).
    // Always an empty value.
    static QVariant VerContribuinte(const QString &strCliFor, const QString &strCodigoIgnorar,
                                    const QString &strContribuinte);

    // --- Bar codes of product lines (OrboCodigosBarras.cpp) ----------------
    // Only while ParamGeral.CodigoBarras is "1"; otherwise "" / false without
    // reading MovProduto. Failed statements throw DatabaseError (statements
    // already run stay done). Null columns read as "" or 0.
    //
    // The bar code of the product's combination: its MovProduto lines with
    // the same eight garment attributes (a product managed by reference),
    // else the same batch and dates ("yyyy-mm-dd"; managed by batches), else
    // all its lines. A combination without a code gets a new one, unless
    // blnApenasLeitura: the greatest digits-only code of any line plus one,
    // "654321" and 9 digits while shorter than 15 characters, stamped on the
    // lines of the combination that have none; it is read and stamped after
    // "Update LockCli set Tmp=1" inside ConnLiga's transaction (or one of its
    // own when none is open). "" for an unknown product or a combination
    // without lines. Every statement runs on ConnLiga; a missing or closed one
    // becomes connPrincipal, also in the caller's variable.
    static QString CodigoBarras_Retorna_NovoCodigoBarras(
        const QString &strCodigoProduto, const QString &strEstacao, const QString &strSexo,
        const QString &strReferencia, const QString &strModelo, const QString &strCor, const QString &strTamanho,
        const QString &strComprimento, const QString &strFornece, const QString &strLote,
        const QString &strPDataFabrico, const QString &strPDataValidade, bool blnApenasLeitura,
        std::shared_ptr<Connection> &ConnLiga);
    static QString CodigoBarras_Retorna_NovoCodigoBarras(
        const QString &strCodigoProduto, const QString &strEstacao, const QString &strSexo,
        const QString &strReferencia, const QString &strModelo, const QString &strCor, const QString &strTamanho,
        const QString &strComprimento, const QString &strFornece, const QString &strLote,
        const QString &strPDataFabrico, const QString &strPDataValidade, bool blnApenasLeitura = false);
    // The product (Codigo) of the first line with that bar code, or "";
    // on connPrincipal.
    static QString CodigoBarras_Retorna_CodigoProduto(const QString &strCodigoBarras);
    // The product, attributes, batch and dates of the first line with that
    // bar code into the outputs, true; false (outputs untouched) for a blank
    // code or none found. On connPrincipal.
    static bool CodigoBarras_Retorna_Referencias(const QString &strCodigoBarras, QString &strCodigoProduto,
                                                 QString &strEstacao, QString &strSexo, QString &strReferencia,
                                                 QString &strModelo, QString &strCor, QString &strTamanho,
                                                 QString &strComprimento, QString &strFornece, QString &strLote,
                                                 QString &strPDataFabrico, QString &strPDataValidade);
    // --- Currency conversion (OrboCambios.cpp) -------------------------------
    // The conversion of Calculos::ConverteMoeda for amounts shown with five
    // or more decimals, in double precision and unrounded: the dividing
    // formula always (ParamGeral is not read), rates of Cambios on
    // connPrincipal (1 for a currency without a row, 0 for one that cannot
    // be read). varValor is a number, a Money or a numeric text; a blank
    // strCambio becomes strCambioDefeito (written back) and the default
    // currency comes back unchanged. "-": into strCambio from the reference
    // currency; "+": from strCambio into it (the reference currency on "+"
    // only in the same letter case). A rate of 0 gives 0, except "-" into the
    // reference currency itself, which gives nothing; so does a direction
    // other than "-" and "+". Never shows or throws.
    static std::optional<double> ConverteCambio_SEIS_Decimais(const QVariant &varValor, QString &strCambio,
                                                              const QString &Sentido = QStringLiteral("+"));

    // --- VAT and rounding by an entity's settings (OrboIVA.cpp) ---------------
    // A connection argument that is null reads on connPrincipal; one that
    // points to an empty or closed connection is set to connPrincipal and
    // read on. Codes are bound; the first four show nothing and throw nothing:
    // a read that fails counts as no setting (0 decimals, mode 0) or a rate of
    // 0, a result out of the amount's range as 0. Rounding modes are those of
    // CurrencyRounding (1 nearest, 2 cut, 3 up, 4 unchanged, any other cut).
    //
    // The amount rounded by the setting intTipoArredonda (1 values, 2
    // discounts, 3 VAT, 4 to 6 goods, discount and VAT of a line, 7 to 10
    // goods, discount, VAT and total of a document: the Dec<kind> and
    // Arre<kind> columns) of the client ("C") or supplier ("F", any case)
    // strEntidade. A negative or missing lngCasaDec is the session's
    // lngCasasDecimais (written back). When lngCasaDec is below the entity's
    // decimals the amount is rounded to lngCasaDec to the nearest; otherwise
    // by the entity's decimals and mode. No row, another kind or another
    // strCliFor round to 0 decimals by mode 0 (12.75 gives 12).
    static Money Arredonda_Valores_cur(const QString &strCliFor, const QString &strEntidade,
                                       Money curValor_a_Arredondar, int intTipoArredonda,
                                       std::shared_ptr<Connection> *ConnLiga = nullptr, long *lngCasaDec = nullptr);
    // The VAT of the base by the VAT table strTabIva (TabIva: Taxa percent),
    // unrounded. When the table's amounts include VAT (Incluido 1) the base
    // first becomes its value without VAT, in the caller's variable. No row:
    // 0 and the base as it was.
    static Money IVA_Calcular_IVA_cur(const QString &strTabIva, Money &curValorIncid,
                                      std::shared_ptr<Connection> *ConnLiga = nullptr);
    // The self-assessed VAT (TabIva.TaxaInerente percent; 0 or no row gives 0
    // and nothing more is read) of the base, rounded by the VAT setting
    // (DecIva, ArreIva) of the client "C" or supplier "F" strTerceiro, or by
    // the cash entries' CaiDecIvaGeral and CaiArreIvaGeral of ParamGeral for
    // "CX" (any case); another strCliFor or no row: 0 decimals, mode 0.
    static Money IVA_IntraComunitario_cur(const QString &strTabIva, Money curValorIncid, const QString &strCliFor,
                                          const QString &strTerceiro, std::shared_ptr<Connection> *ConnLiga = nullptr);
    // The price without VAT. A product strProduto with Medic "1" gives the
    // price without its IvaTaxaCompra, unrounded, whatever the VAT table.
    // Otherwise a VAT table without a row gives the price as it is; one whose
    // amounts include VAT takes it out; then the price is rounded to the
    // nearest at lngCasaDecPreco decimals (negative or missing: the session's
    // lngCasasDecimaisPreco, written back).
    static Money Preco_Sem_IVA_cur(const QString &strTabIva, Money curValorIncid, const QString &strProduto = {},
                                   std::shared_ptr<Connection> *ConnLiga = nullptr, long *lngCasaDecPreco = nullptr);
    // The VAT table the client uses in place of strTabIva
    // (ClientesTabIVA.TabIvaEquivalente), on connPrincipal; "" when there is
    // none. A failing read throws DatabaseError.
    static QString ClientesTabIva_str(const QString &strCliente, const QString &strTabIva);

    // --- Line values and discounts (OrboLinhas.cpp) ---------------------------
    // Percentages are exact and rounded once to 4 decimals (Percentagem).
    //
    // The cascaded discount of up to three percentages: the base is first
    // rounded to the session's lngCasasDecimais to the nearest (in the
    // caller's variable); d1 is p1 % of it, d2 p2 % of what d1 leaves, d3 p3
    // % of what both leave; the sum is rounded to the nearest at
    // lngArrCasaDec decimals. A step out of the amount's range counts as 0.
    static Money Desconto_Calcular_cur(Money &curValorIncid, Money curDescontoPer1, Money curDescontoPer2,
                                       Money curDescontoPer3, long lngArrCasaDec = 4);
    // The total of a line: goods g = quantity x price rounded by the entity's
    // setting 4, discount d (Desconto_Calcular_cur of g, 4 decimals) rounded
    // by setting 5, VAT v of g - d by strTabIva on connPrincipal rounded by
    // setting 6; the total, (g - d) + v, rounded to the session's
    // lngCasasDecimais to the nearest. When the table's amounts include VAT,
    // g - d is taken without its VAT. An amount out of range throws
    // MoneyOverflow.
    static Money Linha_Calcular_cur(const QString &strCliFor, const QString &strEntidade, Money curQuantidade,
                                    Money curPreco, Money curDescontoPer1, Money curDescontoPer2,
                                    Money curDescontoPer3, const QString &strTabIva);
    // The percentage of a per-unit discount: with b = price with VAT x
    // quantity and d = discount x quantity + (line total - b), 100 x d / b;
    // 0 when b is 0. An amount out of range throws MoneyOverflow.
    static Money DescontoVALOR_to_PERC(Money curValorDescontoUnitario, Money curQuantidade, Money curPrecoComIva,
                                       Money curTotalLinha);
    // The prompt-payment discount percentage (DescontoPP, a text read with
    // "," for thousands and "." for decimals) of the client ("C", for a
    // movement type whose AfectaCli is exactly "D+") or the supplier ("F",
    // AfectaFor exactly "C+"); 0 otherwise, for a total of 0 or less, or when
    // ConnLanca cannot be opened. An empty ConnLanca is opened by
    // Abre_Connexao_Local (its own failure box shown) and handed back to the
    // caller, who closes it; one that is not open is opened again.
    static double DescontoPP_Percentagem_cur(const QString &strCliFor, const QString &strCodigoEntidade,
                                             Money curIncidencia, const QString &strTipoMov,
                                             std::shared_ptr<Connection> &ConnLanca);
    // The price raised by the client's TaxaAgravamento percent (none for an
    // unknown client), then rounded to the session's lngCasasDecimaisPreco to
    // the nearest. An amount out of range throws MoneyOverflow.
    static Money TaxaAgravamento_cur(const QString &strCliente, Money curPreco);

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

    // --- Delivery notes (OrboGuias.cpp) ---------------------------------------
    // A delivery-note line is a MovProduto line with Fechado "S", Aplic "FC"
    // or "FF", AfectaStk "S+" or "E+" and an order number (NumOrdemGuias); a
    // return line ("S-" or "E-") names the note's type, number and date in
    // TipoGuia, NumGuia and DataGuia ("yyyy-mm-dd" text) and the returned
    // line's product and order number. Every read is on connPrincipal with
    // the values bound; a failed read, or a closed connection, throws
    // DatabaseError. Nothing is written.
    //
    // True when the note (type, number, year) has a delivery-note line with
    // no return line; with strProduto not blank only that product's lines
    // count.
    static bool Ver_se_Guia_Activa_bln(const QString &strTipo, const QString &strNumero, const QString &strAno,
                                       const QString &strProduto = {});
    // True when a return line exists for that product and order number of
    // the note strTipoGuia, strNumGuia, strP_DataGuia.
    static bool Ver_se_ExisteDevolv_Guia_bln(const QString &strProdutoDAguia, const QString &strNumOrdemGuias,
                                             const QString &strTipoGuia, const QString &strNumGuia,
                                             const QString &strP_DataGuia);
    // The quantity of the note (or, with strProduto not blank, of its line
    // strProduto / strNumOrdemGuias) still available to a new document of
    // module strModulo, "CL" or "FC" exactly (anything else gives 0 and reads
    // nothing). The ordered quantity sums QuantNormal of the note's document
    // lines (Tipo, Numero, Data); the satisfied quantity that of its
    // MovClienteGuias rows (of the line, or of the whole note); no row is no
    // quantity, which differs from 0.
    //  - "CL": 0 when any MovProduto line names the note. Otherwise the base
    //    (curQtyBase with a product; without one the ordered quantity, 0 for
    //    none, written into curQtyBase) less the satisfied quantity when
    //    there is one; it may be negative.
    //  - "FC": with a product, curQtyBase, or with blnExcepcao and a
    //    satisfied quantity of the line, curQtyBase less it (final); without
    //    a product the ordered quantity (0 for none; curQtyBase untouched).
    //    Then 0 when the note has any MovClienteGuias row.
    static Money Ver_se_Guia_Mov_CL_cur(const QString &strModulo, Money &curQtyBase, const QString &strProduto,
                                        const QString &strNumOrdemGuias, const QString &strTipoGuia,
                                        const QString &strNumeroGuia, const QString &strPDataGuia,
                                        bool blnExcepcao = false);

    // --- Check of a product line (OrboVerificarRegistos.cpp) -----------------
    // "" when the line may be saved, else the message of the first failing
    // check: the product (Produtos), the warehouse and the location (looked
    // up even when blank), the batch (TabLotes, by product) of a product
    // managed by batches, the garment attributes given and the reference's
    // supplier (even when blank) of one managed by reference, the client
    // ("C") or supplier ("F", any case) strTerceiro when not blank; then,
    // with blnControlaExistencia, the stock (SaldoProduto_SP) of the batch,
    // of the attributes and of the warehouse and location, as the product's
    // Lote, Referencia and CtrlExistencia ask: 0 or less refuses with
    // "PRODUTO SEM EXISTÊNCIA (<product>)" and its lines, split by CR. Reads
    // on connPrincipal, codes bound; a closed connPrincipal or a failing read
    // throws DatabaseError (a failing stock read shows its own box and counts
    // as 0).
    static QString VerificarRegistos_str(const QString &strProduto, const QString &strArmazem,
                                         const QString &strLocalizacao, const QString &strLote,
                                         const QString &strCliFor, const QString &strTerceiro,
                                         const QString &strEstacao, const QString &strSexo,
                                         const QString &strReferencia, const QString &strModelo,
                                         const QString &strCor, const QString &strTamanho,
                                         const QString &strComprimento, const QString &strFornece,
                                         bool blnControlaExistencia);

    // --- Document numbering and entry guards (OrboNumeracao.cpp) -------------
    // Asked by document-entry forms around the numbering and saving of a
    // document; none opens a transaction. A ConnLiga that is missing or not
    // open becomes connPrincipal, in the caller's variable too; the overloads
    // without it read on connPrincipal. Values are bound; the document table
    // of a module code is the program's own name.
    //
    // The next number of the movement type: TabTipoMov.UltNumero read as a
    // number (empty counts 0) plus one, filled with "0" on the left to 8
    // characters (a longer number whole); "" for an unknown type. Reads
    // only: the number stays free until a save raises UltNumero. A failing
    // read, a closed connection or a Null UltNumero throw DatabaseError.
    static QString ProximoNumTabTipoMov(const QString &strTipo, std::shared_ptr<Connection> &ConnLiga);
    static QString ProximoNumTabTipoMov(const QString &strTipo);
    // Raises UltNumero of the type Tipo to Numero (stored as given) when the
    // stored number is lower (or Null); never lowers it. True when it raised
    // it; false for an unknown type, a number not above the stored one, a
    // failing step (skipped, no message) or a save that another writer
    // overtook (the row no longer as read: left as that writer left it).
    static bool ActTabTipoMov(const QString &Tipo, const QString &Numero, std::shared_ptr<Connection> &ConnLiga);
    static bool ActTabTipoMov(const QString &Tipo, const QString &Numero);
    // The save step of ActTabTipoMov: writes Numero into UltNumero of type
    // Tipo on Conn only where UltNumero still holds varUltNumeroLido, the
    // value read before (an invalid or null QVariant: still Null). True when
    // the row was written; false when it had changed or the step failed.
    static bool ActTabTipoMov_Grava(Connection &Conn, const QString &Tipo, const QVariant &varUltNumeroLido,
                                    const QString &Numero);
    // For users whose UtilConfGeral.MensagemCompara_Numero_Data is "1": false
    // after the warning " A V I S O " when the latest document of the type
    // dated after strPData ("yyyy-mm-dd") in the table of module strModulo
    // (any case: CL and FC MovCliente, CA and CX MovCaixa, FO and FF
    // MovFornece, BA and BC MovBanco, ST MovProduto) has a number below
    // strNumero (compared as text). True otherwise, also for another module
    // code or any failure (no message). On connPrincipal.
    static bool Ver_Compara_Numero_Data_bln(const QString &strModulo, const QString &strTipo,
                                            const QString &strNumero, const QString &strPData);
    // True when the user's UtilConfGeral.ConfirmacaoEncerramento holds "1" at
    // the position of strModulo (exactly one of CL, FO, ST, FC, FF, CA, BA:
    // 1 to 7); false for a blank setting, no row, a shorter text or another
    // code.
    static bool ConfirmacaoEncerramento_bln(const QString &strModulo, const QString &strUtilizador);
    // Tells (information icon) "O Utilizador <LOGIN> tem um documento em
    // aberto para este Cliente" ("C") or "... Fornecedor" ("F") when another
    // user than strUtilizador has a MovProduto line of the type for that
    // client or supplier that is not closed (Fechado "S"). Any other strCliFor
    // shows nothing; a failing step is skipped. On connPrincipal.
    static void VerDocFacAbertos(const QString &strCliFor, const QString &strTerceiro, const QString &strTipo,
                                 const QString &strUtilizador);
    // False when the document's MovProduto lines of the user (CliFor the first
    // character of strCliFor) carry more than four VAT codes, or four and
    // strTabIva (upper-cased in the caller's variable; the code about to be
    // added, may be blank) is none of them. Shows nothing: the caller tells
    // the user. A failing read throws DatabaseError.
    static bool Ver_4_Ivas_MovProduto_bln(QString &strTabIva, const QString &strTipo, const QString &strNumero,
                                          const QString &strAno, const QString &strTerceiro,
                                          const QString &strCliFor, const QString &strUtilizador,
                                          std::shared_ptr<Connection> &ConnLiga);
    static bool Ver_4_Ivas_MovProduto_bln(QString &strTabIva, const QString &strTipo, const QString &strNumero,
                                          const QString &strAno, const QString &strTerceiro,
                                          const QString &strCliFor, const QString &strUtilizador);
    // With ParamGeral.ControlaIVA_FAF "1": false, after the critical message
    // "Estão a ser integrados Ivas de Zonas diferentes. Não pode continuar.",
    // when the VAT codes of the document's lines (every user's) belong to two
    // or more TabIva zones; codes without a zone are left out. strUtilizador
    // plays no part. A failing read throws DatabaseError.
    static bool Ver_Zonas_IVA_MovProduto_bln(const QString &strTipo, const QString &strNumero, const QString &strAno,
                                             const QString &strTerceiro, const QString &strCliFor,
                                             const QString &strUtilizador, std::shared_ptr<Connection> &ConnLiga);
    static bool Ver_Zonas_IVA_MovProduto_bln(const QString &strTipo, const QString &strNumero, const QString &strAno,
                                             const QString &strTerceiro, const QString &strCliFor,
                                             const QString &strUtilizador);

    // --- Storage location, costs and time of stock lines (OrboLocalizacao.cpp)
    // Product lines are MovProduto rows; values are bound, codes compared
    // without regard to case.
    //
    // The location to propose for the product in the warehouse, or "". With
    // a movement type whose AfectaStk is "E+" or "TR", the product's fixed
    // location in ProdutosLocalizacoes, when it has one, is the answer.
    // Otherwise, from the product's lines in the warehouse (those of strLote
    // only, when it is not blank): the highest Localizacao; with
    // blnApenasComExistencia, the location with the greatest stock above 0
    // (SaldoProduto_SP on connPrincipal; on equal stocks the higher code),
    // and when none has stock, with the fallback flag, the location of the
    // most recent line (Data, then NumRegisto), else "". Reads run on
    // ConnLiga (null: connPrincipal; empty or closed: set to connPrincipal);
    // a read that fails is passed over; nothing is shown.
    static QString VerLocalizacao(const QString &strProduto, const QString &strArmazem, const QString &strTipo,
                                  bool blnApenasComExistencia = false,
                                  bool blnApenasComExistencia_E_MaisRecenteSemExistencia = true,
                                  std::shared_ptr<Connection> *ConnLiga = nullptr, const QString &strLote = {});
    // Stamps the line lngNumRegistoMovProduto with the product's costs
    // (PMCusto, UPCompra, UPCusto from PrecoMedioCusto, UltprecoCompra,
    // UltPrecoCusto of Produtos; Null reads as 0) and, when ParamGeral's
    // PMCArmazem reads as the number 1, with the warehouse's last purchase
    // price, last cost and average cost (PRECOS::UltimoPrecoArmazem_var, no
    // date limit) in a second update. An unknown product writes nothing.
    // Every statement runs on Conn; a failing one throws DatabaseError, and
    // what ran before stays done. Always an empty value.
    static QVariant ActualizaCustos_MovProduto(std::shared_ptr<Connection> &Conn, const QString &strProduto,
                                               const QString &strArmazem, long lngNumRegistoMovProduto);
    // Writes strHora into Hora of the line lngNumRegisto (above 0), else of
    // every line of the document strTipo, strNumero, strAno. A blank strHora
    // is first taken ("HH:mm:ss") from DataSys of the MovCliente ("C") or
    // MovFornece ("F") document with those keys, or of the line lngNumRegisto
    // (""), read on Conn so that a document saved inside the caller's open
    // transaction is seen; strCliFor is compared exactly. No such stamp
    // (no row, Null, another strCliFor) leaves strHora "" and writes
    // nothing. The first failing statement ends it quietly (a failed read
    // leaves strHora as it was). Always an empty value.
    static QVariant Actualiza_Hora_MovPro(std::shared_ptr<Connection> &Conn, const QString &strCliFor,
                                          long lngNumRegisto, const QString &strTipo, const QString &strNumero,
                                          const QString &strAno, QString &strHora);

private:
    Orbo() = default;

    // The direction of the next list sort, shared by every list (OrdenaLista).
    int m_intOrdemLista = 0;
};

} // namespace wk
