#pragma once

#include "platform/ProgramInfo.h"

#include <QString>

#include <memory>

class QLockFile;

namespace wk {

// One running instance of the program per user desktop: a lock file in the
// user's runtime folder, named after the program. The lock of a process that
// died is taken over; a live holder keeps it however long it runs.
class SingleInstance
{
public:
    // `folder` empty: the user's runtime folder, or the temporary folder.
    explicit SingleInstance(const QString &name = ProgramInfo::fileName(),
                            const QString &folder = {});
    ~SingleInstance();

    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when this is the only instance; the lock is then held until this
    // object is destroyed. False when another live process holds it, or the
    // lock file cannot be written.
    bool tryAcquire();
    bool isAcquired() const;

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace wk
