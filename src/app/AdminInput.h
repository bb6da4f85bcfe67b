#pragma once

#include <QString>

class QTextStream;

namespace wk {

class AdminOptions;

// The passwords of the administration commands, read from standard input one
// a line, never from the command line. Every command reads them here.
class AdminInput
{
public:
    // One password line of the input into `password`: the stream's readLine
    // takes off its LF or CR LF ending and keeps every other character, a NUL
    // too. A line holding any other control character (below U+0020, or
    // U+007F: a NUL, a tab, an escape, a second CR) is refused: false, with a
    // message naming the password (`which`, "A password do login X") written
    // to `err`, and `password` left empty.
    static bool readPassword(QTextStream &in, const QString &which, QString &password, QTextStream &err);

    // The administering login's password, read first when there is a
    // --login (else `password` is left empty); false when its line is
    // refused.
    static bool readAdminPassword(const AdminOptions &options, QTextStream &in, QString &password, QTextStream &err);
};

} // namespace wk
