// Quadro 1 from a database to a PDF file, read back as text: what the user looks for on paper
// (title, period, unit, entity) is really in the document, and the logo is read from LOGO.

#include "Conexoes.h"
#include "InstalacaoTeste.h"
#include "LayoutQuadros.h"
#include "ModuloQuadro.h"
#include "Pintor.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace lumedra;
using namespace lumedra::reports;

// Each test gets its own installation: init builds it and loads the rows the tests read, and
// cleanup drops it, so no test sees another's data.
class TestPdfQuadro1 : public QObject
{
    Q_OBJECT

    std::unique_ptr<teste::InstalacaoTeste> m_instalacao;

private slots:
    // Runs before every test. It inserts entity 7, a 60×20 logo shown with MOSTRA 'S', and one FPM
    // credit of 1500 dated 30/06/2021, which falls inside the second quarter that the PDF test
    // prints.
    void init()
    {
        m_instalacao = std::make_unique<teste::InstalacaoTeste>();
        QSqlDatabase db = data::AbreConexaoExercicio(QStringLiteral("carga"));
        data::ExecutaSql(
            db,
            QStringLiteral("INSERT INTO CADCLI (EMPRESA, CLNT1, ENDERE, CGC, MEXER) VALUES (?, ?, ?, ?, ?)"),
            {7, QStringLiteral("PREFEITURA MUNICIPAL DE SÃO TESTE"), QStringLiteral("RUA DAS FLORES, 10"),
             QStringLiteral("12.345.678/0001-90"), QStringLiteral("2021")});
        // A wide logo: the header must keep its proportions.
        QImage logo(60, 20, QImage::Format_RGB32);
        // The BMP bytes of this image are what the LOGO column holds, and the entity check below
        // expects them back at 60×20.
        logo.fill(Qt::darkBlue);
        QByteArray bmp;
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        logo.save(&buffer, "BMP");
        data::ExecutaSql(db, QStringLiteral("INSERT INTO LOGO (LOGO, MOSTRA) VALUES (?, 'S')"), {bmp});
        data::ExecutaSql(db,
                         QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1718.01.00.00', 'FPM')"));
        data::ExecutaSql(db,
                         QStringLiteral("INSERT INTO CONDIA_TCE (BALCO, DEBIT, CREDI, CODRE, DATAE, IE) "
                                        "VALUES ('621200000', 0, 1500, '171801', ?, 10)"),
                         {QDateTime(QDate(2021, 6, 30), QTime())});
        // The handle is released before the named connection is closed, so that no copy of it is
        // still in use when "carga" goes away.
        db = QSqlDatabase();
        data::FechaConexao(QStringLiteral("carga"));
    }
    // Resetting here destroys the installation, and the next init creates a fresh one.
    void cleanup() { m_instalacao.reset(); }

    void entidadeLidaUmaVez()
    {
        auto modulo = statements::ModuloQuadro::cria(QStringLiteral("1"));
        // The name, year and logo must come back as init stored them, which shows the entity and
        // LOGO rows are read together.
        const DadosEntidade e = CarregaEntidade(modulo->conexao(), modulo->VELK_EMPRESA);
        QCOMPARE(e.CLNT1, QStringLiteral("PREFEITURA MUNICIPAL DE SÃO TESTE"));
        QCOMPARE(e.MEXER, QStringLiteral("2021"));
        QCOMPARE(e.logo.size(), QSize(60, 20));
    }

    void pdfComTituloPeriodoUnidadeEEntidade()
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        // Without the extractor the PDF cannot be read back, so the test is skipped rather than
        // failed.
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) não está instalado");
        auto modulo = statements::ModuloQuadro::cria(QStringLiteral("1"));
        // Index 1 selects the thousands unit, which the page must show as "R$ 1000".
        modulo->grUnidIndex = 1;
        QVERIFY(modulo->imprime(QStringLiteral("01/04/2021"), QStringLiteral("30/06/2021"), QDate(2021, 4, 1),
                                QDate(2021, 6, 30)));
        const ModeloPaginas m = RelatorioDoModulo(*modulo);
        QVERIFY(!m.paginas.isEmpty());
        // The logo is fitted in its box with its 3:1 proportions.
        const QRectF logo = m.paginas[0].imagens.at(0).area;
        // With the width-to-height ratio scaled by ten and rounded, 60/20 = 3 gives 30; a box that
        // stretched the logo would fail.
        QCOMPARE(qRound(logo.width() / logo.height() * 10), 30);

        const QString arquivo = m_instalacao->raiz() + QStringLiteral("quadro1.pdf");
        GravaPdf(m, arquivo, QStringLiteral("Quadro 1"));
        QProcess p;
        // The "-" argument sends the extracted text to standard output, which is read below.
        p.start(pdftotext, {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        // Extraction has one minute to finish, and a timeout fails the test.
        QVERIFY(p.waitForFinished(60000));
        // Runs of blanks are read back as one: the text extractor does not keep spacing.
        const QString texto = QString::fromUtf8(p.readAllStandardOutput()).simplified();
        for (const QString &esperado :
             {QStringLiteral("Receitas de Impostos"),
              QStringLiteral("Base de Cálculo para Aplicação no Ensino"),
              QStringLiteral("01/04/2021 até 30/06/2021"), QStringLiteral("R$ 1000"),
              QStringLiteral("PREFEITURA MUNICIPAL DE SÃO TESTE"), QStringLiteral("Anexo I"),
              QStringLiteral("Página 1 de %1").arg(m.paginas.size())})
            QVERIFY2(texto.contains(esperado),
                     qPrintable(esperado + QStringLiteral(" ausente em:\n") + texto));
        // Kept for a look at the rendering when LUMEDRA_PDF_DIR names a directory.
        const QString guarda = qEnvironmentVariable("LUMEDRA_PDF_DIR");
        // QFile::copy does not overwrite an existing file, so the old copy is removed first.
        if (!guarda.isEmpty()) {
            QFile::remove(guarda + QStringLiteral("/quadro1.pdf"));
            QFile::copy(arquivo, guarda + QStringLiteral("/quadro1.pdf"));
        }
    }

    void gravacaoFalhaComMensagem()
    {
        ModeloPaginas m;
        m.paginas.append(Pagina());
        // The folder does not exist, so writing must throw Erro instead of returning quietly.
        QVERIFY_THROWS_EXCEPTION(Erro,
                                 GravaPdf(m, m_instalacao->raiz() + QStringLiteral("nao/existe/q.pdf")));
    }
};

QTEST_MAIN(TestPdfQuadro1)
#include "test_pdf_quadro1.moc"
