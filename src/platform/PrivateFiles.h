#pragma once

#include <QString>

#include <sys/types.h>

namespace wk {

// Files that hold the user's data or secrets (the embedded server's folder
// and databases, the settings files) are private to their owner: folders
// 0700, files 0600. They are made so from the moment they exist, by a
// restrictive umask around their creation (never a chmod afterwards), and
// folders or files made earlier with wider modes are narrowed when the
// program opens them as their owner.
class PrivateFiles
{
public:
    // Sets the umask to 077 for its lifetime. The umask belongs to the whole
    // process: hold it only around the creation itself.
    class Umask
    {
    public:
        Umask();
        ~Umask();
        Umask(const Umask &) = delete;
        Umask &operator=(const Umask &) = delete;

    private:
        mode_t m_previous;
    };

    // Creates the folder and any missing parents under the private umask;
    // true when it exists afterwards.
    static bool makeFolder(const QString &path);

    // Narrows a folder to 0700, or a file to 0600, when it is owned by this
    // process's user and allows anyone else anything; true when it is private
    // afterwards (or does not exist). Links are not followed.
    static bool narrow(const QString &path);
    // The folder and every plain file directly in it.
    static bool narrowFolder(const QString &path);

    // The user's own folder for the program's temporary files: a folder of
    // the system's temporary folder ($TMPDIR, else /tmp) named after the
    // program and the user's id, made 0700. A folder of that name that is a
    // link, belongs to someone else or cannot be narrowed to 0700 is refused:
    // the result is then empty and nothing may be written. Never the shared
    // temporary folder itself.
    static QString temporaryFolder();
};

} // namespace wk
