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
#include <QProcess>
#include <QScreen>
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
    // Runs `abre`, then `inspeciona` on the modal window it opens (now or once the loop runs), which
    // is then closed with Esc. False when no modal window came up.
    bool comJanelaModal(const std::function<void()> &abre, const std::function<void(QWidget *)> &inspeciona)
    {
        bool visto = false;
        QTimer relogio;
        relogio.setInterval(20);
        connect(&relogio, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (visto || modal == nullptr || !modal->isVisible())
                return;
            visto = true;
            relogio.stop();
            inspeciona(modal);
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        relogio.start();
        abre();
        return QTest::qWaitFor([&] { return visto && QApplication::activeModalWidget() == nullptr; });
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

    // F10 opens the first menu; the menus' letters reach "Consulta", the indices and the two settings.
    void tecladoAlcancaOMenu()
    {
        QMenuBar *barra = m_principal->menuBar();
        QStringList letras;
        for (QAction *a : barra->actions())
            letras << a->text().trimmed();
        QCOMPARE(letras, (QStringList{QStringLiteral("Con&figurações e Parâmetros"),
                                      QStringLiteral("&Consulta"), QStringLiteral("Í&ndices da Educação")}));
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

    // Every fixed window is a dialog of the main window: of the dialog type, transient for the main
    // window, without a minimise button (a window manager minimises the main window with it and
    // leaves an empty screen), centred on the main window inside the screen. F1 opens the help in
    // it (the help file is missing here: its warning), and once it closes the keyboard is back in
    // the main window, on the control that had it, with no click. "Consulta" is not left
    // highlighted in the menu bar while its dialog is open.
    void janelasFixas_data()
    {
        QTest::addColumn<int>("linha"); // the list's row that opens it; -1: the menu's action below
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("nome");
        QTest::newRow("QUADRO 1") << 0 << QString() << QStringLiteral("FrmQuadro1");
        QTest::newRow("QUADRO 4") << 3 << QString() << QStringLiteral("FrmQuadro4");
        QTest::newRow("QUADRO 5") << 4 << QString() << QStringLiteral("FrmQuadro5");
        QTest::newRow("QUADRO 8") << 7 << QString() << QStringLiteral("FrmQuadro8");
        QTest::newRow("QUADRO 9") << 8 << QString() << QStringLiteral("FrmQuadro9");
        QTest::newRow("Parâmetros") << -1 << QStringLiteral("ConfiguraoparaoQuadro21")
                                    << QStringLiteral("frmParamentros");
        QTest::newRow("Assinaturas") << -1 << QStringLiteral("AcDefineAssina")
                                     << QStringLiteral("FDefineAssina");
        QTest::newRow("Consulta") << -1 << QStringLiteral("ConsultaparaConferencia1")
                                  << QStringLiteral("FrmConsultaContas");
    }
    void janelasFixas()
    {
        QFETCH(int, linha);
        QFETCH(QString, acao);
        QFETCH(QString, nome);
        const QRect area = m_principal->screen()->availableGeometry();
        m_principal->setGeometry(area.adjusted(10, 30, -10, -10));
        std::function<void()> abre;
        if (linha >= 0) {
            demonstrativos();
            QTreeWidget *arvore = m_principal->listaAberta()->lista();
            QTreeWidgetItem *item = arvore->topLevelItem(linha);
            arvore->scrollToItem(item);
            abre = [arvore, item] {
                QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {},
                                  arvore->visualItemRect(item).center());
            };
        } else {
            auto *a = m_principal->findChild<QAction *>(acao);
            QVERIFY(a);
            m_principal->findChild<QToolButton *>(QStringLiteral("SpeedButton9"))->setFocus();
            abre = [a] {
                a->trigger();
            };
        }
        m_principal->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_principal.get()));

        QPointer<QWidget> focoAntes;
        QWidget *aberta = nullptr;
        QVERIFY(comJanelaModal(abre, [&](QWidget *modal) {
            aberta = modal;
            focoAntes = m_principal->focusWidget();
            QCOMPARE(modal->objectName(), nome);
            QCOMPARE(modal->windowType(), Qt::Dialog);
            QVERIFY(!modal->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
            QVERIFY(modal->windowHandle());
            QCOMPARE(modal->windowHandle()->transientParent(), m_principal->windowHandle());
            const QRect janela = modal->frameGeometry();
            QVERIFY2(area.contains(janela.topLeft()),
                     qPrintable(QStringLiteral("%1,%2").arg(janela.x()).arg(janela.y())));
            if (janela.width() <= area.width() && janela.height() <= area.height()) {
                QVERIFY(area.contains(janela));
                const QPoint desvio = janela.center() - m_principal->frameGeometry().center();
                if (janela.width() < m_principal->width())
                    QVERIFY2(qAbs(desvio.x()) <= 2, qPrintable(QString::number(desvio.x())));
                if (janela.height() < m_principal->height())
                    QVERIFY2(qAbs(desvio.y()) <= 2, qPrintable(QString::number(desvio.y())));
            }
            QCOMPARE(m_principal->menuBar()->activeAction(), nullptr);
            m_demo->limpa();
            QWidget *alvo = modal->focusWidget() ? modal->focusWidget() : modal;
            QTest::keyClick(alvo, Qt::Key_F1);
            QCOMPARE(m_demo->mensagens.size(), 1);
            QCOMPARE(m_demo->mensagens.at(0).titulo, QStringLiteral("Arquivo de Ajuda"));
        }));
        QVERIFY(aberta);
        QVERIFY(focoAntes);
        QTRY_COMPARE(QApplication::activeWindow(), m_principal.get());
        QCOMPARE(QApplication::focusWidget(), focoAntes.data());
        // F1 in the main window and the list too.
        m_demo->limpa();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QCOMPARE(m_demo->mensagens.size(), 1);
    }

    // A narrow main window (640 pixels): the list's bottom row wraps its link, and every button of
    // it stays inside the visible list.
    void listaEstreitaAlcancaBotoes()
    {
        const QRect antes = m_principal->geometry();
        m_principal->resize(640, 480);
        demonstrativos();
        shell::TFrmImprime *lista = m_principal->listaAberta();
        QTRY_VERIFY(lista->isVisible());
        QApplication::processEvents();
        QWidget *rodape = lista->findChild<QWidget *>(QStringLiteral("Panel1"));
        QVERIFY(rodape);
        const QRect visivel = m_principal->areaMdi()->viewport()->rect();
        const QList<QWidget *> itens = rodape->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(itens.size() >= 3);
        for (QWidget *w : itens) {
            const QRect r(w->mapTo(m_principal->areaMdi()->viewport(), QPoint(0, 0)), w->size());
            QVERIFY2(visivel.contains(r), qPrintable(w->objectName()));
        }
        m_principal->setGeometry(antes);
    }

    // --version and --help answer with no display at all (the xcb platform asked for, no X server).
    void versaoSemTela_data()
    {
        QTest::addColumn<QString>("opcao");
        QTest::addColumn<QString>("saida");
        QTest::newRow("--version") << QStringLiteral("--version")
                                   << QStringLiteral("Lumedra2021 " LUMEDRA_VERSAO);
        QTest::newRow("-v") << QStringLiteral("-v") << QStringLiteral("Lumedra2021 " LUMEDRA_VERSAO);
        QTest::newRow("--help") << QStringLiteral("--help") << QStringLiteral("Uso: ");
    }
    void versaoSemTela()
    {
        QFETCH(QString, opcao);
        QFETCH(QString, saida);
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.remove(QStringLiteral("DISPLAY"));
        ambiente.remove(QStringLiteral("WAYLAND_DISPLAY"));
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        QProcess programa;
        programa.setProcessEnvironment(ambiente);
        programa.start(QStringLiteral(LUMEDRA2021_EXE), {opcao});
        QVERIFY(programa.waitForFinished(60000));
        const QString texto = QString::fromUtf8(programa.readAllStandardOutput());
        QCOMPARE(programa.exitStatus(), QProcess::NormalExit);
        QVERIFY2(programa.exitCode() == 0, qPrintable(QString::fromUtf8(programa.readAllStandardError())));
        QVERIFY2(texto.contains(saida), qPrintable(texto));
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
