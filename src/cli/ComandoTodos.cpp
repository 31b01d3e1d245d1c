// `lumedra todos`: every printed statement of one period written to PDF in one folder, the batch
// a municipality's accountant runs at the end of a quarter or of the year.

#include "ArquivoIni.h"
#include "Conexoes.h"
#include "Erro.h"
#include "ImpressaoQuadro.h"
#include "LayoutQuadros.h"
#include "LinhaComando.h"
#include "ModuloQuadro.h"
#include "OpcoesPeriodo.h"
#include "PdfQuadro.h"
#include "Rodada.h"
#include "Subcomando.h"

#include <QCommandLineParser>
#include <QDir>
#include <QSet>

#include <cstdio>

namespace lumedra::cli {

int executaTodos(const QStringList &argumentos)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Grava em PDF, no diretório dado, todos os demonstrativos impressos do período\n"
                       "(um arquivo por quadro: Quadro_N_AAAA-MM-DD_a_AAAA-MM-DD.pdf) e/ou numa planilha\n"
                       "XLSX com uma folha por quadro."));
    adicionaAjuda(parser);
    adicionaOpcoesPeriodo(parser);
    parser.addOption(
        {QStringLiteral("pdf-dir"), QStringLiteral("Diretório que recebe os PDFs."), QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("xlsx"),
                      QStringLiteral("Grava todos os quadros numa planilha XLSX (uma folha por quadro)."),
                      QStringLiteral("ARQUIVO")});
    if (const auto fim = leArgumentos(parser, argumentos))
        return *fim;
    QString erro;
    const QString destino = parser.value(QStringLiteral("pdf-dir"));
    const QString planilha = parser.value(QStringLiteral("xlsx"));
    const bool querPdf = !destino.trimmed().isEmpty();
    if (parser.isSet(QStringLiteral("pdf-dir")) && !querPdf) {
        mensagem(QStringLiteral("Saída recusada: --pdf-dir sem diretório; informe um diretório."));
        return UsoIncorreto;
    }
    if (!querPdf && planilha.trimmed().isEmpty()) {
        mensagem(
            QStringLiteral("Informe o diretório dos PDFs (--pdf-dir DIR) e/ou a planilha (--xlsx ARQUIVO)."));
        return UsoIncorreto;
    }
    OpcoesPeriodo opcoes;
    if (!leOpcoesPeriodo(parser, opcoes, erro)) {
        mensagem(erro);
        return UsoIncorreto;
    }
    if (!data::DefineInstalacao(opcoes.ini, erro)) {
        mensagem(erro);
        return BaseNaoEncontrada;
    }
    const QDir dir(querPdf ? destino : QStringLiteral("."));
    const QStringList quadros = reports::QuadrosComLayout();
    // The PDFs' names are known before any work: none may be the workbook or a file to keep.
    QList<data::DestinoSaida> saidas;
    if (parser.isSet(QStringLiteral("xlsx")))
        saidas.append({planilha, data::TipoSaida::Planilha}); // an empty name is refused, not ignored
    for (const QString &quadro : quadros) {
        if (querPdf)
            saidas.append({dir.absoluteFilePath(
                               reports::NomeArquivoQuadro(quadro, opcoes.de, opcoes.ate, opcoes.unidade)),
                           data::TipoSaida::Pdf});
    }
    if (recusaSaidas(saidas))
        return UsoIncorreto;
    if (querPdf && !QDir().mkpath(dir.absolutePath())) {
        mensagem(QStringLiteral("Não foi possível criar o diretório %1.")
                     .arg(QDir::toNativeSeparators(dir.absolutePath())));
        return ErroGeral;
    }

    // A warning (signatures, logo) is the same for every statement of the entity: said once.
    QSet<QString> avisados;
    const auto aviso = [&avisados](const QString &texto) {
        if (!avisados.contains(texto))
            mensagem(texto);
        avisados.insert(texto);
    };
    // One run for all the statements: one snapshot, the journal read once, the base statements
    // computed once.
    std::shared_ptr<statements::Rodada> rodada;
    try {
        rodada = std::make_shared<statements::Rodada>();
    } catch (const std::exception &e) {
        return relataFalha(e);
    }
    int falhas = 0;
    QList<reports::FolhaPlanilha> folhas;
    for (qsizetype i = 0; i < quadros.size(); ++i) {
        const QString &quadro = quadros.at(i);
        const QString arquivo =
            dir.absoluteFilePath(reports::NomeArquivoQuadro(quadro, opcoes.de, opcoes.ate, opcoes.unidade));
        mensagem(QStringLiteral("[%1/%2] Quadro %3...").arg(i + 1).arg(quadros.size()).arg(quadro));
        try {
            auto modulo = statements::ModuloQuadro::cria(quadro, rodada);
            if (i == 0) {
                for (const QString &texto : modulo->avisos())
                    mensagem(texto);
            }
            modulo->grUnidIndex = opcoes.unidade == 1000 ? 1 : 0;
            modulo->TIPOQ2 = data::ParametroQuadro2();
            if (!modulo->imprime(opcoes.deTexto(), opcoes.ateTexto(), opcoes.de, opcoes.ate)) {
                // The journal check is the same for every statement: no point in going on.
                mensagem(modulo->mensagemRecusa());
                return PeriodoRecusado;
            }
            if (querPdf) {
                GravaPdfQuadro(*modulo, arquivo, aviso);
                mensagem(QStringLiteral("      %1").arg(QDir::toNativeSeparators(arquivo)));
            }
            if (!planilha.isEmpty())
                folhas.append(FolhaQuadro(*modulo, aviso));
        } catch (const data::ErroBanco &e) {
            // The engine failed to read the database: the other statements would fail alike.
            return relataFalha(e);
        } catch (const data::BaseNaoEncontrada &e) {
            return relataFalha(e);
        } catch (const Erro &e) {
            // One statement that fails does not cost the others; the exit status still says so.
            mensagem(QStringLiteral("      Quadro %1 não gravado: %2").arg(quadro, e.mensagem()));
            ++falhas;
        } catch (const std::exception &e) {
            return relataFalha(e);
        }
    }
    if (!planilha.isEmpty()) {
        // A workbook missing a statement is not the accountant's workbook: none unless all are in.
        if (falhas > 0) {
            mensagem(QStringLiteral("Planilha %1 não gravada: faltam quadros.").arg(planilha));
            return ErroGeral;
        }
        try {
            reports::GravaPlanilha(folhas, planilha);
        } catch (const std::exception &e) {
            return relataFalha(e);
        }
        mensagem(QStringLiteral("Planilha gravada: %1").arg(QDir::toNativeSeparators(planilha)));
    }
    if (querPdf)
        mensagem(QStringLiteral("%1 de %2 demonstrativos gravados em %3")
                     .arg(quadros.size() - falhas)
                     .arg(quadros.size())
                     .arg(QDir::toNativeSeparators(dir.absolutePath())));
    return falhas == 0 ? Ok : ErroGeral;
}

} // namespace lumedra::cli
