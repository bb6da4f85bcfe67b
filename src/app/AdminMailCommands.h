#pragma once

#include <QStringList>

class QTextStream;

namespace wk {

// The administration command of the mail (AdminCommand names it and its
// usage line):
//
// set-smtp writes the user's SMTP settings (SmtpSettings: every value, those
// not given back to their defaults), with --login that login's password read
// from standard input and kept enciphered; NENHUMA (no TLS) is refused
// together with a login, and so is a --ca file that does not read as PEM with
// a certificate.
class AdminMailCommands
{
public:
    static int setSmtp(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err);
};

} // namespace wk
