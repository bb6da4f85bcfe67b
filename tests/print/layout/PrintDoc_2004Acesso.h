/*
 * Lets a test run one step of a layout print alone, by forwarding each call to the PrintDoc_2004
 * it was given. A test fills the shared state through the accessors, which return references to
 * the document's own members, then calls a step and reads the result from the printer or from the
 * same members. No state is kept here besides the reference, so two of these on one document see
 * each other's changes.
 */
#pragma once

#include "print/layout/ItemLayout.h"
#include "print/layout/PrintDoc_2004.h"

namespace wk {

// The tests' way into a layout print's steps: the queries, one item, the
// sections and the state they share.
class PrintDoc_2004Acesso
{
public:
    explicit PrintDoc_2004Acesso(PrintDoc_2004 &doc) : d(doc) {}

    QString ConstroiSQL() { return d.ConstroiSQL(); }
    QString ConstroiSQL_LinhasB() { return d.ConstroiSQL_LinhasB(); }
    void ImprimeItem(const ItemLayout &item, const Recordset &valores, cPrinter &prt, QString &Cambio,
                     const PrintDoc_2004::Colocacao &onde = {})
    {
        d.ImprimeItem(item, valores, prt, Cambio, onde);
    }
    static QString TextoValor(const Recordset &valores, const QString &coluna)
    {
        return PrintDoc_2004::TextoValor(valores, coluna);
    }
    void ImprimeCabecalho(cPrinter &prt, QString &Cambio) { d.ImprimeCabecalho(prt, Cambio); }
    qint32 ImprimeLinhasA(cPrinter &prt, QString &Cambio) { return d.ImprimeLinhasA(prt, Cambio); }
    void ImprimeLinhasB(cPrinter &prt, QString &Cambio) { d.ImprimeLinhasB(prt, Cambio); }
    void ImprimeRodape(cPrinter &prt, QString &Cambio, qint32 &deslocamento)
    {
        // The offset is passed on by reference, so a change made by the footer reaches the caller.
        d.ImprimeRodape(prt, Cambio, deslocamento);
    }

    // The state the sections share.
    QString &strConfig() { return d.strConfig; }
    QString &strMainTable() { return d.strMainTable; }
    CondicaoImpressao &condicao() { return d.m_condicao; }
    QString &strCamposCondicao() { return d.strCamposCondicao; }
    QString &strCamposCondicao2() { return d.strCamposCondicao2; }
    QVariantList &parametros() { return d.m_parametros; }
    QVariantList &parametrosB() { return d.m_parametrosB; }
    Recordset &rsDocumento() { return d.rsDocumento; }
    Recordset &rsRodape() { return d.rsRodape; }
    Recordset &rsLinhasB() { return d.rsLinhasB; }

private:
    // Not owned: the document has to outlive this object.
    PrintDoc_2004 &d;
};

} // namespace wk
