#pragma once

#include <QString>

namespace wk {

// A runtime or database failure as the program reports it to the user: an error
// number (the runtime's own numbers, or the database provider's codes) and its
// description. Routines that continue after a failed step keep the last one.
class ErrorInfo
{
public:
    // Runtime error numbers the error box knows.
    static constexpr long kFileNotFound = 53;
    static constexpr long kPathFileAccess = 75;
    static constexpr long kPathNotFound = 76;
    static constexpr long kInvalidUseOfNull = 94;
    static constexpr long kNoCurrentRecord = 3021;
    static constexpr long kItemNotFound = 3265;
    static constexpr long kObjectClosed = 3709;
    // Database provider codes (signed 32-bit, as the provider reports them).
    static constexpr long kProviderUnspecified = static_cast<int>(0x80004005u); // login refused, server missing, ...
    static constexpr long kProviderSyntax = static_cast<int>(0x80040E14u);      // statement failed
    static constexpr long kProviderTimeout = static_cast<int>(0x80040E31u);    // query time-out
    static constexpr long kProviderNoObject = static_cast<int>(0x80040E37u);   // table or view missing
    static constexpr long kProviderLoginFailed = static_cast<int>(0x80040E4Du); // login failed
    static constexpr long kProviderIntegrity = static_cast<int>(0x80040E2Fu);  // constraint violated
    static constexpr long kProviderPermissionDenied = static_cast<int>(0x80040E09u); // the login lacks the right
    // Server error numbers.
    static constexpr long kDatabaseInUse = 3703; // a database cannot be taken off: another session uses it
    static constexpr long kNotADatabase = 5172;  // a database's file holds no database (empty, or another file)

    ErrorInfo() = default;
    ErrorInfo(long number, QString description, QString source = {});

    // The failure of a step on a closed connection or recordset.
    static ErrorInfo objectClosed();
    // The server of a connection whose link it ended cannot be reached: the
    // connection could not be opened again (`server` as the program names it).
    static ErrorInfo serverUnreachable(const QString &server);
    // The server ended a connection's link while an operation was under way
    // on it (a transaction, a recordset being read): the operation's steps
    // fail, and what it had not committed is not stored.
    static ErrorInfo linkLostMidOperation(const QString &server);

    long number() const { return m_number; }
    const QString &description() const { return m_description; }
    // Where it arose (the connection's server, the operation), for the log.
    const QString &source() const { return m_source; }
    bool isError() const { return m_number != 0; }
    explicit operator bool() const { return isError(); }

private:
    long m_number = 0;
    QString m_description;
    QString m_source;
};

} // namespace wk
