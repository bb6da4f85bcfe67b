/*
 * Builds the rows of a company list from the databases found on one server. Carregar_Empresas_LVW
 * opens the server's catalogue, then opens each online database in turn, reads its parameters,
 * version and size, closes it again and applies the filters. A database that is offline or cannot
 * be read still goes through the filters with a placeholder year, so one bad database does not
 * stop the listing. The text helpers turn stored versions and page counts into what the columns
 * show.
 */
#include "session/Empresa_Validacoes.h"

#include "common/NumberReader.h"
#include "data/Orbo.h"
#include "platform/WaitCursor.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerCatalog.h"
#include "platform/db/SqlDialect.h"
#include "session/ServerList.h"

#include <QColor>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <cmath>

namespace wk {

// The entries stand in the order of the Coluna enum, which the setText calls use as column
// numbers; change both together.
const QString Empresa_Validacoes::kColunas = QStringLiteral(
    "Código,700/Nome da Entidade,3540/Ano,600,C/Servidor,800,C/Login,0/Password,0/Autenticação,0,C/"
    "Versão,800,C/Tamanho,0,D/");

namespace {

const QString kDesligada = QStringLiteral("Base de Dados - (") + QStringLiteral("Desligada") + QStringLiteral(")");
const QString kSoLeitura = QStringLiteral(" - (Só Leitura)");
// Has no digits, so leadingNumber reads it as 0 and a year filter such as 2020 drops the row.
const QString kAnoNaoAberta = QStringLiteral("====");

// The number a text starts with, as the old Val read it (0 without digits).
long long leadingNumber(const QString &text)
{
    // The cast drops any fraction.
    return static_cast<long long>(NumberReader::toDouble(text, false));
}

// What one row shows of its database. convertida stays 0 unless ParamGeral gives another number,
// and 0 is what the blue colouring tests for.
struct Company
{
    QString nome;
    QString ano;
    QString versao;
    QString tamanho;
    int convertida = 0;
};

// Name, year and conversion flag from ParamGeral; an empty name is filled
// once from the first warehouse's heading line. False when ParamGeral cannot
// be read, the cause in the connection's last error.
bool readParameters(Connection &conn, bool readOnly, Company &company)
{
    Recordset rs;
    if (!rs.open(conn, QStringLiteral("SELECT NumRegisto, NomeEmpresa, Ano, ConverteuNVARCHAR FROM ParamGeral")))
        return false;
    // An empty ParamGeral is no failure: the company counts as opened, with name and year blank.
    if (rs.isEOF())
        return true;
    QString nome = rs.text(QStringLiteral("NomeEmpresa"));
    // Read while rs stands on the row, to address that same row in the update below; rs stays open
    // because year and flag are still read from it afterwards.
    const QVariant key = rs.value(QStringLiteral("NumRegisto"));
    if (nome.isEmpty()) {
        const QString sql = conn.dialect().firstRows(
            QStringLiteral("SELECT linha1 FROM Armazens WHERE linha1 <> '' ORDER BY Codigo"), 1);
        nome = Orbo::Select_Retorna_Campo_var(sql, QStringLiteral("linha1"), &conn).toString().trimmed();
        // A read-only database refuses; the name is shown all the same.
        conn.execute(QStringLiteral("UPDATE ParamGeral SET NomeEmpresa = ? WHERE NumRegisto = ?"), {nome, key});
    }
    company.nome = nome.trimmed() + (readOnly ? kSoLeitura : QString());
    company.ano = rs.text(QStringLiteral("Ano")).trimmed();
    company.convertida = int(leadingNumber(rs.text(QStringLiteral("ConverteuNVARCHAR"))));
    rs.close();
    return true;
}

// A company that cannot be read as a database, named: the year filter leaves
// its row out.
ErrorInfo unreadable(const QString &database, const ErrorInfo &failure)
{
    // Number and source are carried over, so only the description changes.
    return ErrorInfo(
        failure.number(),
        QStringLiteral("%1 não pode ser lida como base de dados: %2").arg(database, failure.description()),
        failure.source());
}

} // namespace

Empresa_Validacoes &Empresa_Validacoes::instance()
{
    static Empresa_Validacoes validacoes;
    return validacoes;
}

QString Empresa_Validacoes::textoVersao(const QString &versao)
{
    if (versao.isEmpty())
        return {};
    // For "000300000560" the first four characters "0003" become 3 and the last three stay text,
    // giving "3.560". The middle is not shown, and zeros in the last part survive: an ending of
    // "005" gives ".005".
    return QString::number(leadingNumber(versao.left(4))) + QLatin1Char('.') + versao.right(3);
}

QString Empresa_Validacoes::VerTamanhoDB(Connection &ConnLiga)
{
    // A negative page count is raised to 0, which yields "0 Mb".
    return textoTamanho(std::max<qint64>(0, ServerCatalog::databasePages(ConnLiga)));
}

QString Empresa_Validacoes::textoTamanho(qint64 pages)
{
    // pages x 8 / 1024 megabytes, to the nearest whole number, halves to even.
    qint64 megabytes = pages / 128;
    // 128 pages make one megabyte, so a rest of 64 is exactly half. 192 pages are 1 rest 64 and go
    // up to 2, 320 pages are 2 rest 64 and stay at 2, and 321 pages go up to 3.
    const qint64 rest = pages % 128;
    if (rest > 64 || (rest == 64 && megabytes % 2 == 1))
        ++megabytes;
    return QString::number(megabytes) + QStringLiteral(" Mb");
}

QVariant Empresa_Validacoes::Carregar_Empresas_LVW(QTreeWidget *lvwListtVieww, QString &strServer, QString &strLogin,
                                                   QString &strPASSWORD_Encriptada, QString &strTipoAutentica,
                                                   QString &strAno, QString &strNome)
{
    const WaitCursor busy;
    QString password = ServerList::decipher(strPASSWORD_Encriptada);
    // Written through the reference, so the caller and the rows below get "SQL" too.
    if (strTipoAutentica.trimmed().isEmpty())
        strTipoAutentica = QStringLiteral("SQL");

    // The server's catalogue in place of its master database.
    ServerCatalog catalog;
    const QString upper = strTipoAutentica.toUpper();
    bool open = false;
    if (upper == QLatin1String("SQL") || upper == QLatin1String("WIN")) {
        // Windows authentication passes an empty login. The deciphered password is used for the
        // catalogue only.
        open = catalog.open(strServer, upper == QLatin1String("WIN") ? QString() : strLogin, password, upper, 30, 10);
        if (!open)
            Orbo::ReportaFalhaLigacao(catalog.lastError(), strServer);
    } else {
        // An unknown type is reported without trying the server, and open stays false.
        Orbo::ReportaFalhaLigacao(ErrorInfo(ErrorInfo::kProviderUnspecified,
                                        QStringLiteral("Tipo de autenticação inválido (\"%1\")").arg(strTipoAutentica),
                                        strServer), strServer);
    }
    if (!open)
        return {};

    const QList<ServerCatalog::DatabaseInfo> databases = catalog.companyDatabases();
    for (const ServerCatalog::DatabaseInfo &database : databases) {
        // The company code is the four characters after the first eight: "ABCDEFGH0001" gives
        // "0001".
        const QString codigo = database.name.mid(8, 4);
        Company company;
        std::shared_ptr<Connection> conn;
        bool opened = false;
        if (!database.offline) {
            // Left empty because the stored, enciphered text is handed over as well.
            QString plain;
            opened = Orbo::Abre_Connexao(conn, strServer, database.name, strLogin, plain, strPASSWORD_Encriptada,
                                         strTipoAutentica, 120, 60, true);
            // A database dropped since the catalogue was read is no company
            // any more: it is left out. Any other failure is reported; one
            // that cannot be read as a database is named.
            if (!opened && !catalog.findDatabase(database.name))
                continue;
            // conn can still be null after a failed open, and then there is no error to read from
            // it.
            if (!opened && conn) {
                const ErrorInfo &failure = conn->lastError();
                Orbo::ReportaFalhaLigacao(
                    failure.number() == ErrorInfo::kNotADatabase ? unreadable(database.name, failure) : failure,
                    strServer);
            }
            if (opened && !readParameters(*conn, database.readOnly, company)) {
                Orbo::ReportaFalhaLigacao(unreadable(database.name, conn->lastError()), strServer);
                // From here on the database is treated like one that did not open. The report
                // above has to come first, since it reads the error from the connection that is
                // closed below.
                opened = false;
            }
        }
        if (!opened) {
            company.nome = database.offline ? kDesligada : QString();
            company.ano = kAnoNaoAberta;
        } else {
            company.versao = textoVersao(
                Orbo::Select_Retorna_Campo_var(QStringLiteral("SELECT Versao FROM Actualiza"), QStringLiteral("Versao"),
                                               conn.get())
                    .toString());
            company.tamanho = VerTamanhoDB(*conn);
        }
        // Closed before the filters, so that a row they skip does not keep its connection open.
        // For an offline database conn is still null here.
        Orbo::Fecha_Conneccao(conn);

        if (!strAno.trimmed().isEmpty() && leadingNumber(strAno) != leadingNumber(company.ano))
            continue;
        // The name searched includes the read-only suffix and the offline text, so the filter
        // "desligada" finds offline databases.
        if (!strNome.trimmed().isEmpty() && !company.nome.toUpper().contains(strNome.toUpper()))
            continue;

        auto *row = new QTreeWidgetItem;
        row->setText(Codigo, codigo);
        row->setText(Nome, company.nome);
        row->setText(Ano, company.ano);
        row->setText(Servidor, strServer);
        // Red is tested first, so a read-only database that is also unconverted shows red, not
        // blue.
        if (database.offline || database.readOnly)
            row->setForeground(Nome, QColor(255, 0, 0));
        else if (company.convertida == 0)
            row->setForeground(Nome, QColor(0, 0, 255));
        row->setText(Login, strLogin);
        // The enciphered text goes into the row, the form that CompanyChoice::Row expects and
        // Escolher deciphers.
        row->setText(Password, strPASSWORD_Encriptada);
        row->setText(Autenticacao, strTipoAutentica);
        row->setText(Versao, company.versao);
        row->setText(Tamanho, company.tamanho);
        lvwListtVieww->addTopLevelItem(row);
    }
    // Since the list is not cleared, this may select a row that an earlier call added.
    if (lvwListtVieww->topLevelItemCount() > 0)
        lvwListtVieww->setCurrentItem(lvwListtVieww->topLevelItem(0));
    return {};
}

} // namespace wk
