#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace wk {

class RelatorioExportacao;
class TarvoComNet;

// The queue writer: one exchange record, built by the builder of its
// transaction code and enciphered, as one new row of FicheirosEnviar in the
// exchange database.
class FilaTCN
{
public:
    FilaTCN() = delete;

    // The writer's arguments as a builder sees them. The builder may change
    // them (it formats the sender, the receiver and the document number in
    // place); the queue row takes them as they stand after it ran.
    struct DadosFicheiro
    {
        QString strEmissor;   // the company's Codigo; the builder lays it out
        QString strReceptor;  // set by the builder (5014, 5016, 5019, 5020, 5025: strCodigoEntidade first)
        QString strTipoTrans; // the 4-digit transaction code
        QString strTipoDOC;
        QString strNumeroDOC;
        QString strDataDoc; // accepted and not used
        QString strAnoDoc;
        QString strTexto;
        QString strCodigoEntidade;
        QString strCliFor; // "C", "F" or "D"
        bool blnModuloVendedores = false;
        QString strCodigoEntidade_TCN;
        QString strDescricao; // the type's DescricaoEnvia, read by the writer
        // The export form's hidden list as a value: one row a list, the row's
        // text, then its sub-items 1, 2, ... in column order.
        QList<QStringList> lista;
    };
    // Up to two files travelling with the record: path and the name each
    // travels under. An empty path sends nothing in that column.
    struct AnexosFicheiro
    {
        QString strAnexo1;
        QString strNomeFicheiro1;
        QString strAnexo2;
        QString strNomeFicheiro2;
    };

    // Queues one record: reads the company's exchange identity, has the
    // builder of dados.strTipoTrans write the record (on `tarvoComNet`'s
    // detail line), and adds it enciphered (EDiv::Encrypt_Novo) as one row of
    // FicheirosEnviar in the exchange database, in one INSERT with every
    // value bound (LigacaoFilaTCN). True when the row was added. Its progress
    // lines, the record and the reason of a failure go to `relatorio` (a
    // silent one when none is given). Rows already queued are never read or
    // changed. A builder that fails, an attachment that cannot be read, or a
    // failing INSERT: false, nothing queued, the reason given to the report.
    // The exchange database out of reach: the opener's report, false.
    static bool Gera_Ficheiro_bln(TarvoComNet &tarvoComNet, DadosFicheiro &dados, const AnexosFicheiro &anexos,
                                  RelatorioExportacao *relatorio);

    // The writer's reads of the company's identity and of the type's
    // description.
    static const QString kInstrucaoIdentidade;
    static const QString kInstrucaoDescricaoEnvia;
    // The progress lines the writer writes.
    static const QString kAbrindoConfiguracoes;   // "Abrindo Configurações ..."
    static const QString kConfiguracoesInvalidas; // "Configurações Gerais da TarvoComNet Inválidas!"
    static const QString kCarregandoDados;        // "Carregando Dados..."
    static const QString kFimCarregamento;        // "Fim de Carregamento de Dados..."
    static const QString kLigacaoBaseDados;       // "Ligação à Base de Dados TarvoComNet ..."
    static const QString kProcessoConcluido;      // "Processo concluido."
    static const QString kRegistoSemDados;        // "Processo não concluido. Registo sem Dados"
};

} // namespace wk
