#pragma once

#include "common/SqlStatement.h"
#include "lookup/LookupAlvo.h"
#include "lookup/LookupSpec.h"
#include "lookup/PesquisaTabelasObras.h"
#include "lookup/PesquisaTabelasOrcamentos.h"
#include "lookup/PesquisaTabelasHotel.h"
#include "lookup/PesquisaTabelasContabilidade.h"
#include "lookup/PesquisaTabelasLendra.h"
#include "lookup/PesquisaTabelasCartoes.h"
#include "lookup/PesquisaTabelasPontoVenda.h"
#include "lookup/PesquisaTabelasLigados.h"
#include "lookup/PesquisaTabelasCRM.h"
#include "lookup/PesquisaTabelasPropostas.h"
#include "lookup/PesquisaTabelasSaude.h"
#include "lookup/PesquisaTabelasConcursos.h"
#include "lookup/PesquisaTabelasVeterinaria.h"
#include "platform/Money.h"

#include <QLineEdit>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>


namespace wk {

class Connection;
class EDatas;
class ErrorInfo;

// The lookup class: one program-wide instance, PesquisaTabelas::instance(),
// created on first use. Its members live in files named after their group
// (PesquisaTabelasErros.cpp: the error box). The lookups of the family's other
// editions are declared by family in classes of their own, which this one
// inherits (PesquisaTabelasHotel.h: the hotel's), so every member is called
// on the one instance.
class PesquisaTabelas : public PesquisaTabelasObras,
                        public PesquisaTabelasOrcamentos,
                        public PesquisaTabelasHotel,
                        public PesquisaTabelasContabilidade,
                        public PesquisaTabelasLendra,
                        public PesquisaTabelasCartoes,
                        public PesquisaTabelasPontoVenda,
                        public PesquisaTabelasLigados,
                        public PesquisaTabelasCRM,
                        public PesquisaTabelasPropostas,
                        public PesquisaTabelasSaude,
                        public PesquisaTabelasConcursos,
                        public PesquisaTabelasVeterinaria
{
public:
    static PesquisaTabelas &instance();

    PesquisaTabelas(const PesquisaTabelas &) = delete;
    PesquisaTabelas &operator=(const PesquisaTabelas &) = delete;

    // --- Error box (PesquisaTabelasErros.cpp) -----------------------------
    // The program-wide report of a trapped failure. When the session's
    // blnEmTransaccao is set, rolls back the main connection's open
    // transaction and clears the flag, before the box and again after it.
    // Shows the message (MensagemErros) centred in frmMsgINFORMA, titled by
    // TituloErros. Callers read nothing back.
    void Erros(long lngNumeroERRO, const QString &strDescricaoERRO, const QString &strCaptionForm,
               const QString &strOpcao);
    void Erros(const ErrorInfo &erro, const QString &strCaptionForm, const QString &strOpcao);
    // The explanation of an error number; empty for a number it does not know.
    static QString TextoErros(long lngNumeroERRO);
    // The whole message of the box for a number and its description (lines
    // separated by single carriage returns).
    static QString MensagemErros(long lngNumeroERRO, const QString &strDescricaoERRO);
    // "<caption> -> <operation>", or the caption alone for a blank operation.
    static QString TituloErros(const QString &strCaptionForm, const QString &strOpcao);
    // Makes the error box the data area's error report (called once at start-up).
    static void InstalaRelatorioErros();

    // --- The standard lookup (PesquisaTabelasPadrao.cpp) ------------------------
    // The return array of every browse: 11 elements (0..10); after a search
    // elements 1..8 hold the chosen row's column texts (all empty when the
    // window closed without a choice). Read it right after the search.
    QVariantList varRetornoPesquisa = QVariantList(11);

    // The one lookup procedure every member runs (LookupSpec.h tells the
    // steps). box: the code box, any control with a text (a QLineEdit, a
    // QComboBox; nullptr where a member allows none) or a variable; label: the
    // description control (QLabel, QLineEdit or any widget with a text) or a
    // variable (LookupAlvo).
    // Mostra_Browse: true browses, false checks; set to true here when the
    // text carries a "\" or "/" prefix (members whose caller must not see
    // that pass a copy). strSQL_Adicional: the caller's condition, empty or
    // beginning with " and "; parametrosAdicional: the values of its "?"
    // markers, in order, bound in the check and in the search window alike.
    // conn: empty means connPrincipal.
    void PesquisaPadrao(const LookupSpec &membro, LookupAlvo box, LookupAlvo label, bool &Mostra_Browse,
                        const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                        std::shared_ptr<Connection> conn = {}, const QVariantList &parametrosAdicional = {});
    // The same on connPrincipal, with the values of the caller's condition.
    void PesquisaPadrao(const LookupSpec &membro, LookupAlvo box, LookupAlvo label, bool &Mostra_Browse,
                        const QString &strSQL_Adicional, const QString &strDefault_Label,
                        const QVariantList &parametrosAdicional)
    {
        PesquisaPadrao(membro, box, label, Mostra_Browse, strSQL_Adicional, strDefault_Label, {},
                       parametrosAdicional);
    }

    // The text of a description control (QLabel, QLineEdit, QAbstractButton,
    // QComboBox, QPlainTextEdit/QTextEdit, else its "text" property); a null
    // control reads "" and ignores writes.
    static QString TextoControlo(const QWidget *control);
    static void DefineTextoControlo(QWidget *control, const QString &text);

    // The user's status filter of search lists for a table, from the rows of
    // UtilConfig_Div (NomeForm "SituacoesPesquisa", the current user), read
    // on connPrincipal: appends " and (T.Situacao=? or T.Situacao=?) " to
    // filtro.text and the statuses to filtro.params (nothing when the user
    // lists none; "T." left out for an empty table name). False, with
    // nothing appended and the cause in *erro, when the statuses cannot be
    // read or SqlIdentifier refuses the table name.
    static bool SQL_SituacoesPesquisa(const QString &strMainTable, SqlStatement &filtro, ErrorInfo *erro = nullptr);

    // --- Core members of the standard lookup (PesquisaTabelasPadrao.cpp) --------
    // These members write the prefix's browse switch back into the caller's
    // Mostra_Browse; the two-argument forms browse.
    void Items_Navlor(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                      const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {});
    void Items_Navlor(QLineEdit *TXTtext, QWidget *lblLabel);
    // intZerosZerar: code width (0 or less: as typed), raised to the code's
    // length when the code is longer; strTabelaBase: the code table.
    void TabelaGeral(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse, const QString &strSQL_Adicional,
                     const QString &strDefault_Label, int &intZerosZerar, const QString &strTabelaBase);
    void CalculoFactura(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                        const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {});
    void CalculoFactura_Descontos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                  const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {});
    void DescontosTabelados(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                            const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {});
    void Rotas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse, const QString &strSQL_Adicional = {},
               const QString &strDefault_Label = {});
    void TransitTabRotas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                         const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {});
    // The pass-through search: a "\" or "/" before the key is removed (the key
    // keeps at most 1000 further characters, written back); then
    // WPesquisaNOVA::Pesquisa with every argument as received (parametrosWhere:
    // the values of the "?" markers of strWhereBase_, in order).
    void Diversos(QString &strChavePesquisa, const QString &strCampoPesquisa, const QString &strLVWCampos,
                  const QString &strTabelaBase_, const QString &strSelect_, const QString &strWhereBase_,
                  const QString &strOrder_, const QList<QStringList> &strCampos_, QVariantList &varRetorno,
                  std::shared_ptr<Connection> ConnLigacao_ = {}, const QString &strFormCaption = {},
                  const QVariantList &parametrosWhere = {});

    // --- Standard table lookups (PesquisaTabelasNavios.cpp) ----------------------
    // These members work on their own copy of Mostra_Browse.
    void Navios_AgenciaMaritima(QLineEdit *TXTtext, QWidget *lblLabel, bool Mostra_Browse = true,
                                const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {});
    void Navios_Transitarios(QLineEdit *TXTtext, QWidget *lblLabel, bool Mostra_Browse = true,
                             const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {});
    void Expedidores_Transitarios(QLineEdit *TXTtext, QWidget *lblLabel, bool Mostra_Browse = true,
                                  const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {});
    void Procedencias_Transitarios(QLineEdit *TXTtext, QWidget *lblLabel, bool Mostra_Browse = true,
                                   const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {});
    void Transitarios(QLineEdit *TXTtext, QWidget *lblLabel, bool Mostra_Browse = true,
                      const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {});
    void Bancos(QLineEdit *TXTtext, QWidget *lblLabel, bool Mostra_Browse = true,
                const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {});
    void Tipo_Navlor(QLineEdit *TXTtext, QWidget *lblLabel, bool Mostra_Browse = true,
                     const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {});
    void PagaComo(QLineEdit *TXTtext, QWidget *lblLabel, bool Mostra_Browse = true,
                  const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {});
    // Traps nothing: a failing step throws DatabaseError.
    void TiposContasBancarias(QLineEdit *TXTtext, QWidget *lblLabel, bool Mostra_Browse = true,
                              const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {});

    // --- User lookups (PesquisaTabelasUtilizadores.cpp) --------------------------
    // The program's users (Utilizador: Codigo zero-filled to 2, Login as the
    // description). TXTtext may be nullptr: then the target's text decides
    // the key and the lookup always browses. Connectta: empty means
    // connPrincipal.
    void Utilizadores(QLineEdit *TXTtext, QWidget *lblLabel, bool Mostra_Browse = true,
                      const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                      std::shared_ptr<Connection> Connectta = {});
    // Picks one of the server's logins (its own connection to "Master" with
    // the session's credentials); "" when none was chosen or the connection
    // failed.
    QString Utilizadores_SQL(const QString &strServer);

    // --- Lookups with extra columns, remarks picker (PesquisaTabelasDocumentos.cpp)
    // The standard lookup on other tables; each works on its own copy of
    // Mostra_Browse. Documentos: print layouts (PDocumentos, Record as the
    // valid-row key, code zero-filled to 2, Nome as the description);
    // parametrosAdicional: the values of strSQL_Adicional's "?" markers.
    void Documentos(QLineEdit *TXTtext, QWidget *lblLabel, bool Mostra_Browse = true,
                    const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                    const QVariantList &parametrosAdicional = {});
    // Currencies (Cambios, code as typed, Abreviatura as the description, the
    // exchange value shown in the search list). An empty box first takes the
    // reference currency strCambioEuro.
    void Cambios(QLineEdit *TXTtext, QWidget *lblLabel, bool Mostra_Browse = true,
                 const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {});
    // Record states (TabSituacao, code as typed, Movimenta in the search list).
    void Situacoes(QLineEdit *TXTtext, QWidget *lblLabel, bool Mostra_Browse = true,
                   const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {});
    // Late-interest processes (ProcessoDocsMora, Processo zero-filled to 10,
    // Observa as the description): the date box EdatDAATAA follows the
    // process's reference date DataFinal ("dd-mm-yyyy"), and is emptied with
    // the code.
    void ProcessosMora(QLineEdit *TXTtext, QWidget *lblLabel, EDatas *EdatDAATAA, bool Mostra_Browse = true,
                       const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {});
    // The remarks picker: always opens the search window on HistoricoOBS and
    // replaces the control's whole text by the chosen remark (empty when
    // nothing was chosen). blnBrowse is not read.
    void Observacoes_str(QWidget *ObservaText, bool blnBrowse);

    // --- Movement types (PesquisaTabelasTiposMovimento.cpp) ---------------------
    // TabTipoMov: the typed code upper-cased; txtNumero_ (may be nullptr)
    // takes the type's last number UltNumero; the user's status filter is
    // always added; with blnIgnoraSaldosIniciais the opening-balance types of
    // ParamGeral are left out (and so are types with an empty code).
    // strInnerJoin follows the table in the FROM clause; Connectta (empty:
    // connPrincipal) serves the parameter read, the check and the search list.
    // A status filter or an exclusion that cannot be read is reported through
    // the error box and nothing is listed or accepted: box, description and
    // number are emptied.
    void TipoMov(QLineEdit *TXTtext, QWidget *lblLabel, QLineEdit *txtNumero_, bool Mostra_Browse = true,
                 const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                 bool blnIgnoraSaldosIniciais = true, const QString &strInnerJoin = {},
                 std::shared_ptr<Connection> Connectta = {});
    // The condition that leaves out the opening-balance types named in
    // ParamGeral, appended to filtro: " and (TabTipoMov.Codigo<>'' " plus
    // " and TabTipoMov.Codigo<>?" per non-blank type (its code bound), then
    // ") "; nothing when ParamGeral has no row. False, with nothing appended
    // and the cause in *erro, when the parameters cannot be read.
    static bool ExclusaoSaldosIniciais(Connection &conn, SqlStatement &filtro, ErrorInfo *erro = nullptr);

    // --- VAT (PesquisaTabelasIVA.cpp) --------------------------------------------
    // TabIva: code zero-filled to 2; varTaxa (may be nullptr) takes the rate:
    // a Valor control its amount, a QLabel the rate with 2 decimals; a code
    // refused or blank resets it (Valor 0, a label "0.00").
    void IVA(QLineEdit *TXTtext, QWidget *lblLabel, QWidget *varTaxa, bool Mostra_Browse = true,
             const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {});
    // The rate of a VAT code exactly as passed (not trimmed, not zero-filled);
    // 0 when there is none or the read fails.
    static Money IVAtaxa_cur(const QString &strCodigoIVA);

    // --- E-mail addresses (PesquisaTabelasMails.cpp) -------------------------------
    // Picks one e-mail address of a client or supplier (the view TEMP_Emails,
    // read only): the search window opens with an empty key on the name; the
    // chosen address goes into TXTtext (any control with a text), which is
    // emptied when the window closed without a choice. strSQL_Adicional: a
    // further condition on the view, beginning with " and "; its "?" markers
    // take parametrosAdicional.
    void Mails(QWidget *TXTtext, const QString &strSQL_Adicional = {}, const QVariantList &parametrosAdicional = {});

    // --- Clients and suppliers (PesquisaTabelasEntidades.cpp) ---------------------
    // Clients: the code by the company's zero-fill rule for clients; the
    // user's statuses narrow the search list, never the check. strInnerJoin
    // follows the table and strDistinct ("" or "Distinct") the select keyword,
    // in the check and in the list; Connectta (empty: connPrincipal) serves
    // both. The two-argument form browses.
    void Clientes(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse, const QString &strSQL_Adicional = {},
                  const QString &strDefault_Label = {}, const QString &strInnerJoin = {},
                  const QString &strDistinct = {}, std::shared_ptr<Connection> Connectta = {},
                  const QVariantList &parametrosAdicional = {});
    void Clientes(QLineEdit *TXTtext, QWidget *lblLabel);
    // Clients with their Dravin number, which goes to lblDravin (from the
    // found or chosen row; emptied with a refused code, kept for a blank one).
    void ClientesDravin(QLineEdit *TXTtext, QWidget *lblLabel, QWidget *lblDravin, bool &Mostra_Browse,
                        const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                        const QString &strInnerJoin = {}, const QString &strDistinct = {},
                        std::shared_ptr<Connection> Connectta = {}, const QVariantList &parametrosAdicional = {});
    void ClientesDravin(QLineEdit *TXTtext, QWidget *lblLabel, QWidget *lblDravin);
    // Suppliers (Fornece): the code by the company's zero-fill rule for
    // suppliers; the user's statuses narrow the search list only.
    void Fornecedores(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                      const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                      std::shared_ptr<Connection> Connectta = {}, const QVariantList &parametrosAdicional = {});
    void Fornecedores(QLineEdit *TXTtext, QWidget *lblLabel);

    // --- Addresses and postal codes (PesquisaTabelasMoradas.cpp) -------------------
    // These members write the prefix's browse switch back into the caller's
    // Mostra_Browse; the forms without it browse. parametrosAdicional: the
    // values of the "?" markers of strSQL_Adicional, in order.
    // Postal codes (TabPostal): the code upper-cased, never zero-filled; the
    // search list shows one line per street, which can be searched too.
    void TabPostal(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse, const QString &strSQL_Adicional = {},
                   const QString &strDefault_Label = {}, const QVariantList &parametrosAdicional = {});
    void TabPostal(QLineEdit *TXTtext, QWidget *lblLabel);
    // The further addresses of one client (ClientesMoradas, code zero-filled
    // to 3) in the search window. A blank box or "000" is the address of the
    // client's own record ("Morada definida na Ficha"), settled without a
    // query. A blank strCliente checks and lists every client's addresses.
    void ClientesMoradas_LISTA(const QString &strCliente, QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                               const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                               const QVariantList &parametrosAdicional = {});
    void ClientesMoradas_LISTA(const QString &strCliente, QLineEdit *TXTtext, QWidget *lblLabel);
    // The supplier twin (ForneceMoradas).
    void FornecedoresMoradas_LISTA(const QString &strFornecedor, QLineEdit *TXTtext, QWidget *lblLabel,
                                   bool &Mostra_Browse, const QString &strSQL_Adicional = {},
                                   const QString &strDefault_Label = {},
                                   const QVariantList &parametrosAdicional = {});
    void FornecedoresMoradas_LISTA(const QString &strFornecedor, QLineEdit *TXTtext, QWidget *lblLabel);
    // One client's address through the client's address picker
    // (MoradasPicker::Cliente) in place of the search window; the picked
    // code is then checked as a typed one. The check reads the client's
    // ClientesMoradas row of that code; "000" without a row is the client's
    // own address ("Morada definida na Ficha do Cliente"). A blank strCliente
    // changes nothing. strSQL_Adicional and its values play no part.
    void ClientesMoradas(const QString &strCliente, QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                         const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                         const QVariantList &parametrosAdicional = {});
    void ClientesMoradas(const QString &strCliente, QLineEdit *TXTtext, QWidget *lblLabel);
    // The supplier twin (ForneceMoradas, MoradasPicker::Fornecedor).
    void FornecedoresMoradas(const QString &strFornecedor, QLineEdit *TXTtext, QWidget *lblLabel,
                             bool &Mostra_Browse, const QString &strSQL_Adicional = {},
                             const QString &strDefault_Label = {}, const QVariantList &parametrosAdicional = {});
    void FornecedoresMoradas(const QString &strFornecedor, QLineEdit *TXTtext, QWidget *lblLabel);


    // --- Products (PesquisaTabelasProdutos.cpp) -------------------------------------
    // Produtos: Produtos, the code zero-filled by the company's product rule
    // and resolved (NormalizaCodigoProduto: a bar code becomes its product);
    // the search list shows code, description, status and extra description,
    // narrowed by the user's statuses (the check is not). "|" before the
    // untrimmed text opens the equivalents window (EquivalentesPicker) with
    // the rest as its search: the box takes the chosen code and the
    // description that product's Descricao (both empty when nothing came
    // back), and nothing else runs. After a browse, a chosen product with
    // equivalences is offered them (Produtos_Equivalentes) and the box's text
    // ends selected; after a check, a product whose first equivalence row has
    // Interactividade 0 gives the notice "Produto com Produtos Equivalentes."
    // (not when the box is disabled). strInnerJoin follows the table in the
    // check and the list; strDistinct: "" or "Distinct". The two-argument
    // form browses.
    void Produtos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse, const QString &strSQL_Adicional = {},
                  const QString &strDefault_Label = {}, const QString &strInnerJoin = {},
                  const QString &strDistinct = {}, const QVariantList &parametrosAdicional = {});
    void Produtos(QLineEdit *TXTtext, QWidget *lblLabel);
    // When the code in the box stands in ProdutosEquivalentes (as base or as
    // equivalent) and the equivalents window is not loaded, opens it on that
    // product; a code that comes back replaces the box's, and lblLabel (may be
    // nullptr) shows that product's Descricao. Nothing back: both unchanged.
    void Produtos_Equivalentes(QLineEdit *TXTProduto_Codigo, QWidget *lblLabel = nullptr);
    // The product-code rule of a typed (trimmed, non-blank) code: the box
    // (may be nullptr) takes Orbo::Zerar_Produto_str of it and is repainted;
    // the result is Calculos::ObterCodigoProduto of that zero-filled code, or
    // the zero-filled code when the resolution comes back blank.
    static QString NormalizaCodigoProduto(QWidget *box, const QString &codigo);

    // --- Units, warehouses, locations and lots (PesquisaTabelasStock.cpp) -----------
    // These members write the prefix's browse switch back into the caller's
    // Mostra_Browse; the forms without it browse. parametrosAdicional: the
    // values of the "?" markers of strSQL_Adicional, in order. The code box
    // of Armazens, Localizacoes and LotesTabela is any text control (a line
    // edit, a combo box).
    // Units (TabUnidades), code as typed.
    void Unidades(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse, const QString &strSQL_Adicional = {},
                  const QString &strDefault_Label = {}, const QVariantList &parametrosAdicional = {});
    void Unidades(QLineEdit *TXTtext, QWidget *lblLabel);
    // Other units (OutUnidades), code as typed.
    void OutUnidades(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                     const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                     const QVariantList &parametrosAdicional = {});
    void OutUnidades(QLineEdit *TXTtext, QWidget *lblLabel);
    // Warehouses (Armazens), code zero-filled to 3. Connectta (empty:
    // connPrincipal) serves the check and the search list.
    void Armazens(QWidget *TXTtext, QWidget *lblLabel, bool &Mostra_Browse, const QString &strSQL_Adicional = {},
                  const QString &strDefault_Label = {}, std::shared_ptr<Connection> Connectta = {},
                  const QVariantList &parametrosAdicional = {});
    void Armazens(QWidget *TXTtext, QWidget *lblLabel);
    // Storage locations (Localizacao), code as typed, columns qualified by
    // the table. strInnerJoin follows the table in both queries;
    // strDistinct is "" or "Distinct" (anything else throws
    // std::invalid_argument before any query).
    void Localizacoes(QWidget *TXTtext, QWidget *lblLabel, bool &Mostra_Browse, const QString &strSQL_Adicional = {},
                      const QString &strDefault_Label = {}, const QString &strInnerJoin = {},
                      const QString &strDistinct = {}, const QVariantList &parametrosAdicional = {});
    void Localizacoes(QWidget *TXTtext, QWidget *lblLabel);
    // Lots of products (TabLotes), code as typed; the search list shows
    // product, code, description and the two dates, and the box and the
    // description take the lot's code and description. A strProduto not
    // blank limits the check and the list to that product's lots (its value
    // bound; strSQL_Adicional is never changed). strInnerJoin and strDistinct
    // as in Localizacoes.
    void LotesTabela(QWidget *TXTtext, QWidget *lblLabel, bool &Mostra_Browse, const QString &strSQL_Adicional = {},
                     const QString &strDefault_Label = {}, const QString &strInnerJoin = {},
                     const QString &strDistinct = {}, const QString &strProduto = {},
                     const QVariantList &parametrosAdicional = {});
    void LotesTabela(QWidget *TXTtext, QWidget *lblLabel);
    // Production lots (Lotes joined with their finished product in
    // Produtos), lot zero-filled to 10; the description control shows the
    // finished product's code; "\" searches the product's description.
    void Lotes_Producao(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                        const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                        const QVariantList &parametrosAdicional = {});
    void Lotes_Producao(QLineEdit *TXTtext, QWidget *lblLabel);


    // --- Sales force and supplier classes (PesquisaTabelasVendas.cpp) ---------------
    // Standard code tables: salesmen (TabVendedor, code zero-filled to 2),
    // collectors (TabCobradores, 2), delegates (Delegados, 4) and supplier
    // classes (TabClassificaFornecedores, 3). The two-argument forms browse.
    void Vendedores(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse, const QString &strSQL_Adicional = {},
                    const QString &strDefault_Label = {}, const QVariantList &parametrosAdicional = {});
    void Vendedores(QLineEdit *TXTtext, QWidget *lblLabel);
    void Cobrador(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse, const QString &strSQL_Adicional = {},
                  const QString &strDefault_Label = {}, const QVariantList &parametrosAdicional = {});
    void Cobrador(QLineEdit *TXTtext, QWidget *lblLabel);
    void Delegados(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse, const QString &strSQL_Adicional = {},
                   const QString &strDefault_Label = {}, const QVariantList &parametrosAdicional = {});
    void Delegados(QLineEdit *TXTtext, QWidget *lblLabel);
    void ClassificaFornecedores(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                                const QVariantList &parametrosAdicional = {});
    void ClassificaFornecedores(QLineEdit *TXTtext, QWidget *lblLabel);

    // --- Groups, families and subfamilies (PesquisaTabelasGrupos.cpp) ---------------
    // The groups, families and subfamilies of products, clients and suppliers
    // (TabGrupoPro, TabGrupoCli, TabGrupoFor, TabFamPro, ... TabSubFamFor):
    // the code zero-filled to 3. The levels are independent: a family is not
    // limited to a group's, nor a subfamily to a family's. A "\" or "/" prefix
    // sets the caller's Mostra_Browse; parametrosAdicional: the values of the
    // "?" markers of strSQL_Adicional. The two-argument forms browse.
    void GrupoProdutos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                       const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                       const QVariantList &parametrosAdicional = {});
    void GrupoProdutos(QLineEdit *TXTtext, QWidget *lblLabel);
    void GrupoClientes(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                       const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                       const QVariantList &parametrosAdicional = {});
    void GrupoClientes(QLineEdit *TXTtext, QWidget *lblLabel);
    void GrupoFornecedores(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                           const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                           const QVariantList &parametrosAdicional = {});
    void GrupoFornecedores(QLineEdit *TXTtext, QWidget *lblLabel);
    void FamiliaProdutos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                         const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                         const QVariantList &parametrosAdicional = {});
    void FamiliaProdutos(QLineEdit *TXTtext, QWidget *lblLabel);
    void FamiliaClientes(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                         const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                         const QVariantList &parametrosAdicional = {});
    void FamiliaClientes(QLineEdit *TXTtext, QWidget *lblLabel);
    void FamiliaFornecedores(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                             const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                             const QVariantList &parametrosAdicional = {});
    void FamiliaFornecedores(QLineEdit *TXTtext, QWidget *lblLabel);
    void SubFamiliaProdutos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                            const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                            const QVariantList &parametrosAdicional = {});
    void SubFamiliaProdutos(QLineEdit *TXTtext, QWidget *lblLabel);
    void SubFamiliaClientes(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                            const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                            const QVariantList &parametrosAdicional = {});
    void SubFamiliaClientes(QLineEdit *TXTtext, QWidget *lblLabel);
    void SubFamiliaFornecedores(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                                const QVariantList &parametrosAdicional = {});
    void SubFamiliaFornecedores(QLineEdit *TXTtext, QWidget *lblLabel);

    // --- Garment references (PesquisaTabelasVestuario.cpp) --------------------------
    // The garment attributes of a product reference, one table each:
    // TabEstacao (season), TabSexo (sex), Referencias (reference, listed with
    // a wider code column), Modelos (model), Cores (colour), Tamanhos (size)
    // and Comprimentos (length). The code is checked as typed after trimming:
    // never zero-filled, re-cased or cut. A "\" or "/" prefix sets the
    // caller's Mostra_Browse; parametrosAdicional: the values of the "?"
    // markers of strSQL_Adicional. The two-argument forms browse.
    void Estacao_Referencias(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                             const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                             const QVariantList &parametrosAdicional = {});
    void Estacao_Referencias(QLineEdit *TXTtext, QWidget *lblLabel);
    void Sexo_Referencias(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                          const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                          const QVariantList &parametrosAdicional = {});
    void Sexo_Referencias(QLineEdit *TXTtext, QWidget *lblLabel);
    void Referencia_Referencias(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                                const QVariantList &parametrosAdicional = {});
    void Referencia_Referencias(QLineEdit *TXTtext, QWidget *lblLabel);
    void Modelo_Referencias(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                            const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                            const QVariantList &parametrosAdicional = {});
    void Modelo_Referencias(QLineEdit *TXTtext, QWidget *lblLabel);
    void Cor_Referencias(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                         const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                         const QVariantList &parametrosAdicional = {});
    void Cor_Referencias(QLineEdit *TXTtext, QWidget *lblLabel);
    void Tamanho_Referencias(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                             const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                             const QVariantList &parametrosAdicional = {});
    void Tamanho_Referencias(QLineEdit *TXTtext, QWidget *lblLabel);
    void Comprimento_Referencias(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                 const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                                 const QVariantList &parametrosAdicional = {});
    void Comprimento_Referencias(QLineEdit *TXTtext, QWidget *lblLabel);

    // --- Labels, nomenclature, packaging, stock breaks (PesquisaTabelasEtiquetas.cpp)
    // Plain code tables: Etiquetas (code as typed), Embalagens (TabEmbalagens,
    // code zero-filled to 2), Roturas_STK (TabRoturas, zero-filled to 4).
    // Nomenclatura_Prod: the finished products of nomenclatura (ProdutoAcabado,
    // DescProdutoAcabado, each product once), the code by the product-code
    // rule (NormalizaCodigoProduto). The two-argument forms browse.
    void Etiquetas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse, const QString &strSQL_Adicional = {},
                   const QString &strDefault_Label = {}, const QVariantList &parametrosAdicional = {});
    void Etiquetas(QLineEdit *TXTtext, QWidget *lblLabel);
    void Embalagens(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse, const QString &strSQL_Adicional = {},
                    const QString &strDefault_Label = {}, const QVariantList &parametrosAdicional = {});
    void Embalagens(QLineEdit *TXTtext, QWidget *lblLabel);
    void Roturas_STK(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                     const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                     const QVariantList &parametrosAdicional = {});
    void Roturas_STK(QLineEdit *TXTtext, QWidget *lblLabel);
    void Nomenclatura_Prod(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                           const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                           const QVariantList &parametrosAdicional = {});
    void Nomenclatura_Prod(QLineEdit *TXTtext, QWidget *lblLabel);

    // --- Orders and shipments (PesquisaTabelasEncomendas.cpp) ------------------------
    // Shipment codes (TabExpedicoes, code zero-filled to 3).
    void Expedicoes(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse, const QString &strSQL_Adicional = {},
                    const QString &strDefault_Label = {}, const QVariantList &parametrosAdicional = {});
    void Expedicoes(QLineEdit *TXTtext, QWidget *lblLabel);
    // Order numbers (Numenc, zero-filled to 10) of the clients' orders
    // (CliMovEnc, strCliFor "C") or the suppliers' (ForMovEnc, "F"), in any
    // case; any other strCliFor throws std::invalid_argument before anything
    // runs. The label shows the order's entity; the browse button searches
    // that name, "/" the order number.
    void Encomendas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse, const QString &strSQL_Adicional = {},
                    const QString &strDefault_Label = {}, const QString &strCliFor = QStringLiteral("C"),
                    const QVariantList &parametrosAdicional = {});
    void Encomendas(QLineEdit *TXTtext, QWidget *lblLabel);

    // --- Movement types by module, bank accounts, items by norm (PesquisaTabelasModulos.cpp)
    // These members work on their own copy of Mostra_Browse and write nothing
    // into the caller's condition; parametrosAdicional carries the values of
    // its "?" markers.
    //
    // Movement types of the caller's module (TabTipoMov; strSQL_Adicional is
    // the module test): the code upper-cased; a type found but not allowed
    // for the session's user (Orbo::TipoMov_Utilizador_bln) is refused like a
    // missing one. A found type fills txtUltimoNumero with the next number
    // (UltNumero + 1, zero-filled to 8) and the effect labels with AfectaCli,
    // AfectaFor, AfectaStk, AfectaBan, AfectaCaixa, AfectaIVA and GuiaTransp; a
    // search puts the last number as listed and leaves the effect labels. A
    // blank or refused code empties every control given, and the focus stays
    // where it was. No default description. Controls after TipoLabel may be
    // nullptr.
    void TiposMovB_str(QLineEdit *TipoText, QWidget *TipoLabel, const QString &strSQL_Adicional,
                       bool Mostra_Browse, QLineEdit *txtUltimoNumero = nullptr, QWidget *lblAfectCli = nullptr,
                       QWidget *lblAfectFor = nullptr, QWidget *lblAfectPro = nullptr,
                       QWidget *lblAfectBan = nullptr, QWidget *lblAfectCai = nullptr,
                       QWidget *lblAfectIVA = nullptr, QWidget *lblAfectGuia = nullptr,
                       const QVariantList &parametrosAdicional = {});
    // Bank accounts (ContaBan joined to its bank in Bancos; no description
    // control): the account as typed, within the bank strBancoFILTRO when it
    // is not blank (bound). "" searches the account, "/" the bank. A search
    // writes the chosen account's bank into strBancoFILTRO ("" when closed
    // without a choice); a check leaves it as it is.
    void Contas_Banc(QString &strBancoFILTRO, QLineEdit *TXTtext, bool Mostra_Browse = true,
                     const QString &strSQL_Adicional = {}, const QVariantList &parametrosAdicional = {});
    // Items, code zero-filled to 5: of a client's norm (CliItem, code column
    // Item) when strSQL_Adicional is not blank, else the general ones (TabItem).
    void Items_Norma_Transit(QLineEdit *TXTtext, QWidget *lblLabel, bool Mostra_Browse = true,
                             const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                             const QVariantList &parametrosAdicional = {});

private:
    PesquisaTabelas() = default;
    // Rolls back the main connection when the in-transaction flag is set.
    static void DesfazTransaccao();
};

} // namespace wk
