// The query evaluator against a journal built by hand: the database's rules the statements rely
// on (NULL, LIKE, texts beside numbers and timestamps, exact sums), its grouping and ordering,
// and every query or value it cannot answer for sure reported as not understood, never guessed.

#include "Avaliador.h"
#include "Conexoes.h"
#include "InstalacaoTeste.h"

#include <QDate>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace lumedra::diario;
using namespace Qt::StringLiterals;

namespace {

qint64 ticks(const QDate &d, int hora = 0)
{
    return d.toJulianDay() * regra::kTicksPorDia + qint64(hora) * 36000000;
}

struct Linha
{
    QVariant balco, codre, vingrupo, conta, cdcatec;
    QVariant ie;
    qint64 data;
    QVariant debito, credito; // cents; null: no amount
};

// CONDIA_TCE as the one read leaves it (amounts summed per group) and two look-up tables.
std::shared_ptr<Diario> diario(const QList<Linha> &linhas)
{
    auto d = std::make_shared<Diario>();
    auto p = std::make_shared<TabelaMemoria>();
    p->nome = u"CONDIA_TCE"_s;
    for (const char *c : {"BALCO", "CODRE", "VINGRUPO", "CONTA", "CDCATEC"})
        p->adicionaColuna(QLatin1String(c), Tipo::Texto);
    p->adicionaColuna(u"IE"_s, Tipo::Inteiro);
    p->adicionaColuna(u"DATAE"_s, Tipo::DataHora);
    p->adicionaColuna(u"DEBIT"_s, Tipo::Quantia, 2);
    p->adicionaColuna(u"CREDI"_s, Tipo::Quantia, 2);
    auto texto = [](const QVariant &v) {
        return v.isNull() ? Valor() : Valor::deTexto(v.toString());
    };
    for (const Linha &l : linhas) {
        p->colunas[0].acrescenta(texto(l.balco));
        p->colunas[1].acrescenta(texto(l.codre));
        p->colunas[2].acrescenta(texto(l.vingrupo));
        p->colunas[3].acrescenta(texto(l.conta));
        p->colunas[4].acrescenta(texto(l.cdcatec));
        p->colunas[5].acrescenta(l.ie.isNull() ? Valor() : Valor::inteiro(l.ie.toLongLong()));
        p->colunas[6].acrescenta(Valor::dataHora(l.data));
        p->colunas[7].acrescentaQuantia(l.debito.toLongLong(), l.debito.isNull() ? 0 : 1, l.debito.isNull());
        p->colunas[8].acrescentaQuantia(l.credito.toLongLong(), l.credito.isNull() ? 0 : 1,
                                        l.credito.isNull());
        ++p->linhas;
    }
    p->linhas = size_t(linhas.size());
    d->tabelas.insert(p->nome, p);

    // RECTAB with a key held twice: a join on it doubles the journal line, as the database does.
    auto r = std::make_shared<TabelaMemoria>();
    r->nome = u"RECTAB"_s;
    r->adicionaColuna(u"CODRENUMERO"_s, Tipo::Texto);
    r->adicionaColuna(u"NOMRE"_s, Tipo::Texto);
    const QList<QPair<QString, QString>> receitas = {
        {u"171801000000"_s, u"FPM"_s}, {u"112500000000"_s, u"IPTU"_s}, {u"112500000000"_s, u"IPTU DUPLO"_s}};
    for (const auto &[codigo, nome] : receitas) {
        r->colunas[0].acrescenta(Valor::deTexto(codigo));
        r->colunas[1].acrescenta(Valor::deTexto(nome));
    }
    r->linhas = size_t(receitas.size());
    d->tabelas.insert(r->nome, r);

    auto s = std::make_shared<TabelaMemoria>();
    s->nome = u"TABSUBFUNCAO"_s;
    s->adicionaColuna(u"SUBFUNCAO"_s, Tipo::Inteiro);
    s->adicionaColuna(u"NOME"_s, Tipo::Texto);
    s->colunas[0].acrescenta(Valor::inteiro(12));
    s->colunas[1].acrescenta(Valor::deTexto(u"DOZE"_s));
    s->linhas = 1;
    d->tabelas.insert(s->nome, s);
    return d;
}

// One line: BALCO 521120101, CODRE 17180100, no link group, CONTA '012', category with a
// trailing blank, IE 10, dated 31/03/2021 at 10:00, debit 1.00, no credit.
Linha linhaPadrao()
{
    return {u"521120101"_s,
            u"17180100"_s,
            QVariant(),
            u"012"_s,
            u"3.1.90.11 "_s,
            10,
            ticks(QDate(2021, 3, 31), 10),
            100,
            QVariant()};
}

QString texto(const QVariant &v)
{
    return v.isNull() ? u"NULL"_s : v.toString();
}

QStringList linhasTexto(const QList<QSqlRecord> &rs)
{
    QStringList out;
    for (const QSqlRecord &r : rs) {
        QStringList campos;
        for (int i = 0; i < r.count(); ++i)
            campos.append(texto(r.value(i)));
        out.append(campos.join(u';'));
    }
    return out;
}

} // namespace

class TestAvaliador : public QObject
{
    Q_OBJECT

    std::unique_ptr<lumedra::teste::InstalacaoTeste> m_inst;
    QSqlDatabase m_db;

private slots:
    // The same line in a real database: every rule of the table below is the database's own.
    void initTestCase()
    {
        m_inst = std::make_unique<lumedra::teste::InstalacaoTeste>();
        m_db = lumedra::data::AbreConexaoExercicio(u"teste.regras"_s);
        lumedra::data::ExecutaSql(
            m_db, u"INSERT INTO CONDIA_TCE (BALCO, CODRE, VINGRUPO, CONTA, CDCATEC, IE, DATAE, DEBIT, "
                  "CREDI) VALUES ('521120101', '17180100', NULL, '012', '3.1.90.11 ', 10, "
                  "'31.03.2021 10:00', 1.00, NULL)"_s);
    }

    // Each condition is the WHERE of a sum over the one line: the sum is there when it holds.
    void condicoes_data()
    {
        QTest::addColumn<QString>("condicao");
        QTest::addColumn<bool>("passa");
        // NULL: unknown in comparisons, NOT of unknown still unknown, COALESCE and IS NULL see it
        QTest::newRow("nulo =") << u"P.VINGRUPO = '200'"_s << false;
        QTest::newRow("nulo <>") << u"P.VINGRUPO <> '200'"_s << false;
        QTest::newRow("not nulo") << u"NOT (P.VINGRUPO = '200')"_s << false;
        QTest::newRow("nulo not like") << u"P.VINGRUPO NOT LIKE '2%'"_s << false;
        QTest::newRow("nulo not in") << u"P.VINGRUPO NOT IN ('1','2')"_s << false;
        QTest::newRow("nulo or verdade") << u"(P.VINGRUPO = '2' OR P.IE = 10)"_s << true;
        QTest::newRow("is null") << u"P.VINGRUPO IS NULL"_s << true;
        QTest::newRow("coalesce") << u"COALESCE(P.VINGRUPO, '000') = '000'"_s << true;
        QTest::newRow("coalesce like") << u"COALESCE(P.VINGRUPO, P.CONTA) LIKE '01%'"_s << true;
        // LIKE: % any run, _ one character, no pattern is a prefix by itself
        QTest::newRow("like prefixo") << u"P.BALCO LIKE '5211%'"_s << true;
        QTest::newRow("like exato curto") << u"P.BALCO like '5211'"_s << false;
        QTest::newRow("like exato") << u"P.BALCO like '521120101'"_s << true;
        QTest::newRow("like sublinhado") << u"P.BALCO LIKE '52112010_'"_s << true;
        QTest::newRow("like sublinhado a mais") << u"P.BALCO LIKE '521120101_'"_s << false;
        QTest::newRow("like meio") << u"P.BALCO LIKE '5%01'"_s << true;
        QTest::newRow("not like") << u"P.BALCO not like '521120101'"_s << false;
        QTest::newRow("like maiusculas") << u"P.CDCATEC LIKE '3.1.90.11%'"_s << true;
        // trailing blanks count in LIKE, not in =
        QTest::newRow("branco final =") << u"P.CDCATEC = '3.1.90.11'"_s << true;
        QTest::newRow("branco final like") << u"P.CDCATEC LIKE '3.1.90.11'"_s << false;
        // a text beside a number is read as a number: '012' = 12 and '012' > 9
        QTest::newRow("texto = numero") << u"P.CONTA = 12"_s << true;
        QTest::newRow("texto > numero") << u"P.CONTA > 9"_s << true;
        QTest::newRow("texto > texto") << u"P.CONTA > '9'"_s << false;
        QTest::newRow("in numeros") << u"P.IE IN (3, 10)"_s << true;
        // SUBSTRING FROM FOR and ||
        QTest::newRow("substring") << u"SUBSTRING(P.BALCO FROM 4 FOR 3) = '120'"_s << true;
        QTest::newRow("substring alem") << u"SUBSTRING(P.BALCO FROM 20 FOR 3) = ''"_s << true;
        QTest::newRow("substring como numero") << u"SUBSTRING(P.BALCO FROM 1 FOR 2) = 52"_s << true;
        QTest::newRow("concatena") << u"(P.CODRE||'0000') = '171801000000'"_s << true;
        // a timestamp beside 'dd.mm.yyyy' is that day at midnight: 10:00 of the last day is after it
        QTest::newRow("data no dia") << u"(P.DATAE <= '31.03.2021')"_s << false;
        QTest::newRow("data dia seguinte") << u"(P.DATAE <= '01.04.2021')"_s << true;
        QTest::newRow("data maior") << u"(P.DATAE > '31.03.2021')"_s << true;
        QTest::newRow("inteiros") << u"(P.IE > 3 AND P.IE < 33)"_s << true;
        QTest::newRow("aritmetica") << u"P.IE - 4 = 6"_s << true;
        QTest::newRow("negativo") << u"-P.IE = -10"_s << true;
    }
    void condicoes()
    {
        QFETCH(QString, condicao);
        QFETCH(bool, passa);
        Avaliador a(diario({linhaPadrao()}));
        const auto rs = a.executa(
            u"SELECT CAST(SUM(P.DEBIT) AS NUMERIC(14,2)) AS \"V\" FROM CONDIA_TCE P WHERE "_s + condicao);
        QCOMPARE(rs.size(), 1);
        QCOMPARE(!rs[0].value(0).isNull(), passa);

        QSqlQuery banco = lumedra::data::ExecutaSql(
            m_db, u"SELECT CAST(SUM(P.DEBIT) AS NUMERIC(14,2)) FROM CONDIA_TCE P WHERE "_s + condicao);
        QVERIFY(banco.next());
        QCOMPARE(!banco.value(0).isNull(), passa);
    }

    // NULL amounts, exact cents, the database's grouping order, joins that miss or repeat.
    void somasEAgrupamento()
    {
        const qint64 dia = ticks(QDate(2021, 1, 5));
        auto linha = [&](const QString &codre, QVariant debito, QVariant credito) {
            Linha l = linhaPadrao();
            l.codre = codre.isEmpty() ? QVariant() : QVariant(codre);
            l.data = dia;
            l.debito = debito;
            l.credito = credito;
            return l;
        };
        Avaliador a(diario({
            linha(u"11250000"_s, 10, 20),          // 0.10 and 0.20 make exactly 0.30
            linha(u"11250000"_s, QVariant(), 20),  // a NULL debit adds nothing
            linha(u"17180100"_s, QVariant(), 500), // no debit at all: SUM(DEBIT) is NULL
            linha(QString(), 700, QVariant()),     // no revenue code: its group sorts first
            linha(u"99999999"_s, -5, 0),           // negative amount, no revenue name
        }));

        const QString base = u"SELECT P.CODRE, R.NOMRE, %1 FROM CONDIA_TCE P LEFT JOIN RECTAB R ON "
                             "R.CODRENUMERO = (P.CODRE||'0000') GROUP BY P.CODRE, R.NOMRE"_s;
        QCOMPARE(
            linhasTexto(a.executa(base.arg(u"CAST(SUM(P.DEBIT)-SUM(P.CREDI) AS NUMERIC(14,2)) AS \"V\""_s))),
            QStringList({u"NULL;NULL;NULL"_s, u"11250000;IPTU;-0.3"_s, u"11250000;IPTU DUPLO;-0.3"_s,
                         u"17180100;FPM;NULL"_s, u"99999999;NULL;-0.05"_s}));
        QCOMPARE(linhasTexto(a.executa(
                     base.arg(u"CAST(COALESCE(SUM(P.CREDI)-SUM(P.DEBIT),0) AS NUMERIC(14,2)) AS \"V\""_s))),
                 QStringList({u"NULL;NULL;0"_s, u"11250000;IPTU;0.3"_s, u"11250000;IPTU DUPLO;0.3"_s,
                              u"17180100;FPM;0"_s, u"99999999;NULL;0.05"_s}));
        // ORDER BY by position and by expression; the positional GROUP BY of the statements
        QCOMPARE(linhasTexto(a.executa(u"SELECT R.NOMRE, P.CODRE, CAST(COALESCE(SUM(P.DEBIT),0) AS "
                                       "NUMERIC(14,2)) AS \"V\" FROM CONDIA_TCE P LEFT JOIN RECTAB R ON "
                                       "R.CODRENUMERO = (P.CODRE||'0000') WHERE P.CODRE IS NOT NULL GROUP BY "
                                       "1,2 ORDER BY R.NOMRE, 2"_s)),
                 QStringList({u"NULL;99999999;-0.05"_s, u"FPM;17180100;0"_s, u"IPTU;11250000;0.1"_s,
                              u"IPTU DUPLO;11250000;0.1"_s}));
        // An aggregate without GROUP BY answers one row, NULL when no line passes.
        QCOMPARE(
            linhasTexto(a.executa(u"SELECT CAST(SUM(P.CREDI)-SUM(P.DEBIT) AS NUMERIC(14,2)) AS \"A\" FROM "
                                  "CONDIA_TCE P WHERE P.BALCO LIKE '9%'"_s)),
            QStringList({u"NULL"_s}));
        // A join on a text made a number: the look-up key is read as the database compares it.
        QCOMPARE(linhasTexto(a.executa(u"SELECT S.NOME, CAST(SUM(P.DEBIT) AS NUMERIC(14,2)) AS \"V\" FROM "
                                       "CONDIA_TCE P LEFT JOIN TABSUBFUNCAO S ON S.SUBFUNCAO = P.CONTA "
                                       "WHERE P.CODRE = '99999999' GROUP BY S.NOME"_s)),
                 QStringList({u"DOZE;-0.05"_s}));
    }

    // A join on two text columns matches only when both parts are equal: a separator character
    // inside a text never lets the parts of one key read as another's.
    void juncaoDeDuasColunas_data()
    {
        QTest::addColumn<QString>("conta");
        QTest::addColumn<QString>("categoria");
        QTest::addColumn<QString>("nome");
        QTest::newRow("iguais") << u"x"_s << u"y"_s << u"CERTO"_s;
        // Each of these reads, with the parts joined by the separator alone, as the look-up row
        // ('x', 'y<sep>Tz'), whichever column the key starts with.
        QTest::newRow("separador na primeira") << u"x\x1fTy"_s << u"z"_s << u"NULL"_s;
        QTest::newRow("separador na primeira, outra ordem") << u"z\x1fTx"_s << u"y"_s << u"NULL"_s;
        QTest::newRow("separador na segunda") << u"x"_s << u"y\x1fTz"_s << u"OUTRO"_s;
        QTest::newRow("branco final") << u"x  "_s << u"y"_s << u"CERTO"_s;
    }
    void juncaoDeDuasColunas()
    {
        QFETCH(QString, conta);
        QFETCH(QString, categoria);
        QFETCH(QString, nome);
        Linha l = linhaPadrao();
        l.conta = conta;
        l.cdcatec = categoria;
        auto d = diario({l});
        auto j = std::make_shared<TabelaMemoria>();
        j->nome = u"TABJUNCAO"_s;
        for (const char *c : {"C1", "C2", "NOME"})
            j->adicionaColuna(QLatin1String(c), Tipo::Texto);
        const QList<QStringList> linhas = {{u"x"_s, u"y"_s, u"CERTO"_s}, {u"x"_s, u"y\x1fTz"_s, u"OUTRO"_s}};
        for (const QStringList &campos : linhas)
            for (int i = 0; i < campos.size(); ++i)
                j->colunas[size_t(i)].acrescenta(Valor::deTexto(campos[i]));
        j->linhas = size_t(linhas.size());
        d->tabelas.insert(j->nome, j);

        Avaliador a(d);
        QCOMPARE(linhasTexto(a.executa(u"SELECT J.NOME, CAST(SUM(P.DEBIT) AS NUMERIC(14,2)) AS \"V\" FROM "
                                       "CONDIA_TCE P LEFT JOIN TABJUNCAO J ON J.C1 = P.CONTA AND "
                                       "J.C2 = P.CDCATEC GROUP BY J.NOME"_s)),
                 QStringList({nome + u";1"_s}));
    }

    // Texts outside the subset: reported with the place where understanding stopped.
    void textoNaoEntendido_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("posicao");
        const QString s = u"SELECT SUM(P.DEBIT) AS \"V\" FROM CONDIA_TCE P "_s; // 45 characters
        QTest::newRow("starting with") << s + u"WHERE P.BALCO STARTING WITH '1'"_s << 59;
        QTest::newRow("subconsulta") << s + u"WHERE P.BALCO IN (SELECT BALCO FROM X)"_s << 63;
        QTest::newRow("desc") << s + u"GROUP BY P.BALCO ORDER BY 1 DESC"_s << 73;
        QTest::newRow("funcao") << s + u"WHERE UPPER(P.BALCO) = 'A'"_s << 51;
        QTest::newRow("texto sem fim") << s + u"WHERE P.BALCO = 'A"_s << 61;
        QTest::newRow("cast varchar") << u"SELECT CAST(P.IE AS VARCHAR(3)) FROM CONDIA_TCE P"_s << 20;
        QTest::newRow("escape") << s + u"WHERE P.BALCO LIKE 'A%' ESCAPE '!'"_s << 69;
        QTest::newRow("inner join") << s + u"INNER JOIN RECTAB R ON 1 = 1"_s << 45;
        QTest::newRow("having") << s + u"GROUP BY P.BALCO HAVING SUM(P.DEBIT) > 0"_s << 62;
    }
    void textoNaoEntendido()
    {
        QFETCH(QString, sql);
        QFETCH(int, posicao);
        try {
            analisa(sql);
            QFAIL("analisado");
        } catch (const NaoEntendido &e) {
            QCOMPARE(e.posicao(), posicao);
        }
    }

    // Queries that parse but whose answer would be a guess: the caller asks the database instead.
    void avaliacaoNaoEntendida_data()
    {
        QTest::addColumn<QString>("sql");
        const QString s = u"SELECT CAST(SUM(P.DEBIT) AS NUMERIC(14,2)) AS \"V\" FROM CONDIA_TCE P "_s;
        QTest::newRow("texto nao numerico") << s + u"WHERE P.BALCO = 12"_s.replace(u"BALCO"_s, u"CDCATEC"_s);
        QTest::newRow("data em outro formato") << s + u"WHERE P.DATAE <= '2021-03-31'"_s;
        QTest::newRow("coluna nao lida") << s + u"WHERE P.CONTA_XML = '1'"_s;
        QTest::newRow("tabela nao lida") << s + u"LEFT JOIN DESPES E ON E.PKEMP = P.IE"_s;
        QTest::newRow("soma de coluna comum") << u"SELECT SUM(P.IE) FROM CONDIA_TCE P"_s;
        QTest::newRow("quantia fora de soma") << s + u"WHERE P.DEBIT > 0"_s;
        QTest::newRow("sem agregacao") << u"SELECT P.BALCO FROM CONDIA_TCE P"_s;
        QTest::newRow("fora do group by")
            << u"SELECT P.BALCO, SUM(P.DEBIT) FROM CONDIA_TCE P GROUP BY P.CODRE"_s;
        QTest::newRow("multiplica") << u"SELECT CAST(SUM(P.DEBIT)*2 AS NUMERIC(14,2)) FROM CONDIA_TCE P"_s;
        QTest::newRow("cast arredonda")
            << u"SELECT CAST(SUM(P.DEBIT)-0.005 AS NUMERIC(14,2)) FROM CONDIA_TCE P"_s;
        QTest::newRow("cast estoura") << u"SELECT CAST(SUM(P.DEBIT) AS NUMERIC(2,2)) FROM CONDIA_TCE P"_s;
        QTest::newRow("ordem fora do latin1")
            << u"SELECT R.NOMRE, SUM(P.DEBIT) FROM CONDIA_TCE P LEFT JOIN RECTAB R "
               "ON R.CODRENUMERO = (P.CODRE||'0000') WHERE R.NOMRE < '\u20ac' GROUP BY 1"_s;
        QTest::newRow("juncao desigual") << s + u"LEFT JOIN RECTAB R ON R.CODRENUMERO > P.CODRE"_s;
    }
    void avaliacaoNaoEntendida()
    {
        QFETCH(QString, sql);
        Avaliador a(diario({linhaPadrao()}));
        QVERIFY_THROWS_EXCEPTION(NaoEntendido, a.executa(sql));
    }
};

QTEST_GUILESS_MAIN(TestAvaliador)
#include "test_avaliador.moc"
