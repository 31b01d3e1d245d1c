#include "Visualizacao.h"

#include "TVisualizaRelatorio.h"

#include <QKeySequence>
#include <QShortcut>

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
    if (observadorAtual()) {
        observadorAtual()(modelo, arquivoPdf);
        return nullptr;
    }
    auto *janela = new TVisualizaRelatorio(modelo, arquivoPdf);
    janela->setObjectName(QStringLiteral("VisualizaRelatorio"));
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->setWindowTitle(QStringLiteral("Visualização - ") + titulo);
    // Above the modal period window that printed it, and usable while that one waits.
    janela->setWindowModality(Qt::ApplicationModal);
    auto *fecha = new QShortcut(QKeySequence(Qt::Key_Escape), janela);
    QObject::connect(fecha, &QShortcut::activated, janela, &QWidget::close);
    janela->showMaximized();
    return janela;
}

} // namespace lumedra::shell
