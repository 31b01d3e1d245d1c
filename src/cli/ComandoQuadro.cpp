// `lumedra quadro N`: one statement of one period, written as JSON, CSV and/or its printed PDF.

#include "ArquivoIni.h"
#include "Conexoes.h"
#include "Erro.h"
#include "LayoutQuadros.h"
#include "ModuloQuadro.h"
#include "OpcoesPeriodo.h"
#include "PdfQuadro.h"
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

void mensagem(const QString &texto)
{
    std::fputs((texto + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
}

// Written through a temporary file: a failed run never leaves half a document behind.
bool gravaArquivo(const QString &caminho, const QByteArray &conteudo, QString &erro)
{
    return funcoes::GravaArquivoCompleto(caminho, conteudo, erro);
}

QString mesAno(const QDate &d)
{
    return d.toString(QStringLiteral("MM/yyyy"));
}

} // namespace

int executaQuadro(const QStringList &argumentos)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Calcula um demonstrativo do período e o grava em JSON, CSV e/ou PDF.\n"
                       "Sem --json, --csv nem --pdf, o JSON vai para a saída padrão.\n"
                       "CSV: um arquivo por tabela (DIR/<tabela>.csv), separado por vírgulas, "
                       "números com ponto decimal."));
    parser.addHelpOption();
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
        {QStringLiteral("literal"),
         QStringLiteral("Recalcula os quadros base a cada uso, sem reaproveitá-los (mesmo resultado, "
                        "mais lento; para conferência).")});
    parser.addOption({QStringLiteral("pdf"), QStringLiteral("Grava o relatório impresso em PDF."),
                      QStringLiteral("ARQUIVO")});
    if (!parser.parse(argumentos)) {
        mensagem(parser.errorText());
        return UsoIncorreto;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(parser.helpText().toLocal8Bit().constData(), stdout);
        return Ok;
    }
    const QStringList posicionais = parser.positionalArguments();
    if (posicionais.size() != 1 || !statements::ModuloQuadro::quadros().contains(posicionais.first())) {
        mensagem(QStringLiteral("Informe um quadro: %1.")
                     .arg(statements::ModuloQuadro::quadros().join(QStringLiteral(", "))));
        return UsoIncorreto;
    }
    OpcoesPeriodo opcoes;
    QString erro;
    if (!leOpcoesPeriodo(parser, opcoes, erro)) {
        mensagem(erro);
        return UsoIncorreto;
    }
    if (!data::DefineInstalacao(opcoes.ini, erro)) {
        mensagem(erro);
        return BaseNaoEncontrada;
    }
    const QString quadro = posicionais.first();
    const bool querPdf = parser.isSet(QStringLiteral("pdf"));
    if (querPdf && !reports::QuadrosComLayout().contains(quadro)) {
        mensagem(QStringLiteral("O Quadro %1 não tem relatório impresso; use --json ou --csv.").arg(quadro));
        return UsoIncorreto;
    }

    try {
        auto modulo = statements::ModuloQuadro::cria(quadro);
        modulo->grUnidIndex = opcoes.unidade == 1000 ? 1 : 0;
        modulo->defineReutilizacao(!parser.isSet(QStringLiteral("literal")));
        modulo->TIPOQ2 = data::ParametroQuadro2();
        if (!modulo->imprime(opcoes.deTexto(), opcoes.ateTexto(), opcoes.de, opcoes.ate)) {
            if (!modulo->ultimaDataDiario().isValid())
                mensagem(QStringLiteral("Período recusado: o diário (CONDIA_TCE) não tem lançamentos."));
            else
                mensagem(QStringLiteral(
                             "Período recusado: o diário (CONDIA_TCE) vai até %1 e o período termina em %2.")
                             .arg(mesAno(modulo->ultimaDataDiario().date()), mesAno(opcoes.ate)));
            return PeriodoRecusado;
        }

        statements::SaidaQuadro saida;
        saida.quadro = quadro;
        saida.de = opcoes.deTexto();
        saida.ate = opcoes.ateTexto();
        saida.unidade = opcoes.unidade;
        for (const auto &[nome, tabela] : modulo->tabelas())
            saida.tabelas.emplace_back(nome, tabela);
        saida.valores = modulo->valores();

        const bool querJson = parser.isSet(QStringLiteral("json"));
        const bool querCsv = parser.isSet(QStringLiteral("csv"));
        if (querJson || (!querCsv && !querPdf)) {
            const QByteArray json = statements::EscreveJson(saida);
            const QString destino = querJson ? parser.value(QStringLiteral("json")) : QStringLiteral("-");
            if (destino == QLatin1String("-")) {
                std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
                std::fflush(stdout);
            } else if (!gravaArquivo(destino, json, erro)) {
                mensagem(erro);
                return ErroGeral;
            }
        }
        if (querCsv) {
            const QDir dir(parser.value(QStringLiteral("csv")));
            if (!QDir().mkpath(dir.absolutePath())) {
                mensagem(QStringLiteral("Não foi possível criar o diretório %1.")
                             .arg(QDir::toNativeSeparators(dir.absolutePath())));
                return ErroGeral;
            }
            for (const auto &[nome, tabela] : saida.tabelas) {
                if (!gravaArquivo(dir.filePath(nome + QStringLiteral(".csv")),
                                  statements::EscreveCsv(*tabela), erro)) {
                    mensagem(erro);
                    return ErroGeral;
                }
            }
        }
        if (querPdf)
            GravaPdfQuadro(*modulo, parser.value(QStringLiteral("pdf")), mensagem);
        return Ok;
    } catch (const data::BaseNaoEncontrada &e) {
        mensagem(e.mensagem() + (e.detalhe().isEmpty() ? QString() : QStringLiteral("\n") + e.detalhe()));
        return BaseNaoEncontrada;
    } catch (const Erro &e) {
        mensagem(e.mensagem());
        return ErroGeral;
    }
}

} // namespace lumedra::cli
