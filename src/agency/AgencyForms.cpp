#include "agency/AgencyForms.h"

#include "session/GatedForms.h"

namespace wk {

void AgencyForms::install()
{
}

} // namespace wk
