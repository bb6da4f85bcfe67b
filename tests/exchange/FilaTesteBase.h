#pragma once

// A test that queues records: around its base fixture's company, the exchange
// database made on the test's server with the tables the service keeps, the
// company's TarvoComNet_Config pointed at it ("EMP1", the fixture's login),
// the number of rows queued, and what the error box and the sending's
// progress were told.
#include "common/Session.h"
#include "data/ErrorReporter.h"
#include "data/Orbo.h"
#include "exchange/TarvoComNet.h"
#include "support/BaseTarvoComNetTeste.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <memory>

namespace wk {

template <class Base>
class FilaTesteBase : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        tcn = std::make_unique<BaseTarvoComNetTeste>(this->server(), this->adminLogin(), this->adminPassword(),
                                                     this->isPostgres());
        ASSERT_TRUE(tcn->cria());
        ASSERT_TRUE(tcn->aponta(this->company()));
    }
    void TearDown() override
    {
        ErrorReporter::install({});
        TarvoComNet::setProgressoEnvio({});
        // The connection the writer keeps for the session goes before its
        // database.
        Orbo::Fecha_Conneccao(Session::instance().connTarvoComNet);
        tcn.reset();
        Base::TearDown();
    }

    // The rows of FicheirosEnviar.
    qlonglong filas() { return tcn->db().scalar(QStringLiteral("SELECT COUNT(*) FROM FicheirosEnviar")).toLongLong(); }

    // Each error box shown from here on, as a line of relatos that `formato`
    // writes (by default "título|opção|descrição").
    using FormatoRelato =
        std::function<QString(long numero, const QString &titulo, const QString &opcao, const QString &descricao)>;
    void registaRelatos(FormatoRelato formato = {})
    {
        if (!formato)
            formato = [](long, const QString &titulo, const QString &opcao, const QString &descricao) {
                return titulo + u'|' + opcao + u'|' + descricao;
            };
        ErrorReporter::install([this, formato](long numero, QString &descricao, QString &titulo, QString &opcao) {
            relatos << formato(numero, titulo, opcao, descricao);
        });
    }

    // Each step of the sending's progress from here on, as a line of
    // progresso that `formato` writes.
    using FormatoProgresso =
        std::function<QString(const QString &legenda, const QString &texto, int valor, int maximo)>;
    void registaProgresso(FormatoProgresso formato)
    {
        TarvoComNet::setProgressoEnvio(
            [this, formato](const QString &legenda, const QString &texto, int valor, int maximo) {
                progresso << formato(legenda, texto, valor, maximo);
            });
    }

    std::unique_ptr<BaseTarvoComNetTeste> tcn;
    QStringList relatos;
    QStringList progresso;
};

} // namespace wk
