// Prints the rows of a SELECT on a company database, read through the
// program's own connection, for the walks that check what the real program
// stored:
//
//     wk_company_rows <server> <database> <login> <select> [value ...]
//
// The login's password is the first line of standard input; the values are
// bound to the statement's "?" in order. One row a line, its columns joined
// by "|": an amount with two decimals ("1200.50"), a date as yyyy-MM-dd, a
// date and time as yyyy-MM-ddTHH:mm:ss, Null as nothing. Status 0 when the
// statement ran (with or without rows), 1 when the connection or the
// statement failed, 2 on a wrong call.
#include "platform/Money.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

using namespace wk;

QString texto(const QVariant &valor)
{
    if (valor.isNull())
        return {};
    if (valor.metaType() == QMetaType::fromType<Money>())
        return valor.value<Money>().toString(2);
    if (valor.metaType() == QMetaType::fromType<QDateTime>())
        return valor.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    if (valor.metaType() == QMetaType::fromType<QDate>())
        return valor.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return valor.toString();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList argumentos = app.arguments().mid(1);
    QTextStream err(stderr);
    if (argumentos.size() < 4) {
        err << "usage: wk_company_rows <server> <database> <login> <select> [value ...]" << Qt::endl;
        return 2;
    }
    QTextStream in(stdin);
    QString password = in.readLine();
    if (password.endsWith(u'\r'))
        password.chop(1);

    Connection conn;
    if (!conn.open(argumentos.at(0), argumentos.at(1), argumentos.at(2), password)) {
        err << "connection: " << conn.lastError().description() << Qt::endl;
        return 1;
    }
    QVariantList valores;
    for (const QString &valor : argumentos.mid(4))
        valores << valor;
    Recordset rs;
    if (!rs.open(conn, argumentos.at(3), valores)) {
        err << "select: " << rs.lastError().description() << Qt::endl;
        return 1;
    }
    QTextStream out(stdout);
    while (!rs.isEOF()) {
        QStringList colunas;
        for (int i = 0; i < rs.fieldCount(); ++i)
            colunas << texto(rs.value(i));
        out << colunas.join(u'|') << '\n';
        if (!rs.moveNext()) {
            err << "select: " << rs.lastError().description() << Qt::endl;
            return 1;
        }
    }
    return 0;
}
