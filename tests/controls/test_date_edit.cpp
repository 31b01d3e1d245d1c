// The date edit as a user meets it in a period window: typing and leaving, Enter and Esc reaching
// the window's buttons, and the shared calendar (placement, navigation, choosing a day).

#include "TEvDateEdit.h"
#include "TFrmDateEdCal.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using lumedra::controls::TEvDateEdit;
using lumedra::controls::TFrmDateEdCal;

namespace {

// A period window in miniature: two date edits, "&Imprimir" as the default button, "Sair" cancels.
struct JanelaPeriodo
{
    // The dialog is owned through a unique_ptr and every widget below is its child, so resetting
    // the pointer destroys the whole window and its edits at once.
    std::unique_ptr<QDialog> janela = std::make_unique<QDialog>();
    // Members are built in declaration order, so the dialog already exists when these children
    // take it as their parent.
    TEvDateEdit *ini = new TEvDateEdit(janela.get());
    TEvDateEdit *fim = new TEvDateEdit(janela.get());
    QPushButton *imprimir = new QPushButton(QStringLiteral("&Imprimir"), janela.get());
    QPushButton *sair = new QPushButton(QStringLiteral("Sair"), janela.get());

    JanelaPeriodo()
    {
        ini->setObjectName(QStringLiteral("evDataIni"));
        fim->setObjectName(QStringLiteral("evDataFim"));
        imprimir->setObjectName(QStringLiteral("BtnImprimir"));
        sair->setObjectName(QStringLiteral("BtnSair"));
        // Both edits show their calendar button, which the calendar tests click or test through
        // setEnabledBtn.
        for (TEvDateEdit *e : {ini, fim})
            e->setShowButton(true);
        // As the default button, Imprimir is the one that Enter inside the dialog reaches.
        imprimir->setDefault(true);
        // Sair rejects the dialog, the same result that Esc is expected to give.
        QObject::connect(sair, &QPushButton::clicked, janela.get(), &QDialog::reject);
        auto *layout = new QVBoxLayout(janela.get());
        for (QWidget *w : std::initializer_list<QWidget *>{ini, fim, imprimir, sair})
            layout->addWidget(w);
        janela->resize(220, 140);
    }

    // Returns whether the dialog became the active window; key events are delivered to the focus
    // widget only when its window is active.
    bool mostra()
    {
        janela->show();
        janela->activateWindow();
        return QTest::qWaitForWindowActive(janela.get());
    }
};

// Returns false if the edit does not get the focus in time, so callers can fail the test instead
// of typing into nothing.
bool focaEDigita(TEvDateEdit *edit, const QString &texto)
{
    edit->setFocus(Qt::TabFocusReason);
    if (!QTest::qWaitFor([&] { return edit->hasFocus(); }))
        return false;
    QTest::keyClicks(edit, texto);
    return true;
}

// Opens the shared calendar for the given edit and returns null if it never gets exposed; callers
// check the result with QVERIFY.
TFrmDateEdCal *calendarioAberto(TEvDateEdit *edit)
{
    edit->ShowCalendar();
    auto *cal = TFrmDateEdCal::instancia();
    return QTest::qWaitForWindowExposed(cal) ? cal : nullptr;
}

QWidget *gradeDe(TFrmDateEdCal *cal)
{
    return cal->findChild<QWidget *>(QStringLiteral("StrGrid"));
}

// The calendar is one instance shared by all edits and all tests, so cleanup closes it to make
// each test start with it hidden.
void fechaCalendario()
{
    TFrmDateEdCal::instancia()->close();
}

} // namespace

class TestDateEdit : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { fechaCalendario(); }

    // The columns are: text typed, the AssumeDefault setting, the OverCentury pivot, the expected
    // DateValue, whether Tab may leave the field, and the expected text.
    void digitarESair_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<bool>("assumeDefault");
        QTest::addColumn<int>("overCentury");
        QTest::addColumn<QDate>("data");
        QTest::addColumn<bool>("saiu");
        QTest::addColumn<QString>("texto");

        const QDate hoje = QDate::currentDate();
        // With pivot 0 the two-digit year 21 becomes 2021, and day and month are padded to two
        // digits.
        QTest::newRow("atalho de ano") << "3/2/21" << true << 0 << QDate(2021, 2, 3) << true << "03/02/2021";
        QTest::newRow("ponto como separador")
            << "5.3.2021" << true << 0 << QDate(2021, 3, 5) << true << "05/03/2021";
        // With AssumeDefault on, day 31 is lowered to the last day of February 2021, which is 28.
        QTest::newRow("dia além do mês corrigido")
            << "31/02/2021" << true << 0 << QDate(2021, 2, 28) << true << "28/02/2021";
        // Without AssumeDefault an impossible date keeps the focus, and the value stays empty.
        QTest::newRow("dia além do mês recusado")
            << "31/02/2021" << false << 0 << QDate() << false << "31/02/2021";
        // When only the day is typed, the month and year come from today, so this row's expected
        // values are computed at run time.
        QTest::newRow("só o dia")
            << "15" << true << 0 << QDate(hoje.year(), hoje.month(), 15) << true
            << QDate(hoje.year(), hoje.month(), 15).toString(QStringLiteral("dd/MM/yyyy"));
        // Each part out of range is lowered to its limit: day 32 becomes 31 and month 13 becomes
        // 12.
        QTest::newRow("dia e mês fora do limite")
            << "32/13/2021" << true << 0 << QDate(2021, 12, 31) << true << "31/12/2021";
        // An empty field may be left even with AssumeDefault off; it gives a null date and raises
        // no error.
        QTest::newRow("vazio") << "" << false << 0 << QDate() << true << "";
        // With pivot 50, the year 75 falls in the 1900s, while 30 in the next row falls in the
        // 2000s.
        QTest::newRow("pivô: ano acima")
            << "1/1/75" << true << 50 << QDate(1975, 1, 1) << true << "01/01/1975";
        QTest::newRow("pivô: ano abaixo")
            << "1/1/30" << true << 50 << QDate(2030, 1, 1) << true << "01/01/2030";
    }

    void digitarESair()
    {
        QFETCH(QString, digitado);
        QFETCH(bool, assumeDefault);
        QFETCH(int, overCentury);
        QFETCH(QDate, data);
        QFETCH(bool, saiu);
        QFETCH(QString, texto);

        JanelaPeriodo j;
        j.ini->setAssumeDefault(assumeDefault);
        j.ini->setOverCentury(overCentury);
        bool erroAvisado = false;
        // OnDateError is a callable member, and the lambda only records that an error was
        // reported.
        j.ini->OnDateError = [&] {
            erroAvisado = true;
        };
        QVERIFY(j.mostra());
        QVERIFY(focaEDigita(j.ini, digitado));
        // The date is checked when Tab tries to move the focus out of the edit.
        QTest::keyClick(j.ini, Qt::Key_Tab);
        // The short wait lets any focus change caused by the Tab settle before the checks.
        QTest::qWait(20);

        // The focus stays in the edit, and an error is reported, in exactly the rows where leaving
        // is refused.
        QCOMPARE(j.ini->hasFocus(), !saiu);
        QCOMPARE(erroAvisado, !saiu);
        QCOMPARE(j.ini->DateValue(), data);
        QCOMPARE(j.ini->text(), texto);
        // A refused text is reselected in full, so whatever is typed next replaces it.
        if (!saiu)
            QCOMPARE(j.ini->selectedText(), texto);
    }

    void dataVaziaEDataPorCodigo()
    {
        // A bare edit with no window around it is enough for the checks made through code.
        TEvDateEdit edit;
        QSignalSpy alterada(&edit, &TEvDateEdit::dataAlterada);
        QVERIFY(edit.DateValue().isNull());
        // An empty value is shown in DateText as zeros in the dd/MM/yyyy layout.
        QCOMPARE(edit.DateText(), QStringLiteral("00/00/0000"));

        // Code input goes through the same completion as typing: 7/9/22 becomes 7 September 2022.
        edit.setDateText(QStringLiteral("7/9/22"));
        QCOMPARE(edit.DateValue(), QDate(2022, 9, 7));
        QCOMPARE(edit.text(), QStringLiteral("07/09/2022"));
        // With Century off, DateText drops the century, giving a two-digit year.
        edit.setCentury(false);
        QCOMPARE(edit.DateText(), QStringLiteral("07/09/22"));

        // An impossible text given by code leaves the control empty, not holding the text.
        edit.setDateText(QStringLiteral("30/02/2022"));
        QVERIFY(edit.DateValue().isNull());
        QVERIFY(edit.text().isEmpty());
        QCOMPARE(alterada.count(), 2);
    }

    // Enter completes the date first, then the window's default button acts on it.
    void enterImprimeComADataCompleta()
    {
        JanelaPeriodo j;
        QDate vistaNoClique;
        // Records the edit's date at the moment Imprimir acts, which shows whether "15" was
        // already completed when the click ran.
        QObject::connect(j.imprimir, &QPushButton::clicked, [&] { vistaNoClique = j.ini->DateValue(); });
        QSignalSpy cliques(j.imprimir, &QPushButton::clicked);
        QVERIFY(j.mostra());
        QVERIFY(focaEDigita(j.ini, QStringLiteral("15")));
        // Return is sent to the edit, not to the button; it must complete the date and then reach
        // the default button.
        QTest::keyClick(j.ini, Qt::Key_Return);
        QCOMPARE(cliques.count(), 1);
        const QDate hoje = QDate::currentDate();
        QCOMPARE(vistaNoClique, QDate(hoje.year(), hoje.month(), 15));
        // Imprimir is not connected to accept, so the dialog must still be open.
        QVERIFY(j.janela->isVisible());
    }

    // With AssumeDefault off an impossible date stops "&Imprimir", by Enter or by a click on it,
    // and keeps the focus; once the date is fixed the same gesture prints.
    void dataImpossivelNaoImprime_data()
    {
        QTest::addColumn<bool>("porClique");
        QTest::newRow("Enter") << false;
        QTest::newRow("clique em Imprimir") << true;
    }

    void dataImpossivelNaoImprime()
    {
        QFETCH(bool, porClique);
        JanelaPeriodo j;
        j.ini->setAssumeDefault(false);
        int avisos = 0;
        j.ini->OnDateError = [&] {
            ++avisos;
        };
        QSignalSpy cliques(j.imprimir, &QPushButton::clicked);
        QVERIFY(j.mostra());
        // Tries to print in one of two ways: a mouse click on the button, or keypad Enter in the
        // edit (Key_Enter, not the Key_Return used elsewhere), followed by a short wait.
        const auto imprime = [&] {
            if (porClique)
                QTest::mouseClick(j.imprimir, Qt::LeftButton);
            else
                QTest::keyClick(j.ini, Qt::Key_Enter);
            QTest::qWait(20);
        };

        // 31 April does not exist, and with AssumeDefault off it is refused rather than lowered.
        QVERIFY(focaEDigita(j.ini, QStringLiteral("31/04/2021")));
        imprime();
        // The refusal blocks the button entirely, reports the error once, and keeps the focus in
        // the edit.
        QCOMPARE(cliques.count(), 0);
        QCOMPARE(avisos, 1);
        QVERIFY(j.ini->hasFocus());

        // This text replaces the refused one only because the refused text was left fully
        // selected.
        QTest::keyClicks(j.ini, QStringLiteral("30/04/2021"));
        imprime();
        // The same gesture now reaches Imprimir exactly once, with the corrected date.
        QCOMPARE(cliques.count(), 1);
        QCOMPARE(j.ini->DateValue(), QDate(2021, 4, 30));
    }

    void escCancelaAJanela()
    {
        JanelaPeriodo j;
        QVERIFY(j.mostra());
        // A half-typed date must not stop Esc from reaching the dialog.
        QVERIFY(focaEDigita(j.ini, QStringLiteral("1/2")));
        QTest::keyClick(j.ini, Qt::Key_Escape);
        QVERIFY(!j.janela->isVisible());
        // Esc rejects the dialog, so the window closes with the Rejected result.
        QCOMPARE(j.janela->result(), int(QDialog::Rejected));
    }

    void cliqueFocaESelecionaTudo()
    {
        JanelaPeriodo j;
        j.ini->setDateValue(QDate(2021, 3, 31));
        QVERIFY(j.mostra());
        // The focus is moved to the other edit first, so it is the click that brings the focus
        // back.
        j.fim->setFocus();
        // The click lands inside the text, 10 px from the left edge and halfway down.
        QTest::mouseClick(j.ini, Qt::LeftButton, {}, QPoint(10, j.ini->height() / 2));
        QVERIFY(j.ini->hasFocus());
        // Gaining the focus by a click selects the whole text instead of placing a caret.
        QCOMPARE(j.ini->selectedText(), QStringLiteral("31/03/2021"));
    }

    void teclaCAbreOCalendarioSeOBotaoEstiverHabilitado()
    {
        JanelaPeriodo j;
        QVERIFY(j.mostra());
        // With the button disabled, 'c' must neither open the calendar nor be taken as part of a
        // date.
        j.ini->setEnabledBtn(false);
        QVERIFY(focaEDigita(j.ini, QStringLiteral("c")));
        QVERIFY(!TFrmDateEdCal::instancia()->isVisible());
        QVERIFY(j.ini->DateValue().isNull());

        j.ini->setEnabledBtn(true);
        QTest::keyClick(j.ini, Qt::Key_C);
        QVERIFY(TFrmDateEdCal::instancia()->isVisible());
        // dono tells which edit the shared calendar is serving at the moment.
        QCOMPARE(TFrmDateEdCal::instancia()->dono(), j.ini);
    }

    void posicaoDoCalendario_data()
    {
        QTest::addColumn<QString>("canto");
        QTest::newRow("longe das bordas") << "superior esquerdo";
        QTest::newRow("perto do canto inferior direito") << "inferior direito";
    }

    void posicaoDoCalendario()
    {
        QFETCH(QString, canto);
        // A frameless top-level window of exactly the edit's size makes the edit's global
        // rectangle equal to the window's.
        QWidget janela(nullptr, Qt::FramelessWindowHint);
        auto *edit = new TEvDateEdit(&janela);
        edit->setGeometry(0, 0, 100, 22);
        janela.resize(100, 22);
        const QRect area = janela.screen()->availableGeometry();
        const bool noCanto = canto == QStringLiteral("inferior direito");
        // The corner row places the window flush against the bottom-right of the available area;
        // the other row places it 50 px in from the top-left.
        janela.move(noCanto ? area.bottomRight() - QPoint(100, 22) : area.topLeft() + QPoint(50, 50));
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        const QRect controle(edit->mapToGlobal(QPoint(0, 0)), edit->size());

        TFrmDateEdCal *cal = calendarioAberto(edit);
        QVERIFY(cal);
        const QRect g = cal->geometry();
        if (noCanto) {
            // With no room below, the calendar opens above: its bottom row is 3 px above the
            // control's top row and its right edge is 2 px left of the control's right edge (QRect
            // edges are inclusive).
            QCOMPARE(g.bottom(), controle.top() - 3);
            QCOMPARE(g.right(), controle.right() - 2);
        } else {
            // Otherwise it opens below, with its top row 2 px above the control's bottom row and
            // its left edge 2 px left of the control's left edge.
            QCOMPARE(g.top(), controle.bottom() - 2);
            QCOMPARE(g.left(), controle.left() - 2);
        }
        // In both placements the calendar lies wholly inside the available area and keeps its
        // fixed size of 179 by 131.
        QVERIFY(area.contains(g));
        QCOMPARE(g.size(), QSize(179, 131));
    }

    void navegacao_data()
    {
        // The columns are: the edit's date, which arrow button to click, the modifiers held during
        // the click, the calendar's expected date, and its expected title.
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<QString>("seta");
        QTest::addColumn<Qt::KeyboardModifiers>("teclas");
        QTest::addColumn<QDate>("esperada");
        QTest::addColumn<QString>("titulo");

        const QString seg = QStringLiteral("BtnMesSeguinte"), ant = QStringLiteral("BtnMesAnterior");
        // Stepping one month forward from December moves into January of the next year.
        QTest::newRow("dezembro -> janeiro")
            << QDate(2021, 12, 15) << seg << Qt::KeyboardModifiers() << QDate(2022, 1, 15) << "Janeiro/2022";
        QTest::newRow("janeiro -> dezembro")
            << QDate(2021, 1, 31) << ant << Qt::KeyboardModifiers() << QDate(2020, 12, 31) << "Dezembro/2020";
        // 31 January plus one month is lowered to 28 February, because 2021 is not a leap year.
        QTest::newRow("dia reduzido ao fim do mês")
            << QDate(2021, 1, 31) << seg << Qt::KeyboardModifiers() << QDate(2021, 2, 28) << "Fevereiro/2021";
        // Shift makes the step one year: 29 February 2024 becomes 28 February 2025, since 2025 has
        // no 29 February.
        QTest::newRow("Shift: um ano")
            << QDate(2024, 2, 29) << seg << Qt::KeyboardModifiers(Qt::ShiftModifier) << QDate(2025, 2, 28)
            << "Fevereiro/2025";
        // Ctrl makes the step ten years, with day and month kept as they are.
        QTest::newRow("Ctrl: dez anos")
            << QDate(2021, 3, 10) << ant << Qt::KeyboardModifiers(Qt::ControlModifier) << QDate(2011, 3, 10)
            << "Março/2011";
    }

    void navegacao()
    {
        QFETCH(QDate, inicio);
        QFETCH(QString, seta);
        QFETCH(Qt::KeyboardModifiers, teclas);
        QFETCH(QDate, esperada);
        QFETCH(QString, titulo);

        JanelaPeriodo j;
        j.ini->setDateValue(inicio);
        QVERIFY(j.mostra());
        TFrmDateEdCal *cal = calendarioAberto(j.ini);
        QVERIFY(cal);
        QCOMPARE(cal->ActiveDate(), inicio);
        // The modifiers are sent with the click, and they decide the size of the step.
        QTest::mouseClick(cal->findChild<QToolButton *>(seta), Qt::LeftButton, teclas);
        QCOMPARE(cal->ActiveDate(), esperada);
        QCOMPARE(cal->titulo(), titulo);
        // Navigating alone never changes the edit.
        QCOMPARE(j.ini->DateValue(), inicio);
    }

    void cliqueEDuploCliqueNaGrade()
    {
        JanelaPeriodo j;
        j.ini->setDateValue(QDate(2021, 2, 10));
        QVERIFY(j.mostra());
        TFrmDateEdCal *cal = calendarioAberto(j.ini);
        QVERIFY(cal);
        QWidget *grade = gradeDe(cal);
        // 1 February 2021 is a Monday: the grid opens on Sunday 31 January.
        QCOMPARE(cal->dataDaCelula(0, 1), QDate(2021, 1, 31));
        // Column 0 is Sunday and rows 1 to 6 hold the weeks: starting from 31 January, row 6
        // begins 35 days later on Sunday 7 March, so column 6 is Saturday 13 March.
        QCOMPARE(cal->dataDaCelula(6, 6), QDate(2021, 3, 13));

        // A single click on a day of another month turns the grid to that month.
        QTest::mouseClick(grade, Qt::LeftButton, {}, cal->centroDaCelula(0, 1));
        QCOMPARE(cal->ActiveDate(), QDate(2021, 1, 31));
        QCOMPARE(cal->titulo(), QStringLiteral("Janeiro/2021"));
        // 1 January 2021 is a Friday, so the January grid starts on the Sunday before it, 27
        // December 2020.
        QCOMPARE(cal->dataDaCelula(0, 1), QDate(2020, 12, 27));
        // Turning the grid only moves the calendar's own date; the edit keeps its value.
        QCOMPARE(j.ini->DateValue(), QDate(2021, 2, 10));

        // Thursday of the third week: 14 January 2021.
        QTest::mouseDClick(grade, Qt::LeftButton, {}, cal->centroDaCelula(4, 3));
        // A double click chooses the day, closes the calendar and writes the date to the edit.
        QVERIFY(!cal->isVisible());
        QCOMPARE(j.ini->DateValue(), QDate(2021, 1, 14));
        QVERIFY(QTest::qWaitFor([&] { return j.ini->hasFocus(); }));
        // The focus goes back to the edit with its new text fully selected.
        QCOMPARE(j.ini->selectedText(), QStringLiteral("14/01/2021"));
    }

    void tecladoNaGrade_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QDate>("esperada");
        QTest::newRow("Enter escolhe") << int(Qt::Key_Return) << QDate(2021, 6, 11);
        QTest::newRow("Esc fecha sem mudar") << int(Qt::Key_Escape) << QDate(2021, 6, 10);
    }

    void tecladoNaGrade()
    {
        QFETCH(int, tecla);
        QFETCH(QDate, esperada);
        JanelaPeriodo j;
        j.ini->setDateValue(QDate(2021, 6, 10));
        QVERIFY(j.mostra());
        TFrmDateEdCal *cal = calendarioAberto(j.ini);
        QVERIFY(cal);
        QWidget *grade = gradeDe(cal);
        // Right arrow moves the calendar's date one day forward, from 10 to 11 June.
        QTest::keyClick(grade, Qt::Key_Right);
        // Return writes the moved date to the edit; Esc closes the calendar and leaves the edit at
        // 10 June.
        QTest::keyClick(grade, Qt::Key(tecla));
        QVERIFY(!cal->isVisible());
        QCOMPARE(j.ini->DateValue(), esperada);
    }

    void umCalendarioParaTodasAsDatas()
    {
        JanelaPeriodo j;
        j.fim->setDateValue(QDate(2021, 12, 31));
        QVERIFY(j.mostra());
        TFrmDateEdCal *primeiro = calendarioAberto(j.ini);
        QVERIFY(primeiro);
        // The start edit is empty, so the calendar opens on today's date.
        QCOMPARE(primeiro->ActiveDate(), QDate::currentDate());
        // Esc in the grid closes the calendar before the other edit opens it again.
        QTest::keyClick(gradeDe(primeiro), Qt::Key_Escape);

        // Clicking the end edit's own button must reuse the same instance, now serving that edit
        // and opening on its date.
        QTest::mouseClick(j.fim->findChild<QToolButton *>(QStringLiteral("FButton")), Qt::LeftButton);
        TFrmDateEdCal *segundo = TFrmDateEdCal::instancia();
        QCOMPARE(segundo, primeiro);
        QVERIFY(segundo->isVisible());
        QCOMPARE(segundo->dono(), j.fim);
        QCOMPARE(segundo->ActiveDate(), QDate(2021, 12, 31));
        int calendarios = 0;
        // Counting top-level widgets of the calendar type checks that reopening did not create a
        // second one.
        for (QWidget *w : QApplication::topLevelWidgets())
            calendarios += qobject_cast<TFrmDateEdCal *>(w) != nullptr;
        QCOMPARE(calendarios, 1);

        // Left goes from 31 to 30 December and keypad Enter chooses it; only the owning edit
        // changes.
        QTest::keyClick(gradeDe(segundo), Qt::Key_Left);
        QTest::keyClick(gradeDe(segundo), Qt::Key_Enter);
        QCOMPARE(j.fim->DateValue(), QDate(2021, 12, 30));
        QVERIFY(j.ini->DateValue().isNull());
    }

    void arrastarOTituloMoveOCalendario()
    {
        JanelaPeriodo j;
        QVERIFY(j.mostra());
        TFrmDateEdCal *cal = calendarioAberto(j.ini);
        QVERIFY(cal);
        QWidget *titulo = cal->findChild<QWidget *>(QStringLiteral("PanMonth"));
        const QPoint antes = cal->pos();
        const QPoint local(30, 10), global = titulo->mapToGlobal(local);
        // Sends synthetic mouse events straight to the title panel, shifting the local and global
        // positions by the same amount so they stay consistent.
        const auto envia = [&](QEvent::Type tipo, QPoint deslocamento, Qt::MouseButtons botoes) {
            QMouseEvent e(tipo, QPointF(local + deslocamento), QPointF(global + deslocamento), Qt::LeftButton,
                          botoes, Qt::NoModifier);
            QApplication::sendEvent(titulo, &e);
        };
        envia(QEvent::MouseButtonPress, {}, Qt::LeftButton);
        envia(QEvent::MouseMove, QPoint(-40, 25), Qt::LeftButton);
        envia(QEvent::MouseButtonRelease, QPoint(-40, 25), Qt::NoButton);
        // The calendar moves by exactly the amount the mouse was dragged across its title.
        QCOMPARE(cal->pos(), antes + QPoint(-40, 25));
        QVERIFY(cal->isVisible());
    }

    void calendarioFechaSeADataSomeComAJanela()
    {
        auto j = std::make_unique<JanelaPeriodo>();
        QVERIFY(j->mostra());
        TFrmDateEdCal *cal = calendarioAberto(j->ini);
        QVERIFY(cal);
        // Resetting the pointer destroys the dialog and both edits while the shared calendar,
        // which outlives them, is still open for one of them.
        j.reset();
        QVERIFY(!cal->isVisible());
        // The calendar must hide itself and drop its pointer to the destroyed edit instead of
        // keeping it.
        QVERIFY(cal->dono() == nullptr);
    }

    void perderAtivacaoFechaOCalendario_data()
    {
        QTest::addColumn<bool>("autoHide");
        QTest::newRow("AutoHideCalendar") << true;
        QTest::newRow("sem AutoHideCalendar") << false;
    }

    void perderAtivacaoFechaOCalendario()
    {
        QFETCH(bool, autoHide);
        JanelaPeriodo j;
        j.ini->setAutoHideCalendar(autoHide);
        QVERIFY(j.mostra());
        TFrmDateEdCal *cal = calendarioAberto(j.ini);
        QVERIFY(cal);
        // The calendar has to be the active window first, otherwise clearing the activation would
        // prove nothing.
        QVERIFY(QTest::qWaitForWindowActive(cal));
        // The user switches to another program (the calendar is modal: no window of ours can).
        QApplication::setActiveWindow(nullptr);
        // Losing activation hides the calendar only when AutoHideCalendar is on; otherwise it
        // stays open.
        QCOMPARE(cal->isVisible(), !autoHide);
    }
};

QTEST_MAIN(TestDateEdit)
#include "test_date_edit.moc"
