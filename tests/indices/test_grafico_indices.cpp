// The chart of an indicator drawn offscreen and read back: the month-ends on the horizontal axis,
// the legal share as a dashed line across the period, a line per stage broken where a month has
// no base, and each point green at or above the share and red below it, in the picture too.

#include "GraficoIndices.h"

#include <QApplication>
#include <QTest>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

using namespace lumedra;
using namespace lumedra::statements;
using namespace Qt::StringLiterals;

namespace {

// Three month-ends of FUNDEB 70 %: below, without base, at the share exactly.
ResultadoIndices resultado()
{
    ResultadoIndices r;
    r.ate = QDate(2021, 3, 31);
    r.datas = {QDate(2021, 1, 31), QDate(2021, 2, 28), QDate(2021, 3, 31)};
    SerieIndice s;
    s.indicador = IndicesEducacao::indicadores().at(1);
    const std::optional<double> valores[3] = {62.5, std::nullopt, 70.0};
    for (int mes = 0; mes < 3; ++mes) {
        PontoIndice p;
        p.data = r.datas.at(mes);
        for (auto &f : p.etapas)
            f.percentual = valores[mes];
        s.pontos << p;
    }
    r.series << s;
    return r;
}

int pixelsDaCor(const QImage &imagem, const QColor &cor)
{
    int n = 0;
    for (int y = 0; y < imagem.height(); ++y) {
        for (int x = 0; x < imagem.width(); ++x) {
            const QColor c = imagem.pixelColor(x, y);
            if (std::abs(c.red() - cor.red()) < 12 && std::abs(c.green() - cor.green()) < 12 &&
                std::abs(c.blue() - cor.blue()) < 12)
                ++n;
        }
    }
    return n;
}

} // namespace

class TestGraficoIndices : public QObject
{
    Q_OBJECT

private slots:
    void eixosLinhaLegalEPontos()
    {
        const ResultadoIndices r = resultado();
        std::unique_ptr<QChart> g(indices::CriaGrafico(r, r.series.first()));
        QCOMPARE(g->title(), r.series.first().indicador.titulo);

        const auto horizontais = g->axes(Qt::Horizontal);
        QCOMPARE(horizontais.size(), 1);
        auto *x = qobject_cast<QCategoryAxis *>(horizontais.first());
        QVERIFY(x);
        QCOMPARE(x->categoriesLabels(), (QStringList{u"jan"_s, u"fev"_s, u"mar"_s}));
        QCOMPARE(indices::RotuloData(QDate(2024, 2, 29)), u"fev"_s);
        QCOMPARE(indices::RotuloData(QDate(2021, 3, 15)), u"15/03"_s);
        auto *y = qobject_cast<QValueAxis *>(g->axes(Qt::Vertical).first());
        QVERIFY(y);
        QVERIFY(y->min() <= 0 && y->max() > 70);

        QLineSeries *legal = nullptr;
        QList<QLineSeries *> empenhado;
        for (QAbstractSeries *a : g->series()) {
            auto *s = qobject_cast<QLineSeries *>(a);
            QVERIFY(s);
            if (s->property(indices::kPropriedadeMinimo).toBool())
                legal = s;
            else if (s->property(indices::kPropriedadeEtapa).toInt() == 0)
                empenhado << s;
        }
        QVERIFY(legal);
        QCOMPARE(legal->pen().style(), Qt::DashLine);
        QCOMPARE(legal->count(), 2);
        QCOMPARE(legal->at(0).y(), 70.0);
        QCOMPARE(legal->at(1).y(), 70.0);
        QVERIFY(legal->at(0).x() < 0 && legal->at(1).x() > 2);

        // February has no base: two pieces, January below (red), March at the share (green).
        QCOMPARE(empenhado.size(), 2);
        QCOMPARE(empenhado.at(0)->points(), (QList<QPointF>{{0, 62.5}}));
        QCOMPARE(empenhado.at(1)->points(), (QList<QPointF>{{2, 70.0}}));
        QCOMPARE(empenhado.at(0)
                     ->pointConfiguration(0)
                     .value(QXYSeries::PointConfiguration::Color)
                     .value<QColor>(),
                 indices::CorAbaixo());
        QCOMPARE(empenhado.at(1)
                     ->pointConfiguration(0)
                     .value(QXYSeries::PointConfiguration::Color)
                     .value<QColor>(),
                 indices::CorAtingido());
    }

    // The picture the PDF and the PNG take: the red and the green points are there, and so is the
    // dashed line's grey; nothing of them in an empty result's white.
    void desenhadoForaDaTela()
    {
        const QImage imagem = indices::ImagemGraficos(resultado(), QSize(600, 400), 1);
        QCOMPARE(imagem.size(), QSize(600, 400));
        QVERIFY(pixelsDaCor(imagem, indices::CorAbaixo()) > 10);
        QVERIFY(pixelsDaCor(imagem, indices::CorAtingido()) > 10);
        QVERIFY(pixelsDaCor(imagem, QColor(0x42, 0x42, 0x42)) > 20);
        const QImage vazio = indices::ImagemGraficos(ResultadoIndices(), QSize(100, 50), 1);
        QCOMPARE(pixelsDaCor(vazio, QColor(Qt::white)), 100 * 50);
    }
};

QTEST_MAIN(TestGraficoIndices)
#include "test_grafico_indices.moc"
