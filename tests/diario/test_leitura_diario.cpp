// The one read of a run against a real database: texts the conditions can tell apart stay apart
// in memory (trailing blanks, empty against NULL, case, CHAR padding, a trailing tab in an order),
// so a query answered from memory gives the database's rows; a column the
// memory cannot compare as the database does refuses the read; a row that cannot be fetched is an
// error, never the end of the journal.

#include "Avaliador.h"
#include "Conexoes.h"
#include "Erro.h"
#include "InstalacaoTeste.h"
#include "LeituraDiario.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <memory>

using namespace lumedra;
using namespace lumedra::diario;
using namespace Qt::StringLiterals;

namespace {

const QDate kCorte(2021, 12, 31);

QStringList linhasTexto(const QList<QSqlRecord> &rs)
{
    QStringList out;
    for (const QSqlRecord &r : rs) {
        QStringList campos;
        for (int i = 0; i < r.count(); ++i)
            campos.append(r.value(i).isNull() ? u"NULL"_s : u"[%1]"_s.arg(r.value(i).toString()));
        out.append(campos.join(u';'));
    }
    return out;
}

QList<QSqlRecord> doBanco(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q = data::ExecutaSql(db, sql);
    QList<QSqlRecord> rs;
    while (data::ProximaLinha(q))
        rs.append(q.record());
    return rs;
}

// A journal line: the debit (a power of two, so a sum names its lines) and the texts that differ
// from the usual line.
struct Linha
{
    int debito;
    QVariantMap textos;
    QVariant pkemp;
};

void lanca(const QSqlDatabase &db, const Linha &l)
{
    QVariantMap v = {{u"BALCO"_s, u"521110101"_s}, {u"CDCATEC"_s, u"3.3.90.39.00"_s}};
    for (auto it = l.textos.cbegin(); it != l.textos.cend(); ++it)
        v.insert(it.key(), it.value());
    data::ExecutaSql(
        db,
        u"INSERT INTO CONDIA_TCE (BALCO, CDCATEC, CODRE, CONTA, VINGRUPO, VINCODIGO, PKEMP, DATAE, "
        "DEBIT, CREDI, IE) VALUES (?, ?, ?, ?, ?, ?, ?, '15.01.2021', ?, 0, 10)"_s,
        {v.value(u"BALCO"_s), v.value(u"CDCATEC"_s), v.value(u"CODRE"_s), v.value(u"CONTA"_s),
         v.value(u"VINGRUPO"_s), v.value(u"VINCODIGO"_s), l.pkemp, l.debito});
}

} // namespace

class TestLeituraDiario : public QObject
{
    Q_OBJECT

    std::unique_ptr<teste::InstalacaoTeste> m_inst;
    QSqlDatabase m_db;

private slots:
    void initTestCase()
    {
        m_inst = std::make_unique<teste::InstalacaoTeste>();
        m_db = data::AbreConexaoExercicio(u"teste.leitura"_s);
        // A journal whose link code is CHAR, as older databases of the suite may declare it.
        data::ExecutaSql(m_db, u"ALTER TABLE CONDIA_TCE ALTER COLUMN VINCODIGO TYPE CHAR(4)"_s);
        data::ExecutaSql(m_db, u"INSERT INTO DESPES (PKEMP, CATEC) VALUES (1, '3.1 ')"_s);
        data::ExecutaSql(m_db, u"INSERT INTO DESPES (PKEMP, CATEC) VALUES (2, '3.1')"_s);
        const QList<Linha> linhas = {
            {1, {{u"BALCO"_s, u"621320000"_s}}, {}},
            {2, {{u"BALCO"_s, u"621320000 "_s}}, {}},
            {4, {{u"BALCO"_s, u"621320000  "_s}}, {}},
            {8, {{u"CDCATEC"_s, u""_s}}, {}},
            {16, {{u"CDCATEC"_s, QVariant()}}, {}},
            {32, {{u"CODRE"_s, u"ab"_s}}, {}},
            {64, {{u"CODRE"_s, u"AB"_s}}, {}},
            {128, {{u"CONTA"_s, u"x\t"_s}}, {}},
            {256, {{u"CONTA"_s, u"x"_s}}, {}},
            {512, {{u"VINCODIGO"_s, u"001"_s}}, {}},
            {1024, {{u"VINCODIGO"_s, u"01"_s}}, {}},
            {2048, {{u"BALCO"_s, u" 621320000"_s}}, {}},
            {4096, {}, 1}, // a commitment whose category ends in a blank
            {8192, {}, 2}, // and one whose category does not
        };
        for (const Linha &l : linhas)
            lanca(m_db, l);
    }

    // Each query answered from memory (or refused, and left to the database) against the
    // database's own rows.
    void comoOBanco_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("entendida");
        const QString soma =
            u"SELECT CAST(SUM(P.DEBIT) AS NUMERIC(14,2)) AS \"V\" FROM CONDIA_TCE P WHERE "_s;
        // trailing blanks: LIKE, SUBSTRING and || see them, = does not; a leading blank is a character
        QTest::newRow("like exato") << soma + u"P.BALCO LIKE '621320000'"_s << true;
        QTest::newRow("like com branco") << soma + u"P.BALCO LIKE '621320000 '"_s << true;
        QTest::newRow("like prefixo") << soma + u"P.BALCO LIKE '6213%'"_s << true;
        QTest::newRow("igual") << soma + u"P.BALCO = '621320000'"_s << true;
        QTest::newRow("substring") << soma + u"SUBSTRING(P.BALCO FROM 10 FOR 1) LIKE ' '"_s << true;
        QTest::newRow("concatena") << soma + u"P.BALCO || '|' LIKE '%0 |'"_s << true;
        // empty text against NULL
        QTest::newRow("vazio =") << soma + u"P.CDCATEC = ''"_s << true;
        QTest::newRow("vazio like") << soma + u"P.CDCATEC LIKE ''"_s << true;
        QTest::newRow("nulo") << soma + u"P.CDCATEC IS NULL"_s << true;
        QTest::newRow("coalesce nulo") << soma + u"COALESCE(P.CDCATEC, 'nulo') = 'nulo'"_s << true;
        // case
        QTest::newRow("caixa like") << soma + u"P.CODRE LIKE 'a%'"_s << true;
        QTest::newRow("caixa =") << soma + u"P.CODRE = 'AB'"_s << true;
        QTest::newRow("caixa <") << soma + u"P.CODRE < 'a'"_s << true;
        // in an order trailing blanks do not count, a tab does: 'x' and a tab comes after 'x'
        QTest::newRow("ordem tabulacao <") << soma + u"P.CONTA < 'x'"_s << true;
        QTest::newRow("ordem tabulacao >") << soma + u"P.CONTA > 'x'"_s << true;
        // CHAR: stored padded, LIKE sees the padding
        QTest::newRow("char like") << soma + u"P.VINCODIGO LIKE '001'"_s << true;
        QTest::newRow("char like branco") << soma + u"P.VINCODIGO LIKE '001 '"_s << true;
        QTest::newRow("char =") << soma + u"P.VINCODIGO = '001'"_s << true;
        QTest::newRow("char >") << soma + u"P.VINCODIGO > '001'"_s << true;
        QTest::newRow("char substring")
            << soma + u"SUBSTRING(P.VINCODIGO FROM 1 FOR 4) LIKE '01  '"_s << true;
        QTest::newRow("char coalesce com varchar")
            << soma + u"COALESCE(P.VINCODIGO, P.VINGRUPO, '000') LIKE '01%'"_s << true;
        // COALESCE of a CHAR column and a literal is a CHAR: the literal comes back padded
        QTest::newRow("char coalesce com literal")
            << soma + u"COALESCE(P.VINCODIGO, '000') LIKE '000'"_s << false;
        // the commitment's category, joined in the read
        QTest::newRow("juntada like")
            << soma.chopped(6) + u"LEFT JOIN DESPES E ON E.PKEMP = P.PKEMP WHERE E.CATEC LIKE '3.1'"_s
            << true;
        // groups: the database shows one of the texts of a group; memory answers when they are one
        const QString grupo = u"SELECT %1, CAST(SUM(P.DEBIT) AS NUMERIC(14,2)) AS \"V\" FROM CONDIA_TCE P "_s;
        QTest::newRow("grupo com variantes") << grupo.arg(u"P.BALCO"_s) + u"GROUP BY 1"_s << false;
        QTest::newRow("grupo de uma variante")
            << grupo.arg(u"P.BALCO"_s) + u"WHERE P.BALCO LIKE '621320000 ' GROUP BY 1"_s << true;
        QTest::newRow("grupo caixa") << grupo.arg(u"P.CODRE"_s) + u"GROUP BY 1 ORDER BY 1"_s << true;
        QTest::newRow("grupo tabulacao") << grupo.arg(u"P.CONTA"_s) + u"GROUP BY 1 ORDER BY 1"_s << true;
        QTest::newRow("grupo vazio") << grupo.arg(u"P.CDCATEC"_s) + u"GROUP BY 1 ORDER BY 1"_s << true;
        // a CHAR comes from the driver padded to its buffer, a VARCHAR holding it as the database has it
        QTest::newRow("grupo char") << grupo.arg(u"P.VINCODIGO"_s) + u"GROUP BY 1 ORDER BY 1"_s << false;
        QTest::newRow("grupo char em varchar")
            << grupo.arg(u"COALESCE(P.VINCODIGO, P.VINGRUPO) AS \"X\""_s) + u"GROUP BY 1 ORDER BY 1"_s
            << true;
    }
    void comoOBanco()
    {
        QFETCH(QString, sql);
        QFETCH(bool, entendida);
        const QStringList banco = linhasTexto(doBanco(m_db, sql));
        Avaliador a(LeDiario(m_db, kCorte));
        if (!entendida) {
            QVERIFY_THROWS_EXCEPTION(NaoEntendido, a.executa(sql));
            return;
        }
        QCOMPARE(linhasTexto(a.executa(sql)), banco);
    }

    // A text column compared without regard to case or accents: the memory would keep apart what
    // the database takes as one, so the read is refused and the run asks the database.
    void colacaoSemCaixa()
    {
        teste::InstalacaoTeste inst;
        {
            const QSqlDatabase db = data::AbreConexaoExercicio(u"teste.colacao"_s);
            data::ExecutaSql(db, u"ALTER TABLE CONDIA_TCE DROP VINGRUPO"_s);
            data::ExecutaSql(db, u"ALTER TABLE CONDIA_TCE ADD VINGRUPO VARCHAR(3) COLLATE WIN_PTBR"_s);
            QVERIFY_THROWS_EXCEPTION(NaoEntendido, LeDiario(db, kCorte));
        }
        data::FechaConexao(u"teste.colacao"_s);
        m_inst->ativa();
    }

    // A journal line the engine cannot deliver (its computed column does not fit) after lines it
    // delivered: the read is an error, not a journal without the rest. Sums far past what the
    // database's own grouping could hold in cents are exact.
    void falhaAoBuscarLinha()
    {
        teste::InstalacaoTeste inst;
        {
            const QSqlDatabase db = data::AbreConexaoExercicio(u"teste.falha"_s);
            data::ExecutaSql(db,
                             u"EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 93) DO BEGIN "
                             "INSERT INTO CONDIA_TCE (BALCO, DATAE, DEBIT, IE) VALUES ('2', '15.01.2021', "
                             "9999999999999.99, 10); I = I + 1; END END"_s);
            Avaliador a(LeDiario(db, kCorte));
            const QString soma = u"SELECT CAST(SUM(P.DEBIT) AS NUMERIC(18,2)) AS \"V\" FROM CONDIA_TCE P "
                                 "WHERE P.BALCO = '2'"_s;
            QCOMPARE(a.executa(soma).value(0).value(0).toDouble(), 93 * 9999999999999.99);

            data::ExecutaSql(db, u"INSERT INTO CONDIA_TCE (CODRE, DATAE, DEBIT, IE) VALUES ('LONGO', "
                                 "'15.01.2021', 1, 10)"_s);
            data::ExecutaSql(db, u"DROP INDEX IDX_CONDIA_TCE_BALCO_DATAE"_s);
            data::ExecutaSql(db, u"ALTER TABLE CONDIA_TCE DROP BALCO"_s);
            data::ExecutaSql(db,
                             u"ALTER TABLE CONDIA_TCE ADD BALCO COMPUTED BY (CAST(CODRE AS VARCHAR(2)))"_s);
            try {
                LeDiario(db, kCorte);
                QFAIL("diário lido sem a linha que falhou");
            } catch (const NaoEntendido &e) {
                QFAIL(qPrintable(e.texto()));
            } catch (const Erro &e) {
                QVERIFY2(e.mensagem().contains(u"truncation"_s), qPrintable(e.mensagem()));
            }
        }
        data::FechaConexao(u"teste.falha"_s);
        m_inst->ativa();
    }
};

QTEST_GUILESS_MAIN(TestLeituraDiario)
#include "test_leitura_diario.moc"
