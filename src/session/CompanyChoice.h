#pragma once

#include <QIcon>
#include <QString>

namespace wk {

// Entering the company of a company-list row: the session takes the row's
// company and server entry, the update manager brings the program up to date,
// the main connection opens with the entry's credentials, and a database not
// yet converted or of another version is refused. What the selection window
// does before the login opens.
class CompanyChoice
{
public:
    struct Row
    {
        QString codigo;
        QString nome;
        QString servidor;
        QString login;
        QString password; // the stored (enciphered) text
        QString tipoAutenticacao;
    };

    enum class Outcome {
        Entered,          // connPrincipal open, versions equal: the login may open
        ConnectionFailed, // the opener showed its error box; connPrincipal released
        NotConverted,     // refused with kNaoConvertida; connPrincipal released
        VersionDiffers,   // the version check explained it; connPrincipal stays open
        ProgramEnds,      // the update manager installed an update: the program ends
    };

    static const QString kNaoConvertida;
    static const QString kModoInterpretado;

    static Outcome Escolher(const Row &row, const QIcon &icon);
    // The checks alone, for a company the session already names (company
    // code, server, login, plain password, authentication type): what
    // Escolher does once it has set them. The direct entry runs them too.
    static Outcome Verificar();
};

} // namespace wk
