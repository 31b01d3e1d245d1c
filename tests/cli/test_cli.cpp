// The `lumedra` command as other tools run it: its help, its version and its usage errors.

#include "Conexoes.h"
#include "InstalacaoTeste.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

// TestCli runs the built executable at LUMEDRA_EXE as a child process in every slot. It judges
// each run by its exit status and its two streams, and some slots also check the files the run
// leaves behind.
class TestCli : public QObject
{
    Q_OBJECT

    struct Resultado
    {
        // The child's exit code, or -1 when it did not finish within the time executa allows.
        int status;
        // Standard output, read whole after the child ends and decoded as UTF-8.
        QString saida;
        // Standard error, read and decoded the same way as saida.
        QString erros;
    };

    // Starts the child with no extra environment or working directory, blocks until it exits, and
    // only then collects both streams in a single read each.
    static Resultado executa(const QStringList &argumentos)
    {
        QProcess p;
        p.start(QStringLiteral(LUMEDRA_EXE), argumentos);
        // After 60 s the result is status -1 with empty streams, so every QCOMPARE against a real
        // status fails instead of hanging. QProcess's destructor then ends the child that was left
        // running.
        if (!p.waitForFinished(60000))
            return {-1, {}, {}};
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

private slots:
    // The top-level help must go to standard output with status 0, showing the usage line and the
    // list of subcommands.
    void ajudaListaOsSubcomandos()
    {
        const Resultado r = executa({QStringLiteral("--help")});
        QCOMPARE(r.status, 0);
        QVERIFY(r.saida.contains(QStringLiteral("Uso: lumedra")));
        QVERIFY(r.saida.contains(QStringLiteral("Subcomandos:")));
    }
    // Each subcommand's help names the command as typed, never the executable's path, and lists only
    // options the subcommand takes; --help-all is the same help.
    void ajudaDosSubcomandos_data()
    {
        // One row per subcommand and help option, with both given as plain strings so the slot can
        // build the expected usage line from them.
        QTest::addColumn<QString>("subcomando");
        QTest::addColumn<QString>("opcao");
        // Nine subcommands times two options give eighteen rows, named for example "quadro --help"
        // and "contas-bancarias --help-all".
        for (const char *sub : {"quadro", "todos", "consulta", "demo", "bench", "contas-bancarias", "origem",
                                "conferencia", "indices"})
            for (const char *opcao : {"--help", "--help-all"})
                QTest::addRow("%s %s", sub, opcao) << QString::fromLatin1(sub) << QString::fromLatin1(opcao);
    }
    void ajudaDosSubcomandos()
    {
        QFETCH(QString, subcomando);
        QFETCH(QString, opcao);
        const Resultado r = executa({subcomando, opcao});
        QCOMPARE(r.status, 0);
        // The space after the subcommand makes the check strict. "Uso: lumedra quadro <n>" passes,
        // while "Uso: lumedra quadros" or a bare "Uso: lumedra quadro" with nothing after it
        // fails.
        QVERIFY2(r.saida.startsWith(QStringLiteral("Uso: lumedra ") + subcomando + u' '),
                 qPrintable(r.saida));
        // LUMEDRA_EXE is the path the test started, so any usage text built from the program's own
        // path fails here.
        QVERIFY2(!r.saida.contains(QStringLiteral(LUMEDRA_EXE)), qPrintable(r.saida));
        // --help-all is accepted, yet it must not appear in the listing it prints.
        QVERIFY2(!r.saida.contains(QStringLiteral("help-all")), qPrintable(r.saida));
        QVERIFY2(r.saida.contains(QStringLiteral("Opções:")), qPrintable(r.saida));
    }
    void versaoTemQuatroNumeros()
    {
        const Resultado r = executa({QStringLiteral("--version")});
        QCOMPARE(r.status, 0);
        QVERIFY2(QRegularExpression(QStringLiteral("^lumedra \\d+\\.\\d+\\.\\d+\\.\\d+\\n$"))
                     .match(r.saida)
                     .hasMatch(),
                 qPrintable(r.saida));
    }
    // Seeds one credit into the test installation, runs quadro 1 as JSON on standard output and
    // quadro 2 as CSV files, and finally tries a period that goes past the journal.
    void quadroEscreveJsonECsv()
    {
        lumedra::teste::InstalacaoTeste instalacao;
        {
            // The row is inserted through an in-process connection named "carga" before any child
            // runs, so the child reads a database that already holds it.
            QSqlDatabase db = lumedra::data::AbreConexaoExercicio(QStringLiteral("carga"));
            lumedra::data::ExecutaSql(
                db, QStringLiteral("INSERT INTO CONDIA_TCE (BALCO, CREDI, DEBIT, CODRE, DATAE, IE) "
                                   "VALUES ('621200000', 1234.56, 0, '1113031101', '2021-03-10', 10)"));
            // The local handle is released before the named connection is closed, so the
            // connection is not removed while a copy of it is still in use.
            db = QSqlDatabase();
            lumedra::data::FechaConexao(QStringLiteral("carga"));
        }
        const QString ini = instalacao.caminhoIni();
        // Positions 0 to 5 are --ini, the path, --de, the start date, --ate and the end date. The
        // April case later replaces position 5.
        const QStringList periodo = {QStringLiteral("--ini"), ini,
                                     QStringLiteral("--de"),  QStringLiteral("01/01/2021"),
                                     QStringLiteral("--ate"), QStringLiteral("31/03/2021")};

        // --json - sends the document to standard output, and --unidade 1000 expresses the figures
        // in thousands.
        Resultado r = executa(QStringList{QStringLiteral("quadro"), QStringLiteral("1")} + periodo +
                              QStringList{QStringLiteral("--unidade"), QStringLiteral("1000"),
                                          QStringLiteral("--json"), QStringLiteral("-")});
        QCOMPARE(r.status, 0);
        const QJsonObject doc = QJsonDocument::fromJson(r.saida.toUtf8()).object();
        QCOMPARE(doc.value(QStringLiteral("quadro")).toString(), QStringLiteral("1"));
        QCOMPARE(doc.value(QStringLiteral("de")).toString(), QStringLiteral("01/01/2021"));
        QCOMPARE(doc.value(QStringLiteral("ate")).toString(), QStringLiteral("31/03/2021"));
        QCOMPARE(doc.value(QStringLiteral("unidade")).toInt(), 1000);
        const QJsonArray q1 =
            doc.value(QStringLiteral("tabelas")).toObject().value(QStringLiteral("cdsQ1")).toArray();
        QVERIFY(!q1.isEmpty());
        // The first row of cdsQ1 has SEQ 1 and carries no accumulated value; a null, not zero, is
        // expected there.
        QCOMPARE(q1.first().toObject().value(QStringLiteral("SEQ")).toInt(), 1);
        QVERIFY(q1.first().toObject().value(QStringLiteral("ACUMULADO")).isNull());
        bool achou = false;
        for (const auto &v : q1) {
            const QJsonObject o = v.toObject();
            if (o.value(QStringLiteral("RECEITA")).toString() == QLatin1String("1113031101")) {
                // The seeded credit of 1234.56 divided by the unit 1000 gives 1.23456, so the
                // expected 1.23 means values are rounded to two decimals.
                QCOMPARE(o.value(QStringLiteral("ACUMULADO")).toDouble(), 1.23);
                achou = true;
            }
        }
        QVERIFY(achou);
        // The raw text is checked as well: the number must be written as exactly 1.23, not with
        // padding or in exponent form.
        QVERIFY(r.saida.contains(QStringLiteral("\"ACUMULADO\":1.23")));

        // quadro 2 writes one file per table into this folder. Each name is the table followed by
        // the period in ISO dates.
        const QString csv = instalacao.raiz() + QStringLiteral("csv");
        r = executa(QStringList{QStringLiteral("quadro"), QStringLiteral("2")} + periodo +
                    QStringList{QStringLiteral("--csv"), csv});
        QCOMPARE(r.status, 0);
        QFile fundeb(csv + QStringLiteral("/cdsFundeb_2021-01-01_a_2021-03-31.csv"));
        QVERIFY(fundeb.open(QIODevice::ReadOnly));
        // The header line ends in CRLF and lists the four columns in this order.
        QCOMPARE(fundeb.readLine(), QByteArray("QUADRO,SEQ,TITULO,ACUMULADO\r\n"));
        QVERIFY(QFile::exists(csv + QStringLiteral("/cdsQ2_2021-01-01_a_2021-03-31.csv")));

        // The journal reaches March only: a period ending in April is refused with status 3.
        QStringList abril = periodo;
        // Position 5 is the value after --ate, so the period becomes 01/01/2021 to 30/04/2021, one
        // month past the seeded journal.
        abril[5] = QStringLiteral("30/04/2021");
        r = executa(QStringList{QStringLiteral("quadro"), QStringLiteral("3")} + abril);
        QCOMPARE(r.status, 3);
        // The refusal names the journal's last month on standard error and leaves standard output
        // empty, so no partial document is printed.
        QVERIFY2(r.erros.contains(QStringLiteral("03/2021")), qPrintable(r.erros));
        QVERIFY(r.saida.isEmpty());
    }

    // Two users print Quadro 1 at the same time on a server: both rebuild the revenue-code key,
    // neither fails on the other's update, and both print the same figures.
    void quadro1ConcorrenteNoServidor()
    {
        // This check needs an external Firebird server and is skipped when the variable is unset.
        const QString servidor = qEnvironmentVariable("LUMEDRA_TEST_SERVER");
        if (servidor.isEmpty())
            QSKIP("LUMEDRA_TEST_SERVER não definido: sem servidor Firebird para o modo servidor.");
        lumedra::teste::InstalacaoTeste instalacao;
        // Server mode is set before any connection is opened, so the seeding and both children go
        // through the server.
        instalacao.permiteServidor();
        instalacao.usaServidor(servidor);
        // Each statement gets its own connection: it is opened, used, released and closed, the
        // same sequence used in quadroEscreveJsonECsv.
        const auto executaSql = [](const QString &sql) {
            QSqlDatabase db = lumedra::data::AbreConexaoExercicio(QStringLiteral("carga"));
            lumedra::data::ExecutaSql(db, sql);
            db = QSqlDatabase();
            lumedra::data::FechaConexao(QStringLiteral("carga"));
        };
        // Enough revenue codes that the two updates overlap.
        executaSql(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 3000) DO BEGIN "
            "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1113.' || LPAD(MOD(:I, 100), 2, '0') || '.' || "
            "LPAD(:I / 100, 2, '0') || '.00', 'RECEITA ' || :I); I = I + 1; END END"));
        // The same single credit as in quadroEscreveJsonECsv, so Quadro 1 has a figure to print.
        executaSql(QStringLiteral("INSERT INTO CONDIA_TCE (BALCO, CREDI, DEBIT, CODRE, DATAE, IE) "
                                  "VALUES ('621200000', 1234.56, 0, '1113031101', '2021-03-10', 10)"));
        const QStringList argumentos = {QStringLiteral("quadro"), QStringLiteral("1"),
                                        QStringLiteral("--ini"),  instalacao.caminhoIni(),
                                        QStringLiteral("--de"),   QStringLiteral("01/01/2021"),
                                        QStringLiteral("--ate"),  QStringLiteral("31/03/2021"),
                                        QStringLiteral("--json"), QStringLiteral("-")};
        // Three rounds, each resetting the key first, give the two children three chances to
        // collide.
        for (int rodada = 1; rodada <= 3; ++rodada) {
            // Every key stale again, so both users find rows to rewrite.
            executaSql(QStringLiteral("UPDATE RECTAB SET CODRENUMERO = NULL"));
            // Both children are started before either is waited on, so their runs overlap.
            QProcess a, b;
            a.start(QStringLiteral(LUMEDRA_EXE), argumentos);
            b.start(QStringLiteral(LUMEDRA_EXE), argumentos);
            // Because of &&, b is not waited on when a times out; the row fails either way.
            QVERIFY(a.waitForFinished(120000) && b.waitForFinished(120000));
            const QByteArray saidaA = a.readAllStandardOutput();
            QVERIFY2(a.exitCode() == 0, a.readAllStandardError().constData());
            QVERIFY2(b.exitCode() == 0, b.readAllStandardError().constData());
            QVERIFY(!saidaA.isEmpty());
            // Both outputs must be byte-identical, which shows that neither child saw a
            // half-updated key.
            QCOMPARE(b.readAllStandardOutput(), saidaA);
        }
        // Afterwards every CODRENUMERO must equal CODRE with its dots removed. For I = 1205 the
        // code is '1113.05.12.00', and characters 1–4, 6–7, 9–10 and 12–13 give 1113051200. IS
        // DISTINCT FROM also counts rows left NULL.
        QSqlDatabase db = lumedra::data::AbreConexaoExercicio(QStringLiteral("confere"));
        QSqlQuery q = lumedra::data::ExecutaSql(
            db, QStringLiteral("SELECT COUNT(*) FROM RECTAB WHERE CODRENUMERO IS DISTINCT FROM "
                               "SUBSTRING(CODRE FROM 1 FOR 4) || SUBSTRING(CODRE FROM 6 FOR 2) || "
                               "SUBSTRING(CODRE FROM 9 FOR 2) || SUBSTRING(CODRE FROM 12 FOR 2)"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        // The query and the handle are released before the named connection is closed, in the same
        // order as the seeding.
        q = QSqlQuery();
        db = QSqlDatabase();
        lumedra::data::FechaConexao(QStringLiteral("confere"));
    }

    // Each row is a usage error expected to end with status 2.
    void quadroStatusDeErro_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("status");
        const QString ok = QStringLiteral("01/01/2021");
        // A quadro number that does not exist, with no other options at all.
        QTest::newRow("quadro desconhecido")
            << QStringList{QStringLiteral("quadro"), QStringLiteral("10")} << 2;
        QTest::newRow("sem --ini") << QStringList{QStringLiteral("quadro"), QStringLiteral("1"),
                                                  QStringLiteral("--de"),   ok,
                                                  QStringLiteral("--ate"),  ok}
                                   << 2;
        // --ini points at /tmp, which holds no installation, yet status 2 is expected. The
        // impossible date 31/02/2021 must be reported as a usage error, not as a missing database
        // (status 4).
        QTest::newRow("data inválida") << QStringList{QStringLiteral("quadro"), QStringLiteral("1"),
                                                      QStringLiteral("--ini"),  QStringLiteral("/tmp"),
                                                      QStringLiteral("--de"),   QStringLiteral("31/02/2021"),
                                                      QStringLiteral("--ate"),  ok}
                                       << 2;
        // --unidade 10 is refused, while quadroEscreveJsonECsv shows that 1000 is accepted.
        QTest::newRow("unidade inválida") << QStringList{QStringLiteral("quadro"),    QStringLiteral("1"),
                                                         QStringLiteral("--ini"),     QStringLiteral("/tmp"),
                                                         QStringLiteral("--de"),      ok,
                                                         QStringLiteral("--ate"),     ok,
                                                         QStringLiteral("--unidade"), QStringLiteral("10")}
                                          << 2;
    }
    // Only the status is compared; the messages of these errors are checked in test_cli_falhas.
    void quadroStatusDeErro()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(int, status);
        QCOMPARE(executa(argumentos).status, status);
    }

    // The installation is built with false as its second argument, and the run must end with
    // status 4 and the message that the database was not found.
    void quadroSemBaseSaiComQuatro()
    {
        lumedra::teste::InstalacaoTeste semBanco(QStringLiteral("2021"), false);
        // --ini receives diretorioPrograma(), a folder, rather than the path of a VELK.INI.
        const Resultado r =
            executa({QStringLiteral("quadro"), QStringLiteral("1"), QStringLiteral("--ini"),
                     semBanco.diretorioPrograma(), QStringLiteral("--de"), QStringLiteral("01/01/2021"),
                     QStringLiteral("--ate"), QStringLiteral("31/03/2021")});
        QCOMPARE(r.status, 4);
        QVERIFY2(r.erros.contains(QStringLiteral(
                     "Base de Dados do sistema não encontrada !!! O Sistema será finalizado.")),
                 qPrintable(r.erros));
    }

    // Running with no arguments and running an unknown subcommand both end with status 2. Only the
    // second run's message is checked.
    void usoIncorretoSaiComDois()
    {
        QCOMPARE(executa({}).status, 2);
        const Resultado r = executa({QStringLiteral("inexistente")});
        QCOMPARE(r.status, 2);
        QVERIFY(r.erros.contains(QStringLiteral("Subcomando desconhecido: inexistente")));
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
