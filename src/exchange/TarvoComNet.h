#pragma once

#include "platform/Money.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <utility>

class QComboBox;

namespace wk {

class Recordset;
class RelatorioExportacao;
class SqlDialect;

// The data exchange's record RegistoTCN and what builds it: the field
// formatter, the layouts of the record's lines, the transaction codes, the
// current detail line the document builders fill one line at a time, and the
// listing of the transaction types. One program-wide instance (instance()).
//
// A record is Windows-1252 text: every character the code page lacks, a
// surrogate pair included, is one "?" in the record, and widths count the
// record's characters, so a width in characters is a width in bytes.
class TarvoComNet
{
public:
    static TarvoComNet &instance();

    // ---- Fields (TarvoComNetFormataCampo.cpp) ----

    // The field of `valor` at `largura` characters. `alinhamento` is put into
    // capitals and handed back so. "E": the text trimmed of spaces, each
    // carriage return and each line feed a space, cut to the width and padded
    // on the right; the caller's value becomes that text unpadded. "D": the
    // text trimmed of spaces, padded on the left and never cut; the caller's
    // value is handed back as it was, and a text longer than the width throws
    // CampoRegistoError (the record is abandoned). Any other code gives an
    // empty field. A Null value becomes an empty text (spaces at the width).
    // Values: Money and other numbers as plain text ("2.5", "0"), dates as
    // "dd-mm-yyyy", date-times as "dd-mm-yyyy hh:mm:ss", text as it is.
    static QString FormataCampo_str(QVariant &valor, int largura, QString &alinhamento);
    // The same for a value and code the caller does not keep.
    static QString FormataCampo_str(const QVariant &valor, int largura, const QString &alinhamento);
    // FormataCampo_str of a text, written at the end of `linha` (nothing for
    // a code other than "E" or "D"); for "E" the text the caller's value
    // becomes goes to `limpo` when one is given. Throws as FormataCampo_str,
    // `linha` then as it was.
    static void AcrescentaCampo(QString &linha, const QString &texto, int largura, QChar alinhamento,
                                QString *limpo = nullptr);

    // The text as the record carries it: one "?" for every character outside
    // Windows-1252 and for every surrogate pair.
    static QString TextoRegisto_str(const QString &texto);
    // A value as a record writes it, before its field is laid out.
    static QString TextoValor_str(const QVariant &valor);
    // A detail line's amount as EDiv::FDNum writes it with `decimais`
    // decimals, "," between thousands and "." before the decimals, trimmed
    // and never cut ("1,234.5000", "0.00").
    static QString NumeroLinha_str(Money valor, int decimais);

    // ---- Line layouts (TarvoComNetLayouts.cpp) ----

    // One field of a line: its name, first position (1 for the line's first
    // character), width and alignment: 'E', 'D', or '-' for a field written
    // as it is (the transaction code) or, without a value, as `fixo` or blanks.
    struct Campo
    {
        const char *nome;
        int inicio;
        int largura;
        char alinhamento;
        const char *fixo = nullptr;
    };

    // The document header line, 37 fields (the long form, 1161 characters).
    // The short form ends after field 33 (697), the salesmen's client order
    // after field 32 (683).
    static const QList<Campo> &LayoutCabecalho();
    static constexpr int kCamposCabecalhoLongo = 37;
    static constexpr int kCamposCabecalhoCurto = 33;
    static constexpr int kCamposCabecalhoVendedores = 32;
    // The message prefix (44 characters) and the time-stamped prefix (44).
    static const QList<Campo> &LayoutPrefixoMensagem();
    static const QList<Campo> &LayoutPrefixoHora();
    // The detail line, 39 fields, 685 characters.
    static const QList<Campo> &LayoutLinhaDetalhe();
    // The totals line: "TOTAIS$$$$" and four amounts (90 characters), with
    // `gruposIva` the four VAT groups after them (278).
    static const QList<Campo> &LayoutTotais(bool gruposIva);
    // The characters of the first `campos` fields of a layout (all of them
    // by default).
    static int Comprimento(const QList<Campo> &layout, int campos = -1);
    // The first `campos` fields of a layout (all by default), each value
    // taken by its field's name from `valores` (a missing one is Null) and
    // laid out by FormataCampo_str; the cleaned texts of "E" fields are
    // handed back in `valores`. Throws CampoRegistoError as the formatter.
    static QString FormataLinha_str(const QList<Campo> &layout, QVariantMap &valores, int campos = -1);

    static const QString kMarcaTotais; // "TOTAIS$$$$"
    static const QString kFimLinha;    // CR LF

    // ---- Transaction codes (TarvoComNetTipos.cpp) ----

    enum class Formato {
        Documento,     // header line, detail lines, totals line
        Mensagem,      // the message prefix, then the type's own fields
        ComHora,       // the time-stamped prefix, then the type's own fields
        Proprio,       // a layout of its own
    };
    struct TipoTransaccao
    {
        const char *codigo;
        Formato formato;
        const char *descricao; // the starting DescricaoEnvia and DescricaoRecebe
    };
    // The 39 codes with a builder, in code order.
    static const QList<TipoTransaccao> &TiposTransaccao();
    // The code's entry; nullptr for a code with no builder.
    static const TipoTransaccao *Tipo(const QString &codigo);

    // Fills `cmbComboBoxx` with the rows of TarvoComNet_TiposTransaccoes on
    // the session's main connection, in code order, each as "Codigo - "
    // followed by the column `strCampoDescticao` (the code in the entry's
    // data). `condicoes` are (column, value) pairs every row must match, the
    // values bound. Reports nothing: a column the table does not declare, a
    // closed connection or a failing query leave the box empty, a row whose
    // description cannot be read is left out.
    using Condicoes = QList<std::pair<QString, QVariant>>;
    static void Tipos_Transaccoes_str(QComboBox &cmbComboBoxx, const Condicoes &condicoes = {},
                                      const QString &strCampoDescticao = QStringLiteral("DescricaoEnvia"));
    // The listing's statement for these condition columns and description
    // column; empty when one of them is not a column of the table.
    static QString InstrucaoTipos(const QStringList &colunasCondicao, const QString &colunaDescricao);
    // The statements this class runs on the company, each shape once.
    static QStringList Instrucoes();

    // ---- The current detail line (TarvoComNetLinhaDetalhe.cpp) ----

    // The 39 slots a document builder fills for one line, in the line's order.
    QString strLinProduto, strLinDescricao, strLinQuantidade, strLinPreco, strLinDesconto1, strLinDesconto2,
        strLinDesconto3, strLinTabelaIva, strLinTaxaIva, strLinUnidade, strLinValorIva, strLinDescontoPerGeral,
        strLinValDescontoGeral, strLinValDesconto1, strLinValDesconto2, strLinValDesconto3, strLinTotalDesconto,
        strLinValDespesa, strLinDespesaPer, strLinValorIliq, strLinPortes, strLinObservacao, strLinOutUniCod,
        strLinOutUniQuant, strLinLote, strLinDataValidade, strLinDataFabrico, strLinTaxaIRS, strLinIncidIRS,
        strLinValorIRS, strLinImpostoComIva, strLinIvaImpostos, strLinImpostoSemIva, strLinPrecoAplicado,
        strLinVendedor, strLinLocalizacao, strLinArmazem, strLinReservado1, strLinReservado2;
    // The last detail line composed.
    QString strLinhaDetalhe;

    // The detail line of the slots (685 characters), kept in strLinhaDetalhe;
    // every slot is then empty. No CR LF is added. When a slot does not fit
    // its field the formatter's CampoRegistoError goes to the caller and the
    // slots keep their values.
    QString Gera_Linha_Detalhe_str();
    // The slot of each detail field, in the line's order.
    static const QList<QString TarvoComNet::*> &SlotsLinhaDetalhe();

    // ---- The queue writer (TarvoComNetFila.cpp) ----

    // The writer's arguments as a builder sees them. The builder may change
    // them (it formats the sender, the receiver and the document number in
    // place); the queue row takes them as they stand after it ran.
    struct DadosFicheiro
    {
        QString strEmissor;  // the company's Codigo; the builder lays it out
        QString strReceptor; // set by the builder (5014, 5016, 5019, 5020, 5025: strCodigoEntidade first)
        QString strTipoTrans; // the 4-digit transaction code
        QString strTipoDOC;
        QString strNumeroDOC;
        QString strDataDoc; // accepted and not used
        QString strAnoDoc;
        QString strTexto;
        QString strCodigoEntidade;
        QString strCliFor; // "C", "F" or "D"
        bool blnModuloVendedores = false;
        QString strCodigoEntidade_TCN;
        QString strDescricao; // the type's DescricaoEnvia, read by the writer
        // The export form's hidden list as a value: one row a list, the row's
        // text, then its sub-items 1, 2, ... in column order.
        QList<QStringList> lista;
    };
    // Up to two files travelling with the record: path and the name each
    // travels under. An empty path sends nothing in that column.
    struct AnexosFicheiro
    {
        QString strAnexo1;
        QString strNomeFicheiro1;
        QString strAnexo2;
        QString strNomeFicheiro2;
    };

    // Queues one record: reads the company's exchange identity, has the
    // builder of dados.strTipoTrans write the record, and adds it enciphered
    // (EDiv::Encrypt_Novo) as one row of FicheirosEnviar in the exchange
    // database, in one INSERT with every value bound. True when the row was
    // added. Its progress lines, the record and the reason of a failure go to
    // `relatorio` (a silent one when none is given). Rows already queued are
    // never read or changed. A builder that fails, an attachment that cannot
    // be read, or a failing INSERT: false, nothing queued, the reason given to
    // the report. The exchange database out of reach: the opener's report,
    // false.
    bool Gera_Ficheiro_bln(DadosFicheiro &dados, const AnexosFicheiro &anexos = {},
                           RelatorioExportacao *relatorio = nullptr);

    // The writer's reads of the company's identity and of the type's
    // description.
    static const QString kInstrucaoIdentidade;
    static const QString kInstrucaoDescricaoEnvia;
    // The progress lines the writer writes.
    static const QString kAbrindoConfiguracoes;  // "Abrindo Configurações ..."
    static const QString kConfiguracoesInvalidas; // "Configurações Gerais da TarvoComNet Inválidas!"
    static const QString kCarregandoDados;       // "Carregando Dados..."
    static const QString kFimCarregamento;       // "Fim de Carregamento de Dados..."
    static const QString kLigacaoBaseDados;      // "Ligação à Base de Dados TarvoComNet ..."
    static const QString kProcessoConcluido;     // "Processo concluido."
    static const QString kRegistoSemDados;       // "Processo não concluido. Registo sem Dados"

    // ---- The builders by transaction code (TarvoComNetDespacho.cpp) ----

    using Construtor = std::function<QString(TarvoComNet &, DadosFicheiro &)>;
    // The builder of each transaction code, one entry a code.
    static const QHash<QString, Construtor> &Construtores();
    // The builder the writer calls for a code: a test's own (below) first,
    // else the table's; an empty function for a code without one.
    static Construtor ConstrutorDe(const QString &codigo);
    // Tests: a builder of their own for a code; an empty function removes it.
    static void setConstrutorTeste(const QString &codigo, Construtor construtor);

    // ---- Marked tables to the service (TarvoComNetTabelasEnviar.cpp) ----

    // Sends the rows of TarvoComNetTabelasEnviarRegistos marked under the key
    // strTabelaPrincipal + strEntidadeDestino as an XML file (RowsetXml) in
    // the temporary folder, "<strTabelaPrincipal>.xml", queued as 9009 with
    // strTabelaPrincipal as its text and the file as attachment. Known names
    // (any case): PRODUTOS (Existencia brought up to the stock first, a
    // negative stock counting as 0 and a negative Existencia left; and a
    // second file "<name>Imagens.xml" of the marked products' pictures),
    // CLIENTES, TABBONUSPATAMARES and TarvoComNetTabPortes; any other sends
    // nothing. A TarvoComNetTabelasEnviar row of the key with Automatico "N"
    // refuses an automatic request. No rows: no file (an older one removed).
    // True when the queue took at least one file. A database failure shows
    // the error box ("TarvoComNet", "Enviar Tabela para TARVO") and gives
    // what was sent so far.
    bool Enviar_Tabela_Para_TARVO_bln(const QString &strTabelaPrincipal, const QString &strEntidadeDestino,
                                      bool blnPedidoAutomatico);
    static QStringList InstrucoesTabelasEnviar();

    // ---- The product table of the order-taking peer (TarvoComNetTabelaEncoTCN.cpp) ----

    // Queues as 5019, to the client's exchange identity, one "<Pro>" line a
    // product (LinhaProduto_str) of the statement SelectEnviar of the
    // TarvoComNetTabelasEnviar_EncoTCN row strClienteDestino +
    // strTabelaEnviar, when its Activo is "SIM" in any case and the table is
    // one of the company's; only PRODUTOS (any case) builds lines. The
    // statement must be one SELECT (else kConsultaRecusada) and runs on a
    // connection of its own made read-only (Connection::makeReadOnly); each
    // product's price and discounts are the client's of today
    // (OrboRegras::GET_PrecosProdutos_cur, GET_DescontosProdutos, then the
    // discount tables). True when the queue took the lines. A blank client or
    // identity, an inactive row or an unknown table: false, nothing shown; a
    // failure: the error box ("TarvoComNet", "Enviar Tabela para TARVO").
    bool Enviar_Tabela_Para_EncoTCN_bln(const QString &strClienteDestino, const QString &strTabelaEnviar);
    // One "<Pro>" line (137 characters with its CR LF): the identity (10),
    // code (15) and description (50) on the left, then the price without and
    // with VAT (15 each) and the three discounts (6 each) as amounts with two
    // decimals, the VAT table (1) and the VAT rate as plain text (6) on the
    // right. An amount longer than its field throws CampoRegistoError.
    static QString LinhaProduto_str(const QString &strIdentidade, const QString &strCodigo,
                                    const QString &strDescricao, Money curSemIva, Money curComIva, Money curDesc1,
                                    Money curDesc2, Money curDesc3, const QString &strTabIva, Money curTaxaIva);
    // The price without and with VAT: with blnMedic the price includes the
    // purchase rate; else with blnIncluido it includes curTaxa; else VAT at
    // curTaxa is added. Four decimals, half to even.
    static void PrecosComIva(Money curPreco, bool blnIncluido, Money curTaxa, bool blnMedic, Money curTaxaCompra,
                             Money &curSemIva, Money &curComIva);
    // The progress window of a table sent (frmProcessando, installed by the
    // program): its caption, its label, the bar's value and maximum; a value
    // of -1 closes it.
    using ProgressoEnvio = std::function<void(const QString &legenda, const QString &texto, int valor, int maximo)>;
    static void setProgressoEnvio(ProgressoEnvio progresso);
    // The installed progress window's state (nothing when none is installed).
    static void MostraProgressoEnvio(const QString &legenda, const QString &texto, int valor, int maximo);
    static const QString kConsultaRecusada;

    // ---- The handheld's table file (handheld/TarvoComNetTabelaPDA.cpp) ----

    // Queues the table file of the handheld that client strEntidadeDestino
    // stands for, to the client's exchange identity, as strTransaccaoDestino:
    // "5014" (Tabelas_PDA.txt), "5016" (Tabelas_PDA_REC.txt) or "5025"
    // (Tabelas_PDA_VET.txt), compared exactly (ArquivoPDA's variants). Refused
    // (false, nothing shown): a blank client, no exchange identity, no
    // TarvoComNetTabelasEnviar row whose key is "PDA", anything, and the
    // client's code (the first such row's Automatico "N" refuses an automatic
    // request), no salesman (Clientes.Vendedor), or no PDA_Config row of the
    // salesman. Then the job TarefaPDA_str of the company and salesman is
    // requested through JobRunner::start: one of it pending or running refuses
    // (false, nothing shown); a job the company lacks goes to the error box.
    // Accepted, the progress window shows while the job is waited for
    // (JobRunner::wait, the windows live); a job that failed or did not end
    // in time shows kTarefaPDATerminouComErro or kTarefaPDASemFim, and no
    // file is made. Then the variant's kinds are read (the main window's bar
    // counting each kind's rows), the file is written in one piece as
    // Windows-1252 bytes in the temporary folder (replacing one of that name)
    // and queued with the variant's queue text; the result is the queue's
    // answer. Any other transaction type: the job runs, no file, false. A
    // database failure or a value too long for its field (CampoRegistoError,
    // naming table, column and row) shows the error box ("TarvoComNet",
    // "Enviar Tabela para TARVO") and makes no file.
    bool Enviar_Tabela_Para_TARVO_PDA_bln(const QString &strEntidadeDestino, const QString &strTransaccaoDestino,
                                          bool blnPedidoAutomatico);
    // The salesman's job: "KelmGest" + company + " - Export to PDA - (Vendedor
    // " + salesman + ")".
    static QString TarefaPDA_str(const QString &strCodigoEmpresa, const QString &strVendedor);
    static const QString kTarefaPDATerminouComErro; // %1 the job, %2 its error
    static const QString kTarefaPDASemFim;          // %1 the job, %2 the minutes waited
    static const QString kTarefaPDADesconhecida;    // %1 the job
    static const QString kFicheiroPDANaoGravado;    // %1 the file's path
    static QStringList InstrucoesTabelaPDA(const SqlDialect &dialect);

    // ---- Exclusions of the exchange (TarvoComNetClienteTipo.cpp) ----

    // True when TarvoComNet_ConfigClienteTipos has no row of the entity and
    // the document type (both bound), that is when the entity is not excluded
    // from the exchange of that type; false when there is one or the read
    // fails. Read on the session's main connection.
    static bool VerCliente_Tipo_bln(const QString &strCliente, const QString &strTipoMov);
    static const QString kInstrucaoClienteTipo;

    // ---- Exchange identities and received files (TarvoComNetEntidades.cpp) ----

    // Registers the company (Codigo and Contribuinte of the first
    // TarvoComNet_Config row) in the exchange database's ClientesTCN: one row
    // per code, added the first time, its Contribuinte rewritten after. A
    // blank code opens nothing; an exchange database out of reach gives the
    // opener's message; one without ClientesTCN, or a refused read or save,
    // ends quietly. The exchange connection is closed on every way out.
    static void Actualiza_ClienteTCN_DB();
    // Processada of the FicheirosRecebe row lngNumRegisto ("S" confirmed, "N"
    // waiting); "" when there is no such row, its Processada is Null, or the
    // exchange database is out of reach (after the opener's message). A
    // failing read throws DatabaseError.
    static QString VerSituacao_Ficheiro_str(qlonglong lngNumRegisto);
    // True when strCodigoTCN is the exchange identity (ID_TarvoComNet, not
    // blank) of a client, supplier or delegate, or, being exactly 10
    // characters long as given, the code of a client or supplier. Read on
    // the session's main connection; a failing read counts as no match.
    static bool Ver_Se_Existe_Entidade_bln(const QString &strCodigoTCN);

    // ---- Service activity and pending documents (TarvoComNetActividade.cpp) ----

    // Brings the service alert (frmComNet_ALERT) in line with the exchange
    // database's Actividade: loaded and shown (once) with "Favor de verificar
    // o sistema TCN" and the first error's text while a row has
    // Erro_Comunicacao 1, unloaded when none has. A blank company code, an
    // exchange database out of reach (no message) or a failing read leave
    // the alert as it is. Its exchange connection is its own, closed on
    // every way out.
    static void Actividade();
    static const QString kAlertaActividade; // "Favor de verificar o sistema TCN"
    static const QString kInstrucaoActividade;
    // True when a receipt of the salesman of client strClienteVendedor
    // (PDA_Recibos, Vendedor equal to the client's, neither Processado nor
    // EnviadoTCN "S", Null counting as not) waits, or else when the exchange
    // database holds a received 5015 from the client's exchange identity to
    // the company's code with Processada "N". False, without a message, when
    // the exchange database is out of reach. A failing read throws
    // DatabaseError; the exchange connection is closed on every way out.
    static bool VerRecibosPendentes(const QString &strClienteVendedor);
    // The same for the veterinary documents of user strUtilizador
    // (Vet_MovCliente, Integrado not "S") and received 5026 records.
    static bool VerVetPendentes(const QString &strClienteVendedor, const QString &strUtilizador);
    // The statements on the company.
    static QStringList InstrucoesPendentes();

    // ---- Product-code equivalences (TarvoComNetEquivalencias.cpp) ----

    // The company's product code for the code a received file gives it: the
    // Produto of the first TarvoComNetProdutosEquivalencias row of the client
    // and file code with a Produto, else the file code itself when some row
    // holds it as Produto; "" when neither. A failing read goes to the error
    // box (kTituloEquivalencia, kOperacaoEquivalencia) and what was found so
    // far is returned. Read on the session's main connection.
    static QString ProdutoFicheiro_to_ProdutoGestao_str(const QString &strCodigoCliente,
                                                        const QString &strProdutoFicheiro);
    // With CriaEquivalenciaNovosProdutos 1 in the first TarvoComNet_Config
    // row, adds the product as its own equivalence (no client) unless a row
    // already holds it as Produto; checked and added under the company's
    // numbering lock. Reports nothing: a failure adds nothing.
    static void CriaProdutoEquivalencia(const QString &strProduto);
    static const QString kTituloEquivalencia;   // "Passagem do Código do Ficheiro para Código da Gestão"
    static const QString kOperacaoEquivalencia; // "Código do Ficheiro"
    // The statements of the equivalences.
    static QStringList InstrucoesEquivalencias();

    // ---- Received records (TarvoComNetCampoRecebido.cpp) ----

    // Field `strNomeCampo` of a received record: 0 to 36 cut from the whole
    // text (the document header, fields 32 to 36 where this program's
    // document records hold them, at 684, 698, 998, 1008 and 1108); 37 to 78
    // from the first line when it is a detail line, 79 to 102 when it is a
    // totals line (beginning "TOTAIS$$$$"), the line taken up to its CR LF as
    // it stands. Text without its leading and trailing spaces (the VAT
    // code, 44, as it stands); dates "dd-mm-yyyy" (a text that is no date as
    // it is); amounts as a double, "," between thousands dropped, 0 for an
    // empty or non-numeric text. A field beyond the text's end is empty (0
    // for a number); a number that names no field of the line's kind gives
    // an empty text. `intLinha` selects nothing: the caller passes the line
    // to read first.
    static QVariant Campo_var(const QString &strConteudo, int strNomeCampo, int intLinha = 0);

    // ---- The company reads of the record builders (TarvoComNetLeitura.cpp) ----

    // Each reads on the session's main connection, values bound; a closed
    // connection or a failing statement throws DatabaseError.

    // Opens a read-only recordset of all the statement's rows.
    static void AbreLeitura(Recordset &rs, const QString &sql, const QVariantList &valores);
    // The first column of the statement's first row (the statement orders
    // its rows, by NumRegisto), as text: "" for no row or Null.
    static QString PrimeiroValor_str(const QString &sql, const QVariantList &valores);
    // Sets `strReceptor` to the exchange code (ID_TarvoComNet) of the entity
    // `strCodigoEntidade` of kind `strCliFor`, compared exactly: "C" a client,
    // "F" a supplier, "D" a delegate; "" when the table holds no such entity
    // or no code. Any other kind leaves `strReceptor` as it came and gives
    // false.
    static bool ReceptorEntidade(QString &strReceptor, const QString &strCodigoEntidade, const QString &strCliFor);
    // The head office's exchange code: CodigoSede of the first
    // TarvoComNet_Config row.
    static QString CodigoSede_str();
    // A document header line and its CR LF: the first `campos` fields of the
    // header layout from `valores`, with the sender, receiver and number
    // added; the three variables take their fields' text (trimmed, line
    // breaks as spaces, cut to 10).
    static QString LinhaCabecalho_str(QVariantMap &valores, QString &strEmissor, QString &strReceptor,
                                      QString &strNumeroDOC, int campos);

    // ---- Record builders (TarvoComNetFicheiroMensagens.cpp, TarvoComNetFicheiroListas.cpp) ----

    // The message prefix (44 characters, no CR LF): the sender, the receiver,
    // today as "dd-mm-yyyy", the code and 10 spaces. The sender and the
    // receiver are formatted in place (trimmed, line breaks as spaces, cut
    // to 10 characters).
    static QString PrefixoMensagem_str(QString &strEmissor, QString &strReceptor, const QString &strTipoTransaccao);

    // Messages. Each sets the receiver from the entity, then writes the
    // prefix and its own part; none ends with CR LF.
    // 4900: the prefix, one space, CR LF and the free text exactly as given.
    QString Ficheiro_4900_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                              const QString &strCodigoEntidade, const QString &strCliFor);
    // 1000, 1002, 1004: the prefix, 10 spaces and the free text followed by
    // the type's description as one field of 200 characters (254 in all).
    // 1001, 1003, 1005, 1006: the prefix, 10 spaces, the description (100)
    // and the free text (200), 354 in all.
    QString Ficheiro_1000_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                              const QString &strDescricao, const QString &strCodigoEntidade, const QString &strCliFor);
    QString Ficheiro_1001_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                              const QString &strDescricao, const QString &strCodigoEntidade, const QString &strCliFor);
    QString Ficheiro_1002_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                              const QString &strDescricao, const QString &strCodigoEntidade, const QString &strCliFor);
    QString Ficheiro_1003_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                              const QString &strDescricao, const QString &strCodigoEntidade, const QString &strCliFor);
    QString Ficheiro_1004_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                              const QString &strDescricao, const QString &strCodigoEntidade, const QString &strCliFor);
    QString Ficheiro_1005_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                              const QString &strDescricao, const QString &strCodigoEntidade, const QString &strCliFor);
    QString Ficheiro_1006_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                              const QString &strDescricao, const QString &strCodigoEntidade, const QString &strCliFor);

    // Lists: the rows of the export form's hidden list, each its text and
    // then its sub-items 1, 2, ... (a sub-item the row lacks is empty).
    // Empty when the list has no rows (the receiver as it came); otherwise
    // the receiver is set from the entity and the record is the prefix and
    // CR LF, then one line and CR LF a row: 0005 the text and sub-items 1 to
    // 7 (185 characters), 0006 the text and sub-items 1 to 16 (365),
    // leaving out rows whose text is blank. Sub-items 2 and 8 to 16 are
    // right-aligned and never cut: a longer one throws CampoRegistoError;
    // a list of more than kMaxLinhasLista rows throws ListaRegistoError.
    QString Ficheiro_0005_str(QString &strEmissor, QString &strReceptor, const QString &strCodigoEntidade,
                              const QString &strCliFor, const QList<QStringList> &lista);
    QString Ficheiro_0006_str(QString &strEmissor, QString &strReceptor, const QString &strCodigoEntidade,
                              const QString &strCliFor, const QList<QStringList> &lista);
    static constexpr qsizetype kMaxLinhasLista = 32766;

    // ---- Record builders (TarvoComNetFicheiroMensagens.cpp, TarvoComNetFicheiroListas.cpp): 5003 to 5010 ----

    // Messages and lists for the head office (5003, 5005, 5007, 5009: the
    // receiver is CodigoSede of the first TarvoComNet_Config row) or for an
    // exchange code the caller gives (5004, 5006, 5008, 5010: the receiver is
    // strCodigoEntidade_TCN as it came). Each begins with the head line: the
    // message prefix, then the entity code (10 characters, 54 in all); none
    // ends with CR LF after its last field.
    // 5003, 5005, 5007: the head line and the free text followed by the
    // description as one field (200), 254 in all.
    QString Ficheiro_5003_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                              const QString &strDescricao, const QString &strCodigoEntidade);
    QString Ficheiro_5005_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                              const QString &strDescricao, const QString &strCodigoEntidade);
    QString Ficheiro_5007_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                              const QString &strDescricao, const QString &strCodigoEntidade);
    // 5004, 5006, 5008: the head line, the description (100) and the free
    // text (200), 354 in all.
    QString Ficheiro_5004_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                              const QString &strDescricao, const QString &strCodigoEntidade_TCN,
                              const QString &strCodigoEntidade);
    QString Ficheiro_5006_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                              const QString &strDescricao, const QString &strCodigoEntidade_TCN,
                              const QString &strCodigoEntidade);
    QString Ficheiro_5008_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                              const QString &strDescricao, const QString &strCodigoEntidade_TCN,
                              const QString &strCodigoEntidade);
    // 5009, 5010: the rows of the export form's hidden list as 0005 and 0006
    // lay them out (5009 every row, 185 characters a line; 5010 leaving out
    // rows whose text is blank, 365), after the head line and CR LF, each
    // line followed by CR LF. Empty when the list has no rows (the receiver
    // as it came). Throws as 0005 and 0006.
    QString Ficheiro_5009_str(QString &strEmissor, QString &strReceptor, const QString &strCodigoEntidade,
                              const QList<QStringList> &lista);
    QString Ficheiro_5010_str(QString &strEmissor, QString &strReceptor, const QString &strCodigoEntidade_TCN,
                              const QString &strCodigoEntidade, const QList<QStringList> &lista);

    // ---- Record builders (TarvoComNetFicheiroRede.cpp): 9000, 9002, 9003, 9009 to 9012 ----

    // The company's taxpayer number read by these builders: Contribuinte of
    // the first TarvoComNet_Config row ("" without one).
    static const QString kInstrucaoContribuinte;
    // The code requested by 9000, kept on every TarvoComNet_Config row.
    static const QString kInstrucaoCodigoTMP;
    // The number a 9000, 9002 or 9003 hands back in place of the document
    // number: "XXXXXXXXXX".
    static const QString kNumeroRede;

    // 9000, the request of a network code (279 characters): sender and
    // receiver become "0000", then the requested code strNumeroDOC (50),
    // the company's taxpayer number (9) and the company's name twice
    // (strNomeEmpresaListagens, strNomeEmpresa: 100 each). The whole code is
    // stored as CodigoTMP before anything is queued (it stays when queueing
    // fails), and strNumeroDOC becomes kNumeroRede.
    QString Ficheiro_9000_str(QString &strEmissor, QString &strReceptor, QString &strNumeroDOC);
    // 9002, 9003: the sender, the receiver (the exchange code of the client,
    // strCliFor "C" or "", or of the supplier, "F"; any other kind or no
    // such entity: ""), the taxpayer number (9) and the company's name (50),
    // 79 characters, CR LF and the free text as given; strNumeroDOC becomes
    // kNumeroRede. An entity code blank: "", nothing changed.
    QString Ficheiro_9002_str(QString &strEmissor, QString &strReceptor, QString &strNumeroDOC,
                              const QString &strTexto, const QString &strCodigoEntidade, const QString &strCliFor);
    QString Ficheiro_9003_str(QString &strEmissor, QString &strReceptor, QString &strNumeroDOC,
                              const QString &strTexto, const QString &strCodigoEntidade, const QString &strCliFor);
    // 9009 to 9012, to the service: the sender, the receiver "0000", the code
    // and today as "yyyy-mm-dd" (34 characters), then the free text: 9009 and
    // 9010 as a field of 50 (84 in all), 9011 and 9012 as given. A blank
    // sender: "", the receiver as it came.
    QString Ficheiro_9009_str(QString &strEmissor, QString &strReceptor, const QString &strTexto);
    QString Ficheiro_9010_str(QString &strEmissor, QString &strReceptor, const QString &strTexto);
    QString Ficheiro_9011_str(QString &strEmissor, QString &strReceptor, const QString &strTexto);
    QString Ficheiro_9012_str(QString &strEmissor, QString &strReceptor, const QString &strTexto);

    // ---- Record builders (TarvoComNetFicheiroDocumentos.cpp, TarvoComNetFicheiroSede.cpp) ----

    // The builders of a stored document's record. Each reads the document of
    // type strTipoDOC, number strNumeroDOC and year strAnoDoc on the session's
    // main connection and returns its record, or "" when there is no such
    // document (nothing else read, the arguments untouched). Once the
    // document is found the receiver is set, and the sender, receiver and
    // number come back as their fields carry them (trimmed, line breaks as
    // spaces, cut to 10). A Null column of the document or of a line is an
    // empty field, or 0 where the field holds a number. A failing read throws
    // DatabaseError; an amount too long for its field, CampoRegistoError.

    // "0002": a customer document (MovCliente) for the client's exchange
    // code: the long header with the signature fields blank, one detail line
    // per product line (MovProduto, in the order they were posted) with no
    // product taxes and no salesman, the totals line.
    QString Ficheiro_0002_str(QString &strEmissor, QString &strReceptor, const QString &strTipoDOC,
                              QString &strNumeroDOC, const QString &strAnoDoc);
    // "0004": a supplier document (MovFornece) for the supplier's exchange
    // code: the short header (Entregou 0; Matricula, Caixa, Expedicao blank),
    // no detail lines, the totals line with the four VAT groups.
    QString Ficheiro_0004_str(QString &strEmissor, QString &strReceptor, const QString &strTipoDOC,
                              QString &strNumeroDOC, const QString &strAnoDoc);
    // "5001": a customer document for the head office (CodigoSEDE of the
    // first TarvoComNet_Config row): as "0002" with the document's Hash,
    // HashControl and DataSys, and each line's product taxes (Impostos) and
    // salesman.
    QString Ficheiro_5001_str(QString &strEmissor, QString &strReceptor, const QString &strTipoDOC,
                              QString &strNumeroDOC, const QString &strAnoDoc);
    // "5002": the header and totals of "5001", without detail lines.
    QString Ficheiro_5002_str(QString &strEmissor, QString &strReceptor, const QString &strTipoDOC,
                              QString &strNumeroDOC, const QString &strAnoDoc);

    // ---- Record builders (TarvoComNetFicheiroEncomendas.cpp, TarvoComNetFicheiroEncomendaCliente.cpp) ----

    // An order placed with a supplier (ForMovEnc, the "P" lines of ForLinEnc)
    // to the supplier's exchange code: the short header, a detail line per
    // order line (no prices), and zero totals. The sender, receiver and order
    // number come back as their header fields hold them; the receiver is ""
    // when the supplier has no exchange code. 0011 is the same record under
    // its own code. strTipoDOC and strAnoDoc are not read. An order not found
    // gives "" and leaves the receiver as it was; an order number longer than
    // its 10-character field throws CampoRegistoError, before any reading.
    QString Ficheiro_0001_str(QString &strEmissor, QString &strReceptor, const QString &strTipoDOC,
                              QString &strNumeroDOC, const QString &strAnoDoc);
    QString Ficheiro_0011_str(QString &strEmissor, QString &strReceptor, const QString &strTipoDOC,
                              QString &strNumeroDOC, const QString &strAnoDoc);
    // An order to a supplier from the requisition (ReqPedidos) of type
    // strTipoDOC, number strNumeroDOC and year strAnoDoc: its first row names
    // the supplier (Fornece), the date and the user; every row is a line,
    // with its purchase price. A supplier the company does not hold gives the
    // lines and totals without a header, the receiver as it was. No
    // requisition: "".
    QString Ficheiro_0003_str(QString &strEmissor, QString &strReceptor, const QString &strTipoDOC,
                              QString &strNumeroDOC, const QString &strAnoDoc);
    // A client order to the head office (CodigoSede of TarvoComNet_Config,
    // whatever the order's client): from CliMovEnc and its "P" lines of
    // CliLinEnc, or with blnModuloVendedores from the salesmen's VendEncCab
    // and VendEncCli, names from Clientes and Produtos, and a header of 683
    // characters marked "S". Not found, and too long a number, as 0001.
    QString Ficheiro_5000_str(QString &strEmissor, QString &strReceptor, const QString &strTipoDOC,
                              QString &strNumeroDOC, const QString &strAnoDoc, bool blnModuloVendedores);
    // The statements the order records run on the company, each shape once.
    static QStringList InstrucoesEncomendas();

    // ---- Record builders (TarvoComNetFicheiroHora.cpp) ----

    // Time-stamped records to the receiver the writer set from the entity's
    // code. Each reads the program's clock once (Clock::now()), so the date
    // and the time are of the same moment. The sender and the receiver are
    // laid out in the record (trimmed, line breaks as spaces, cut to 10) and
    // handed back as they came. A sender blank after trimming gives "".
    // 5014, 5016, 5025: the time-stamped prefix (44 characters: sender,
    // receiver, the code, the date "yyyy-mm-dd", two spaces, the time
    // "HH:mm:ss") and the text in a field of 50 (line breaks as spaces, cut):
    // 94 characters, no CR LF.
    QString Ficheiro_5014_str(QString &strEmissor, QString &strReceptor, const QString &strTexto);
    QString Ficheiro_5016_str(QString &strEmissor, QString &strReceptor, const QString &strTexto);
    QString Ficheiro_5025_str(QString &strEmissor, QString &strReceptor, const QString &strTexto);
    // 5019, 5020: the time-stamped prefix, CR LF and the text whole, line
    // breaks kept, nothing after it.
    QString Ficheiro_5019_str(QString &strEmissor, QString &strReceptor, const QString &strTexto);
    QString Ficheiro_5020_str(QString &strEmissor, QString &strReceptor, const QString &strTexto);
    // 5022: the receiver set from the entity (as ReceptorEntidade; "" for a
    // kind other than "C", "F" or "D"), then the message prefix (today as
    // "dd-mm-yyyy"), one space, CR LF and the text whole.
    QString Ficheiro_5022_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                              const QString &strCodigoEntidade, const QString &strCliFor);

private:
    // The field of AcrescentaCampo written over `destino`, which has room for
    // `largura` characters; the characters written (`largura`, or 0 for a
    // code other than "E" or "D").
    static qsizetype EscreveCampo(QChar *destino, const QString &texto, int largura, QChar alinhamento,
                                  QString *limpo = nullptr);

    // One detail line of an order: what it carries besides zeros and blanks.
    struct LinhaEncomenda
    {
        QString produto, descricao;
        Money quantidade, preco, desconto1, desconto2, desconto3;
        QString tabelaIva;
        Money taxaIva;
        QString unidade, observacao;
    };
    // The columns an order line is read from, in LinhaEncomenda's order;
    // nullptr for a value the row does not hold (left blank or 0).
    struct ColunasEncomenda
    {
        const char *produto, *descricao, *quantidade, *preco, *desconto1, *desconto2, *desconto3, *tabelaIva,
            *taxaIva, *unidade, *observacao;
    };
    // The order line of the recordset's current row.
    static LinhaEncomenda LeLinhaEncomenda(const Recordset &rs, const ColunasEncomenda &colunas);
    // The statements of the shared reads and of the writer's read of a type's
    // description (TarvoComNetLeitura.cpp).
    static QStringList InstrucoesLeitura();
    // The client order's statements (TarvoComNetFicheiroEncomendaCliente.cpp).
    static QStringList InstrucoesEncomendaCliente();
    QString Encomenda_Fornecedor_str(const QString &strCodigo, QString &strEmissor, QString &strReceptor,
                                     QString &strNumeroDOC);
    // The order number as its field holds it; throws CampoRegistoError when
    // it is longer than the field.
    static QString NumeroEncomenda_str(const QString &strNumeroDOC);
    // The order's header line and CR LF from `valores` (the order's own
    // fields), with the sender, receiver, number and the blanks and zeros
    // every order record has; the first `campos` fields of the header. The
    // three variables take their fields' text.
    static QString CabecalhoEncomenda_str(QVariantMap &valores, QString &strEmissor, QString &strReceptor,
                                          QString &strNumeroDOC, int campos);
    // The detail line of an order line, and CR LF.
    QString LinhaEncomenda_str(const LinhaEncomenda &linha);
    // The totals line of an order: every total 0.
    static QString TotaisEncomenda_str();

    TarvoComNet() = default;

    // How a customer document's record is made: its transaction code,
    // whether it goes to the head office (receiver, signature, line taxes and
    // salesman) and whether it carries the product lines.
    struct FormaDocumentoCliente
    {
        const char *codigo;
        bool paraSede;
        bool comLinhas;
    };
    // The record of a customer document (TarvoComNetFicheiroDocumentos.cpp),
    // shared by "0002", "5001" and "5002".
    QString RegistoDocumentoCliente_str(const FormaDocumentoCliente &forma, QString &strEmissor,
                                        QString &strReceptor, const QString &strTipoDOC, QString &strNumeroDOC,
                                        const QString &strAnoDoc);
    // The three tax slots and the salesman of a line for the head office
    // (TarvoComNetFicheiroSede.cpp): the line's product and identity, the
    // client and the document's key. A line without its product or identity
    // has no taxes (0).
    void ImpostosLinhaSede(const QString &strProduto, const QString &strIdentifica, const QString &strVendedor,
                           const QString &strCliente, const QString &strTipo, const QString &strNumero,
                           const QString &strAno);
};

} // namespace wk
