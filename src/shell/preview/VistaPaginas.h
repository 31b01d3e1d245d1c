#pragma once
// The pages of a report one under the other in a scrolling view, drawn by the report's own painter
// at the chosen zoom; only the pages in sight are painted, and search hits are marked on them.

#include "BuscaTexto.h"
#include "ModeloPagina.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QPixmap>

namespace lumedra::shell {

// One page on a white sheet of tamanho logical pixels, by the report's painter (dpr: the screen's
// device pixel ratio, so the picture is sharp on high-density screens).
QPixmap DesenhaPagina(const reports::Pagina &pagina, const QSize &tamanho, double pixelsPorMm, double dpr);

class VistaPaginas : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum class ModoZoom
    {
        LarguraPagina, // the widest page fills the view's width
        PaginaInteira, // a whole page fits in the view
        Fixo           // escala() as set
    };

    explicit VistaPaginas(const reports::ModeloPaginas &modelo, QWidget *parent = nullptr);

    ModoZoom modoZoom() const { return m_modo; }
    // 1 is the paper's real size on the screen; the fitting modes compute it from the view's size.
    double escala() const { return m_escala; }
    void defineModoZoom(ModoZoom modo);
    void defineEscala(double escala); // switches to ModoZoom::Fixo; kept within 10 % .. 800 %
    void aumentaZoom();               // the next of the fixed levels above / below the current scale
    void diminuiZoom();
    static const QList<double> &niveisZoom();

    int paginaAtual() const { return m_paginaAtual; } // 0-based; -1 without pages
    void irParaPagina(int pagina);

    // The hits to mark; `atual` (an index of ocorrencias, or -1) is marked stronger and scrolled into sight.
    void defineOcorrencias(const QList<Ocorrencia> &ocorrencias, int atual);

    // Where page `pagina` lies in the scrolled content, in pixels.
    QRect areaPagina(int pagina) const;

    // A figure of the report: a text of a page that was read from a row table (TextoPagina::celula).
    struct Figura
    {
        int pagina = -1;
        int texto = -1; // index in the page's textos
        bool valida() const { return pagina >= 0 && texto >= 0; }
    };
    // The figure under a point of the viewport (at the current zoom and scroll), or none.
    Figura figuraEm(const QPoint &ponto) const;
    // Where a figure lies in the viewport now, in pixels (empty for none).
    QRect areaFigura(const Figura &figura) const;
    // The figure marked by a click: Enter opens it. An invalid one clears the mark.
    Figura figuraMarcada() const { return m_figura; }
    void marcaFigura(const Figura &figura);
    // Moves the mark as a spreadsheet moves its cell: to the next figure on the line (or the line
    // before), to the nearest figure above or below, or to the next in reading order (Tab). Without
    // a mark, the first figure in sight is marked. False when there is nowhere to go.
    enum class Direcao
    {
        Esquerda,
        Direita,
        Acima,
        Abaixo,
        Proxima,
        Anterior
    };
    bool moveFigura(Direcao direcao);

signals:
    void paginaAtualMudou(int pagina);
    void escalaMudou(double escala);
    // A double click on a figure, or Enter with one marked.
    void figuraAcionada(int pagina, int texto);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    double pixelsPorMm() const;
    void recalcula(); // scale of the fitting modes, page positions, scroll bars
    void atualizaPaginaAtual();
    void mudaPaginaAtual(int pagina);
    void mostra(const QRect &areaConteudo); // scrolls so the content area is in sight
    QPixmap imagemPagina(int pagina, const QSize &tamanho);

    const reports::ModeloPaginas &m_modelo;
    ModoZoom m_modo = ModoZoom::LarguraPagina;
    double m_escala = 1;     // in use
    double m_escalaFixa = 1; // asked for ModoZoom::Fixo
    QList<QRect> m_paginas;  // in content pixels
    QSize m_tamanhoConteudo;
    int m_paginaAtual = -1;
    bool m_navegando = false; // the page was chosen, not scrolled to: keep it current
    QList<Ocorrencia> m_ocorrencias;
    int m_ocorrenciaAtual = -1;
    // The last pages drawn at the current scale: scrolling repaints from them, not from the model.
    QHash<int, QPixmap> m_imagens;
    Figura primeiraFiguraVisivel() const;
    QList<int> m_ordemImagens;
    Figura m_figura;
};

} // namespace lumedra::shell
