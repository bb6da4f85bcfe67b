#pragma once

#include "common/ComboNumerado.h"

namespace wk {

// The month drop-down: "Janeiro" to "Dezembro", read and written as 1 to 12
// (Mes) or by caption (DMes, read only: writing it changes nothing). Its
// stored default is the current month.
class ComboMes : public ComboNumerado
{
    Q_OBJECT
public:
    explicit ComboMes(QWidget *parent = nullptr);

    QVariant Mes() const { return Numero(); }
    void setMes(const QVariant &vNewValue) { setNumero(vNewValue); }
    QVariant DMes() const { return Legenda(); }
    void setDMes(const QVariant &) {}

    int NumeroDeHoje() const override;
};

} // namespace wk
