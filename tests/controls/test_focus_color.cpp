// The focus colour: the focused input control turns money green and gets its own look back when
// the focus moves on, whatever palette it had, and a control destroyed while green is forgotten.

#include "Aparencia.h"
#include "TEvDateEdit.h"
#include "TEvFocusColor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using lumedra::controls::TEvDateEdit;
using lumedra::controls::TEvFocusColor;
using lumedra::controls::verdeDinheiro;

namespace {

// Reads the Base role, which is the background of an input field; each test compares it with
// verdeDinheiro() to see whether a control is highlighted.
QColor fundo(const QWidget *w)
{
    return w->palette().color(QPalette::Base);
}

// Focus arrives through the event loop, so this sets it and then runs the loop until the widget
// reports having it. False means the wait timed out.
bool focaEEspera(QWidget *w)
{
    w->setFocus(Qt::TabFocusReason);
    return QTest::qWaitFor([w] { return w->hasFocus(); });
}

// A window with one control of each sort the program's windows use.
struct Janela
{
    // Declared before the child pointers so it exists when they are built with it as parent; it
    // deletes them when the struct goes.
    QWidget janela;
    TEvDateEdit *data = new TEvDateEdit(&janela);
    QComboBox *combo = new QComboBox(&janela);
    QCheckBox *marca = new QCheckBox(QStringLiteral("Marca"), &janela);
    QPushButton *botao = new QPushButton(QStringLiteral("Ok"), &janela);

    Janela()
    {
        // These object names let quemEDestacado find the controls with findChild.
        data->setObjectName(QStringLiteral("evDataIni"));
        combo->setObjectName(QStringLiteral("grUnid"));
        combo->addItems({QStringLiteral("R$ 1"), QStringLiteral("R$ 1000")});
        auto *layout = new QVBoxLayout(&janela);
        for (QWidget *w : std::initializer_list<QWidget *>{data, combo, marca, botao})
            layout->addWidget(w);
    }

    // Focus cannot move inside an inactive window, so every test checks this result before
    // focusing anything.
    bool mostra()
    {
        janela.show();
        janela.activateWindow();
        return QTest::qWaitForWindowActive(&janela);
    }
};

} // namespace

class TestFocusColor : public QObject
{
    Q_OBJECT
private slots:
    void focoPassaDeControleEmControle()
    {
        TEvFocusColor foco;
        foco.setChangeFont(false);
        foco.setColor(verdeDinheiro());
        Janela j;
        // The combo box carries a palette of its own; the date edit inherits the window's.
        QPalette propria = j.combo->palette();
        // Setting a palette marks the combo with WA_SetPalette. After it is restored, it must keep
        // this dark red text rather than take the window's.
        propria.setColor(QPalette::Text, Qt::darkRed);
        j.combo->setPalette(propria);
        // Taken before any focus change, so the later comparisons prove the original colours came
        // back.
        const QColor fundoData = fundo(j.data), fundoCombo = fundo(j.combo);
        QVERIFY(fundoData != verdeDinheiro());
        QVERIFY(j.mostra());

        QVERIFY(focaEEspera(j.data));
        QCOMPARE(fundo(j.data), verdeDinheiro());

        QVERIFY(focaEEspera(j.combo));
        QCOMPARE(fundo(j.data), fundoData);
        // The date edit never had a palette of its own. Restoring must leave the attribute clear,
        // or the control would stop following the window, as the yellow check at the end shows.
        QVERIFY(!j.data->testAttribute(Qt::WA_SetPalette));
        QCOMPARE(fundo(j.combo), verdeDinheiro());
        QCOMPARE(j.combo->palette().color(QPalette::Text), QColor(Qt::darkRed));

        QVERIFY(focaEEspera(j.botao));
        QCOMPARE(fundo(j.combo), fundoCombo);
        QCOMPARE(j.combo->palette().color(QPalette::Text), QColor(Qt::darkRed));
        // The button is not an input type, so it keeps the window's base and gets no palette.
        QCOMPARE(fundo(j.botao), j.janela.palette().color(QPalette::Base));
        QVERIFY(!j.botao->testAttribute(Qt::WA_SetPalette));

        // Restored controls follow their window again.
        QPalette daJanela = j.janela.palette();
        daJanela.setColor(QPalette::Base, Qt::yellow);
        // Only controls without a palette of their own pick up the window's new yellow.
        j.janela.setPalette(daJanela);
        QCOMPARE(fundo(j.data), QColor(Qt::yellow));
    }

    // Each row gives the control's name, its tag property, the skip tag, whether the handler
    // vetoes, and the expected highlight. For example, tag 7 with skip tag 7 gives no highlight,
    // while tag 3 with skip tag 7 is highlighted.
    void quemEDestacado_data()
    {
        QTest::addColumn<QString>("controle");
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("skipTag");
        QTest::addColumn<bool>("veta");
        QTest::addColumn<bool>("destacado");

        QTest::newRow("combo box") << "grUnid" << 0 << 0 << false << true;
        QTest::newRow("SkipTag igual à tag") << "grUnid" << 7 << 7 << false << false;
        QTest::newRow("SkipTag diferente da tag") << "grUnid" << 3 << 7 << false << true;
        QTest::newRow("vetado por OnChangeControl") << "evDataIni" << 0 << 0 << true << false;
        QTest::newRow("caixa de marcar fora dos tipos") << "marca" << 0 << 0 << false << false;
        QTest::newRow("caixa de marcar em SpecialControls") << "marcaEspecial" << 0 << 0 << false << true;
    }

    void quemEDestacado()
    {
        QFETCH(QString, controle);
        QFETCH(int, tag);
        QFETCH(int, skipTag);
        QFETCH(bool, veta);
        QFETCH(bool, destacado);

        TEvFocusColor foco;
        foco.setColor(verdeDinheiro());
        foco.setSkipTag(skipTag);
        QWidget *vistoNoEvento = nullptr;
        // Records which widget the event was raised for. Clearing muda vetoes the highlight.
        foco.OnChangeControl = [&](TEvFocusColor *, QWidget *novo, bool &muda) {
            vistoNoEvento = novo;
            if (veta)
                muda = false;
        };
        Janela j;
        j.marca->setObjectName(QStringLiteral("marca"));
        // "marcaEspecial" is not an object name. It adds QCheckBox to the special controls and
        // then looks up the real "marca".
        if (controle == QStringLiteral("marcaEspecial")) {
            foco.setSpecialControls({QStringLiteral("QCheckBox")});
            controle = QStringLiteral("marca");
        }
        QWidget *w = j.janela.findChild<QWidget *>(controle);
        QVERIFY(w);
        w->setProperty(TEvFocusColor::PropriedadeTag, tag);
        QVERIFY(j.mostra());
        QVERIFY(focaEEspera(w));
        QCOMPARE(fundo(w) == verdeDinheiro(), destacado);
        // The event is only checked when it must have fired; skipped or untyped controls make no
        // claim about it.
        if (destacado || veta)
            QCOMPARE(vistoNoEvento, w);
    }

    void mudarUmaPropriedadeValeNaHora()
    {
        TEvFocusColor foco;
        foco.setChangeFont(false);
        foco.setColor(verdeDinheiro());
        Janela j;
        const QColor original = fundo(j.data);
        QVERIFY(j.mostra());
        QVERIFY(focaEEspera(j.data));
        QCOMPARE(fundo(j.data), verdeDinheiro());

        // Changing a setting while a control is green applies at once, without waiting for a focus
        // move.
        foco.setColor(Qt::cyan);
        QCOMPARE(fundo(j.data), QColor(Qt::cyan));
        QFont grande = j.data->font();
        grande.setPixelSize(25);
        foco.setFont(grande);
        foco.setChangeFont(true);
        QCOMPARE(j.data->font().pixelSize(), 25);
        // Turning colour off restores the background, but the enlarged font stays because font
        // changes are still on.
        foco.setChangeColor(false);
        QCOMPARE(fundo(j.data), original);
        QCOMPARE(j.data->font().pixelSize(), 25);
        foco.setChangeFont(false);
        // Turning fonts off gives the font back as inherited, so no font of its own remains.
        QVERIFY(!j.data->testAttribute(Qt::WA_SetFont));
    }

    // Closing a window with its control still green: the control is gone and nothing touches it.
    void controleDestruidoEnquantoDestacado()
    {
        TEvFocusColor foco;
        foco.setColor(verdeDinheiro());
        Janela principal;
        QVERIFY(principal.mostra());

        // The QPointer turns null once WA_DeleteOnClose deletes the dialog. QTRY_VERIFY waits for
        // that deferred deletion.
        QPointer<QDialog> dialogo = new QDialog;
        dialogo->setAttribute(Qt::WA_DeleteOnClose);
        auto *edit = new QLineEdit(dialogo);
        dialogo->show();
        dialogo->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialogo));
        QVERIFY(focaEEspera(edit));
        QCOMPARE(fundo(edit), verdeDinheiro());

        dialogo->close();
        QTRY_VERIFY(dialogo.isNull());
        principal.janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&principal.janela));
        // After the green edit is gone, the highlight must still move normally: the combo turns
        // green and is restored when focus leaves it.
        QVERIFY(focaEEspera(principal.combo));
        QCOMPARE(fundo(principal.combo), verdeDinheiro());
        QVERIFY(focaEEspera(principal.botao));
        QVERIFY(fundo(principal.combo) != verdeDinheiro());
    }

    void listaAbertaDoComboMantemODestaque()
    {
        TEvFocusColor foco;
        foco.setColor(verdeDinheiro());
        Janela j;
        QVERIFY(j.mostra());
        QVERIFY(focaEEspera(j.combo));
        // The open list is a popup window. The combo stays green while it is open and after it
        // closes.
        j.combo->showPopup();
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        QCOMPARE(fundo(j.combo), verdeDinheiro());
        j.combo->hidePopup();
        QCOMPARE(fundo(j.combo), verdeDinheiro());
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot as a test.
QTEST_MAIN(TestFocusColor)
#include "test_focus_color.moc"
