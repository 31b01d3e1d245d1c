// A statement's rows written for other programs: numbers as plain decimals (amounts with their two
// places, never an exponent, and reading back to the same double); the machine CSV and the JSON
// keep every text exact.

#include "SaidaQuadro.h"
#include "TabelaLinhas.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace lumedra;
using namespace lumedra::statements;
using namespace Qt::StringLiterals;
using dataset::TabelaLinhas;
using dataset::TipoCampo;

class TestSaidaQuadro : public QObject
{
    Q_OBJECT

private slots:
    void numeroDecimal_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("texto");
        QTest::newRow("redondo") << 500000.0 << u"500000.00"_s;
        QTest::newRow("redondo negativo") << -900000.0 << u"-900000.00"_s;
        QTest::newRow("milhões") << 46000000.0 << u"46000000.00"_s;
        QTest::newRow("centavos") << 1234.5 << u"1234.50"_s;
        QTest::newRow("décimo") << 0.1 << u"0.10"_s;
        QTest::newRow("zero negativo") << -0.0 << u"0.00"_s;
        QTest::newRow("muito grande") << 1e20 << u"100000000000000000000.00"_s;
        // Not held to cents: every digit it needs, still without an exponent.
        QTest::newRow("fração fina") << 1e-7 << u"0.0000001"_s;
        QTest::newRow("razão") << 1.0 / 3 << u"0.3333333333333333"_s;
    }
    void numeroDecimal()
    {
        QFETCH(double, valor);
        QFETCH(QString, texto);
        QCOMPARE(NumeroDecimal(valor), texto);
        QVERIFY(NumeroDecimal(valor).toDouble() == valor);
    }

    // The one writer of amounts: two places always, rounded from the decimal the double stands for
    // (a sum of doubles a hair off, as the outputs once wrote it, comes out at its cents).
    void quantia_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("texto");
        QTest::newRow("soma de doubles") << 34974.840000000004 << u"34974.84"_s;
        QTest::newRow("total da planilha") << -67345177.23999999 << u"-67345177.24"_s;
        QTest::newRow("inteiro") << -5000.0 << u"-5000.00"_s;
        QTest::newRow("um decimal") << -475262679.2 << u"-475262679.20"_s;
        QTest::newRow("meio centavo") << 0.125 << u"0.13"_s;
        QTest::newRow("meio centavo negativo") << -0.125 << u"-0.13"_s;
        QTest::newRow("quase nada negativo") << -0.004 << u"0.00"_s;
        QTest::newRow("muito grande") << 1e20 << u"100000000000000000000.00"_s;
    }
    void quantia()
    {
        QFETCH(double, valor);
        QFETCH(QString, texto);
        QCOMPARE(QuantiaJson(valor), texto);
        QCOMPARE(dataset::TextoQuantia(valor, u','), QString(texto).replace(u'.', u','));
        QCOMPARE(QuantiaJson(qQNaN()), u"null"_s);
    }

    void textosEQuantias()
    {
        TabelaLinhas t;
        t.adicionaCampo(u"FONGRUPO"_s, TipoCampo::Texto, 3);
        t.adicionaCampo(u"NOME"_s, TipoCampo::Texto, 100);
        t.adicionaCampo(u"VALOR"_s, TipoCampo::Real);
        const QStringList nomes{u"=HYPERLINK(\"http://x\";\"y\")"_s,
                                u"+55 11"_s,
                                u"-1"_s,
                                u"@SOMA"_s,
                                u"Educação; infantil"_s,
                                u"a=b"_s};
        for (int i = 0; i < nomes.size(); ++i) {
            t.anexa();
            t.defineValor(u"FONGRUPO"_s, u"01"_s);
            t.defineValor(u"NOME"_s, nomes[i]);
            t.defineValor(u"VALOR"_s, i % 2 ? -500000.0 : 4.6e7);
            t.grava();
        }

        const QStringList br = QString::fromUtf8(EscreveCsv(t, EstiloCsv::Planilha)).split(u"\r\n"_s);
        QVERIFY2(br[2].endsWith(u";-500000,00"_s), qPrintable(br[2]));
        QVERIFY2(br[5].startsWith(u"01;\"Educação; infantil\";46000000,00"_s), qPrintable(br[5]));
        // In the spreadsheet CSV a name that would run as a formula is text; amounts stay numbers.
        QCOMPARE(br[1], u"01;\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\";46000000,00"_s);
        QCOMPARE(br[2], u"01;'+55 11;-500000,00"_s);
        QCOMPARE(br[3], u"01;'-1;46000000,00"_s);
        QCOMPARE(br[4], u"01;'@SOMA;-500000,00"_s);
        QCOMPARE(br[6], u"01;a=b;-500000,00"_s);

        // The machine CSV and the JSON hold the texts as they are.
        const QStringList dados = QString::fromUtf8(EscreveCsv(t, EstiloCsv::Dados)).split(u"\r\n"_s);
        QCOMPARE(dados[1], u"01,\"=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\",46000000.00"_s);
        QCOMPARE(dados[3], u"01,-1,46000000.00"_s);
        SaidaQuadro saida;
        saida.quadro = u"1"_s;
        saida.tabelas.emplace_back(u"cdsT"_s, &t);
        saida.valores.insert(u"PP_VALOR"_s, 500000.0);
        saida.valores.insert(u"PP_INTEIRO"_s, 7);
        const QByteArray json = EscreveJson(saida);
        QVERIFY2(json.contains("\"VALOR\":46000000.00") && json.contains("\"VALOR\":-500000.00"),
                 json.constData());
        QVERIFY2(json.contains("\"PP_VALOR\":500000.00") && json.contains("\"PP_INTEIRO\":7"),
                 json.constData());
        const QJsonArray linhas =
            QJsonDocument::fromJson(json).object()[u"tabelas"_s].toObject()[u"cdsT"_s].toArray();
        QCOMPARE(linhas.size(), nomes.size());
        for (int i = 0; i < nomes.size(); ++i)
            QCOMPARE(linhas[i][u"NOME"_s].toString(), nomes[i]);
    }
};

QTEST_MAIN(TestSaidaQuadro)
#include "test_saida_quadro.moc"
