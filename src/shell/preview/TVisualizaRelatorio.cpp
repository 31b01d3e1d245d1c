// The report preview window.

#include "TVisualizaRelatorio.h"

#include "Erro.h"
#include "Mensagens.h"
#include "PainelMiniaturas.h"
#include "Pintor.h"
#include "VistaPaginas.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace lumedra::shell {

namespace {

// The busy cursor for one step, taken down however the step ends.
struct CursorOcupado
{
    // The override cursor is set here and restored in the destructor, so it goes away even when
    // the step throws. Copying is deleted so that each set has exactly one restore.
    CursorOcupado() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorOcupado() { QGuiApplication::restoreOverrideCursor(); }
    CursorOcupado(const CursorOcupado &) = delete;
    CursorOcupado &operator=(const CursorOcupado &) = delete;
};

// Negative markers kept as the zoom combo's item data. The activated handler compares against them
// to tell the fit modes apart from the listed scale levels.
constexpr double LarguraPagina = -1; // zoom list entries that fit rather than scale
constexpr double PaginaInteira = -2;

} // namespace

// The model is moved into m_modelo before any view is built, because the views keep a reference to
// it.
TVisualizaRelatorio::TVisualizaRelatorio(reports::ModeloPaginas modelo, const QString &arquivoPdfProposto,
                                         QWidget *parent)
    : QWidget(parent), m_modelo(std::move(modelo)), m_arquivoPdfProposto(arquivoPdfProposto)
{
    setObjectName(QStringLiteral("TVisualizaRelatorio"));
    setWindowTitle(QStringLiteral("Visualização do relatório"));

    m_vista = new VistaPaginas(m_modelo, this);
    m_vista->setObjectName(QStringLiteral("vistaPaginas"));
    m_miniaturas = new PainelMiniaturas(m_modelo, this);
    m_miniaturas->setObjectName(QStringLiteral("lstMiniaturas"));

    // The thumbnails have a fixed width and the stretch factor gives the page view all the extra
    // width; neither side can be collapsed away.
    auto *divisor = new QSplitter(Qt::Horizontal, this);
    divisor->addWidget(m_miniaturas);
    divisor->addWidget(m_vista);
    divisor->setStretchFactor(1, 1);
    divisor->setChildrenCollapsible(false);

    m_lblPagina = new QLabel(this);
    m_lblPagina->setObjectName(QStringLiteral("lblPagina"));
    m_lblMensagem = new QLabel(this);
    m_lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    auto *rodape = new QHBoxLayout;
    rodape->setContentsMargins(6, 2, 6, 2);
    rodape->addWidget(m_lblPagina);
    rodape->addSpacing(24);
    rodape->addWidget(m_lblMensagem, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // montaBarra creates the toolbar as a child of this widget, so it must run before findChild
    // looks it up. Only one QToolBar child exists.
    montaBarra();
    layout->addWidget(findChild<QToolBar *>());
    layout->addWidget(divisor, 1);
    layout->addLayout(rodape);

    // The view's page changes keep the spin box, the footer, the thumbnails and the navigation
    // buttons in step. A thumbnail's choice goes straight to the view.
    connect(m_vista, &VistaPaginas::paginaAtualMudou, this, &TVisualizaRelatorio::atualizaPagina);
    connect(m_vista, &VistaPaginas::escalaMudou, this, &TVisualizaRelatorio::atualizaZoom);
    connect(m_miniaturas, &PainelMiniaturas::paginaEscolhida, m_vista, &VistaPaginas::irParaPagina);
    connect(m_vista, &VistaPaginas::figuraAcionada, this, &TVisualizaRelatorio::acionaFigura);
    // Called once by hand for the starting page and zoom, because the view emitted nothing before
    // these connections were made.
    atualizaPagina(m_vista->paginaAtual());
    atualizaZoom();
    m_vista->setFocus();
}

// Left to QWidget's destructor, the views would be deleted after the members, m_modelo among them,
// while still holding a reference to it.
TVisualizaRelatorio::~TVisualizaRelatorio()
{
    // The views read m_modelo: they go before it does.
    delete m_miniaturas;
    delete m_vista;
}

// Each action is added to this widget, so its shortcut works even when it has no button, as with
// Localizar. Its object name "act" + nome is what atualizaPagina later finds it by. With a
// shortcut, the tooltip shows it in the platform's own text, such as "Imprimir (Ctrl+P)".
QAction *TVisualizaRelatorio::acao(const QString &nome, const QString &texto, const QKeySequence &atalho)
{
    auto *a = new QAction(texto, this);
    a->setObjectName(QStringLiteral("act") + nome);
    if (!atalho.isEmpty()) {
        a->setShortcut(atalho);
        a->setToolTip(QStringLiteral("%1 (%2)").arg(texto, atalho.toString(QKeySequence::NativeText)));
    }
    // The preview may sit inside another window: its keys act while the focus is within it.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    return a;
}

void TVisualizaRelatorio::montaBarra()
{
    auto *barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("barraVisualizacao"));
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    barra->setIconSize(QSize(18, 18));
    // Puts the action on the bar with a standard style icon and names the button it gets. soIcone
    // drops the text from the navigation and search arrows.
    const auto botao = [barra](QAction *a, const QString &nome, QStyle::StandardPixmap icone, bool soIcone) {
        a->setIcon(barra->style()->standardIcon(icone));
        barra->addAction(a);
        auto *b = qobject_cast<QToolButton *>(barra->widgetForAction(a));
        b->setObjectName(QStringLiteral("Btn") + nome);
        if (soIcone)
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    };
    // A model with no pages leaves printing and PDF export disabled.
    const bool temPaginas = quantidadePaginas() > 0;

    QAction *imprimir = acao(QStringLiteral("Imprimir"), QStringLiteral("Imprimir"), QKeySequence::Print);
    imprimir->setEnabled(temPaginas);
    connect(imprimir, &QAction::triggered, this, &TVisualizaRelatorio::imprime);
    botao(imprimir, QStringLiteral("Imprimir"), QStyle::SP_FileIcon, false);
    QAction *pdf = acao(QStringLiteral("SalvarPdf"), QStringLiteral("Salvar como PDF"), QKeySequence::Save);
    pdf->setEnabled(temPaginas);
    connect(pdf, &QAction::triggered, this, &TVisualizaRelatorio::salvaPdf);
    botao(pdf, QStringLiteral("SalvarPdf"), QStyle::SP_DialogSaveButton, false);
    m_acPlanilha = acao(QStringLiteral("SalvarPlanilha"), QStringLiteral("Salvar como planilha"));
    connect(m_acPlanilha, &QAction::triggered, this, &TVisualizaRelatorio::salvaPlanilha);
    botao(m_acPlanilha, QStringLiteral("SalvarPlanilha"), QStyle::SP_FileDialogDetailedView, false);
    m_acPlanilha->setVisible(false); // until the caller hands over the statement's sheet
    barra->addSeparator();

    // navega takes a 1-based page number, as shown in the spin box; irParaPagina turns it into the
    // view's 0-based index.
    const auto navega = [this](int numero) {
        irParaPagina(numero);
    };
    QAction *primeira = acao(QStringLiteral("Primeira"), QStringLiteral("Primeira página"),
                             QKeySequence(Qt::CTRL | Qt::Key_Home));
    connect(primeira, &QAction::triggered, this, [navega] { navega(1); });
    botao(primeira, QStringLiteral("Primeira"), QStyle::SP_MediaSkipBackward, true);
    QAction *anterior = acao(QStringLiteral("Anterior"), QStringLiteral("Página anterior"),
                             QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    connect(anterior, &QAction::triggered, this, [this, navega] { navega(paginaAtual() - 1); });
    botao(anterior, QStringLiteral("Anterior"), QStyle::SP_MediaSeekBackward, true);

    m_edPagina = new QSpinBox(barra);
    m_edPagina->setObjectName(QStringLiteral("edPagina"));
    // With no pages the range is 0 to 0, so 0 is the only value the box can show.
    m_edPagina->setRange(temPaginas ? 1 : 0, quantidadePaginas());
    m_edPagina->setKeyboardTracking(false); // goes on Enter, not on each digit typed
    m_edPagina->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_edPagina->setAlignment(Qt::AlignRight);
    m_edPagina->setMinimumWidth(48);
    m_edPagina->setToolTip(QStringLiteral("Página"));
    // valueChanged also fires when code sets the value; atualizaPagina blocks it there, so
    // following the view does not navigate again.
    connect(m_edPagina, &QSpinBox::valueChanged, this, navega);
    barra->addWidget(m_edPagina);
    m_lblTotal = new QLabel(QStringLiteral(" de %1 ").arg(quantidadePaginas()), barra);
    m_lblTotal->setObjectName(QStringLiteral("lblTotalPaginas"));
    barra->addWidget(m_lblTotal);

    QAction *proxima = acao(QStringLiteral("Proxima"), QStringLiteral("Próxima página"),
                            QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    connect(proxima, &QAction::triggered, this, [this, navega] { navega(paginaAtual() + 1); });
    botao(proxima, QStringLiteral("Proxima"), QStyle::SP_MediaSeekForward, true);
    QAction *ultima =
        acao(QStringLiteral("Ultima"), QStringLiteral("Última página"), QKeySequence(Qt::CTRL | Qt::Key_End));
    connect(ultima, &QAction::triggered, this, [this, navega] { navega(quantidadePaginas()); });
    botao(ultima, QStringLiteral("Ultima"), QStyle::SP_MediaSkipForward, true);
    barra->addSeparator();

    QAction *menos =
        acao(QStringLiteral("ZoomMenos"), QStringLiteral("Diminuir zoom"), QKeySequence::ZoomOut);
    connect(menos, &QAction::triggered, m_vista, &VistaPaginas::diminuiZoom);
    barra->addAction(menos);
    barra->widgetForAction(menos)->setObjectName(QStringLiteral("BtnZoomMenos"));
    menos->setIconText(QStringLiteral("−"));
    m_cbZoom = new QComboBox(barra);
    m_cbZoom->setObjectName(QStringLiteral("cbZoom"));
    m_cbZoom->setToolTip(QStringLiteral("Zoom"));
    // The two fit entries come first, then one entry per level shown as a percent, such as 1.25 as
    // "125%".
    m_cbZoom->addItem(QStringLiteral("Largura da página"), LarguraPagina);
    m_cbZoom->addItem(QStringLiteral("Página inteira"), PaginaInteira);
    for (double nivel : VistaPaginas::niveisZoom())
        m_cbZoom->addItem(QStringLiteral("%1%").arg(qRound(nivel * 100)), nivel);
    // activated fires only on the user's choice, not on setCurrentIndex, so atualizaZoom can set
    // the combo without starting a zoom change.
    connect(m_cbZoom, &QComboBox::activated, this, [this](int indice) {
        const double valor = m_cbZoom->itemData(indice).toDouble();
        if (valor == LarguraPagina)
            m_vista->defineModoZoom(VistaPaginas::ModoZoom::LarguraPagina);
        else if (valor == PaginaInteira)
            m_vista->defineModoZoom(VistaPaginas::ModoZoom::PaginaInteira);
        else
            m_vista->defineEscala(valor);
        // Called after every choice, because a fit mode yields a scale that the tooltip and the
        // view's mode must show.
        atualizaZoom();
    });
    barra->addWidget(m_cbZoom);
    QAction *mais = acao(QStringLiteral("ZoomMais"), QStringLiteral("Aumentar zoom"), QKeySequence::ZoomIn);
    // setShortcuts replaces the single shortcut set by acao. Ctrl+= is added so the unshifted key
    // that carries + also zooms in.
    mais->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    connect(mais, &QAction::triggered, m_vista, &VistaPaginas::aumentaZoom);
    barra->addAction(mais);
    barra->widgetForAction(mais)->setObjectName(QStringLiteral("BtnZoomMais"));
    mais->setIconText(QStringLiteral("+"));
    barra->addSeparator();

    m_edLocalizar = new QLineEdit(barra);
    m_edLocalizar->setObjectName(QStringLiteral("edLocalizar"));
    m_edLocalizar->setPlaceholderText(QStringLiteral("Localizar"));
    m_edLocalizar->setClearButtonEnabled(true);
    m_edLocalizar->setMaximumWidth(220);
    // Any edit drops the previous results and highlight. The next Enter or F3 runs the search
    // again with the new text.
    connect(m_edLocalizar, &QLineEdit::textChanged, this, [this] {
        m_buscaFeita = false;
        m_ocorrencias.clear();
        m_ocorrenciaAtual = -1;
        m_vista->defineOcorrencias({}, -1);
        m_lblMensagem->clear();
    });
    connect(m_edLocalizar, &QLineEdit::returnPressed, this, &TVisualizaRelatorio::localizaProxima);
    QAction *focaBusca = acao(QStringLiteral("Localizar"), QStringLiteral("Localizar"), QKeySequence::Find);
    connect(focaBusca, &QAction::triggered, this, [this] {
        m_edLocalizar->setFocus();
        m_edLocalizar->selectAll();
    });
    barra->addWidget(m_edLocalizar);
    QAction *ocAnterior = acao(QStringLiteral("LocalizarAnterior"), QStringLiteral("Ocorrência anterior"),
                               QKeySequence(Qt::SHIFT | Qt::Key_F3));
    connect(ocAnterior, &QAction::triggered, this, &TVisualizaRelatorio::localizaAnterior);
    botao(ocAnterior, QStringLiteral("LocalizarAnterior"), QStyle::SP_ArrowBack, true);
    QAction *ocProxima = acao(QStringLiteral("LocalizarProxima"), QStringLiteral("Próxima ocorrência"),
                              QKeySequence(Qt::Key_F3));
    connect(ocProxima, &QAction::triggered, this, &TVisualizaRelatorio::localizaProxima);
    botao(ocProxima, QStringLiteral("LocalizarProxima"), QStyle::SP_ArrowForward, true);

    // The expanding blank widget pushes Fechar to the far end of the bar.
    auto *espaco = new QWidget(barra);
    espaco->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    barra->addWidget(espaco);
    QAction *fechar = acao(QStringLiteral("Fechar"), QStringLiteral("Fechar"), QKeySequence(Qt::Key_Escape));
    connect(fechar, &QAction::triggered, this, &QWidget::close);
    botao(fechar, QStringLiteral("Fechar"), QStyle::SP_DialogCloseButton, false);
}

// The hint about choosing a value is shown only when a handler is given.
void TVisualizaRelatorio::defineAoAcionarFigura(AoAcionarFigura acao)
{
    m_aoAcionarFigura = std::move(acao);
    if (m_aoAcionarFigura)
        m_lblMensagem->setText(QStringLiteral(
            "Setas ou Tab escolhem um valor; Enter (ou duplo clique) mostra a sua composição."));
}

// The page and text indexes come from the view's signal and are checked against the model before
// use. Only a text with a valid cell reaches the handler, and it gets a copy of the text.
void TVisualizaRelatorio::acionaFigura(int pagina, int texto)
{
    if (!m_aoAcionarFigura || pagina < 0 || pagina >= quantidadePaginas() || texto < 0 ||
        texto >= m_modelo.paginas.at(pagina).textos.size())
        return;
    const reports::TextoPagina figura = m_modelo.paginas.at(pagina).textos.at(texto);
    if (figura.celula.valida())
        m_aoAcionarFigura(figura, this);
}

// The view counts pages from 0 and the toolbar counts them from 1; paginaAtual and irParaPagina
// convert between the two.
int TVisualizaRelatorio::paginaAtual() const
{
    return m_vista->paginaAtual() + 1;
}

void TVisualizaRelatorio::irParaPagina(int numero)
{
    m_vista->irParaPagina(numero - 1);
}

// The spin box's signal is blocked while its value is set, or it would navigate back through
// navega. At page 1 of 3, Primeira and Anterior are disabled while Próxima and Última stay
// enabled.
void TVisualizaRelatorio::atualizaPagina(int pagina)
{
    const int numero = pagina + 1;
    {
        const QSignalBlocker bloqueio(m_edPagina);
        m_edPagina->setValue(numero);
    }
    m_lblPagina->setText(quantidadePaginas() == 0
                             ? QStringLiteral("Nenhuma página")
                             : QStringLiteral("Página %1 de %2").arg(numero).arg(quantidadePaginas()));
    m_miniaturas->marcaPagina(pagina);
    findChild<QAction *>(QStringLiteral("actPrimeira"))->setEnabled(numero > 1);
    findChild<QAction *>(QStringLiteral("actAnterior"))->setEnabled(numero > 1);
    findChild<QAction *>(QStringLiteral("actProxima"))->setEnabled(numero < quantidadePaginas());
    findChild<QAction *>(QStringLiteral("actUltima"))->setEnabled(numero < quantidadePaginas());
}

// The view's fit modes are mapped to their markers, and the combo item whose data matches is
// selected. When nothing matches, the index is -1 and the combo is left blank, but the tooltip
// still gives the real percent.
void TVisualizaRelatorio::atualizaZoom()
{
    double valor = m_vista->escala();
    if (m_vista->modoZoom() == VistaPaginas::ModoZoom::LarguraPagina)
        valor = LarguraPagina;
    else if (m_vista->modoZoom() == VistaPaginas::ModoZoom::PaginaInteira)
        valor = PaginaInteira;
    int indice = -1;
    for (int i = 0; i < m_cbZoom->count(); ++i)
        if (qFuzzyCompare(m_cbZoom->itemData(i).toDouble(), valor))
            indice = i;
    m_cbZoom->setCurrentIndex(indice);
    m_cbZoom->setToolTip(QStringLiteral("Zoom: %1%").arg(qRound(m_vista->escala() * 100)));
}

void TVisualizaRelatorio::localizaProxima()
{
    localiza(+1);
}

void TVisualizaRelatorio::localizaAnterior()
{
    localiza(-1);
}

// A blank query only moves the focus to the search box. A query is searched once, on the first
// Enter or F3 after the text changes; later presses step through the hits kept from that search.
void TVisualizaRelatorio::localiza(int sentido)
{
    if (m_edLocalizar->text().trimmed().isEmpty()) {
        m_edLocalizar->setFocus();
        return;
    }
    if (!m_buscaFeita) {
        m_ocorrencias = LocalizaTexto(m_modelo, m_edLocalizar->text());
        m_buscaFeita = true;
        m_ocorrenciaAtual = -1;
    }
    const int n = int(m_ocorrencias.size());
    if (n == 0) {
        m_lblMensagem->setText(QStringLiteral("Texto não encontrado."));
        m_vista->defineOcorrencias({}, -1);
        return;
    }
    // Example: hits on pages 0, 0, 2, 2 and 3 with page 2 in sight give i = 2. Forwards starts at
    // hit 2, the first on page 2. Backwards gives j = 4 and starts at hit 3, the last on page 2.
    // If page 1 were in sight, i = j = 2 and backwards would start at hit 1, the last before it.
    // If the view is past every hit, i = n and forwards wraps to 0.
    if (m_ocorrenciaAtual < 0) {
        // A new search starts from the page in sight: forwards at its first hit, backwards at its last.
        const int pagina = m_vista->paginaAtual();
        int i = 0;
        while (i < n && m_ocorrencias.at(i).pagina < pagina)
            ++i;
        if (sentido > 0)
            m_ocorrenciaAtual = i % n;
        else {
            int j = i;
            while (j < n && m_ocorrencias.at(j).pagina == pagina)
                ++j;
            m_ocorrenciaAtual = (j - 1 + n) % n;
        }
    } else {
        // Wraps around: forward from the last hit goes to 0, and back from 0 goes to n - 1,
        // because adding n keeps the sum from going negative.
        m_ocorrenciaAtual = (m_ocorrenciaAtual + sentido + n) % n;
    }
    m_lblMensagem->setText(QStringLiteral("Ocorrência %1 de %2").arg(m_ocorrenciaAtual + 1).arg(n));
    m_vista->defineOcorrencias(m_ocorrencias, m_ocorrenciaAtual);
}

// Builds the list of 0-based pages to print from the dialog's choice. Ranges are clamped to 1..n,
// so "2-10" on 5 pages prints indexes 1 to 4. Selection prints every page.
void TVisualizaRelatorio::imprimeEm(QPrinter &impressora)
{
    QList<int> paginas;
    const int n = quantidadePaginas();
    switch (impressora.printRange()) {
    case QPrinter::PageRange:
        for (const QPageRanges::Range &r : impressora.pageRanges().toRangeList())
            for (int p = qMax(1, r.from); p <= qMin(n, r.to); ++p)
                paginas << p - 1;
        break;
    case QPrinter::CurrentPage:
        if (n > 0)
            paginas << paginaAtual() - 1;
        break;
    case QPrinter::AllPages:
    case QPrinter::Selection:
        for (int p = 0; p < n; ++p)
            paginas << p;
        break;
    }
    // The Erro is caught by executa, which shows it in a message box; nothing is printed.
    if (paginas.isEmpty())
        throw Erro(QStringLiteral("Nenhuma página do relatório está no intervalo escolhido."));
    // The page model holds its own margins: the printer's paper starts at its corner.
    impressora.setFullPage(true);
    reports::PintaModelo(m_modelo, impressora, paginas);
}

// Only the file name of the proposed PDF becomes the document's name, without its folder;
// "Relatorio.pdf" is used when there is none. The orientation follows the model.
void TVisualizaRelatorio::preparaImpressora(QPrinter &impressora) const
{
    const QString arquivo = QFileInfo(m_arquivoPdfProposto).fileName();
    impressora.setDocName(arquivo.isEmpty() ? QStringLiteral("Relatorio.pdf") : arquivo);
    impressora.setFullPage(true);
    impressora.setPageOrientation(m_modelo.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait);
}

// Looks for a line edit named "filename" inside the print dialog; when the dialog has none, the
// dialog's own proposal stays.
void TVisualizaRelatorio::propoeArquivoImpressao(QWidget &dialogoImpressao) const
{
    // The dialog proposes the document's name in the current folder; the preview's own folder and
    // name are what the user was offered everywhere else.
    if (m_arquivoPdfProposto.isEmpty())
        return;
    if (auto *arquivo = dialogoImpressao.findChild<QLineEdit *>(QStringLiteral("filename")))
        arquivo->setText(QDir::toNativeSeparators(m_arquivoPdfProposto));
}

void TVisualizaRelatorio::imprime()
{
    QPrinter impressora(QPrinter::HighResolution);
    preparaImpressora(impressora);
    if (!escolheImpressora(impressora))
        return;
    // Read after the dialog closes, because the user chooses there whether to print to a file.
    const bool paraArquivo = !impressora.outputFileName().isEmpty();
    // The footer names the file only when printing succeeded and a file was written.
    if (executa(QStringLiteral("Imprimir"), [&] { imprimeEm(impressora); }) && paraArquivo)
        m_lblMensagem->setText(
            QStringLiteral("Impresso em %1").arg(QDir::toNativeSeparators(impressora.outputFileName())));
}

bool TVisualizaRelatorio::escolheImpressora(QPrinter &impressora)
{
    QPrintDialog dialogo(&impressora, this);
    dialogo.setWindowTitle(QStringLiteral("Imprimir"));
    dialogo.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCurrentPage |
                       QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // The page range the dialog accepts is 1 to the number of pages.
    dialogo.setMinMax(1, quantidadePaginas());
    propoeArquivoImpressao(dialogo);
    return dialogo.exec() == QDialog::Accepted;
}

void TVisualizaRelatorio::salvaPdf()
{
    const QString arquivo = escolheArquivoPdf(m_arquivoPdfProposto);
    if (arquivo.isEmpty())
        return;
    // The PDF is written from the model itself, with the window's title passed along. Errors are
    // shown by executa, and the footer names the file only on success.
    if (executa(QStringLiteral("Salvar como PDF"),
                [&] { reports::GravaPdf(m_modelo, arquivo, windowTitle()); }))
        m_lblMensagem->setText(QStringLiteral("Salvo em %1").arg(QDir::toNativeSeparators(arquivo)));
}

// Keeps its own copy of the sheet and shows the action that was hidden until now.
void TVisualizaRelatorio::definePlanilha(const reports::FolhaPlanilha &folha, const QString &arquivoProposto)
{
    m_folha = folha;
    m_arquivoPlanilhaProposto = arquivoProposto;
    m_acPlanilha->setVisible(true);
}

void TVisualizaRelatorio::salvaPlanilha()
{
    const QString arquivo = escolheArquivoPlanilha(m_arquivoPlanilhaProposto);
    if (arquivo.isEmpty())
        return;
    // The sheet is written as a one-sheet list.
    if (executa(QStringLiteral("Salvar como planilha"), [&] { reports::GravaPlanilha({m_folha}, arquivo); }))
        m_lblMensagem->setText(QStringLiteral("Salvo em %1").arg(QDir::toNativeSeparators(arquivo)));
}

QString TVisualizaRelatorio::escolheArquivoPdf(const QString &proposto)
{
    return escolheArquivo(QStringLiteral("Salvar como PDF"), QStringLiteral("Arquivos PDF (*.pdf)"),
                          QStringLiteral("pdf"), proposto);
}

QString TVisualizaRelatorio::escolheArquivoPlanilha(const QString &proposto)
{
    return escolheArquivo(QStringLiteral("Salvar como planilha"), QStringLiteral("Planilhas (*.xlsx)"),
                          QStringLiteral("xlsx"), proposto);
}

// Returns an empty string when the dialog is cancelled or returns no file. The default suffix adds
// ".pdf" or ".xlsx" to a name typed without one.
QString TVisualizaRelatorio::escolheArquivo(const QString &titulo, const QString &filtro,
                                            const QString &sufixo, const QString &proposto)
{
    QFileDialog dialogo(this, titulo);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setNameFilters({filtro, QStringLiteral("Todos os arquivos (*)")});
    dialogo.selectNameFilter(filtro);
    dialogo.setDefaultSuffix(sufixo);
    dialogo.selectFile(proposto);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().constFirst();
}

void TVisualizaRelatorio::mostraErro(const QString &titulo, const QString &mensagem)
{
    controls::Avisa(this, titulo, mensagem);
}

// Runs one step under the busy cursor and turns an Erro or a std::exception into a message. Any
// other exception propagates. The inner block ends the cursor before the message box opens, and
// the return value tells the caller whether to report success.
bool TVisualizaRelatorio::executa(const QString &titulo, const std::function<void()> &passo)
{
    QString erro;
    {
        const CursorOcupado cursor;
        try {
            passo();
        } catch (const Erro &e) {
            erro = e.mensagem();
        } catch (const std::exception &e) {
            erro = QString::fromLocal8Bit(e.what());
        }
    }
    // The message only after the busy cursor is gone.
    if (erro.isEmpty())
        return true;
    mostraErro(titulo, erro);
    return false;
}

} // namespace lumedra::shell
