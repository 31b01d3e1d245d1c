/*
 * Builds the education-index charts with Qt Charts and renders them to images. CriaGrafico makes
 * one chart per series: a category x axis with one slot per entry of r.datas, a value y axis
 * rounded to five equal steps, a dashed line at the indicator's minimum, and for each stage line
 * series that break at months without a percentage. ImagemGraficos puts each chart in a temporary
 * scene, lets it lay itself out, and paints it into its cell of a grid. GravaPngGraficos encodes
 * that picture as PNG and hands the bytes to GravaArquivoSaida.
 */
#include "GraficoIndices.h"

#include "ArquivoSaida.h"
#include "Erro.h"

#include <QApplication>
#include <QBuffer>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPainter>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <cmath>

namespace lumedra::indices {

using statements::IndicesEducacao;
using statements::ResultadoIndices;
using statements::SerieIndice;

QColor CorAtingido()
{
    return QColor(0x2e, 0x7d, 0x32);
}

QColor CorAbaixo()
{
    return QColor(0xc6, 0x28, 0x28);
}

QString RotuloData(const QDate &data)
{
    // Twelve points share a third of a window: a month-end is its month's three letters, the day
    // chosen inside a month its day and month.
    static const char *const meses[12] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                          "jul", "ago", "set", "out", "nov", "dez"};
    // The last day of a month gives the month's short name; any other day gives dd/MM.
    if (data.day() == data.daysInMonth())
        return QLatin1String(meses[data.month() - 1]);
    return data.toString(QStringLiteral("dd/MM"));
}

namespace {

// Empenhado, liquidado, pago: three hues apart from the green and red of the points.
QColor corEtapa(int etapa)
{
    static const QColor cores[3] = {QColor(0x15, 0x65, 0xc0), QColor(0xef, 0x6c, 0x00),
                                    QColor(0x6a, 0x1b, 0x9a)};
    // etapa must be 0, 1 or 2; the array holds one colour per stage.
    return cores[etapa];
}

} // namespace

QChart *CriaGrafico(const ResultadoIndices &r, const SerieIndice &serie)
{
    auto *grafico = new QChart;
    grafico->setTitle(serie.indicador.titulo);
    QFont fonteTitulo = grafico->titleFont();
    fonteTitulo.setBold(true);
    grafico->setTitleFont(fonteTitulo);
    grafico->setBackgroundRoundness(0);
    grafico->setMargins(QMargins(2, 2, 2, 2));
    grafico->legend()->setAlignment(Qt::AlignBottom);
    QFont fonteLegenda = grafico->legend()->font();
    fonteLegenda.setPointSizeF(fonteLegenda.pointSizeF() * 0.85);
    grafico->legend()->setFont(fonteLegenda);

    auto *eixoX = new QCategoryAxis;
    // Labels sit on the category values, so point i lies under label i.
    eixoX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (qsizetype i = 0; i < r.datas.size(); ++i)
        eixoX->append(RotuloData(r.datas.at(i)), double(i));
    // Half a slot of margin on each side keeps the first and last points off the edges; five dates
    // give -0.5 to 4.5.
    eixoX->setRange(-0.5, double(r.datas.size()) - 0.5);
    eixoX->setGridLineVisible(false);
    QFont fonteEixo = eixoX->labelsFont();
    // A month's name must fit its twelfth of a chart a third of the window wide, or it is elided.
    fonteEixo.setPointSizeF(fonteEixo.pointSizeF() * 0.75);
    eixoX->setLabelsFont(fonteEixo);
    grafico->addAxis(eixoX, Qt::AlignBottom);

    // Starting from the minimum keeps the dashed line inside the axis even when every point is
    // lower.
    double maximo = serie.indicador.minimo;
    for (const auto &p : serie.pontos) {
        for (const auto &f : p.etapas) {
            if (f.percentual)
                maximo = std::max(maximo, *f.percentual);
        }
    }
    // Five intervals of a round step (10, 20, 25, 50 % ... ) above the highest point.
    double passo = 5;
    for (const double p : {10, 20, 25, 30, 40, 50, 60, 80, 100, 150, 200, 250, 500, 1000}) {
        // The first of 5, 10, 20, ... whose five steps reach 110 % of the maximum is kept. A
        // maximum of 37 needs 40.7: 5 gives 25, 10 gives 50, so the axis runs from 0 to 50 in
        // steps of 10.
        if (passo * 5 >= maximo * 1.1)
            break;
        passo = p;
    }
    if (passo * 5 < maximo * 1.1)
        passo = std::ceil(maximo * 1.1 / 5 / 1000) * 1000;
    auto *eixoY = new QValueAxis;
    eixoY->setRange(0, passo * 5);
    eixoY->setLabelFormat(QStringLiteral("%.0f%%"));
    eixoY->setTickCount(6);
    grafico->addAxis(eixoY, Qt::AlignLeft);

    // A series must be added to the chart before it can attach to the chart's axes.
    const auto anexa = [&](QLineSeries *s) {
        grafico->addSeries(s);
        s->attachAxis(eixoX);
        s->attachAxis(eixoY);
    };

    // The legal share across the whole period.
    auto *minimo = new QLineSeries;
    minimo->setName(QStringLiteral("mínimo %1%").arg(serie.indicador.minimo, 0, 'f', 0));
    minimo->setProperty(kPropriedadeMinimo, true);
    minimo->append(-0.5, serie.indicador.minimo);
    // The line spans the same -0.5 to n-0.5 range as the x axis.
    minimo->append(double(r.datas.size()) - 0.5, serie.indicador.minimo);
    QPen tracejado(QColor(0x42, 0x42, 0x42));
    tracejado.setStyle(Qt::DashLine);
    tracejado.setWidthF(1.5);
    minimo->setPen(tracejado);
    anexa(minimo);

    // A line per stage, broken where a month has no base: each run of months with a figure is a
    // series of its own, the legend naming only the first.
    for (int e = 0; e < IndicesEducacao::etapas(serie.indicador); ++e) {
        QLineSeries *trecho = nullptr;
        bool primeiro = true;
        for (qsizetype i = 0; i < serie.pontos.size(); ++i) {
            const auto &f = serie.pontos.at(i).etapas[size_t(e)];
            if (!f.percentual) {
                // Dropping the current series makes the next month with a figure open a new one,
                // which leaves a gap.
                trecho = nullptr;
                continue;
            }
            if (!trecho) {
                trecho = new QLineSeries;
                trecho->setName(IndicesEducacao::nomeEtapa(serie.indicador, e));
                trecho->setProperty(kPropriedadeEtapa, e);
                QPen caneta(corEtapa(e));
                caneta.setWidthF(2);
                trecho->setPen(caneta);
                trecho->setPointsVisible(true);
                trecho->setMarkerSize(5);
                anexa(trecho);
                // Later runs of the same stage hide their legend markers, so the legend lists each
                // stage once. The markers exist only after addSeries, which is why this comes
                // after anexa.
                if (!primeiro) {
                    for (QLegendMarker *m : grafico->legend()->markers(trecho))
                        m->setVisible(false);
                }
                primeiro = false;
            }
            trecho->append(double(i), *f.percentual);
            const QColor cor = *f.percentual >= serie.indicador.minimo ? CorAtingido() : CorAbaixo();
            // count() - 1 is the point just appended; its colour shows whether it reaches the
            // minimum.
            trecho->setPointConfiguration(int(trecho->count() - 1), QXYSeries::PointConfiguration::Color,
                                          cor);
        }
    }
    return grafico;
}

QImage ImagemGraficos(const ResultadoIndices &r, const QSize &tamanho, int colunas, double escala)
{
    // The picture is tamanho times escala pixels while the painter is scaled to match, so charts
    // are laid out in tamanho units: 1500 × 800 at 1.5 gives 2250 × 1200 pixels.
    QImage imagem(tamanho * escala, QImage::Format_ARGB32);
    imagem.fill(Qt::white);
    const qsizetype n = r.series.size();
    if (n == 0)
        return imagem;
    // Fewer series than columns narrows the grid. Example: 5 series in 3 columns make 2 rows of
    // 500 × 400 cells on 1500 × 800.
    colunas = int(std::min<qsizetype>(colunas, n));
    const int linhas = int((n + colunas - 1) / colunas);
    const QSizeF celula(double(tamanho.width()) / colunas, double(tamanho.height()) / linhas);
    QPainter pintor(&imagem);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.scale(escala, escala);
    for (qsizetype i = 0; i < n; ++i) {
        // The scene lasts one iteration and deletes its chart when it goes out of scope.
        QGraphicsScene cena;
        QChart *grafico = CriaGrafico(r, r.series.at(i));
        cena.addItem(grafico); // the scene owns it
        grafico->setGeometry(QRectF(QPointF(0, 0), celula));
        grafico->layout()->activate();
        // The chart lays its axes and series out on the events it posts itself.
        QApplication::processEvents();
        const QRectF destino(
            QPointF(double(i % colunas) * celula.width(), double(i / colunas) * celula.height()), celula);
        cena.render(&pintor, destino, QRectF(QPointF(0, 0), celula));
    }
    return imagem;
}

void GravaPngGraficos(const statements::ResultadoIndices &r, const QString &arquivo)
{
    const QImage imagem = ImagemGraficos(r, QSize(1500, 800), 3, 1.5);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The picture is encoded in memory first, so a failed encode throws before the output file is
    // written.
    if (!imagem.save(&buffer, "PNG"))
        throw Erro(QStringLiteral("Não foi possível gerar a imagem dos gráficos."));
    data::GravaArquivoSaida(arquivo, bytes);
}

} // namespace lumedra::indices
