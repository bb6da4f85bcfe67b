#pragma once

#include <QList>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;

namespace wk {

class PesquisaTabelas;

// A dry run of the lookups: while one is under way, the standard lookup
// (PesquisaTabelas::PesquisaPadrao) and the search window
// (WPesquisaNOVA::Pesquisa) hand every statement they would run to it and run
// nothing: no query, no window, no message. The standard lookup hands the
// check of a code and the search list with a key on the description, and goes
// on to the search window; the search window hands its list, without a key and
// with a key on its initial field.
//
// membros() holds every member of the lookup class that reads a table, each
// called as a form calls it to browse; a new member is added there.
// instrucoes() runs them all in a dry run on the main connection, for the
// check that every lookup's statements prepare on a company the program made.
class LookupEnsaio
{
public:
    struct Membro
    {
        QString nome;
        // Calls the member with a code box and a description label, the
        // caller's condition empty.
        std::function<void(PesquisaTabelas &, QLineEdit *caixa, QLabel *rotulo)> chama;
    };
    struct Instrucao
    {
        QString membro;
        QString sql;
    };

    static const QList<Membro> &membros();

    // Every statement of every member, in the order the members are listed;
    // nothing when the main connection (Orbo::connPrincipal) is not open.
    static QList<Instrucao> instrucoes();

    // For the lookup engine: the dry run under way, or nullptr.
    static LookupEnsaio *emCurso();
    // Takes a statement the engine would run (an empty text is one the
    // engine could not build).
    void regista(const QString &sql);

    LookupEnsaio(const LookupEnsaio &) = delete;
    LookupEnsaio &operator=(const LookupEnsaio &) = delete;

private:
    LookupEnsaio() = default;

    QString m_membro;
    QList<Instrucao> m_instrucoes;
};

} // namespace wk
