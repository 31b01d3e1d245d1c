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
