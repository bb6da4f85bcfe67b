#include "agency/AgencyForms.h"

#include "agency/frmConfigNavlor.h"
#include "agency/frmImpTabNavios.h"
#include "agency/frmMovNavios.h"
#include "agency/frmMovNavlorAbertos.h"
#include "agency/frmMovNavlor.h"
#include "agency/frmTabItems.h"
#include "agency/frmTabNavios.h"
#include "agency/frmTiposNavlor.h"
#include "session/GatedForms.h"

namespace wk {

void AgencyForms::install()
{
    GatedForms::setFactory(frmTabNavios::kNome, [] { return new frmTabNavios; });
    GatedForms::setFactory(frmTabItems::kNome, [] { return new frmTabItems; });
    GatedForms::setFactory(frmTiposNavlor::kNome, [] { return new frmTiposNavlor; });
    GatedForms::setFactory(QStringLiteral("frmImpTabNavios"), [] { return new frmImpTabNavios; });
    GatedForms::setFactory(QStringLiteral("frmConfigNavlor"), [] { return new frmConfigNavlor; });
    GatedForms::setFactory(frmMovNavios::kNome, [] { return new frmMovNavios; });
    GatedForms::setFactory(frmMovNavlorAbertos::kNome, [] { return new frmMovNavlorAbertos; });
    GatedForms::setFactory(frmMovNavlor::kNome, [] { return new frmMovNavlor; });
}

} // namespace wk
