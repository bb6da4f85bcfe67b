/*
 * Registers a creating function for each agency form under its name, and links the list of open
 * documents to the document form. Calling install builds no form; it hands over lambdas that run
 * later.
 */
#include "agency/AgencyForms.h"

#include "agency/WMenu.h"
#include "agency/frmConfigNavlor.h"
#include "agency/frmImpDiario.h"
#include "agency/frmImpBalancete.h"
#include "agency/frmImpBalanco.h"
#include "agency/frmImpExtracto.h"
#include "agency/frmImpTabItems.h"
#include "agency/frmImpResumoNavio.h"
#include "agency/frmImpTabNavios.h"
#include "agency/frmImpTabTipoMov.h"
#include "agency/frmImpVolumeNegocios.h"
#include "agency/frmMovNavios.h"
#include "agency/frmMovNavlorAbertos.h"
#include "agency/frmMovNavlor.h"
#include "agency/frmTabItems.h"
#include "agency/frmTabNavios.h"
#include "agency/frmTiposNavlor.h"
#include "session/GatedForms.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

namespace wk {

void AgencyForms::install()
{
    // The name is the key a form is requested by, so it has to equal the one used when opening it.
    // The handler below, for example, asks for frmMovNavlor::kNome, the same constant its factory
    // is registered under.
    GatedForms::setFactory(frmTabNavios::kNome, [] { return new frmTabNavios; });
    GatedForms::setFactory(frmTabItems::kNome, [] { return new frmTabItems; });
    GatedForms::setFactory(frmTiposNavlor::kNome, [] { return new frmTiposNavlor; });
    GatedForms::setFactory(QStringLiteral("frmImpTabNavios"), [] { return new frmImpTabNavios; });
    GatedForms::setFactory(QStringLiteral("frmConfigNavlor"), [] { return new frmConfigNavlor; });
    GatedForms::setFactory(frmImpExtracto::kNome, [] { return new frmImpExtracto; });
    GatedForms::setFactory(frmImpDiario::kNome, [] { return new frmImpDiario; });
    GatedForms::setFactory(frmImpVolumeNegocios::kNome, [] { return new frmImpVolumeNegocios; });
    GatedForms::setFactory(frmImpTabItems::kNome, [] { return new frmImpTabItems; });
    GatedForms::setFactory(frmImpTabTipoMov::kNome, [] { return new frmImpTabTipoMov; });
    GatedForms::setFactory(frmImpBalancete::kNome, [] { return new frmImpBalancete; });
    GatedForms::setFactory(frmImpResumoNavio::kNome, [] { return new frmImpResumoNavio; });
    GatedForms::setFactory(frmImpBalanco::kNome, [] { return new frmImpBalanco; });
    GatedForms::setFactory(frmMovNavios::kNome, [] { return new frmMovNavios; });
    GatedForms::setFactory(frmMovNavlorAbertos::kNome, [] { return new frmMovNavlorAbertos; });
    GatedForms::setFactory(frmMovNavlor::kNome, [] { return new frmMovNavlor; });
    // A double-click in "Documentos em Aberto" opens the document in the
    // document form, through the access gate like its menu entry.
    frmMovNavlorAbertos::setAbreDocumento([](const QString &cliente, const QString &navio) {
        QMdiSubWindow *janela = WMenu::instance().AbreFormAcesso(frmMovNavlor::kNome, frmMovNavlor::kCaption);
        // The cast gives null when no window was opened or when the window holds some other
        // widget; the double-click then has no further effect.
        auto *form = janela ? qobject_cast<frmMovNavlor *>(janela->widget()) : nullptr;
        if (!form)
            return;
        // The order matters: the form is cleared before the two key texts are written, and the
        // load comes last, when both are in place.
        form->Limpa();
        form->txtCliente->setText(cliente);
        form->txtNavio->setText(navio);
        // Clicking the button from code takes the same route as the user's click, so the loading
        // logic stays in the form. A disabled button would ignore the call.
        form->cmdCarregarDoc->click();
    });
}

} // namespace wk
