// `lumedra consulta` run as a user runs it, over the hand-made journal: the same cases as the window,
// the JSON and CSV it writes, and its exit statuses.

#include "CasosConsulta.h"
#include "Conexoes.h"
#include "InstalacaoTeste.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

#include <sys/types.h>

namespace {

// What one run of the executable left behind; a run that times out keeps the defaults, status -1
// with no output and no errors, so any status comparison then fails.
struct Resultado
{
    int status = -1;
    QByteArray saida;
    QString erros;
};

// Starts LUMEDRA_EXE with the given arguments and waits up to 60 s; standard output stays raw
// bytes because JSON and CSV are compared byte for byte, while standard error is decoded as UTF-8
// for message checks.
Resultado executa(const QStringList &argumentos)
{
    QProcess p;
    p.start(QStringLiteral(LUMEDRA_EXE), argumentos);
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
}

// Turns a filter into options, one "--name value" pair per non-empty field in a fixed order, so an
// empty filter gives no options; for example conta "6221301" alone gives {"--conta", "6221301"}.
QStringList argumentos(const lumedra::tools::FiltroConsulta &f)
{
    QStringList a;
    const auto opcao = [&a](const char *nome, const QString &valor) {
        if (!valor.isEmpty())
            a << QLatin1String("--") + QLatin1String(nome) << valor;
    };
    opcao("conta", f.conta);
    opcao("catec", f.catec);
    // A null QDate formats as an empty string, so an unset date adds no option; 1 February 2021
    // becomes "01/02/2021".
    opcao("de", f.de.toString(QStringLiteral("dd/MM/yyyy")));
    opcao("ate", f.ate.toString(QStringLiteral("dd/MM/yyyy")));
    opcao("funcao", f.funcao);
    opcao("sub1", f.sub1);
    opcao("sub2", f.sub2);
    opcao("fon", f.fon);
    opcao("vingrupo", f.vinGrupo);
    opcao("vincodigo", f.vinCodigo);
    return a;
}

} // namespace

// Each slot runs the built executable as a separate process against the one installation made in
// initTestCase, so what is tested is the program's exit status, standard output, standard error
// and written files.
class TestConsultaCli : public QObject
{
    Q_OBJECT

    std::unique_ptr<lumedra::teste::InstalacaoTeste> m_instalacao;

    // The prefix of every run: the consulta subcommand reading this installation's VELK.INI; it
    // needs initTestCase to have built the installation.
    QStringList ini() const
    {
        return {QStringLiteral("consulta"), QStringLiteral("--ini"), m_instalacao->caminhoIni()};
    }

private slots:
    // Built once for all slots; the loading connection is already closed, so each child process
    // can open the embedded database.
    void initTestCase() { m_instalacao = lumedra::teste::instalacaoComDiarioConsulta(); }

    void casos_data() { lumedra::teste::casosConsulta(); }
    void casos()
    {
        QFETCH(lumedra::tools::FiltroConsulta, filtro);
        QFETCH(int, registros);
        QFETCH(qint64, totalCentavos);
        QFETCH(QString, erro);
        const Resultado r = executa(ini() + argumentos(filtro));
        // Rejected input must end with status 2, name the reason on standard error and write
        // nothing to standard output.
        if (!erro.isEmpty()) {
            QCOMPARE(r.status, 2);
            QVERIFY2(r.erros.contains(erro), qPrintable(r.erros));
            QVERIFY(r.saida.isEmpty());
            return;
        }
        QVERIFY2(r.status == 0, qPrintable(r.erros));
        // With no output option the result is read as JSON from standard output.
        const QJsonObject doc = QJsonDocument::fromJson(r.saida).object();
        const QJsonArray linhas = doc.value(QStringLiteral("linhas")).toArray();
        QCOMPARE(linhas.size(), registros);
        QCOMPARE(doc.value(QStringLiteral("registros")).toInt(), registros);
        // Amounts are compared in cents after rounding, so 2045.55 × 100 becomes 204555 whatever
        // floating-point residue the product carries.
        QCOMPARE(qRound64(doc.value(QStringLiteral("total")).toDouble() * 100), totalCentavos);
        qint64 soma = 0;
        for (const QJsonValue &l : linhas)
            soma += qRound64(l.toObject().value(QStringLiteral("EMPENHADO")).toDouble() * 100);
        // The reported total must equal the sum of the rows, not a figure computed apart from
        // them.
        QCOMPARE(soma, totalCentavos);
    }

    // The first row in full: the derived function, subfunction and category, '000' for a missing
    // application, and the journal's grouping and order.
    void jsonTemOsCamposDaGrade()
    {
        // "-" as the JSON target sends the document to standard output.
        const Resultado r = executa(ini() + QStringList{QStringLiteral("--json"), QStringLiteral("-")});
        QCOMPARE(r.status, 0);
        const QJsonArray linhas =
            QJsonDocument::fromJson(r.saida).object().value(QStringLiteral("linhas")).toArray();
        // Five rows: l1 and l4 merge into one group, l2, l3, l5 and the CONDIA_TCE insert give one
        // each, and the line without an account is left out.
        QCOMPARE(linhas.size(), 5);
        const QJsonObject primeira = linhas.first().toObject();
        // Same key count as CamposConsulta, so no field is added or dropped.
        QCOMPARE(primeira.keys().size(), lumedra::tools::CamposConsulta().size());
        QCOMPARE(primeira.value(QStringLiteral("BALCO")).toString(), QStringLiteral("622130000"));
        QCOMPARE(primeira.value(QStringLiteral("DATAE")).toString(), QStringLiteral("10/01/2021"));
        QCOMPARE(primeira.value(QStringLiteral("FUNCAO")).toString(), QStringLiteral("12"));
        QCOMPARE(primeira.value(QStringLiteral("SUBFUNCAO")).toString(), QStringLiteral("361"));
        QCOMPARE(primeira.value(QStringLiteral("CATEC")).toString(), QStringLiteral("3.3.90.39"));
        QCOMPARE(primeira.value(QStringLiteral("NOME")).toString(), QStringLiteral("Outros Serviços"));
        // 1000,00 from l1 plus 20,00 from l4 in the same group.
        QCOMPARE(primeira.value(QStringLiteral("EMPENHADO")).toDouble(), 1020.0);
        // 01/02 through CFPRO_ANT, then 15/02 with no VINGRUPO and no source in the tables
        const QJsonObject segunda = linhas.at(1).toObject();
        QCOMPARE(segunda.value(QStringLiteral("FUNCAO")).toString(), QStringLiteral("12"));
        QCOMPARE(segunda.value(QStringLiteral("SUBFUNCAO")).toString(), QStringLiteral("362"));
        QCOMPARE(segunda.value(QStringLiteral("CATEC")).toString(), QStringLiteral("4.4.90.52"));
        const QJsonObject terceira = linhas.at(2).toObject();
        QCOMPARE(terceira.value(QStringLiteral("VINGRUPO")).toString(), QStringLiteral("000"));
        // l2's credit 500,50 less its debit 100,25.
        QCOMPARE(terceira.value(QStringLiteral("EMPENHADO")).toDouble(), 400.25);
        // l2 has no category, so there is no TABCATEC name to join.
        QVERIFY(terceira.value(QStringLiteral("NOME")).isNull());
    }

    void csvParaPlanilha()
    {
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("consulta.csv"));
        // Subfunction 361 alone matches l1+l4 directly and l3 through FICHA 7's allocation.
        const Resultado r = executa(ini() + QStringList{QStringLiteral("--sub1"), QStringLiteral("361"),
                                                        QStringLiteral("--csv"), csv});
        QCOMPARE(r.status, 0);
        QVERIFY(r.saida.isEmpty());
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // UTF-8 byte order mark, semicolon separators, CRLF line ends and decimal comma; this CSV
        // ends after the last row, with no TOTAL line.
        QCOMPARE(
            f.readAll(),
            QByteArray("\xEF\xBB\xBF"
                       "BALCO;DATAE;FUNCAO;SUBFUNCAO;FONGRUPO;VINGRUPO;VINCODIGO;CATEC;NOME;EMPENHADO\r\n"
                       "622130000;10/01/2021;12;361;01;220;000;3.3.90.39;Outros Servi\xC3\xA7os;1020,00\r\n"
                       "622130100;20/03/2021;12;361;01;000;000;3.1.90.11;Vencimentos;250,00\r\n"));
    }

    // Names typed into the suite reach a spreadsheet as texts, never as formulas; amounts stay numbers.
    void csvNaoLevaFormulas()
    {
        lumedra::tools::ResultadoConsulta r;
        lumedra::tools::LinhaConsulta l;
        l.BALCO = QStringLiteral("622130000");
        l.CATEC = QStringLiteral("+3.3.90.39");
        l.NOME = QStringLiteral("=HYPERLINK(\"http://x\";\"y\")");
        // -1250 cents must come out as -12,50.
        l.empenhadoCentavos = -1250;
        r.linhas.push_back(l);
        const QByteArray csv = lumedra::tools::EscreveCsvConsulta(r);
        // Fields starting with + or = get a leading apostrophe, and a field holding quotes or a
        // semicolon is quoted with its quotes doubled.
        QVERIFY2(csv.endsWith(";'+3.3.90.39;\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\";-12,50\r\n"),
                 csv.constData());
    }

    void statusDeErro_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        // 31/02 is not a calendar date, so the option is rejected like any bad input, with status
        // 2.
        QTest::newRow("data inválida")
            << QStringList{QStringLiteral("--de"), QStringLiteral("31/02/2021")} << 2;
        QTest::newRow("opção desconhecida") << QStringList{QStringLiteral("--xyz")} << 2;
        // A missing VELK.INI ends with status 4, as a database that cannot be opened does.
        QTest::newRow("ini inexistente")
            << QStringList{QStringLiteral("--ini"), QStringLiteral("/nao/existe")} << 4;
        // A CSV path in a directory that does not exist ends with status 1.
        QTest::newRow("arquivo não gravável")
            << QStringList{QStringLiteral("--csv"), QStringLiteral("/nao/existe/x.csv")} << 1;
    }
    void statusDeErro()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        const Resultado r = executa(ini() + args);
        QCOMPARE(r.status, status);
        // Every failure must also explain itself on standard error.
        QVERIFY(!r.erros.isEmpty());
    }

    // The server connection lost while the rows are being fetched (its attachment ended from
    // outside, as a network reset or an administrator would end it): an error with status 1 and no
    // output file, never the rows read so far written as the whole.
    void conexaoPerdidaNaBusca()
    {
        using namespace lumedra::data;
        const QString servidor = qEnvironmentVariable("LUMEDRA_TEST_SERVER");
        // Needs a reachable Firebird server; without one the test is skipped.
        if (servidor.isEmpty())
            QSKIP("LUMEDRA_TEST_SERVER não definido: sem servidor Firebird para o modo servidor.");
        lumedra::teste::InstalacaoTeste inst;
        // One group per line, far more rows than the client receives in one batch.
        constexpr int kLinhas = 20000;
        {
            const QSqlDatabase db = AbreConexaoExercicio(QStringLiteral("carga.grande"));
            ExecutaSql(db,
                       QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                                      "INSERT INTO CONDIA_TCE (BALCO, DATAE, CREDI, DEBIT) VALUES "
                                      "('5' || LPAD(:I, 8, '0'), '2021-01-04', 1, 0); I = I + 1; END END")
                           .arg(kLinhas));
        }
        // Closed before the switch to server mode, so the loading connection does not stay
        // attached alongside the child.
        FechaConexao(QStringLiteral("carga.grande"));
        // The server user must reach the files before VELK.INI points at the server.
        inst.permiteServidor();
        inst.usaServidor(servidor);

        QTemporaryDir pasta;
        const QString json = pasta.filePath(QStringLiteral("c.json"));
        QProcess p;
        p.start(QStringLiteral(LUMEDRA_EXE), {QStringLiteral("consulta"), QStringLiteral("--ini"),
                                              inst.caminhoIni(), QStringLiteral("--json"), json});
        QVERIFY(p.waitForStarted());
        // The pid both finds the child's attachment through MON$REMOTE_PID and receives the stop
        // and continue signals.
        const auto pid = pid_t(p.processId());

        // The child's statement over the journal with its cursor open; state 2: between two fetches.
        const QSqlDatabase monitor = AbreConexaoExercicio(QStringLiteral("monitor"));
        // Attachment id and state of the child's active statement on CONDIA_TCE, or {0, 0} while
        // none is found.
        const auto estado = [&]() -> std::pair<qlonglong, int> {
            QSqlQuery q = ExecutaSql(
                monitor,
                QStringLiteral("SELECT A.MON$ATTACHMENT_ID, S.MON$STATE FROM MON$ATTACHMENTS A "
                               "JOIN MON$STATEMENTS S ON S.MON$ATTACHMENT_ID = A.MON$ATTACHMENT_ID "
                               "WHERE A.MON$REMOTE_PID = ? AND S.MON$STATE > 0 "
                               "AND S.MON$SQL_TEXT CONTAINING 'CONDIA_TCE'"),
                {qlonglong(pid)});
            return ProximaLinha(q) ? std::pair{q.value(0).toLongLong(), q.value(1).toInt()}
                                   : std::pair{0LL, 0};
        };
        bool derrubada = false;
        QElapsedTimer relogio;
        relogio.start();
        // Ends when the attachment was dropped, the child exited or 60 s passed.
        while (!derrubada && p.state() == QProcess::Running && relogio.elapsed() < 60000) {
            // Polls with no pause until the child's statement shows up.
            if (estado().first == 0)
                continue;
            ::kill(pid, SIGSTOP);
            // Stopped, the child cannot close its cursor: wait for the open to end on the server.
            std::pair<qlonglong, int> e = estado();
            // Waits up to 200 × 25 ms = 5 s while the statement is still in state 1, opening, for
            // it to reach state 2.
            for (int i = 0; i < 200 && e.second == 1; ++i, QThread::msleep(25))
                e = estado();
            if (e.second == 2) {
                // Deleting the MON$ATTACHMENTS row ends that attachment on the server, as an
                // outside disconnect would.
                ExecutaSql(monitor, QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"),
                           {e.first});
                derrubada = true;
            }
            ::kill(pid, SIGCONT);
        }
        QVERIFY(p.waitForFinished(60000));
        // If the child fetched everything first, nothing was tested, so the test is skipped rather
        // than passed.
        if (!derrubada)
            QSKIP("a consulta leu todas as linhas antes de a conexão ser derrubada");
        const QString erros = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(erros.contains(QStringLiteral("Erro ao ler as linhas da consulta de contas")),
                 qPrintable(erros));
        // A failed fetch must leave no partial JSON file.
        QVERIFY(!QFile::exists(json));
    }

    void baseQueNaoAbre()
    {
        // The year's database is not created, so opening it fails.
        lumedra::teste::InstalacaoTeste semBanco(QStringLiteral("2021"), false);
        const Resultado r =
            executa({QStringLiteral("consulta"), QStringLiteral("--ini"), semBanco.caminhoIni()});
        // A database that will not open gives status 4 and no output.
        QCOMPARE(r.status, 4);
        QVERIFY(r.saida.isEmpty());
    }
};

// Creates the application object and runs each private slot in order.
QTEST_MAIN(TestConsultaCli)
#include "test_consulta_cli.moc"
