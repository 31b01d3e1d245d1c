#include "Visualizacao.h"

namespace lumedra::shell {

namespace {

ObservadorVisualizacao &observadorAtual()
{
    static ObservadorVisualizacao observador;
    return observador;
}

} // namespace

void DefineObservadorVisualizacao(ObservadorVisualizacao observador)
{
    observadorAtual() = std::move(observador);
}

QWidget *AbreVisualizacao(const reports::ModeloPaginas &modelo, const QString &arquivoPdf,
                          const QString &titulo)
{
    Q_UNUSED(titulo);
    if (observadorAtual()) {
        observadorAtual()(modelo, arquivoPdf);
        return nullptr;
    }
    // The preview window comes with the preview widget; until then the statement is computed and
    // laid out, and nothing opens.
    return nullptr;
}

} // namespace lumedra::shell
