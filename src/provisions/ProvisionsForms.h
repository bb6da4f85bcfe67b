#pragma once

namespace wk {

// Installs the provisions supply's forms (clients and ships, configuration,
// delivery guides) as the ones the main window's menu entries open through
// the access gate (GatedForms::setFactory); forms not installed here keep
// their stand-ins.
class ProvisionsForms
{
public:
    static void install();
};

} // namespace wk
