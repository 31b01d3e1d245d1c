// One statement's PDF, or spreadsheet sheet, with the signatures of the stored signature document.

#include "PdfQuadro.h"

#include "ImpressaoQuadro.h"
#include "ModuloQuadro.h"
#include "Pintor.h"

namespace lumedra::cli {

reports::ModeloPaginas RelatorioComAssinaturas(statements::ModuloQuadro &modulo,
                                               const std::function<void(const QString &)> &aviso,
                                               const reports::OpcoesGeracao &opcoes)
{
    // Set by the pergunta callback during ModeloImpressoQuadro and read only after it returns; the
    // lambda holds it by reference.
    bool semRegistro = false;
    data::InteracaoAssinatura interacao;
    interacao.aviso = aviso;
    interacao.pergunta = [&semRegistro](const QString &, const QString &) {
        semRegistro = true; // asked only when the entity has no record; the answer is No
        return false;
    };
    // Signatures are looked up while the pages are laid out, which is when pergunta may be called.
    reports::ModeloPaginas paginas = reports::ModeloImpressoQuadro(modulo, interacao, {}, opcoes);
    if (aviso) {
        // Trimmed and passed through toInt, so "0012" is shown as "12"; a non-numeric code shows
        // as "0".
        const QString entidade = QString::number(modulo.VELK_EMPRESA.trimmed().toInt());
        // The missing entity is tested first, so at most one warning is given and it wins over the
        // missing record.
        if (modulo.VELK_EMPRESA.trimmed().isEmpty())
            aviso(QStringLiteral("Relatório sem assinaturas: a entidade não foi identificada no cadastro."));
        else if (semRegistro)
            aviso(QStringLiteral("Relatório sem assinaturas: não há assinaturas definidas para a Entidade "
                                 "\"%1\" (defina-as na configuração de assinaturas do programa).")
                      .arg(entidade));
    }
    return paginas;
}

void GravaPdfQuadro(statements::ModuloQuadro &modulo, const QString &arquivo,
                    const std::function<void(const QString &)> &aviso)
{
    // The PDF title reads "Quadro <quadro> - <periodo>", and the layout uses the default
    // generation options.
    reports::GravaPdf(RelatorioComAssinaturas(modulo, aviso, {}), arquivo,
                      QStringLiteral("Quadro %1 - %2").arg(modulo.quadro(), modulo.periodo()));
}

reports::FolhaPlanilha FolhaQuadro(statements::ModuloQuadro &modulo,
                                   const std::function<void(const QString &)> &aviso)
{
    // The sheet is generated in continuous mode, unlike the PDF's paged layout.
    reports::OpcoesGeracao continuo;
    continuo.continuo = true;
    return {QStringLiteral("Quadro %1").arg(modulo.quadro()),
            RelatorioComAssinaturas(modulo, aviso, continuo)};
}

} // namespace lumedra::cli
