#pragma once

#include <QList>
#include <QString>

namespace wk {

// The family's list of servers: numbered entries in the settings store, area
// WKelmGest, section "Autenticação", values "Servidor" + n, "Login" + n,
// "Password" + n (the stored-password form under the stored-password key) and
// "TipoAutenticacao" + n ("SQL" or "Win"). Shared by every program of the
// family run by the same user.
//
// An entry exists when its server, trimmed, is not empty; gaps are allowed.
class ServerList
{
public:
    struct Entry
    {
        int number = 0;       // the entry's number in the store (0 for a new row)
        QString servidor;     // as stored, not trimmed
        QString login;
        QString password;     // the stored (enciphered) text, never the plain password
        QString tipoAutenticacao;
    };

    static const QString kSection;     // "Autenticação"
    static constexpr int kSelectionBound = 20;  // what the company selection reads
    static constexpr int kEditorBound = 100;    // what the editor reads and clears

    // Entries 1 to `bound` whose server is not blank, in number order, as stored.
    static QList<Entry> read(int bound);
    // The editor's rewrite: deletes the four values of numbers 1 to 100, then
    // writes `entries` as 1, 2, ... in their order (the stored password text
    // unchanged). Entries above 100 are left alone. At the first value the
    // store cannot write it stops, puts back what numbers 1 to 100 held
    // before (as far as the store lets it) and answers false, the cause in
    // lastError().
    static bool rewrite(const QList<Entry> &entries);
    // The cause of the last failed rewrite, in Portuguese.
    static QString lastError();
    // Writes the four values of entry `number` (the password as given); false
    // at the first value that could not be written (SettingsStore::lastError()).
    static bool writeEntry(int number, const Entry &entry);

    // The stored form of a server login's password (StoredPassword): empty
    // for an empty or blank password; twice the same password gives two
    // different texts.
    static QString encipher(const QString &plainPassword);
    // The plain password of a stored text; empty for a blank text.
    static QString decipher(const QString &storedPassword);

    // Starts checking the logins of the entries the company selection reads
    // (1 to kSelectionBound) on a worker, ahead of the list that opens them
    // (LoginCheckAhead: embedded servers only).
    static void checkLoginsAhead();
};

} // namespace wk
