// The education indices month by month: every point, computed for all month-ends in one run over
// one read of the journal, is the figure of its statement printed alone for 01/01 to that
// month-end (and the statements' whole documents agree), in memory and the literal way, in R$ 1
// and R$ 1.000; the points' dates; a period outside the exercise refused before any work.

#include "ArquivoIni.h"
#include "Conexoes.h"
#include "IndicesEducacao.h"
#include "ModuloQuadro.h"
#include "MunicipioDemo.h"
#include "Rodada.h"
#include "SaidaQuadro.h"

#include <QTemporaryDir>
#include <QTest>

#include <map>

using namespace lumedra;
using namespace lumedra::statements;
using namespace Qt::StringLiterals;

namespace {

QByteArray documento(ModuloQuadro &m)
{
    SaidaQuadro s;
    s.quadro = m.quadro();
    s.unidade = m.divisor();
    for (const auto &[nome, t] : m.tabelas())
        s.tabelas.emplace_back(nome, t);
    s.valores = m.valores();
    return EscreveJson(s);
}

QString texto(const std::optional<double> &v)
{
    return v ? QString::number(*v, 'f', 2) : u"sem base"_s;
}

} // namespace

class TestIndices : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The statements printed alone, by unit and month-end: what every point must equal.
    std::map<std::pair<int, QDate>, std::map<QString, std::shared_ptr<ModuloQuadro>>> m_sozinhos;

    std::map<QString, std::shared_ptr<ModuloQuadro>> &sozinhos(int unidade, const QDate &data)
    {
        auto &modulos = m_sozinhos[{unidade, data}];
        if (modulos.empty()) {
            for (const QString &quadro : IndicesEducacao::quadros()) {
                std::shared_ptr<ModuloQuadro> m = ModuloQuadro::cria(quadro);
                m->grUnidIndex = unidade == 1000 ? 1 : 0;
                m->TIPOQ2 = data::ParametroQuadro2();
                const QDate inicio(data.year(), 1, 1);
                if (!m->imprime(inicio.toString(u"dd/MM/yyyy"_s), data.toString(u"dd/MM/yyyy"_s), inicio,
                                data))
                    qFatal("período recusado: %s", qPrintable(m->mensagemRecusa()));
                modulos[quadro] = m;
            }
        }
        return modulos;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        demo::OpcoesDemo opcoes;
        opcoes.diretorio = m_dir.filePath(u"municipio"_s);
        opcoes.linhas = 3000;
        demo::CriaMunicipioDemo(opcoes);
        data::DefineDiretorioPrograma(opcoes.diretorio);
    }

    void cadaPontoEhOQuadroImpressoSozinho_data()
    {
        QTest::addColumn<bool>("memoria");
        QTest::addColumn<int>("unidade");
        for (bool memoria : {true, false}) {
            for (int unidade : {1, 1000})
                QTest::addRow("%s, R$ %d", memoria ? "memória" : "literal", unidade) << memoria << unidade;
        }
    }
    void cadaPontoEhOQuadroImpressoSozinho()
    {
        QFETCH(bool, memoria);
        QFETCH(int, unidade);
        IndicesEducacao::Opcoes o;
        o.ate = QDate(2021, 12, 31);
        o.unidade = unidade;
        o.memoria = memoria;
        o.tipoQ2 = data::ParametroQuadro2();
        o.guardaModulos = true;
        const ResultadoIndices r = IndicesEducacao::calcula(o);
        QCOMPARE(r.datas.size(), 12);
        QCOMPARE(r.series.size(), IndicesEducacao::indicadores().size());
        if (memoria) {
            // One read served every month: no query fell to the database for want of its cut-off.
            QVERIFY(r.estatistica.linhasDiario > 0);
            QVERIFY(r.estatistica.emMemoria > 12);
            QVERIFY2(!r.estatistica.motivos.join(u'\n').contains(u"corte"_s),
                     qPrintable(r.estatistica.motivos.join(u'\n')));
        }
        int comBase = 0, semBase = 0;
        for (qsizetype mes = 0; mes < r.datas.size(); ++mes) {
            const QDate data = r.datas.at(mes);
            auto &alone = sozinhos(unidade, data);
            // Every figure of the four statements, not only those the indicators read.
            for (const QString &quadro : IndicesEducacao::quadros())
                QCOMPARE(documento(*r.modulos.at({int(mes), quadro})), documento(*alone.at(quadro)));
            const IndicesEducacao::Modulos acha = [&alone](const QString &q) -> ModuloQuadro & {
                return *alone.at(q);
            };
            for (const SerieIndice &s : r.series) {
                for (int e = 0; e < IndicesEducacao::etapas(s.indicador); ++e) {
                    const FiguraIndice &ponto = s.pontos.at(mes).etapas[size_t(e)];
                    const FiguraIndice esperado = IndicesEducacao::leFigura(s.indicador, e, acha);
                    const QString onde =
                        u"%1 %2 em %3"_s.arg(s.indicador.chave, IndicesEducacao::nomeEtapa(s.indicador, e),
                                             data.toString(u"dd/MM/yyyy"_s));
                    QVERIFY2(ponto.percentual == esperado.percentual,
                             qPrintable(onde + u": "_s + texto(ponto.percentual) + u" ≠ "_s +
                                        texto(esperado.percentual)));
                    QCOMPARE(ponto.base, esperado.base);
                    QCOMPARE(ponto.exigido, esperado.exigido);
                    QCOMPARE(ponto.aplicado, esperado.aplicado);
                    // The figure names the printed cell, which holds the percentage as printed.
                    QVERIFY2(ponto.linha >= 0, qPrintable(onde));
                    ++(ponto.percentual ? comBase : semBase);
                }
            }
        }
        // The demo has figures in every indicator (a run that read nothing would give only gaps).
        QVERIFY(comBase > semBase);
    }

    // The percentage is the printed row's own field: a wrong row or column would still agree with
    // itself above.
    void pontoLeALinhaImpressa_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("quadro");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QString>("campo");
        QTest::newRow("25% de impostos: total de Quadro 9 B")
            << u"impostos25"_s << u"9"_s << u"cdsQ9B"_s << u"QUADRO = 2 AND ORDEM = 1"_s
            << u"LIQUIDADO_PER"_s;
        QTest::newRow("FUNDEB 70%: magistério líquido")
            << u"fundeb70"_s << u"5"_s << u"cdsQ5C"_s << u"ORDEM = 31"_s << u"LIQUIDADO_PER"_s;
        QTest::newRow("FUNDEB 90%: total líquido")
            << u"fundeb90"_s << u"5"_s << u"cdsQ5C"_s << u"ORDEM = 30"_s << u"LIQUIDADO_PER"_s;
        QTest::newRow("VAAT 15%: capital")
            << u"vaat15"_s << u"5"_s << u"cdsQ5D"_s << u"ORDEM = 1"_s << u"LIQUIDADO_PER"_s;
        QTest::newRow("VAAT 50%: educação")
            << u"vaat50"_s << u"5"_s << u"cdsQ5E"_s << u"ORDEM = 1"_s << u"LIQUIDADO_PER"_s;
    }
    void pontoLeALinhaImpressa()
    {
        QFETCH(QString, chave);
        QFETCH(QString, quadro);
        QFETCH(QString, tabela);
        QFETCH(QString, filtro);
        QFETCH(QString, campo);
        const QDate data(2021, 12, 31);
        auto &alone = sozinhos(1, data);
        dataset::TabelaLinhas *t = nullptr;
        for (const auto &[nome, tab] : alone.at(quadro)->tabelas()) {
            if (nome == tabela)
                t = tab;
        }
        QVERIFY(t);
        dataset::TabelaLinhas copia(*t);
        copia.defineFiltro(filtro);
        QVERIFY(copia.primeiro());
        const auto &indicadores = IndicesEducacao::indicadores();
        const auto i = std::find_if(indicadores.begin(), indicadores.end(),
                                    [&](const IndicadorEducacao &x) { return x.chave == chave; });
        QVERIFY(i != indicadores.end());
        const FiguraIndice f = IndicesEducacao::leFigura(
            *i, 1, [&alone](const QString &q) -> ModuloQuadro & { return *alone.at(q); });
        QCOMPARE(f.campo, campo);
        QCOMPARE(t->valorEm(f.linha, campo), copia.valor(campo));
        QCOMPARE(f.aplicado, copia.valorReal(u"LIQUIDADO"_s));
    }

    // Ten-day transfers: the statement prints text; the point is its number, the base the revenue.
    void repasseDecendialLidoDoTexto()
    {
        auto &alone = sozinhos(1, QDate(2021, 6, 30));
        const auto &i = IndicesEducacao::indicadores().last();
        QCOMPARE(i.chave, u"decendial25"_s);
        const FiguraIndice f = IndicesEducacao::leFigura(
            i, 0, [&alone](const QString &q) -> ModuloQuadro & { return *alone.at(q); });
        dataset::TabelaLinhas *q8 = alone.at(u"8"_s)->tabelas().front().second;
        QCOMPARE(dataset::FormataNumero(u"#,##0.00"_s, f.base), q8->valorEm(0, u"VALOR"_s).toString());
        QCOMPARE(dataset::FormataNumero(u"#,##0.00"_s, f.aplicado), q8->valorEm(1, u"VALOR"_s).toString());
        QVERIFY(f.percentual);
        QCOMPARE(dataset::FormataNumero(u"0.00 %"_s, *f.percentual), q8->valorEm(2, u"VALOR"_s).toString());
    }

    void fimDosMeses_data()
    {
        QTest::addColumn<QDate>("ate");
        QTest::addColumn<QList<QDate>>("datas");
        QTest::newRow("antes do fim de janeiro: um ponto")
            << QDate(2021, 1, 20) << QList<QDate>{QDate(2021, 1, 20)};
        QTest::newRow("fim de janeiro") << QDate(2021, 1, 31) << QList<QDate>{QDate(2021, 1, 31)};
        QTest::newRow("ano bissexto, meio de março")
            << QDate(2024, 3, 15) << QList<QDate>{QDate(2024, 1, 31), QDate(2024, 2, 29), QDate(2024, 3, 15)};
        QTest::newRow("ano comum, fim de fevereiro")
            << QDate(2021, 2, 28) << QList<QDate>{QDate(2021, 1, 31), QDate(2021, 2, 28)};
    }
    void fimDosMeses()
    {
        QFETCH(QDate, ate);
        QFETCH(QList<QDate>, datas);
        QCOMPARE(IndicesEducacao::fimDosMeses(ate), datas);
    }

    // What is still to apply: the share minus what was applied, never below zero.
    void faltaNuncaNegativa()
    {
        FiguraIndice f;
        f.exigido = 700;
        f.aplicado = 650.5;
        QCOMPARE(f.falta(), 49.5);
        f.aplicado = 900;
        QCOMPARE(f.falta(), 0.0);
    }

    void periodoForaDoExercicioRecusadoAntes()
    {
        IndicesEducacao::Opcoes o;
        o.ate = QDate(2022, 3, 31);
        int meses = 0;
        o.aoProgredir = [&meses](const QDate &, int, int) {
            ++meses;
        };
        try {
            IndicesEducacao::calcula(o);
            QFAIL("período aceito");
        } catch (const RecusaIndices &e) {
            QVERIFY2(e.mensagem().contains(u"fora do exercício de 2021"_s), qPrintable(e.mensagem()));
        }
        QCOMPARE(meses, 0);
    }

    // One run holds its month-ends only: a statement of another day is refused, not answered from a
    // memory that cannot tell it.
    void rodadaRecusaOutroCorte()
    {
        auto rodada = std::make_shared<Rodada>(QList<QDate>{QDate(2021, 1, 31), QDate(2021, 2, 28)});
        auto m = ModuloQuadro::cria(u"8"_s, rodada);
        QVERIFY(m->imprime(u"01/01/2021"_s, u"28/02/2021"_s, QDate(2021, 1, 1), QDate(2021, 2, 28)));
        QVERIFY_THROWS_EXCEPTION(
            Erro, m->imprime(u"01/01/2021"_s, u"15/02/2021"_s, QDate(2021, 1, 1), QDate(2021, 2, 15)));
    }
};

QTEST_GUILESS_MAIN(TestIndices)
#include "test_indices.moc"
