#pragma once

#include <QString>

#include <stdexcept>

namespace wk {

// A value that does not fit its right-aligned field of a data-exchange
// record: the record is abandoned and nothing is queued. A record written
// from a table row (the handheld files) names the table, the column and the
// row's key as well.
class CampoRegistoError : public std::runtime_error
{
public:
    CampoRegistoError(const QString &valor, int largura);
    CampoRegistoError(const QString &valor, int largura, const QString &tabela, const QString &coluna,
                      const QString &registo);

    const QString &mensagem() const { return m_mensagem; }
    // Empty for a record not written from a table row.
    const QString &tabela() const { return m_tabela; }
    const QString &coluna() const { return m_coluna; }
    const QString &registo() const { return m_registo; }

    static const QString kMensagem; // "%1" the value (its first 40 characters), "%2" the width
    // "%1" the value, "%2" the column, "%3" the table, "%4" the row's key, "%5" the width
    static const QString kMensagemTabela;

private:
    QString m_mensagem;
    QString m_tabela;
    QString m_coluna;
    QString m_registo;
};

} // namespace wk
