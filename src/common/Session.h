#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

#include "platform/Money.h"

namespace wk {

class Connection;

// The program-wide session variables: the company, server and credentials
// chosen at company selection and login, the user's settings, the company's
// parameters copied from ParamGeral, and the program-wide flags and
// separators. One instance, created on first use; every form reads it.
// The names are those the whole program uses.
class Session
{
public:
    static Session &instance();
    // Puts every variable back to its start-up value (tests, log-off).
    static void reset();
    // Closes and releases the four connections. The program calls it when
    // its event loop ends, whichever way it ends, so that no connection
    // outlives the database drivers.
    void FechaLigacoes();

    // Company, server and credentials.
    QString strCodigoEmpresa;
    QString strNomeEmpresa;
    QString strNomeEmpresaListagens;
    QString strServidorSQL;
    QString strLoginSQL;
    QString strPasswordSQL; // held deciphered, in memory only
    QString strTipoAutenticacao; // "SQL" or "WIN"; empty counts as "SQL"

    // The user and the user's settings.
    QString strCodigoUtilizador;
    QString strLoginUtilizador;
    QString strArmazemUtilizador;
    QString strCaixaUtilizador;

    // Company parameters (ParamGeral).
    long lngCasasDecimais = 0;
    long lngCasasDecimaisPreco = 0;
    long lngCasasDecimaisQuant = 0;
    QString strCambioDefeito;
    QString strCambioEuro;
    int intZerarClientes = 0;
    int intZerarFornece = 0;
    int intZerarProduto = 0;
    bool blnGridLine = false;
    bool blnContinuaAdicionar = false;
    long lngRegistosVisualizar = 0;
    QString strAnoCalculo;

    // The session's connections, closed together at log-off. connPrincipal serves
    // every query that names no connection (Orbo::connPrincipal() creates it
    // on first use). Reopening one puts a new object into the variable.
    std::shared_ptr<Connection> connPrincipal;
    std::shared_ptr<Connection> connEmpresaSemTimeout;
    std::shared_ptr<Connection> connEmpresaTimeout15;
    std::shared_ptr<Connection> connContabilidade;
    // The exchange database's connection the queue writer keeps between
    // records (Orbo::Conn_TarvoComNet_Sessao), closed with the others.
    std::shared_ptr<Connection> connTarvoComNet;
    // The main window's version watch's own connection (MainMod::VigiaVersaoBD),
    // kept between its checks and closed with the others.
    std::shared_ptr<Connection> connVersao;

    // The rest of ParamGeral, UtilConfGeral and Armazens as the parameter
    // load (MainMod::CarregarParamGeral) copies them; a column that cannot be
    // read leaves its variable as the previous load set it.
    Money curTaxaJuroMora;
    Money curImpostoSelo;
    QString strTipoJuroMora;
    QString strTipoAvencas;
    QString strTxIvaAvencas;
    Money curLimiteRecapitulativos;
    long lngCasasDecimaisQuantOutUni = 0;
    int intActualizaUPC = 0;
    int intControlaProdutoFornecedor = 0;
    long lngCliArreValor = 0, lngCliArreIva = 0, lngCliArreDesc = 0, lngCliArreMerLin = 0,
         lngCliArreDescLin = 0, lngCliArreIvaLin = 0, lngCliArreMerGeral = 0, lngCliArreDescGeral = 0,
         lngCliArreIvaGeral = 0, lngCliArreTotalGeral = 0;
    long lngCliDecValor = 0, lngCliDecIva = 0, lngCliDecDesc = 0, lngCliDecMerLin = 0, lngCliDecDescLin = 0,
         lngCliDecIvaLin = 0, lngCliDecMerGeral = 0, lngCliDecDescGeral = 0, lngCliDecIvaGeral = 0,
         lngCliDecTotalGeral = 0;
    long lngForArreValor = 0, lngForArreIva = 0, lngForArreDesc = 0, lngForArreMerLin = 0,
         lngForArreDescLin = 0, lngForArreIvaLin = 0, lngForArreMerGeral = 0, lngForArreDescGeral = 0,
         lngForArreIvaGeral = 0, lngForArreTotalGeral = 0;
    long lngForDecValor = 0, lngForDecIva = 0, lngForDecDesc = 0, lngForDecMerLin = 0, lngForDecDescLin = 0,
         lngForDecIvaLin = 0, lngForDecMerGeral = 0, lngForDecDescGeral = 0, lngForDecIvaGeral = 0,
         lngForDecTotalGeral = 0;
    long lngCaiDecMerGeral = 0, lngCaiDecDescGeral = 0, lngCaiDecIvaGeral = 0, lngCaiDecTotalGeral = 0;
    long lngCaiArreMerGeral = 0, lngCaiArreDescGeral = 0, lngCaiArreIvaGeral = 0, lngCaiArreTotalGeral = 0;
    long lngBanArre = 0;
    long lngBanDec = 0;
    QString strMensagCli;
    QString strMensagFor;
    QString strMensagPro;
    QString strMensagProPMC;
    QString strControlaQuant;
    QString strDocAberto;
    QString strFornDiversos;
    QString strProdDiversos;
    QString strProdDiversos2;
    QString strAnoEmAberto;
    QString strMesEmAberto;
    QString strControlaAno;
    QString strControlaMes;
    QString strAfectaDep;
    QString strAfectaLev;
    int intProntoVestir = 0;
    std::array<QString, 8> strNomesAtributos; // elements 1 to 7 used
    bool blnImpCabecalhos = false;
    QString strTipoFacUtilizador;
    QString strLinhaArmazem2, strLinhaArmazem3, strLinhaArmazem4, strLinhaArmazem5, strLinhaArmazem6,
        strLinhaArmazem7;

    // Flags and constants.
    QString strSimboloPesquisa; // the LIKE wildcard, "%" once the program has started
    QString strSeparadorData;   // "-" once a date has been completed
    // The decimal mark of fixed-width amounts. Starts as "." so that no amount
    // is ever written with a stand-in mark before the first amount formatting.
    QString strSeparadorDecimal = QStringLiteral(".");
    QString strSeparadorMilhares; // never assigned: no thousands grouping by default
    bool blnEmTransaccao = false;
    bool blnCriandoAcessos = false;
    QIcon imgIconeAplicacao;
    int intRespostaAlert = 0;
    QString strTipoListagem; // "S" screen, "P" printer

    // The last answer of the option-list window (EDiv::Alert).
    int intOpcaoAlert = 0;

    // Set by the entries of the list views' check-mark pop-up
    // (ListViewInverteMenu); meaningful only while Orbo::LVW_LISTA_Inverte_Check runs.
    bool blnInverteSelect = false;
    bool blnInverteSelectLiga = false;
    bool blnInverteSelectDesliga = false;

    // The codes checked in the sub-client picker (frmShowSubClientes) at its
    // last "Selecionar", in tree order; an opener that uses them restricts its
    // query to those codes, each bound (empty: no restriction).
    QStringList SubClientesMarcados;

private:
    Session() = default;
};

} // namespace wk
