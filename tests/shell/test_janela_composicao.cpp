// Where a printed figure comes from, in the desktop program, on a demo municipality: a figure of the
// Quadro 9 preview opens its composition, walked down to the journal lines, each group's lines
// summing to the group; what the tree shows is saved as CSV and as a workbook and read back the
// same; a preview left open keeps explaining its own print after a later one; a journal changed
// after the print is told, never shown as if it reconciled; the conference lists its groups and
// reads a group's lines.

#include "ColunasDiario.h"
#include "Conexoes.h"
#include "DemoJanelas.h"
#include "LePlanilha.h"
#include "ModuloQuadro.h"
#include "Planilha.h"
#include "TEvDateEdit.h"
#include "TFrmComposicao.h"
#include "TFrmConferencia.h"
#include "TFrmImprime.h"
#include "TFrmQuadro.h"
#include "TVisualizaRelatorio.h"
#include "Teclado.h"
#include "VistaPaginas.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QTreeWidget>
#include <QtTest>

#include <cmath>
#include <functional>

using namespace lumedra;
using namespace Qt::StringLiterals;
using shell::TFrmComposicao;
using shell::TFrmQuadro;
using shell::TVisualizaRelatorio;

namespace {

// The tree as rows, depth first: the level, then each column: a number where the cell holds an
// amount, its text otherwise. An amount whose printed text does not read as it the Brazilian way
// (1.234.567,89) goes to `erros`.
QList<QVariantList> linhasDaArvore(const QTreeWidget &arvore, QStringList &erros)
{
    QList<QVariantList> linhas;
    std::function<void(const QTreeWidgetItem *, int)> visita = [&](const QTreeWidgetItem *item, int nivel) {
        QVariantList l{QString::number(nivel)};
        for (int c = 0; c < arvore.columnCount(); ++c) {
            const QVariant q = item->data(c, shell::PapelQuantia);
            if (!q.isValid()) {
                l << item->text(c);
                continue;
            }
            bool ok = false;
            const double impresso = reports::NumeroTextoBr(item->text(c), &ok);
            if (!ok || std::abs(impresso - q.toDouble()) > 0.005)
                erros << item->text(c);
            l << q.toDouble();
        }
        linhas << l;
        for (int i = 0; i < item->childCount(); ++i)
            visita(item->child(i), nivel + 1);
    };
    for (int i = 0; i < arvore.topLevelItemCount(); ++i)
        visita(arvore.topLevelItem(i), 0);
    return linhas;
}

// A CSV of the program's (";" between fields, quoted fields, "," before the cents), as rows of texts
// as a spreadsheet program shows them: the apostrophe that keeps "+" from being a formula unseen.
QList<QStringList> leCsv(const QString &arquivo)
{
    const auto exibido = [](const QString &campo) {
        return campo.startsWith(u'\'') && campo.size() > 1 && QStringLiteral("=+-@\t\r").contains(campo.at(1))
                   ? campo.mid(1)
                   : campo;
    };
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString texto = QString::fromUtf8(f.readAll());
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    QList<QStringList> linhas;
    QStringList campos;
    QString campo;
    bool aspas = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (aspas) {
            if (c == u'"' && i + 1 < texto.size() && texto.at(i + 1) == u'"')
                campo += texto.at(++i);
            else if (c == u'"')
                aspas = false;
            else
                campo += c;
        } else if (c == u'"') {
            aspas = true;
        } else if (c == u';') {
            campos << exibido(campo);
            campo.clear();
        } else if (c == u'\r') {
        } else if (c == u'\n') {
            campos << exibido(campo);
            linhas << campos;
            campos.clear();
            campo.clear();
        } else {
            campo += c;
        }
    }
    return linhas;
}

// The saved file equals the tree: the CSV row by row (amounts "1234,56"), the workbook cell by cell
// (amounts as numbers, texts as texts, "12" staying a text).
void confereArquivos(const QTreeWidget &arvore, const QString &csv, const QString &xlsx)
{
    QStringList erros;
    const QList<QVariantList> esperado = linhasDaArvore(arvore, erros);
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u" | "_s)));
    const QList<QStringList> lido = leCsv(csv);
    QCOMPARE(lido.size(), esperado.size() + 1);
    QCOMPARE(lido.first().size(), arvore.columnCount() + 1);
    for (int c = 0; c < arvore.columnCount(); ++c)
        QCOMPARE(lido.first().at(c + 1), arvore.headerItem()->text(c));
    for (int l = 0; l < esperado.size(); ++l) {
        const QStringList &linha = lido.at(l + 1);
        QCOMPARE(linha.size(), esperado.at(l).size());
        for (int c = 0; c < linha.size(); ++c) {
            const QVariant &v = esperado.at(l).at(c);
            if (v.typeId() == QMetaType::Double)
                QCOMPARE(QString(linha.at(c)).replace(u',', u'.').toDouble(), v.toDouble());
            else
                QCOMPARE(linha.at(c), v.toString());
        }
    }

    QString erro;
    const QJsonArray folhas = teste::LePlanilha(xlsx, erro);
    QVERIFY2(folhas.size() == 1, qPrintable(erro));
    QHash<QPair<int, int>, QJsonObject> celulas;
    for (const QJsonValue &c : folhas.at(0).toObject().value(u"celulas"_s).toArray())
        celulas.insert({c[u"linha"_s].toInt(), c[u"coluna"_s].toInt()}, c.toObject());
    for (int l = 0; l < esperado.size(); ++l)
        for (int c = 0; c < esperado.at(l).size(); ++c) {
            const QVariant &v = esperado.at(l).at(c);
            const QJsonObject celula = celulas.value({l + 2, c + 1});
            if (v.typeId() == QMetaType::Double) {
                QVERIFY(celula[u"numero"_s].toBool());
                QCOMPARE(celula[u"valor"_s].toDouble(), v.toDouble());
            } else if (v.toString().isEmpty()) {
                QVERIFY(celula.isEmpty());
            } else {
                QVERIFY2(!celula[u"numero"_s].toBool(), qPrintable(v.toString()));
                QCOMPARE(celula[u"valor"_s].toString(), v.toString());
            }
        }
}

// The boxes shown, as one text for a failure's message.
QString textos(const QList<controls::Mensagem> &mensagens)
{
    QStringList r;
    for (const controls::Mensagem &m : mensagens)
        r << m.texto + u" "_s + m.detalhe;
    return r.join(u" | "_s);
}

} // namespace

class TestJanelaComposicao : public QObject
{
    Q_OBJECT

    std::unique_ptr<teste::DemoJanelas> m_demo;
    QTemporaryDir m_saidas;

    shell::ContextoJanelas contexto()
    {
        return {*m_demo->tdm, nullptr, u" - Planilha - Versão 2021)"_s, {}, {}};
    }

    // Prints the quarter in a real preview (the period window stays open) and returns the preview.
    static TVisualizaRelatorio *imprime(TFrmQuadro &janela, int trimestre)
    {
        if (!janela.isVisible()) {
            janela.show(); // showing it reads the exercise year and makes the module
            if (!QTest::qWaitForWindowExposed(&janela))
                return nullptr;
        }
        janela.findChild<QComboBox *>(u"cbMesRef"_s)->setCurrentIndex(trimestre);
        QSet<QWidget *> antes;
        for (QWidget *w : QApplication::topLevelWidgets())
            antes.insert(w);
        janela.BtnImprimirClick();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *v = qobject_cast<TVisualizaRelatorio *>(w); v && !antes.contains(w) && v->isVisible())
                return v;
        return nullptr;
    }
    // The page and index of every figure the preview can explain.
    static QList<QPair<int, int>> figuras(const TVisualizaRelatorio &v)
    {
        QList<QPair<int, int>> r;
        for (int p = 0; p < v.quantidadePaginas(); ++p)
            for (int t = 0; t < v.modelo().paginas.at(p).textos.size(); ++t)
                if (v.modelo().paginas.at(p).textos.at(t).celula.valida())
                    r.append({p, t});
        return r;
    }
    static const reports::TextoPagina &texto(const TVisualizaRelatorio &v, QPair<int, int> f)
    {
        return v.modelo().paginas.at(f.first).textos.at(f.second);
    }
    static TFrmComposicao *acionaFigura(TVisualizaRelatorio &v, QPair<int, int> f)
    {
        const QList<TFrmComposicao *> antes = v.findChildren<TFrmComposicao *>();
        v.acionaFigura(f.first, f.second);
        for (TFrmComposicao *j : v.findChildren<TFrmComposicao *>())
            if (!antes.contains(j))
                return j;
        return nullptr;
    }

    // The composition of the first figure printed with a value that `serve` accepts (the others
    // closed again), and where the figure is; null when none does.
    static std::pair<TFrmComposicao *, QPair<int, int>>
    primeiraComposicao(TVisualizaRelatorio &vista, const std::function<bool(TFrmComposicao &)> &serve)
    {
        for (const auto &f : figuras(vista)) {
            const reports::TextoPagina &t = texto(vista, f);
            if (!t.valor.isValid() || t.valor.toDouble() == 0)
                continue;
            TFrmComposicao *composicao = acionaFigura(vista, f);
            if (!composicao)
                return {nullptr, f};
            if (serve(*composicao))
                return {composicao, f};
            composicao->close();
        }
        return {nullptr, {}};
    }

    // Accepts a composition that, read whole, reaches journal lines; they are left in `lancamentos`.
    static std::function<bool(TFrmComposicao &)> chegaAosLancamentos(QList<QTreeWidgetItem *> &lancamentos)
    {
        return [&lancamentos](TFrmComposicao &j) {
            lancamentos = j.abreTudo() ? j.arvore()->findItems(u"Lançamento de "_s,
                                                               Qt::MatchStartsWith | Qt::MatchRecursive, 0)
                                       : QList<QTreeWidgetItem *>();
            return !lancamentos.isEmpty();
        };
    }

private slots:
    void initTestCase()
    {
        controls::PreparaTeclado(*qApp);
        m_demo = std::make_unique<teste::DemoJanelas>();
        QVERIFY(m_saidas.isValid());
    }
    void init()
    {
        m_demo->limpa();
        shell::DefineObservadorVisualizacao({});
    }
    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TVisualizaRelatorio *>(w))
                w->close();
        QVERIFY(!QApplication::overrideCursor());
        m_demo->observaVisualizacoes();
    }
    void cleanupTestCase() { m_demo.reset(); }

    // A Quadro 9 figure whose composition reaches journal lines: the window shows the figure as
    // printed, every group's lines sum to the group, the saved CSV and workbook are the tree.
    void quadro9AteOsLancamentos()
    {
        TFrmQuadro janela(u"9"_s, contexto());
        TVisualizaRelatorio *vista = imprime(janela, 0);
        QVERIFY(vista);
        QVERIFY(m_demo->mensagens.isEmpty());
        QList<QTreeWidgetItem *> lancamentos;
        const auto [composicao, onde] = primeiraComposicao(*vista, chegaAosLancamentos(lancamentos));
        QVERIFY2(composicao, "nenhum valor do Quadro 9 chega aos lançamentos");
        const reports::TextoPagina &t = texto(*vista, onde);
        QVERIFY(composicao->isVisible());
        QCOMPARE(composicao->composicao().tabela, t.celula.tabela);
        QCOMPARE(composicao->composicao().campo, t.celula.campo);
        QVERIFY(composicao->findChild<QLabel *>(u"lblValor"_s)->text().startsWith(t.texto.trimmed()));

        QVERIFY(composicao->avisoNaoAtual().isEmpty());
        QVERIFY(composicao->findChild<QLabel *>(u"lblConciliacao"_s)->text().contains(u"confere"_s));

        // Figure -> base statement row -> group -> line, and each group's lines sum to it.
        int profundidade = 0;
        for (QTreeWidgetItem *l = lancamentos.first(); l->parent(); l = l->parent())
            ++profundidade;
        QVERIFY(profundidade >= 3);
        QSet<QTreeWidgetItem *> grupos;
        for (QTreeWidgetItem *l : std::as_const(lancamentos))
            grupos.insert(l->parent());
        for (QTreeWidgetItem *g : std::as_const(grupos)) {
            double soma = 0;
            QSet<QString> rotulos; // the lines of a group, which share its key, are told apart
            for (int i = 0; i < g->childCount(); ++i) {
                soma += g->child(i)->data(4, shell::PapelQuantia).toDouble();
                rotulos.insert(g->child(i)->text(0));
            }
            QCOMPARE(rotulos.size(), g->childCount());
            QCOMPARE(std::round(soma * 100), std::round(g->data(4, shell::PapelQuantia).toDouble() * 100));
        }

        const QString csv = m_saidas.filePath(u"composicao.csv"_s);
        const QString xlsx = m_saidas.filePath(u"composicao.xlsx"_s);
        QVERIFY(composicao->salva(csv));
        QVERIFY(composicao->salva(xlsx));
        QVERIFY(m_demo->mensagens.isEmpty());
        confereArquivos(*composicao->arvore(), csv, xlsx);
    }

    // A preview left open while the period window prints another quarter keeps its run: its figure
    // opens with the value it printed, not the later print's.
    void visualizacaoAntigaMantemSuaImpressao()
    {
        TFrmQuadro janela(u"1"_s, contexto());
        TVisualizaRelatorio *primeira = imprime(janela, 0);
        QVERIFY(primeira);
        TVisualizaRelatorio *segunda = imprime(janela, 1);
        QVERIFY(segunda);

        // A cell printed with different values in the two quarters.
        QHash<QString, QString> naSegunda;
        for (const auto &f : figuras(*segunda)) {
            const reports::CelulaTabela &c = texto(*segunda, f).celula;
            naSegunda.insert(c.tabela + u'/' + QString::number(c.linha) + u'/' + c.campo,
                             texto(*segunda, f).texto);
        }
        for (const auto &f : figuras(*primeira)) {
            const reports::TextoPagina &t = texto(*primeira, f);
            const QString chave =
                t.celula.tabela + u'/' + QString::number(t.celula.linha) + u'/' + t.celula.campo;
            if (!t.valor.isValid() || naSegunda.value(chave, t.texto) == t.texto)
                continue;
            TFrmComposicao *composicao = acionaFigura(*primeira, f);
            QVERIFY(composicao);
            QCOMPARE(composicao->composicao().valor.toDouble(), t.valor.toDouble());
            QVERIFY(composicao->composicao().diferenca == 0);
            return;
        }
        QFAIL("nenhum valor do Quadro 1 muda do 1º para o 2º trimestre");
    }

    // Quadro 2's window keeps no module after a print: its preview holds the run, which still explains
    // its figures down to the journal lines.
    void quadro2SemModuloNaJanela()
    {
        TFrmQuadro janela(u"2"_s, contexto());
        TVisualizaRelatorio *vista = imprime(janela, 0);
        QVERIFY(vista);
        QVERIFY(!janela.modulo());
        QList<QTreeWidgetItem *> lancamentos;
        const auto [composicao, figura] = primeiraComposicao(*vista, chegaAosLancamentos(lancamentos));
        QVERIFY2(composicao, "nenhum valor do Quadro 2 chega aos lançamentos");
        QVERIFY(composicao->avisoNaoAtual().isEmpty());
    }

    // A line committed after the print into a group the figure summed: reading the group's lines
    // says the figure is no longer current.
    void diarioAlteradoDepoisDaImpressao()
    {
        TFrmQuadro janela(u"3"_s, contexto());
        TVisualizaRelatorio *vista = imprime(janela, 0);
        QVERIFY(vista);
        QList<QTreeWidgetItem *> lancamentos;
        const auto [composicao, figura] = primeiraComposicao(*vista, chegaAosLancamentos(lancamentos));
        QVERIFY2(composicao, "nenhum valor do Quadro 3 com lançamentos");
        QVERIFY(composicao->avisoNaoAtual().isEmpty());
        // The same line once more: it falls in the same group.
        const QTreeWidgetItem *l = lancamentos.first();
        const QString onde = u"BALCO = ? AND CAST(DATAE AS DATE) = ? AND DEBIT IS NOT DISTINCT FROM ? AND "
                             "CREDI IS NOT DISTINCT FROM ?"_s;
        // The journal's columns follow the rule's; a blank tail of the account is shown as "␠".
        const QVariantList valores{QString(l->text(8)).replace(QChar(0x2420), u' '),
                                   QDate::fromString(l->text(7).left(10), u"dd/MM/yyyy"_s),
                                   l->data(18, shell::PapelQuantia), l->data(19, shell::PapelQuantia)};
        m_demo->sql(u"INSERT INTO CONDIA_TCE SELECT FIRST 1 * FROM CONDIA_TCE WHERE "_s + onde, valores);
        TFrmComposicao *outra = acionaFigura(*vista, figura);
        QVERIFY(outra);
        const bool leu = outra->abreTudo();
        m_demo->sql(u"DELETE FROM CONDIA_TCE WHERE "_s + onde + u" ROWS 1"_s, valores);
        QVERIFY(leu);
        QVERIFY2(outra->avisoNaoAtual().startsWith(u"O valor não é mais atual: "_s),
                 qPrintable(outra->avisoNaoAtual()));
        QVERIFY(outra->findChild<QLabel *>(u"lblNaoAtual"_s)->isVisibleTo(outra));
        // The reconciliation no longer claims the figure is right as it stands.
        QVERIFY(outra->findChild<QLabel *>(u"lblConciliacao"_s)->text().startsWith(u"Na impressão: "_s));
    }

    // A read that fails (the run's connection lost) is told in a box, leaves no busy cursor and no
    // wait window, and the group stays to be read.
    void falhaAoLerContadaEmCaixa()
    {
        TFrmQuadro janela(u"3"_s, contexto());
        TVisualizaRelatorio *vista = imprime(janela, 0);
        QVERIFY(vista);
        const auto [composicao, figura] = primeiraComposicao(*vista, [](TFrmComposicao &j) {
            const statements::Composicao &c = j.composicao();
            return !c.composta && !c.parcelas.isEmpty() &&
                   c.parcelas.first().tipo == statements::Parcela::Tipo::Grupo;
        });
        QVERIFY2(composicao, "nenhum valor do Quadro 3 feito de grupos");
        QTreeWidgetItem *grupo = composicao->arvore()->topLevelItem(0)->child(0);
        data::FechaConexao(janela.modulo()->conexao().connectionName());
        m_demo->limpa();
        QVERIFY(!composicao->abre(grupo));
        QCOMPARE(m_demo->mensagens.size(), 1);
        QCOMPARE(m_demo->mensagens.first().tipo, controls::Mensagem::Erro);
        QVERIFY2(m_demo->mensagens.first().texto.startsWith(u"Não foi possível ler"_s),
                 qPrintable(m_demo->mensagens.first().texto));
        QVERIFY(!QApplication::overrideCursor());
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!(w->inherits("lumedra::controls::TfrmAguardeVista") && w->isVisible()));
        // Still to be read: opening it again tries again.
        QCOMPARE(grupo->childCount(), 0);
        QCOMPARE(grupo->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    }

    // The figures a statement formats itself open too: Quadro 8's amounts, chosen and opened from the
    // keyboard as in a spreadsheet (the arrows and Tab move between figures, Enter opens), and the
    // upper block of Quadro 9.
    void figurasEmTextoPeloTeclado()
    {
        TFrmQuadro q8(u"8"_s, contexto());
        TVisualizaRelatorio *vista = imprime(q8, 0);
        QVERIFY(vista);
        auto *paginas = vista->findChild<shell::VistaPaginas *>();
        QVERIFY(paginas);
        const QList<QPair<int, int>> todas = figuras(*vista);
        QCOMPARE(todas.size(), 3); // revenue, transfers, percentage
        // The preview made the active window as a click on it would (the offscreen platform leaves a
        // modal window of a dialog without a main window inactive), then the keyboard on the pages.
        QApplication::setActiveWindow(vista->window());
        paginas->setFocus();
        QTRY_VERIFY(paginas->hasFocus());
        // With the focus the first figure is current; Down and Up, Tab and Shift+Tab walk them.
        const auto marcada = [&] {
            return QPair<int, int>{paginas->figuraMarcada().pagina, paginas->figuraMarcada().texto};
        };
        QCOMPARE(marcada(), todas.at(0));
        QTest::keyClick(paginas, Qt::Key_Down);
        QCOMPARE(marcada(), todas.at(1));
        QTest::keyClick(paginas, Qt::Key_Tab);
        QCOMPARE(marcada(), todas.at(2));
        QTest::keyClick(paginas, Qt::Key_Down); // nothing below the last: it stays
        QCOMPARE(marcada(), todas.at(2));
        QTest::keyClick(paginas, Qt::Key_Up);
        QTest::keyClick(paginas, Qt::Key_Backtab);
        QCOMPARE(marcada(), todas.at(0));
        const QList<TFrmComposicao *> antes = vista->findChildren<TFrmComposicao *>();
        QTest::keyClick(paginas, Qt::Key_Return);
        TFrmComposicao *receita = nullptr;
        for (TFrmComposicao *j : vista->findChildren<TFrmComposicao *>())
            if (!antes.contains(j))
                receita = j;
        QVERIFY2(receita, qPrintable(textos(m_demo->mensagens)));
        const reports::TextoPagina &t = texto(*vista, todas.at(0));
        QVERIFY(!t.valor.isValid()); // printed as the statement's text
        QCOMPARE(receita->composicao().diferenca, 0.0);
        QVERIFY(receita->findChild<QLabel *>(u"lblValor"_s)->text().startsWith(t.texto.trimmed()));
        QVERIFY(receita->findChild<QLabel *>(u"lblConciliacao"_s)->text().contains(u"confere"_s));
        // The tree's first row shows the figure as the amount it is.
        QCOMPARE(receita->arvore()->topLevelItem(0)->text(4), t.texto.trimmed());

        // Quadro 9's upper block: every amount opens and reconciles.
        TFrmQuadro q9(u"9"_s, contexto());
        TVisualizaRelatorio *v9 = imprime(q9, 0);
        QVERIFY(v9);
        int abertas = 0;
        for (const auto &f : figuras(*v9)) {
            const reports::TextoPagina &x = texto(*v9, f);
            if (x.valor.isValid() || x.texto.endsWith(u'%'))
                continue;
            TFrmComposicao *c = acionaFigura(*v9, f);
            QVERIFY2(c, qPrintable(x.texto + u" | "_s + textos(m_demo->mensagens)));
            QVERIFY2(std::abs(c->composicao().diferenca) < 0.005, qPrintable(x.texto));
            c->close();
            ++abertas;
        }
        QVERIFY(abertas >= 10);
    }

    // The reconciliation in words: what each kind of figure must say and must not. A percentage of
    // a run in R$ 1.000 is summed as printed, never divided by the unit; a combination not
    // identified shows no sum; a difference is told with its amount.
    void conciliacaoEmPalavras()
    {
        struct Caso
        {
            const char *nome;
            statements::Composicao c;
            bool percentual;
            QStringList diz;
            QStringList naoDiz;
        };
        const auto composicao = [](int divisor, double total, double reais, double arredondamento,
                                   double diferenca) {
            statements::Composicao c;
            c.divisor = divisor;
            c.total = total;
            c.totalReais = reais;
            c.arredondamento = arredondamento;
            c.diferenca = diferenca;
            return c;
        };
        statements::Composicao fracao = composicao(1, 25, 25, 0, 0);
        fracao.numerador = 500.0;
        fracao.denominador = 2000.0;
        statements::Composicao parte = composicao(1000, 103602.93, 103602928.65, 0.00135, 0);
        parte.porcento = 25;
        statements::Composicao naoIdentificada = composicao(1, 0, 0, 0, 0);
        naoIdentificada.combinacaoIdentificada = false;
        const QList<Caso> casos = {
            {"R$ 1", composicao(1, 1234.56, 1234.56, 0, 0), false, {u"1.234,56"_s, u"confere"_s}, {u"÷"_s}},
            {"R$ 1.000",
             composicao(1000, 138635.82, 138635802.57, 0.01743, 0),
             false,
             {u"138.635.802,57"_s, u"÷ 1.000 = 138.635,82"_s, u"0,017430"_s, u"confere"_s},
             {}},
            {"25 % em R$ 1.000",
             parte,
             false,
             {u"25 % das parcelas somadas em R$ 1: 103.602.928,65"_s, u"÷ 1.000 = 103.602,93"_s},
             {u"Parcelas somadas"_s}},
            {"percentual em R$ 1.000",
             composicao(1000, 32.35, 0, 32.35, 0),
             true,
             {u"32,35 %"_s, u"confere"_s},
             {u"R$"_s, u"÷"_s, u"arredondamento"_s}},
            {"numerador e denominador", fracao, true, {u"500,00"_s, u"2.000,00"_s, u"25,00 %"_s}, {}},
            {"não identificada",
             naoIdentificada,
             false,
             {u"não foi identificada"_s},
             {u"somadas"_s, u"confere"_s}},
            {"diferença",
             composicao(1, 100, 100, 0, 0.01),
             false,
             {u"diferença"_s, u"0,01"_s},
             {u"confere"_s}},
        };
        for (const Caso &caso : casos) {
            const QString texto = shell::ConciliacaoEmPalavras(caso.c, caso.percentual);
            for (const QString &d : caso.diz)
                QVERIFY2(texto.contains(d),
                         qPrintable(u"%1: \"%2\" sem \"%3\""_s.arg(QLatin1String(caso.nome), texto, d)));
            for (const QString &d : caso.naoDiz)
                QVERIFY2(!texto.contains(d),
                         qPrintable(u"%1: \"%2\" com \"%3\""_s.arg(QLatin1String(caso.nome), texto, d)));
        }
    }

    // The conference from the statement list: its groups, a group's lines summing to it.
    void conferencia()
    {
        shell::TFrmImprime lista(contexto());
        auto *janela = qobject_cast<shell::TFrmConferencia *>(lista.abreConferencia());
        QVERIFY2(janela, m_demo->mensagens.isEmpty() ? "" : qPrintable(m_demo->mensagens.first().detalhe));
        QTreeWidget *arvore = janela->arvore();
        QVERIFY(arvore->topLevelItemCount() >= 6);
        QTreeWidgetItem *cheio = nullptr;
        for (int i = 0; i < arvore->topLevelItemCount() && !cheio; ++i)
            if (arvore->topLevelItem(i)->text(1).toInt() > 0)
                cheio = arvore->topLevelItem(i);
        QVERIFY(cheio);
        cheio->setExpanded(true); // as the user opens it
        QCOMPARE(cheio->childCount(), cheio->text(1).toInt());
        double soma = 0;
        for (int i = 0; i < cheio->childCount(); ++i)
            soma += cheio->child(i)->data(2, shell::PapelQuantia).toDouble();
        QCOMPARE(std::round(soma * 100), std::round(cheio->data(2, shell::PapelQuantia).toDouble() * 100));
        QVERIFY(!QApplication::overrideCursor());
        janela->close();
    }

    // A period the conference refuses: the warning, and the date fields back on the period whose
    // list is still on screen (never refused dates over an old list).
    void conferenciaPeriodoRecusado_data()
    {
        QTest::addColumn<QDate>("de");
        QTest::addColumn<QDate>("ate");
        QTest::newRow("fim antes do início") << QDate(2021, 6, 1) << QDate(2021, 3, 1);
        QTest::newRow("data vazia") << QDate(2021, 6, 1) << QDate();
    }
    void conferenciaPeriodoRecusado()
    {
        QFETCH(QDate, de);
        QFETCH(QDate, ate);
        shell::TFrmImprime lista(contexto());
        auto *janela = qobject_cast<shell::TFrmConferencia *>(lista.abreConferencia());
        QVERIFY(janela);
        auto *inicio = janela->findChild<controls::TEvDateEdit *>(QStringLiteral("evInicio"));
        auto *fim = janela->findChild<controls::TEvDateEdit *>(QStringLiteral("evFim"));
        QVERIFY(inicio && fim);
        const QDate lidoDe = inicio->DateValue(), lidoAte = fim->DateValue();
        const int grupos = janela->arvore()->topLevelItemCount();
        m_demo->limpa();
        inicio->setDateValue(de);
        fim->setDateValue(ate);
        QVERIFY(!janela->confere());
        QCOMPARE(m_demo->mensagens.size(), 1);
        QCOMPARE(inicio->DateValue(), lidoDe);
        QCOMPARE(fim->DateValue(), lidoAte);
        QCOMPARE(janela->arvore()->topLevelItemCount(), grupos);
        janela->close();
    }
};

QTEST_MAIN(TestJanelaComposicao)
#include "test_janela_composicao.moc"
