// The main window on a demo municipality: one statement list however often "&Demonstrativos" is
// pressed, the bank account completion only when the journal needs it, the list's rows opening
// their windows, the exit button, the caption and the status bar, the help warning.

#include "DemoJanelas.h"
#include "ExibeAjuda.h"
#include "TFDefineAssina.h"
#include "TFrmImprime.h"
#include "TFrmPrincipalEnsino.h"
#include "Teclado.h"
#include "funcoes.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSqlQuery>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>
#include <QtTest>

using namespace lumedra;
using shell::TFrmPrincipalEnsino;

class TestPrincipal : public QObject
{
    Q_OBJECT

    std::unique_ptr<teste::DemoJanelas> m_demo;
    std::unique_ptr<TFrmPrincipalEnsino> m_principal;

    int listas() const
    {
        int n = 0;
        for (QMdiSubWindow *s : m_principal->areaMdi()->subWindowList())
            n += qobject_cast<shell::TFrmImprime *>(s->widget()) ? 1 : 0;
        return n;
    }
    void demonstrativos()
    {
        QTest::mouseClick(m_principal->findChild<QToolButton *>(QStringLiteral("SpeedButton9")),
                          Qt::LeftButton);
    }
    QVariant contaDaLinha(const QString &balco)
    {
        QSqlQuery q = data::ExecutaSql(
            m_demo->tdm->Conexao(), QStringLiteral("SELECT CONTA FROM CONDIA_TCE WHERE BALCO = ?"), {balco});
        return q.next() ? q.value(0) : QVariant(QStringLiteral("<sem linha>"));
    }

private slots:
    void initTestCase()
    {
        controls::PreparaTeclado(*qApp);
        m_demo = std::make_unique<teste::DemoJanelas>();
        m_principal = std::make_unique<TFrmPrincipalEnsino>(*m_demo->tdm);
        m_principal->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_principal.get()));
    }
    void init() { m_demo->limpa(); }
    void cleanupTestCase()
    {
        m_principal.reset();
        m_demo.reset();
    }

    void barraDeStatus()
    {
        auto painel = [this](int i) {
            return m_principal->findChild<QLabel *>(QStringLiteral("Panel%1").arg(i))->text();
        };
        QVERIFY(!painel(1).isEmpty()); // the entity's name
        QCOMPARE(painel(2), QStringLiteral("Usuário: Maria Souza"));
        QCOMPARE(painel(3), QStringLiteral("Versão: ") + funcoes::VersaoExe());
        QCOMPARE(funcoes::VersaoExe().split(u'.').size(), 4);
        QCOMPARE(m_principal->contexto().versaoPlanilha, QStringLiteral(" - Planilha - Versão 2021)"));
        QCOMPARE(m_principal->AcDefineAssina()->iconText(), QStringLiteral("Configurar Assinaturas"));
    }

    // The panels ask for their whole text (never less than their design width); in a narrow window
    // they are cut with "…", side by side without overlapping, the whole text in the tooltip.
    void paineisInteirosOuCortadosComDica()
    {
        auto *entidade = m_principal->findChild<QLabel *>(QStringLiteral("Panel1"));
        auto *fabricante = m_principal->findChild<QLabel *>(QStringLiteral("Panel4"));
        const QString longo =
            QStringLiteral("PREFEITURA MUNICIPAL DA ESTÂNCIA TURÍSTICA DE VILA SERENA DO TIETÊ");
        entidade->setText(longo); // as FormShow does with the register's name
        entidade->setToolTip(longo);
        entidade->updateGeometry();
        QVERIFY(entidade->sizeHint().width() > entidade->fontMetrics().horizontalAdvance(longo));
        QVERIFY(fabricante->sizeHint().width() >
                fabricante->fontMetrics().horizontalAdvance(fabricante->text()));
        QCOMPARE(m_principal->findChild<QLabel *>(QStringLiteral("Panel0"))->sizeHint().width(), 127);

        const QSize antes = m_principal->size();
        m_principal->resize(640, antes.height());
        QTRY_VERIFY(m_principal->width() <= 700);
        QList<QLabel *> paineis;
        for (int i = 0; i < 5; ++i)
            paineis << m_principal->findChild<QLabel *>(QStringLiteral("Panel%1").arg(i));
        for (int i = 1; i < 5; ++i)
            QVERIFY2(paineis[i - 1]->geometry().right() < paineis[i]->geometry().left(),
                     qPrintable(QString::number(i)));
        QVERIFY(paineis[4]->geometry().right() <= m_principal->statusBar()->width());
        QCOMPARE(entidade->toolTip(), longo);
        m_principal->resize(antes);
    }

    // F10 opens the first menu; the menus' letters reach "Consulta" and the two settings.
    void tecladoAlcancaOMenu()
    {
        QMenuBar *barra = m_principal->menuBar();
        QStringList letras;
        for (QAction *a : barra->actions())
            letras << a->text().trimmed();
        QCOMPARE(letras,
                 (QStringList{QStringLiteral("Con&figurações e Parâmetros"), QStringLiteral("&Consulta")}));
        QStringList itens;
        for (QAction *a : barra->actions().constFirst()->menu()->actions())
            itens << a->text().trimmed();
        QCOMPARE(itens, (QStringList{QStringLiteral("Configuração para o &Quadro 2"),
                                     QStringLiteral("Configurar &Assinaturas")}));
        m_principal->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_principal.get()));
        QTest::keyClick(m_principal.get(), Qt::Key_F10);
        QTRY_VERIFY(barra->actions().constFirst()->menu()->isVisible());
        barra->actions().constFirst()->menu()->close();
        QTRY_VERIFY(!barra->actions().constFirst()->menu()->isVisible());
    }

    // "Configurar Assinaturas" from a report's question opens on the entity asked about.
    void assinaturasNaEntidadePedida()
    {
        QSqlQuery q =
            data::ExecutaSql(m_demo->tdm->Conexao(),
                             QStringLiteral("SELECT FIRST 1 EMPRESA FROM TABEMPRESA ORDER BY EMPRESA DESC"));
        QVERIFY(q.next());
        const QString empresa = q.value(0).toString();
        QString codigo;
        QTimer::singleShot(0, this, [&codigo] {
            if (auto *janela =
                    qobject_cast<signatures::TFDefineAssina *>(QApplication::activeModalWidget())) {
                codigo = janela->VarCodEMP;
                janela->close();
            }
        });
        m_principal->contexto().defineAssinaturas(empresa);
        QCOMPARE(codigo, empresa);
    }

    // The list shows "QUADRO 5.1" whole; the court's link, when no browser opens it, says so with
    // the address.
    void listaInteiraELinkSemNavegador()
    {
        demonstrativos();
        shell::TFrmImprime *lista = m_principal->listaAberta();
        QTreeWidget *arvore = lista->lista();
        QTreeWidgetItem *q51 = arvore->topLevelItem(5);
        QCOMPARE(q51->text(1), QStringLiteral("QUADRO 5.1"));
        QVERIFY(arvore->columnWidth(1) >= arvore->fontMetrics().horizontalAdvance(q51->text(1)) + 8);
        QVERIFY(arvore->columnWidth(1) >= 90);
        lista->abreEndereco(shell::TFrmImprime::EnderecoPlanilha());
        QCOMPARE(m_demo->mensagens.size(), 1);
        QCOMPARE(m_demo->mensagens.at(0).tipo, controls::Mensagem::Aviso);
        QVERIFY(m_demo->mensagens.at(0).texto.contains(shell::TFrmImprime::EnderecoPlanilha()));
    }

    // A minimised preview still blocks the main window: the main window taking the focus brings
    // the preview back, so the program never looks frozen.
    void visualizacaoMinimizadaVolta()
    {
        shell::DefineObservadorVisualizacao({});
        QPointer<QWidget> vista =
            shell::AbreVisualizacao(reports::ModeloPaginas{}, QString(), QStringLiteral("teste"));
        m_demo->observaVisualizacoes();
        QVERIFY(vista);
        QVERIFY(QTest::qWaitForWindowExposed(vista.data()));
        vista->showMinimized();
        QTRY_VERIFY(vista->isMinimized());
        m_principal->activateWindow();
        m_principal->windowHandle()->requestActivate();
        QTRY_VERIFY(!vista->isMinimized());
        QVERIFY(vista->isVisible());
        vista->close();
        QTRY_VERIFY(!vista);
    }

    void legenda()
    {
        QTemporaryDir dir;
        QCOMPARE(TFrmPrincipalEnsino::Legenda(dir.path(), QStringLiteral("8.21.1.0")),
                 QStringLiteral("Módulo de Ensino - {PCASP}"));
        QFile exe(dir.filePath(QStringLiteral("Lumedra2021")));
        QVERIFY(exe.open(QIODevice::WriteOnly));
        QVERIFY(exe.setFileTime(QDateTime(QDate(2021, 3, 5), QTime(14, 7, 9)),
                                QFileDevice::FileModificationTime));
        exe.close();
        QCOMPARE(TFrmPrincipalEnsino::Legenda(dir.path(), QStringLiteral("8.21.1.0")),
                 QStringLiteral(
                     "Módulo de Ensino - {PCASP} - Atualizado dia 05/03/2021 14:07:09 - Versão : 8.21.1.0"));
    }

    void demonstrativosDuasVezesUmaLista()
    {
        demonstrativos();
        demonstrativos();
        QCOMPARE(listas(), 1);
        QMdiSubWindow *sub = m_principal->areaMdi()->subWindowList().constFirst();
        QVERIFY(sub->isMaximized());
        QCOMPARE(sub->widget()->windowTitle(), QStringLiteral("Relação de Quadros do Ensino"));
        QVERIFY(m_demo->mensagens.isEmpty());
    }

    // Rows open their windows by position: "07" and "08" open Quadros 8 and 9.
    void linhaAbreJanela_data()
    {
        QTest::addColumn<int>("linha");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("legenda");
        QTest::newRow("01") << 0 << QStringLiteral("01") << QStringLiteral("QUADRO 1");
        QTest::newRow("05.1") << 5 << QStringLiteral("05.1") << QStringLiteral("QUADRO 5.1");
        QTest::newRow("07") << 7 << QStringLiteral("07") << QStringLiteral("QUADRO 8");
        QTest::newRow("08") << 8 << QStringLiteral("08") << QStringLiteral("QUADRO 9");
    }
    void linhaAbreJanela()
    {
        QFETCH(int, linha);
        QFETCH(QString, numero);
        QFETCH(QString, legenda);
        demonstrativos();
        shell::TFrmImprime *lista = m_principal->listaAberta();
        QVERIFY(lista);
        QTreeWidget *arvore = lista->lista();
        QCOMPARE(arvore->topLevelItemCount(), 9);
        QTreeWidgetItem *item = arvore->topLevelItem(linha);
        QCOMPARE(item->text(0), numero);
        QCOMPARE(item->checkState(0), Qt::Unchecked);

        QString aberta;
        QTimer::singleShot(0, this, [&aberta] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                aberta = modal->windowTitle();
                modal->close();
            }
        });
        arvore->scrollToItem(item);
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, arvore->visualItemRect(item).center());
        QCOMPARE(aberta, legenda);
        QCOMPARE(item->checkState(0), Qt::Checked);
        QVERIFY(m_demo->mensagens.isEmpty());
    }

    // The completion runs only when a line of a non-incorporated entity lacks its account: lines of
    // incorporated entities alone do not trigger it.
    void completaContasSoQuandoPreciso()
    {
        // No line of the demo journal is left to complete (some have no register row at all).
        m_demo->sql(QStringLiteral("UPDATE CONDIA_TCE SET CONTA_XML = NULL WHERE CONTA IS NULL"));
        m_demo->sql(QStringLiteral(
            "INSERT INTO DESCON (CONTA, CONTA_XML, DV_CONTA_XML) VALUES ('77.777-7', '77777', '7')"));
        m_demo->sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, INCORPORADO) VALUES (98, 'S')"));
        m_demo->sql(QStringLiteral("INSERT INTO CONDIA_TCE (BALCO, UG, CONTA_XML, DVCONTA_XML) "
                                   "VALUES ('TESTE-INC', 98, '77777', '7')"));
        demonstrativos();
        QVERIFY(contaDaLinha(QStringLiteral("TESTE-INC")).isNull());
        QCOMPARE(listas(), 1);

        m_demo->sql(QStringLiteral("INSERT INTO CONDIA_TCE (BALCO, UG, CONTA_XML, DVCONTA_XML) "
                                   "VALUES ('TESTE-ATIVA', 1, '77777', '7')"));
        demonstrativos();
        // Once it runs it fills matching lines of every entity.
        QCOMPARE(contaDaLinha(QStringLiteral("TESTE-ATIVA")).toString(), QStringLiteral("77.777-7"));
        QCOMPARE(contaDaLinha(QStringLiteral("TESTE-INC")).toString(), QStringLiteral("77.777-7"));
        QCOMPARE(listas(), 1);
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(m_demo->mensagens.isEmpty());
    }

    void sairFechaListaDepoisPrograma()
    {
        demonstrativos();
        QCOMPARE(listas(), 1);
        auto *sair = m_principal->findChild<QToolButton *>(QStringLiteral("SpeedButton1"));
        QTest::mouseClick(sair, Qt::LeftButton);
        QCOMPARE(listas(), 0);
        QVERIFY(m_principal->isVisible());
        QTest::mouseClick(sair, Qt::LeftButton);
        QVERIFY(!m_principal->isVisible());
        m_principal->show();
    }

    void ajudaAusenteAvisa()
    {
        QTemporaryDir dir;
        shell::ExibeAjuda(QStringLiteral("::/velk8.htm"), nullptr, dir.path());
        QCOMPARE(m_demo->mensagens.size(), 1);
        QCOMPARE(m_demo->mensagens.at(0).tipo, controls::Mensagem::Aviso);
        QCOMPARE(m_demo->mensagens.at(0).titulo, QStringLiteral("Arquivo de Ajuda"));
        QCOMPARE(m_demo->mensagens.at(0).texto,
                 QStringLiteral(
                     "O Arquivo de Ajuda do Módulo Ensino (VELK_HELP_ENSINO.chm), \r\nNão foi Encontrado, "
                     "uma Atualização do Item \"Arquivo de Ajuda do Módulo Ensino\"."));
    }

    // Last: an error in the count (a column it reads renamed) reaches a box with its text; no list
    // opens and the main window goes on.
    void erroNaContagem()
    {
        m_demo->sql(QStringLiteral("ALTER TABLE TABEMPRESA ALTER COLUMN INCORPORADO TO INCORPORADO_X"));
        demonstrativos();
        QCOMPARE(m_demo->mensagens.size(), 1);
        QCOMPARE(m_demo->mensagens.at(0).tipo, controls::Mensagem::Erro);
        QCOMPARE(m_demo->mensagens.at(0).titulo, controls::TituloAplicacao());
        QCOMPARE(m_demo->mensagens.at(0).texto,
                 QStringLiteral("Não foi possível abrir a relação de quadros."));
        QVERIFY(m_demo->mensagens.at(0).detalhe.contains(QStringLiteral("INCORPORADO")));
        QCOMPARE(listas(), 0);
        QVERIFY(m_principal->isVisible());
        QVERIFY(!QApplication::overrideCursor());
    }
};

QTEST_MAIN(TestPrincipal)
#include "test_principal.moc"
