// `lumedra bench`: how long each statement takes on one installation, against the floor of one
// aggregate query over the whole journal: with the journal read once into memory, and the literal
// way (every query to the database, every base statement re-run).
// A benchmark for people, not a test: it prints a table and the peak memory.

#include "ArquivoIni.h"
#include "Composicao.h"
#include "Conexoes.h"
#include "Erro.h"
#include "IndicesEducacao.h"
#include "LayoutQuadros.h"
#include "LinhaComando.h"
#include "ModuloQuadro.h"
#include "OpcoesPeriodo.h"
#include "PdfQuadro.h"
#include "Rodada.h"
#include "Subcomando.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <functional>

namespace lumedra::cli {

namespace {

// Flushes after every write so each finished line of the table shows while the next, possibly
// long, measurement is still running.
void escreve(const QString &texto)
{
    std::fputs(texto.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

// Peak resident size of the whole process so far: getrusage keeps a running maximum, so a later
// reading also includes every earlier phase, which is why the indices mode reads it before running
// the statements.
double memoriaPicoMiB()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// One timed line: its name, milliseconds and how many times the floor.
void linhaPiso(const QString &nome, double ms, double piso)
{
    // The name is left-aligned in 36 columns, the time has one decimal in 10 columns and the ratio
    // two decimals in 7; for example, 250.0 ms against a floor of 50.0 ms prints 5.00 × piso.
    escreve(
        QStringLiteral("%1 %2 ms  %3 × piso\n").arg(nome, -36).arg(ms, 10, 'f', 1).arg(ms / piso, 7, 'f', 2));
}

// The best of `vezes` runs, in milliseconds.
template <typename F> double mede(int vezes, F f)
{
    // -1 marks that no run has been timed yet, since real times are never negative; with vezes
    // below 1 the -1 is returned unchanged. Runs of 12.0, 9.5 and 10.2 ms give 9.5.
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

// The printed statements of `lumedra todos` generated in one run (one snapshot, the journal read
// once, the base statements computed once); with `pdf`, each also written to PDF in `dir`, whose
// time is added to `msPdf`. Returns the generation's milliseconds.
double rodaTodos(const OpcoesPeriodo &opcoes, bool memoria, const QString &dir, double *msPdf,
                 diario::EstatisticaExecucao *estatistica)
{
    // The clock covers the whole call, PDF writing included; the PDF time is summed apart in pdf
    // and subtracted at the end, so 1200 ms in all with 300 ms of PDFs returns 900.
    QElapsedTimer t;
    t.start();
    double pdf = 0;
    // One run object shared by every module created in this loop, which is how they share one
    // snapshot and one reading of the journal; its argument chooses the in-memory or the literal
    // way.
    auto rodada = std::make_shared<statements::Rodada>(memoria);
    for (const QString &quadro : reports::QuadrosComLayout()) {
        auto modulo = statements::ModuloQuadro::cria(quadro, rodada);
        // Index 1 when the unit is 1000 and 0 for any other unit; the same rule is repeated
        // wherever a module is created in this file.
        modulo->grUnidIndex = opcoes.unidade == 1000 ? 1 : 0;
        modulo->TIPOQ2 = data::ParametroQuadro2();
        // A refused period aborts the whole set by throwing the module's own message, rather than
        // skipping that statement.
        if (!modulo->imprime(opcoes.deTexto(), opcoes.ateTexto(), opcoes.de, opcoes.ate))
            throw Erro(modulo->mensagemRecusa());
        if (msPdf) {
            QElapsedTimer tp;
            tp.start();
            // Each statement goes to dir/Quadro_<name>.pdf; the callback passed here does nothing.
            GravaPdfQuadro(*modulo, dir + QStringLiteral("/Quadro_") + quadro + QStringLiteral(".pdf"),
                           [](const QString &) {});
            pdf += double(tp.nsecsElapsed()) / 1e6;
        }
    }
    // The statistics are copied out before the run object is released on the next line.
    if (estatistica)
        *estatistica = rodada->estatistica();
    // Released before the clock is read, so destroying the run and what it holds counts in the
    // returned time.
    rodada.reset();
    if (msPdf)
        *msPdf = pdf;
    return double(t.nsecsElapsed()) / 1e6 - pdf;
}

// Where a figure comes from and what no statement counts, against the floor: the whole tree of one
// Quadro 9 figure down to its journal lines (after the statement's run), and the conference with
// the lines of every group.
void medeOrigem(const OpcoesPeriodo &opcoes, const QSqlDatabase &db, int vezes, double piso)
{
    // Created without a shared run, unlike the modules of rodaTodos.
    auto modulo = statements::ModuloQuadro::cria(QStringLiteral("9"));
    modulo->grUnidIndex = opcoes.unidade == 1000 ? 1 : 0;
    modulo->TIPOQ2 = data::ParametroQuadro2();
    // A refused period leaves this whole section out of the output, with no message.
    if (!modulo->imprime(opcoes.deTexto(), opcoes.ateTexto(), opcoes.de, opcoes.ate))
        return;
    // Own resources' committed expenses: Quadro 6 over Quadros 1 and 3, the widest tree of the statement.
    int grupos = 0, lancamentos = 0;
    // The tree is rebuilt in every repetition; the counters are reset inside the lambda so the
    // printed counts are those of one build, not a sum over the repetitions.
    const double arvore = mede(vezes, [&] {
        const statements::NoComposicao raiz =
            statements::ArvoreComposicao(*modulo, QStringLiteral("cdsQ9B"), 0, QStringLiteral("EMPENHADO"));
        grupos = lancamentos = 0;
        // std::function lets the lambda call itself. A Grupo child is counted as a group with its
        // journal lines added, any other child is descended into; the root itself is never
        // counted.
        std::function<void(const statements::NoComposicao &)> conta =
            [&](const statements::NoComposicao &no) {
                for (const auto &f : no.filhos) {
                    if (f.parcela.tipo == statements::Parcela::Tipo::Grupo) {
                        ++grupos;
                        lancamentos += int(f.linhas.size());
                    } else {
                        conta(f);
                    }
                }
            };
        conta(raiz);
    });
    int linhasConferencia = 0;
    // The Conferencia is constructed inside the timed lambda, so its construction is measured
    // together with the count of the lines of each group.
    const double conferencia = mede(vezes, [&] {
        statements::Conferencia c(db, opcoes.de, opcoes.ate);
        linhasConferencia = 0;
        for (int i = 0; i < c.grupos().size(); ++i)
            linhasConferencia += int(c.linhas(i).size());
    });
    // Same columns as linhaPiso, with a detail column appended.
    const auto linha = [&](const QString &nome, double ms, const QString &detalhe) {
        escreve(QStringLiteral("%1 %2 ms  %3 × piso  %4\n")
                    .arg(nome, -36)
                    .arg(ms, 10, 'f', 1)
                    .arg(ms / piso, 7, 'f', 2)
                    .arg(detalhe));
    };
    escreve(QStringLiteral("\nOrigem dos valores:\n"));
    linha(QStringLiteral("Quadro 9 B[1].EMPENHADO até o diário"), arvore,
          QStringLiteral("(%1 grupos, %2 lançamentos)").arg(grupos).arg(lancamentos));
    linha(QStringLiteral("conferência com os lançamentos"), conferencia,
          QStringLiteral("(%1 lançamentos)").arg(linhasConferencia));
}

} // namespace

int executaBench(const QStringList &argumentos)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Mede o tempo de cada demonstrativo, com o diário lido uma vez para a memória e do modo literal "
        "(cada consulta ao banco), contra o piso de uma consulta agregada sobre todo o diário; a leitura "
        "única, as consultas enviadas ao banco e a memória de pico."));
    adicionaAjuda(parser);
    adicionaOpcoesPeriodo(parser);
    parser.addOption({QStringLiteral("vezes"), QStringLiteral("Repetições de cada medida (vale a melhor)."),
                      QStringLiteral("N"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("quadros"), QStringLiteral("Quadros a medir, separados por vírgula."),
                      QStringLiteral("LISTA")});
    parser.addOption({QStringLiteral("todos"),
                      QStringLiteral("Mede só os demonstrativos impressos gerados numa execução, como em "
                                     "lumedra todos: geração na memória, gravação em PDF e modo literal.")});
    parser.addOption(
        {QStringLiteral("indices"),
         QStringLiteral("Mede os índices da educação em cada fim de mês até --ate, numa execução, "
                        "contra a geração dos demonstrativos impressos de lumedra todos.")});
    parser.addOption({QStringLiteral("sem-literal"),
                      QStringLiteral("Não mede o modo literal (em diários grandes ele leva minutos).")});
    // A set value means parsing or help already decided the exit code.
    if (const auto fim = leArgumentos(parser, argumentos))
        return *fim;
    QString erro;
    OpcoesPeriodo opcoes;
    if (!leOpcoesPeriodo(parser, opcoes, erro)) {
        std::fprintf(stderr, "%s\n", qPrintable(erro));
        return UsoIncorreto;
    }
    bool vezesValido = false;
    // The default is "1"; the trimmed text must be a whole number, so "abc", "2.5" and "0" are all
    // refused below.
    const int vezes = parser.value(QStringLiteral("vezes")).trimmed().toInt(&vezesValido);
    const bool semLiteral = parser.isSet(QStringLiteral("sem-literal"));
    if (!vezesValido || vezes < 1) {
        mensagem(QStringLiteral("--vezes deve ser um número inteiro positivo: \"%1\".")
                     .arg(parser.value(QStringLiteral("vezes"))));
        return UsoIncorreto;
    }
    // Without --quadros every statement is measured.
    QStringList quadros = statements::ModuloQuadro::quadros();
    if (parser.isSet(QStringLiteral("quadros"))) {
        // Empty parts are dropped and each name trimmed, so " 1, 3,,9" gives 1, 3 and 9; a value
        // of only commas, such as ",,", leaves an empty list for the check below.
        quadros = parser.value(QStringLiteral("quadros")).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (QString &quadro : quadros)
            quadro = quadro.trimmed();
        // A statement that does not exist is the caller's mistake, said before any database is opened.
        for (const QString &quadro : std::as_const(quadros)) {
            if (!statements::ModuloQuadro::quadros().contains(quadro)) {
                mensagem(QStringLiteral("--quadros: não há o Quadro %1; quadros: %2.")
                             .arg(quadro, statements::ModuloQuadro::quadros().join(QStringLiteral(", "))));
                return UsoIncorreto;
            }
        }
        if (quadros.isEmpty()) {
            mensagem(QStringLiteral("--quadros: informe ao menos um quadro."));
            return UsoIncorreto;
        }
    }
    // The installation is defined only after every option is valid, so a usage error never touches
    // the installation.
    if (!data::DefineInstalacao(opcoes.ini, erro)) {
        std::fprintf(stderr, "%s\n", qPrintable(erro));
        return BaseNaoEncontrada;
    }

    try {
        const QSqlDatabase db = data::AbreConexaoExercicio(QStringLiteral("bench"));
        qlonglong linhas = 0;
        // One untimed pass first: the floor is measured with the journal in the cache, as the
        // statements that follow it will find it.
        data::ExecutaSql(db, QStringLiteral("SELECT COUNT(*), SUM(DEBIT), SUM(CREDI) FROM CONDIA_TCE"));
        // The same aggregate query is timed; its count becomes the journal size shown, and stays 0
        // if no row comes back. The floor is the divisor of every ratio printed afterwards.
        const double piso = mede(vezes, [&] {
            QSqlQuery q = data::ExecutaSql(
                db, QStringLiteral("SELECT COUNT(*), SUM(DEBIT), SUM(CREDI) FROM CONDIA_TCE"));
            if (data::ProximaLinha(q, QStringLiteral("Erro ao contar o diário")))
                linhas = q.value(0).toLongLong();
        });
        escreve(QStringLiteral("Diário: %1 linhas. Período %2 a %3, R$ %4.\n")
                    .arg(linhas)
                    .arg(opcoes.deTexto(), opcoes.ateTexto())
                    .arg(opcoes.unidade));
        escreve(QStringLiteral("Piso (COUNT/SUM sobre todo o diário): %1 ms\n\n").arg(piso, 0, 'f', 1));
        if (parser.isSet(QStringLiteral("indices"))) {
            // First the indices, so the peak memory printed after them is theirs alone.
            statements::IndicesEducacao::Opcoes o;
            o.ate = opcoes.ate;
            o.unidade = opcoes.unidade;
            o.tipoQ2 = data::ParametroQuadro2();
            const double indices = mede(vezes, [&] { statements::IndicesEducacao::calcula(o); });
            const double picoIndices = memoriaPicoMiB();
            // Not timed with mede: rodaTodos returns its own measurement, and the best of vezes
            // calls is kept.
            double todos = -1;
            for (int i = 0; i < vezes; ++i) {
                const double ms = rodaTodos(opcoes, true, QString(), nullptr, nullptr);
                todos = todos < 0 ? ms : qMin(todos, ms);
            }
            const auto linha = [piso](const QString &nome, double ms) {
                linhaPiso(nome, ms, piso);
            };
            // The label counts the month ends up to --ate that the calculation covers.
            linha(QStringLiteral("índices (%1 fins de mês)")
                      .arg(statements::IndicesEducacao::fimDosMeses(opcoes.ate).size()),
                  indices);
            linha(QStringLiteral("todos: geração na memória"), todos);
            // Indices time over generation time, for example 300 ms over 1200 ms prints 0.25.
            escreve(QStringLiteral("%1 %2\n")
                        .arg(QStringLiteral("índices ÷ todos"), -36)
                        .arg(indices / todos, 10, 'f', 2));
            escreve(QStringLiteral("\nMemória de pico (índices): %1 MiB\n").arg(picoIndices, 0, 'f', 1));
            return Ok;
        }
        if (parser.isSet(QStringLiteral("todos"))) {
            // Holds the PDFs of the runs; QTemporaryDir removes it when this branch returns.
            QTemporaryDir dir;
            double geracao = -1, pdf = -1;
            diario::EstatisticaExecucao e;
            // The best generation and the best PDF time are taken separately and may come from
            // different runs, while e keeps the statistics of the last run only.
            for (int i = 0; i < vezes; ++i) {
                double msPdf = 0;
                const double ms = rodaTodos(opcoes, true, dir.path(), &msPdf, &e);
                geracao = geracao < 0 ? ms : qMin(geracao, ms);
                pdf = pdf < 0 ? msPdf : qMin(pdf, msPdf);
            }
            // NaN stands for a skipped literal run; it is never printed because its line is
            // guarded below.
            const double literal =
                semLiteral ? qQNaN()
                           : mede(vezes, [&] { rodaTodos(opcoes, false, dir.path(), nullptr, nullptr); });
            const auto linha = [piso](const QString &nome, double ms) {
                linhaPiso(nome, ms, piso);
            };
            escreve(QStringLiteral("Demonstrativos impressos numa execução (%1):\n")
                        .arg(reports::QuadrosComLayout().join(QStringLiteral(", "))));
            linha(QStringLiteral("leitura única"), e.msLeitura);
            linha(QStringLiteral("geração na memória"), geracao);
            linha(QStringLiteral("gravação dos PDFs"), pdf);
            escreve(QStringLiteral("%1 %2\n")
                        .arg(QStringLiteral("PDFs ÷ geração"), -36)
                        .arg(pdf / geracao, 10, 'f', 2));
            if (!semLiteral)
                linha(QStringLiteral("geração literal"), literal);
            // Printed as in-memory count over database count, right-aligned in 10 columns.
            escreve(QStringLiteral("%1 %2\n")
                        .arg(QStringLiteral("consultas memória/banco"), -36)
                        .arg(QStringLiteral("%1/%2").arg(e.emMemoria).arg(e.noBanco), 10));
            if (!e.motivos.isEmpty())
                escreve(QStringLiteral("\nConsultas enviadas ao banco:\n  ") +
                        e.motivos.join(QStringLiteral("\n  ")) + QLatin1Char('\n'));
            escreve(QStringLiteral("\nMemória de pico: %1 MiB\n").arg(memoriaPicoMiB(), 0, 'f', 1));
            return Ok;
        }
        // The header widths match the columns of each statement's row below.
        escreve(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8\n")
                    .arg(QStringLiteral("Quadro"), -7)
                    .arg(QStringLiteral("memória ms"), 11)
                    .arg(QStringLiteral("÷ piso"), 7)
                    .arg(QStringLiteral("leitura ms"), 11)
                    .arg(QStringLiteral("literal ms"), 11)
                    .arg(QStringLiteral("÷ piso"), 7)
                    .arg(QStringLiteral("consultas mem./banco"), 21)
                    .arg(QStringLiteral("bases calc./copiadas"), 21));
        // Only statements whose period was accepted add to these sums.
        double somaMemoria = 0, somaLiteral = 0;
        // Set when any measured statement does not read the journal into memory; such rows get a
        // '*' and the note after the table.
        bool sozinhosNoBanco = false;
        QStringList motivos;
        for (const QString &quadro : quadros) {
            auto modulo = statements::ModuloQuadro::cria(quadro);
            modulo->grUnidIndex = opcoes.unidade == 1000 ? 1 : 0;
            modulo->TIPOQ2 = data::ParametroQuadro2();
            bool recusado = false;
            // In memory with the base statements reused, or the literal way: every query to the
            // database, every base statement re-run.
            auto roda = [&](bool memoria) {
                modulo->defineReutilizacao(memoria);
                modulo->defineMemoria(memoria);
                recusado = !modulo->imprime(opcoes.deTexto(), opcoes.ateTexto(), opcoes.de, opcoes.ate);
            };
            const double emMemoria = mede(vezes, [&] { roda(true); });
            // Read right after the in-memory runs, before the literal ones, so the statistics and
            // base counts describe the in-memory mode.
            const diario::EstatisticaExecucao e = modulo->estatisticaDiario();
            const QString bases =
                QStringLiteral("%1/%2").arg(modulo->basesCalculadas()).arg(modulo->basesReaproveitadas());
            const double literal = semLiteral ? qQNaN() : mede(vezes, [&] { roda(false); });
            // Decided by the last run, the literal one unless --sem-literal; the times already
            // measured for a refused statement are discarded.
            if (recusado) {
                escreve(QStringLiteral("%1 período recusado: o diário não chega ao fim do período.\n")
                            .arg(quadro, -7));
                continue;
            }
            somaMemoria += emMemoria;
            if (!semLiteral)
                somaLiteral += literal;
            // Reasons from all statements are merged without duplicates, in the order first seen.
            for (const QString &m : e.motivos) {
                if (!motivos.contains(m))
                    motivos.append(m);
            }
            if (!modulo->leDiarioNaMemoria())
                sozinhosNoBanco = true;
            escreve(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8\n")
                        .arg(modulo->leDiarioNaMemoria() ? quadro : quadro + u'*', -7)
                        .arg(emMemoria, 11, 'f', 1)
                        .arg(emMemoria / piso, 7, 'f', 2)
                        .arg(e.msLeitura, 11, 'f', 1)
                        .arg(semLiteral ? QStringLiteral("-") : QString::number(literal, 'f', 1), 11)
                        .arg(semLiteral ? QStringLiteral("-") : QString::number(literal / piso, 'f', 2), 7)
                        .arg(QStringLiteral("%1/%2").arg(e.emMemoria).arg(e.noBanco), 21)
                        .arg(bases, 21));
            // The single-read summary is printed once, under the first statement listed; bytes
            // become MiB, so 3145728 bytes print as 3.0.
            if (quadro == quadros.constFirst())
                escreve(QStringLiteral(
                            "        (leitura única: %1 linhas agrupadas de %2 lançamentos, ~%3 MiB)\n")
                            .arg(e.linhasAgrupadas)
                            .arg(e.linhasDiario)
                            .arg(double(e.bytes) / 1048576.0, 0, 'f', 1));
        }
        // Here each statement is a run of its own: the set reads the journal once per statement
        // (`--todos` measures them in one run).
        escreve(QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                    .arg(QStringLiteral("soma"), -7)
                    .arg(somaMemoria, 11, 'f', 1)
                    .arg(somaMemoria / piso, 7, 'f', 2)
                    .arg(QString(), 11)
                    .arg(semLiteral ? QStringLiteral("-") : QString::number(somaLiteral, 'f', 1), 11)
                    .arg(semLiteral ? QStringLiteral("-") : QString::number(somaLiteral / piso, 'f', 2), 7));
        // The footnote for the '*' rows is printed only if at least one appeared.
        if (sozinhosNoBanco)
            escreve(QStringLiteral("* impresso sozinho, envia as consultas ao banco: custa menos que ler o "
                                   "diário inteiro.\n"));
        if (!motivos.isEmpty())
            escreve(QStringLiteral("\nConsultas enviadas ao banco:\n  ") +
                    motivos.join(QStringLiteral("\n  ")) + QLatin1Char('\n'));
        // Runs after the table, with the same repetitions and floor.
        medeOrigem(opcoes, db, vezes, piso);
        // The peak covers the whole command, every statement of the table and the origin section
        // included.
        escreve(QStringLiteral("\nMemória de pico: %1 MiB\n").arg(memoriaPicoMiB(), 0, 'f', 1));
        return Ok;
    } catch (const std::exception &e) {
        return relataFalha(e);
    }
}

} // namespace lumedra::cli
