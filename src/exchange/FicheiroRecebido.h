#pragma once

#include <QByteArray>
#include <QString>

namespace wk {

// What a file received from a peer may become: the name it is saved under
// and whether it may be opened. Nothing here reads or writes a file.
class FicheiroRecebido
{
public:
    // A name a peer sent: one plain component, no separator, no control
    // character, at most 255 bytes, neither "." nor "..".
    static bool NomeAceite(const QString &nome);
    // Where the file of an accepted name is saved: inside `pasta`, whatever
    // the name begins with (a name beginning with ":" is a file of the
    // folder like any other, never one of the program's resources).
    static QString Caminho(const QString &pasta, const QString &nome);
    // True for a program, a script or a desktop entry, by its contents or by
    // its name: such a file is saved, never opened. A name that is only an
    // ending (".EXE", ".sh") is a program or a script as much as one with a
    // name before its ending.
    static bool ProgramaOuScript(const QString &nome, const QByteArray &conteudo);
};

} // namespace wk
