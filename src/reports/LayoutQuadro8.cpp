// Quadro 8, the estimated ten-day transfer of the quarter: a short list of captions with values
// the generator already formatted, printed on portrait A4.

#include "LayoutQuadros.h"

using namespace Qt::StringLiterals;

namespace lumedra::reports {

DefinicaoRelatorio LayoutQuadro8(const dataset::TabelaLinhas &cdsQ8, const MolduraQuadro &moldura)
{
    DefinicaoRelatorio d;
    d.tabela = &cdsQ8;
    Cabecalhos c;
    c.anexo = u"Anexo VIII"_s;
    c.titulo = u"Cálculo Estimado do Repasse Decendial no Trimestre"_s;
    // The layout label has no design caption here: it shows the spreadsheet version alone, under a
    // line of its own that names the statement.
    c.paisagem = false;
    aplicaMoldura(d, moldura, c);
    const double W = d.larguraUtil();

    Banda &rodape = d.rodapePagina;
    const Fonte f7{u"Roman 20cpi"_s, 7, false, false};
    rodape.elementos << Elemento::rotulo(u"RotuloQuadro8"_s, QRectF(0, 1.5, W - 45, 3.5),
                                         u"Cálculo Estimado do Repasse Decendial no Trimestre "_s, f7);
    if (Elemento *versao = rodape.elemento(u"ppLabelVersao"_s))
        versao->area = QRectF(0, 5, W - 45, 3.5);
    rodape.altura = 9;

    // Each line across the page: caption and its value, bold, over a thin rule. The value is printed
    // as the generator wrote it (amounts and a percentage, or nothing on the closing verdict).
    const Fonte f9{u"Roman 20cpi"_s, 9, true, false};
    const double wValor = 45;
    const double xValor = W - wValor;
    Banda &det = d.detalhe;
    det.altura = 7;
    Elemento titulo = Elemento::dado(u"TITULO"_s, QRectF(0, 1.5, xValor - 2, 4.5), f9);
    titulo.estica = true;
    det.elementos << titulo
                  << Elemento::dado(u"VALOR"_s, QRectF(xValor, 1.5, wValor, 4.5), f9, Alinhamento::Direita);
    Elemento regua = Elemento::linha(QRectF(0, 6.5, W, 0), 0.25);
    regua.segueConteudo = true;
    det.elementos << regua;
    return d;
}

} // namespace lumedra::reports
