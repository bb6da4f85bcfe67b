#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace wk {

class ErrorInfo;
class ServerCatalog;

// The company-database utilities of the company selection's menu
// "Utilitários": deactivating the selected company (its data-exchange
// identity kept in the server's master, then the database detached,
// retrying while it is in use), importing a company database from a folder
// (its identity brought back from master) and reopening a deactivated one.
// Each command works on a catalogue of its own (ServerCatalog), never on the
// session's connections; it asks through the dialog layer and tells its
// progress through estado(), which the window shows in its status label.
class UtilitariosEmpresas : public QObject
{
    Q_OBJECT
public:
    // The selected row of the company list.
    struct Linha
    {
        QString codigo;
        QString servidor;
        QString login;
        QString password; // as the server list stores it (enciphered)
    };

    static const QString kSeccaoPasta; // "PathVendedores" of the program area
    static const QString kChavePasta;  // "Campo1"
    static constexpr int kTentativas = 20;
    static constexpr int kEsperaTentativa = 5; // seconds before each detach

    // `janela` is the parent of the folder prompt and the chooser;
    // `actualizarLista` refreshes the company list after a command completes.
    explicit UtilitariosEmpresas(QWidget *janela = nullptr, std::function<void()> actualizarLista = {});

    // Each is true when the command completed (and the list was refreshed).
    bool Desactivar(const std::optional<Linha> &linha);
    bool Importar();
    bool Reabrir();

signals:
    // The status text (empty: cleared).
    void estado(const QString &texto);

private:
    // The manual chooser's database, server and login, then the catalogue
    // opened on that server (10 s to connect); false when nothing was chosen
    // or the server refused (its error box shown).
    bool escolheEmpresa(ServerCatalog &master, QString &baseDados, QString &servidor, QString &login,
                        QString &password);
    void falhaDesactivar(const QString &descricao);
    void falhaReabrir(const QString &descricao);
    // Opens the command's catalogue on the chooser's server; reports a refusal
    // in the error box.
    static bool abreCatalogo(ServerCatalog &master, const QString &servidor, const QString &login,
                             const QString &password, const QString &tipo, int connectionTimeout);
    // The chooser's database name checked as a company database's;
    // the refusal's description otherwise.
    static std::optional<QString> nomeRecusado(const QString &baseDados);

    QWidget *m_janela;
    std::function<void()> m_actualizarLista;
};

} // namespace wk
