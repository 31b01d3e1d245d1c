/*
 * Lays out a statement for printing and builds its PDF file name. The entity's signatures are
 * looked up a single time, before any layout is made. When a sheet layout is wanted, the same
 * signature table feeds both it and the printed layout. The file name joins the statement's name
 * with the period and, for thousands, a unit suffix.
 */
#include "ImpressaoQuadro.h"

#include "LayoutQuadros.h"
#include "ModuloQuadro.h"

namespace lumedra::reports {

ModeloPaginas ModeloImpressoQuadro(statements::ModuloQuadro &modulo,
                                   const data::InteracaoAssinatura &interacao, const QString &versaoPlanilha,
                                   const OpcoesGeracao &opcoes, ModeloPaginas *folha)
{
    dataset::TabelaLinhas cdsAssinatura;
    const bool comAssinaturas =
        data::VerificaAssinatura(modulo.conexao(), modulo.VELK_EMPRESA, cdsAssinatura, interacao);
    // A null pointer means the signature lookup found nothing, so both layouts print without
    // signatures.
    const dataset::TabelaLinhas *assinaturas = comAssinaturas ? &cdsAssinatura : nullptr;
    if (folha) {
        OpcoesGeracao continuo = opcoes;
        continuo.continuo = true;
        *folha = RelatorioDoModulo(modulo, assinaturas, continuo, versaoPlanilha);
    }
    return RelatorioDoModulo(modulo, assinaturas, opcoes, versaoPlanilha, interacao.aviso);
}

QString SufixoPeriodoArquivo(const QDate &de, const QDate &ate, int unidade)
{
    const QString formato = QStringLiteral("yyyy-MM-dd");
    // Only unidade 1000 adds "_em_milhares". Any other value, such as 1, leaves the name with just
    // the two dates.
    return QStringLiteral("_%1_a_%2%3")
        .arg(de.toString(formato), ate.toString(formato),
             unidade == 1000 ? QStringLiteral("_em_milhares") : QString());
}

QString NomeArquivoQuadro(const QString &quadro, const QDate &de, const QDate &ate, int unidade)
{
    return QStringLiteral("Quadro_%1%2.pdf").arg(quadro, SufixoPeriodoArquivo(de, ate, unidade));
}

} // namespace lumedra::reports
