#pragma once

#include "platform/ErrorInfo.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace wk {

class Connection;

// The rows of the access-rights table `acessos` on one connection: one row
// per user and key (the program name; the program name, a form's name and
// caption; that followed by a button's control name). Every value is bound.
// Failures answer false and leave the error in lastError().
class AcessosTabela
{
public:
    struct Row
    {
        QString utilizador;
        QString chave;
        int value = 0;
        QString chave1;
        QString form;
        QString ctrl;
        QString caption;
        QString ctrlcap;
    };

    enum class Lookup { Found, Missing, Failed };

    explicit AcessosTabela(Connection &connection) : m_connection(connection) {}

    // The `value` of the user's row with that key (a null QVariant for SQL Null).
    Lookup value(const QString &utilizador, const QString &chave, QVariant *value);
    // Inserts the row unless the user has one with its key already; an
    // existing row is left as it is. One statement, so two workstations
    // registering the same user cannot add a row twice.
    bool insertIfMissing(const Row &row);
    // Every row of the user, in key order.
    bool rowsOf(const QString &utilizador, QList<Row> *rows);
    // Sets `value` of the user's row with that key.
    bool setValue(const QString &utilizador, const QString &chave, int value);
    // Deletes every row of the user, in every program.
    bool deleteUser(const QString &utilizador);
    // Empties the table.
    bool deleteAll();

    const ErrorInfo &lastError() const { return m_error; }

    // --- The rules of the keys and buttons -----------------------------------
    // A caption trimmed, with every "&" removed.
    static QString cleanCaption(const QString &caption);
    // Whether the text, in capitals and trimmed, begins with a closing word:
    // "FECHA", "CANCEL", "VOLTA" or "SAI".
    static bool beginsWithCloseWord(const QString &text);
    // Whether a control gets a button row: its name begins with "cmd" (any
    // case), it is neither cmdSim nor cmdNao (exact case), and its cleaned
    // caption neither begins with "." nor with a closing word.
    static bool isRestrictedButton(const QString &controlName, const QString &caption);

private:
    bool fail();

    Connection &m_connection;
    ErrorInfo m_error;
};

} // namespace wk
