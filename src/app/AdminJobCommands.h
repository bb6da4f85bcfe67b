#pragma once

#include <QStringList>

class QTextStream;

namespace wk {

// The administration commands of the program's own job runner (JobRunner;
// AdminCommand names them and their usage lines):
//
// define-job writes a job into the company: its steps are the rest of
// standard input (after the administering login's password, with --login),
// split at lines that hold only "GO" (JobRunner::splitSteps); the job is made
// when missing and its steps (and, with --description, its description)
// replaced in one transaction; no step at all is refused. Only a login that
// administers the server may define jobs.
// run-jobs runs the company's pending job requests, oldest first, with the
// login's own rights on the company (any login of the program), after
// marking failed what a dead runner left running, and ends; with --watch it
// looks again every second until it is ended by SIGTERM or SIGINT (it ends
// cleanly, after the request it is running). Both need the company at the
// program's version.
class AdminJobCommands
{
public:
    static int defineJob(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err);
    static int runJobs(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err);
};

} // namespace wk
