#pragma once

#include <QIcon>
#include <QString>

namespace wk {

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

private:
    Session() = default;
};

} // namespace wk
