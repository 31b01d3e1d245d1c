// Painting the page model.

#include "Pintor.h"

#include "ArquivoSaida.h"
#include "Erro.h"
#include "Fontes.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <numeric>

namespace lumedra::reports {

namespace {

// Scales every coordinate by k device pixels per millimetre; at 600 dpi, k is about 23.62, so a 10
// mm box becomes about 236 pixels wide.
QRectF emPixels(const QRectF &r, double k)
{
    return QRectF(r.left() * k, r.top() * k, r.width() * k, r.height() * k);
}

// A single-line text is centred vertically in its area. A wrapped text starts at the top and wraps
// at words, since the model already sized its height to fit. The model's horizontal alignment is
// added in either case.
int flags(const TextoPagina &t)
{
    int f = Qt::AlignVCenter;
    if (t.quebraLinhas)
        f = Qt::AlignTop | Qt::TextWordWrap;
    switch (t.alinhamento) {
    case Alinhamento::Esquerda:
        f |= Qt::AlignLeft;
        break;
    case Alinhamento::Centro:
        f |= Qt::AlignHCenter;
        break;
    case Alinhamento::Direita:
        f |= Qt::AlignRight;
        break;
    }
    return f;
}

} // namespace

void PintaPagina(const Pagina &pagina, QPainter &pintor, double k)
{
    // The pen, brush and font set below are restored afterwards, so a caller's painter (a scaled
    // preview) keeps its own state.
    pintor.save();
    for (const CaixaPagina &c : pagina.caixas) {
        const QRectF r = emPixels(c.area, k);
        if (c.preenchimento.isValid())
            pintor.fillRect(r, c.preenchimento);
        if (c.espessuraBorda > 0) {
            // Converts points to millimetres (25.4/72), then to pixels. For example, a 0.5 pt
            // border at k 23.62 is about 4.1 pixels.
            pintor.setPen(QPen(Qt::black, c.espessuraBorda * 25.4 / 72 * k));
            pintor.setBrush(Qt::NoBrush);
            pintor.drawRect(r);
        }
    }
    for (const ImagemPagina &i : pagina.imagens)
        pintor.drawImage(emPixels(i.area, k), i.imagem);
    for (const LinhaPagina &l : pagina.linhas) {
        // A flat cap ends the rule exactly at its endpoints instead of extending it by half the
        // pen width.
        pintor.setPen(QPen(Qt::black, l.espessura * 25.4 / 72 * k, Qt::SolidLine, Qt::FlatCap));
        pintor.drawLine(QLineF(l.linha.p1() * k, l.linha.p2() * k));
    }
    pintor.setPen(Qt::black);
    for (const TextoPagina &t : pagina.textos) {
        if (t.texto.isEmpty())
            continue;
        QFont f = FonteInstalada(t.fonte);
        // Sized in device pixels so the text is as large on a 1200 dpi PDF as on a 60 dpi preview.
        f.setPixelSize(qMax(1, qRound(t.fonte.pontos * 25.4 / 72 * k)));
        pintor.setFont(f);
        const QRectF r = emPixels(t.area, k);
        // Texts are not clipped: a caption a little wider than its box still prints whole.
        pintor.drawText(r, flags(t) | Qt::TextDontClip, t.texto);
    }
    pintor.restore();
}

void PintaModelo(const ModeloPaginas &modelo, QPagedPaintDevice &dispositivo)
{
    // Fills the list with indices 0 to n-1, so a whole report goes through the same path as a
    // printer's page range.
    QList<int> todas(modelo.paginas.size());
    std::iota(todas.begin(), todas.end(), 0);
    PintaModelo(modelo, dispositivo, todas);
}

void PintaModelo(const ModeloPaginas &modelo, QPagedPaintDevice &dispositivo, const QList<int> &paginas)
{
    // The page size is given upright and the orientation separately. A landscape 297 x 210 model
    // becomes a 210 x 297 size with Landscape orientation.
    const QSizeF retrato = modelo.paisagem ? modelo.papel.transposed() : modelo.papel;
    const QPageLayout layout(QPageSize(retrato, QPageSize::Millimeter),
                             modelo.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    dispositivo.setPageLayout(layout);
    QPainter pintor;
    if (!pintor.begin(&dispositivo))
        throw Erro(QStringLiteral("Não foi possível iniciar a impressão do relatório."));
    pintor.setRenderHint(QPainter::Antialiasing);
    const double k = dispositivo.logicalDpiX() / 25.4;
    for (qsizetype i = 0; i < paginas.size(); ++i) {
        // Beginning the painter already opens the first page, so a new page is requested only
        // between pages.
        if (i > 0 && !dispositivo.newPage())
            throw Erro(QStringLiteral("Não foi possível abrir uma nova página no dispositivo de impressão."));
        PintaPagina(modelo.paginas.at(paginas.at(i)), pintor, k);
    }
    if (!pintor.end())
        throw Erro(QStringLiteral("Não foi possível concluir a impressão do relatório."));
}

void GravaPdf(const ModeloPaginas &modelo, const QString &arquivo, const QString &titulo)
{
    // Complete or absent: a full disk or a failed write throws and leaves no half PDF behind.
    data::ArquivoSaida saida(arquivo, data::TipoSaida::Pdf);
    saida.abre();
    {
        // The inner block destroys the writer, which finishes the PDF in the output, before
        // conclui is called.
        QPdfWriter pdf(&saida);
        pdf.setResolution(600);
        pdf.setCreator(QStringLiteral("Lumedra"));
        if (!titulo.isEmpty())
            pdf.setTitle(titulo);
        PintaModelo(modelo, pdf);
    }
    saida.conclui();
}

} // namespace lumedra::reports
