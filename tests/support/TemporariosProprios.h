#pragma once

// The system's temporary folder ($TMPDIR, which PrivateFiles::temporaryFolder
// follows) pointed at a folder of the test's own while it lives, so that what
// a test counts there is its own process's alone, whatever other test
// processes write meanwhile.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

namespace wk {

class TemporariosProprios
{
public:
    TemporariosProprios()
        : m_antes(qgetenv("TMPDIR"))
        , m_tinha(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(m_pasta.path()));
    }
    ~TemporariosProprios()
    {
        if (m_tinha)
            qputenv("TMPDIR", m_antes);
        else
            qunsetenv("TMPDIR");
    }
    TemporariosProprios(const TemporariosProprios &) = delete;
    TemporariosProprios &operator=(const TemporariosProprios &) = delete;

private:
    QTemporaryDir m_pasta;
    QByteArray m_antes;
    bool m_tinha;
};

} // namespace wk
