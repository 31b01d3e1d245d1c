// The suite's database through real Firebird: the schema, connections (embedded and server), the
// file test with its reasons, the main data module and the registry object TCadCli.

#include "ArquivoIni.h"
#include "CaminhoSistema.h"
#include "Conexoes.h"
#include "Credenciais.h"
#include "Erro.h"
#include "Esquema.h"
#include "InstalacaoTeste.h"
#include "TCadCli.h"
#include "Tdm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlField>
#include <QSqlRecord>
#include <QTest>
#include <memory>

using namespace lumedra;
using namespace lumedra::data;
using namespace Qt::StringLiterals;

namespace {

// Runs the statement through ExecutaSql and returns the first column of the first row, or an
// invalid QVariant when the result has no rows, so callers can test isNull() or convert directly.
QVariant valor(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q = ExecutaSql(db, sql);
    return q.next() ? q.value(0) : QVariant();
}

// Reads the session context variable _DB, which the tests expect to hold the database number last
// chosen for the registry, such as "3" or "-1"; an unset variable comes back NULL and so converts
// to an empty string.
QString contexto(const QSqlDatabase &db)
{
    return valor(db, u"SELECT RDB$GET_CONTEXT('USER_SESSION', '_DB') FROM RDB$DATABASE"_s).toString();
}

// Holds a database file open in another process, as a second program on the same machine would.
class OutroPrograma
{
public:
    // Starts isql quietly under the suite's user and waits until a query on the file has printed
    // ABERTO, so the file is really attached before the constructor returns; if isql never starts,
    // or output stops for 10 seconds, it returns anyway and rodando() is what the test checks.
    explicit OutroPrograma(const QString &caminho)
    {
        m_isql.start(u"isql-fb"_s, {u"-q"_s, u"-user"_s, credenciaisBanco().usuario, caminho});
        if (!m_isql.waitForStarted())
            return;
        m_isql.write("SELECT 'ABERTO' FROM RDB$DATABASE;\n");
        while (!m_isql.readAllStandardOutput().contains("ABERTO") && m_isql.waitForReadyRead(10000)) {
        }
    }
    // Closing stdin is what lets isql finish and detach from the file; kill is only the fallback
    // when it has not ended within 10 seconds.
    ~OutroPrograma()
    {
        m_isql.closeWriteChannel(); // isql ends at the end of its input
        if (!m_isql.waitForFinished(10000))
            m_isql.kill();
    }
    bool rodando() const { return m_isql.state() == QProcess::Running; }

private:
    QProcess m_isql;
};

} // namespace

// Shares one installation and one open connection, named teste.principal, across all test
// functions; tests that need a different setup build their own InstalacaoTeste locally.
class TestBanco : public QObject
{
    Q_OBJECT

    std::unique_ptr<teste::InstalacaoTeste> m_inst;
    QSqlDatabase m_db;

    // Empties the three tables the registry reads, so each registry test sees only the rows it
    // inserts itself.
    void limpaRegistro()
    {
        ExecutaSql(m_db, u"DELETE FROM CADCLI"_s);
        ExecutaSql(m_db, u"DELETE FROM VERSAO"_s);
        ExecutaSql(m_db, u"DELETE FROM TABEMPRESA"_s);
    }
    // Inserts a complete registry row whose CNPJ and CHAVE are derived from the database number:
    // db 3 gives "00.000.000/0001-3" and "CH3". MEXER, EST, CID and ENDERE are the values later
    // read back as Exercicio, Estado, CIDADE and ENDERECO.
    void insereCadcli(int db, const QString &nome, int empresa)
    {
        ExecutaSql(
            m_db,
            u"INSERT INTO CADCLI (DB, CLNT1, MEXER, EST, CGC, SEMXML, CICLO_PPA, CONTROLE_RESERVA, CID, "
            "ENDERE, PCASP, CIDADE_IBGE, EMPRESA, CHAVE) VALUES (?, ?, '2021', 'SP', ?, 'S', 2022, 'N', "
            "'Cidade', 'Rua 1', 'S', '3550308', ?, ?)"_s,
            {db, nome, u"00.000.000/0001-%1"_s.arg(db), empresa, u"CH%1"_s.arg(db)});
    }

private slots:
    void initTestCase()
    {
        m_inst = std::make_unique<teste::InstalacaoTeste>();
        // The connection is opened once and stays open for the whole run, so the other connections
        // each test opens sit beside it.
        m_db = AbreConexaoExercicio(u"teste.principal"_s);
    }

    void cleanupTestCase()
    {
        // The test's copy of the handle is released before FechaConexao, so no QSqlDatabase still
        // refers to the connection when it is closed and removed.
        m_db = QSqlDatabase();
        FechaConexao(u"teste.principal"_s);
        m_inst.reset();
    }

    // Several tests construct other installations; calling ativa before every test makes m_inst's
    // setup the one in effect again.
    void init() { m_inst->ativa(); }

    void esquema_tem_o_que_o_programa_le()
    {
        const QSqlRecord cadcli = m_db.record(u"CADCLI"_s);
        QCOMPARE(cadcli.count(), 192); // the registry's 191 columns and DB
        QCOMPARE(cadcli.field(u"TRAVA"_s).metaType().id(), int(QMetaType::QDate));
        QCOMPARE(cadcli.field(u"STATUS_USER"_s).metaType().id(), int(QMetaType::QDateTime));
        QCOMPARE(cadcli.field(u"ENDERE"_s).length(), 200);
        QCOMPARE(m_db.record(u"TABEMPRESA"_s).count(), 22);
        // The two tables spell the check-digit column differently, and each spelling is checked
        // against its own table.
        QVERIFY(m_db.record(u"CONDIA_TCE"_s).contains(u"DVCONTA_XML"_s));
        QVERIFY(m_db.record(u"DESCON"_s).contains(u"DV_CONTA_XML"_s));
        QCOMPARE(valor(m_db, u"SELECT CURRENT_USER FROM RDB$DATABASE"_s).toString(),
                 credenciaisBanco().usuario);
        QCOMPARE(valor(m_db, u"SELECT RDB$CHARACTER_SET_NAME FROM RDB$DATABASE"_s).toString().trimmed(),
                 u"WIN1252"_s);
        // Checks the database's page size, read from the monitoring table MON$DATABASE.
        QCOMPARE(valor(m_db, u"SELECT MON$PAGE_SIZE FROM MON$DATABASE"_s).toInt(), 16384);
        QCOMPARE(valor(m_db, u"SELECT RDB$OWNER_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'CADCLI'"_s)
                     .toString()
                     .trimmed(),
                 credenciaisBanco().usuario);
    }

    void esquema_serve_as_consultas_dos_quadros()
    {
        // An expense line without function takes the allocation's, then the commitment's; amounts are exact.
        ExecutaSql(m_db, u"INSERT INTO DESDIS (FICHA, FUNCAO, SUBFUNCAO) VALUES (1, NULL, 361)"_s);
        ExecutaSql(m_db,
                   u"INSERT INTO DESPES (PKEMP, CATEC, CFPRO_ANT) VALUES (10, '3.3.90.39', '12.361.0001')"_s);
        ExecutaSql(m_db, u"INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.3.90.39', 'EDUCAÇÃO')"_s);
        // The credits are bound as strings, not doubles, so 0.10 + 0.20 + 1234567890.35 reaches
        // the database exactly and must sum to 1234567890.65 with no binary rounding.
        for (const char *v : {"0.10", "0.20", "1234567890.35"})
            ExecutaSql(m_db,
                       u"INSERT INTO CONDIA_TCE (BALCO, DATAE, DEBIT, CREDI, IE, FICHA_DES, PKEMP, FONGRUPO) "
                       "VALUES ('622130400', '2021-03-31', 0, ?, 5, 1, 10, '01')"_s,
                       {QString::fromLatin1(v)});
        QSqlQuery q = ExecutaSql(
            m_db,
            u"SELECT COALESCE(P.CDFUNCAO, D.FUNCAO, SUBSTRING(E.CFPRO_ANT FROM 1 FOR 2)) AS FUNCAO, T.NOME, "
            "CAST(COALESCE(SUM(P.CREDI)-SUM(P.DEBIT),0) AS NUMERIC(14,2)) AS EMPENHADO "
            "FROM CONDIA_TCE P LEFT JOIN DESDIS D ON D.FICHA = P.FICHA_DES "
            "LEFT JOIN DESPES E ON E.PKEMP = P.PKEMP "
            "LEFT JOIN TABCATEC T ON T.CATEC = COALESCE(P.CDCATEC, E.CATEC, D.CATEC, E.CATEC_ANT) "
            "WHERE (P.BALCO LIKE '6221%') AND (P.DATAE <= '31.03.2021') "
            "AND (COALESCE(P.CDFUNCAO, D.FUNCAO, SUBSTRING(E.CFPRO_ANT FROM 1 FOR 2)) = 12) GROUP BY 1, 2"_s);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), u"12"_s);
        QCOMPARE(q.value(1).toString(), u"EDUCAÇÃO"_s);
        QCOMPARE(q.value(2).toDouble(), 1234567890.65);
        // Only the CONDIA_TCE rows are removed; the DESDIS, DESPES and TABCATEC rows inserted
        // above stay in the shared database.
        ExecutaSql(m_db, u"DELETE FROM CONDIA_TCE"_s);
    }

    void esquema_cria_so_arquivo_novo()
    {
        const QString existente = m_inst->caminhoBanco();
        try {
            // CriaBancoDados must refuse a path that already holds a database, throwing Erro
            // rather than overwriting it.
            Esquema::CriaBancoDados(existente);
            QFAIL("recriou uma base existente");
        } catch (const Erro &e) {
            QVERIFY(e.mensagem().contains(u"já existe"_s));
        }
        // The procedure body contains its own statements, so the DDL list must keep it as one
        // command from CREATE PROCEDURE through its final END.
        const QStringList comandos = Esquema::ComandosDDL();
        QVERIFY(comandos.last().startsWith(u"CREATE PROCEDURE SET_CONTEXTO"_s));
        QVERIFY(comandos.last().endsWith(u"END"_s));
    }

    void testaBaseDados_data()
    {
        QTest::addColumn<QString>("arquivo"); // written into ARQ2021 as VELK2021.FDB ("" = the real one)
        QTest::addColumn<bool>("abre");
        QTest::addColumn<QString>("motivo");
        // An empty file name means the installation's real VELK2021.FDB is tested; with an empty
        // reason, razao.contains("") always holds.
        QTest::newRow("base valida") << QString() << true << QString();
        QTest::newRow("arquivo ausente") << u"ausente"_s << false << u"não existe"_s;
        QTest::newRow("nao e base Firebird") << u"lixo"_s << false << u"não é uma base de dados Firebird"_s;
        QTest::newRow("arquivo pequeno demais")
            << u"curto"_s << false << u"não é uma base de dados Firebird"_s;
        QTest::newRow("aberta por outro programa") << u"travada"_s << false << u"use o modo servidor"_s;
    }

    // Each failing row builds a second 2021 installation whose file is missing, filled with junk,
    // one byte long, or held open by isql. TestaBaseDados must then return false with the expected
    // reason. Tdm and AbreConexaoExercicio must then both fail the same way.
    void testaBaseDados()
    {
        QFETCH(QString, arquivo);
        QFETCH(bool, abre);
        QFETCH(QString, motivo);
        std::unique_ptr<teste::InstalacaoTeste> outra;
        std::unique_ptr<OutroPrograma> outroPrograma;
        if (!arquivo.isEmpty()) {
            // The second argument is true only for the held-open case.
            outra = std::make_unique<teste::InstalacaoTeste>(u"2021"_s, arquivo == u"travada");
            if (arquivo == u"lixo" || arquivo == u"curto") {
                // The directory of the new installation's database may not exist yet, so it is
                // created before the file is written.
                QDir().mkpath(QFileInfo(outra->caminhoBanco()).absolutePath());
                QFile f(outra->caminhoBanco());
                QVERIFY(f.open(QIODevice::WriteOnly));
                // Junk is 64 KiB of 'x' and the short file one byte; both must be rejected with
                // the same "not a Firebird database" reason. The QFile closes at the end of this
                // block, before TestaBaseDados runs.
                f.write(arquivo == u"lixo" ? QByteArray(65536, 'x') : QByteArray("x"));
            }
            if (arquivo == u"travada") {
                outroPrograma = std::make_unique<OutroPrograma>(outra->caminhoBanco());
                QVERIFY(outroPrograma->rodando());
            }
        }
        QString razao;
        // D is the test code passed for the current year's file; the prior year's parameters use
        // DA, as checked in parametros_das_conexoes.
        QCOMPARE(TestaBaseDados(u"VELK2021.FDB"_s, u"D"_s, &razao), abre);
        QVERIFY2(razao.contains(motivo), qPrintable(razao));
        if (abre)
            return;
        // The connections say the same, under the fixed message the program ends with.
        try {
            const Tdm dm;
            QFAIL("abriu uma base que não abre");
        } catch (const BaseNaoEncontrada &e) {
            QCOMPARE(e.mensagem(),
                     u"Base de Dados do sistema não encontrada !!! O Sistema será finalizado."_s);
            QVERIFY2(e.detalhe().contains(motivo), qPrintable(e.detalhe()));
        }
        // A failed open must also leave no connection registered under the name it was given.
        QVERIFY_THROWS_EXCEPTION(BaseNaoEncontrada, AbreConexaoExercicio(u"teste.falha"_s));
        QVERIFY(!QSqlDatabase::contains(u"teste.falha"_s));
    }

    void parametros_das_conexoes()
    {
        // The DLL key sets the client library for the current year.
        m_inst->escreveIni(u"DLL"_s, u"libfbclient.so.2"_s);
        const ParametrosConexao atual = ParametrosConexaoExercicio();
        QCOMPARE(atual.banco, m_inst->caminhoBanco());
        QCOMPARE(atual.bibliotecaCliente, u"libfbclient.so.2"_s);
        const ParametrosConexao anterior = ParametrosConexaoAnterior();
        // The prior year's connection derives its file name, test code and path from ano minus
        // one: 2021 gives VELK2020.FDB, DA and the 2020 path.
        QCOMPARE(anterior.arquivo, u"VELK2020.FDB"_s);
        QCOMPARE(anterior.codigoTeste, u"DA"_s);
        QCOMPARE(anterior.banco, m_inst->caminhoBanco(u"2020"_s));
        m_inst->escreveIni(u"DLL"_s, QString());
        // With the DLL key empty, each connection falls back to its own default library, and the
        // two defaults differ.
        QCOMPARE(ParametrosConexaoExercicio().bibliotecaCliente, u"fbclient.dll"_s);
        QCOMPARE(ParametrosConexaoAnterior().bibliotecaCliente, u"gds32.DLL"_s);

        // Without the key ano the connection looks for VELK2005.FDB and ends with the database message.
        m_inst->escreveIni(u"ano"_s, QString());
        QFile ini(m_inst->caminhoIni());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray conteudo = ini.readAll();
        ini.close();
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // escreveIni with an empty value still leaves the line "ano=" in place, so the raw bytes
        // are edited to remove that line and its CRLF ending, leaving no key at all.
        ini.write(QByteArray(conteudo).replace("ano=\r\n", ""));
        ini.close();
        QCOMPARE(ParametrosConexaoExercicio().arquivo, u"VELK2005.FDB"_s);
        // The prior year's path needs Ano (the same key): without it the message names the key.
        QVERIFY_THROWS_EXCEPTION(Erro, ParametrosConexaoAnterior());
        QVERIFY_THROWS_EXCEPTION(BaseNaoEncontrada, Tdm());
        // A value that is not a number fails the prior-year lookup just as a missing key does.
        m_inst->escreveIni(u"ano"_s, u"dois mil"_s);
        QVERIFY_THROWS_EXCEPTION(Erro, ParametrosConexaoAnterior());
        // Restores the year so later tests find VELK2021.FDB again.
        m_inst->escreveIni(u"ano"_s, u"2021"_s);
    }

    void tdm_abre_e_guarda_os_valores_do_usuario()
    {
        limpaRegistro();
        ExecutaSql(m_db, u"INSERT INTO VERSAO (NROSCRIPT) VALUES (15344)"_s);
        insereCadcli(1, u"PREFEITURA UM"_s, 1);
        insereCadcli(3, u"CÂMARA TRÊS"_s, 3);
        {
            // The fourth value is the database number; its surrounding spaces are accepted, and it
            // selects the registry row with DB 3 and sets the session context to 3.
            Tdm dm({u"7"_s, u"ana"_s, u"Ana Souza"_s, u" 3 "_s});
            QVERIFY(dm.Conexao().isOpen());
            QCOMPARE(dm.getVELK_Codigo(), u"7"_s);
            QCOMPARE(dm.getVELK_Login(), u"ana"_s);
            QCOMPARE(dm.getVELK_Usuario(), u"Ana Souza"_s);
            QCOMPARE(dm.CADCLI()->DB(), 3);
            QCOMPARE(dm.CADCLI()->CLNT1(), u"CÂMARA TRÊS"_s);
            QCOMPARE(contexto(dm.Conexao()), u"3"_s);
            // The prior year's database does not exist: its connection says so, the main one stays.
            QVERIFY_THROWS_EXCEPTION(BaseNaoEncontrada, dm.ConectaConexaoAnt());
            QVERIFY(dm.Conexao().isOpen());
        }
        try {
            // A database number that is not an integer must raise a plain Erro naming the value,
            // not the missing-database error, which is why BaseNaoEncontrada is caught first and
            // fails the test.
            const Tdm dm({u"7"_s, u"ana"_s, u"Ana"_s, u"três"_s});
            QFAIL("aceitou um número de banco que não é inteiro");
        } catch (const BaseNaoEncontrada &) {
            QFAIL("erro errado");
        } catch (const Erro &e) {
            QVERIFY(e.mensagem().contains(u"três"_s));
        }
        // The connection of the refused start-up is gone: the file opens again.
        QVERIFY(TestaBaseDados(u"VELK2021.FDB"_s, u"D"_s));
    }

    void tdm_abre_a_base_do_ano_anterior()
    {
        // A local installation that also holds a 2020 database, so ConectaConexaoAnt finds its
        // file, unlike in the previous test.
        teste::InstalacaoTeste inst(u"2021"_s);
        inst.criaBanco(u"2020"_s);
        Tdm dm;
        dm.ConectaConexaoAnt();
        QVERIFY(dm.ConexaoAnt().isOpen());
        QCOMPARE(dm.ConexaoAnt().databaseName(), inst.caminhoBanco(u"2020"_s));
    }

    void cadcli_filtro_conforme_o_script_data()
    {
        // Script number 15344 turns the DB filter on; 15343, or an empty VERSAO table, means a
        // single-entity database with no filter.
        QTest::addColumn<int>("nroscript");
        QTest::addColumn<QString>("filtroCadcli");
        QTest::addColumn<QString>("filtroB");
        QTest::newRow("15343: base de uma entidade") << 15343 << QString() << QString();
        // The filter text keeps its exact spacing: two leading spaces, the keyword, then the alias
        // joined to DB. The alias " B " is trimmed to give B.DB.
        QTest::newRow("15344: filtra DB") << 15344 << u"  WHERE CADCLI.DB = 3 "_s << u"  AND B.DB = 3 "_s;
        QTest::newRow("sem VERSAO") << -1 << QString() << QString();
    }

    void cadcli_filtro_conforme_o_script()
    {
        QFETCH(int, nroscript);
        QFETCH(QString, filtroCadcli);
        QFETCH(QString, filtroB);
        limpaRegistro();
        if (nroscript >= 0)
            ExecutaSql(m_db, u"INSERT INTO VERSAO (NROSCRIPT) VALUES (?)"_s, {nroscript});
        insereCadcli(1, u"UM"_s, 1);
        insereCadcli(3, u"TRES"_s, 3);
        ExecutaSql(m_db, u"INSERT INTO TABEMPRESA (EMPRESA, TIPO) VALUES (1, 'P')"_s);
        ExecutaSql(m_db, u"INSERT INTO TABEMPRESA (EMPRESA, TIPO) VALUES (3, 'C')"_s);
        TCadCli cad(m_db, 3);
        QCOMPARE(cad.FiltraDB(u"CADCLI"_s, u"WHERE"_s), filtroCadcli);
        QCOMPARE(cad.FiltraDB(u" B "_s, u"AND"_s), filtroB);
        QCOMPARE(cad.EstruturaDB(), !filtroCadcli.isEmpty());
        if (!filtroCadcli.isEmpty()) {
            // With no alias and no keyword only the bare condition remains.
            QCOMPARE(cad.FiltraDB(QString(), QString()), u" DB = 3 "_s);
            QCOMPARE(cad.Empresa(), u"3"_s);
            // EmpresaTipo comes from TABEMPRESA, joined on the registry row's EMPRESA 3, giving
            // 'C'.
            QCOMPARE(cad.EmpresaTipo(), u"C"_s);
            QCOMPARE(cad.CHAVE(), u"CH3"_s);
            QCOMPARE(cad.CLNT1(), u"TRES"_s);
            // An alias that is not a plain name is refused with Erro instead of being pasted into
            // SQL.
            QVERIFY_THROWS_EXCEPTION(Erro, cad.FiltraDB(u"B; DROP TABLE X"_s, u"AND"_s));
        }
    }

    void cadcli_contexto_e_registro_por_banco()
    {
        limpaRegistro();
        ExecutaSql(m_db, u"INSERT INTO VERSAO (NROSCRIPT) VALUES (15344)"_s);
        insereCadcli(1, u"PRIMEIRA"_s, 1);
        insereCadcli(3, u"TERCEIRA"_s, 3);
        // -1 selects no database: the context becomes -1 and the registry takes the first row
        // inserted, DB 1.
        TCadCli cad(m_db, -1);
        QCOMPARE(contexto(m_db), u"-1"_s);
        QCOMPARE(cad.DB(), -1);
        QCOMPARE(cad.CLNT1(), u"PRIMEIRA"_s); // no filter: the first row
        QCOMPARE(cad.Exercicio(), u"2021"_s);
        QCOMPARE(cad.Estado(), u"SP"_s);
        QCOMPARE(cad.CNPJ(), u"00.000.000/0001-1"_s);
        QCOMPARE(cad.CIDADE(), u"Cidade"_s);
        QCOMPARE(cad.ENDERECO(), u"Rua 1"_s);
        QCOMPARE(cad.Cidade_IBGE(), u"3550308"_s);
        QCOMPARE(cad.CICLO_PPA(), 2022);
        // The 'S' and 'N' flag columns are read as booleans.
        QVERIFY(cad.SEMXML());
        QVERIFY(cad.PCASP());
        QVERIFY(!cad.CONTROLE_RESERVA());

        // refreshConnection changes both the session context and the registry row read, so CNPJ
        // now ends in 3.
        cad.refreshConnection(3);
        QCOMPARE(contexto(m_db), u"3"_s);
        QCOMPARE(cad.DB(), 3);
        QCOMPARE(cad.CLNT1(), u"TERCEIRA"_s);
        QCOMPARE(cad.CNPJ(), u"00.000.000/0001-3"_s);
    }

    void cadcli_vazio()
    {
        limpaRegistro();
        // With no registry row, every getter returns an empty string, zero or false, and GetCampo
        // on an existing column returns empty rather than throwing.
        TCadCli cad(m_db, -1);
        QCOMPARE(cad.Exercicio(), QString());
        QCOMPARE(cad.CLNT1(), QString());
        QCOMPARE(cad.CNPJ(), QString());
        QCOMPARE(cad.Cidade_IBGE(), QString());
        QCOMPARE(cad.CICLO_PPA(), 0);
        QVERIFY(!cad.SEMXML() && !cad.PCASP() && !cad.CONTROLE_RESERVA());
        QCOMPARE(cad.Empresa(), QString());
        QCOMPARE(cad.TRAVA(), QString());
        QCOMPARE(cad.GetCampo(u"CLNT1"_s), QString());
    }

    void cadcli_le_e_grava_campos()
    {
        limpaRegistro();
        insereCadcli(1, u"UM"_s, 1);
        TCadCli cad(m_db, -1);
        // Field names are matched without regard to case.
        QCOMPARE(cad.GetCampo(u"clnt1"_s), u"UM"_s);
        try {
            cad.GetCampo(u"NAO_EXISTE"_s);
            QFAIL("leu um campo inexistente");
        } catch (const Erro &e) {
            QCOMPARE(e.mensagem(), u"Campo: NAO_EXISTE não encontrado na tabela cadcli.\n"
                                   "Por favor atualizar o sistema ou entra em contato com o nosso suporte"_s);
        }

        // Values are bound: an apostrophe is stored as typed, not read as SQL.
        cad.SetCampo(u"CLNT2"_s, u"D'ÁVILA'; DELETE FROM CADCLI; --"_s);
        QCOMPARE(cad.GetCampo(u"CLNT2"_s), u"D'ÁVILA'; DELETE FROM CADCLI; --"_s);
        // A name that is not a single column is refused, and the check below shows CLNT1 was left
        // untouched.
        QVERIFY_THROWS_EXCEPTION(Erro, cad.SetCampo(u"CLNT1 = 'X', CLNT2"_s, u"Y"_s));
        QCOMPARE(cad.GetCampo(u"CLNT1"_s), u"UM"_s);

        // TRAVA is a date: written and read the Brazilian way; kept once read.
        cad.setTRAVA(u"31/03/2021"_s);
        QCOMPARE(cad.TRAVA(), u"31/03/2021"_s);
        // An empty date writes NULL to the database, but the value already read stays cached in
        // the object.
        cad.setTRAVA(QString());
        QVERIFY(valor(m_db, u"SELECT TRAVA FROM CADCLI"_s).isNull());
        QCOMPARE(cad.TRAVA(), u"31/03/2021"_s);
        // This SetCampo runs before TRAVADIARIO() is first called, so the getter's first read
        // caches 15/01/2021. setTRAVADIARIO then writes 16/01 to the database while the getter
        // keeps returning the cached 15/01; only GetCampo reads the stored value.
        cad.SetCampo(u"TRAVADIARIO"_s, u"15/01/2021"_s);
        QCOMPARE(cad.TRAVADIARIO(), u"15/01/2021"_s);
        cad.setTRAVADIARIO(u"16/01/2021"_s);
        QCOMPARE(cad.TRAVADIARIO(), u"15/01/2021"_s);
        QCOMPARE(cad.GetCampo(u"TRAVADIARIO"_s), u"16/01/2021"_s);
        QVERIFY_THROWS_EXCEPTION(Erro, cad.SetCampo(u"CAMPO_QUE_NAO_EXISTE"_s, u"1"_s));
    }

    void cadcli_completa_colunas_de_base_antiga()
    {
        teste::InstalacaoTeste antiga;
        QSqlDatabase db = AbreConexaoExercicio(u"teste.antiga"_s);
        // An older registry without two of the four columns: the other two fail to be added, silently.
        ExecutaSql(db, u"ALTER TABLE CADCLI DROP PCASP, DROP CIDADE_IBGE"_s);
        ExecutaSql(db, u"INSERT INTO CADCLI (CLNT1, SEMXML) VALUES ('ANTIGA', 'S')"_s);
        QVERIFY(!db.record(u"CADCLI"_s).contains(u"PCASP"_s));
        {
            // Creating the registry adds the missing columns back. While this object lives, the
            // absent PCASP and CIDADE_IBGE read as false and empty.
            TCadCli cad(db, -1);
            QCOMPARE(cad.CLNT1(), u"ANTIGA"_s);
            QVERIFY(cad.SEMXML());
            QVERIFY(!cad.PCASP());
            QCOMPARE(cad.Cidade_IBGE(), QString());
        }
        const QSqlRecord r = db.record(u"CADCLI"_s);
        QVERIFY(r.contains(u"PCASP"_s) && r.contains(u"CIDADE_IBGE"_s));
        // The restored CIDADE_IBGE column is seven characters wide.
        QCOMPARE(r.field(u"CIDADE_IBGE"_s).length(), 7);
        // The handle is released before FechaConexao, as in cleanupTestCase.
        db = QSqlDatabase();
        FechaConexao(u"teste.antiga"_s);
    }

    // A row the engine cannot deliver ends the loop with an error, after the rows before it: a
    // short result is never taken for the whole. The error says what was being read, and which
    // column and row hold the value that does not convert.
    void linha_que_falha_na_busca()
    {
        ExecutaSql(m_db, u"CREATE TABLE T_BUSCA (N INTEGER NOT NULL PRIMARY KEY, CODIGO VARCHAR(10))"_s);
        // The guard drops the table on every exit from the test, including an early return from a
        // failed QCOMPARE.
        const auto remove = qScopeGuard([this] { ExecutaSql(m_db, u"DROP TABLE T_BUSCA"_s); });
        // Row 3 holds '3X0', which cannot be cast to INTEGER, so fetching fails after rows 1 and 2
        // have been read.
        for (const char *linha : {"(1, '10')", "(2, '20')", "(3, '3X0')", "(4, '40')"})
            ExecutaSql(m_db, u"INSERT INTO T_BUSCA VALUES "_s + QLatin1String(linha));
        QStringList lidos;
        {
            // Without ORDER BY the conversion runs as each row is fetched, in the table's order.
            QSqlQuery q = ExecutaSql(m_db, u"SELECT CAST(T.CODIGO AS INTEGER) FROM T_BUSCA T"_s);
            try {
                // ProximaLinha returns false only at a real end of data and throws ErroBanco when
                // a fetch fails; the text passed in becomes the start of the error message.
                while (ProximaLinha(q, u"Erro ao ler os códigos"_s))
                    lidos << q.value(0).toString();
                QFAIL("a busca que falhou terminou como o fim dos dados");
            } catch (const ErroBanco &e) {
                QCOMPARE(e.causa(), CausaBanco::Dados);
                // The message names the table and column of the bad value and identifies the row
                // by its key, N = 3.
                QVERIFY2(e.mensagem().startsWith(u"Erro ao ler os códigos: O valor \"3X0\" na coluna "
                                                 "T_BUSCA.CODIGO (linha N = 3) não é um número"_s),
                         qPrintable(e.mensagem()));
                // The engine's own reason is appended on a separate line after "Detalhe: ".
                QVERIFY2(e.mensagem().contains(u"\nDetalhe: "_s + e.motivo()), qPrintable(e.mensagem()));
            }
        }
        QCOMPARE(lidos, (QStringList{u"10"_s, u"20"_s}));
    }

    void modo_servidor()
    {
        // Runs only when this environment variable names a Firebird server; without it the test is
        // skipped.
        const QString servidor = qEnvironmentVariable("LUMEDRA_TEST_SERVER");
        if (servidor.isEmpty())
            QSKIP("LUMEDRA_TEST_SERVER não definido: sem servidor Firebird para o modo servidor.");
        teste::InstalacaoTeste inst;
        inst.permiteServidor();
        inst.usaServidor(servidor);
        // In server mode the database name is the server, a colon, then the path under the
        // installation's ARQ2021 directory.
        const QString esperado = servidor + u':' + inst.caminhoBase() + u"ARQ2021/VELK2021.FDB"_s;
        QCOMPARE(ParametrosConexaoExercicio().banco, esperado);
        QVERIFY(TestaBaseDados(u"VELK2021.FDB"_s, u"D"_s));
        {
            Tdm dm;
            QCOMPARE(dm.Conexao().databaseName(), esperado);
            // The insert goes through the data module's connection; refreshConnection(-1) then
            // picks up the new row as the first one.
            ExecutaSql(dm.Conexao(), u"INSERT INTO CADCLI (CLNT1) VALUES ('EDUCAÇÃO PELO SERVIDOR')"_s);
            dm.CADCLI()->refreshConnection(-1);
            QCOMPARE(dm.CADCLI()->CLNT1(), u"EDUCAÇÃO PELO SERVIDOR"_s);
            QCOMPARE(contexto(dm.Conexao()), u"-1"_s);
            // A server shares the file: a second connection opens beside the first.
            QSqlDatabase outra = AbreConexaoExercicio(u"teste.servidor.2"_s);
            QVERIFY(outra.isOpen());
            outra = QSqlDatabase();
            FechaConexao(u"teste.servidor.2"_s);
        }
        inst.escreveIni(u"ano"_s, u"2030"_s);
        QString razao;
        // No database exists for 2030, so the test must fail and give a reason.
        QVERIFY(!TestaBaseDados(u"VELK2030.FDB"_s, u"D"_s, &razao));
        QVERIFY2(!razao.isEmpty(), qPrintable(razao));
    }
};

// Runs the suite with a console application object, without a GUI.
QTEST_GUILESS_MAIN(TestBanco)
#include "test_banco.moc"
