#pragma once
// The side panel of page thumbnails: one small picture per page, drawn once by the report's painter
// (those in sight first, the others while the program is idle) and kept; a click picks the page.

#include "ModeloPagina.h"

#include <QListWidget>
#include <QTimer>

namespace lumedra::shell {

class PainelMiniaturas : public QListWidget
{
    Q_OBJECT

public:
    explicit PainelMiniaturas(const reports::ModeloPaginas &modelo, QWidget *parent = nullptr);

    void marcaPagina(int pagina); // the current page, selected and scrolled into sight
    bool desenhada(int pagina) const { return m_desenhadas.value(pagina); }

signals:
    void paginaEscolhida(int pagina);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void desenhaPendentes();
    void desenha(int pagina);

    const reports::ModeloPaginas &m_modelo;
    QList<bool> m_desenhadas;
    QTimer m_pendentes;
};

} // namespace lumedra::shell
