// The demo municipality: the same seed gives the same data, an occupied folder is refused and left as
// it was, an interrupted run leaves nothing, and the journal feeds every statement line in every
// quarter of 2021.

#include "ArquivoIni.h"
#include "Conexoes.h"
#include "MunicipioDemo.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

using namespace lumedra;

namespace {

// Journal size asked of every demo run here; mesmaSementeMesmosDados accepts a produced journal
// strictly between kLinhas * 8 / 10 and kLinhas * 2, that is 1,600 and 4,000 lines.
const int kLinhas = 2000;

// The derived values of the journal, written as the statements write them.
const QString kFuncao = QStringLiteral("COALESCE(P.CDFUNCAO, D.FUNCAO, SUBSTRING(E.CFPRO_ANT FROM 1 FOR 2))");
// Falls back to characters 4 to 6 of E.CFPRO_ANT when neither the journal row nor its allocation
// carries a subfunction; kFuncao takes characters 1 and 2 of the same field.
const QString kSubfuncao =
    QStringLiteral("COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3))");
// The first non-null value wins, taken in turn from the journal row P, the commitment E (DESPES
// joined on PKEMP), the allocation D (DESDIS joined on FICHA_DES) and last E.CATEC_ANT. The
// aliases match the joins that conta builds.
const QString kCatec = QStringLiteral("COALESCE(P.CDCATEC, E.CATEC, D.CATEC, E.CATEC_ANT)");
// Quadro 2's link list L.
const QString kListaL = QStringLiteral(
    "P.VINGRUPO IN "
    "('200','201','202','203','204','205','206','207','210','212','213','220','230','240','242',"
    "'243','280','281','282','283','284','285','286','287','288','291','292','293','294','295','296','297',"
    "'298','299')");
// Three of the patterns have no wildcard, so LIKE acts as equality there; only '1111106%' matches
// a prefix.
const QString kBancos = QStringLiteral("(P.BALCO LIKE '111110200' OR P.BALCO LIKE '1111106%' OR "
                                       "P.BALCO LIKE '111111900' OR P.BALCO LIKE '111113000')");

// Returns a hex digest, or a readable text naming the table whose query failed. Either way, two
// databases compare equal only when every listed table has the same rows.
QString hashBanco(const QSqlDatabase &db)
{
    // Every table, every column, rows in the order of all their columns: equal data, equal hash.
    QCryptographicHash h(QCryptographicHash::Sha256);
    // A table missing from either database gives the "sem a tabela" text instead of a digest, so
    // QCOMPARE then reports which table is absent.
    for (const char *tabela : {"CADCLI", "TABEMPRESA", "LOGO", "RECTAB", "FONGRUPO", "VINCODIGO", "DESDIS",
                               "DESPES", "TABCATEC", "TABSUBFUNCAO", "DESCON", "VERSAO", "CONDIA_TCE"}) {
        QSqlQuery q(db);
        // Each query is read once from start to end, so a forward-only cursor is enough.
        q.setForwardOnly(true);
        // This first run only serves to learn the column count for the ORDER BY that follows.
        if (!q.exec(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(tabela))))
            return QStringLiteral("sem a tabela ") + QLatin1String(tabela);
        const int colunas = q.record().count();
        // Sorts by column position, for example "ORDER BY 1,2,3" for three columns. Rows therefore
        // enter the hash in the same order whatever order they were inserted in. For LOGO the
        // ordering leaves out its first column.
        QStringList ordem;
        for (int i = 1; i <= colunas; ++i)
            if (QLatin1String(tabela) != QLatin1String("LOGO") || i > 1)
                ordem << QString::number(i);
        if (!q.exec(
                QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(QLatin1String(tabela), ordem.join(u','))))
            return QStringLiteral("sem ordem em ") + QLatin1String(tabela);
        // The table name goes in first, so the same rows under another table give another hash.
        h.addData(QByteArrayView(tabela));
        while (q.next())
            for (int i = 0; i < colunas; ++i) {
                const QVariant v = q.value(i);
                // Null feeds a one-byte marker while an empty text feeds nothing, so null and ''
                // hash differently.
                if (v.isNull())
                    h.addData(QByteArrayView("\x01"));
                else if (v.typeId() == QMetaType::QByteArray)
                    h.addData(v.toByteArray());
                else
                    h.addData(v.toString().toUtf8());
                // A separator after every value keeps "1","23" and "12","3" from hashing alike.
                h.addData(QByteArrayView("\x1f"));
            }
    }
    // SHA-256 gives 32 bytes, shown as 64 hex characters.
    return QString::fromLatin1(h.result().toHex());
}

// Counts journal lines that meet the condition and are dated from de to ate, both ends included.
// The condition is pasted in as SQL text and may use the aliases P, D, E, C and T. The dates are
// bound as parameters.
qint64 conta(const QSqlDatabase &db, const QString &condicao, const QDate &de, const QDate &ate)
{
    QSqlQuery q = data::ExecutaSql(
        db,
        QStringLiteral(
            "SELECT COUNT(*) FROM CONDIA_TCE P LEFT JOIN DESDIS D ON D.FICHA = P.FICHA_DES "
            "LEFT JOIN DESPES E ON E.PKEMP = P.PKEMP LEFT JOIN DESCON C ON C.CONTA = P.CONTA "
            "LEFT JOIN TABEMPRESA T ON T.EMPRESA = P.UG WHERE (%1) AND P.DATAE >= ? AND P.DATAE <= ?")
            .arg(condicao),
        {QDateTime(de, QTime(0, 0)), QDateTime(ate, QTime(0, 0))});
    // Gives -1 when no row comes back, which fails the n > 0 checks just as a zero count would.
    return q.next() ? q.value(0).toLongLong() : -1;
}

} // namespace

// initTestCase builds one installation through the command. cadastros, magnitudesPlausiveis,
// cobertura and execucaoCoerente then read it through m_db, and mesmaSementeMesmosDados uses it as
// the reference hash. All runs live under m_pasta, which is deleted when the test object goes
// away.
class TestDemo : public QObject
{
    Q_OBJECT

    QTemporaryDir m_pasta;
    // Installation folder made by initTestCase. comandoRecusaInstalacaoExistente points the
    // command at it again.
    QString m_dirCli;
    // Connection "demo_cli" to the database of m_dirCli. It stays open for all slots until
    // cleanupTestCase.
    QSqlDatabase m_db;

    // Runs the program built as LUMEDRA_EXE and blocks for up to 300,000 ms (five minutes). The
    // caller owns the returned process and wraps it in std::unique_ptr.
    static QProcess *executa(const QStringList &argumentos)
    {
        auto *p = new QProcess;
        // LUMEDRA_EXE is a path string supplied to the compiler, so the test runs the real
        // executable and its argument parsing.
        p->start(QStringLiteral(LUMEDRA_EXE), argumentos);
        p->waitForFinished(300000);
        return p;
    }

private slots:
    // Any failure here skips every other slot. The installation is made with seed 7 and kLinhas
    // journal lines, the same options mesmaSementeMesmosDados repeats.
    void initTestCase()
    {
        QVERIFY(m_pasta.isValid());
        // Created as a user creates it: through the command, in a folder that does not exist yet.
        m_dirCli = m_pasta.filePath(QStringLiteral("cli/nova"));
        std::unique_ptr<QProcess> p(
            executa({QStringLiteral("demo"), m_dirCli, QStringLiteral("--linhas"), QString::number(kLinhas),
                     QStringLiteral("--semente"), QStringLiteral("7")}));
        const QByteArray erros = p->readAllStandardError();
        QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0, erros.constData());
        // Progress goes to standard error; a finished run must have reported 100%.
        QVERIFY(erros.contains("100%"));

        // The program finds the database from the VELK.INI alone.
        data::DefineDiretorioPrograma(m_dirCli);
        // The year written to VELK.INI decides which database is opened next: 2021 leads to
        // ARQ2021/VELK2021.FDB.
        QCOMPARE(data::ArquivoIni(m_dirCli + QStringLiteral("/VELK.INI"))
                     .le(QStringLiteral("VELK"), QStringLiteral("ano")),
                 QStringLiteral("2021"));
        // The path is resolved from the program folder set just above, and is checked as an
        // absolute path under m_dirCli.
        m_db = data::AbreConexaoExercicio(QStringLiteral("demo_cli"));
        QCOMPARE(m_db.databaseName(),
                 QDir(m_dirCli).absoluteFilePath(QStringLiteral("ARQ2021/VELK2021.FDB")));
    }

    void cleanupTestCase()
    {
        // The member's copy of the connection is dropped first, so no live handle remains when the
        // named connection is closed.
        m_db = QSqlDatabase();
        data::FechaConexao(QStringLiteral("demo_cli"));
    }

    // Calls the library directly instead of the command. Seed 7 must reproduce the hash of the
    // installation from initTestCase, and seed 8 must not.
    void mesmaSementeMesmosDados()
    {
        demo::OpcoesDemo opcoes;
        opcoes.linhas = kLinhas;
        opcoes.semente = 7;
        opcoes.diretorio = m_pasta.filePath(QStringLiteral("igual"));
        demo::CriaMunicipioDemo(opcoes);
        opcoes.semente = 8;
        opcoes.diretorio = m_pasta.filePath(QStringLiteral("outra"));
        // Only the seed-8 summary is kept; its size check shows the option is followed without
        // being exact.
        const demo::ResumoDemo outra = demo::CriaMunicipioDemo(opcoes);
        // About the size asked for: the fixed entries and four pieces per flow set a floor.
        QVERIFY2(outra.linhasDiario > kLinhas * 8 / 10 && outra.linhasDiario < kLinhas * 2,
                 qPrintable(QString::number(outra.linhasDiario)));

        // The reference hash comes from the installation the command created, so command and
        // library must agree for seed 7.
        const QString esperado = hashBanco(m_db);
        for (const char *nome : {"igual", "outra"}) {
            const QString arquivo =
                m_pasta.filePath(QLatin1String(nome) + QStringLiteral("/ARQ2021/VELK2021.FDB"));
            QString hash;
            {
                QSqlDatabase db = data::AbreConexao(QString::fromLatin1(nome), arquivo);
                hash = hashBanco(db);
            }
            data::FechaConexao(QString::fromLatin1(nome));
            if (QLatin1String(nome) == QLatin1String("igual"))
                QCOMPARE(hash, esperado);
            else
                QVERIFY(hash != esperado);
        }
    }

    // Each case creates one file, then expects CriaMunicipioDemo to throw DiretorioOcupado. The
    // flag only says whether the refusal reason must mention an existing installation. A VELK.INI
    // in other letter case, a database in the folder, or one in a year folder all count as an
    // installation. Any other file still refuses the folder, with a different reason.
    void recusaPastaOcupada_data()
    {
        QTest::addColumn<QString>("existente"); // file created first, relative to the folder
        QTest::addColumn<bool>("instalacao");
        QTest::newRow("VELK.INI com outra grafia") << QStringLiteral("Velk.ini") << true;
        QTest::newRow("base na pasta") << QStringLiteral("VELK2021.fdb") << true;
        QTest::newRow("base na pasta do ano") << QStringLiteral("ARQ2020/VELK2020.FDB") << true;
        QTest::newRow("outros arquivos") << QStringLiteral("notas.txt") << false;
    }
    void recusaPastaOcupada()
    {
        QFETCH(QString, existente);
        QFETCH(bool, instalacao);
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(existente);
        // Needed for the "ARQ2020/..." case, whose subfolder must exist before the file is
        // written.
        QVERIFY(QDir().mkpath(QFileInfo(arquivo).absolutePath()));
        {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("conteúdo anterior");
        }
        // The reason is checked separately from the throw, so an ordinary file must refuse the
        // folder without being called an installation.
        const QString motivo = demo::MotivoRecusaDiretorio(pasta.path());
        QCOMPARE(motivo.contains(QStringLiteral("já contém uma instalação")), instalacao);
        demo::OpcoesDemo opcoes;
        opcoes.diretorio = pasta.path();
        opcoes.linhas = 100;
        QVERIFY_THROWS_EXCEPTION(demo::DiretorioOcupado, demo::CriaMunicipioDemo(opcoes));
        // Nothing was written or removed.
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("conteúdo anterior"));
        // Exactly one entry remains: the file, or for the ARQ2020 case its folder. The refused run
        // created nothing beside it.
        QCOMPARE(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
    }

    // Exit code 2 covers an existing installation, a non-numeric --linhas and 5,000,001 lines,
    // whose message must state the 5,000,000 limit.
    void comandoRecusaInstalacaoExistente()
    {
        // Naming an existing installation is a usage error: nothing was tried.
        std::unique_ptr<QProcess> p(executa({QStringLiteral("demo"), m_dirCli}));
        QCOMPARE(p->exitCode(), 2);
        QVERIFY(QString::fromLocal8Bit(p->readAllStandardError())
                    .contains(QStringLiteral("já contém uma instalação")));
        std::unique_ptr<QProcess> q(executa({QStringLiteral("demo"), m_pasta.filePath(QStringLiteral("x")),
                                             QStringLiteral("--linhas"), QStringLiteral("muitas")}));
        QCOMPARE(q->exitCode(), 2);
        std::unique_ptr<QProcess> r(executa({QStringLiteral("demo"), m_pasta.filePath(QStringLiteral("x")),
                                             QStringLiteral("--linhas"), QStringLiteral("5000001")}));
        QCOMPARE(r->exitCode(), 2);
        QVERIFY(r->readAllStandardError().contains("5000000"));
        // The two refused runs aimed at "x" must not have created that folder.
        QVERIFY(!QFileInfo::exists(m_pasta.filePath(QStringLiteral("x"))));
    }

    // A demo interrupted while its journal is being written leaves no installation: no VELK.INI, no
    // database, not even the target folder (or the empty folder it was given), nothing hidden beside
    // it. A run killed outright leaves only its hidden folder, which the next run there removes.
    void interrompidoNaoDeixaInstalacao_data()
    {
        // Signal sent to the running command.
        QTest::addColumn<int>("sinal");
        QTest::addColumn<bool>("pastaVazia"); // the target exists, empty
        QTest::newRow("SIGINT") << int(SIGINT) << false;
        QTest::newRow("SIGTERM, pasta vazia") << int(SIGTERM) << true;
        QTest::newRow("SIGHUP") << int(SIGHUP) << false;
        QTest::newRow("SIGKILL") << int(SIGKILL) << false;
    }
    void interrompidoNaoDeixaInstalacao()
    {
        QFETCH(int, sinal);
        QFETCH(bool, pastaVazia);
        QTemporaryDir pai;
        const QString alvo = pai.filePath(QStringLiteral("municipio"));
        // In the empty-folder case the target must still exist afterwards, empty, as it was given.
        if (pastaVazia)
            QVERIFY(QDir().mkdir(alvo));
        QProcess p;
        // Two million lines keep the run busy long enough to be interrupted mid-journal.
        p.start(QStringLiteral(LUMEDRA_EXE),
                {QStringLiteral("demo"), alvo, QStringLiteral("--linhas"), QStringLiteral("2000000")});
        // Interrupted once the database exists and the journal is being written.
        const auto obras = [&pai] {
            return QDir(pai.path())
                .entryList({demo::PrefixoPastaTemporaria() + u'*'},
                           QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        };
        bool escrevendo = false;
        // Polls every 50 ms, up to 600 times (30 seconds), until the working database passes 4 MiB
        // (4 * 1024 * 1024 bytes).
        for (int i = 0; i < 600 && !escrevendo; ++i) {
            QTest::qWait(50);
            const QStringList o = obras();
            escrevendo = !o.isEmpty() &&
                         QFileInfo(pai.filePath(o.first() + QStringLiteral("/ARQ2021/VELK2021.FDB"))).size() >
                             4 * 1024 * 1024;
        }
        QVERIFY(escrevendo);
        ::kill(pid_t(p.processId()), sinal);
        QVERIFY(p.waitForFinished(60000));
        const QStringList dentroDoAlvo =
            QDir(alvo).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // The target must hold nothing, hidden entries included; the failure message lists what
        // was found.
        QVERIFY2(dentroDoAlvo.isEmpty(), qPrintable(dentroDoAlvo.join(u',')));
        // The target exists afterwards only when the test created it empty beforehand.
        QCOMPARE(QFileInfo::exists(alvo), pastaVazia);
        // SIGKILL cannot be caught, so its working folder stays until a later run in the same
        // parent folder. That run goes to "outro", so the cleanup does not depend on reusing the
        // killed target.
        if (sinal == SIGKILL) {
            QCOMPARE(obras().size(), 1);
            // The next run into the same folder clears what the killed one left.
            std::unique_ptr<QProcess> r(
                executa({QStringLiteral("demo"), pai.filePath(QStringLiteral("outro")),
                         QStringLiteral("--linhas"), QStringLiteral("200")}));
            QCOMPARE(r->exitCode(), 0);
            QVERIFY(QFileInfo::exists(pai.filePath(QStringLiteral("outro/VELK.INI"))));
        } else {
            // For catchable signals the program exits by itself with 128 plus the signal number,
            // for example 143 for SIGTERM (15).
            QCOMPARE(p.exitStatus(), QProcess::NormalExit);
            QCOMPARE(p.exitCode(), 128 + sinal);
        }
        // Checked in both branches: after a caught signal no working folder is left, and after
        // SIGKILL the second run removed it.
        QVERIFY2(obras().isEmpty(), qPrintable(obras().join(u',')));
    }

    void cadastros()
    {
        // Returns the first column of the first row, or an invalid QVariant when the query gives
        // no row.
        auto valor = [this](const QString &sql) {
            QSqlQuery q = data::ExecutaSql(m_db, sql);
            return q.next() ? q.value(0) : QVariant();
        };
        // One query checks three things at once: one CADCLI row, year 2021 in MEXER and company 1.
        QCOMPARE(
            valor(QStringLiteral("SELECT COUNT(*) || '/' || MIN(MEXER) || '/' || MIN(EMPRESA) FROM CADCLI"))
                .toString(),
            QStringLiteral("1/2021/1"));
        QVERIFY(valor(QStringLiteral("SELECT CLNT1 FROM CADCLI"))
                    .toString()
                    .startsWith(QStringLiteral("PREFEITURA MUNICIPAL DE ")));
        QCOMPARE(valor(QStringLiteral("SELECT NROSCRIPT FROM VERSAO")).toInt(), 15343);
        // Direct and indirect administration, every signer filled.
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(DISTINCT ADM) FROM TABEMPRESA")).toInt(), 2);
        QCOMPARE(
            valor(
                QStringLiteral(
                    "SELECT COUNT(*) FROM TABEMPRESA WHERE NOME_AUTORID IS NULL OR CARGO_AUTORID IS NULL OR "
                    "CPF_AUTORID IS NULL OR NOME_CONT IS NULL OR CARGO_CONTADOR IS NULL OR CPF_CONT IS NULL "
                    "OR NOME_TESOU IS NULL OR CARGO_TESOU IS NULL OR CPF_TESOU IS NULL OR NOME_ORDENA IS "
                    "NULL OR CARGO_ORDENA IS NULL OR CPF_ORDENA IS NULL OR NOME_FINAN IS NULL OR "
                    "CARGO_FINAN IS NULL OR CPF_FINAN IS NULL"))
                .toInt(),
            0);
        // Only the logo marked MOSTRA = 'S' is read; its bytes must begin with "BM".
        QVERIFY(
            valor(QStringLiteral("SELECT LOGO FROM LOGO WHERE MOSTRA = 'S'")).toByteArray().startsWith("BM"));
        // The register's digits are what the Quadro 1 run recomputes, and the six-digit journal code
        // finds its name through the join the statements use.
        QCOMPARE(valor(QStringLiteral(
                           "SELECT COUNT(*) FROM RECTAB WHERE CODRENUMERO IS DISTINCT FROM "
                           "CAST(SUBSTRING(CODRE FROM 1 FOR 4) || SUBSTRING(CODRE FROM 6 FOR 2) || "
                           "SUBSTRING(CODRE FROM 9 FOR 2) || SUBSTRING(CODRE FROM 12 FOR 2) AS VARCHAR(13))"))
                     .toInt(),
                 0);
        // The six-digit journal code is padded with four zeros to meet the register: '171806'
        // becomes '1718060000'.
        QCOMPARE(valor(QStringLiteral("SELECT MIN(R.NOMRE) FROM CONDIA_TCE P JOIN RECTAB R ON "
                                      "R.CODRENUMERO = (P.CODRE || '0000') WHERE P.CODRE = '171806'"))
                     .toString(),
                 QStringLiteral("Cota-Parte do ITR"));
        // Amounts are stored to the cent (a fixed opening adjustment of 50,000.00).
        QCOMPARE(valor(QStringLiteral("SELECT CAST(DEBIT * 100 AS BIGINT) FROM CONDIA_TCE WHERE IE = 3 AND "
                                      "BALCO = '111110200' AND DATAE = '2021-01-01'"))
                     .toLongLong(),
                 Q_INT64_C(5000000));
    }

    // Each row is the part of a query after SELECT, plus an inclusive range its single result must
    // fall in.
    void magnitudesPlausiveis_data()
    {
        QTest::addColumn<QString>("soma");
        QTest::addColumn<double>("minimo");
        QTest::addColumn<double>("maximo");
        // Realized revenue is read as credits minus debits on accounts starting 6212, with entry
        // types up to 32.
        const QString realizado =
            QStringLiteral("SUM(P.CREDI - P.DEBIT) FROM CONDIA_TCE P WHERE P.BALCO LIKE "
                           "'6212%' AND P.IE <= 32 AND ");
        QTest::newRow("impostos e transferências")
            << realizado + QStringLiteral("(P.CODRE LIKE '11%' OR P.CODRE "
                                          "LIKE '1718%' OR P.CODRE LIKE "
                                          "'1728%')")
            << 350e6 << 650e6;
        QTest::newRow("FUNDEB recebido")
            << realizado + QStringLiteral("P.CODRE LIKE '1758%'") << 55e6 << 95e6;
        QTest::newRow("retenção ao FUNDEB")
            << QStringLiteral("SUM(P.DEBIT - P.CREDI) FROM CONDIA_TCE P WHERE P.BALCO = '621310100'") << 30e6
            << 60e6;
        QTest::newRow("educação paga")
            << QStringLiteral("SUM(P.CREDI - P.DEBIT) FROM CONDIA_TCE P WHERE P.BALCO = "
                              "'622130400' AND P.CDFUNCAO = 12")
            << 100e6 << 220e6;
    }
    void magnitudesPlausiveis()
    {
        QFETCH(QString, soma);
        QFETCH(double, minimo);
        QFETCH(double, maximo);
        // The row's text is completed into a query here.
        QSqlQuery q = data::ExecutaSql(m_db, QStringLiteral("SELECT ") + soma);
        QVERIFY(q.next());
        const double v = q.value(0).toDouble();
        // A value outside the range is printed with two decimals in the failure message.
        QVERIFY2(v >= minimo && v <= maximo, qPrintable(QString::number(v, 'f', 2)));
    }

    // What the statements select, checked quarter by quarter: each condition must meet journal lines
    // dated inside every quarter (or, for opening entries, somewhere in the year).
    void cobertura_data()
    {
        // cadaTrimestre false means the condition need only meet a line somewhere in 2021.
        QTest::addColumn<QString>("condicao");
        QTest::addColumn<bool>("cadaTrimestre");
        // Here realized revenue spans accounts starting 6212, 62132 and 62139, with entry types up
        // to 32.
        const QString realizado =
            QStringLiteral("(P.BALCO LIKE '6212%' OR P.BALCO LIKE '62132%' OR P.BALCO LIKE "
                           "'62139%') AND P.IE <= 32 AND ");
        QTest::newRow("Q1 impostos") << realizado +
                                            QStringLiteral("(P.CODRE LIKE '11130311%' OR P.CODRE LIKE "
                                                           "'11130341%' OR P.CODRE LIKE '11180111%' OR "
                                                           "P.CODRE LIKE '11180141%' OR P.CODRE LIKE "
                                                           "'11180231%')")
                                     << true;
        QTest::newRow("Q1 dívida ativa")
            << realizado + QStringLiteral("(P.CODRE LIKE '11180113' OR P.CODRE LIKE "
                                          "'11180143%' OR P.CODRE LIKE '11180233%')")
            << true;
        QTest::newRow("Q1 juros e multas")
            << realizado + QStringLiteral("(P.CODRE LIKE '11180112%' OR P.CODRE "
                                          "LIKE '11180114%' OR P.CODRE LIKE "
                                          "'11180232%')")
            << true;
        QTest::newRow("Q1 federais") << realizado + QStringLiteral("(P.CODRE LIKE '171801%' OR P.CODRE LIKE "
                                                                   "'171806%')")
                                     << true;
        QTest::newRow("Q1 estaduais")
            << realizado + QStringLiteral("P.CODRE IN ('17280111','17280121','17280131')") << true;
        QTest::newRow("Q1 deduções da receita")
            << QStringLiteral(
                   "P.BALCO IN ('621320000','621390000') AND P.CODRE LIKE '1%' AND P.CODRE NOT LIKE "
                   "'17180911%'")
            << true;
        QTest::newRow("Q1 parte B retenções")
            << QStringLiteral("P.BALCO = '621310100' AND (P.CODRE LIKE '171801%' "
                              "OR P.CODRE LIKE '171806%' OR P.CODRE IN "
                              "('17280111','17280121','17280131'))")
            << true;
        QTest::newRow("Q1 previsões")
            << QStringLiteral("P.BALCO IN ('521110000','521120101') AND P.IE <= 32") << false;
        QTest::newRow("Q1 previsões atualizadas")
            << QStringLiteral("P.BALCO IN ('521210100','521210301')") << false;
        QTest::newRow("Q2 transferências vinculadas")
            << realizado + kListaL +
                   QStringLiteral(" AND P.VINCODIGO NOT LIKE '000%' AND P.CODRE NOT LIKE '1321%' "
                                  "AND P.FONGRUPO IN ('02','05')")
            << true;
        QTest::newRow("Q2 rendimentos vinculados")
            << realizado +
                   QStringLiteral("P.CODRE LIKE '1321%' AND P.FONGRUPO IN ('01','02','05') AND "
                                  "P.VINGRUPO LIKE '2%' AND P.VINGRUPO NOT LIKE '26%' AND P.VINGRUPO NOT "
                                  "LIKE '27%'")
            << true;
        QTest::newRow("Q2 rendimentos 211/221 (Quadro 6)")
            << realizado + QStringLiteral("P.CODRE LIKE '1321%' AND P.FONGRUPO = '01' AND P.VINGRUPO IN "
                                          "('211','221')")
            << true;
        QTest::newRow("Q2 rendimentos 253 (Quadro 5.1)")
            << realizado + QStringLiteral("P.CODRE LIKE '1321%' AND P.VINGRUPO LIKE '253%'") << true;
        QTest::newRow("Q2 FUNDEB transferências")
            << realizado +
                   QStringLiteral("P.FONGRUPO IN ('02','05') AND (P.CODRE LIKE '17580111%' OR P.CODRE LIKE "
                                  "'17180911%') AND (P.VINGRUPO LIKE '26%' OR P.VINGRUPO LIKE '27%') AND "
                                  "P.VINGRUPO NOT LIKE '263'")
            << true;
        QTest::newRow("Q2 FUNDEB rendimentos")
            << realizado +
                   QStringLiteral("P.FONGRUPO IN ('02','05') AND P.CODRE LIKE '1321%' AND (P.VINGRUPO "
                                  "LIKE '26%' OR P.VINGRUPO LIKE '27%')")
            << true;
        QTest::newRow("complementação VAAF")
            << realizado +
                   QStringLiteral("P.FONGRUPO = '05' AND P.CODRE LIKE '17180911%' AND P.VINCODIGO = '001' "
                                  "AND P.VINGRUPO IN ('261','262')")
            << true;
        QTest::newRow("complementação VAAT")
            << QStringLiteral(
                   "P.BALCO IN ('621320000','621390000') AND P.IE <= 32 AND P.FONGRUPO = '05' AND "
                   "P.CODRE LIKE '17180911%' AND P.VINCODIGO = '002' AND P.VINGRUPO IN ('261','262')")
            << true;

        // Paid education spending: the paid account, entry type 34 left out, derived function 12,
        // and a link group starting with 2 or equal to '312'. Each row appends its own condition.
        const QString pago = QStringLiteral("P.BALCO = '622130400' AND P.IE <> 34 AND ") + kFuncao +
                             QStringLiteral(" = 12 AND (P.VINGRUPO LIKE '2%' OR P.VINGRUPO = '312') AND ");
        QTest::newRow("Q3 subfunções típicas")
            << pago + kSubfuncao + QStringLiteral(" BETWEEN 361 AND 368") << true;
        QTest::newRow("Q3 subfunções atípicas")
            << pago + kSubfuncao + QStringLiteral(" IN (122, 128, 306)") << true;
        QTest::newRow("Q3 funções e categorias só da ficha")
            << pago + QStringLiteral("P.CDFUNCAO IS NULL AND P.CDCATEC IS NULL") << true;
        QTest::newRow("Q5 magistério FUNDEB")
            << pago + QStringLiteral("P.FONGRUPO IN ('02','05') AND P.VINGRUPO = '261' AND ") + kCatec +
                   QStringLiteral(" LIKE '3.1.90.11%'")
            << true;
        QTest::newRow("Q5 aposentadorias e pensões")
            << pago + QStringLiteral("P.VINGRUPO IN ('261','262') AND (") + kCatec +
                   QStringLiteral(" LIKE '3.1.90.01%' OR ") + kCatec + QStringLiteral(" LIKE '3.1.90.03%')")
            << true;
        QTest::newRow("Q5 outros inativos")
            << pago + kCatec + QStringLiteral(" IN ('3.1.90.05.22','3.1.90.91.10')") << true;
        QTest::newRow("Q3 modalidades e categoria excluídas")
            << pago + QStringLiteral("(D.MODALIDADE IN (71, 73, 74) OR ") + kCatec +
                   QStringLiteral(" LIKE '3.3.90.47.12%')")
            << true;
        QTest::newRow("Q5 VAAT em capital")
            << pago + QStringLiteral("P.FONGRUPO = '05' AND P.VINCODIGO = '002' AND ") + kCatec +
                   QStringLiteral(" LIKE '4.4.%'")
            << true;
        QTest::newRow("Q5.1 exercícios anteriores")
            << pago + QStringLiteral("P.FONGRUPO IN ('02','05') AND P.VINGRUPO IN ('251','252')") << true;
        QTest::newRow("Q6 recursos próprios")
            << pago + QStringLiteral("P.FONGRUPO IN ('01','03','04') AND P.VINGRUPO IN ('200','210','220')")
            << true;
        QTest::newRow("Q3 restos a pagar")
            << QStringLiteral("P.BALCO LIKE '8532%' AND P.FICHA_DES IS NULL AND ") + kFuncao +
                   QStringLiteral(" = 12")
            << true;
        QTest::newRow("Q3 dotação inicial e atualizada")
            << QStringLiteral("P.BALCO LIKE '5221%' AND P.BALCO NOT LIKE '52213%' AND ") + kFuncao +
                   QStringLiteral(" = 12")
            << false;

        // The journal's link group is used when present, otherwise the account's.
        const QString link = QStringLiteral(" AND COALESCE(P.VINGRUPO, C.VINGRUPO) LIKE '2%'");
        // Entry types strictly between 3 and 33, so types 3 and below and 33 or above are left
        // out.
        const QString movimento = QStringLiteral(" AND P.IE > 3 AND P.IE < 33") + link;
        QTest::newRow("Q4 caixa") << QStringLiteral("P.BALCO = '111110100'") + movimento << true;
        QTest::newRow("Q4 bancos") << kBancos + movimento << true;
        // Needs bank lines whose link comes only from the account, so the COALESCE fallback is
        // exercised.
        QTest::newRow("Q4 bancos com vínculo só na conta")
            << kBancos + movimento + QStringLiteral(" AND P.VINGRUPO IS NULL") << true;
        QTest::newRow("Q4 poupança") << QStringLiteral("P.BALCO = '111115002'") + movimento << true;
        QTest::newRow("Q4 fundos de aplicação")
            << QStringLiteral("P.BALCO IN ('111115001','111115003','111115004')") + movimento << true;
        QTest::newRow("Q4 outras aplicações") << QStringLiteral("P.BALCO = '111115099'") + movimento << true;
        QTest::newRow("Q4 fontes do exercício")
            << QStringLiteral(
                   "P.BALCO = '821110100' AND P.FONGRUPO IN ('01','02','03','04','05','07','08') AND "
                   "P.IE >= 2 AND P.IE < 33 AND P.VINGRUPO LIKE '2%'")
            << true;
        QTest::newRow("Q4 fontes de exercícios anteriores")
            << QStringLiteral("P.BALCO = '821110200' AND P.FONGRUPO LIKE '9%' AND P.IE >= 2 AND P.IE < 33") +
                   link
            << true;
        QTest::newRow("Q4 saldos anteriores de bancos")
            << QStringLiteral("P.BALCO LIKE '11111%' AND P.IE <= 3") + link << false;
        QTest::newRow("Q4 saldos anteriores de fontes")
            << QStringLiteral("P.BALCO LIKE '8211102%' AND P.IE < 2") + link << false;
        QTest::newRow("Q5.1 saldo de exercícios anteriores")
            << QStringLiteral("P.BALCO LIKE '89211%' AND P.CDFUNCAO = 12 AND P.IE <= 3 AND P.DATAE <= "
                              "'31.01.2021' AND P.VINGRUPO LIKE '25%'")
            << false;
        QTest::newRow("Q8 repasses")
            << kBancos +
                   QStringLiteral(" AND P.DEBIT > 0 AND P.IE > 3 AND P.IE < 33 AND COALESCE(C.VINGRUPO, "
                                  "P.VINGRUPO) LIKE '2%'")
            << true;
        QTest::newRow("contas a completar")
            << QStringLiteral(
                   "P.CONTA IS NULL AND P.CONTA_XML IS NOT NULL AND COALESCE(T.INCORPORADO,'N') = 'N'")
            << false;
        QTest::newRow("encerramento fora dos limites") << QStringLiteral("P.IE IN (33, 34)") << false;
    }
    // Yearly rows need one match over the whole year; the others need one in each quarter.
    void cobertura()
    {
        QFETCH(QString, condicao);
        QFETCH(bool, cadaTrimestre);
        if (!cadaTrimestre) {
            QVERIFY(conta(m_db, condicao, QDate(2021, 1, 1), QDate(2021, 12, 31)) > 0);
            return;
        }
        for (int t = 0; t < 4; ++t) {
            // t runs from 0 to 3, so quarters start in January, April, July and October. For t =
            // 1, de is 1 April and the end is 1 July minus a day, 30 June.
            const QDate de(2021, 3 * t + 1, 1);
            const qint64 n = conta(m_db, condicao, de, de.addMonths(3).addDays(-1));
            QVERIFY2(n > 0, qPrintable(QStringLiteral("trimestre %1: %2 linhas").arg(t + 1).arg(n)));
        }
    }

    // Committed >= liquidated >= paid for every allocation at every quarter's end, as the statements
    // read them (entry type 34 excluded).
    void execucaoCoerente()
    {
        // Totals are cumulative from the start of the year up to each quarter's end, so a later
        // correction cannot hide an earlier quarter's imbalance.
        for (int t = 1; t <= 4; ++t) {
            // The last day of month 3t: for t = 1, 1 March plus a month is 1 April, less a day
            // gives 31 March.
            const QDate fim = QDate(2021, 3 * t, 1).addMonths(1).addDays(-1);
            // E sums every account starting 62213, L two of them and G one. Per allocation the
            // test requires E >= L >= G >= 0. Lines without an allocation are left out.
            QSqlQuery q = data::ExecutaSql(
                m_db,
                QStringLiteral(
                    "SELECT COUNT(*) FROM (SELECT P.FICHA_DES, "
                    "SUM(CASE WHEN P.BALCO LIKE '62213%' THEN P.CREDI - P.DEBIT ELSE 0 END) AS E, "
                    "SUM(CASE WHEN P.BALCO IN ('622130300','622130400') THEN P.CREDI - P.DEBIT ELSE 0 "
                    "END) AS L, SUM(CASE WHEN P.BALCO = '622130400' THEN P.CREDI - P.DEBIT ELSE 0 END) "
                    "AS G FROM CONDIA_TCE P WHERE P.IE <> 34 AND P.FICHA_DES IS NOT NULL AND "
                    "P.DATAE <= ? GROUP BY P.FICHA_DES) X WHERE NOT (X.E >= X.L AND X.L >= X.G AND "
                    "X.G >= 0)"),
                {QDateTime(fim, QTime(0, 0))});
            QVERIFY(q.next());
            // The count is of allocations breaking the order, so zero means every allocation holds
            // it.
            QCOMPARE(q.value(0).toInt(), 0);
        }
    }
};

// Runs with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestDemo)
#include "test_demo.moc"
