#pragma once

#include <QStringList>

class QTextStream;

namespace wk {

// The administration commands of the installation: its server list and the
// settings kept on the workstation (AdminCommand names them and their usage
// lines):
//
// add-server adds the server to the family's server list (the list the
// company selection reads): with --login, SQL authentication and that
// login's password read from standard input (kept enciphered), else the
// operating-system account; with --if-missing a server already listed is
// left as it is.
// set-installation-passwords reads the supervisor's two installation
// passwords (the initial one, then the one given right after) and keeps
// them enciphered; until then the login window creates no supervisor.
// set-service-code reads the service code that unlocks the signature
// setting of the movement-types editor (one line, taken whole) and keeps it
// enciphered; it is never written out.
// set-signing-key reads the installation's signing key, eight base64 lines
// (n, e, p, q, dP, dQ, qInv, d) up to the end of the input, refuses lines
// that are not a whole key (problemaChave: a trial signature tells parts of
// two keys apart) and writes the key file in force 0600 through a temporary
// file (ChaveAssinatura::GravaChave); no part is ever written out. With
// --if-missing an existing key file is left as it is, and the input is not
// read, unless the file is refused (readable by others, not eight lines).
class AdminInstallationCommands
{
public:
    static int addServer(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err);
    static int setInstallationPasswords(const QStringList &arguments, QTextStream &in, QTextStream &out,
                                        QTextStream &err);
    static int setServiceCode(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err);
    static int setSigningKey(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err);
};

} // namespace wk
