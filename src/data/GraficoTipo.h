#pragma once

namespace wk {

// What Orbo::Grafico_MudaTipo needs of a chart: its type code (0 to 15, the
// chart's own numbering) read and set. A chart that does not keep a code it
// is given reports its previous one.
class GraficoTipo
{
public:
    virtual ~GraficoTipo() = default;
    virtual int tipo() const = 0;
    virtual void setTipo(int codigo) = 0;
};

} // namespace wk
