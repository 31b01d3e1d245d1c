// The revenue name of Quadros 1 and 2, looked up apart from the sums, on a register of the cases the
// look-up turns on: codes of 6, 8, 10 and more digits, no register row, two rows of one number, a
// stored number other than what the key's rewrite would give. The same rows whether the queries go
// to the database or to the journal read into memory.

#include "DiarioTeste.h"
#include "Execucao.h"
#include "InstalacaoTeste.h"
#include "TEnsinoQ1.h"
#include "TEnsinoQ2.h"
#include "TabelaLinhas.h"

#include <QTest>

using namespace lumedra;
using namespace lumedra::statements;
using namespace Qt::StringLiterals;
using dataset::TabelaLinhas;

namespace {

PeriodoQuadro periodo()
{
    PeriodoQuadro p;
    p.AnoExercicio = u"2021"_s;
    p.DataInicialSQL = PeriodoQuadro::dataSQL(QDate(2021, 1, 1));
    p.DataFinalSQL = PeriodoQuadro::dataSQL(QDate(2021, 12, 31));
    p.DivisorUnidade = 1;
    return p;
}

struct Tabelas
{
    TabelaLinhas q1, q2;
};

void gera(const QSqlDatabase &db, Tabelas &t)
{
    TEnsinoQ1 g1;
    g1.periodo = periodo();
    g1.GeraQuadro(db, t.q1);
    TEnsinoQ2 g2;
    g2.periodo = periodo();
    g2.GeraQuadro(db, t.q2, {});
}

QList<QVariantList> linhas(const TabelaLinhas &t)
{
    QList<QVariantList> r;
    for (int i = 0; i < t.quantidade(); ++i) {
        QVariantList l;
        for (const auto &c : t.campos())
            l << t.valorEm(i, c.nome);
        r << l;
    }
    return r;
}

// The rows of a table whose field holds the value.
QList<int> onde(const TabelaLinhas &t, const QString &campo, const QString &valor)
{
    QList<int> r;
    for (int i = 0; i < t.quantidade(); ++i)
        if (t.valorEm(i, campo).toString() == valor)
            r << i;
    return r;
}

} // namespace

class TestNomesReceita : public QObject
{
    Q_OBJECT

    std::unique_ptr<teste::InstalacaoTeste> m_instalacao;
    QSqlDatabase m_db;
    Tabelas m_literal, m_memoria;
    int m_emMemoria = 0;

private slots:
    void initTestCase()
    {
        m_instalacao = std::make_unique<teste::InstalacaoTeste>();
        m_db = data::AbreConexaoExercicio(u"teste"_s);
        // CODRE, CODRENUMERO as stored, NOMRE. A child row goes in before its parent: the first row
        // by CODRE names the number, not the first row written.
        const QList<QStringList> cadastro = {
            {u"1718.01.00.00"_s, u"1718010000"_s, u"Participação na Receita da União"_s},
            {u"1113.03.11.00"_s, u"1113031100"_s, u"IRRF - Trabalho"_s},
            {u"1113.03.11.01"_s, u"1113031101"_s, u"IRRF - Trabalho - Principal"_s},
            {u"1113.03.11.01.99"_s, u"111303110199"_s, u"Nunca lido: o código tem mais de 10 dígitos"_s},
            {u"1718.06.00.00.01"_s, u"1718060000"_s, u"ITR - Desdobramento"_s},
            {u"1718.06.00.00"_s, u"1718060000"_s, u"Cota-Parte do ITR"_s},
            {u"1718.05.00.00.01"_s, u"1718050000"_s, u"Salário-Educação - Desdobramento"_s},
            {u"1718.05.00.00"_s, u"1718050000"_s, u"Transferências do FNDE"_s},
            // The key's rewrite would give this row 1113034100; the statements read what is stored.
            {u"1113.03.41.00"_s, u"0"_s, u"Chave antiga"_s},
            {u"1113.03.41.99"_s, u"1113034100"_s, u"IRRF - Outros (número preenchido)"_s},
            {u"9000.00.00.00"_s, u"111303410000"_s, u"IRRF - Outros (número gravado)"_s},
            {u"1758.01.11.00"_s, u"1758011100"_s, u"Transferências do FUNDEB"_s},
        };
        for (const QStringList &r : cadastro)
            teste::executa(m_db, u"INSERT INTO RECTAB (CODRE, CODRENUMERO, NOMRE) VALUES (?, ?, ?)"_s,
                           {r[0], r[1], r[2]});
        // One realised amount per journal code of Quadro 1 (lines 4 and 32).
        const QList<QPair<QString, double>> receitas = {
            {u"171801"_s, 100.00},       {u"11130311"_s, 200.00}, {u"1113031101"_s, 300.00},
            {u"111303110199"_s, 400.00}, {u"11180111"_s, 500.00}, {u"171806"_s, 600.00},
            {u"11130341"_s, 700.00},
        };
        for (const auto &[codigo, valor] : receitas)
            teste::lanca(m_db, {u"621200000"_s, 0, valor, codigo});
        // Quadro 2: forecasts of line 1 (a code of the revenue list, fund group 05) and line 3 (FUNDEB).
        teste::Lancamento salario(u"521110101"_s, 800.00, 0, u"171805"_s);
        salario.fongrupo = u"05"_s;
        teste::lanca(m_db, salario);
        teste::Lancamento fundeb(u"521110101"_s, 900.00, 0, u"17580111"_s);
        fundeb.fongrupo = u"02"_s;
        teste::lanca(m_db, fundeb);

        gera(m_db, m_literal);
        {
            diario::Execucao memoria(m_db, QDate(2021, 12, 31));
            gera(m_db, m_memoria);
            m_emMemoria = memoria.estatistica().emMemoria;
        }
    }

    void cleanupTestCase()
    {
        m_db = QSqlDatabase();
        data::FechaConexao(u"teste"_s);
        m_instalacao.reset();
    }

    void literalIgualMemoria()
    {
        // Worth something only if memory answered the sums.
        QVERIFY(m_emMemoria > 0);
        QCOMPARE(linhas(m_memoria.q1), linhas(m_literal.q1));
        QCOMPARE(linhas(m_memoria.q2), linhas(m_literal.q2));
    }

    void quadro1_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<double>("acumulado");
        QTest::newRow("6 dígitos: o código e 0000")
            << u"171801"_s << u"Participação na Receita da União"_s << 100.00;
        QTest::newRow("8 dígitos: completado com zeros até 10")
            << u"11130311"_s << u"IRRF - Trabalho"_s << 200.00;
        QTest::newRow("10 dígitos: o próprio código")
            << u"1113031101"_s << u"IRRF - Trabalho - Principal"_s << 300.00;
        QTest::newRow("mais de 10 dígitos: sem nome") << u"111303110199"_s << QString() << 400.00;
        QTest::newRow("sem linha no cadastro") << u"11180111"_s << QString() << 500.00;
        QTest::newRow("dois registros do mesmo número: somado uma vez, o primeiro por CODRE")
            << u"171806"_s << u"Cota-Parte do ITR"_s << 600.00;
        QTest::newRow("número gravado, o código e 0000 antes do completado")
            << u"11130341"_s << u"IRRF - Outros (número gravado)"_s << 700.00;
    }
    void quadro1()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, nome);
        QFETCH(double, acumulado);
        for (Tabelas *t : {&m_literal, &m_memoria}) {
            const QList<int> r = onde(t->q1, u"RECEITA"_s, codigo);
            QCOMPARE(r.size(), 1);
            QCOMPARE(t->q1.valorEm(r[0], u"TITULO"_s).toString(),
                     u"           "_s + codigo + u" - "_s + nome);
            QCOMPARE(t->q1.valorEm(r[0], u"ACUMULADO"_s).toDouble(), acumulado);
        }
    }

    void quadro2_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<double>("previsao");
        QTest::newRow("dois registros do mesmo número")
            << u"171805"_s << u"Transferências do FNDE"_s << 800.00;
        QTest::newRow("8 dígitos") << u"17580111"_s << u"Transferências do FUNDEB"_s << 900.00;
    }
    void quadro2()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, nome);
        QFETCH(double, previsao);
        for (Tabelas *t : {&m_literal, &m_memoria}) {
            const QList<int> r = onde(t->q2, u"CODRE"_s, codigo);
            QCOMPARE(r.size(), 1);
            QCOMPARE(t->q2.valorEm(r[0], u"NOMRE"_s).toString(), nome);
            QCOMPARE(t->q2.valorEm(r[0], u"PREV_INICIAL"_s).toDouble(), previsao);
        }
    }
};

QTEST_MAIN(TestNomesReceita)
#include "test_nomes_receita.moc"
