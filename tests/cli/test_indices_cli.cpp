// `lumedra indices` on a demo municipality, as a batch job runs it: the JSON, the CSV, the one-page
// PDF and the charts' PNG of one run; a day before the end of January gives one point; bad input
// refused before any work with the contract's statuses, and nothing written then.

#include "ExecutaLumedra.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Resultado = lumedra::teste::ResultadoLumedra;
// Runs the program with the given arguments and waits for it. The result carries the exit status,
// the standard error text and the standard output.
const auto executa = lumedra::teste::ExecutaLumedra;
const auto saidaDe = lumedra::teste::SaidaDe;

// Month-ends × (five indicators with three stages + the ten-day transfers).
constexpr int kFigurasPorMes = 16;

} // namespace

// Every slot runs against the one demo installation that initTestCase builds under m_tmp. Each
// slot passes its path with `--ini`.
class TestIndicesCli : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    // The demo directory inside m_tmp, so it is removed with it. It holds the VELK.INI that the
    // refusal rows compare before and after each run.
    QString m_demo;

private slots:
    // If building the demo fails here, QTest runs none of the other slots, all of which need it.
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        m_demo = m_tmp.filePath(u"demo"_s);
        const Resultado r = executa({u"demo"_s, m_demo, u"--linhas"_s, u"2000"_s});
        QVERIFY2(r.status == 0, qPrintable(r.erros));
    }

    // A single run writes all four files. `--csv-br` makes the CSV semicolon-separated, which the
    // header check below relies on.
    void jsonCsvPdfEPngDeUmaExecucao()
    {
        const QDir d(m_tmp.path());
        const Resultado r =
            executa({u"indices"_s, u"--ini"_s, m_demo, u"--ate"_s, u"31/03/2021"_s, u"--json"_s,
                     d.filePath(u"i.json"_s), u"--csv"_s, d.filePath(u"i.csv"_s), u"--csv-br"_s, u"--pdf"_s,
                     d.filePath(u"i.pdf"_s), u"--png"_s, d.filePath(u"i.png"_s)});
        QVERIFY2(r.status == 0, qPrintable(r.erros));

        QFile json(d.filePath(u"i.json"_s));
        QVERIFY(json.open(QIODevice::ReadOnly));
        const QJsonObject doc = QJsonDocument::fromJson(json.readAll()).object();
        QCOMPARE(doc.value(u"ate"_s).toString(), u"31/03/2021"_s);
        const QJsonArray pontos = doc.value(u"tabelas"_s).toObject().value(u"cdsIndices"_s).toArray();
        // A period ending 31/03/2021 has three month-ends (31/01, 28/02, 31/03), so there are 3 ×
        // 16 = 48 points.
        QCOMPARE(pontos.size(), 3 * kFigurasPorMes);
        // Points come in date order: the first month-end first, the `--ate` date last.
        QCOMPARE(pontos.first().toObject().value(u"DATA"_s).toString(), u"31/01/2021"_s);
        QCOMPARE(pontos.last().toObject().value(u"DATA"_s).toString(), u"31/03/2021"_s);
        for (const auto &v : pontos) {
            const QJsonObject p = v.toObject();
            // A gap is told, never a 0 %; a figure says whether it reaches its share.
            if (p.value(u"PERCENTUAL"_s).isNull())
                QCOMPARE(p.value(u"SITUACAO"_s).toString(), u"sem base no período"_s);
            else
                QCOMPARE(p.value(u"SITUACAO"_s).toString(),
                         p.value(u"PERCENTUAL"_s).toDouble() >= p.value(u"MINIMO"_s).toDouble()
                             ? u"atingido"_s
                             : u"abaixo do mínimo"_s);
            // What is still to be applied is never negative, even when a figure is above its
            // minimum.
            QVERIFY(p.value(u"FALTA"_s).toDouble() >= 0);
        }
        // The summary table has one row per figure, not one per month, so there are 16 rows here
        // against 48 points.
        const QJsonArray resumo = doc.value(u"tabelas"_s).toObject().value(u"cdsIndicadores"_s).toArray();
        QCOMPARE(resumo.size(), kFigurasPorMes);

        QFile csv(d.filePath(u"i.csv"_s));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // SkipEmptyParts drops the empty piece after the final CRLF, so only real lines are
        // counted.
        const QStringList linhas = QString::fromUtf8(csv.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
        // One header line plus one line per point: 1 + 48 = 49.
        QCOMPARE(linhas.size(), 1 + 3 * kFigurasPorMes);
        QVERIFY2(linhas.first().contains(u"DATA;INDICADOR;ETAPA;PERCENTUAL"_s), qPrintable(linhas.first()));

        // The PDF checks run only when pdftotext is found. pdfinfo is called under the same check.
        if (!QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty()) {
            QVERIFY(saidaDe(u"pdfinfo"_s, {d.filePath(u"i.pdf"_s)})
                        .contains(QRegularExpression(u"Pages:\\s+1\\n"_s)));
            // simplified() joins the text's line breaks into single blanks, so phrases that wrap
            // on the page still match.
            const QString texto = saidaDe(u"pdftotext"_s, {d.filePath(u"i.pdf"_s), u"-"_s}).simplified();
            // 28/02/2021 is the middle month-end, so the page shows points between the two ends
            // too.
            for (const QString &esperado : {u"Índices da educação"_s, u"Período: 01/01/2021 até 31/03/2021"_s,
                                            u"FUNDEB 70%"_s, u"Falta aplicar"_s, u"28/02/2021"_s})
                QVERIFY2(texto.contains(esperado), qPrintable(esperado + u"\n"_s + texto));
        }
        QFile png(d.filePath(u"i.png"_s));
        QVERIFY(png.open(QIODevice::ReadOnly));
        // Only the PNG signature is checked (byte 0x89 followed by "PNG"); the image is not
        // decoded.
        QVERIFY(png.read(8).startsWith("\x89PNG"));
    }

    // A `--ate` before the first month-end gives one point dated at `--ate` itself. Without
    // `--json`, the JSON is read from standard output.
    void antesDoFimDeJaneiroUmPonto()
    {
        const Resultado r = executa(
            {u"indices"_s, u"--ini"_s, m_demo, u"--ate"_s, u"20/01/2021"_s, u"--unidade"_s, u"1000"_s});
        QVERIFY2(r.status == 0, qPrintable(r.erros));
        const QJsonObject doc = QJsonDocument::fromJson(r.saida).object();
        QCOMPARE(doc.value(u"unidade"_s).toInt(), 1000);
        const QJsonArray pontos = doc.value(u"tabelas"_s).toObject().value(u"cdsIndices"_s).toArray();
        QCOMPARE(pontos.size(), kFigurasPorMes);
        QCOMPARE(pontos.first().toObject().value(u"DATA"_s).toString(), u"20/01/2021"_s);
    }

    // Each row's arguments follow `indices --ini <demo>`. An empty mensagem is found in any error
    // text, so those rows check only the status and that nothing was written.
    void entradaRecusadaAntesDoTrabalho_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("mensagem");
        // The demo's year is 2021, so a 2020 date is refused with status 3 rather than the usage
        // status 2.
        QTest::newRow("fora do exercício")
            << QStringList{u"--ate"_s, u"31/12/2020"_s} << 3 << u"fora do exercício"_s;
        QTest::newRow("data inválida")
            << QStringList{u"--ate"_s, u"31/02/2021"_s} << 2 << u"Data final inválida"_s;
        QTest::newRow("sem --ate") << QStringList{} << 2 << u"Falta a opção --ate"_s;
        QTest::newRow("--csv-br sem --csv")
            << QStringList{u"--ate"_s, u"31/03/2021"_s, u"--csv-br"_s} << 2 << u"--csv-br acompanha"_s;
        // The same path given to both `--json` and `--csv`.
        QTest::newRow("o mesmo arquivo duas vezes")
            << QStringList{u"--ate"_s, u"31/03/2021"_s, u"--json"_s, u"@/x.out"_s, u"--csv"_s, u"@/x.out"_s}
            << 2 << QString();
        // A `--pdf` aimed at the demo's own VELK.INI must be refused, leaving the file byte for
        // byte as before.
        QTest::newRow("sobre o VELK.INI")
            << QStringList{u"--ate"_s, u"31/03/2021"_s, u"--pdf"_s, u"#/VELK.INI"_s} << 2 << QString();
    }
    void entradaRecusadaAntesDoTrabalho()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(int, status);
        QFETCH(QString, mensagem);
        // A fresh directory per row, so the emptiness check sees only this run's writes.
        QTemporaryDir saidas;
        // "@" becomes this row's output directory and "#" the demo directory.
        for (QString &a : argumentos) {
            a.replace(u"@"_s, saidas.path());
            a.replace(u"#"_s, m_demo);
        }
        // Snapshot of VELK.INI before the run, compared after it.
        const QByteArray ini = [&] {
            QFile f(m_demo + u"/VELK.INI"_s);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        const Resultado r = executa(QStringList{u"indices"_s, u"--ini"_s, m_demo} + argumentos);
        QCOMPARE(r.status, status);
        QVERIFY2(r.erros.contains(mensagem), qPrintable(r.erros));
        QVERIFY(!r.erros.contains(u"[1/"_s)); // no month was computed
        // For rows with no "@" path this holds trivially; for the others, no partial file may be
        // left.
        QVERIFY(QDir(saidas.path()).isEmpty());
        QFile f(m_demo + u"/VELK.INI"_s);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), ini);
    }
};

// A QCoreApplication main: the test needs no GUI.
QTEST_GUILESS_MAIN(TestIndicesCli)
#include "test_indices_cli.moc"
