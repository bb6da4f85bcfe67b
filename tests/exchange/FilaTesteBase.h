#pragma once

// A test that queues records: around its base fixture's company, the exchange
// database made on the test's server with the tables the service keeps, the
// company's TarvoComNet_Config pointed at it ("EMP1", the fixture's login),
// and the number of rows queued.
#include "common/Session.h"
#include "data/Orbo.h"
#include "support/BaseTarvoComNetTeste.h"

#include <gtest/gtest.h>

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
        // The connection the writer keeps for the session goes before its
        // database.
        Orbo::Fecha_Conneccao(Session::instance().connTarvoComNet);
        tcn.reset();
        Base::TearDown();
    }

    // The rows of FicheirosEnviar.
    qlonglong filas() { return tcn->db().scalar(QStringLiteral("SELECT COUNT(*) FROM FicheirosEnviar")).toLongLong(); }

    std::unique_ptr<BaseTarvoComNetTeste> tcn;
};

} // namespace wk
