// The period window on a demo municipality: quarters fill the dates from the exercise year, empty
// dates are refused with the system's message, Enter in a date prints, an error during generation
// leaves no wait window and no busy cursor behind, a refused period shows no box.

#include "DemoJanelas.h"
#include "ModuloQuadro.h"
#include "TEvDateEdit.h"
#include "TFrmQuadro.h"
#include "Teclado.h"
#include "TfrmParamentros.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

using namespace lumedra;
using shell::TFrmQuadro;

class TestJanelaQuadro : public QObject
{
    Q_OBJECT

    std::unique_ptr<teste::DemoJanelas> m_demo;
    QString m_status;
    QStringList m_entidadesAssinatura; // the entities the signature configuration was opened on

    shell::ContextoJanelas contexto()
    {
        return {*m_demo->tdm, nullptr, QStringLiteral(" - Planilha - Versão 2021)"),
                [this](const QString &t) { m_status = t; },
                [this](const QString &codigo) {
                    m_entidadesAssinatura << codigo;
                }};
    }
    static void imprimir(TFrmQuadro &janela)
    {
        QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("BtnImprimir")), Qt::LeftButton);
    }
    static controls::TEvDateEdit *data(TFrmQuadro &j, const char *nome)
    {
        return j.findChild<controls::TEvDateEdit *>(QString::fromLatin1(nome));
    }
    static bool aguardeVisivel()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->inherits("lumedra::controls::TfrmAguardeVista") && w->isVisible())
                return true;
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        controls::PreparaTeclado(*qApp);
        m_demo = std::make_unique<teste::DemoJanelas>();
    }
    void init()
    {
        m_demo->limpa();
        m_status.clear();
        m_entidadesAssinatura.clear();
    }
    void cleanupTestCase() { m_demo.reset(); }

    void trimestrePreencheDatas_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<QDate>("fim");
        QTest::newRow("1º") << 0 << QDate(2021, 1, 1) << QDate(2021, 3, 31);
        QTest::newRow("2º") << 1 << QDate(2021, 4, 1) << QDate(2021, 6, 30);
        QTest::newRow("3º") << 2 << QDate(2021, 7, 1) << QDate(2021, 9, 30);
        QTest::newRow("4º") << 3 << QDate(2021, 10, 1) << QDate(2021, 12, 31);
    }
    void trimestrePreencheDatas()
    {
        QFETCH(int, indice);
        QFETCH(QDate, inicio);
        QFETCH(QDate, fim);
        TFrmQuadro janela(QStringLiteral("1"), contexto());
        janela.show();
        QCOMPARE(janela.AnoExercicio(), QStringLiteral("2021"));
        auto *cb = janela.findChild<QComboBox *>(QStringLiteral("cbMesRef"));
        QCOMPARE(cb->currentIndex(), -1);
        QVERIFY(data(janela, "evDataIni")->DateValue().isNull());
        cb->setCurrentIndex(indice);
        QCOMPARE(data(janela, "evDataIni")->DateValue(), inicio);
        QCOMPARE(data(janela, "evDataFim")->DateValue(), fim);
    }

    void dataVaziaRecusada_data()
    {
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<QDate>("fim");
        QTest::newRow("ambas vazias") << QDate() << QDate();
        QTest::newRow("sem fim") << QDate(2021, 1, 1) << QDate();
        QTest::newRow("sem início") << QDate() << QDate(2021, 3, 31);
    }
    void dataVaziaRecusada()
    {
        QFETCH(QDate, inicio);
        QFETCH(QDate, fim);
        TFrmQuadro janela(QStringLiteral("3"), contexto());
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        data(janela, "evDataIni")->setDateValue(inicio);
        data(janela, "evDataFim")->setDateValue(fim);
        data(janela, "evDataFim")->setFocus();
        QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("BtnImprimir")), Qt::LeftButton);
        QCOMPARE(m_demo->mensagens.size(), 1);
        QCOMPARE(m_demo->mensagens.at(0).texto, QStringLiteral("É Necessário Informar um intervalo Válido!"));
        QCOMPARE(m_demo->mensagens.at(0).tipo, controls::Mensagem::Informacao);
        QVERIFY(data(janela, "evDataIni")->hasFocus());
        QVERIFY(m_demo->paginasVisualizadas.isEmpty());
        QVERIFY(janela.modulo()->periodo().isEmpty());
    }

    // Enter in a date edit presses the default button: with one date missing the message comes;
    // with both it prints and proposes the statement's PDF name.
    void enterNaDataImprime()
    {
        TFrmQuadro janela(QStringLiteral("8"), contexto());
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QVERIFY(janela.findChild<QPushButton *>(QStringLiteral("BtnImprimir"))->isDefault());
        data(janela, "evDataIni")->setDateValue(QDate(2021, 1, 1));
        data(janela, "evDataIni")->setFocus();
        QTest::keyClick(data(janela, "evDataIni"), Qt::Key_Return);
        QCOMPARE(m_demo->mensagens.size(), 1);

        m_demo->limpa();
        janela.findChild<QComboBox *>(QStringLiteral("cbMesRef"))->setCurrentIndex(0);
        data(janela, "evDataFim")->setFocus();
        QTest::keyClick(data(janela, "evDataFim"), Qt::Key_Return);
        QVERIFY2(m_demo->mensagens.isEmpty(),
                 qPrintable(m_demo->mensagens.isEmpty() ? QString() : m_demo->mensagens.at(0).texto));
        QCOMPARE(m_demo->paginasVisualizadas.size(), 1);
        QVERIFY(m_demo->paginasVisualizadas.at(0) > 0);
        QVERIFY(
            m_demo->arquivosPropostos.at(0).endsWith(QStringLiteral("Quadro_8_2021-01-01_a_2021-03-31.pdf")));
        QCOMPARE(janela.modulo()->periodo(), QStringLiteral("Período: 01/01/2021  até  31/03/2021"));
        QVERIFY(janela.isVisible()); // stays open for further periods
        QVERIFY(!aguardeVisivel());
        QVERIFY(!QApplication::overrideCursor());
    }

    // Each window framed as the statement asks: a single border without title-bar buttons (Quadros 1
    // to 4 and the Quadro 2 parameter), sizeable with maximise and close (5, 5.1, 6), sizeable with
    // a help button (8, 9); the caption is the statement's alone.
    void bordas_data()
    {
        QTest::addColumn<QString>("quadro"); // empty: the Quadro 2 parameter dialog
        QTest::addColumn<int>("borda");
        QTest::addColumn<QString>("legenda");
        const int simples = int(shell::BordaJanela::Simples);
        const int redimensionavel = int(shell::BordaJanela::Redimensionavel);
        const int ajuda = int(shell::BordaJanela::RedimensionavelComAjuda);
        for (const char *q : {"1", "2", "3", "4"})
            QTest::newRow(q) << QString::fromLatin1(q) << simples
                             << QStringLiteral("QUADRO ") + QLatin1String(q);
        for (const char *q : {"5", "5.1", "6"})
            QTest::newRow(q) << QString::fromLatin1(q) << redimensionavel
                             << QStringLiteral("QUADRO ") + QLatin1String(q);
        for (const char *q : {"8", "9"})
            QTest::newRow(q) << QString::fromLatin1(q) << ajuda
                             << QStringLiteral("QUADRO ") + QLatin1String(q);
        QTest::newRow("Parâmetros") << QString() << simples << QStringLiteral("Parâmetros");
    }
    void bordas()
    {
        QFETCH(QString, quadro);
        QFETCH(int, borda);
        QFETCH(QString, legenda);
        std::unique_ptr<QDialog> janela;
        if (quadro.isEmpty())
            janela = std::make_unique<tools::TfrmParamentros>();
        else
            janela = std::make_unique<TFrmQuadro>(quadro, contexto());
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
        QCOMPARE(janela->windowTitle(), legenda);
        const Qt::WindowFlags f = janela->windowFlags();
        QVERIFY(f.testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint));
        const bool simples = borda == int(shell::BordaJanela::Simples);
        QCOMPARE(f.testFlag(Qt::WindowCloseButtonHint), !simples);
        // Never a minimise button: a window manager would minimise the main window with the dialog.
        QVERIFY(!f.testFlag(Qt::WindowMinimizeButtonHint));
        QCOMPARE(janela->windowType(), Qt::Dialog);
        QCOMPARE(f.testFlag(Qt::WindowMaximizeButtonHint), !simples);
        QCOMPARE(f.testFlag(Qt::WindowContextHelpButtonHint),
                 borda == int(shell::BordaJanela::RedimensionavelComAjuda));
        // A single border holds the window at its size; the others give way to the mouse.
        QCOMPARE(janela->minimumSize() == janela->maximumSize(), simples);
        if (!quadro.isEmpty())
            QCOMPARE(int(shell::DefinicaoJanela(quadro).borda), borda);
    }

    // The report module cannot be made (VELK.INI moved away while the program runs): the window
    // says why, naming the file, and closes; it has nothing to print with, and asking it to print
    // anyway is refused in words, never a crash. Quadro 2, whose module is made at each print, stays
    // open and says why each print fails.
    void moduloQueFalhaNaoImprime_data()
    {
        QTest::addColumn<QString>("quadro");
        QTest::newRow("1") << QStringLiteral("1");
        QTest::newRow("9") << QStringLiteral("9");
        QTest::newRow("2") << QStringLiteral("2");
    }
    void moduloQueFalhaNaoImprime()
    {
        QFETCH(QString, quadro);
        const QString ini = data::IniSistema().caminho();
        QVERIFY(QFile::rename(ini, ini + QStringLiteral(".fora")));
        struct Devolve
        {
            QString ini;
            ~Devolve() { QFile::rename(ini + QStringLiteral(".fora"), ini); }
        } devolve{ini};

        TFrmQuadro janela(quadro, contexto());
        const bool porImpressao = janela.definicao().moduloPorImpressao;
        janela.show();
        janela.findChild<QComboBox *>(QStringLiteral("cbMesRef"))->setCurrentIndex(0);
        if (porImpressao) {
            QVERIFY(m_demo->mensagens.isEmpty());
            imprimir(janela);
        } else {
            QTRY_VERIFY(!janela.isVisible());
            QVERIFY(!janela.findChild<QPushButton *>(QStringLiteral("BtnImprimir"))->isEnabled());
        }
        QCOMPARE(m_demo->mensagens.size(), 1);
        const controls::Mensagem &m = m_demo->mensagens.at(0);
        QCOMPARE(m.tipo, controls::Mensagem::Erro);
        QCOMPARE(m.texto,
                 QStringLiteral("Não foi possível %1 o QUADRO %2.")
                     .arg(porImpressao ? QStringLiteral("imprimir") : QStringLiteral("abrir"), quadro));
        QVERIFY2(m.detalhe.startsWith(QStringLiteral("Arquivo de configuração não encontrado: ")) &&
                     m.detalhe.contains(QFileInfo(ini).fileName()),
                 qPrintable(m.detalhe));
        QVERIFY(!janela.modulo());

        // Printing all the same (the button was pressed before it went grey): refused, said, no crash.
        m_demo->limpa();
        janela.BtnImprimirClick();
        QCOMPARE(m_demo->mensagens.size(), 1);
        QCOMPARE(m_demo->mensagens.at(0).texto,
                 QStringLiteral("Não foi possível imprimir o QUADRO %1.").arg(quadro));
        QVERIFY(!m_demo->mensagens.at(0).detalhe.isEmpty());
        QVERIFY(m_demo->paginasVisualizadas.isEmpty());
        QVERIFY(!aguardeVisivel());
        QVERIFY(!QApplication::overrideCursor());
    }

    // Enter on a focused "Sair" leaves; it does not print with the default button.
    void enterNoBotaoFocadoPressionaEle()
    {
        TFrmQuadro janela(QStringLiteral("3"), contexto());
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        janela.findChild<QComboBox *>(QStringLiteral("cbMesRef"))->setCurrentIndex(0);
        auto *sair = janela.findChild<QPushButton *>(QStringLiteral("btncancel"));
        sair->setFocus();
        QTest::keyClick(sair, Qt::Key_Return);
        QTRY_VERIFY(!janela.isVisible());
        QVERIFY(m_demo->paginasVisualizadas.isEmpty());
    }

    // Quadro 2's module exists only while it prints.
    void quadro2ModuloSoNaImpressao()
    {
        TFrmQuadro janela(QStringLiteral("2"), contexto());
        janela.show();
        QVERIFY(!janela.modulo());
        janela.findChild<QComboBox *>(QStringLiteral("cbMesRef"))->setCurrentIndex(0);
        QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("BtnImprimir")), Qt::LeftButton);
        QCOMPARE(m_demo->paginasVisualizadas.size(), 1);
        QVERIFY(!janela.modulo());
    }

    // The generation fails half-way (a trigger refuses Quadro 1's revenue-code update, which runs
    // under the wait window; the keys are spoilt first, as only rows whose key differs are
    // rewritten): the error's text in a box, no wait window, no busy cursor, the window still open
    // and usable.
    void erroNaGeracaoNaoDeixaAguarde()
    {
        m_demo->sql(QStringLiteral("UPDATE RECTAB SET CODRENUMERO = NULL"));
        m_demo->sql(QStringLiteral("CREATE EXCEPTION E_FALHA_TESTE 'falha injetada na geração'"));
        m_demo->sql(QStringLiteral("CREATE TRIGGER T_FALHA_TESTE FOR RECTAB BEFORE UPDATE AS BEGIN "
                                   "EXCEPTION E_FALHA_TESTE; END"));
        TFrmQuadro janela(QStringLiteral("1"), contexto());
        janela.show();
        janela.findChild<QComboBox *>(QStringLiteral("cbMesRef"))->setCurrentIndex(0);
        QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("BtnImprimir")), Qt::LeftButton);
        m_demo->sql(QStringLiteral("DROP TRIGGER T_FALHA_TESTE"));
        m_demo->sql(QStringLiteral("DROP EXCEPTION E_FALHA_TESTE"));

        QCOMPARE(m_demo->mensagens.size(), 1);
        QCOMPARE(m_demo->mensagens.at(0).tipo, controls::Mensagem::Erro);
        QCOMPARE(m_demo->mensagens.at(0).texto, QStringLiteral("Não foi possível imprimir o QUADRO 1."));
        QVERIFY2(m_demo->mensagens.at(0).detalhe.contains(QStringLiteral("falha injetada")),
                 qPrintable(m_demo->mensagens.at(0).detalhe));
        QVERIFY(!aguardeVisivel());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(m_demo->paginasVisualizadas.isEmpty());
        QVERIFY(janela.isVisible());

        // Usable again: the same print now goes through.
        m_demo->limpa();
        QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("BtnImprimir")), Qt::LeftButton);
        QCOMPARE(m_demo->paginasVisualizadas.size(), 1);
    }

    // The wait window reports the statement's steps while it generates.
    void progressoDaGeracao()
    {
        statements::ModuloQuadro &m = *statements::ModuloQuadro::cria(QStringLiteral("9")).release();
        std::unique_ptr<statements::ModuloQuadro> dono(&m);
        m.AnoExercicio = QStringLiteral("2021");
        QStringList passos;
        m.aoProgredir = [&](const QString &texto, int passo, int total) {
            passos << QStringLiteral("%1 (%2 de %3)").arg(texto).arg(passo).arg(total);
        };
        QVERIFY(m.imprime(QStringLiteral("01/01/2021"), QStringLiteral("31/03/2021"), QDate(2021, 1, 1),
                          QDate(2021, 3, 31)));
        QCOMPARE(passos.first(), QStringLiteral("Quadro 9: receitas (1 de 2)"));
        // The base statements it computes on the way are named with the step they belong to.
        const QRegularExpression base(QStringLiteral("^Quadro 9: Quadro \\d \\([12] de 2\\)$"));
        QVERIFY2(passos.indexOf(base) > 0, qPrintable(passos.join(u'|')));
        QCOMPARE(passos.last().right(8), QStringLiteral("(2 de 2)"));
    }

    // A period of another year is told in a box naming the exercise, besides the status line.
    void periodoForaDoExercicioEmCaixa()
    {
        m_demo->limpa();
        TFrmQuadro janela(QStringLiteral("1"), contexto());
        janela.show();
        data(janela, "evDataIni")->setDateValue(QDate(2022, 1, 1));
        data(janela, "evDataFim")->setDateValue(QDate(2022, 3, 31));
        QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("BtnImprimir")), Qt::LeftButton);
        QCOMPARE(m_demo->mensagens.size(), 1);
        QCOMPARE(m_demo->mensagens.at(0).tipo, controls::Mensagem::Aviso);
        QVERIFY2(m_demo->mensagens.at(0).texto.contains(QStringLiteral("2021")),
                 qPrintable(m_demo->mensagens.at(0).texto));
        QVERIFY(m_demo->paginasVisualizadas.isEmpty());
        QVERIFY(!QApplication::overrideCursor());
    }

    // The entity has no signatures: the question is asked, and "Sim" opens the configuration on
    // that entity (the register's code), not on the consolidated one.
    void simAbreAssinaturasDaEntidade()
    {
        QSqlQuery q = data::ExecutaSql(m_demo->tdm->Conexao(), QStringLiteral("SELECT EMPRESA FROM CADCLI"));
        QVERIFY(q.next());
        const QString empresa = q.value(0).toString().trimmed();
        m_demo->sql(QStringLiteral("DELETE FROM XMLFORFILES"));
        m_demo->respostaPergunta = true;
        TFrmQuadro janela(QStringLiteral("8"), contexto());
        janela.show();
        janela.findChild<QComboBox *>(QStringLiteral("cbMesRef"))->setCurrentIndex(0);
        imprimir(janela);
        m_demo->respostaPergunta = false;
        QCOMPARE(m_demo->mensagens.size(), 1);
        QCOMPARE(m_demo->mensagens.at(0).tipo, controls::Mensagem::Pergunta);
        QCOMPARE(m_entidadesAssinatura, QStringList{empresa});
        QCOMPARE(m_demo->paginasVisualizadas.size(), 1); // printed without signatures this time
    }

    // Last: it cuts the demo journal. A period past the journal's last month prints nothing, shows
    // no box, and says why in the main window's status line.
    void periodoRecusadoSemMensagem()
    {
        m_demo->sql(QStringLiteral("DELETE FROM CONDIA_TCE WHERE DATAE >= '2021-04-01'"));
        TFrmQuadro janela(QStringLiteral("4"), contexto());
        janela.show();
        janela.findChild<QComboBox *>(QStringLiteral("cbMesRef"))->setCurrentIndex(1);
        QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("BtnImprimir")), Qt::LeftButton);
        QVERIFY(m_demo->mensagens.isEmpty());
        QVERIFY(m_demo->paginasVisualizadas.isEmpty());
        QVERIFY2(
            m_status.startsWith(QStringLiteral("QUADRO 4: Período recusado: o diário (CONDIA_TCE) vai até "
                                               "03/2021")),
            qPrintable(m_status));
        QVERIFY(!QApplication::overrideCursor());

        // The next print clears it: the reason belonged to the refused one.
        janela.findChild<QComboBox *>(QStringLiteral("cbMesRef"))->setCurrentIndex(0);
        imprimir(janela);
        QCOMPARE(m_demo->paginasVisualizadas.size(), 1);
        QVERIFY2(m_status.isEmpty(), qPrintable(m_status));
    }
};

QTEST_MAIN(TestJanelaQuadro)
#include "test_janela_quadro.moc"
