#pragma once

namespace wk {

// SIGTERM and SIGINT asking a command that runs until it is ended (run-jobs
// --watch) to end cleanly: while an object lives, they set a flag in place of
// ending the process; its end puts back the handlers as they were. One at a
// time.
class SinaisDeFim
{
public:
    SinaisDeFim();
    ~SinaisDeFim();
    SinaisDeFim(const SinaisDeFim &) = delete;
    SinaisDeFim &operator=(const SinaisDeFim &) = delete;

    // Whether one of the signals came since the object was made.
    bool pedido() const;

private:
    void (*m_term)(int);
    void (*m_int)(int);
};

} // namespace wk
