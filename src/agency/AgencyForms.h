#pragma once

namespace wk {

// Installs the agency's working forms as the ones the main window's menu
// entries open through the access gate (GatedForms::setFactory); forms not
// installed here keep their stand-ins.
class AgencyForms
{
public:
    static void install();
};

} // namespace wk
