// Formula rows: a total row receives the combined sums of the statement lines its formula names.

#include "Erro.h"
#include "TabelaLinhas.h"

#include <QTest>

using namespace lumedra::dataset;
using namespace Qt::StringLiterals;

namespace {

// A Quadro 1-like table. Line 3 has a title row (null amounts) and two detail rows; lines 40 and
// 41 have a zero in one column; line 50 is a total line with its title row first.
TabelaLinhas tabela()
{
    TabelaLinhas t(u"cdsQ1"_s);
    t.adicionaCampo(u"QUADRO"_s, TipoCampo::Inteiro);
    t.adicionaCampo(u"SEQ"_s, TipoCampo::Inteiro);
    t.adicionaCampo(u"TITULO"_s, TipoCampo::Texto, 255);
    t.adicionaCampo(u"PREV_INICIAL"_s, TipoCampo::Real);
    t.adicionaCampo(u"PREV_ATUAL"_s, TipoCampo::Real);
    t.adicionaCampo(u"ACUMULADO"_s, TipoCampo::Real);
    const QVariant n;
    const QList<QVariantList> linhas = {
        {3, u"RECEITAS"_s, n, n, n},       {3, u"IPTU"_s, 100.10, 110.20, 50.30},
        {3, u"ISS"_s, 200.00, 0.0, 25.25}, {5, u"TITULO SO"_s, n, n, n},
        {10, u"ITR"_s, 10.0, 20.0, 30.0},  {20, u"IPVA"_s, 1.5, 2.5, 3.5},
        {40, u"ZERO"_s, 0.0, 5.0, 5.0},    {41, u"ZERO NO MEIO"_s, 2.0, 0.0, 3.0},
        {42, u"A"_s, 1.004, 0.0, 0.0},     {42, u"B"_s, 1.002, 0.0, 0.0},
        {50, u"TOTAL"_s, n, n, n},         {50, u"TOTAL DETALHE"_s, 7.0, 7.0, 7.0},
    };
    for (const QVariantList &l : linhas) {
        t.anexa();
        t.defineValor(u"QUADRO"_s, 1);
        t.defineValor(u"SEQ"_s, l.at(0));
        t.defineValor(u"TITULO"_s, l.at(1));
        t.defineValor(u"PREV_INICIAL"_s, l.at(2));
        t.defineValor(u"PREV_ATUAL"_s, l.at(3));
        t.defineValor(u"ACUMULADO"_s, l.at(4));
        t.grava();
    }
    return t;
}

} // namespace

class TestSomaLinhas : public QObject
{
    Q_OBJECT

private slots:
    void formulas_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<double>("inicial");
        QTest::addColumn<double>("atual");
        QTest::addColumn<double>("acumulado");
        // line 3 sums to 300.10 / 110.20 / 75.55 (its title row counts 0)
        QTest::newRow("soma") << u"3+10+20+"_s << 311.60 << 132.70 << 109.05;
        QTest::newRow("subtrai") << u"3+10-"_s << 290.10 << 90.20 << 45.55;
        // the operator follows its term: -line 20, then +line 10
        QTest::newRow("operador depois do termo") << u"20-10+"_s << 8.5 << 17.5 << 26.5;
        QTest::newRow("multiplica") << u"10+20*"_s << 15.0 << 50.0 << 105.0;
        QTest::newRow("divide e arredonda") << u"10+20/"_s << 6.67 << 8.0 << 8.57;
        // a zero PREV_INICIAL sum zeroes all three totals instead of dividing
        QTest::newRow("divide por inicial zero") << u"10+40/"_s << 0.0 << 0.0 << 0.0;
        // a zero in another column gives 0 there, never an infinite amount
        QTest::newRow("divide por zero em outra coluna") << u"10+41/"_s << 5.0 << 0.0 << 10.0;
        QTest::newRow("texto depois do ultimo operador") << u"10+20+99"_s << 11.5 << 22.5 << 33.5;
        QTest::newRow("linha so de titulo conta zero") << u"5+10+"_s << 10.0 << 20.0 << 30.0;
        QTest::newRow("resultado arredondado") << u"42+"_s << 2.01 << 0.0 << 0.0;
        QTest::newRow("espacos no termo") << u" 10 + 20 +"_s << 11.5 << 22.5 << 33.5;
    }

    void formulas()
    {
        QFETCH(QString, formula);
        QFETCH(double, inicial);
        QFETCH(double, atual);
        QFETCH(double, acumulado);
        TabelaLinhas t = tabela();
        t.defineFiltro(u"SEQ = 3"_s); // a reader's filter does not hide rows from the formula
        SomaLinhas(u"SEQ"_s, 50, formula, t);
        QCOMPARE(t.filtro(), QString());
        // the first row of line 50 (its title row) receives the totals, replacing its nulls
        QVERIFY(t.localiza({u"TITULO"_s}, {u"TOTAL"_s}));
        QCOMPARE(t.valor(u"PREV_INICIAL"_s).toDouble(), inicial);
        QCOMPARE(t.valor(u"PREV_ATUAL"_s).toDouble(), atual);
        QCOMPARE(t.valor(u"ACUMULADO"_s).toDouble(), acumulado);
        QVERIFY(!t.valor(u"ACUMULADO"_s).isNull());
        QVERIFY(t.localiza({u"TITULO"_s}, {u"TOTAL DETALHE"_s}));
        QCOMPARE(t.valorReal(u"PREV_INICIAL"_s), 7.0);
    }

    // A product or a quotient of a formula row is rounded once from its exact value: 1,15 x 0,5 is
    // 0,575 (held as 0,57499...), 0,01 x 1,5 is 0,015, and each goes away from zero.
    void formulaComMeioCentavo()
    {
        TabelaLinhas t = tabela();
        for (const auto &[seq, valores] :
             {std::pair{60, QList<double>{1.15, 0.01, -1.15}}, std::pair{61, QList<double>{0.5, 1.5, 0.5}}}) {
            t.anexa();
            t.defineValor(u"SEQ"_s, seq);
            t.defineValor(u"PREV_INICIAL"_s, valores[0]);
            t.defineValor(u"PREV_ATUAL"_s, valores[1]);
            t.defineValor(u"ACUMULADO"_s, valores[2]);
            t.grava();
        }
        SomaLinhas(u"SEQ"_s, 50, u"60+61*"_s, t);
        QVERIFY(t.localiza({u"TITULO"_s}, {u"TOTAL"_s}));
        QCOMPARE(t.valorReal(u"PREV_INICIAL"_s), 0.58);
        QCOMPARE(t.valorReal(u"PREV_ATUAL"_s), 0.02);
        QCOMPARE(t.valorReal(u"ACUMULADO"_s), -0.58);
        // A quotient likewise.
        SomaLinhas(u"SEQ"_s, 50, u"60+10/"_s, t);
        QVERIFY(t.localiza({u"TITULO"_s}, {u"TOTAL"_s}));
        QCOMPARE(t.valorReal(u"PREV_INICIAL"_s), 0.12); // 1,15 / 10 = 0,115
        QCOMPARE(t.valorReal(u"ACUMULADO"_s), -0.04);   // -1,15 / 30 = -0,0383...
    }

    // Sums of stored amounts are exact cents whatever the order the rows come in: rows summing to
    // 26,443.25 (as doubles a hair above or below), halved by a formula, give 13,221.63.
    void somasExatas_data()
    {
        QTest::addColumn<QList<double>>("valores");
        QTest::newRow("em dobro acima") << QList<double>{8214.13, 8336.45, 8263.65, 1629.02};
        QTest::newRow("em dobro abaixo") << QList<double>{8263.65, 8336.45, 8214.13, 1629.02};
        QList<double> muitos = {26412.00, 5.0, 6.0, 0.25};
        muitos += QList<double>(2000, 0.01); // as doubles: 26,443.2499999968
        QTest::newRow("muitas linhas") << muitos;
    }
    void somasExatas()
    {
        QFETCH(QList<double>, valores);
        TabelaLinhas t(u"cdsQ1"_s);
        t.adicionaCampo(u"SEQ"_s, TipoCampo::Inteiro);
        for (const char *c : {"PREV_INICIAL", "PREV_ATUAL", "ACUMULADO"})
            t.adicionaCampo(QLatin1String(c), TipoCampo::Real);
        const auto anexa = [&t](int seq, const QVariant &valor) {
            t.anexa();
            t.defineValor(u"SEQ"_s, seq);
            for (const char *c : {"PREV_INICIAL", "PREV_ATUAL", "ACUMULADO"})
                t.defineValor(QLatin1String(c), valor);
            t.grava();
        };
        for (double v : valores)
            anexa(1, v);
        anexa(2, 2.0);
        anexa(3, QVariant());

        QCOMPARE(t.somaFiltro(u"ACUMULADO"_s, u"SEQ = 1"_s).centavos(), 2644325);
        QCOMPARE(t.somaFiltro(u"ACUMULADO"_s, u"SEQ = 1"_s) * 70 / 100, 18510.275);
        SomaLinhas(u"SEQ"_s, 3, u"1+2/"_s, t);
        QVERIFY(t.localiza({u"SEQ"_s}, {3}));
        QCOMPARE(t.valorReal(u"PREV_INICIAL"_s), 13221.63);
        QCOMPARE(t.valorReal(u"ACUMULADO"_s), 13221.63);
    }

    void alvoAusenteNaoEscreve()
    {
        TabelaLinhas t = tabela();
        const QByteArray antes = EscrevePacoteXml(t);
        SomaLinhas(u"SEQ"_s, 999, u"3+10+"_s, t);
        QCOMPARE(EscrevePacoteXml(t), antes);
    }

    void erros_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("formula");
        QTest::newRow("termo vazio") << u"SEQ"_s << u"10++"_s;
        QTest::newRow("comeca com operador") << u"SEQ"_s << u"-10+"_s;
        QTest::newRow("termo nao numerico") << u"SEQ"_s << u"A+"_s;
        QTest::newRow("termo que tenta mudar a selecao") << u"SEQ"_s << u"1 OR SEQ > 0+"_s;
        QTest::newRow("campo chave desconhecido") << u"LINHA"_s << u"10+"_s;
    }

    void erros()
    {
        QFETCH(QString, campo);
        QFETCH(QString, formula);
        TabelaLinhas t = tabela();
        QVERIFY_THROWS_EXCEPTION(lumedra::Erro, SomaLinhas(campo, 50, formula, t));
    }
};

QTEST_GUILESS_MAIN(TestSomaLinhas)
#include "test_soma_linhas.moc"
