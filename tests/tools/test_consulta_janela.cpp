// The account consultation window on the hand-made journal: the cases typed into the real fields
// and searched with the button, the keys that move between fields, the grid, the total and the CSV.

#include "CasosConsulta.h"
#include "InstalacaoTeste.h"
#include "TEvDateEdit.h"
#include "TFrmConsultaContas.h"
#include "Tdm.h"
#include "Teclado.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

using lumedra::tools::TFrmConsultaContas;

namespace {

// Closes the message box the window opens and keeps its text.
class LeitorMensagem
{
public:
    LeitorMensagem()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                // The sentence saying what failed, then the reason under it.
                texto = (caixa->text() + u'\n' + caixa->informativeText()).trimmed();
                caixa->close();
            }
        });
        m_timer.start(20);
    }
    QString texto;

private:
    QTimer m_timer;
};

template <typename T> T *filho(const QWidget &janela, const char *nome)
{
    T *w = janela.findChild<T *>(QLatin1String(nome));
    if (!w)
        qFatal("sem %s", nome);
    return w;
}

// Types into a field the way a user does: focus, text, Enter to go on.
void digita(TFrmConsultaContas &janela, const char *campo, const QString &texto)
{
    if (texto.isEmpty())
        return;
    auto *e = filho<QLineEdit>(janela, campo);
    e->setFocus();
    QTest::keyClicks(e, texto);
    QTest::keyClick(e, Qt::Key_Return);
}

} // namespace

class TestConsultaJanela : public QObject
{
    Q_OBJECT

    std::unique_ptr<lumedra::teste::InstalacaoTeste> m_instalacao;
    std::unique_ptr<lumedra::data::Tdm> m_tdm;

private slots:
    void initTestCase()
    {
        lumedra::controls::PreparaTeclado(*qApp);
        m_instalacao = lumedra::teste::instalacaoComDiarioConsulta();
        m_tdm = std::make_unique<lumedra::data::Tdm>();
    }
    void cleanupTestCase()
    {
        m_tdm.reset();
        m_instalacao.reset();
    }

    void casos_data() { lumedra::teste::casosConsulta(); }
    void casos()
    {
        QFETCH(lumedra::tools::FiltroConsulta, filtro);
        QFETCH(int, registros);
        QFETCH(qint64, totalCentavos);
        QFETCH(QString, erro);
        TFrmConsultaContas janela(*m_tdm);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        digita(janela, "edConta", filtro.conta);
        digita(janela, "edCatec", filtro.catec);
        filho<lumedra::controls::TEvDateEdit>(janela, "evDtINI")->setDateValue(filtro.de);
        filho<lumedra::controls::TEvDateEdit>(janela, "EvDtFIM")->setDateValue(filtro.ate);
        digita(janela, "edFuncao", filtro.funcao);
        digita(janela, "edSub1", filtro.sub1);
        digita(janela, "edSub2", filtro.sub2);
        digita(janela, "edFon", filtro.fon);
        digita(janela, "edVinGrupo", filtro.vinGrupo);
        digita(janela, "edVinGodigo", filtro.vinCodigo);

        LeitorMensagem mensagem;
        QTest::mouseClick(filho<QPushButton>(janela, "BitBtn1"), Qt::LeftButton);
        QVERIFY(!QApplication::overrideCursor()); // the wait window took its cursor with it
        auto *grade = filho<QTableView>(janela, "DBGrid1");
        QCOMPARE(mensagem.texto.isEmpty(), erro.isEmpty());
        QVERIFY2(mensagem.texto.contains(erro), qPrintable(mensagem.texto));
        QCOMPARE(grade->model()->rowCount(), registros);
        const lumedra::tools::ResultadoConsulta &r = janela.resultado();
        QCOMPARE(r.totalCentavos, totalCentavos);
        qint64 soma = 0;
        for (const auto &l : r.linhas)
            soma += l.empenhadoCentavos;
        QCOMPARE(soma, totalCentavos);
        QCOMPARE(filho<QLabel>(janela, "TOTAL")->text(),
                 QLocale(QLocale::Portuguese, QLocale::Brazil).toString(double(totalCentavos) / 100, 'f', 2));
        if (erro.isEmpty()) {
            QCOMPARE(filho<QStatusBar>(janela, "StatusBar1")->currentMessage(),
                     QStringLiteral("  %1  Registros Encontrados...").arg(registros));
            QCOMPARE(QApplication::focusWidget(), grade);
        }
    }

    // Enter and Down go through the ten fields in tab order to the button; Up comes back; Enter
    // types nothing; leaving SubFunção fills an empty "até" and leaves a typed one alone.
    void teclasEntreCampos()
    {
        TFrmConsultaContas janela(*m_tdm);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        const char *ordem[] = {"edConta", "edCatec", "evDtINI",    "EvDtFIM",     "edFuncao", "edSub1",
                               "edSub2",  "edFon",   "edVinGrupo", "edVinGodigo", "BitBtn1"};
        filho<QLineEdit>(janela, "edConta")->setFocus();
        for (size_t i = 1; i < std::size(ordem); ++i) {
            QTest::keyClick(QApplication::focusWidget(), i % 2 ? Qt::Key_Return : Qt::Key_Down);
            QCOMPARE(QApplication::focusWidget()->objectName(), QLatin1String(ordem[i]));
        }
        filho<QLineEdit>(janela, "edVinGodigo")->setFocus();
        QTest::keyClick(filho<QLineEdit>(janela, "edVinGodigo"), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("edVinGrupo"));
        QVERIFY(filho<QLineEdit>(janela, "edVinGrupo")->text().isEmpty());

        digita(janela, "edSub1", QStringLiteral("361"));
        QCOMPARE(filho<QLineEdit>(janela, "edSub2")->text(), QStringLiteral("361"));
        filho<QLineEdit>(janela, "edSub2")->setText(QStringLiteral("368"));
        digita(janela, "edSub1", QStringLiteral("2"));
        QCOMPARE(filho<QLineEdit>(janela, "edSub2")->text(), QStringLiteral("368"));
        QVERIFY(janela.isVisible()); // Enter never reached a default button
    }

    // A column click sorts by the value, not by its text: 75,30 comes before 250,00.
    void gradeFormataEOrdena()
    {
        TFrmConsultaContas janela(*m_tdm);
        janela.show();
        QTest::mouseClick(filho<QPushButton>(janela, "BitBtn1"), Qt::LeftButton);
        auto *grade = filho<QTableView>(janela, "DBGrid1");
        QCOMPARE(grade->model()->index(0, 1).data().toString(), QStringLiteral("10/01/2021"));
        QCOMPARE(grade->model()->index(0, 9).data().toString(), QStringLiteral("1.020,00"));
        QCOMPARE(filho<QLabel>(janela, "TOTAL")->text(), QStringLiteral("2.045,55"));
        grade->sortByColumn(9, Qt::AscendingOrder);
        QStringList valores;
        for (int i = 0; i < grade->model()->rowCount(); ++i)
            valores << grade->model()->index(i, 9).data().toString();
        QCOMPARE(valores,
                 (QStringList{QStringLiteral("75,30"), QStringLiteral("250,00"), QStringLiteral("300,00"),
                              QStringLiteral("400,25"), QStringLiteral("1.020,00")}));
        QCOMPARE(grade->columnWidth(8) > grade->columnWidth(0), true);
    }

    // The CSV is the grid as the user sees it: in the order a column click sorted it, ending with the
    // total; a file that cannot be written is told and nothing is left.
    void salvaCsvNaOrdemDaGradeComTotal()
    {
        TFrmConsultaContas janela(*m_tdm);
        janela.show();
        QVERIFY(!filho<QPushButton>(janela, "BtnSalvarCsv")->isEnabled());
        QTest::mouseClick(filho<QPushButton>(janela, "BitBtn1"), Qt::LeftButton);
        QVERIFY(filho<QPushButton>(janela, "BtnSalvarCsv")->isEnabled());
        filho<QTableView>(janela, "DBGrid1")->sortByColumn(9, Qt::DescendingOrder);
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("c.csv"));
        QVERIFY(janela.SalvaCsv(csv));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray dados = f.readAll();
        QVERIFY(dados.startsWith("\xEF\xBB\xBF"
                                 "BALCO;DATAE;"));
        QList<QByteArray> linhas = dados.split('\n');
        QCOMPARE(linhas.takeLast(), QByteArray()); // every line ends with CRLF
        QCOMPARE(linhas.size(), 7);
        QStringList valores;
        for (const QByteArray &l : linhas.mid(1))
            valores << QString::fromUtf8(l.trimmed().split(';').last());
        QCOMPARE(valores,
                 (QStringList{QStringLiteral("1020,00"), QStringLiteral("400,25"), QStringLiteral("300,00"),
                              QStringLiteral("250,00"), QStringLiteral("75,30"), QStringLiteral("2045,55")}));
        QCOMPARE(linhas.last(), QByteArray("TOTAL;;;;;;;;;2045,55\r"));

        LeitorMensagem mensagem;
        QVERIFY(!janela.SalvaCsv(dir.filePath(QStringLiteral("nao/existe.csv"))));
        QVERIFY2(mensagem.texto.startsWith(
                     QStringLiteral("Não foi possível salvar o CSV.\nNão foi possível gravar")),
                 qPrintable(mensagem.texto));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("c.csv")});
    }

    // At its smallest the window still shows the grid, the total and the status line, one under
    // the other, none cut.
    void tamanhoMinimoMostraTotalEStatus()
    {
        TFrmConsultaContas janela(*m_tdm);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        janela.resize(janela.minimumSize());
        QTRY_COMPARE(janela.size(), janela.minimumSize());
        const QRect area = janela.rect();
        auto *grade = filho<QTableView>(janela, "DBGrid1");
        auto *total = filho<QLabel>(janela, "TOTAL");
        auto *status = filho<QStatusBar>(janela, "StatusBar1");
        for (QWidget *w :
             {static_cast<QWidget *>(grade), static_cast<QWidget *>(total), static_cast<QWidget *>(status)})
            QVERIFY2(area.contains(w->geometry()), w->objectName().toLatin1());
        QVERIFY(grade->geometry().bottom() < total->geometry().top());
        QVERIFY(total->geometry().bottom() < status->geometry().top());
        QVERIFY(grade->height() >= 80);
    }

    // Enter on a focused button presses it, as Space does: "Pesquisa" searches.
    void enterNoBotaoFocado()
    {
        TFrmConsultaContas janela(*m_tdm);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        auto *pesquisa = filho<QPushButton>(janela, "BitBtn1");
        pesquisa->setFocus();
        QTest::keyClick(pesquisa, Qt::Key_Return);
        QTRY_COMPARE(filho<QTableView>(janela, "DBGrid1")->model()->rowCount(), 5);
        QVERIFY(janela.isVisible());
    }

    // Nothing typed is pasted into the statement: every value travels as a parameter.
    void valoresNuncaNoTextoDoSql()
    {
        lumedra::tools::FiltroConsulta f;
        f.conta = QStringLiteral("A'1");
        f.catec = QStringLiteral("B'2");
        f.fon = QStringLiteral("C'3");
        f.vinGrupo = QStringLiteral("D'4");
        f.vinCodigo = QStringLiteral("E'5");
        f.funcao = QStringLiteral(" 12 ");
        f.sub1 = QStringLiteral("361");
        f.sub2 = QStringLiteral("368");
        f.de = QDate(2021, 1, 1);
        f.ate = QDate(2021, 3, 31);
        const auto c = lumedra::tools::MontaConsulta(f);
        for (const QString &typed :
             {QStringLiteral("'1"), QStringLiteral("'2"), QStringLiteral("'3"), QStringLiteral("'4"),
              QStringLiteral("'5"), QStringLiteral("361"), QStringLiteral("368"), QStringLiteral("2021")})
            QVERIFY2(!c.sql.contains(typed), qPrintable(typed));
        QCOMPARE(c.sql.count(u'?'), c.parametros.size());
        QCOMPARE(c.parametros.size(), 10);
    }
};

QTEST_MAIN(TestConsultaJanela)
#include "test_consulta_janela.moc"
