// A text field of a CSV: quoting, and the neutralising of texts a spreadsheet would run as formulas.

#include "CampoCsv.h"

#include <QTest>

using namespace lumedra::dataset;

// Each row gives a raw text and the exact field expected after NeutralizaFormula and then CampoCsv
// with ';' as the separator, so one comparison covers both steps.
class TestCampoCsv : public QObject
{
    Q_OBJECT

private slots:
    // The field as a spreadsheet CSV writes it: neutralised, then quoted.
    void campoDePlanilha_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        // The leading '=' gets an apostrophe, and the quotes inside are then doubled and the whole
        // field quoted.
        QTest::newRow("igual") << QStringLiteral("=HYPERLINK(\"http://x\";\"y\")")
                               << QStringLiteral("\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\"");
        QTest::newRow("mais") << QStringLiteral("+1+1") << QStringLiteral("'+1+1");
        QTest::newRow("menos") << QStringLiteral("-2+3") << QStringLiteral("'-2+3");
        QTest::newRow("arroba") << QStringLiteral("@SUM(A1)") << QStringLiteral("'@SUM(A1)");
        QTest::newRow("tabulação") << QStringLiteral("\t=1") << QStringLiteral("'\t=1");
        // A leading carriage return gets the apostrophe like the tab, but unlike the tab it also
        // makes the field quoted.
        QTest::newRow("retorno") << QStringLiteral("\r=1") << QStringLiteral("\"'\r=1\"");
        // Only the first character is checked: a sign later on, or behind a leading space, is kept
        // as it is.
        QTest::newRow("sinal no meio") << QStringLiteral("3.3.90-39=x") << QStringLiteral("3.3.90-39=x");
        QTest::newRow("espaço antes") << QStringLiteral(" =1") << QStringLiteral(" =1");
        QTest::newRow("vazio") << QString() << QString();
        QTest::newRow("separador") << QStringLiteral("a;b") << QStringLiteral("\"a;b\"");
        QTest::newRow("acentos") << QStringLiteral("Educação") << QStringLiteral("Educação");
    }
    void campoDePlanilha()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        // Quoting depends on the separator passed here, which is why 'a;b' comes back quoted.
        QCOMPARE(CampoCsv(NeutralizaFormula(texto), u';'), esperado);
    }
};

QTEST_APPLESS_MAIN(TestCampoCsv)
#include "test_campo_csv.moc"
