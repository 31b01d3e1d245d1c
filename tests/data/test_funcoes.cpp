// Text and number routines used for entity codes and bank account numbers.

#include "Erro.h"
#include "funcoes.h"

#include <QTest>

using namespace lumedra::funcoes;

class TestFuncoes : public QObject
{
    Q_OBJECT

private slots:
    // Each row is run through textoEmBranco below, which QtTest pairs with this table by name; a
    // null string counts as blank, while one letter anywhere makes the text non-blank.
    void textoEmBranco_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("branco");
        QTest::newRow("vazio") << QString() << true;
        QTest::newRow("três brancos") << QStringLiteral("   ") << true;
        QTest::newRow("branco e letra") << QStringLiteral(" a") << false;
        // Only character 32 counts as blank: a tab is text.
        QTest::newRow("tabulação") << QStringLiteral("\t") << false;
    }
    void textoEmBranco()
    {
        QFETCH(QString, texto);
        QFETCH(bool, branco);
        QCOMPARE(TextoEmBranco(texto), branco);
    }

    void formataNumeroZeros_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("largura");
        QTest::addColumn<QString>("esperado");
        // Non-digits are dropped before padding, so "12-3" at width 4 gives "0123"; a longer digit
        // run keeps its rightmost digits, as "123456" gives "3456", and empty text gives all
        // zeros.
        QTest::newRow("traço descartado") << QStringLiteral("12-3") << 4 << QStringLiteral("0123");
        QTest::newRow("longo guarda o fim") << QStringLiteral("123456") << 4 << QStringLiteral("3456");
        QTest::newRow("vazio") << QString() << 4 << QStringLiteral("0000");
        QTest::newRow("exato") << QStringLiteral("0007") << 4 << QStringLiteral("0007");
    }
    void formataNumeroZeros()
    {
        QFETCH(QString, texto);
        QFETCH(int, largura);
        QFETCH(QString, esperado);
        QCOMPARE(FormataNumeroZeros(texto, largura), esperado);
    }

    void completaZeros_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        // CompletaZeros reads the text as an integer first, so "000000012" becomes 12 and then
        // "0012"; unlike FormataNumeroZeros it never cuts a longer number, so "12345" stays whole.
        QTest::newRow("curto") << QStringLiteral("7") << QStringLiteral("0007");
        QTest::newRow("zeros à esquerda") << QStringLiteral("0012") << QStringLiteral("0012");
        QTest::newRow("longo não é cortado") << QStringLiteral("12345") << QStringLiteral("12345");
        QTest::newRow("zeros relidos") << QStringLiteral("000000012") << QStringLiteral("0012");
    }
    void completaZeros()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(CompletaZeros(texto, 4), esperado);
    }
    void completaZerosRecusaTextoNaoInteiro()
    {
        // Text that is not an integer, empty text included, raises lumedra::Erro instead of
        // yielding zeros as FormataNumeroZeros does.
        QVERIFY_THROWS_EXCEPTION(lumedra::Erro, CompletaZeros(QStringLiteral("12a"), 4));
        QVERIFY_THROWS_EXCEPTION(lumedra::Erro, CompletaZeros(QString(), 4));
    }

    void pequenasRotinas()
    {
        QCOMPARE(RepeteCaractere(3, QLatin1Char('x')), QStringLiteral("xxx"));
        // Zero and negative counts both give an empty string rather than failing.
        QCOMPARE(RepeteCaractere(0, QLatin1Char('x')), QString());
        QCOMPARE(RepeteCaractere(-2, QLatin1Char('x')), QString());
        QVERIFY(EhDigito(QStringLiteral("0")) && EhDigito(QStringLiteral("9")));
        // EhDigito holds only for a one-character string that is a digit, so "12" and empty text
        // fail.
        QVERIFY(!EhDigito(QStringLiteral("a")) && !EhDigito(QStringLiteral("12")) && !EhDigito(QString()));
        // DireitaTexto keeps the last n characters and returns shorter text unchanged.
        QCOMPARE(DireitaTexto(QStringLiteral("abc"), 5), QStringLiteral("abc"));
        QCOMPARE(DireitaTexto(QStringLiteral("abcdef"), 2), QStringLiteral("ef"));
        // The bank account completion splits 1234-5 into number and check digit.
        const QString conta = QStringLiteral("1234-5");
        // Dropping the last character leaves "1234-", and SoNumeros then strips the dash.
        QCOMPARE(SoNumeros(conta.left(conta.size() - 1)), QStringLiteral("1234"));
        QCOMPARE(UltimoCaractere(conta), QStringLiteral("5"));
        // The last character comes back upper-cased, and empty text gives an empty string.
        QCOMPARE(UltimoCaractere(QStringLiteral("12x")), QStringLiteral("X"));
        QCOMPARE(UltimoCaractere(QString()), QString());
    }

    void ultimoDiaMes_data()
    {
        QTest::addColumn<int>("ano");
        QTest::addColumn<int>("mes");
        QTest::addColumn<QDate>("esperado");
        QTest::newRow("fevereiro comum") << 2021 << 2 << QDate(2021, 2, 28);
        // February must follow the leap-year rule: 2020 gives day 29, 2021 day 28.
        QTest::newRow("fevereiro bissexto") << 2020 << 2 << QDate(2020, 2, 29);
        QTest::newRow("abril") << 2021 << 4 << QDate(2021, 4, 30);
        QTest::newRow("dezembro") << 2021 << 12 << QDate(2021, 12, 31);
    }
    void ultimoDiaMes()
    {
        QFETCH(int, ano);
        QFETCH(int, mes);
        QFETCH(QDate, esperado);
        QCOMPARE(UltimoDiaMes(ano, mes), esperado);
    }
};

QTEST_GUILESS_MAIN(TestFuncoes)
#include "test_funcoes.moc"
