// `lumedra quadro N`: one statement of one period, written as JSON, CSV and/or its printed PDF.

#include "ArquivoIni.h"
#include "ArquivoSaida.h"
#include "Conexoes.h"
#include "Erro.h"
#include "ImpressaoQuadro.h"
#include "LayoutQuadros.h"
#include "LinhaComando.h"
#include "ModuloQuadro.h"
#include "OpcoesPeriodo.h"
#include "PdfQuadro.h"
#include "SaidaComposicao.h"
#include "SaidaQuadro.h"
#include "Subcomando.h"
#include "funcoes.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include <cstdio>

namespace lumedra::cli {

namespace {

// The CSV of one table names its statement's period, as the PDFs of `todos` do: files of two runs in
// one folder are never taken for one another.
QString arquivoCsv(const QDir &dir, const QString &tabela, const OpcoesPeriodo &opcoes)
{
    // The suffix carries the period and, with --unidade 1000, the mark of thousands, as the help
    // text below spells out.
    return dir.filePath(tabela + reports::SufixoPeriodoArquivo(opcoes.de, opcoes.ate, opcoes.unidade) +
                        QStringLiteral(".csv"));
}

} // namespace

// Arguments, installation and every destination are checked before the statement is computed; the
// outputs are then written in the order JSON, CSV, PDF, XLSX, and an exception from any of them
// goes to relataFalha after earlier outputs have been written.
int executaQuadro(const QStringList &argumentos)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Calcula um demonstrativo do período e o grava em JSON, CSV, PDF e/ou planilha.\n"
                       "Sem --json, --csv, --pdf nem --xlsx, o JSON vai para a saída padrão.\n"
                       "CSV: um arquivo por tabela, com o período no nome "
                       "(DIR/<tabela>_AAAA-MM-DD_a_AAAA-MM-DD.csv, _em_milhares antes de .csv com "
                       "--unidade 1000), gravados juntos: uma falha deixa os arquivos anteriores ou nenhum; "
                       "separado por vírgulas, "
                       "números com ponto decimal e duas casas (500000.00); com --csv-br, separado por "
                       "ponto e vírgula, vírgula decimal (500000,00), para abrir em planilhas. "
                       "Nos Quadros 8 e 9, VALOR é o texto impresso e VALOR_NUM o mesmo número.\n"
                       "Códigos com zeros à esquerda (fonte \"01\", vínculo \"001\") vão no CSV como "
                       "estão, mas um CSV não diz o tipo da coluna: a planilha que o abre com um duplo "
                       "clique os converte em números (1). Para mantê-los, use --xlsx (os códigos são "
                       "texto) ou importe o arquivo marcando essas colunas como texto. Nenhum artifício "
                       "no CSV (fórmula =\"01\", apóstrofo) é lido igual em todos os programas, e os "
                       "dados deixariam de ser os do sistema."));
    adicionaAjuda(parser);
    parser.addPositionalArgument(
        QStringLiteral("N"),
        QStringLiteral("Quadro: %1.").arg(statements::ModuloQuadro::quadros().join(QStringLiteral(", "))));
    adicionaOpcoesPeriodo(parser);
    parser.addOption({QStringLiteral("json"),
                      QStringLiteral("Grava o JSON no arquivo (- para a saída padrão)."),
                      QStringLiteral("ARQUIVO|-")});
    parser.addOption({QStringLiteral("csv"), QStringLiteral("Grava um CSV por tabela no diretório."),
                      QStringLiteral("DIR")});
    parser.addOption(
        {QStringLiteral("com-origem"),
         QStringLiteral("No JSON, junto das tabelas, a composição de cada valor (\"origem\": por "
                        "tabela e linha, as parcelas de cada campo), para conferência em lote.")});
    parser.addOption(
        {QStringLiteral("literal"),
         QStringLiteral("Envia ao banco cada consulta como os quadros a escrevem e recalcula os quadros base "
                        "a cada uso, sem ler o diário para a memória (mesmo resultado, mais lento; para "
                        "conferência).")});
    parser.addOption(
        {QStringLiteral("csv-br"),
         QStringLiteral("CSV para planilhas: ponto e vírgula, vírgula decimal, datas dd/mm/aaaa, "
                        "UTF-8 com BOM.")});
    parser.addOption({QStringLiteral("pdf"), QStringLiteral("Grava o relatório impresso em PDF."),
                      QStringLiteral("ARQUIVO")});
    parser.addOption({QStringLiteral("xlsx"),
                      QStringLiteral("Grava o relatório como planilha XLSX (valores numéricos)."),
                      QStringLiteral("ARQUIVO")});
    if (const auto fim = leArgumentos(parser, argumentos, 1))
        return *fim;
    QString erro;
    const QStringList posicionais = parser.positionalArguments();
    // Exactly one positional argument, matched as written against quadros().
    if (posicionais.size() != 1 || !statements::ModuloQuadro::quadros().contains(posicionais.first())) {
        mensagem(QStringLiteral("Informe um quadro: %1.")
                     .arg(statements::ModuloQuadro::quadros().join(QStringLiteral(", "))));
        return UsoIncorreto;
    }
    OpcoesPeriodo opcoes;
    if (!leOpcoesPeriodo(parser, opcoes, erro)) {
        mensagem(erro);
        return UsoIncorreto;
    }
    // The installation is defined before recusaSaidas runs, and before the quadro-dependent checks
    // below.
    if (!data::DefineInstalacao(opcoes.ini, erro)) {
        mensagem(erro);
        return BaseNaoEncontrada;
    }
    const QString quadro = posicionais.first();
    const bool querPdf = parser.isSet(QStringLiteral("pdf"));
    const bool querXlsx = parser.isSet(QStringLiteral("xlsx"));
    // --com-origem only adds to the JSON file, so it needs --json with it.
    if (parser.isSet(QStringLiteral("com-origem")) && !parser.isSet(QStringLiteral("json"))) {
        mensagem(QStringLiteral("--com-origem acompanha --json ARQUIVO."));
        return UsoIncorreto;
    }
    if (parser.isSet(QStringLiteral("csv-br")) && !parser.isSet(QStringLiteral("csv"))) {
        mensagem(QStringLiteral("--csv-br acompanha --csv DIR."));
        return UsoIncorreto;
    }
    // PDF and XLSX need a printed layout; JSON and CSV are available for every quadro in
    // quadros().
    if ((querPdf || querXlsx) && !reports::QuadrosComLayout().contains(quadro)) {
        mensagem(QStringLiteral("O Quadro %1 não tem relatório impresso; use --json ou --csv.").arg(quadro));
        return UsoIncorreto;
    }
    QList<data::DestinoSaida> saidas;
    // CSV is handled apart because it expands to one file per table.
    for (const auto &[opcao, tipo] :
         {std::pair{"json", data::TipoSaida::Texto}, std::pair{"pdf", data::TipoSaida::Pdf},
          std::pair{"xlsx", data::TipoSaida::Planilha}}) {
        if (parser.isSet(QLatin1String(opcao)))
            saidas.append({parser.value(QLatin1String(opcao)), tipo});
    }
    if (parser.isSet(QStringLiteral("csv"))) {
        // A blank directory is refused here, since an empty path would make QDir the current
        // directory.
        if (parser.value(QStringLiteral("csv")).trimmed().isEmpty()) {
            mensagem(QStringLiteral("Saída recusada: --csv sem diretório; informe um diretório."));
            return UsoIncorreto;
        }
        const QDir dir(parser.value(QStringLiteral("csv")));
        // Every CSV path is known from nomesTabelas before any work, so recusaSaidas checks each
        // file that this list names.
        for (const QString &nome : statements::ModuloQuadro::nomesTabelas(quadro))
            saidas.append({arquivoCsv(dir, nome, opcoes), data::TipoSaida::Texto});
    }
    if (recusaSaidas(saidas))
        return UsoIncorreto;

    try {
        auto modulo = statements::ModuloQuadro::cria(quadro);
        for (const QString &aviso : modulo->avisos())
            mensagem(aviso);
        modulo->grUnidIndex = opcoes.unidade == 1000 ? 1 : 0;
        // Reuse is set either way; memory is only ever turned off, and only by --literal.
        modulo->defineReutilizacao(!parser.isSet(QStringLiteral("literal")));
        if (parser.isSet(QStringLiteral("literal")))
            modulo->defineMemoria(false);
        modulo->TIPOQ2 = data::ParametroQuadro2();
        if (!modulo->imprime(opcoes.deTexto(), opcoes.ateTexto(), opcoes.de, opcoes.ate)) {
            mensagem(modulo->mensagemRecusa());
            return PeriodoRecusado;
        }

        statements::SaidaQuadro saida;
        saida.quadro = quadro;
        saida.de = opcoes.deTexto();
        saida.ate = opcoes.ateTexto();
        saida.unidade = opcoes.unidade;
        for (const auto &[nome, tabela] : modulo->tabelas())
            saida.tabelas.emplace_back(nome, tabela);
        // valores is copied into the output along with the tables.
        saida.valores = modulo->valores();
        if (parser.isSet(QStringLiteral("com-origem")))
            saida.origem = statements::OrigemDasTabelasJson(*modulo);

        const bool querJson = parser.isSet(QStringLiteral("json"));
        const bool querCsv = parser.isSet(QStringLiteral("csv"));
        // JSON goes to the standard output only when no output option at all is given.
        if (querJson || (!querCsv && !querPdf && !querXlsx)) {
            const QByteArray json = statements::EscreveJson(saida);
            data::GravaArquivoSaida(querJson ? parser.value(QStringLiteral("json")) : QStringLiteral("-"),
                                    json);
        }
        if (querCsv) {
            const QDir dir(parser.value(QStringLiteral("csv")));
            // Whether the directory existed is taken before mkpath, so a failed write removes only
            // a directory this run made.
            const bool criada = !dir.exists();
            // mkpath also succeeds when the directory already exists.
            if (!QDir().mkpath(dir.absolutePath())) {
                mensagem(QStringLiteral("Não foi possível criar o diretório %1.")
                             .arg(QDir::toNativeSeparators(dir.absolutePath())));
                return ErroGeral;
            }
            // All CSV contents are built in memory first and written together by
            // GravaConjuntoSaida, so a failure of a table leaves the earlier files or none.
            std::vector<std::pair<QString, QByteArray>> arquivos;
            for (const auto &[nome, tabela] : saida.tabelas)
                arquivos.emplace_back(arquivoCsv(dir, nome, opcoes),
                                      statements::EscreveCsv(*tabela, parser.isSet(QStringLiteral("csv-br"))
                                                                          ? statements::EstiloCsv::Planilha
                                                                          : statements::EstiloCsv::Dados));
            try {
                data::GravaConjuntoSaida(arquivos);
            } catch (const Erro &) {
                if (criada)
                    QDir().rmdir(dir.absolutePath()); // made for this run, left empty
                throw;
            }
        }
        if (querPdf)
            GravaPdfQuadro(*modulo, parser.value(QStringLiteral("pdf")), mensagem);
        if (querXlsx)
            reports::GravaPlanilha(
                {FolhaQuadro(*modulo, querPdf ? std::function<void(const QString &)>() : mensagem)},
                parser.value(QStringLiteral("xlsx")));
        return Ok;
    } catch (const std::exception &e) {
        return relataFalha(e);
    }
}

} // namespace lumedra::cli
