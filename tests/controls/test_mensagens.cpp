// The message boxes as the user reads them: the program's sentence first and the engine's words
// under it, a title that is never cut, a frame of their own, texts never taken as markup, and the
// keyboard back in the window the box covered.

#include "Mensagens.h"
#include "Teclado.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

using namespace lumedra;

class TestMensagens : public QObject
{
    Q_OBJECT

    static QString informativo(const QMessageBox &caixa)
    {
        const auto *rotulo = caixa.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
        return rotulo && rotulo->isVisibleTo(&caixa) ? rotulo->text() : QString();
    }

private slots:
    void initTestCase() { controls::PreparaTeclado(*qApp); }

    // The core writes "sentence\nDetalhe: engine words"; an action adds its own sentence before.
    void sentencaPrimeiroDetalheEmbaixo_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("detalhe");
        QTest::addColumn<QString>("frase");
        QTest::addColumn<QString>("sob");
        QTest::newRow("motor no texto")
            << QStringLiteral("Não foi possível abrir a base de dados /d/VELK2021.FDB.\nDetalhe: unsupported "
                              "on-disk structure for file /d/VELK2021.FDB; found 13.0, support 12.0")
            << QString() << QStringLiteral("Não foi possível abrir a base de dados /d/VELK2021.FDB.")
            << QStringLiteral(
                   "unsupported on-disk structure for file /d/VELK2021.FDB; found 13.0, support 12.0");
        QTest::newRow("ação, causa e motor")
            << QStringLiteral("Não foi possível abrir a consulta.")
            << QStringLiteral("A tabela LOGO não existe na base de dados.\nDetalhe: Table unknown LOGO")
            << QStringLiteral(
                   "Não foi possível abrir a consulta.\nA tabela LOGO não existe na base de dados.")
            << QStringLiteral("Table unknown LOGO");
        QTest::newRow("sem motor") << QStringLiteral("Não foi possível imprimir o QUADRO 1.")
                                   << QStringLiteral("O período não está no exercício.")
                                   << QStringLiteral("Não foi possível imprimir o QUADRO 1.")
                                   << QStringLiteral("O período não está no exercício.");
        QTest::newRow("marcação é texto")
            << QStringLiteral("<b>a</b> & <i>b</i>") << QStringLiteral("<u>c</u>")
            << QStringLiteral("<b>a</b> & <i>b</i>") << QStringLiteral("<u>c</u>");
    }
    void sentencaPrimeiroDetalheEmbaixo()
    {
        QFETCH(QString, texto);
        QFETCH(QString, detalhe);
        QFETCH(QString, frase);
        QFETCH(QString, sob);
        const auto caixa = controls::CriaCaixa(
            nullptr, {controls::Mensagem::Erro, controls::TituloAplicacao(), texto, detalhe});
        caixa->show();
        QVERIFY(QTest::qWaitForWindowExposed(caixa.get()));
        QCOMPARE(caixa->text(), frase);
        QCOMPARE(caixa->textFormat(), Qt::PlainText);
        QCOMPARE(informativo(*caixa), sob);
        if (const auto *rotulo = caixa->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
            QCOMPARE(rotulo->textFormat(), Qt::PlainText);
    }

    // A short message under the long application title: the box is as wide as the title and room
    // for the title bar's buttons; and it draws its frame (without a window manager nothing else
    // parts it from the window under it).
    void tituloInteiroEMoldura()
    {
        const auto caixa = controls::CriaCaixa(
            nullptr, {controls::Mensagem::Informacao, controls::TituloAplicacao(), QStringLiteral("Ok.")});
        caixa->show();
        QVERIFY(QTest::qWaitForWindowExposed(caixa.get()));
        QFont negrito = caixa->font();
        negrito.setBold(true);
        QVERIFY2(caixa->width() >= QFontMetrics(negrito).horizontalAdvance(controls::TituloAplicacao()) + 100,
                 qPrintable(QString::number(caixa->width())));
        const QImage imagem = caixa->grab().toImage();
        const QColor moldura(0, 127, 127);
        for (const QPoint &p : {QPoint(0, imagem.height() / 2), QPoint(imagem.width() / 2, 0),
                                QPoint(imagem.width() - 1, imagem.height() / 2),
                                QPoint(imagem.width() / 2, imagem.height() - 1)})
            QCOMPARE(imagem.pixelColor(p), moldura);
    }

    // When the box closes, the window it covered has the keyboard again, on the field that had it,
    // and its own default button answers Enter at once.
    void tecladoVoltaAJanela()
    {
        QWidget janela;
        auto *l = new QVBoxLayout(&janela);
        auto *campo = new QLineEdit(&janela);
        auto *outro = new QLineEdit(&janela);
        l->addWidget(outro);
        l->addWidget(campo);
        janela.show();
        janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        campo->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), campo);
        bool fechou = false;
        QTimer::singleShot(50, &janela, [&fechou] {
            if (auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                fechou = true;
                QTest::keyClick(caixa, Qt::Key_Return);
            }
        });
        controls::Avisa(&janela, controls::TituloAplicacao(), QStringLiteral("Aviso."));
        QVERIFY(fechou);
        QTRY_COMPARE(QApplication::activeWindow(), &janela);
        QCOMPARE(QApplication::focusWidget(), campo);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
        QCOMPARE(campo->text(), QStringLiteral("abc"));
    }
};

QTEST_MAIN(TestMensagens)
#include "test_mensagens.moc"
