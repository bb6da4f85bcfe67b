#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace wk::test {

// The user's documents folder, for the guard's lifetime, a folder of its own
// named in the user's folder settings (user-dirs.dirs); with `exists` false
// the folder named there is not made.
class DocumentsFolder
{
public:
    explicit DocumentsFolder(bool exists = true)
        : m_kept(qgetenv("XDG_CONFIG_HOME"))
        , m_hadConfig(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        m_path = m_dir.filePath(QStringLiteral("Os Meus Documentos"));
        if (exists)
            QDir().mkpath(m_path);
        QFile dirs(m_dir.filePath(QStringLiteral("user-dirs.dirs")));
        if (dirs.open(QIODevice::WriteOnly))
            dirs.write("XDG_DOCUMENTS_DIR=\"" + QFile::encodeName(m_path) + "\"\n");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
    }
    ~DocumentsFolder()
    {
        if (m_hadConfig)
            qputenv("XDG_CONFIG_HOME", m_kept);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    DocumentsFolder(const DocumentsFolder &) = delete;
    DocumentsFolder &operator=(const DocumentsFolder &) = delete;

    QString path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
    QByteArray m_kept;
    bool m_hadConfig;
};

} // namespace wk::test
