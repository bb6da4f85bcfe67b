#include "app/ProgramWiring.h"

#include "addresses/frmMoradas.h"
#include "addresses/frmTabPostalRuas.h"
#include "agency/AgencyForms.h"
#include "agency/WMenu.h"
#include "app/CompanyUpgradeRun.h"
#include "certify/LogGeral.h"
#include "common/EDiv.h"
#include "data/Calculos.h"
#include "data/MoradasPicker.h"
#include "data/SaldoProduto_SP.h"
#include "exchange/TarvoComNet.h"
#include "exchange/frmComNetMandaFicheiros.h"
#include "exchange/frmComNet_ALERT.h"
#include "exchange/frmTarvoComNet_Exporta.h"
#include "lookup/EquivalentesPicker.h"
#include "lookup/PesquisaTabelas.h"
#include "pricing/frmProdutosEquivalentes.h"
#include "print/PrintExchange.h"
#include "print/WBrowseForOutLookContacts.h"
#include "provisions/ProvisionsForms.h"
#include "session/EntradaDirecta.h"
#include "session/frmProcessando.h"
#include "session/frmSelEmpresa.h"
#include "startup/MainMod.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

namespace wk {

namespace {

// A long run of the data exchange in the progress window: the caption, the
// label (an empty text leaves it as it stands), the bar's maximum and value;
// the window is shown without blocking, repainted, the pending events handled
// and the window brought to the front. A value of -1 closes it.
void progressoEnvio(const QString &legenda, const QString &texto, int valor, int maximo)
{
    if (valor < 0) {
        if (frmProcessando::isLoaded())
            frmProcessando::instance().UnloadForm();
        QApplication::processEvents();
        return;
    }
    frmProcessando &janela = frmProcessando::instance();
    janela.setWindowTitle(legenda);
    if (!texto.isEmpty())
        janela.Label1->setText(texto);
    janela.pgBar->setMaximum(maximo);
    janela.SetValor(valor);
    janela.show();
    janela.repaint();
    QApplication::processEvents();
    if (frmProcessando::isLoaded())
        janela.raise();
}

} // namespace

void ProgramWiring::install()
{
    // Failures of the data routines are reported in the error box.
    PesquisaTabelas::InstalaRelatorioErros();
    // The company database's procedures.
    Calculos::RegistaProcedimentos();
    SaldoProduto_SP::RegistaProcedimentos();
    LogGeral::RegistaProcedimentos();
    // The login and the access rights reach the main window through its link.
    WMenu::InstalaLigacao();
    // The agency's forms the menu entries open.
    AgencyForms::install();
    // The provisions supply's forms the menu entries open.
    ProvisionsForms::install();
    // "|" in a product field, or a product with equivalences, opens the
    // equivalent-products window.
    EquivalentesPicker::setPicker([](QString &strProduto, QString &strProdutoConfirmado_) {
        return frmProdutosEquivalentes::Equivalencias_Produtos(strProduto, strProdutoConfirmado_);
    });
    // The address books: the closing of a document and the address lookups
    // choose a party's address in them.
    MoradasPicker::setClientPicker([](const QString &strCliente, bool blnChamado_Pela_Ficha) {
        return frmMoradas::Carregar(frmMoradas::Tipo::Cliente, strCliente, blnChamado_Pela_Ficha);
    });
    MoradasPicker::setSupplierPicker([](const QString &strFornece, bool blnChamado_Pela_Ficha) {
        return frmMoradas::Carregar(frmMoradas::Tipo::Fornecedor, strFornece, blnChamado_Pela_Ficha);
    });
    // A postal code of several streets opens the street list.
    MoradasPicker::setStreetPicker(&frmTabPostalRuas::AbreRuas);
    // A printed document handed to the data exchange goes through the export
    // form; the printing deletes its PDF once the form has closed.
    PrintExchange::setDocumentExport([](const PrintExchange::Documento &documento) {
        frmTarvoComNet_Exporta::Exporta_Documento(documento);
    });
    // The PDF export's "Enviar por TCN" sends its PDF through the file
    // exchange form, the path fixed.
    PrintExchange::setFileSender(&frmComNetMandaFicheiros::MandaFicheiro);
    // The senders of tables to the data exchange show their progress in the
    // progress window.
    TarvoComNet::setProgressoEnvio(&progressoEnvio);
    // The exchange service's alert stands in the main window's document area.
    frmComNet_ALERT::setMainWindow([]() -> QWidget * { return WMenu::isLoaded() ? &WMenu::instance() : nullptr; });
    // The e-mail recipient picker of the PDF export.
    EDiv::setRecipientPicker(&WBrowseForOutLookContacts::Escolhe);
    // The start routine opens the company selection, which opens the login
    // window when a company is chosen.
    MainMod::setCompanySelection([] { frmSelEmpresa::Mostrar(); });
    // Its menu "Utilitários" upgrades every company to the program's version.
    frmSelEmpresa::setActualizarEmpresas([] { CompanyUpgradeRun::ActualizarTodasAsEmpresas(); });
    // The direct entry from a command text runs the checks of a company
    // choice and of the login.
    EntradaDirecta::Instala();
}

} // namespace wk
