#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include "platform/Money.h"

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QWidget;

namespace wk {

class Connection;
class Money;

// The business rules of the utility class: addresses, deletion guards, user
// rights, overdue documents, credit, check digits, bar codes, currencies,
// VAT, line values, delivery notes, the check of a product line, document
// numbering and storage locations. Only static members; Orbo derives from it,
// so every rule is called as Orbo::X. Its members live in files named after
// their group (OrboIVA.cpp: VAT and rounding).
class OrboRegras
{
public:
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
    // is shown and the answer is true. Reads on connPrincipal; a read that
    // fails (or no open connection) stops the document: the error box
    // ("Controlo de Documentos Vencidos") and false, whatever
    // blnMostraMensagens says.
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

    // --- Proposed prices, discounts and salesman (OrboPrecos.cpp) -------------
    // What a document line proposes for a product and a client ("C") or
    // supplier ("F"; both compared exactly), by the session user's settings
    // in UtilConfGeral (Precario, PVP, Descontos, Desconto1 to 3, DescFFpro,
    // VendDef, VendedorUtil). A connection argument that is null reads on
    // connPrincipal; one that points to an empty or closed connection is set
    // to connPrincipal and read on. Codes are bound; a column a setting or a
    // row names is taken only from a fixed list (price lists PrecoVenda1 to
    // PrecoVenda7, discounts 1 to 3, the works' price columns), anything else
    // gives no value and runs no query. Nothing is shown or thrown: a failed
    // read leaves its value at 0 or "".
    //
    // The price: for a client by Precario, "P" the user's list PVP (a whole
    // number; intRetPrecario gets it), "C" the client's list PrecoStock (the
    // trimmed text, "1" to "7"; intRetPrecario gets its whole number, 0 when
    // it is none), "C" with a blank client list 1; any other Precario 0 and
    // intRetPrecario 0. No surcharge. For a supplier UltPrecoCompra,
    // intRetPrecario kept; any other strCliFor 0, intRetPrecario kept.
    static Money GET_PrecosProdutos_cur(const QString &strCliFor, const QString &strEntidade,
                                        const QString &strProduto, short *intRetPrecario = nullptr,
                                        std::shared_ptr<Connection> *ConnLiga = nullptr);
    // The price of a product for the work strNumObra: the column named by
    // the Precario of the work's type (TabTipoObra; "PrecoStock": PrecoVenda
    // and the client's PrecoStock), else by that of the first ConfigObras
    // row, goes into strPrecarioAplicado; one of PrecoVenda1 to 7,
    // UltPrecoCompra, UltPrecoCusto, PrecoMedioCusto (trimmed, any case) gives
    // the product's value, anything else 0. With blnAdicionaPercentagemREQ a
    // cost column (UltPrecoCusto, PrecoMedioCusto) is raised by ConfigObras
    // Percentagem and rounded to the price decimals to the nearest; then the
    // client's surcharge (TaxaAgravamento_cur). No work: 0, strPrecarioAplicado
    // kept.
    static Money GET_PrecosProdutos_OBRAS_cur(const QString &strNumObra, const QString &strProduto,
                                              bool blnAdicionaPercentagemREQ, QString &strPrecarioAplicado,
                                              std::shared_ptr<Connection> *ConnLiga = nullptr);
    // The three discounts, first set to 0. A client by Descontos: "P" the
    // product's DescontoVenda<n>, "C" the client's Desconto<n>, n the user's
    // Desconto1 to 3 setting trimmed ("1" to "3"; anything else leaves that
    // discount 0); "T" the tabulated discounts, "Z" the tiers with the price
    // and movement type (both in any case). A supplier: the product's
    // DescontoCompra1 to 3 when DescFFpro is 1, else its own Desconto1 to 3;
    // then with "Z" (any case) the tiers with price 0 and no type. A failure
    // of the discount tables leaves what they had set.
    static void GET_DescontosProdutos(const QString &strCliFor, const QString &strEntidade,
                                      const QString &strProduto, const QString &strTipo, Money curPrecoVenda,
                                      Money &curDesc1, Money &curDesc2, Money &curDesc3,
                                      std::shared_ptr<Connection> *ConnLiga = nullptr);
    // The salesman by VendDef (exactly): "P" the product's VendedorHabitual,
    // "C" the client's Vendedor, "U" the user's VendedorUtil; when that is
    // blank and strCliente is not, the client's Vendedor.
    static QString GET_Vendedor_str(const QString &strCliente, const QString &strProduto,
                                    std::shared_ptr<Connection> *ConnLiga = nullptr);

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
    // Runs `passos` under the company's numbering lock ("UPDATE LockCli SET
    // Tmp=1" first), inside conn's transaction or one of its own, committed
    // at the end and rolled back when `passos` or a statement throws
    // (DatabaseError). A second workstation numbering at the same time waits
    // for this one's commit.
    static void SobNumerador(Connection &conn, const std::function<void()> &passos);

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

protected:
    OrboRegras() = default;
    OrboRegras(const OrboRegras &) = delete;
    OrboRegras &operator=(const OrboRegras &) = delete;
};

} // namespace wk
