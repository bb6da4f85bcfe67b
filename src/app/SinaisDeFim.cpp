#include "app/SinaisDeFim.h"

#include <atomic>
#include <csignal>

namespace wk {

namespace {

// Set by SIGTERM and SIGINT while a SinaisDeFim lives.
std::atomic<bool> g_fimPedido{false};

extern "C" void pedeFim(int)
{
    g_fimPedido = true;
}

} // namespace

SinaisDeFim::SinaisDeFim()
{
    g_fimPedido = false;
    m_term = std::signal(SIGTERM, pedeFim);
    m_int = std::signal(SIGINT, pedeFim);
}

SinaisDeFim::~SinaisDeFim()
{
    std::signal(SIGTERM, m_term);
    std::signal(SIGINT, m_int);
}

bool SinaisDeFim::pedido() const
{
    return g_fimPedido.load();
}

} // namespace wk
