// Printed statements from the command line, read back as text: a demo municipality's statement
// carries its title, period, unit, entity and the signers of its stored signature document, and
// `lumedra todos` writes one PDF per printed statement.

#include "CatalogoDemo.h"
#include "Conexoes.h"
#include "ExecutaLumedra.h"
#include "LayoutQuadros.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Resultado = lumedra::teste::ResultadoLumedra;
// The shared runner from ExecutaLumedra.h, which starts the program and collects its status,
// errors and output.
const auto executa = lumedra::teste::ExecutaLumedra;

// The PDF's text with runs of blanks and line breaks made one blank: the extraction does not keep
// the double blanks of the period label.
QString textoPdf(const QString &arquivo)
{
    // The "-" argument makes pdftotext write the text to standard output, which SaidaDe returns.
    return lumedra::teste::SaidaDe(u"pdftotext"_s, {arquivo, u"-"_s}).simplified();
}

// Returns an empty string on success and the program's error text on failure, so callers can print
// it in QVERIFY2.
QString criaDemo(const QString &dir)
{
    const Resultado r = executa({u"demo"_s, dir, u"--linhas"_s, u"2000"_s});
    return r.status == 0 ? QString() : r.erros;
}

} // namespace

// Every slot reads PDFs back with pdftotext. A QSKIP in initTestCase skips them all.
class TestPdf : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_demo;

private slots:
    // The skip comes first, so no demo is built when the tool is missing.
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
            QSKIP("pdftotext (poppler-utils) não está instalado");
        QVERIFY(m_tmp.isValid());
        m_demo = m_tmp.filePath(u"demo"_s);
        const QString erro = criaDemo(m_demo);
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
    }

    // A quarter in units and the whole year in thousands, each printed with its own period label
    // and unit.
    void quadro1ComAssinaturas_data()
    {
        QTest::addColumn<QString>("de");
        QTest::addColumn<QString>("ate");
        QTest::addColumn<QString>("unidade");
        QTest::newRow("1º trimestre, R$ 1") << u"01/01/2021"_s << u"31/03/2021"_s << u"1"_s;
        QTest::newRow("ano, R$ 1000") << u"01/01/2021"_s << u"31/12/2021"_s << u"1000"_s;
    }
    void quadro1ComAssinaturas()
    {
        QFETCH(QString, de);
        QFETCH(QString, ate);
        QFETCH(QString, unidade);
        const QString pdf = m_tmp.filePath(u"q1.pdf"_s);
        const Resultado r = executa({u"quadro"_s, u"1"_s, u"--ini"_s, m_demo, u"--de"_s, de, u"--ate"_s, ate,
                                     u"--unidade"_s, unidade, u"--pdf"_s, pdf});
        QVERIFY2(r.status == 0, qPrintable(r.erros));
        // Nothing to warn about: signatures are stored, and the runtime directory is provided.
        QVERIFY2(r.erros.isEmpty(), qPrintable(r.erros));

        const QString texto = textoPdf(pdf);
        // The expected names come from the demo catalogue's first entity, whose signers the stored
        // signature document lists.
        const lumedra::demo::EntidadeDemo &prefeitura = lumedra::demo::entidades().front();
        for (const QString &esperado :
             {u"Receitas de Impostos"_s, u"Período: %1 até %2"_s.arg(de, ate), prefeitura.nome,
              prefeitura.nomeAutoridade, prefeitura.cargoAutoridade, prefeitura.nomeContador,
              prefeitura.nomeTesoureiro, u"CONTADOR"_s, u"TESOUREIRO"_s})
            QVERIFY2(texto.contains(esperado), qPrintable(u"falta \"%1\" em:\n%2"_s.arg(esperado, texto)));
        // The lookahead stops a shorter unit from matching inside a longer one: with unidade "1",
        // a page printing "R$ 1000" fails because "0" follows "R$ 1".
        QVERIFY(texto.contains(QRegularExpression(u"R\\$ "_s + unidade + u"(?!\\d)"_s)));
    }

    // An entity without a signature record: the report still prints, unsigned, and says why.
    void semAssinaturaDefinida()
    {
        // A separate demo, so deleting its signatures leaves m_demo intact for the other slots.
        const QString demo = m_tmp.filePath(u"sem-assinatura"_s);
        const QString erro = criaDemo(demo);
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        {
            QSqlDatabase db = lumedra::data::AbreConexao(u"limpa"_s, demo + u"/ARQ2021/VELK2021.FDB"_s);
            // Emptying XMLFORFILES removes the stored signature documents, so entity "1" has no
            // signature record.
            lumedra::data::ExecutaSql(db, u"DELETE FROM XMLFORFILES"_s);
            // The database is closed, and the block ends db's lifetime, before FechaConexao
            // releases the "limpa" connection and the command opens the same file.
            db.close();
        }
        lumedra::data::FechaConexao(u"limpa"_s);

        const QString pdf = m_tmp.filePath(u"sem.pdf"_s);
        const Resultado r = executa({u"quadro"_s, u"1"_s, u"--ini"_s, demo, u"--de"_s, u"01/01/2021"_s,
                                     u"--ate"_s, u"31/03/2021"_s, u"--pdf"_s, pdf});
        QVERIFY2(r.status == 0, qPrintable(r.erros));
        // The missing signatures are only a warning: the status stays 0 and the message names the
        // entity.
        QVERIFY2(r.erros.contains(u"Relatório sem assinaturas"_s) && r.erros.contains(u"Entidade \"1\""_s),
                 qPrintable(r.erros));
        const QString texto = textoPdf(pdf);
        QVERIFY(texto.contains(u"Receitas de Impostos"_s));
        QVERIFY(!texto.contains(lumedra::demo::entidades().front().nomeContador));
    }

    // One PDF per statement, named Quadro_<statement>_<start>_a_<end>.pdf with ISO dates. Progress
    // lines "[i/n] Quadro <statement>" go to standard error.
    void todosEscreveUmPdfPorQuadro()
    {
        const QString dir = m_tmp.filePath(u"pdf"_s);
        const Resultado r = executa({u"todos"_s, u"--ini"_s, m_demo, u"--de"_s, u"01/01/2021"_s, u"--ate"_s,
                                     u"31/03/2021"_s, u"--pdf-dir"_s, dir});
        QVERIFY2(r.status == 0, qPrintable(r.erros));
        QVERIFY2(!r.erros.contains(u"XDG_RUNTIME_DIR"_s), qPrintable(r.erros));
        const QStringList quadros = lumedra::reports::QuadrosComLayout();
        // The count must match exactly, so no extra file is written to the directory.
        QCOMPARE(QDir(dir).entryList(QDir::Files).size(), quadros.size());
        for (qsizetype i = 0; i < quadros.size(); ++i) {
            const QString arquivo = u"%1/Quadro_%2_2021-01-01_a_2021-03-31.pdf"_s.arg(dir, quadros[i]);
            QVERIFY2(QFile::exists(arquivo), qPrintable(arquivo));
            // Progress counts from 1: the first statement of n shows as "[1/n]".
            QVERIFY(r.erros.contains(u"[%1/%2] Quadro %3"_s.arg(i + 1).arg(quadros.size()).arg(quadros[i])));
            const QString texto = textoPdf(arquivo);
            QVERIFY2(texto.contains(u"Período: 01/01/2021 até 31/03/2021"_s), qPrintable(arquivo));
            QVERIFY2(texto.contains(lumedra::demo::entidades().front().nomeContador), qPrintable(arquivo));
        }
    }

    // DEMO, VAZIO and PDF are placeholders replaced in the slot. Status 2 is a usage error; 4
    // means the `--ini` directory has no VELK.INI.
    void todosStatusDeErro_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("status");
        const QStringList periodo{u"--de"_s, u"01/01/2021"_s, u"--ate"_s, u"31/03/2021"_s};
        QTest::newRow("sem --pdf-dir") << QStringList{u"todos"_s, u"--ini"_s, u"DEMO"_s} + periodo << 2;
        QTest::newRow("argumento a mais")
            << QStringList{u"todos"_s, u"1"_s, u"--ini"_s, u"DEMO"_s, u"--pdf-dir"_s, u"PDF"_s} + periodo
            << 2;
        QTest::newRow("sem VELK.INI")
            << QStringList{u"todos"_s, u"--ini"_s, u"VAZIO"_s, u"--pdf-dir"_s, u"PDF"_s} + periodo << 4;
    }
    void todosStatusDeErro()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(int, status);
        // mkpath also succeeds when the directory already exists, so every row can call it.
        QVERIFY(QDir().mkpath(m_tmp.filePath(u"vazio"_s)));
        // replaceInStrings is case-sensitive, so the option "--pdf-dir" is not touched by the
        // "PDF" replacement.
        argumentos.replaceInStrings(u"DEMO"_s, m_demo);
        argumentos.replaceInStrings(u"VAZIO"_s, m_tmp.filePath(u"vazio"_s));
        argumentos.replaceInStrings(u"PDF"_s, m_tmp.filePath(u"pdf-erro"_s));
        QCOMPARE(executa(argumentos).status, status);
        // The `--pdf-dir` target must not be created when the command fails.
        QVERIFY(!QFileInfo::exists(m_tmp.filePath(u"pdf-erro"_s)));
    }
};

QTEST_GUILESS_MAIN(TestPdf)
#include "test_pdf.moc"
