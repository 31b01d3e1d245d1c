// The wait window: the busy cursor never outlives it, and progress repaints it while work runs.

#include "TfrmAguardeVista.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using lumedra::controls::TfrmAguardeVista;

class TestAguardeVista : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every test function and pops every override cursor still pushed, so a test that
    // fails midway cannot leave a wait cursor that makes the next test's cursor checks pass or
    // fail wrongly.
    void cleanup()
    {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    void janelaCentradaModalSemBorda()
    {
        // Showing the window is expected to push the wait cursor; the checks below rely on no
        // cursor being pushed before it.
        TfrmAguardeVista w;
        w.show();
        QCOMPARE(w.size(), QSize(400, 100));
        QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(w.windowModality(), Qt::ApplicationModal);
        // The window is centred on the available area of its own screen, so the centres of the two
        // rectangles must match.
        QCOMPARE(w.geometry().center(), w.screen()->availableGeometry().center());
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("lblCaption"))->text(), QStringLiteral("Aguarde..."));
        // The bar stays hidden until progress is first reported.
        QVERIFY(!w.findChild<QProgressBar *>(QStringLiteral("Progress"))->isVisible());
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }

    void cursorRestauradoQuandoOTrabalhoFalha()
    {
        try {
            // The window lives only inside the try block, so the throw destroys it while it is
            // still shown, without any hide.
            TfrmAguardeVista w;
            w.show();
            QVERIFY(QApplication::overrideCursor());
            throw std::runtime_error("falha no meio da geração");
        } catch (const std::runtime_error &) {
        }
        // Destruction alone must pop the wait cursor, leaving the stack empty.
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // Hiding then destroying restores once: a cursor set by the caller before stays in place.
    void cursorRestauradoUmaSoVez()
    {
        // This cursor belongs to the test, not to the window, and must survive the whole block.
        QApplication::setOverrideCursor(Qt::CrossCursor);
        {
            TfrmAguardeVista w;
            w.show();
            w.hide();
            // Hiding pops only the window's wait cursor, which uncovers the caller's cross cursor.
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
            w.show();
            // Showing again pushes a fresh wait cursor.
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            w.hide();
        }
        // The window was already hidden when destroyed, so its destructor must not pop a second
        // time and remove the caller's cursor.
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
        // Popping the test's own cursor must empty the stack, which proves exactly one entry was
        // left.
        QApplication::restoreOverrideCursor();
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void progressoMostraABarraEProcessaEventos()
    {
        TfrmAguardeVista w;
        w.show();
        bool temporizadorRodou = false;
        // A zero-delay timer fires only when events are processed, and this test runs no event
        // loop of its own, so the flag can become true only inside defineProgresso.
        QTimer::singleShot(0, &w, [&] { temporizadorRodou = true; });
        // Position 2 of a maximum of 5 should become the bar's value and maximum, and the text
        // should go to the message label.
        w.defineProgresso(QStringLiteral("Quadro 3: despesas"), 2, 5);
        auto *barra = w.findChild<QProgressBar *>(QStringLiteral("Progress"));
        QVERIFY(barra->isVisible());
        QCOMPARE(barra->value(), 2);
        QCOMPARE(barra->maximum(), 5);
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("Lmens1"))->text(),
                 QStringLiteral("Quadro 3: despesas"));
        QVERIFY2(temporizadorRodou, "defineProgresso must let pending events run");
    }
};

QTEST_MAIN(TestAguardeVista)
#include "test_aguarde_vista.moc"
