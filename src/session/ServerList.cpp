/*
 * Keeps a numbered list of server logins as separate text values in the settings store, one set of
 * four per number. Reading skips blank servers and keeps the stored numbers, while a rewrite
 * clears the editor's range, numbers the given entries afresh and restores the old values if a
 * step fails. Passwords travel enciphered through both; only the login check deciphers what it has
 * read. The rewrite's error text is one static string shared by all callers.
 */
#include "session/ServerList.h"

#include "crypto/StoredPassword.h"
#include "platform/SettingsStore.h"
#include "platform/db/LoginCheckAhead.h"

#include <QPair>
#include <QStringList>

namespace wk {

const QString ServerList::kSection = QStringLiteral("Autenticação");

namespace {

const QString kServidor = QStringLiteral("Servidor");
const QString kLogin = QStringLiteral("Login");
const QString kPassword = QStringLiteral("Password");
const QString kTipo = QStringLiteral("TipoAutenticacao");

QString valueOf(const QString &name, int number)
{
    return SettingsStore::value(SettingsStore::kFamilyArea, ServerList::kSection, name + QString::number(number));
}

bool write(const QString &name, int number, const QString &value)
{
    return SettingsStore::setValue(SettingsStore::kFamilyArea, ServerList::kSection, name + QString::number(number), value);
}

QString &lastErrorText()
{
    static QString text;
    return text;
}

// The stored names of the values of numbers 1 to kEditorBound, as stored.
QStringList editorValueNames()
{
    QStringList names;
    for (const QString &stored : SettingsStore::valueNames(SettingsStore::kFamilyArea, ServerList::kSection)) {
        for (const QString &word : {kServidor, kLogin, kPassword, kTipo}) {
            // Names match in any letter case but are returned exactly as stored, so that rewrite()
            // can put them back unchanged.
            if (!stored.startsWith(word, Qt::CaseInsensitive))
                continue;
            const QStringView digits = QStringView(stored).mid(word.size());
            // A leading zero is refused because numbers are written without one: "Login7" is
            // taken, while "Login07" and a bare "Login" are not.
            bool isNumber = !digits.isEmpty() && digits.front() != u'0';
            for (const QChar c : digits)
                isNumber = isNumber && c >= u'0' && c <= u'9';
            if (isNumber && digits.toInt() <= ServerList::kEditorBound)
                names << stored;
            // None of the four words begins another, so after a match the remaining words need no
            // test.
            break;
        }
    }
    return names;
}

} // namespace

QString ServerList::lastError()
{
    return lastErrorText();
}

QList<ServerList::Entry> ServerList::read(int bound)
{
    QList<Entry> entries;
    for (int n = 1; n <= bound; ++n) {
        Entry e;
        e.number = n;
        e.servidor = valueOf(kServidor, n);
        // Tested before the other three values are fetched. With servers under 1 and 3 only, the
        // result has two entries, numbered 1 and 3.
        if (e.servidor.trimmed().isEmpty())
            continue;
        e.login = valueOf(kLogin, n);
        e.password = valueOf(kPassword, n);
        e.tipoAutenticacao = valueOf(kTipo, n);
        entries.append(e);
    }
    return entries;
}

bool ServerList::rewrite(const QList<Entry> &entries)
{
    // What numbers 1 to 100 hold now, put back when the rewrite fails part-way.
    QList<QPair<QString, QString>> before;
    // Must be collected before the first removal below, since it is the only copy from which a
    // failed rewrite can be undone.
    for (const QString &name : editorValueNames())
        before.append({name, SettingsStore::value(SettingsStore::kFamilyArea, kSection, name)});

    // Stops at the first removal or write that fails, leaving the range half changed for the code
    // after it to undo.
    const auto written = [&entries] {
        for (int n = 1; n <= kEditorBound; ++n) {
            for (const QString &name : {kServidor, kLogin, kPassword, kTipo})
                if (!SettingsStore::removeValue(SettingsStore::kFamilyArea, kSection, name + QString::number(n)))
                    return false;
        }
        int n = 0;
        // The number held in the entry is ignored: entries numbered 2 and 5 are stored as 1 and 2.
        for (const Entry &e : entries)
            if (!writeEntry(++n, e))
                return false;
        return true;
    };
    if (written()) {
        lastErrorText().clear();
        return true;
    }
    // Captured before the restoring calls, so that the text belongs to the step that failed.
    lastErrorText() = SettingsStore::lastError();
    // The names are listed again because the failed attempt may have written values that did not
    // exist before; putting the old ones back would not remove those.
    for (const QString &name : editorValueNames())
        SettingsStore::removeValue(SettingsStore::kFamilyArea, kSection, name);
    for (const auto &[name, value] : std::as_const(before))
        SettingsStore::setValue(SettingsStore::kFamilyArea, kSection, name, value);
    return false;
}

bool ServerList::writeEntry(int number, const Entry &entry)
{
    // The first failed write skips the rest, and values already written stay. Undoing them is left
    // to the caller, as rewrite() does.
    return write(kServidor, number, entry.servidor) && write(kLogin, number, entry.login)
        && write(kPassword, number, entry.password) && write(kTipo, number, entry.tipoAutenticacao);
}

QString ServerList::encipher(const QString &plainPassword)
{
    return StoredPassword::encipher(plainPassword);
}

QString ServerList::decipher(const QString &storedPassword)
{
    return StoredPassword::decipher(storedPassword);
}

void ServerList::checkLoginsAhead()
{
    QList<LoginCheckAhead::Login> logins;
    // The stored text is deciphered here, so the list handed to the worker carries plain
    // passwords.
    for (const Entry &entry : read(kSelectionBound))
        logins.append({entry.servidor, entry.login, decipher(entry.password), entry.tipoAutenticacao});
    LoginCheckAhead::start(logins);
}

} // namespace wk
