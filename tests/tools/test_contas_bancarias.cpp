// The bank account completion on real databases: which register row fills which journal line, the
// journal lock around it, a failure in the middle, and (server mode) a killed process and two
// workstations completing at once.

#include "Conexoes.h"
#include "ContasBancarias.h"
#include "Erro.h"
#include "InstalacaoTeste.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <memory>

#include <csignal>

using namespace lumedra;
using namespace lumedra::data;
using namespace lumedra::tools;
using namespace Qt::StringLiterals;

namespace {

QVariant valor(const QSqlDatabase &db, const QString &sql, const QVariantList &parametros = {})
{
    QSqlQuery q = ExecutaSql(db, sql, parametros);
    return q.next() ? q.value(0) : QVariant();
}

// The journal lock of every entity, "EMPRESA=TRAVADIARIO/BKP_TRAVADIARIO", to compare before and after.
QStringList travas(const QSqlDatabase &db)
{
    QStringList r;
    QSqlQuery q =
        ExecutaSql(db, u"SELECT EMPRESA, TRAVADIARIO, BKP_TRAVADIARIO FROM TABEMPRESA ORDER BY 1"_s);
    while (q.next())
        r << u"%1=%2/%3"_s.arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    return r;
}

// CONTA of every journal line by its number (kept in IE), "null" for none.
QStringList contas(const QSqlDatabase &db)
{
    QStringList r;
    QSqlQuery q = ExecutaSql(db, u"SELECT IE, CONTA FROM CONDIA_TCE ORDER BY IE"_s);
    while (q.next())
        r << u"%1:%2"_s.arg(q.value(0).toString(), q.value(1).isNull() ? u"null"_s : q.value(1).toString());
    return r;
}

void entidade(const QSqlDatabase &db, int empresa, const QVariant &trava, const QString &incorporado = u"N"_s)
{
    ExecutaSql(db,
               u"INSERT INTO TABEMPRESA (EMPRESA, NOME, INCORPORADO, TRAVADIARIO, BKP_TRAVADIARIO) "
               "VALUES (?, ?, ?, ?, '2000-01-01')"_s,
               {empresa, u"ENTIDADE %1"_s.arg(empresa), incorporado, trava});
}

void registro(const QSqlDatabase &db, const QString &conta, const QVariant &xml, const QVariant &dv)
{
    ExecutaSql(db, u"INSERT INTO DESCON (CONTA, CONTA_XML, DV_CONTA_XML) VALUES (?, ?, ?)"_s,
               {conta, xml, dv});
}

void linha(const QSqlDatabase &db, int numero, int ug, const QVariant &xml, const QVariant &dv,
           const QVariant &conta = {})
{
    ExecutaSql(db, u"INSERT INTO CONDIA_TCE (IE, UG, CONTA_XML, DVCONTA_XML, CONTA) VALUES (?, ?, ?, ?, ?)"_s,
               {numero, ug, xml, dv, conta});
}

// `quantidade` lines per account "10", "11", ... (check digit "1") of entity 1, numbered from 1.
void diarioGrande(const QSqlDatabase &db, int contas, int quantidade)
{
    for (int c = 0; c < contas; ++c)
        registro(db, u"C%1"_s.arg(c, 2, 10, QLatin1Char('0')), QString::number(10 + c), u"1"_s);
    // Run unprepared: the block's ":I" would otherwise be taken for a named parameter.
    QSqlQuery q(db);
    const QString bloco = u"EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                          "INSERT INTO CONDIA_TCE (IE, UG, CONTA_XML, DVCONTA_XML) VALUES (:I + 1, 1, "
                          "10 + MOD(:I, %2), '1'); I = I + 1; END END"_s.arg(contas * quantidade)
                              .arg(contas);
    QVERIFY2(q.exec(bloco), qPrintable(q.lastError().text()));
}

struct Processo
{
    std::unique_ptr<QProcess> p = std::make_unique<QProcess>();
    void inicia(const QString &ini)
    {
        p->start(QStringLiteral(LUMEDRA_EXE), {u"contas-bancarias"_s, u"--ini"_s, ini});
    }
};

// True once `quantidade` statements of other connections whose text holds `trecho` are running
// (here: waiting for a lock), as the server's monitoring tables show them.
bool esperaComandos(const QSqlDatabase &db, const QString &trecho, int quantidade)
{
    for (int i = 0; i < 600; ++i) {
        const int n =
            valor(db,
                  u"SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE = 1 AND MON$ATTACHMENT_ID <> "
                  "CURRENT_CONNECTION AND MON$SQL_TEXT CONTAINING ?"_s,
                  {trecho})
                .toInt();
        if (n >= quantidade)
            return true;
        QTest::qWait(100);
    }
    return false;
}

} // namespace

class TestContasBancarias : public QObject
{
    Q_OBJECT

    std::unique_ptr<teste::InstalacaoTeste> m_inst;
    QSqlDatabase m_db;

    void abre(teste::InstalacaoTeste *inst)
    {
        m_inst.reset(inst);
        m_db = AbreConexaoExercicio(u"teste.contas"_s);
    }
    void fecha()
    {
        m_db = QSqlDatabase();
        FechaConexao(u"teste.contas"_s);
        m_inst.reset();
    }
    // An installation on the test server, or a skip when there is none.
    bool abreNoServidor()
    {
        const QString servidor = qEnvironmentVariable("LUMEDRA_TEST_SERVER");
        if (servidor.isEmpty())
            return false;
        auto *inst = new teste::InstalacaoTeste();
        inst->permiteServidor();
        inst->usaServidor(servidor);
        abre(inst);
        return true;
    }

private slots:
    void cleanup() { fecha(); }

    void numeroEDigito_data()
    {
        QTest::addColumn<QString>("conta");
        QTest::addColumn<QString>("contaXml");
        QTest::addColumn<QString>("dv");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("digito");
        QTest::newRow("do arquivo importado") << u"A1"_s << u"0012345"_s << u"6"_s << u"0012345"_s << u"6"_s;
        QTest::newRow("importado sem digito")
            << u"A1"_s << u"0012345"_s << u" "_s << u"0012345"_s << QString();
        QTest::newRow("do codigo com pontuacao")
            << u"12.345-6"_s << QString() << u"9"_s << u"12345"_s << u"6"_s;
        QTest::newRow("digito letra, em maiuscula")
            << u"4471x"_s << u"  "_s << QString() << u"4471"_s << u"X"_s;
        // The code is taken untrimmed: its last character is the blank.
        QTest::newRow("branco no fim do codigo")
            << u"12345-6 "_s << QString() << QString() << u"123456"_s << QString();
        QTest::newRow("codigo em branco") << u"   "_s << u"100"_s << u"1"_s << QString() << QString();
    }
    void numeroEDigito()
    {
        QFETCH(QString, conta);
        QFETCH(QString, contaXml);
        QFETCH(QString, dv);
        QFETCH(QString, numero);
        QFETCH(QString, digito);
        const ContaXml r = ContaXMLDescon(conta, contaXml, dv);
        QCOMPARE(r.numero, numero);
        QCOMPARE(r.digito, digito);
    }

    void completaPeloRegistro()
    {
        abre(new teste::InstalacaoTeste());
        entidade(m_db, 1, u"2021-03-31"_s);
        entidade(m_db, 2, QVariant(), u"S"_s); // incorporated, unlocked
        // Two rows with the same imported number: the code that sorts first wins.
        registro(m_db, u"B2"_s, u"100"_s, u"1"_s);
        registro(m_db, u"A1"_s, u"100"_s, u"1"_s);
        registro(m_db, u"12.345-6"_s, QVariant(), QVariant());
        // A row without a code would write an empty code into lines with empty imported values.
        registro(m_db, u" "_s, QVariant(), QVariant());
        // No check digit in the register: lines whose digit is an empty text match, null ones do not.
        registro(m_db, u"D4"_s, u"777"_s, QVariant());
        linha(m_db, 1, 1, u"100"_s, u"1"_s);
        linha(m_db, 2, 1, u"12345"_s, u"6"_s);
        linha(m_db, 3, 1, u"100"_s, QVariant()); // a null check digit never matches
        linha(m_db, 4, 1, u""_s, u""_s);
        linha(m_db, 5, 1, u"100"_s, u"1"_s, u"Z9"_s); // already completed: kept
        linha(m_db, 6, 2, u"100"_s, u"1"_s);          // incorporated entity: not counted, but completed
        linha(m_db, 7, 1, u"777"_s, u""_s);
        linha(m_db, 8, 1, u"777"_s, QVariant());
        const QStringList travasAntes = travas(m_db);

        // Counted are the lines a register row completes (1, 2 and 7): not those of null digits (3, 8),
        // nor the empty imported values no row gives (4), nor the incorporated entity's (6).
        QCOMPARE(ContaLinhasSemContaBancaria(m_db), 3);
        QCOMPARE(ACERTA_CONTAS_BANCARIA(m_db), 4);
        QCOMPARE(contas(m_db), (QStringList{u"1:A1"_s, u"2:12.345-6"_s, u"3:null"_s, u"4:null"_s, u"5:Z9"_s,
                                            u"6:A1"_s, u"7:D4"_s, u"8:null"_s}));
        // The lock is back, and its copy holds it as the suite's other modules expect.
        QCOMPARE(travas(m_db), (QStringList{u"1=2021-03-31/2021-03-31"_s, u"2=/"_s}));
        QCOMPARE(travasAntes.first(), u"1=2021-03-31/2000-01-01"_s);
        QCOMPARE(ACERTA_CONTAS_BANCARIA(m_db), 0);
        // What is left, no row can complete: the completion would run for nothing.
        QCOMPARE(ContaLinhasSemContaBancaria(m_db), 0);
    }

    void contagemIgnoraIncorporadas()
    {
        abre(new teste::InstalacaoTeste());
        entidade(m_db, 2, QVariant(), u"S"_s);
        registro(m_db, u"A1"_s, u"100 "_s, u"1"_s); // compared as the database does: trailing blanks aside
        linha(m_db, 1, 2, u"100"_s, u"1"_s);
        linha(m_db, 2, 7, u"100"_s, u"1"_s, u"A1"_s); // entity not in TABEMPRESA, but has its code
        QCOMPARE(ContaLinhasSemContaBancaria(m_db), 0);
        linha(m_db, 3, 7, u"100"_s, u"1"_s); // entity not in TABEMPRESA: not incorporated
        QCOMPARE(ContaLinhasSemContaBancaria(m_db), 1);
    }

    // A statement refused in the middle leaves the lock and the journal exactly as they were.
    void falhaDesfazTudo()
    {
        abre(new teste::InstalacaoTeste());
        entidade(m_db, 1, u"2021-06-30"_s);
        entidade(m_db, 2, QVariant());
        diarioGrande(m_db, 4, 3);
        const QStringList travasAntes = travas(m_db);
        const QStringList contasAntes = contas(m_db);
        ExecutaSql(m_db, u"CREATE SEQUENCE G_TESTE_CONTAS"_s);
        ExecutaSql(m_db, u"CREATE EXCEPTION E_TESTE_CONTAS 'conta recusada'"_s);
        // The third account's update is refused, after two have completed their lines.
        ExecutaSql(m_db, u"CREATE TRIGGER T_TESTE_CONTAS FOR CONDIA_TCE BEFORE UPDATE AS "
                         "BEGIN IF (NEW.CONTA = 'C02') THEN EXCEPTION E_TESTE_CONTAS; END"_s);
        try {
            ACERTA_CONTAS_BANCARIA(m_db);
            QFAIL("o acerto recusado passou sem erro");
        } catch (const Erro &e) {
            QVERIFY2(e.mensagem().contains(u"conta recusada"_s), qPrintable(e.mensagem()));
        }
        QCOMPARE(travas(m_db), travasAntes);
        QCOMPARE(contas(m_db), contasAntes);
        // Nothing is left half-done on the connection: the next completion runs whole.
        ExecutaSql(m_db, u"DROP TRIGGER T_TESTE_CONTAS"_s);
        QCOMPARE(ACERTA_CONTAS_BANCARIA(m_db), 12);
    }

    // A row another connection keeps locked is waited for a bounded time; then the error names the
    // table and nothing is changed.
    void esperaLimitadaPorBloqueio_data()
    {
        QTest::addColumn<QString>("bloqueio");
        QTest::addColumn<QString>("tabela");
        QTest::newRow("entidade") << u"UPDATE TABEMPRESA SET NOME = NOME WHERE EMPRESA = 2"_s
                                  << u"TABEMPRESA"_s;
        QTest::newRow("lancamento") << u"UPDATE CONDIA_TCE SET IE = IE WHERE IE = 7"_s << u"CONDIA_TCE"_s;
    }
    void esperaLimitadaPorBloqueio()
    {
        QFETCH(QString, bloqueio);
        QFETCH(QString, tabela);
        abre(new teste::InstalacaoTeste());
        entidade(m_db, 1, u"2021-06-30"_s);
        entidade(m_db, 2, QVariant());
        diarioGrande(m_db, 3, 4);
        const QStringList travasAntes = travas(m_db), contasAntes = contas(m_db);

        QSqlDatabase outra = AbreConexaoExercicio(u"teste.contas.outra"_s);
        QVERIFY(outra.transaction());
        ExecutaSql(outra, bloqueio);
        QElapsedTimer relogio;
        relogio.start();
        QString mensagem;
        try {
            ACERTA_CONTAS_BANCARIA(m_db, 1);
        } catch (const Erro &e) {
            mensagem = e.mensagem();
        }
        const qint64 decorrido = relogio.elapsed();
        outra.rollback();
        outra = QSqlDatabase();
        FechaConexao(u"teste.contas.outra"_s);
        QVERIFY2(mensagem.contains(u"A tabela %1 está bloqueada por outra conexão"_s.arg(tabela)),
                 qPrintable(mensagem));
        QVERIFY2(decorrido < 20000, qPrintable(QString::number(decorrido)));
        QCOMPARE(travas(m_db), travasAntes);
        QCOMPARE(contas(m_db), contasAntes);
        // Once the other connection lets go, the completion runs whole.
        QCOMPARE(ACERTA_CONTAS_BANCARIA(m_db, 1), 12);
    }

    // A signal that comes after the commit finds the completion done: status 0 and its count, as if
    // the run had ended by itself.
    void sinalDepoisDoCommit_data()
    {
        QTest::addColumn<int>("sinal");
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGTERM") << int(SIGTERM);
    }
    void sinalDepoisDoCommit()
    {
        QFETCH(int, sinal);
        abre(new teste::InstalacaoTeste());
        entidade(m_db, 1, u"2021-06-30"_s);
        diarioGrande(m_db, 2, 5);
        // The embedded database opens in one process at a time: the command gets it alone.
        m_db = QSqlDatabase();
        FechaConexao(u"teste.contas"_s);

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"LUMEDRA_TESTE_PAUSA_APOS_CONFIRMAR"_s, u"30000"_s);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(LUMEDRA_EXE), {u"contas-bancarias"_s, u"--ini"_s, m_inst->caminhoIni()});
        QByteArray erros;
        for (int i = 0; i < 600 && !erros.contains("Confirmado."); ++i) {
            p.waitForReadyRead(100);
            erros += p.readAllStandardError();
        }
        QVERIFY2(erros.contains("Confirmado."), erros.constData());
        ::kill(pid_t(p.processId()), sinal);
        QVERIFY(p.waitForFinished(30000));
        erros += p.readAllStandardError();
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == 0 && !erros.contains("Interrompido"), erros.constData());
        QCOMPARE(p.readAllStandardOutput(), QByteArray("10\n"));

        m_db = AbreConexaoExercicio(u"teste.contas"_s);
        QCOMPARE(ContaLinhasSemContaBancaria(m_db), 0);
    }

    void linhaDeComando_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("status");
        QTest::newRow("ini inexistente")
            << QStringList{u"--ini"_s, u"/tmp/nao-existe-lumedra/VELK.INI"_s} << 4;
        QTest::newRow("opcao desconhecida") << QStringList{u"--de"_s, u"01/01/2021"_s} << 2;
        QTest::newRow("argumento a mais") << QStringList{u"sobra"_s} << 2;
        QTest::newRow("espera zero") << QStringList{u"--espera"_s, u"0"_s} << 2;
        QTest::newRow("espera sem numero") << QStringList{u"--espera"_s, u"muito"_s} << 2;
    }
    void linhaDeComando()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(int, status);
        QProcess p;
        p.start(QStringLiteral(LUMEDRA_EXE), QStringList{u"contas-bancarias"_s} + argumentos);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), status);
        QVERIFY(!p.readAllStandardError().isEmpty());
    }

    // A workstation killed or interrupted in the middle of the completion leaves every entity's
    // journal locked as before and no line changed: the server rolls the transaction back.
    void servidorProcessoInterrompido_data()
    {
        QTest::addColumn<bool>("mata");
        QTest::newRow("SIGKILL") << true;
        QTest::newRow("SIGTERM") << false;
    }
    void servidorProcessoInterrompido()
    {
        QFETCH(bool, mata);
        if (!abreNoServidor())
            QSKIP("LUMEDRA_TEST_SERVER não definido: sem servidor Firebird para o modo servidor.");
        entidade(m_db, 1, u"2021-06-30"_s);
        entidade(m_db, 2, u"2021-05-31"_s);
        diarioGrande(m_db, 10, 5000);
        const QStringList travasAntes = travas(m_db);
        const int semConta = ContaLinhasSemContaBancaria(m_db);
        QCOMPARE(semConta, 50000);

        // Another workstation holds one line of the last account: the completion waits there, with
        // the lock cleared and nine accounts' lines filled inside its transaction.
        QSqlDatabase outra = AbreConexaoExercicio(u"teste.contas.outra"_s);
        QVERIFY(outra.transaction());
        ExecutaSql(outra, u"UPDATE CONDIA_TCE SET IE = IE WHERE IE = 10"_s);
        Processo lumedra;
        lumedra.inicia(m_inst->caminhoIni());
        const bool esperando = esperaComandos(m_db, u"CONDIA_TCE SET CONTA"_s, 1);
        if (mata)
            lumedra.p->kill();
        else
            lumedra.p->terminate();
        QVERIFY(lumedra.p->waitForFinished(30000));
        outra.rollback();
        outra = QSqlDatabase();
        FechaConexao(u"teste.contas.outra"_s);
        QVERIFY(esperando);
        if (mata) {
            QCOMPARE(lumedra.p->exitStatus(), QProcess::CrashExit);
        } else {
            QCOMPARE(lumedra.p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(lumedra.p->exitCode(), 143);
        }

        QCOMPARE(travas(m_db), travasAntes);
        QCOMPARE(ContaLinhasSemContaBancaria(m_db), semConta);
    }

    // Two workstations completing at once: the second waits for the first, then finds nothing to do.
    void servidorDuasEstacoes()
    {
        if (!abreNoServidor())
            QSKIP("LUMEDRA_TEST_SERVER não definido: sem servidor Firebird para o modo servidor.");
        entidade(m_db, 1, u"2021-06-30"_s);
        entidade(m_db, 2, QVariant());
        diarioGrande(m_db, 5, 200);
        const QStringList travasAntes = travas(m_db);

        // Both are held at their first statement until a third workstation lets go of an entity.
        QSqlDatabase outra = AbreConexaoExercicio(u"teste.contas.outra"_s);
        QVERIFY(outra.transaction());
        ExecutaSql(outra, u"UPDATE TABEMPRESA SET NOME = NOME WHERE EMPRESA = 1"_s);
        Processo a, b;
        a.inicia(m_inst->caminhoIni());
        b.inicia(m_inst->caminhoIni());
        const bool esperando = esperaComandos(m_db, u"BKP_TRAVADIARIO = TRAVADIARIO"_s, 2);
        outra.rollback();
        outra = QSqlDatabase();
        FechaConexao(u"teste.contas.outra"_s);
        QVERIFY(esperando);
        QVERIFY(a.p->waitForFinished(120000));
        QVERIFY(b.p->waitForFinished(120000));
        const QByteArray errosA = a.p->readAllStandardError(), errosB = b.p->readAllStandardError();
        QVERIFY2(a.p->exitCode() == 0 && b.p->exitCode() == 0, (errosA + errosB).constData());
        const QList<int> feitas = {a.p->readAllStandardOutput().trimmed().toInt(),
                                   b.p->readAllStandardOutput().trimmed().toInt()};
        QCOMPARE(feitas[0] + feitas[1], 1000);
        QVERIFY(feitas.contains(0));

        QCOMPARE(travas(m_db), (QStringList{u"1=2021-06-30/2021-06-30"_s, u"2=/"_s}));
        QCOMPARE(travasAntes.size(), 2);
        QCOMPARE(ContaLinhasSemContaBancaria(m_db), 0);
        QCOMPARE(
            valor(
                m_db,
                u"SELECT COUNT(*) FROM CONDIA_TCE WHERE CONTA = 'C0' || SUBSTRING(CONTA_XML FROM 2 FOR 1)"_s)
                .toInt(),
            1000);
    }
};

QTEST_GUILESS_MAIN(TestContasBancarias)
#include "test_contas_bancarias.moc"
