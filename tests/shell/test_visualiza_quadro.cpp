// The preview of a demo municipality's statements prints the same pages as `lumedra quadro N --pdf`:
// page count and the text of every page. With LUMEDRA_CAPTURAS set to a directory it also saves a
// picture of each preview (thumbnails drawn, a search hit marked) for a person to look at.

#include "ArquivoIni.h"
#include "Assinaturas.h"
#include "LayoutQuadros.h"
#include "LeituraPdf.h"
#include "ModuloQuadro.h"
#include "PainelMiniaturas.h"
#include "TVisualizaRelatorio.h"

#include <QLineEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace lumedra;

// Builds one demo municipality with the program's command into a temporary directory, then checks
// each statement twice: once as the command's PDF and once printed from the preview window. Their
// page counts and the text of every page are compared through the poppler helpers. The demo path
// in m_demo is shared by every row, so initTestCase must run before the data-driven test. The test
// also points the in-process module at that directory before printing. Screenshots are saved only
// when LUMEDRA_CAPTURAS is set.
class TestVisualizaQuadro : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_demo;

    // Waits up to ten minutes. Returns an empty string on success, otherwise the arguments and the
    // standard error, so callers can pass it straight to QVERIFY2 as the failure text. A timeout
    // also takes the error path, because waitForFinished returns false.
    static QString executa(const QStringList &argumentos)
    {
        QProcess p;
        p.start(QStringLiteral(LUMEDRA_EXE), argumentos);
        if (!p.waitForFinished(600000) || p.exitCode() != 0)
            return u"lumedra %1: %2"_s.arg(argumentos.join(u' '),
                                           QString::fromUtf8(p.readAllStandardError()));
        return {};
    }

private slots:
    void initTestCase()
    {
        if (!teste::temPoppler())
            QSKIP("poppler-utils não está instalado");
        QVERIFY(m_tmp.isValid());
        m_demo = m_tmp.filePath(u"demo"_s);
        // The demo is created once here and reused by every row of the data-driven test.
        const QString erro = executa({u"demo"_s, m_demo, u"--linhas"_s, u"2000"_s});
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
    }

    void imprimeAsMesmasPaginasDoComando_data()
    {
        QTest::addColumn<QString>("quadro");
        QTest::addColumn<QString>("procurado"); // searched in the preview for the picture
        QTest::newRow("Quadro 1") << u"1"_s << u"impostos"_s;
        QTest::newRow("Quadro 3") << u"3"_s << u"educacao infantil"_s;
    }
    void imprimeAsMesmasPaginasDoComando()
    {
        QFETCH(QString, quadro);
        QFETCH(QString, procurado);
        const QDate de(2021, 1, 1), ate(2021, 12, 31);
        const QString comando = m_tmp.filePath(u"comando-%1.pdf"_s.arg(quadro));
        const QString erro = executa({u"quadro"_s, quadro, u"--ini"_s, m_demo, u"--de"_s, u"01/01/2021"_s,
                                      u"--ate"_s, u"31/12/2021"_s, u"--pdf"_s, comando});
        QVERIFY2(erro.isEmpty(), qPrintable(erro));

        // The module reads the same demo the command read, so both sides print from the same data.
        data::DefineDiretorioPrograma(m_demo);
        auto modulo = statements::ModuloQuadro::cria(quadro);
        modulo->TIPOQ2 = data::ParametroQuadro2();
        // The period is given both as text and as dates, matching the command's --de and --ate
        // arguments.
        QVERIFY(modulo->imprime(u"01/01/2021"_s, u"31/12/2021"_s, de, ate));
        // Signed as the command signs it: the demo's stored signatures, no question asked.
        dataset::TabelaLinhas assinaturas;
        data::InteracaoAssinatura semPergunta;
        semPergunta.pergunta = [](const QString &, const QString &) {
            return false;
        };
        QVERIFY(data::VerificaAssinatura(modulo->conexao(), modulo->VELK_EMPRESA, assinaturas, semPergunta));
        // The signatures table lives in this scope, so it outlives the preview that holds a
        // pointer to it.
        shell::TVisualizaRelatorio w(reports::RelatorioDoModulo(*modulo, &assinaturas), u"Quadro.pdf"_s);
        w.setWindowTitle(u"Quadro %1"_s.arg(quadro));
        w.resize(1600, 900);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        const QString impresso = m_tmp.filePath(u"impresso-%1.pdf"_s.arg(quadro));
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(impresso);
        w.imprimeEm(impressora);

        // The command's PDF sets the expected count. It must have at least one page before the
        // printed copy and the preview are compared with it.
        const int paginas = teste::paginasPdf(comando);
        QVERIFY(paginas >= 1);
        QCOMPARE(teste::paginasPdf(impresso), paginas);
        QCOMPARE(w.quantidadePaginas(), paginas);
        for (int p = 1; p <= paginas; ++p)
            QCOMPARE(teste::textoPaginaPdf(impresso, p), teste::textoPaginaPdf(comando, p));

        const QString capturas = qEnvironmentVariable("LUMEDRA_CAPTURAS");
        if (capturas.isEmpty())
            return;
        auto *miniaturas = w.findChild<shell::PainelMiniaturas *>(u"lstMiniaturas"_s);
        // Waits for the last thumbnail so the picture shows the panel fully drawn.
        QTRY_VERIFY(miniaturas->desenhada(miniaturas->count() - 1));
        auto *busca = w.findChild<QLineEdit *>(u"edLocalizar"_s);
        QTest::keyClicks(busca, procurado);
        QTest::keyClick(busca, Qt::Key_Return);
        QVERIFY(!w.ocorrencias().isEmpty());
        // The pause gives the marked search hit time to paint before the window is grabbed.
        QTest::qWait(300);
        QVERIFY(w.grab().save(u"%1/visualiza-quadro-%2.png"_s.arg(capturas, quadro)));
    }
};

QTEST_MAIN(TestVisualizaQuadro)
#include "test_visualiza_quadro.moc"
