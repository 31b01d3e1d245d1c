// `lumedra bench`: how long each statement takes on one installation, against the floor of one
// aggregate query over the whole journal, with the base statements reused and re-run literally.
// A benchmark for people, not a test: it prints a table and the peak memory.

#include "ArquivoIni.h"
#include "Conexoes.h"
#include "Erro.h"
#include "ModuloQuadro.h"
#include "OpcoesPeriodo.h"
#include "Subcomando.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <sys/resource.h>

#include <cstdio>

namespace lumedra::cli {

namespace {

void escreve(const QString &texto)
{
    std::fputs(texto.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

double memoriaPicoMiB()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// The best of `vezes` runs, in milliseconds.
template <typename F> double mede(int vezes, F f)
{
    double melhor = -1;
    for (int i = 0; i < vezes; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (melhor < 0 || ms < melhor)
            melhor = ms;
    }
    return melhor;
}

} // namespace

int executaBench(const QStringList &argumentos)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Mede o tempo de cada demonstrativo (com e sem reaproveitamento dos quadros base) contra o piso de "
        "uma consulta agregada sobre todo o diário, e a memória de pico."));
    parser.addHelpOption();
    adicionaOpcoesPeriodo(parser);
    parser.addOption({QStringLiteral("vezes"), QStringLiteral("Repetições de cada medida (vale a melhor)."),
                      QStringLiteral("N"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("quadros"), QStringLiteral("Quadros a medir, separados por vírgula."),
                      QStringLiteral("LISTA")});
    if (!parser.parse(argumentos)) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.errorText()));
        return UsoIncorreto;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        escreve(parser.helpText());
        return Ok;
    }
    OpcoesPeriodo opcoes;
    QString erro;
    if (!leOpcoesPeriodo(parser, opcoes, erro)) {
        std::fprintf(stderr, "%s\n", qPrintable(erro));
        return UsoIncorreto;
    }
    if (!data::DefineInstalacao(opcoes.ini, erro)) {
        std::fprintf(stderr, "%s\n", qPrintable(erro));
        return BaseNaoEncontrada;
    }
    const int vezes = qMax(1, parser.value(QStringLiteral("vezes")).toInt());
    QStringList quadros = statements::ModuloQuadro::quadros();
    if (parser.isSet(QStringLiteral("quadros")))
        quadros = parser.value(QStringLiteral("quadros")).split(QLatin1Char(','), Qt::SkipEmptyParts);

    try {
        const QSqlDatabase db = data::AbreConexaoExercicio(QStringLiteral("bench"));
        qlonglong linhas = 0;
        // One untimed pass first: the floor is measured with the journal in the cache, as the
        // statements that follow it will find it.
        data::ExecutaSql(db, QStringLiteral("SELECT COUNT(*), SUM(DEBIT), SUM(CREDI) FROM CONDIA_TCE"));
        const double piso = mede(vezes, [&] {
            QSqlQuery q = data::ExecutaSql(
                db, QStringLiteral("SELECT COUNT(*), SUM(DEBIT), SUM(CREDI) FROM CONDIA_TCE"));
            if (q.next())
                linhas = q.value(0).toLongLong();
        });
        escreve(QStringLiteral("Diário: %1 linhas. Período %2 a %3, R$ %4.\n")
                    .arg(linhas)
                    .arg(opcoes.deTexto(), opcoes.ateTexto())
                    .arg(opcoes.unidade));
        escreve(QStringLiteral("Piso (COUNT/SUM sobre todo o diário): %1 ms\n\n").arg(piso, 0, 'f', 1));
        escreve(QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                    .arg(QStringLiteral("Quadro"), -7)
                    .arg(QStringLiteral("reaprov. ms"), 12)
                    .arg(QStringLiteral("÷ piso"), 8)
                    .arg(QStringLiteral("literal ms"), 12)
                    .arg(QStringLiteral("÷ piso"), 8)
                    .arg(QStringLiteral("literal ÷ reaprov."), 19)
                    .arg(QStringLiteral("bases calc./copiadas"), 22));
        for (const QString &quadro : quadros) {
            auto modulo = statements::ModuloQuadro::cria(quadro);
            modulo->grUnidIndex = opcoes.unidade == 1000 ? 1 : 0;
            modulo->TIPOQ2 = data::ParametroQuadro2();
            bool recusado = false;
            auto roda = [&](bool reutiliza) {
                modulo->defineReutilizacao(reutiliza);
                recusado = !modulo->imprime(opcoes.deTexto(), opcoes.ateTexto(), opcoes.de, opcoes.ate);
            };
            const double comReuso = mede(vezes, [&] { roda(true); });
            const QString bases =
                QStringLiteral("%1/%2").arg(modulo->basesCalculadas()).arg(modulo->basesReaproveitadas());
            const double literal = mede(vezes, [&] { roda(false); });
            if (recusado) {
                escreve(QStringLiteral("%1 período recusado: o diário não chega ao fim do período.\n")
                            .arg(quadro, -7));
                continue;
            }
            escreve(QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                        .arg(quadro, -7)
                        .arg(comReuso, 12, 'f', 1)
                        .arg(comReuso / piso, 8, 'f', 2)
                        .arg(literal, 12, 'f', 1)
                        .arg(literal / piso, 8, 'f', 2)
                        .arg(literal / comReuso, 19, 'f', 2)
                        .arg(bases, 22));
        }
        escreve(QStringLiteral("\nMemória de pico: %1 MiB\n").arg(memoriaPicoMiB(), 0, 'f', 1));
        return Ok;
    } catch (const data::BaseNaoEncontrada &e) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(e.mensagem()), qPrintable(e.detalhe()));
        return BaseNaoEncontrada;
    } catch (const Erro &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.mensagem()));
        return ErroGeral;
    }
}

} // namespace lumedra::cli
