// `lumedra indices`: the legal minimums of education at every month-end of the exercise up to a
// day, as JSON, CSV, the one-page PDF report or the charts as PNG.

#include "ArquivoIni.h"
#include "ArquivoSaida.h"
#include "Conexoes.h"
#include "Erro.h"
#include "GraficoIndices.h"
#include "IndicesEducacao.h"
#include "LinhaComando.h"
#include "OpcoesPeriodo.h"
#include "Pintor.h"
#include "RelatorioIndices.h"
#include "SaidaQuadro.h"
#include "Subcomando.h"

#include <QBuffer>
#include <QCommandLineParser>

namespace lumedra::cli {

int executaIndices(const QStringList &argumentos)
{
    // The command's exit statuses come from this order of checks: UsoIncorreto for bad arguments
    // or outputs, BaseNaoEncontrada when the installation cannot be defined, PeriodoRecusado when
    // the calculation refuses the period, relataFalha for any other exception, and Ok otherwise.
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Calcula os índices da educação (aplicação de 25% das receitas de impostos, FUNDEB 70% e 90%,\n"
        "complementação VAAT 15% e 50%, repasse decendial 25%) em cada fim de mês do exercício até a data,\n"
        "cada um como o demonstrativo o imprime de 01/01 até esse dia, e o que falta aplicar na última "
        "data.\n"
        "Sem --json, --csv, --pdf nem --png, o JSON vai para a saída padrão."));
    adicionaAjuda(parser);
    // The same false goes to leOpcoesPeriodo below, so the period options added here and the ones
    // read there agree.
    adicionaOpcoesPeriodo(parser, false);
    parser.addOption({QStringLiteral("json"),
                      QStringLiteral("Grava o JSON no arquivo (- para a saída padrão)."),
                      QStringLiteral("ARQUIVO|-")});
    parser.addOption({QStringLiteral("csv"),
                      QStringLiteral("Grava em CSV uma linha por fim de mês, indicador e etapa."),
                      QStringLiteral("ARQUIVO")});
    parser.addOption(
        {QStringLiteral("csv-br"),
         QStringLiteral(
             "CSV para planilhas: ponto e vírgula, vírgula decimal, datas dd/mm/aaaa, UTF-8 com BOM.")});
    parser.addOption(
        {QStringLiteral("pdf"),
         QStringLiteral("Grava o relatório de uma página (gráficos, tabela, assinaturas) em PDF."),
         QStringLiteral("ARQUIVO")});
    parser.addOption({QStringLiteral("png"), QStringLiteral("Grava os gráficos numa imagem PNG."),
                      QStringLiteral("ARQUIVO")});
    parser.addOption(
        {QStringLiteral("literal"),
         QStringLiteral(
             "Envia ao banco cada consulta como os quadros a escrevem, sem ler o diário para a memória "
             "(mesmo resultado, mais lento; para conferência).")});
    // A value here ends the command before any option is checked; an empty optional means parsing
    // went on.
    if (const auto fim = leArgumentos(parser, argumentos))
        return *fim;
    QString erro;
    OpcoesPeriodo opcoes;
    if (!leOpcoesPeriodo(parser, opcoes, erro, false)) {
        mensagem(erro);
        return UsoIncorreto;
    }
    // --csv-br only changes the style of the CSV, so on its own it names no output and is refused.
    if (parser.isSet(QStringLiteral("csv-br")) && !parser.isSet(QStringLiteral("csv"))) {
        mensagem(QStringLiteral("--csv-br acompanha --csv ARQUIVO."));
        return UsoIncorreto;
    }
    // The installation comes first because recusaSaidas below checks the destinations, and it runs
    // only once this has succeeded.
    if (!data::DefineInstalacao(opcoes.ini, erro)) {
        mensagem(erro);
        return BaseNaoEncontrada;
    }
    QList<data::DestinoSaida> saidas;
    // Each output option maps to its kind of file; json and csv are both text, and --json - means
    // the standard output.
    const std::pair<const char *, data::TipoSaida> opcoesSaida[] = {{"json", data::TipoSaida::Texto},
                                                                    {"csv", data::TipoSaida::Texto},
                                                                    {"pdf", data::TipoSaida::Pdf},
                                                                    {"png", data::TipoSaida::Png}};
    for (const auto &[opcao, tipo] : opcoesSaida) {
        if (parser.isSet(QLatin1String(opcao)))
            saidas.append({parser.value(QLatin1String(opcao)), tipo});
    }
    // Destinations are refused before any database work, so a bad path costs no calculation.
    if (recusaSaidas(saidas))
        return UsoIncorreto;

    try {
        statements::IndicesEducacao::Opcoes o;
        o.ate = opcoes.ate;
        o.unidade = opcoes.unidade;
        // The journal is read into memory unless --literal asks for each query as written.
        o.memoria = !parser.isSet(QStringLiteral("literal"));
        o.tipoQ2 = data::ParametroQuadro2();
        // Progress goes to mensagem once per month-end; month 3 of 12 prints "[3/12] " followed by
        // that month-end as dd/MM/yyyy and "...".
        o.aoProgredir = [](const QDate &data, int mes, int meses) {
            mensagem(QStringLiteral("[%1/%2] %3...")
                         .arg(mes)
                         .arg(meses)
                         .arg(data.toString(QStringLiteral("dd/MM/yyyy"))));
        };
        statements::ResultadoIndices r;
        // Only RecusaIndices is caught here, so a refused period gets PeriodoRecusado while every
        // other exception reaches the outer catch and relataFalha.
        try {
            r = statements::IndicesEducacao::calcula(o);
        } catch (const statements::RecusaIndices &e) {
            mensagem(e.mensagem());
            return PeriodoRecusado;
        }
        // Warnings of the calculation are printed whatever outputs were chosen, before any file is
        // written.
        for (const QString &aviso : r.avisos)
            mensagem(aviso);

        const auto tabelas = statements::TabelasIndices(r);
        const bool querJson = parser.isSet(QStringLiteral("json"));
        // JSON is written when --json is given or when no output option is, and then it goes to
        // "-", the standard output; with only --png, no JSON is written.
        if (querJson || saidas.isEmpty()) {
            statements::SaidaQuadro saida;
            saida.quadro = QStringLiteral("indices");
            // The period starts on 01/01 of the year of r.ate, the date the result carries, and
            // ends on that date.
            saida.de = QDate(r.ate.year(), 1, 1).toString(QStringLiteral("dd/MM/yyyy"));
            saida.ate = r.ate.toString(QStringLiteral("dd/MM/yyyy"));
            saida.unidade = r.unidade;
            // saida keeps raw pointers from tabelas, which lives until the end of the try block,
            // past EscreveJson.
            for (const auto &[nome, t] : tabelas)
                saida.tabelas.emplace_back(nome, t.get());
            data::GravaArquivoSaida(querJson ? parser.value(QStringLiteral("json")) : QStringLiteral("-"),
                                    statements::EscreveJson(saida));
        }
        // The CSV takes only the first table that TabelasIndices returns.
        if (parser.isSet(QStringLiteral("csv")))
            data::GravaArquivoSaida(
                parser.value(QStringLiteral("csv")),
                statements::EscreveCsv(*tabelas.front().second, parser.isSet(QStringLiteral("csv-br"))
                                                                    ? statements::EstiloCsv::Planilha
                                                                    : statements::EstiloCsv::Dados));
        if (parser.isSet(QStringLiteral("pdf"))) {
            data::InteracaoAssinatura interacao;
            // Warnings from the signature step go straight to mensagem.
            interacao.aviso = mensagem;
            bool semRegistro = false;
            // The question is always answered false and only records that it was asked.
            interacao.pergunta = [&semRegistro](const QString &, const QString &) {
                semRegistro = true; // no window can ask: the report goes without signatures
                return false;
            };
            const auto paginas = indices::PaginasIndices(r, interacao);
            // semRegistro is read after PaginasIndices returns, so the notice is printed once,
            // however many times the question came.
            if (semRegistro)
                mensagem(
                    QStringLiteral("Relatório sem assinaturas: não há assinaturas definidas para a Entidade "
                                   "\"%1\" (defina-as na configuração de assinaturas do programa).")
                        .arg(r.entidade.trimmed().toInt()));
            reports::GravaPdf(paginas, parser.value(QStringLiteral("pdf")),
                              QStringLiteral("Índices da educação"));
        }
        if (parser.isSet(QStringLiteral("png"))) {
            // The PNG is written from r on its own, with or without --pdf.
            indices::GravaPngGraficos(r, parser.value(QStringLiteral("png")));
        }
        return Ok;
    } catch (const std::exception &e) {
        return relataFalha(e);
    }
}

} // namespace lumedra::cli
