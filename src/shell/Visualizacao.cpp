#include "Visualizacao.h"

#include "TVisualizaRelatorio.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWindow>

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
                          const QString &titulo, const reports::FolhaPlanilha &folha,
                          const std::function<void(const reports::TextoPagina &, QWidget *)> &aoAcionarFigura)
{
    if (observadorAtual()) {
        observadorAtual()(modelo, arquivoPdf);
        return nullptr;
    }
    auto *janela = new TVisualizaRelatorio(modelo, arquivoPdf);
    janela->setObjectName(QStringLiteral("VisualizaRelatorio"));
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->setWindowTitle(QStringLiteral("Visualização - ") + titulo);
    if (aoAcionarFigura)
        janela->defineAoAcionarFigura(aoAcionarFigura);
    if (!folha.modelo.paginas.empty()) {
        QString planilha = arquivoPdf;
        if (planilha.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            planilha.chop(4);
        janela->definePlanilha(folha, planilha + QStringLiteral(".xlsx"));
    }
    // Above the modal period window that printed it, and usable while that one waits.
    janela->setWindowModality(Qt::ApplicationModal);
    // Its own "Fechar" answers Esc. Without a window manager "maximised" means nothing, so the
    // screen's size is given as well.
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        janela->resize(tela->availableGeometry().size());
    janela->showMaximized();
    // Minimised, it would still block the windows under it, which then ignore every click: a window
    // it blocks taking the focus brings it back.
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, janela, [janela](QWindow *foco) {
        if (foco != nullptr && janela->isMinimized() && foco != janela->windowHandle()) {
            janela->setWindowState((janela->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
            janela->show();
            janela->raise();
            janela->activateWindow();
        }
    });
    return janela;
}

} // namespace lumedra::shell
