#pragma once

#include "platform/ProgramInfo.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace wk {

// The data-centre company list's side of start-up: the five-line file
// "Config.cfg" in the program's folder names the central server that keeps,
// per group of companies, which company databases live on which server; and
// the group name is the part of a login before "/". No path of the program
// switches the data-centre mode on.
//
// "Config.cfg" holds, one a line, the server, the database, the login, the
// password (in plain text) and the authentication type ("SQL" or "WIN"), in
// the Windows-1252 code page; lines end with CR LF or with LF alone, and
// lines after the fifth are ignored. The password line is never shown or
// logged.
class DC_CarregaEmpresas
{
public:
    static const QString kFicheiro;           // "Config.cfg"
    static const QString kSemConfiguracao;    // "Aplicativo sem as configuração definidas!"
    static const QString kNaoFoiPossivelAbrir; // "Não foi possível abrir as configuração definidas!"
    static const QString kMalDefinidas;       // "Não tem as configurações bem definidas!"

    // Reads the file of programFolder into the five arguments, each exactly
    // as its line stands (not trimmed); an argument whose line the file
    // lacks keeps the caller's value. True when all five are there: false
    // after kMalDefinidas when any is blank. No file, or a file blank after
    // trimming: its critical message, then the program ends at once (the
    // program-end hook) and the answer is false. A file that exists but
    // cannot be read throws std::runtime_error (its text names the file,
    // never a value).
    static bool LerFicheiroConfig_bln(QString &strServidor, QString &strBaseDados, QString &strLogin,
                                      QString &strPassword, QString &strTipoAutenticacao,
                                      const QString &programFolder = ProgramInfo::folder());

    // What the file's contents gave.
    enum class Leitura {
        EmBranco,   // blank after trimming: nothing read
        Incompleta, // a value missing or blank
        Completa,   // all five values there
    };
    // The five values of the file's contents, as LerFicheiroConfig_bln reads
    // them, without a message: each line exactly as it stands, an argument
    // whose line the contents lack keeping the caller's value. The bytes are
    // wiped (zeros) once read.
    static Leitura LerConteudoConfig(QByteArray &bytes, QString &strServidor, QString &strBaseDados,
                                     QString &strLogin, QString &strPassword, QString &strTipoAutenticacao);

    // The characters of strTexto before the first one equal to the
    // one-character strDelimitador; the whole text when it does not occur
    // (or the delimiter is not one character): "GRUPO1/ana" at "/" gives
    // "GRUPO1", "/ana" gives "".
    static QString TextoAteDelimitador_str(const QString &strTexto, const QString &strDelimitador);

    // What ending the program at once does: by default the event loop ends
    // (QCoreApplication::exit with 0). Tests install their own; the routine
    // returns after it.
    static void setFimPrograma(std::function<void()> fim);
};

} // namespace wk
