#pragma once

namespace wk {

// What ties the windows of the areas together before the start routine runs:
// failures of the data routines reach the error box, the session reaches the
// main window through its link, and the start routine opens the company
// selection. `main` calls it once; tests of the whole road call it too.
class ProgramWiring
{
public:
    static void install();
};

} // namespace wk
