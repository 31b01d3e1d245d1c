// `lumedra consulta`: the account consultation of the desktop program, headless, written as JSON
// (the rows with their field names and the total) or as CSV for a spreadsheet.

#include "ArquivoIni.h"
#include "ArquivoSaida.h"
#include "Conexoes.h"
#include "ConsultaContas.h"
#include "Erro.h"
#include "LinhaComando.h"
#include "OpcoesPeriodo.h"
#include "Subcomando.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace lumedra::cli {

namespace {

// One entry per text filter option: its option name, its help text and the FiltroConsulta field it
// fills, so one loop registers every option and another copies every value.
struct OpcaoFiltro
{
    const char *nome;
    const char *descricao;
    // Pointer to a QString member of FiltroConsulta, applied to the filter with .* when the
    // options are read.
    QString tools::FiltroConsulta::*campo;
};

const OpcaoFiltro kOpcoesFiltro[] = {
    {"conta", "Conta (Balco): início do código.", &tools::FiltroConsulta::conta},
    {"catec", "Categoria (Catec) do empenho: início do código.", &tools::FiltroConsulta::catec},
    {"funcao", "Função (número inteiro).", &tools::FiltroConsulta::funcao},
    {"sub1", "Subfunção inicial (número inteiro); sem --sub2, só ela.", &tools::FiltroConsulta::sub1},
    {"sub2", "Subfunção final (número inteiro).", &tools::FiltroConsulta::sub2},
    {"fon", "FonGrupo: início do código.", &tools::FiltroConsulta::fon},
    {"vingrupo", "VinGrupo: início do código.", &tools::FiltroConsulta::vinGrupo},
    {"vincodigo", "VinCódigo: início do código.", &tools::FiltroConsulta::vinCodigo},
};

// An option that is not set leaves data untouched and is not an error. The trimmed text must match
// dd/MM/yyyy: "31/01/2021" is accepted, "2021-01-31" and "31/02/2021" are not; the message quotes
// the text as typed.
bool leData(const QCommandLineParser &parser, const QString &opcao, QDate &data, QString &erro)
{
    if (!parser.isSet(opcao))
        return true;
    const QString texto = parser.value(opcao);
    data = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid()) {
        erro = QStringLiteral("Data inválida em --%1: \"%2\" (use DD/MM/AAAA).").arg(opcao, texto);
        return false;
    }
    return true;
}

} // namespace

int executaConsulta(const QStringList &argumentos)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Consulta as contas do diário (CONDIA_TCE): valor empenhado (créditos menos débitos) por conta, "
        "data, função, subfunção, fonte, aplicação e categoria, com o total.\n"
        "Sem --json nem --csv, o JSON vai para a saída padrão. Uma data só não filtra por data."));
    adicionaAjuda(parser);
    parser.addOption({QStringLiteral("ini"), QStringLiteral("VELK.INI da instalação (arquivo ou diretório)."),
                      QStringLiteral("CAMINHO")});
    for (const OpcaoFiltro &o : kOpcoesFiltro)
        parser.addOption({QLatin1String(o.nome), QString::fromUtf8(o.descricao), QStringLiteral("TEXTO")});
    parser.addOption(
        {QStringLiteral("de"), QStringLiteral("Primeiro dia (com --ate)."), QStringLiteral("DD/MM/AAAA")});
    parser.addOption(
        {QStringLiteral("ate"), QStringLiteral("Último dia (com --de)."), QStringLiteral("DD/MM/AAAA")});
    parser.addOption({QStringLiteral("json"),
                      QStringLiteral("Grava o JSON no arquivo (- para a saída padrão)."),
                      QStringLiteral("ARQUIVO|-")});
    parser.addOption({QStringLiteral("csv"),
                      QStringLiteral("Grava o CSV (separado por ponto e vírgula, vírgula decimal, UTF-8 com "
                                     "BOM) no arquivo (- para a saída padrão)."),
                      QStringLiteral("ARQUIVO|-")});
    if (const auto fim = leArgumentos(parser, argumentos))
        return *fim;
    QString erro;

    tools::FiltroConsulta filtro;
    // An option that was not given copies an empty string, which leaves that field empty.
    for (const OpcaoFiltro &o : kOpcoesFiltro)
        filtro.*o.campo = parser.value(QLatin1String(o.nome));
    // As in the window, leaving the highest subfunction empty searches the lowest one alone.
    if (filtro.sub2.isEmpty())
        filtro.sub2 = filtro.sub1;
    // Evaluated in order and stops at the first failure, so erro holds the message for --de when
    // both dates are wrong.
    if (!leData(parser, QStringLiteral("de"), filtro.de, erro) ||
        !leData(parser, QStringLiteral("ate"), filtro.ate, erro)) {
        mensagem(erro);
        return UsoIncorreto;
    }
    // Only a warning: the command goes on, and one date alone does not filter by date.
    if (filtro.de.isValid() != filtro.ate.isValid())
        mensagem(QStringLiteral("Aviso: informe --de e --ate juntos; uma data só não filtra por data."));
    // The built query is discarded; the call is made only for the FiltroInvalido it throws on an
    // invalid field.
    try {
        (void)tools::MontaConsulta(
            filtro); // a letter in a number field is a usage error, before any database
    } catch (const tools::FiltroInvalido &e) {
        mensagem(e.mensagem());
        return UsoIncorreto;
    }
    // --ini is optional; an installation that cannot be defined stops before any output is checked
    // or any connection opened.
    if (parser.isSet(QStringLiteral("ini")) &&
        !data::DefineInstalacao(parser.value(QStringLiteral("ini")), erro)) {
        mensagem(erro);
        return BaseNaoEncontrada;
    }
    QList<data::DestinoSaida> saidas;
    // Both outputs are collected so recusaSaidas can refuse them before the query runs.
    for (const char *opcao : {"csv", "json"}) {
        if (parser.isSet(QLatin1String(opcao)))
            saidas.append({parser.value(QLatin1String(opcao)), data::TipoSaida::Texto});
    }
    if (recusaSaidas(saidas))
        return UsoIncorreto;

    const QString nomeConexao = QStringLiteral("lumedra_consulta");
    try {
        tools::ResultadoConsulta resultado;
        {
            const QSqlDatabase db = data::AbreConexaoExercicio(nomeConexao);
            resultado = tools::ConsultaContas(db, filtro);
        }
        data::FechaConexao(nomeConexao);
        const bool querCsv = parser.isSet(QStringLiteral("csv"));
        const bool querJson = parser.isSet(QStringLiteral("json"));
        if (querCsv)
            data::GravaArquivoSaida(parser.value(QStringLiteral("csv")),
                                    tools::EscreveCsvConsulta(resultado));
        // JSON is written when asked for or when CSV was not: no output options print JSON to
        // standard output, --csv alone writes only CSV and both options write both.
        if (querJson || !querCsv)
            data::GravaArquivoSaida(querJson ? parser.value(QStringLiteral("json")) : QStringLiteral("-"),
                                    tools::EscreveJsonConsulta(resultado));
        return Ok;
    } catch (const std::exception &e) {
        // The connection is closed on failure too, before the error is reported.
        data::FechaConexao(nomeConexao);
        return relataFalha(e);
    }
}

} // namespace lumedra::cli
