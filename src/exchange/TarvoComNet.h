/*
 * Offers the routines of the exchange through one class whose inline bodies pass their arguments
 * on to the classes of each role and return what those return. It declares no data of its own: the
 * state is the detail line in its base, and the routines that need it receive this object as their
 * first argument. The record builders return the record as text and may also change the sender,
 * the receiver and, for some, the number through references. The queue writer and the table
 * senders return a bool instead.
 */
#pragma once

#include "exchange/ActividadeTCN.h"
#include "exchange/CampoRegistoTCN.h"
#include "exchange/ConstrutoresTCN.h"
#include "exchange/EntidadesTCN.h"
#include "exchange/EnvioTabelaEncoTCN.h"
#include "exchange/EnvioTabelasTCN.h"
#include "exchange/EquivalenciasTCN.h"
#include "exchange/FilaTCN.h"
#include "exchange/LayoutRegistoTCN.h"
#include "exchange/LeituraEmpresaTCN.h"
#include "exchange/LinhaDetalheTCN.h"
#include "exchange/ProgressoEnvioTCN.h"
#include "exchange/RegistoRecebidoTCN.h"
#include "exchange/RegistosDocumentosTCN.h"
#include "exchange/RegistosEncomendasTCN.h"
#include "exchange/RegistosListasTCN.h"
#include "exchange/RegistosMensagensTCN.h"
#include "exchange/RegistosRedeTCN.h"
#include "exchange/TiposTransaccaoTCN.h"
#include "exchange/handheld/ExportacaoPDA.h"

namespace wk {

// A forward declaration is enough because only a pointer to it is handed on here. Code that
// creates a report or reads one has to include its header.
class RelatorioExportacao;

// The data exchange as the program calls it: one program-wide instance
// (instance()) with the current detail line its document builders fill, and
// every routine of the exchange under one name. Each name hands over to the
// class of its role, where it is described (docs/ARCHITECTURE.md lists them).
class TarvoComNet : public LinhaDetalheTCN
{
    // The builders' argument kinds, as the forwarding below names them.
    using Txt = const QString &;
    using Linhas = const QList<QStringList> &;
    using Doc = RegistosDocumentosTCN;
    using Enc = RegistosEncomendasTCN;
    using Lis = RegistosListasTCN;
    using Msg = RegistosMensagensTCN;
    using Rede = RegistosRedeTCN;

public:
    // Every caller gets the same object and with it the same detail line, so values a builder
    // leaves there can be overwritten by the next builder run through it.
    static TarvoComNet &instance();

    // ---- Fields (CampoRegistoTCN) ----
    static QString FormataCampo_str(QVariant &valor, int largura, QString &alinhamento)
    {
        return CampoRegistoTCN::FormataCampo_str(valor, largura, alinhamento);
    }
    // Chosen when either argument is const or a temporary, such as a literal alignment. With two
    // modifiable variables the overload above is the better match, and that one may change both of
    // them in the caller.
    static QString FormataCampo_str(const QVariant &valor, int largura, const QString &alinhamento)
    {
        return CampoRegistoTCN::FormataCampo_str(valor, largura, alinhamento);
    }
    static void AcrescentaCampo(QString &linha, const QString &texto, int largura, QChar alinhamento,
                                QString *limpo = nullptr)
    {
        CampoRegistoTCN::AcrescentaCampo(linha, texto, largura, alinhamento, limpo);
    }
    static QString TextoRegisto_str(const QString &texto) { return CampoRegistoTCN::TextoRegisto_str(texto); }
    static QString TextoValor_str(const QVariant &valor) { return CampoRegistoTCN::TextoValor_str(valor); }
    static QString NumeroLinha_str(Money valor, int decimais)
    {
        return CampoRegistoTCN::NumeroLinha_str(valor, decimais);
    }

    // ---- Line layouts (LayoutRegistoTCN) ----
    using Campo = LayoutRegistoTCN::Campo;
    static const QList<Campo> &LayoutCabecalho() { return LayoutRegistoTCN::LayoutCabecalho(); }
    // These counts are compile-time copies, so they follow a change in LayoutRegistoTCN once the
    // code is rebuilt. They are numbers of fields, not of characters.
    static constexpr int kCamposCabecalhoLongo = LayoutRegistoTCN::kCamposCabecalhoLongo;
    static constexpr int kCamposCabecalhoCurto = LayoutRegistoTCN::kCamposCabecalhoCurto;
    static constexpr int kCamposCabecalhoVendedores = LayoutRegistoTCN::kCamposCabecalhoVendedores;
    static const QList<Campo> &LayoutPrefixoMensagem() { return LayoutRegistoTCN::LayoutPrefixoMensagem(); }
    static const QList<Campo> &LayoutPrefixoHora() { return LayoutRegistoTCN::LayoutPrefixoHora(); }
    static const QList<Campo> &LayoutLinhaDetalhe() { return LayoutRegistoTCN::LayoutLinhaDetalhe(); }
    static const QList<Campo> &LayoutTotais(bool gruposIva) { return LayoutRegistoTCN::LayoutTotais(gruposIva); }
    // The -1 written here is what callers of this name pass on. A different default in
    // LayoutRegistoTCN would not reach them, so the two have to be kept alike.
    static int Comprimento(const QList<Campo> &layout, int campos = -1)
    {
        return LayoutRegistoTCN::Comprimento(layout, campos);
    }
    // Without a count the whole layout is written; with one, only that many leading fields. The
    // service layout of 9009 to 9012 shows the difference: 84 characters in full, 34 with a count
    // of 4. The map is taken by non-const reference, so it has to be a named variable and a
    // temporary will not compile.
    static QString FormataLinha_str(const QList<Campo> &layout, QVariantMap &valores, int campos = -1)
    {
        return LayoutRegistoTCN::FormataLinha_str(layout, valores, campos);
    }
    // These constants are references to the role class's strings, not copies. The binding is fixed
    // at compile time, but the string itself is constructed at program start, so an initialiser of
    // another static object must not read its text: it may run first. The same holds for the other
    // QString constants below.
    static constexpr const QString &kMarcaTotais = LayoutRegistoTCN::kMarcaTotais;
    static constexpr const QString &kFimLinha = LayoutRegistoTCN::kFimLinha;

    // ---- Transaction codes (TiposTransaccaoTCN) ----
    using Formato = TiposTransaccaoTCN::Formato;
    using TipoTransaccao = TiposTransaccaoTCN::TipoTransaccao;
    static const QList<TipoTransaccao> &TiposTransaccao() { return TiposTransaccaoTCN::TiposTransaccao(); }
    static const TipoTransaccao *Tipo(const QString &codigo) { return TiposTransaccaoTCN::Tipo(codigo); }
    using Condicoes = TiposTransaccaoTCN::Condicoes;
    // It works on a widget, which Qt allows only in the GUI thread. Callers who leave out the last
    // two arguments get no conditions and the DescricaoEnvia column.
    static void Tipos_Transaccoes_str(QComboBox &cmbComboBoxx, const Condicoes &condicoes = {},
                                      const QString &strCampoDescticao = QStringLiteral("DescricaoEnvia"))
    {
        TiposTransaccaoTCN::Tipos_Transaccoes_str(cmbComboBoxx, condicoes, strCampoDescticao);
    }
    static QString InstrucaoTipos(const QStringList &colunasCondicao, const QString &colunaDescricao)
    {
        return TiposTransaccaoTCN::InstrucaoTipos(colunasCondicao, colunaDescricao);
    }
    // The statements of the types' listing, of the network records' reads
    // and of the shared company reads, each shape once.
    static QStringList Instrucoes();

    // ---- The current detail line (LinhaDetalheTCN, the base) ----
    static const QList<QString TarvoComNet::*> &SlotsLinhaDetalhe();

    // ---- The queue writer (FilaTCN) and the builders by code (ConstrutoresTCN) ----
    using DadosFicheiro = FilaTCN::DadosFicheiro;
    using AnexosFicheiro = FilaTCN::AnexosFicheiro;
    // This object goes along so that the builder chosen for the record can use its detail line.
    // The reason of a failure is reported to relatorio, so a caller that passes none has little
    // more than the bool to go by. The report is used through virtual methods: the plain class
    // only keeps what it is told, a derived one can show it. It must live until the call returns.
    bool Gera_Ficheiro_bln(DadosFicheiro &dados, const AnexosFicheiro &anexos = {},
                           RelatorioExportacao *relatorio = nullptr)
    {
        return FilaTCN::Gera_Ficheiro_bln(*this, dados, anexos, relatorio);
    }
    static constexpr const QString &kInstrucaoIdentidade = FilaTCN::kInstrucaoIdentidade;
    static constexpr const QString &kInstrucaoDescricaoEnvia = FilaTCN::kInstrucaoDescricaoEnvia;
    static constexpr const QString &kAbrindoConfiguracoes = FilaTCN::kAbrindoConfiguracoes;
    static constexpr const QString &kConfiguracoesInvalidas = FilaTCN::kConfiguracoesInvalidas;
    static constexpr const QString &kCarregandoDados = FilaTCN::kCarregandoDados;
    static constexpr const QString &kFimCarregamento = FilaTCN::kFimCarregamento;
    static constexpr const QString &kLigacaoBaseDados = FilaTCN::kLigacaoBaseDados;
    static constexpr const QString &kProcessoConcluido = FilaTCN::kProcessoConcluido;
    static constexpr const QString &kRegistoSemDados = FilaTCN::kRegistoSemDados;
    using Construtor = ConstrutoresTCN::Construtor;
    static const QHash<QString, Construtor> &Construtores() { return ConstrutoresTCN::Construtores(); }
    static Construtor ConstrutorDe(const QString &codigo) { return ConstrutoresTCN::ConstrutorDe(codigo); }
    // The builder is taken by value and moved on, so a lambda can be given directly without a
    // second copy. No exchange object is involved: the setting belongs to ConstrutoresTCN and does
    // not end with the caller's scope.
    static void setConstrutorTeste(const QString &codigo, Construtor construtor)
    {
        ConstrutoresTCN::setConstrutorTeste(codigo, std::move(construtor));
    }

    // ---- Table senders (EnvioTabelasTCN, EnvioTabelaEncoTCN, ProgressoEnvioTCN) ----
    bool Enviar_Tabela_Para_TARVO_bln(const QString &strTabelaPrincipal, const QString &strEntidadeDestino,
                                      bool blnPedidoAutomatico)
    {
        // The sender receives this object as well as its own arguments, which is why the method
        // cannot be static like its neighbours that only list statements or format a line.
        return EnvioTabelasTCN::Enviar_Tabela_Para_TARVO_bln(*this, strTabelaPrincipal, strEntidadeDestino,
                                                             blnPedidoAutomatico);
    }
    static QStringList InstrucoesTabelasEnviar() { return EnvioTabelasTCN::InstrucoesTabelasEnviar(); }
    // The destination comes first and the table second, the reverse of
    // Enviar_Tabela_Para_TARVO_bln. Both are plain texts, so a swapped call still compiles.
    bool Enviar_Tabela_Para_EncoTCN_bln(const QString &strClienteDestino, const QString &strTabelaEnviar)
    {
        return EnvioTabelaEncoTCN::Enviar_Tabela_Para_EncoTCN_bln(*this, strClienteDestino, strTabelaEnviar);
    }
    // Five amounts of the same type follow one another: the price without tax, the price with it,
    // then the three discounts. The compiler does not notice two of them exchanged, so the order
    // has to be checked at each call.
    static QString LinhaProduto_str(const QString &strIdentidade, const QString &strCodigo, const QString &strDescricao,
                                    Money curSemIva, Money curComIva, Money curDesc1, Money curDesc2, Money curDesc3,
                                    const QString &strTabIva, Money curTaxaIva)
    {
        return EnvioTabelaEncoTCN::LinhaProduto_str(strIdentidade, strCodigo, strDescricao, curSemIva, curComIva,
                                                    curDesc1, curDesc2, curDesc3, strTabIva, curTaxaIva);
    }
    // The two prices come back through the last two parameters. curPreco is taken by value, so the
    // variable holding it may also be given as one of the results without disturbing the
    // calculation.
    static void PrecosComIva(Money curPreco, bool blnIncluido, Money curTaxa, bool blnMedic, Money curTaxaCompra,
                             Money &curSemIva, Money &curComIva)
    {
        EnvioTabelaEncoTCN::PrecosComIva(curPreco, blnIncluido, curTaxa, blnMedic, curTaxaCompra, curSemIva, curComIva);
    }
    static constexpr const QString &kConsultaRecusada = EnvioTabelaEncoTCN::kConsultaRecusada;
    using ProgressoEnvio = ProgressoEnvioTCN::ProgressoEnvio;
    // The callback is kept past this call, so whatever it captures by reference has to live as
    // long as it stays set. It is shared by the program and not tied to one exchange object.
    static void setProgressoEnvio(ProgressoEnvio progresso)
    {
        ProgressoEnvioTCN::setProgressoEnvio(std::move(progresso));
    }
    static void MostraProgressoEnvio(const QString &legenda, const QString &texto, int valor, int maximo)
    {
        ProgressoEnvioTCN::MostraProgressoEnvio(legenda, texto, valor, maximo);
    }

    // ---- The handheld export (ExportacaoPDA) ----
    bool Enviar_Tabela_Para_TARVO_PDA_bln(const QString &strEntidadeDestino, const QString &strTransaccaoDestino,
                                          bool blnPedidoAutomatico)
    {
        // The handheld export also works with this object. Its second text is a transaction, where
        // the other senders take a table or a destination.
        return ExportacaoPDA::Enviar_Tabela_Para_TARVO_PDA_bln(*this, strEntidadeDestino, strTransaccaoDestino,
                                                               blnPedidoAutomatico);
    }
    static QString TarefaPDA_str(const QString &strCodigoEmpresa, const QString &strVendedor)
    {
        return ExportacaoPDA::TarefaPDA_str(strCodigoEmpresa, strVendedor);
    }
    static constexpr const QString &kTarefaPDATerminouComErro = ExportacaoPDA::kTarefaPDATerminouComErro;
    static constexpr const QString &kTarefaPDASemFim = ExportacaoPDA::kTarefaPDASemFim;
    static constexpr const QString &kTarefaPDADesconhecida = ExportacaoPDA::kTarefaPDADesconhecida;
    static constexpr const QString &kFicheiroPDANaoGravado = ExportacaoPDA::kFicheiroPDANaoGravado;
    // The statements depend on the SQL dialect of the database, so unlike the other lists of
    // statements here this one needs an argument, and its texts can differ from one dialect to
    // another.
    static QStringList InstrucoesTabelaPDA(const SqlDialect &dialect)
    {
        return ExportacaoPDA::InstrucoesTabelaPDA(dialect);
    }

    // ---- Exchange identities (EntidadesTCN) ----
    static bool VerCliente_Tipo_bln(const QString &strCliente, const QString &strTipoMov)
    {
        return EntidadesTCN::VerCliente_Tipo_bln(strCliente, strTipoMov);
    }
    static constexpr const QString &kInstrucaoClienteTipo = EntidadesTCN::kInstrucaoClienteTipo;
    static void Actualiza_ClienteTCN_DB() { EntidadesTCN::Actualiza_ClienteTCN_DB(); }
    // The record number is 64 bits wide. Keeping it in an int on the way here would cut large
    // numbers before the query sees them.
    static QString VerSituacao_Ficheiro_str(qlonglong lngNumRegisto)
    {
        return EntidadesTCN::VerSituacao_Ficheiro_str(lngNumRegisto);
    }
    static bool Ver_Se_Existe_Entidade_bln(const QString &strCodigoTCN)
    {
        return EntidadesTCN::Ver_Se_Existe_Entidade_bln(strCodigoTCN);
    }

    // ---- The activity check (ActividadeTCN) ----
    static void Actividade() { ActividadeTCN::Actividade(); }
    static constexpr const QString &kAlertaActividade = ActividadeTCN::kAlertaActividade;
    static constexpr const QString &kInstrucaoActividade = ActividadeTCN::kInstrucaoActividade;
    static bool VerRecibosPendentes(const QString &strClienteVendedor)
    {
        return ActividadeTCN::VerRecibosPendentes(strClienteVendedor);
    }
    static bool VerVetPendentes(const QString &strClienteVendedor, const QString &strUtilizador)
    {
        return ActividadeTCN::VerVetPendentes(strClienteVendedor, strUtilizador);
    }
    static QStringList InstrucoesPendentes() { return ActividadeTCN::InstrucoesPendentes(); }

    // ---- Product-code equivalences (EquivalenciasTCN) ----
    static QString ProdutoFicheiro_to_ProdutoGestao_str(const QString &strCodigoCliente,
                                                        const QString &strProdutoFicheiro)
    {
        // The client's code comes first and the product's second. Both are texts, so the compiler
        // accepts them exchanged and the lookup would then be made with the wrong pair.
        return EquivalenciasTCN::ProdutoFicheiro_to_ProdutoGestao_str(strCodigoCliente, strProdutoFicheiro);
    }
    static void CriaProdutoEquivalencia(const QString &strProduto)
    {
        EquivalenciasTCN::CriaProdutoEquivalencia(strProduto);
    }
    static constexpr const QString &kTituloEquivalencia = EquivalenciasTCN::kTituloEquivalencia;
    static constexpr const QString &kOperacaoEquivalencia = EquivalenciasTCN::kOperacaoEquivalencia;
    static QStringList InstrucoesEquivalencias() { return EquivalenciasTCN::InstrucoesEquivalencias(); }

    // ---- Received records (RegistoRecebidoTCN) ----
    static QVariant Campo_var(const QString &strConteudo, int strNomeCampo, int intLinha = 0)
    {
        return RegistoRecebidoTCN::Campo_var(strConteudo, strNomeCampo, intLinha);
    }

    // ---- The company reads of the record builders (LeituraEmpresaTCN) ----
    static void AbreLeitura(Recordset &rs, const QString &sql, const QVariantList &valores)
    {
        // The recordset belongs to the caller and is passed by reference, so it can be read after
        // the call returns.
        LeituraEmpresaTCN::AbreLeitura(rs, sql, valores);
    }
    // The values stand for the ? marks of the statement, in order. A statement without marks takes
    // an empty list, as the reading of the taxpayer number does with {}.
    static QString PrimeiroValor_str(const QString &sql, const QVariantList &valores)
    {
        return LeituraEmpresaTCN::PrimeiroValor_str(sql, valores);
    }
    // The 9002 and 9003 builders clear strReceptor first and do not look at the bool. They count
    // on an entity that is not found leaving the receiver empty, so a change to this lookup must
    // keep that.
    static bool ReceptorEntidade(QString &strReceptor, const QString &strCodigoEntidade, const QString &strCliFor)
    {
        return LeituraEmpresaTCN::ReceptorEntidade(strReceptor, strCodigoEntidade, strCliFor);
    }
    static QString CodigoSede_str() { return LeituraEmpresaTCN::CodigoSede_str(); }

    // ---- Document records (RegistosDocumentosTCN) ----
    static QString LinhaCabecalho_str(QVariantMap &valores, QString &strEmissor, QString &strReceptor,
                                      QString &strNumeroDOC, int campos)
    {
        // campos decides how much of the header is written, and the kCamposCabecalho constants
        // above are such counts. The map and the three texts are passed by non-const reference, so
        // the caller's variables can come back changed.
        return RegistosDocumentosTCN::LinhaCabecalho_str(valores, strEmissor, strReceptor, strNumeroDOC, campos);
    }
    // This object is passed for its detail line. The number is a modifiable reference while type
    // and year are const, so only the number among these three can come back different.
    QString Ficheiro_0002_str(QString &e, QString &r, const QString &tipo, QString &numero, const QString &ano)
    {
        return Doc::Ficheiro_0002_str(*this, e, r, tipo, numero, ano);
    }
    // The detail line is not handed over here, so this builder needs no object. It is still a
    // non-static member with the same parameters as its neighbours, so one type of member pointer
    // fits them all.
    QString Ficheiro_0004_str(QString &e, QString &r, const QString &tipo, QString &numero, const QString &ano)
    {
        return Doc::Ficheiro_0004_str(e, r, tipo, numero, ano);
    }
    QString Ficheiro_5001_str(QString &e, QString &r, const QString &tipo, QString &numero, const QString &ano)
    {
        return Doc::Ficheiro_5001_str(*this, e, r, tipo, numero, ano);
    }
    QString Ficheiro_5002_str(QString &e, QString &r, const QString &tipo, QString &numero, const QString &ano)
    {
        return Doc::Ficheiro_5002_str(*this, e, r, tipo, numero, ano);
    }

    // ---- Order records (RegistosEncomendasTCN) ----
    QString Ficheiro_0001_str(QString &e, QString &r, const QString &tipo, QString &numero, const QString &ano)
    {
        return Enc::Ficheiro_0001_str(*this, e, r, tipo, numero, ano);
    }
    // It takes the same arguments as 0001 and 0003, this object included, so the order builders
    // can be exchanged for one another in a call.
    QString Ficheiro_0011_str(QString &e, QString &r, const QString &tipo, QString &numero, const QString &ano)
    {
        return Enc::Ficheiro_0011_str(*this, e, r, tipo, numero, ano);
    }
    QString Ficheiro_0003_str(QString &e, QString &r, const QString &tipo, QString &numero, const QString &ano)
    {
        return Enc::Ficheiro_0003_str(*this, e, r, tipo, numero, ano);
    }
    // The extra flag gives this one a signature of its own, so it cannot stand where a pointer to
    // the other order builders is expected.
    QString Ficheiro_5000_str(QString &e, QString &r, const QString &tipo, QString &numero, const QString &ano,
                              bool blnModuloVendedores)
    {
        return Enc::Ficheiro_5000_str(*this, e, r, tipo, numero, ano, blnModuloVendedores);
    }
    static QStringList InstrucoesEncomendas() { return RegistosEncomendasTCN::InstrucoesEncomendas(); }

    // ---- Message and text records (RegistosMensagensTCN) ----
    static QString PrefixoMensagem_str(QString &strEmissor, QString &strReceptor, const QString &strTipoTransaccao)
    {
        // Sender and receiver are modifiable references, so both need variables and may be
        // different after the call. The transaction code is only read.
        return RegistosMensagensTCN::PrefixoMensagem_str(strEmissor, strReceptor, strTipoTransaccao);
    }
    QString Ficheiro_4900_str(QString &e, QString &r, const QString &texto, const QString &entidade,
                              const QString &cliFor)
    {
        // There is no description here: the entity follows the text directly. A call copied from
        // 1000 to 1006 has one text too many and will not compile.
        return Msg::Ficheiro_4900_str(e, r, texto, entidade, cliFor);
    }
    // 1000 to 1006: text, description, entity and its kind.
    QString Ficheiro_1000_str(QString &e, QString &r, Txt t, Txt d, Txt c, Txt k)
    {
        return Msg::Ficheiro_1000_str(e, r, t, d, c, k);
    }
    // The seven builders from 1000 to 1006 share one signature, so only the name tells which
    // record is made. The four texts have one type, and exchanging the description and the entity
    // goes unnoticed by the compiler.
    QString Ficheiro_1001_str(QString &e, QString &r, Txt t, Txt d, Txt c, Txt k)
    {
        return Msg::Ficheiro_1001_str(e, r, t, d, c, k);
    }
    QString Ficheiro_1002_str(QString &e, QString &r, Txt t, Txt d, Txt c, Txt k)
    {
        return Msg::Ficheiro_1002_str(e, r, t, d, c, k);
    }
    QString Ficheiro_1003_str(QString &e, QString &r, Txt t, Txt d, Txt c, Txt k)
    {
        return Msg::Ficheiro_1003_str(e, r, t, d, c, k);
    }
    QString Ficheiro_1004_str(QString &e, QString &r, Txt t, Txt d, Txt c, Txt k)
    {
        return Msg::Ficheiro_1004_str(e, r, t, d, c, k);
    }
    QString Ficheiro_1005_str(QString &e, QString &r, Txt t, Txt d, Txt c, Txt k)
    {
        return Msg::Ficheiro_1005_str(e, r, t, d, c, k);
    }
    QString Ficheiro_1006_str(QString &e, QString &r, Txt t, Txt d, Txt c, Txt k)
    {
        return Msg::Ficheiro_1006_str(e, r, t, d, c, k);
    }
    // 5003, 5005, 5007: text, description, entity.
    QString Ficheiro_5003_str(QString &e, QString &r, Txt t, Txt d, Txt c)
    {
        // These three take no kind of entity, so the caller cannot choose between client and
        // supplier as it can with 1000 to 1006.
        return Msg::Ficheiro_5003_str(e, r, t, d, c);
    }
    QString Ficheiro_5005_str(QString &e, QString &r, Txt t, Txt d, Txt c)
    {
        return Msg::Ficheiro_5005_str(e, r, t, d, c);
    }
    QString Ficheiro_5007_str(QString &e, QString &r, Txt t, Txt d, Txt c)
    {
        return Msg::Ficheiro_5007_str(e, r, t, d, c);
    }
    // 5004, 5006, 5008: text, description, the exchange code, entity.
    QString Ficheiro_5004_str(QString &e, QString &r, Txt t, Txt d, Txt x, Txt c)
    {
        // The exchange code stands third, ahead of the entity, where 5003 has the entity. Turning
        // a 5003 call into a 5004 one means inserting the code before the last argument, not
        // adding it at the end.
        return Msg::Ficheiro_5004_str(e, r, t, d, x, c);
    }
    QString Ficheiro_5006_str(QString &e, QString &r, Txt t, Txt d, Txt x, Txt c)
    {
        return Msg::Ficheiro_5006_str(e, r, t, d, x, c);
    }
    QString Ficheiro_5008_str(QString &e, QString &r, Txt t, Txt d, Txt x, Txt c)
    {
        return Msg::Ficheiro_5008_str(e, r, t, d, x, c);
    }
    // The time-stamped records: text.
    QString Ficheiro_5014_str(QString &e, QString &r, Txt t) { return Msg::Ficheiro_5014_str(e, r, t); }
    QString Ficheiro_5016_str(QString &e, QString &r, Txt t) { return Msg::Ficheiro_5016_str(e, r, t); }
    QString Ficheiro_5025_str(QString &e, QString &r, Txt t) { return Msg::Ficheiro_5025_str(e, r, t); }
    QString Ficheiro_5019_str(QString &e, QString &r, Txt t) { return Msg::Ficheiro_5019_str(e, r, t); }
    QString Ficheiro_5020_str(QString &e, QString &r, Txt t) { return Msg::Ficheiro_5020_str(e, r, t); }
    // 5022: text, entity and its kind.
    QString Ficheiro_5022_str(QString &e, QString &r, Txt t, Txt c, Txt k)
    {
        // The entity stands where 1000 to 1006 have the description, since this record has none.
        return Msg::Ficheiro_5022_str(e, r, t, c, k);
    }

    // ---- List records (RegistosListasTCN) ----
    QString Ficheiro_0005_str(QString &e, QString &r, Txt c, Txt k, Linhas l)
    {
        // Each row of the list is a QStringList, so its columns are known by position alone. The
        // rows are passed by const reference, and long lists are not copied on the way.
        return Lis::Ficheiro_0005_str(e, r, c, k, l);
    }
    QString Ficheiro_0006_str(QString &e, QString &r, Txt c, Txt k, Linhas l)
    {
        return Lis::Ficheiro_0006_str(e, r, c, k, l);
    }
    QString Ficheiro_5009_str(QString &e, QString &r, Txt c, Linhas l) { return Lis::Ficheiro_5009_str(e, r, c, l); }
    // It takes one text more than 5009, placed before the one they share and not after it.
    QString Ficheiro_5010_str(QString &e, QString &r, Txt x, Txt c, Linhas l)
    {
        return Lis::Ficheiro_5010_str(e, r, x, c, l);
    }
    // The limit is signed, as the sizes of Qt's lists are, so comparing the two does not mix
    // signed and unsigned numbers.
    static constexpr qsizetype kMaxLinhasLista = RegistosListasTCN::kMaxLinhasLista;

    // ---- Network records (RegistosRedeTCN) ----
    static constexpr const QString &kInstrucaoContribuinte = Rede::kInstrucaoContribuinte;
    // Instrucoes() lists this statement and the one above, so a new statement of the network
    // records has to be added there by hand.
    static constexpr const QString &kInstrucaoCodigoTMP = Rede::kInstrucaoCodigoTMP;
    static constexpr const QString &kNumeroRede = Rede::kNumeroRede;
    // This does more than format: it also stores the code in the database and throws when that
    // fails. n goes in as the requested code and comes out as kNumeroRede, so a second call with
    // the same variable would request and store "XXXXXXXXXX". A caller that still needs the code
    // must keep a copy.
    QString Ficheiro_9000_str(QString &e, QString &r, QString &n) { return Rede::Ficheiro_9000_str(e, r, n); }
    // An empty result means the entity code was blank, and then e, r and n are unchanged. Test the
    // result before using n: it holds kNumeroRede only when a record was built.
    QString Ficheiro_9002_str(QString &e, QString &r, QString &n, Txt t, Txt c, Txt k)
    {
        return Rede::Ficheiro_9002_str(e, r, n, t, c, k);
    }
    // For the same arguments the record is identical to that of 9002. The code is not in the text,
    // so it has to be kept beside it.
    QString Ficheiro_9003_str(QString &e, QString &r, QString &n, Txt t, Txt c, Txt k)
    {
        return Rede::Ficheiro_9003_str(e, r, n, t, c, k);
    }
    // e is only read and must not be blank; r is replaced by "0000" whatever it held. With a blank
    // e the result is empty and r stays.
    QString Ficheiro_9009_str(QString &e, QString &r, Txt t) { return Rede::Ficheiro_9009_str(e, r, t); }
    QString Ficheiro_9010_str(QString &e, QString &r, Txt t) { return Rede::Ficheiro_9010_str(e, r, t); }
    // The text is not put in a field of 50 here, so a longer one calls for 9011 or 9012 and not
    // for 9009 or 9010.
    QString Ficheiro_9011_str(QString &e, QString &r, Txt t) { return Rede::Ficheiro_9011_str(e, r, t); }
    QString Ficheiro_9012_str(QString &e, QString &r, Txt t) { return Rede::Ficheiro_9012_str(e, r, t); }

private:
    // Private, so code outside cannot create a fresh object in the ordinary way and goes through
    // instance(). A second one would have a detail line of its own, and values filled into one
    // would be missing in the other.
    TarvoComNet() = default;
};

} // namespace wk
