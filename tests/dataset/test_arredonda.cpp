// Rounding to cents and the Brazilian number formats: the cents every statement prints.

#include "TabelaLinhas.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace lumedra::dataset;
using namespace Qt::StringLiterals;

class TestArredonda : public QObject
{
    Q_OBJECT

private slots:
    void arredonda_data()
    {
        QTest::addColumn<int>("casas");
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("esperado");
        // halves away from zero, on both signs
        QTest::newRow("0.125") << 2 << 0.125 << 0.13;
        QTest::newRow("-0.125") << 2 << -0.125 << -0.13;
        QTest::newRow("2.5 sem casas") << 0 << 2.5 << 3.0;
        QTest::newRow("-2.5 sem casas") << 0 << -2.5 << -3.0;
        // judged on the decimal expansion: 2.675 is held as 2.67499999..., 8.345 as 8.34500000...06
        QTest::newRow("2.675") << 2 << 2.675 << 2.67;
        QTest::newRow("1.005") << 2 << 1.005 << 1.0;
        QTest::newRow("-1.005") << 2 << -1.005 << -1.0;
        QTest::newRow("8.345") << 2 << 8.345 << 8.35;
        QTest::newRow("0.045") << 2 << 0.045 << 0.04;
        QTest::newRow("999.995") << 2 << 999.995 << 1000.0;
        // amounts divided by the thousands unit before rounding
        QTest::newRow("1234.56/1000") << 2 << 1234.56 / 1000 << 1.23;
        QTest::newRow("1235/1000") << 2 << 1235.0 / 1000 << 1.24;
        QTest::newRow("24.999") << 2 << 24.999 << 25.0;
        QTest::newRow("um terco") << 2 << 1.0 / 3 << 0.33;
        QTest::newRow("dois tercos") << 2 << 2.0 / 3 << 0.67;
        QTest::newRow("tres casas") << 3 << 0.0005 << 0.001;
        QTest::newRow("grande") << 2 << 123456789012.345 << 123456789012.35;
        QTest::newRow("minusculo") << 2 << 1e-20 << 0.0;
        QTest::newRow("ja redondo") << 2 << 1234567.89 << 1234567.89;
    }

    void arredonda()
    {
        QFETCH(int, casas);
        QFETCH(double, valor);
        QFETCH(double, esperado);
        QCOMPARE(ArredondaValor(casas, valor), esperado);
    }

    // The figures computed from amounts are rounded from their exact value: a share, a percentage
    // or the thousands unit that lands on a half cent goes away from zero, where the double that
    // holds it (...4999) would send it down.
    void exato_data()
    {
        QTest::addColumn<QString>("conta");
        QTest::addColumn<double>("esperado");
        QTest::newRow("25% de ,58 (,645)") << u"414411714.58 * 25 / 100"_s << 103602928.65;
        QTest::newRow("25% de ,02 (,005)") << u"0.02 * 25 / 100"_s << 0.01;
        QTest::newRow("70% de ...,85 (,595)") << u"48278.85 * 70 / 100"_s << 33795.20;
        QTest::newRow("70% negativo") << u"-48278.85 * 70 / 100"_s << -33795.20;
        QTest::newRow("90% de ,05 (,045)") << u"0.05 * 90 / 100"_s << 0.05;
        QTest::newRow("mil: 33795195,00") << u"33795195 / 1000"_s << 33795.20;
        QTest::newRow("mil: 1005,00") << u"1005 / 1000"_s << 1.01;
        QTest::newRow("mil: -1005,00") << u"-1005 / 1000"_s << -1.01;
        QTest::newRow("mil: 1004,99") << u"1004.99 / 1000"_s << 1.0;
        QTest::newRow("percentual ,xx5") << u"1 / 8 * 100"_s << 12.5;
        QTest::newRow("percentual 1/16") << u"1 / 16 * 100"_s << 6.25;
        QTest::newRow("percentual 1/1600") << u"1 / 1600 * 100"_s << 0.06;
        QTest::newRow("percentual 29/800 (3,625)") << u"29 / 800 * 100"_s << 3.63;
        QTest::newRow("percentual um terco") << u"1 / 3 * 100"_s << 33.33;
        QTest::newRow("percentual dois tercos") << u"-2 / 3 * 100"_s << -66.67;
        QTest::newRow("soma de centavos") << u"0.1 + 0.2 - 0.3"_s << 0.0;
        QTest::newRow("fator de 0,7") << u"1000.05 * 0.7"_s << 700.04;
        QTest::newRow("grande") << u"987654321098.45 * 25 / 100"_s << 246913580274.61;
    }

    void exato()
    {
        QFETCH(QString, conta);
        QFETCH(double, esperado);
        // Left to right, as the statements write them: each number the decimal its double stands for.
        const QStringList partes = conta.split(u' ');
        Exato v = Exato::de(partes.at(0).toDouble());
        for (qsizetype i = 1; i + 1 < partes.size(); i += 2) {
            const Exato b = Exato::de(partes.at(i + 1).toDouble());
            const QString op = partes.at(i);
            v = op == u"+"_s ? v + b : op == u"-"_s ? v - b : op == u"*"_s ? v * b : v / b;
        }
        QVERIFY(v.exato());
        QCOMPARE(ArredondaValor(2, v), esperado);
        QVERIFY(!std::signbit(ArredondaValor(2, v)) || esperado < 0);
    }

    void exatoBordas()
    {
        // Sums of stored amounts enter as their cents.
        QCOMPARE(ArredondaValor(2, Exato(Quantia::de(0.1) + Quantia::de(0.2)) * 25 / 100), 0.08);
        QCOMPARE(Exato::centavos(-5), Exato::de(-0.05));
        QCOMPARE(Exato::de(103602928.645).real(), 103602928.645);
        // A division by zero is a double's; beyond the integers' range it goes on as a double.
        QVERIFY(!(Exato(1) / Exato(0)).exato());
        QVERIFY(std::isinf((Exato(1) / Exato(0)).real()));
        Exato enorme = Exato::de(1e30);
        QVERIFY(enorme.exato());
        enorme = enorme * enorme;
        QVERIFY(!enorme.exato());
        QCOMPARE(enorme.real(), 1e60);
        QCOMPARE(ArredondaValor(2, Exato::de(1e-300)), 0.0);
        QCOMPARE(ArredondaValor(2, -Exato::centavos(1) / 4), 0.0);
        QVERIFY(!std::signbit(ArredondaValor(2, -Exato::centavos(1) / 4)));
    }

    void arredondaBordas()
    {
        // a small negative amount becomes plain zero, so nothing prints "-0,00"
        QVERIFY(!std::signbit(ArredondaValor(2, -0.004)));
        QVERIFY(std::isnan(ArredondaValor(2, std::numeric_limits<double>::quiet_NaN())));
        QCOMPARE(ArredondaValor(2, std::numeric_limits<double>::infinity()),
                 std::numeric_limits<double>::infinity());
    }

    void formata_data()
    {
        QTest::addColumn<QString>("formato");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("milhar") << u"#,##0.00"_s << 1234.56 << u"1.234,56"_s;
        QTest::newRow("zero") << u"#,##0.00"_s << 0.0 << u"0,00"_s;
        QTest::newRow("menos de um") << u"#,##0.00"_s << 0.5 << u"0,50"_s;
        QTest::newRow("negativo com sinal") << u"#,##0.00"_s << -1234567.891 << u"-1.234.567,89"_s;
        QTest::newRow("centena sem ponto") << u"#,##0.00"_s << 999.99 << u"999,99"_s;
        QTest::newRow("#,0.00") << u"#,0.00"_s << 1234567.5 << u"1.234.567,50"_s;
        QTest::newRow("porcentagem") << u"0.00 %"_s << 25.0 << u"25,00 %"_s;
        QTest::newRow("porcentagem sem agrupar") << u"0.00 %"_s << 1234.5 << u"1234,50 %"_s;
        QTest::newRow("porcentagem arredonda") << u"0.00 %"_s << 24.999 << u"25,00 %"_s;
        QTest::newRow("secao negativa") << u"#,0.00;-#,0.00"_s << -1500.0 << u"-1.500,00"_s;
        QTest::newRow("secao negativa sem sinal") << u"#,0.00;#,0.00"_s << -1500.0 << u"1.500,00"_s;
        QTest::newRow("secao negativa, positivo") << u"#,0.00;#,0.00"_s << 1500.0 << u"1.500,00"_s;
        // the currency value holds 2.675 exactly, so its half goes up
        QTest::newRow("moeda 2.675") << u"#,##0.00"_s << 2.675 << u"2,68"_s;
        QTest::newRow("meio centavo") << u"#,##0.00"_s << 0.005 << u"0,01"_s;
        QTest::newRow("quase zero negativo") << u"#,##0.00"_s << -0.004 << u"0,00"_s;
        QTest::newRow("quatro casas") << u"#,##0.0000"_s << 1.23456 << u"1,2346"_s;
        QTest::newRow("bilhoes") << u"#,##0.00"_s << 1234567890.1 << u"1.234.567.890,10"_s;
    }

    void formata()
    {
        QFETCH(QString, formato);
        QFETCH(double, valor);
        QFETCH(QString, esperado);
        QCOMPARE(FormataNumero(formato, valor), esperado);
    }
};

QTEST_GUILESS_MAIN(TestArredonda)
#include "test_arredonda.moc"
