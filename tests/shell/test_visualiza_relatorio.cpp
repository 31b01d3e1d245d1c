// The report preview on a small two-page report: search with next/previous and the view following
// the hit, thumbnails, zoom, page navigation, printing page ranges to a PDF printer, saving as PDF
// (and its errors), closing, and the blank report.

#include "Idioma.h"
#include "LeituraPdf.h"
#include "PainelMiniaturas.h"
#include "Relatorio.h"
#include "TVisualizaRelatorio.h"
#include "VistaPaginas.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

using namespace Qt::StringLiterals;
using namespace lumedra;
using lumedra::shell::TVisualizaRelatorio;
using lumedra::shell::VistaPaginas;

namespace {

// 80 detail rows of 5 mm on A4 portrait: 53 fit on the first page, the rest go to the second.
// "transporte" appears once on page 1 and twice on page 2; "Merenda Única" only on page 2.
dataset::TabelaLinhas linhasTeste(int quantidade = 80)
{
    // The table is named "cdsTeste" because duploCliqueNumValor expects that name in every cell it
    // gets back from a double click. NOME is a text field of width 60 and VALOR a real.
    dataset::TabelaLinhas t(u"cdsTeste"_s);
    t.adicionaCampo(u"NOME"_s, dataset::TipoCampo::Texto, 60);
    t.adicionaCampo(u"VALOR"_s, dataset::TipoCampo::Real);
    // Rows are numbered from 1, and row i holds i × 100.5 in VALOR. For example, row 60 holds
    // 6030, which the detail band prints as "6.030,00"; that is the figure the "número formatado"
    // search looks for.
    for (int i = 1; i <= quantidade; ++i) {
        QString nome = u"Linha %1"_s.arg(i);
        // Only rows 20, 60, 65 and 70 carry the search targets. With 53 rows on the first page,
        // row 20 lands on page index 0 and the others on index 1. That gives "transporte" its hits
        // on pages {0, 1, 1}, written in three different letter cases.
        if (i == 20)
            nome = u"Transporte escolar"_s;
        else if (i == 60)
            nome = u"TRANSPORTE de alunos"_s;
        else if (i == 65)
            nome = u"Merenda Única"_s;
        else if (i == 70)
            nome = u"Alimentação e transporte"_s;
        // For each row, anexa, the defineValor calls and grava run in this order, so the two
        // values set here belong to the row appended in this pass.
        t.anexa();
        t.defineValor(u"NOME"_s, nome);
        t.defineValor(u"VALOR"_s, i * 100.5);
        t.grava();
    }
    return t;
}

// The definition keeps only a pointer to `t`, so the table must still be alive when GeraPaginas
// reads it. The callers pass the member m_linhas or the local `vazia`, and both outlive this call.
reports::ModeloPaginas modeloTeste(const dataset::TabelaLinhas &t)
{
    reports::DefinicaoRelatorio d;
    d.tabela = &t;
    // Heights are in millimetres: a 10 mm page header and a 5 mm footer frame the 5 mm detail
    // bands. Together they decide how many rows fit on each page.
    d.cabecalhoPagina.altura = 10;
    d.cabecalhoPagina.elementos << reports::Elemento::rotulo(u"Cab"_s, QRectF(0, 0, 150, 6),
                                                             u"RELATÓRIO DE TESTE"_s);
    d.rodapePagina.altura = 5;
    d.rodapePagina.elementos << reports::Elemento::rotulo(u"Pag"_s, QRectF(0, 0, 100, 5),
                                                          u"Página {pagina} de {paginas}"_s);
    d.detalhe.altura = 5;
    // VALOR is right-aligned and formatted with separate positive and negative sections. Under the
    // Brazilian locale set in initTestCase this gives a dot for thousands and a comma for
    // decimals.
    d.detalhe.elementos << reports::Elemento::dado(u"NOME"_s, QRectF(0, 0, 100, 5))
                        << reports::Elemento::dado(u"VALOR"_s, QRectF(100, 0, 60, 5), {},
                                                   reports::Alinhamento::Direita, u"#,0.00;-#,0.00"_s);
    return reports::GeraPaginas(d);
}

// The preview with its dialogs answered by the test.
class Visualiza : public TVisualizaRelatorio
{
public:
    using TVisualizaRelatorio::TVisualizaRelatorio;

    QString arquivo;          // the answer of the file dialog (empty: cancelled)
    QString propostoRecebido; // what the file dialog was offered
    // By default the print dialog is refused, so clicking print prints nothing. imprimeIntervalo
    // replaces this answer with one that points the printer at a PDF file and sets the range.
    std::function<bool(QPrinter &)> impressora = [](QPrinter &) {
        return false;
    };
    // Each mostraErro call is stored as "título: mensagem" instead of opening a box. Tests compare
    // these strings directly, e.g. "Imprimir: Nenhuma página do relatório está no intervalo
    // escolhido."
    QStringList erros;

protected:
    // These overrides stand in for the real modal dialogs, so the tests never block. Only
    // `dialogos` uses the base class and meets the real ones.
    bool escolheImpressora(QPrinter &p) override { return impressora(p); }
    QString escolheArquivoPdf(const QString &proposto) override
    {
        propostoRecebido = proposto;
        return arquivo;
    }
    // The spreadsheet save shares `arquivo` and `propostoRecebido` with the PDF save, so a test
    // sets one field whichever action it triggers.
    QString escolheArquivoPlanilha(const QString &proposto) override
    {
        propostoRecebido = proposto;
        return arquivo;
    }
    void mostraErro(const QString &titulo, const QString &mensagem) override
    {
        erros << titulo + u": "_s + mensagem;
    }
};

// When a named child is missing, qFatal stops the whole run with its name, so a renamed widget is
// reported plainly instead of being dereferenced as null.
template <typename T> T *filho(QWidget &w, const QString &nome)
{
    T *f = w.findChild<T *>(nome);
    if (!f)
        qFatal("falta %s", qPrintable(nome));
    return f;
}

// Is the current hit inside the visible part of the view?
bool ocorrenciaVisivel(TVisualizaRelatorio &w)
{
    // The hit's area is in millimetres from the page's top-left. k turns it into pixels: logical
    // dpi / 25.4 × zoom. At 96 dpi and escala 1.0, k ≈ 3.78 px/mm, so a hit 50 mm down lies
    // qRound(188.98) = 189 px below the page's top.
    auto *vista = filho<VistaPaginas>(w, u"vistaPaginas"_s);
    // Precondition: ocorrenciaAtual must index an existing hit, so call this only after a search
    // that found something.
    const shell::Ocorrencia &o = w.ocorrencias().at(w.ocorrenciaAtual());
    const double k = vista->logicalDpiX() / 25.4 * vista->escala();
    const int topo = vista->areaPagina(o.pagina).top() + qRound(o.area.top() * k);
    const int base = vista->areaPagina(o.pagina).top() + qRound(o.area.bottom() * k);
    const int v = vista->verticalScrollBar()->value();
    // The hit counts as visible only when both its top and its bottom lie between the scroll value
    // and that value plus the viewport height. A hit cut by an edge counts as not visible.
    return topo >= v && base <= v + vista->viewport()->height();
}

// Runs `resposta` on the modal dialog once it is up.
void responde(const std::function<void(QWidget *)> &resposta)
{
    // Polling is needed because the click that opens the dialog does not return until the dialog
    // closes. The timer is started before the click and keeps firing inside the dialog's own event
    // loop every 20 ms until a modal widget is up.
    auto *espera = new QTimer;
    espera->setInterval(20);
    QObject::connect(espera, &QTimer::timeout, [espera, resposta] {
        if (QWidget *d = QApplication::activeModalWidget()) {
            // Stopping and scheduling deletion before calling `resposta` makes the answer run once
            // per call, even if `resposta` itself processes events.
            espera->stop();
            espera->deleteLater();
            resposta(d);
        }
    });
    espera->start();
}

} // namespace

// A single report model, built once, serves every test. Each test builds its own preview window on
// the stack, so nothing carries over between tests except the temporary directory.
class TestVisualizaRelatorio : public QObject
{
    Q_OBJECT

    dataset::TabelaLinhas m_linhas = linhasTeste();
    // m_linhas is declared before m_modelo, so it is initialised first; modeloTeste keeps a
    // pointer to it.
    reports::ModeloPaginas m_modelo = modeloTeste(m_linhas);
    // One temporary directory serves all tests. The print test names its files after the data tag
    // so the rows do not overwrite each other's PDFs.
    QTemporaryDir m_tmp;

    void mostra(QWidget &w)
    {
        // The fixed 1000×700 size makes the view wider than a portrait page is tall at page width,
        // which the zoom checks rely on. Waiting for activation lets keyboard events reach the
        // widgets.
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(data::DefineIdiomaBrasileiro()); // as both programs do at start
        // The tests below count on exactly two pages, so a change in the layout fails here first.
        QCOMPARE(m_modelo.paginas.size(), 2);
    }

    void buscaLocalizaOTrechoSemCaixaNemAcento_data()
    {
        QTest::addColumn<QString>("procurado");
        QTest::addColumn<QList<int>>("paginas"); // 0-based page of each hit, in order
        QTest::newRow("caixa e acento") << u"alimentacao"_s << QList<int>{1};
        QTest::newRow("acento na busca") << u"MERENDA ÚNICA"_s << QList<int>{1};
        QTest::newRow("várias páginas") << u"transporte"_s << QList<int>{0, 1, 1};
        // Row 60 is the one whose value is 60 × 100.5 = 6030, printed "6.030,00" on page index 1.
        // A search must therefore match the formatted text, not the raw number.
        QTest::newRow("número formatado") << u"6.030,00"_s << QList<int>{1};
        QTest::newRow("ausente") << u"inexistente"_s << QList<int>{};
        // A query of only spaces finds nothing. The test method compares each hit against the
        // length of procurado.trimmed() for the same reason.
        QTest::newRow("em branco") << u"   "_s << QList<int>{};
    }
    void buscaLocalizaOTrechoSemCaixaNemAcento()
    {
        QFETCH(QString, procurado);
        QFETCH(QList<int>, paginas);
        const QList<shell::Ocorrencia> r = shell::LocalizaTexto(m_modelo, procurado);
        QList<int> achadas;
        for (const shell::Ocorrencia &o : r) {
            achadas << o.pagina;
            const reports::TextoPagina &t = m_modelo.paginas.at(o.pagina).textos.at(o.texto);
            // The mark covers the hit inside the printed text, not the whole text box.
            QCOMPARE(t.texto.mid(o.inicio, o.tamanho).size(), procurado.trimmed().size());
            // The half-millimetre margin allows for rounding where the hit's rectangle is measured
            // from the font.
            QVERIFY2(t.area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(o.area), qPrintable(t.texto));
            // The check is against the 100 mm box, not the text's own width, so it still holds
            // when the hit is the whole printed text, as with "Merenda Única".
            QVERIFY(o.area.width() < t.area.width());
        }
        QCOMPARE(achadas, paginas);
    }

    // Two hits in one text, the second placed after the first; a right-aligned hit ends at the right
    // edge; in a wrapped text the hit on its last line is marked there, not the whole box.
    void buscaPosicionaCadaOcorrencia()
    {
        using reports::Alinhamento;
        // The helper builds a bare page text with just what LocalizaTexto reads: area, text,
        // alignment and wrapping.
        const auto texto = [](const QRectF &area, const QString &t, Alinhamento al, bool quebra) {
            reports::TextoPagina x;
            x.area = area;
            x.texto = t;
            x.alinhamento = al;
            x.quebraLinhas = quebra;
            return x;
        };
        reports::ModeloPaginas m;
        reports::Pagina p;
        // Three texts are laid out at y 10, 20 and 30 mm: one left-aligned with two hits, one
        // right-aligned, and a 30×20 mm wrapped box too narrow for its sentence on one line.
        p.textos << texto(QRectF(10, 10, 120, 5), u"Saúde e saude"_s, Alinhamento::Esquerda, false)
                 << texto(QRectF(10, 20, 120, 5), u"total SAÚDE"_s, Alinhamento::Direita, false)
                 << texto(QRectF(10, 30, 30, 20), u"despesas com pessoal da área da saúde"_s,
                          Alinhamento::Esquerda, true);
        m.paginas << p;
        const QList<shell::Ocorrencia> r = shell::LocalizaTexto(m, u"saude"_s);
        // The four hits are two in the first text, one in the second and one in the wrapped third,
        // in that order.
        QCOMPARE(r.size(), 4);
        QCOMPARE(r[0].inicio, 0);
        // In "Saúde e saude" the second hit starts at index 8 (S0 a1 ú2 d3 e4, space 5, e6, space
        // 7, s8).
        QCOMPARE(r[1].inicio, 8);
        QCOMPARE(r[0].area.left(), 10.0);
        QVERIFY(r[1].area.left() > r[0].area.right());
        // In "total SAÚDE" the hit starts at index 6. Being right-aligned in a box from 10 to 130
        // mm, it must end at 130.
        QCOMPARE(r[2].inicio, 6);
        QVERIFY(qAbs(r[2].area.right() - 130) < 0.01);
        const QRectF quebrado = r[3].area;
        // The wrapped box starts at 30 mm. A hit on its last line therefore sits below 33 mm, is
        // shorter than one 5 mm band and is narrower than half the 30 mm box.
        QVERIFY2(quebrado.top() > 33 && quebrado.height() < 5 && quebrado.width() < 15,
                 qPrintable(u"%1 %2 %3 %4"_s.arg(quebrado.x())
                                .arg(quebrado.y())
                                .arg(quebrado.width())
                                .arg(quebrado.height())));
    }

    void buscaVaiAPaginaDaOcorrenciaEPercorreAsDemais()
    {
        // The second argument is the proposed file name, left empty where no save is tested.
        Visualiza w(m_modelo, {});
        mostra(w);
        auto *busca = filho<QLineEdit>(w, u"edLocalizar"_s);
        auto *mensagem = filho<QLabel>(w, u"lblMensagem"_s);

        // Only on page 2: the view goes there and the hit is in sight.
        QTest::keyClicks(busca, u"merenda unica"_s);
        QTest::keyClick(busca, Qt::Key_Return);
        QCOMPARE(w.ocorrencias().size(), 1);
        // paginaAtual counts pages from 1 while Ocorrencia::pagina counts from 0, hence the +1 in
        // the loop below.
        QCOMPARE(w.paginaAtual(), 2);
        QVERIFY(ocorrenciaVisivel(w));
        QCOMPARE(filho<QLabel>(w, u"lblPagina"_s)->text(), u"Página 2 de 2"_s);
        QCOMPARE(filho<QSpinBox>(w, u"edPagina"_s)->value(), 2);

        busca->clear();
        QTest::keyClicks(busca, u"inexistente"_s);
        QTest::keyClick(busca, Qt::Key_Return);
        QCOMPARE(mensagem->text(), u"Texto não encontrado."_s);
        QVERIFY(w.ocorrencias().isEmpty());

        // From page 1: F3 walks forwards and wraps, Shift+F3 walks back.
        w.irParaPagina(1);
        busca->clear();
        QTest::keyClicks(busca, u"Transporte"_s);
        QTest::keyClick(busca, Qt::Key_Return);
        QCOMPARE(w.ocorrencias().size(), 3);
        // F3 moves from hit 0 to 1, then 2, then wraps to 0. Shift+F3 then wraps back from 0 to 2,
        // and each step must bring its hit into view.
        const QList<std::pair<Qt::KeyboardModifiers, int>> passos{
            {Qt::NoModifier, 1}, {Qt::NoModifier, 2}, {Qt::NoModifier, 0}, {Qt::ShiftModifier, 2}};
        QCOMPARE(w.ocorrenciaAtual(), 0);
        QCOMPARE(w.paginaAtual(), 1);
        for (const auto &[modificador, esperada] : passos) {
            QTest::keyClick(busca, Qt::Key_F3, modificador);
            QCOMPARE(w.ocorrenciaAtual(), esperada);
            QCOMPARE(w.paginaAtual(), w.ocorrencias().at(esperada).pagina + 1);
            QVERIFY(ocorrenciaVisivel(w));
        }
        // After the loop the current hit is index 2, shown to the user counted from 1.
        QCOMPARE(mensagem->text(), u"Ocorrência 3 de 3"_s);
        // The "previous" button does what Shift+F3 does: from hit 2 it goes to 1.
        QTest::mouseClick(filho<QToolButton>(w, u"BtnLocalizarAnterior"_s), Qt::LeftButton);
        QCOMPARE(w.ocorrenciaAtual(), 1);
    }

    void miniaturasUmaPorPaginaELevamAPagina()
    {
        Visualiza w(m_modelo, {});
        mostra(w);
        auto *lista = filho<shell::PainelMiniaturas>(w, u"lstMiniaturas"_s);
        QCOMPARE(lista->count(), w.quantidadePaginas());
        // The check polls because the thumbnails need not be drawn yet right after the window
        // shows.
        QTRY_VERIFY(lista->desenhada(0) && lista->desenhada(1));

        // The click lands at the centre of the second thumbnail, in viewport coordinates.
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                          lista->visualItemRect(lista->item(1)).center());
        QCOMPARE(w.paginaAtual(), 2);
        QTest::mouseClick(filho<QToolButton>(w, u"BtnPrimeira"_s), Qt::LeftButton);
        QCOMPARE(w.paginaAtual(), 1);
        QCOMPARE(lista->currentRow(), 0); // the thumbnail follows the page in sight
    }

    void navegacaoPelasPaginas()
    {
        Visualiza w(m_modelo, {});
        mostra(w);
        auto *vista = filho<VistaPaginas>(w, u"vistaPaginas"_s);
        // Starting on page 1, the buttons lead to 2, 1, 2 and 1. The run ends on the first page,
        // where "Anterior" must be disabled.
        const QList<std::pair<QString, int>> botoes{
            {u"BtnUltima"_s, 2}, {u"BtnAnterior"_s, 1}, {u"BtnProxima"_s, 2}, {u"BtnPrimeira"_s, 1}};
        for (const auto &[botao, pagina] : botoes) {
            QTest::mouseClick(filho<QToolButton>(w, botao), Qt::LeftButton);
            QVERIFY2(w.paginaAtual() == pagina, qPrintable(botao));
        }
        QVERIFY(!filho<QToolButton>(w, u"BtnAnterior"_s)->isEnabled());

        auto *numero = filho<QSpinBox>(w, u"edPagina"_s);
        // Selecting first makes the typed "2" replace the current 1 instead of turning it into
        // "12".
        numero->selectAll();
        QTest::keyClicks(numero, u"2"_s);
        QTest::keyClick(numero, Qt::Key_Return);
        QCOMPARE(w.paginaAtual(), 2);
        // Going to a page leaves 16 px of margin above its top, the same margin the zoom test
        // finds on each side of a page.
        QCOMPARE(vista->verticalScrollBar()->value(), vista->areaPagina(1).top() - 16); // its top in sight

        // Scrolling by hand makes the page that fills the view the current one.
        vista->verticalScrollBar()->setValue(0);
        // No button is pressed here: scrolling alone brings page 1 back as the current page.
        QCOMPARE(w.paginaAtual(), 1);
    }

    void zoom()
    {
        Visualiza w(m_modelo, {});
        mostra(w);
        auto *vista = filho<VistaPaginas>(w, u"vistaPaginas"_s);
        auto *zoom = filho<QComboBox>(w, u"cbZoom"_s);
        // setCurrentIndex does not emit `activated`, which Qt emits only for a user's choice, so
        // the helper emits it to reach the preview's handler.
        const auto escolhe = [zoom](const QString &texto) {
            const int i = zoom->findText(texto);
            QVERIFY(i >= 0);
            zoom->setCurrentIndex(i);
            emit zoom->activated(i);
        };
        const int largura = vista->viewport()->width();
        const int altura = vista->viewport()->height();

        QCOMPARE(vista->modoZoom(), VistaPaginas::ModoZoom::LarguraPagina); // how it opens
        // At page width, a page fills the viewport less 32 px (16 on each side), within 2 px of
        // rounding.
        QVERIFY(qAbs(vista->areaPagina(0).width() - (largura - 32)) <= 2);
        const double larguraPagina = vista->escala();

        escolhe(u"Página inteira"_s);
        // In a 1000×700 view a portrait page is limited by height, so "whole page" uses a smaller
        // scale than "page width". Its height then equals the viewport height less the same 32 px.
        QVERIFY(vista->escala() < larguraPagina); // a portrait page in a wide view
        QVERIFY(qAbs(vista->areaPagina(0).height() - (altura - 32)) <= 2);
        QVERIFY(vista->areaPagina(0).width() < largura);

        escolhe(u"100%"_s);
        QCOMPARE(vista->escala(), 1.0);
        // 100% means real size: the 210 mm width of A4 at the screen's dpi. At 96 dpi that is
        // about 794 px.
        QVERIFY(qAbs(vista->areaPagina(0).width() - 210 / 25.4 * vista->logicalDpiX()) <= 1);

        // "Página inteira" from the middle of page 2 shows page 2 from its top.
        vista->verticalScrollBar()->setValue(vista->areaPagina(1).center().y());
        QCOMPARE(w.paginaAtual(), 2);
        escolhe(u"Página inteira"_s);
        QCOMPARE(w.paginaAtual(), 2);
        QCOMPARE(vista->verticalScrollBar()->value(), vista->areaPagina(1).top() - 16);
        escolhe(u"100%"_s);

        // From 100%, Ctrl+Plus steps to 150%. Two Ctrl+Minus steps go back through 100% to 75%,
        // and the combo shows the step's text.
        QTest::keyClick(vista, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(vista->escala(), 1.5);
        QCOMPARE(zoom->currentText(), u"150%"_s);
        QTest::keyClick(vista, Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(vista, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(vista->escala(), 0.75);

        const QPointF meio = QPointF(vista->viewport()->rect().center());
        // An angle delta of 120 is one notch of the wheel upwards. With Ctrl held it zooms one
        // step, from 75% back to 100%.
        QWheelEvent roda(meio, vista->viewport()->mapToGlobal(meio), {}, QPoint(0, 120), Qt::NoButton,
                         Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(vista->viewport(), &roda);
        QCOMPARE(vista->escala(), 1.0);
        QCOMPARE(zoom->currentText(), u"100%"_s);
    }

    // A double click on a printed figure names the row and field it was read from, at any zoom and
    // on any page; a single click marks it and Enter opens it; a caption or the margin opens nothing.
    void duploCliqueNumValor_data()
    {
        QTest::addColumn<QString>("zoom");
        // Row 4 prints on page 1, while rows 70 and 55, being past the first 53, print on page 2.
        // Each zoom row thus also covers a different page.
        QTest::addColumn<int>("linha"); // 0-based row of cdsTeste; rows from 53 on print on page 2
        QTest::newRow("largura, página 1") << u"Largura da página"_s << 4;
        QTest::newRow("50%, página 2") << u"50%"_s << 70;
        QTest::newRow("200%, página 2") << u"200%"_s << 55;
    }
    void duploCliqueNumValor()
    {
        QFETCH(QString, zoom);
        QFETCH(int, linha);
        Visualiza w(m_modelo, {});
        QList<reports::CelulaTabela> acionadas;
        // The callback records the cell of each activated figure, so the test can count
        // activations and check which row and field each one names.
        w.defineAoAcionarFigura([&](const reports::TextoPagina &t, QWidget *) { acionadas << t.celula; });
        mostra(w);
        auto *vista = filho<VistaPaginas>(w, u"vistaPaginas"_s);
        auto *cbZoom = filho<QComboBox>(w, u"cbZoom"_s);
        cbZoom->setCurrentIndex(cbZoom->findText(zoom));
        emit cbZoom->activated(cbZoom->currentIndex());

        // Where the row's value and its caption are printed, brought into sight.
        int pagina = -1, valor = -1, nome = -1;
        // Each row prints two texts. The one with a valid cell is taken as the VALOR figure and
        // the other as the NOME caption.
        for (int p = 0; p < m_modelo.paginas.size(); ++p)
            for (int i = 0; i < m_modelo.paginas[p].textos.size(); ++i)
                if (m_modelo.paginas[p].textos[i].linha == linha) {
                    pagina = p;
                    (m_modelo.paginas[p].textos[i].celula.valida() ? valor : nome) = i;
                }
        QVERIFY(valor >= 0 && nome >= 0);
        const VistaPaginas::Figura figura{pagina, valor};
        // Scrolled to the middle of the view, both ways.
        const auto centro = [&](int texto) {
            const QPoint c = vista->areaFigura({pagina, texto}).center() - vista->viewport()->rect().center();
            vista->verticalScrollBar()->setValue(vista->verticalScrollBar()->value() + c.y());
            vista->horizontalScrollBar()->setValue(vista->horizontalScrollBar()->value() + c.x());
            return vista->areaFigura({pagina, texto}).center();
        };
        const QPoint noValor = centro(valor);
        // At 200% the figure could lie past the scroll limits; this confirms centring actually
        // brought it into the viewport before clicking.
        QVERIFY(vista->viewport()->rect().contains(noValor));

        QTest::mouseDClick(vista->viewport(), Qt::LeftButton, {}, noValor);
        const reports::CelulaTabela esperada{u"cdsTeste"_s, linha, u"VALOR"_s};
        QCOMPARE(acionadas, QList<reports::CelulaTabela>{esperada});

        // A click in the margin near the top-left clears the mark, so the Return that follows
        // activates nothing and the count stays at 1.
        QTest::mouseClick(vista->viewport(), Qt::LeftButton, {},
                          vista->viewport()->rect().topLeft() + QPoint(2, 2));
        QVERIFY(!vista->figuraMarcada().valida());
        QTest::keyClick(vista, Qt::Key_Return);
        QCOMPARE(acionadas.size(), 1);
        QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, noValor);
        QCOMPARE(vista->figuraMarcada().texto, figura.texto);
        QTest::keyClick(vista, Qt::Key_Return);
        QCOMPARE(acionadas, (QList<reports::CelulaTabela>{esperada, esperada}));

        // The row's caption is no figure.
        QTest::mouseDClick(vista->viewport(), Qt::LeftButton, {}, centro(nome));
        QCOMPARE(acionadas.size(), 2);
    }

    // The print action with the dialog answered: the chosen pages, painted on a PDF printer.
    void imprimeIntervalo_data()
    {
        QTest::addColumn<int>("de"); // 0: all pages; -1: the current page (page 2)
        QTest::addColumn<int>("ate");
        QTest::addColumn<QStringList>("esperado"); // a text of each printed page; empty: refused
        // The trailing space keeps "Linha 1" from matching on "Linha 10" to "Linha 19". Page 1 is
        // known by its first row and page 2 by its last.
        QTest::newRow("todas") << 0 << 0 << QStringList{u"Linha 1 "_s, u"Linha 80"_s};
        QTest::newRow("só a 2") << 2 << 2 << QStringList{u"Linha 80"_s};
        QTest::newRow("atual") << -1 << -1 << QStringList{u"Linha 80"_s};
        // A range of 3–5 in a two-page report leaves no page to print. The action must refuse it
        // with an error and write nothing.
        QTest::newRow("além da última") << 3 << 5 << QStringList{};
    }
    void imprimeIntervalo()
    {
        QFETCH(int, de);
        QFETCH(int, ate);
        QFETCH(QStringList, esperado);
        // Counting the pages and reading the text of the printed PDF both rely on the
        // poppler-utils tools, so without them the test is skipped.
        if (!teste::temPoppler())
            QSKIP("poppler-utils não está instalado");
        const QString pdf =
            m_tmp.filePath(u"impresso-%1.pdf"_s.arg(QString::fromUtf8(QTest::currentDataTag())));
        Visualiza w(m_modelo, {});
        mostra(w);
        // The view moves to page 2 first, so the "current page" range prints page 2.
        w.irParaPagina(2);
        w.impressora = [&](QPrinter &p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            // With `de` at 0 neither branch runs, and the printer keeps its default range, which
            // prints every page.
            if (de < 0)
                p.setPrintRange(QPrinter::CurrentPage);
            else if (de > 0) {
                p.setPrintRange(QPrinter::PageRange);
                p.setFromTo(de, ate);
            }
            return true;
        };
        QTest::mouseClick(filho<QToolButton>(w, u"BtnImprimir"_s), Qt::LeftButton);
        if (esperado.isEmpty()) {
            QCOMPARE(w.erros,
                     QStringList{u"Imprimir: Nenhuma página do relatório está no intervalo escolhido."_s});
            return;
        }
        QVERIFY2(w.erros.isEmpty(), qPrintable(w.erros.join(u'\n')));
        QCOMPARE(teste::paginasPdf(pdf), esperado.size());
        for (int i = 0; i < esperado.size(); ++i)
            QVERIFY2(teste::textoPaginaPdf(pdf, i + 1).contains(esperado[i]), qPrintable(esperado[i]));
        // The busy cursor set during printing must be restored afterwards.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void salvaComoPdf_data()
    {
        QTest::addColumn<QString>("arquivo"); // relative to the temporary directory; empty: cancelled
        QTest::addColumn<QString>("erro");
        QTest::newRow("gravado") << u"salvo.pdf"_s << QString();
        QTest::newRow("cancelado") << QString() << QString();
        QTest::newRow("diretório inexistente") << u"nao-existe/salvo.pdf"_s << u"não existe"_s;
    }
    void salvaComoPdf()
    {
        QFETCH(QString, arquivo);
        QFETCH(QString, erro);
        if (!teste::temPoppler())
            QSKIP("poppler-utils não está instalado");
        // The proposed path is passed to the file dialog as the suggested name.
        Visualiza w(m_modelo, m_tmp.filePath(u"Proposto.pdf"_s));
        mostra(w);
        const QString caminho = arquivo.isEmpty() ? QString() : m_tmp.filePath(arquivo);
        w.arquivo = caminho;
        QTest::mouseClick(filho<QToolButton>(w, u"BtnSalvarPdf"_s), Qt::LeftButton);
        QCOMPARE(w.propostoRecebido, m_tmp.filePath(u"Proposto.pdf"_s));
        // The proposed name is only offered to the dialog: nothing is written there, only at the
        // path the dialog returns.
        QVERIFY(!QFile::exists(m_tmp.filePath(u"Proposto.pdf"_s)));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        if (!erro.isEmpty()) {
            QCOMPARE(w.erros.size(), 1);
            QVERIFY2(w.erros[0].startsWith(u"Salvar como PDF: "_s) && w.erros[0].contains(erro),
                     qPrintable(w.erros[0]));
            // A failed save leaves no file behind at the chosen path.
            QVERIFY(!QFile::exists(caminho));
            return;
        }
        QVERIFY2(w.erros.isEmpty(), qPrintable(w.erros.join(u'\n')));
        // An empty path means the dialog was cancelled: there is no error and nothing else to
        // check.
        if (caminho.isEmpty())
            return;
        // Confirmed where the user looks, without a box to dismiss.
        QCOMPARE(filho<QLabel>(w, u"lblMensagem"_s)->text(),
                 u"Salvo em "_s + QDir::toNativeSeparators(caminho));
        // The saved PDF holds both pages, and page 2 holds row 65's caption.
        QCOMPARE(teste::paginasPdf(caminho), 2);
        QVERIFY(teste::textoPaginaPdf(caminho, 2).contains(u"Merenda Única"_s));
    }

    // "Salvar como planilha" shows only once the caller hands over the sheet, and writes it.
    void salvaComoPlanilha()
    {
        Visualiza w(m_modelo, m_tmp.filePath(u"Proposto.pdf"_s));
        mostra(w);
        QAction *acao = w.findChild<QAction *>(u"actSalvarPlanilha"_s);
        // The action exists from the start but stays hidden until definePlanilha hands over the
        // sheet.
        QVERIFY(acao && !acao->isVisible());
        w.definePlanilha({u"Quadro 1"_s, m_modelo}, m_tmp.filePath(u"Proposto.xlsx"_s));
        QVERIFY(acao->isVisible());
        w.arquivo = m_tmp.filePath(u"salvo.xlsx"_s);
        acao->trigger();
        QCOMPARE(w.propostoRecebido, m_tmp.filePath(u"Proposto.xlsx"_s));
        QVERIFY2(w.erros.isEmpty(), qPrintable(w.erros.join(u'\n')));
        QFile f(w.arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // An .xlsx workbook is a zip archive, so a written file starts with the zip signature
        // "PK".
        QVERIFY(f.read(2) == "PK"); // a workbook is a zip archive
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // The real dialogs, answered from inside their event loop: the file dialog, in Portuguese,
    // offers the proposed name as a PDF and saves there; the print dialog offers the report's page
    // range and, for printing to a file, the same name (no "/" of the period in the caption).
    void dialogos()
    {
        // The proposed name writes the period's dates with dashes. The window title below has
        // slashes, which must not reach the document name.
        const QString proposto = m_tmp.filePath(u"Quadro_1_2021-10-01_a_2021-12-31.pdf"_s);
        // The base class is used so that the real file and print dialogs open.
        TVisualizaRelatorio w(m_modelo, proposto);
        w.setWindowTitle(u"Visualização - QUADRO 1 - Período: 01/10/2021  até  31/12/2021"_s);
        mostra(w);
        QString filtro, sufixo, arquivo;
        QStringList botoes;
        // The answer must be set up before the click, because the click does not return until the
        // dialog is closed.
        responde([&](QWidget *d) {
            auto *arquivos = qobject_cast<QFileDialog *>(d);
            filtro = arquivos->selectedNameFilter();
            sufixo = arquivos->defaultSuffix();
            arquivo = arquivos->selectedFiles().value(0);
            for (QAbstractButton *b : arquivos->findChild<QDialogButtonBox *>()->buttons())
                botoes << b->text();
            QMetaObject::invokeMethod(arquivos, &QDialog::accept); // as its Save button does
        });
        QTest::mouseClick(filho<QToolButton>(w, u"BtnSalvarPdf"_s), Qt::LeftButton);
        QCOMPARE(filtro, u"Arquivos PDF (*.pdf)"_s);
        QCOMPARE(sufixo, u"pdf"_s);
        QCOMPARE(arquivo, proposto);
        QVERIFY(QFile::exists(proposto));
        botoes.sort();
        // The button texts are sorted so their order does not matter. "&Salvar" carries its
        // keyboard mnemonic.
        QCOMPARE(botoes, (QStringList{u"&Salvar"_s, u"Cancelar"_s}));

        int de = 0, ate = 0;
        bool intervalo = false;
        QString documento, arquivoImpressao;
        responde([&](QWidget *d) {
            auto *impressao = qobject_cast<QPrintDialog *>(d);
            de = impressao->minPage();
            ate = impressao->maxPage();
            // The dialog must let the user pick a page range, bounded by the report's first and
            // last pages.
            intervalo = impressao->testOption(QAbstractPrintDialog::PrintPageRange);
            documento = impressao->printer()->docName();
            if (auto *nome = impressao->findChild<QLineEdit *>(u"filename"_s))
                arquivoImpressao = nome->text();
            // Rejecting the dialog means nothing is printed; only what the dialog offered is
            // checked.
            impressao->reject();
        });
        QTest::mouseClick(filho<QToolButton>(w, u"BtnImprimir"_s), Qt::LeftButton);
        QCOMPARE(std::make_pair(de, ate), std::make_pair(1, 2));
        QVERIFY(intervalo);
        // The printer's document name is the proposed file's name without its directory.
        QCOMPARE(documento, u"Quadro_1_2021-10-01_a_2021-12-31.pdf"_s);
        QCOMPARE(arquivoImpressao, QDir::toNativeSeparators(proposto));
    }

    void escEFecharFecham_data()
    {
        // true presses Esc on the view; false clicks the close button.
        QTest::addColumn<bool>("tecla");
        QTest::newRow("Esc") << true;
        QTest::newRow("Fechar") << false;
    }
    void escEFecharFecham()
    {
        QFETCH(bool, tecla);
        Visualiza w(m_modelo, {});
        mostra(w);
        if (tecla)
            QTest::keyClick(filho<VistaPaginas>(w, u"vistaPaginas"_s), Qt::Key_Escape);
        else
            QTest::mouseClick(filho<QToolButton>(w, u"BtnFechar"_s), Qt::LeftButton);
        QVERIFY(!w.isVisible());
    }

    // The blank report shows its one page with the no-data message; a model without pages
    // (never made by the layer, but possible) leaves nothing to print and nothing breaks.
    void relatorioVazio()
    {
        // A table with no rows still yields one page, carrying the no-data message. Searching for
        // that message finds exactly one hit.
        const dataset::TabelaLinhas vazia = linhasTeste(0);
        Visualiza branco(modeloTeste(vazia), {});
        mostra(branco);
        QCOMPARE(branco.quantidadePaginas(), 1);
        QCOMPARE(filho<QLabel>(branco, u"lblPagina"_s)->text(), u"Página 1 de 1"_s);
        QCOMPARE(filho<QListWidget>(branco, u"lstMiniaturas"_s)->count(), 1);
        QTest::keyClicks(filho<QLineEdit>(branco, u"edLocalizar"_s), u"nenhum dado"_s);
        QTest::keyClick(filho<QLineEdit>(branco, u"edLocalizar"_s), Qt::Key_Return);
        QCOMPARE(branco.ocorrencias().size(), 1);

        // A model with no pages gives paginaAtual 0. Going to the last page and zooming in must
        // leave it at 0.
        Visualiza nada(reports::ModeloPaginas{}, {});
        mostra(nada);
        QCOMPARE(nada.paginaAtual(), 0);
        QCOMPARE(filho<QLabel>(nada, u"lblPagina"_s)->text(), u"Nenhuma página"_s);
        QVERIFY(!filho<QToolButton>(nada, u"BtnImprimir"_s)->isEnabled());
        QVERIFY(!filho<QToolButton>(nada, u"BtnSalvarPdf"_s)->isEnabled());
        QTest::mouseClick(filho<QToolButton>(nada, u"BtnUltima"_s), Qt::LeftButton);
        QTest::keyClick(filho<VistaPaginas>(nada, u"vistaPaginas"_s), Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(nada.paginaAtual(), 0);
    }
};

QTEST_MAIN(TestVisualizaRelatorio)
#include "test_visualiza_relatorio.moc"
