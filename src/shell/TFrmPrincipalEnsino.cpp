/*
 * Builds and runs the program's main window. The constructor assembles the menu, the teal top
 * panel, the side bar beside the MDI area, and the status bar. It fills a shared ContextoJanelas
 * with the data module, the signature action and two callbacks, so that child windows can post to
 * the status line and open the signature configuration. On first show, FormShow sets the caption
 * and fills the status panels from the entity record. "Demonstrativos" completes missing bank
 * accounts when needed, then replaces any open TFrmImprime with a fresh maximized one. The exit
 * button closes the active child before it closes the program.
 */
#include "TFrmPrincipalEnsino.h"

#include "Aparencia.h"
#include "ContasBancarias.h"
#include "Entidade.h"
#include "ExibeAjuda.h"
#include "Icones.h"
#include "Janelas.h"
#include "LayoutQuadros.h"
#include "Mensagens.h"
#include "TEvFocusColor.h"
#include "TFDefineAssina.h"
#include "TFrmConsultaContas.h"
#include "TFrmImprime.h"
#include "TFrmIndices.h"
#include "Tdm.h"
#include "TfrmAguardeVista.h"
#include "TfrmParamentros.h"
#include "funcoes.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QShortcut>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace lumedra::shell {

namespace {

// The teal painted behind both the top panel and the side bar.
const QColor corBase(0, 123, 123);
// The caption until FormShow runs, and the prefix that Legenda builds on.
const QString legendaInicial = QStringLiteral("Módulo de Ensino - {PCASP}");

// The flat buttons on the teal panels keep their white text and picture readable under the mouse
// and show where the keyboard is.
const QString estiloBotaoPlano =
    QStringLiteral("QToolButton { color: white; font: bold 8pt 'Tahoma'; background: transparent;"
                   " border: 1px solid transparent; border-radius: 3px; }"
                   "QToolButton:hover { background: rgb(0, 92, 92); border-color: rgb(150, 205, 205); }"
                   "QToolButton:pressed { background: rgb(0, 64, 64); }"
                   "QToolButton:focus { border: 1px dotted white; }");

// Creates a flat tool button owned by pai with the shared style and a pointing cursor; callers set
// its text, icon and size.
QToolButton *botaoPlano(QWidget *pai, const QString &nome)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(estiloBotaoPlano);
    return b;
}

// A status bar panel: its whole text where there is room (it asks for its text's width, never less
// than its design width); in a narrow window it is cut with "…" and never paints over the next
// one, the whole text in its tooltip.
class PainelStatus : public QLabel
{
public:
    // larguraPadrao is the design width. With zero, as for the message panel, sizeHint follows the
    // text alone.
    PainelStatus(int larguraPadrao, QWidget *pai) : QLabel(pai), m_larguraPadrao(larguraPadrao)
    {
        setFrameShape(QFrame::StyledPanel);
    }

    // Example: text 200 px wide, frame 1 px: 200 + 2 + 6 + 4 = 212; with a design width of 300 the
    // hint stays 300, with 150 it becomes 212.
    QSize sizeHint() const override
    {
        // A pixel or two more than the measured text: the painter rounds the glyphs' widths up.
        const int texto = fontMetrics().horizontalAdvance(text()) + 2 * frameWidth() + 2 * folga + 4;
        return {qMax(m_larguraPadrao, texto), QLabel::sizeHint().height()};
    }
    // The minimum is at most the width of "M…" plus frame and margins, so the layout may shrink a
    // panel to one letter and an ellipsis. A zero design width gives exactly that minimum.
    QSize minimumSizeHint() const override
    {
        const int minima =
            fontMetrics().horizontalAdvance(QStringLiteral("M…")) + 2 * frameWidth() + 2 * folga;
        return {qMin(m_larguraPadrao > 0 ? m_larguraPadrao : minima, minima),
                QLabel::minimumSizeHint().height()};
    }

protected:
    // Paints in place of QLabel: the frame first, then the text cut at the right edge of the
    // contents narrowed by folga on each side, in the alignment set by setAlignment.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        drawFrame(&p);
        const QRect area = contentsRect().adjusted(folga, 0, -folga, 0);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(area, alignment().toInt(), fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
    }

private:
    // Pixels kept free inside the frame on each side, counted both in the size hints and in the
    // painted area.
    static constexpr int folga = 3;
    int m_larguraPadrao;
};

} // namespace

// The context starts with the data module and the rest empty; the action and both callbacks are
// set below, before any child window is handed the context.
TFrmPrincipalEnsino::TFrmPrincipalEnsino(data::Tdm &tdm, QWidget *parent)
    : QMainWindow(parent), m_contexto{tdm, nullptr, {}, {}, {}}
{
    setObjectName(QStringLiteral("FrmPrincipalEnsino"));
    setWindowTitle(legendaInicial);

    // The menu caption keeps its leading blanks; the icon text carries neither the blanks nor the
    // "&".
    m_acDefineAssina = new QAction(QStringLiteral("     Configurar &Assinaturas"), this);
    m_acDefineAssina->setObjectName(QStringLiteral("AcDefineAssina"));
    m_acDefineAssina->setIconText(QStringLiteral("Configurar Assinaturas"));
    connect(m_acDefineAssina, &QAction::triggered, this, &TFrmPrincipalEnsino::AcDefineAssinaExecute);
    m_contexto.acDefineAssina = m_acDefineAssina;
    // Child windows given the context reach the status message and the signature dialog through
    // these lambdas without knowing this class.
    m_contexto.avisoStatus = [this](const QString &texto) {
        mostraAviso(texto);
    };
    m_contexto.defineAssinaturas = [this](const QString &codigo) {
        AbreDefineAssina(codigo);
    };

    // F1 opens the program's help in every window, the title bar's help button or not.
    controls::DefineAjuda([](QWidget *janela) { ExibeAjuda(QStringLiteral("::/velk8.htm"), janela); });

    EvFocusColor1 = new controls::TEvFocusColor(this);
    EvFocusColor1->setColor(controls::verdeDinheiro());
    EvFocusColor1->setChangeFont(false);

    montaMenu();
    // F10 takes the keyboard to the menu bar and opens its first menu; the arrows go on to
    // "Consulta", Enter chooses. The keyboard goes back where it was once an item has run.
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    // The previous focus is stored only when it is not already the menu bar, so a second F10 does
    // not replace the real widget with the bar itself.
    connect(f10, &QShortcut::activated, this, [this] {
        QMenuBar *barra = menuBar();
        if (barra->actions().isEmpty())
            return;
        if (QApplication::focusWidget() != barra)
            m_focoAntesDoMenu = QApplication::focusWidget();
        barra->setFocus(Qt::MenuBarFocusReason);
        barra->setActiveAction(barra->actions().constFirst());
    });
    // Focus goes back only while the bar still holds it. m_focoAntesDoMenu is a QPointer, so a
    // widget destroyed meanwhile reads as null and is skipped.
    connect(menuBar(), &QMenuBar::triggered, this, [this] {
        if (m_focoAntesDoMenu && menuBar()->hasFocus())
            m_focoAntesDoMenu->setFocus(Qt::OtherFocusReason);
    });
    // The top panel spans the full width, with a row beneath holding the fixed-width side bar and
    // the MDI area.
    auto *central = new QWidget(this);
    auto *coluna = new QVBoxLayout(central);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    coluna->addWidget(montaPainelSuperior());
    auto *linha = new QHBoxLayout;
    linha->setSpacing(0);
    linha->addWidget(montaBarraLateral());
    m_mdi = new QMdiArea(central);
    m_mdi->setObjectName(QStringLiteral("AreaMdi"));
    // Stretch 1 gives the MDI area all the width the 127-px side bar leaves.
    linha->addWidget(m_mdi, 1);
    coluna->addLayout(linha, 1);
    setCentralWidget(central);
    // Creates m_paineis and m_aviso; defineTextoPainel and mostraAviso dereference them, so
    // neither may run before this call.
    montaBarraStatus();
    resize(1024, 700);
}

TFrmPrincipalEnsino::~TFrmPrincipalEnsino() = default;

void TFrmPrincipalEnsino::montaMenu()
{
    // Each caption keeps its blanks; the letters after "&" reach it from the keyboard (Alt+F, Q, A; Alt+C).
    QMenu *config = menuBar()->addMenu(QStringLiteral("     Con&figurações e Parâmetros    "));
    config->setObjectName(QStringLiteral("Configuracoes1"));
    QAction *q2 = config->addAction(QStringLiteral("     Configuração para o &Quadro 2    "));
    q2->setObjectName(QStringLiteral("ConfiguraoparaoQuadro21"));
    connect(q2, &QAction::triggered, this, &TFrmPrincipalEnsino::ConfiguraoparaoQuadro21Click);
    config->addAction(m_acDefineAssina);
    // "Consulta" is an action placed straight on the bar, with no submenu.
    QAction *consulta = menuBar()->addAction(QStringLiteral("  &Consulta   "));
    consulta->setObjectName(QStringLiteral("ConsultaparaConferencia1"));
    // Opened once the menu bar has finished with the click or the key: run from inside it, the
    // dialog's loop would leave "Consulta" highlighted for as long as the dialog stays open.
    connect(consulta, &QAction::triggered, this, &TFrmPrincipalEnsino::ConsultaparaConferencia1Click,
            Qt::QueuedConnection);
    // Queued for the same reason as "Consulta"; unlike the other entries, it leaves the status
    // message as it is.
    QAction *indices = menuBar()->addAction(QStringLiteral("  Í&ndices da Educação   "));
    indices->setObjectName(QStringLiteral("IndicesEducacao1"));
    connect(
        indices, &QAction::triggered, this, [this] { AbreIndices(m_contexto, this); }, Qt::QueuedConnection);
}

QWidget *TFrmPrincipalEnsino::montaPainelSuperior()
{
    auto *pBase = new QWidget(this);
    pBase->setObjectName(QStringLiteral("PBase"));
    // 68 = the 60-px exit button plus the top and bottom margins of 4 each.
    pBase->setFixedHeight(68);
    pBase->setAutoFillBackground(true);
    QPalette p = pBase->palette();
    p.setColor(QPalette::Window, corBase);
    pBase->setPalette(p);
    auto *l = new QHBoxLayout(pBase);
    l->setContentsMargins(12, 4, 4, 4);
    auto *banner = new QLabel(QStringLiteral("Módulo de Ensino"), pBase);
    banner->setObjectName(QStringLiteral("Image1"));
    banner->setStyleSheet(QStringLiteral("color: white; font: bold 18pt;"));
    l->addWidget(banner, 1);
    QToolButton *sair = botaoPlano(pBase, QStringLiteral("SpeedButton1"));
    sair->setFixedSize(43, 60);
    sair->setIcon(IconeSair());
    sair->setIconSize(QSize(36, 36));
    sair->setToolTip(QStringLiteral("Sair"));
    // Ctrl+Q presses it as a click would: the list first, then the program.
    sair->setShortcut(QKeySequence::Quit);
    connect(sair, &QToolButton::clicked, this, &TFrmPrincipalEnsino::SpeedButton1Click);
    l->addWidget(sair, 0, Qt::AlignRight | Qt::AlignTop);
    return pBase;
}

QWidget *TFrmPrincipalEnsino::montaBarraLateral()
{
    auto *pMenu = new QWidget(this);
    pMenu->setObjectName(QStringLiteral("PMenu"));
    // The same width as the first status panel's design width.
    pMenu->setFixedWidth(127);
    pMenu->setAutoFillBackground(true);
    QPalette p = pMenu->palette();
    p.setColor(QPalette::Window, corBase);
    pMenu->setPalette(p);
    auto *l = new QVBoxLayout(pMenu);
    l->setContentsMargins(4, 4, 4, 0);
    l->setSpacing(0);
    auto *grupo = new QLabel(QStringLiteral("Ensino"), pMenu);
    grupo->setObjectName(QStringLiteral("Rz1"));
    grupo->setStyleSheet(
        QStringLiteral("background: white; color: black; font: bold 8pt 'Tahoma'; padding: 3px;"));
    l->addWidget(grupo);
    QToolButton *demonstrativos = botaoPlano(pMenu, QStringLiteral("SpeedButton9"));
    demonstrativos->setText(QStringLiteral("&Demonstrativos"));
    demonstrativos->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    demonstrativos->setIcon(IconeDemonstrativos());
    demonstrativos->setIconSize(QSize(48, 48));
    demonstrativos->setFixedSize(113, 88);
    connect(demonstrativos, &QToolButton::clicked, this, &TFrmPrincipalEnsino::SpeedButton9Click);
    l->addWidget(demonstrativos, 0, Qt::AlignHCenter);
    // The stretch pushes Panel5, an empty 37-px block, to the bottom of the bar.
    l->addStretch(1);
    auto *panel5 = new QWidget(pMenu);
    panel5->setObjectName(QStringLiteral("Panel5"));
    panel5->setFixedHeight(37);
    l->addWidget(panel5);
    return pMenu;
}

void TFrmPrincipalEnsino::montaBarraStatus()
{
    QStatusBar *barra = statusBar();
    barra->setObjectName(QStringLiteral("StatusBar1"));
    // Design widths feed each panel's sizeHint as a floor. Panel 1 receives the entity name, 2 the
    // user, 3 the version, and 4 a fixed name; panel 0 stays empty.
    const int larguras[5] = {127, 300, 150, 120, 50};
    const Qt::Alignment alinhamentos[5] = {Qt::AlignCenter, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignCenter,
                                           Qt::AlignLeft};
    for (int i = 0; i < 5; ++i) {
        m_paineis[i] = new PainelStatus(larguras[i], barra);
        m_paineis[i]->setObjectName(QStringLiteral("Panel%1").arg(i));
        m_paineis[i]->setAlignment(alinhamentos[i] | Qt::AlignVCenter);
        barra->addWidget(m_paineis[i]);
    }
    defineTextoPainel(2, QStringLiteral("Usuário: "));
    defineTextoPainel(4, QStringLiteral("Lumedra"));
    // A zero design width with stretch 1 lets the unframed message panel take whatever width is
    // left and elide its text inside it.
    m_aviso = new PainelStatus(0, barra);
    m_aviso->setObjectName(QStringLiteral("lblAviso"));
    m_aviso->setFrameShape(QFrame::NoFrame);
    barra->addWidget(m_aviso, 1);
}

// painel must be 0 to 4. updateGeometry is needed because sizeHint depends on the text; without it
// the layout would keep the old width. The tooltip holds the whole text when it is cut.
void TFrmPrincipalEnsino::defineTextoPainel(int painel, const QString &texto)
{
    m_paineis[painel]->setText(texto);
    m_paineis[painel]->setToolTip(texto);
    m_paineis[painel]->updateGeometry();
}

// An empty text clears the message panel.
void TFrmPrincipalEnsino::mostraAviso(const QString &texto)
{
    m_aviso->setText(texto);
    m_aviso->setToolTip(texto);
}

// If no "Lumedra2021" exists in the directory, versao is ignored and only the initial caption is
// returned.
QString TFrmPrincipalEnsino::Legenda(const QString &diretorioPrograma, const QString &versao)
{
    const QFileInfo exe(QDir(diretorioPrograma).filePath(QStringLiteral("Lumedra2021")));
    if (!exe.exists())
        return legendaInicial;
    const QDateTime quando = exe.lastModified();
    // The date follows the default locale's short format; the time is always 24-hour with seconds.
    const QString dataHora = QLocale().toString(quando.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                             quando.time().toString(QStringLiteral("HH:mm:ss"));
    return legendaInicial + QStringLiteral(" - Atualizado dia ") + dataHora + QStringLiteral(" - Versão : ") +
           versao;
}

// m_mostrada limits FormShow to the first show; later shows, such as a restore from minimized,
// read nothing again.
void TFrmPrincipalEnsino::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_mostrada) {
        m_mostrada = true;
        FormShow();
    }
}

void TFrmPrincipalEnsino::FormShow()
{
    setWindowTitle(Legenda(QCoreApplication::applicationDirPath(), funcoes::VersaoExe()));
    // mexer stays empty unless the entity read inside the guarded block completes; panel 1 then
    // keeps its old text.
    QString mexer;
    controls::ExecutaAcao(this, QStringLiteral("Não foi possível ler o cadastro da entidade (CADCLI)."), [&] {
        const reports::DadosEntidade entidade = reports::CarregaEntidade(m_contexto.tdm.Conexao());
        defineTextoPainel(1, entidade.CLNT1);
        mexer = entidade.MEXER;
    });
    // The user and version panels are filled outside the guarded block, so they do not depend on
    // the entity read.
    defineTextoPainel(2, QStringLiteral("Usuário: ") + m_contexto.tdm.getVELK_Usuario());
    defineTextoPainel(3, QStringLiteral("Versão: ") + funcoes::VersaoExe());
    m_contexto.versaoPlanilha = reports::VersaoPlanilha(mexer);
    // The keyboard starts on "&Demonstrativos" (Enter opens the list), never on the exit button.
    if (auto *demonstrativos = findChild<QToolButton *>(QStringLiteral("SpeedButton9")))
        demonstrativos->setFocus(Qt::OtherFocusReason);
}

// Returns the first subwindow holding a TFrmImprime; abreLista keeps at most one.
TFrmImprime *TFrmPrincipalEnsino::listaAberta() const
{
    for (QMdiSubWindow *sub : m_mdi->subWindowList()) {
        if (auto *lista = qobject_cast<TFrmImprime *>(sub->widget()))
            return lista;
    }
    return nullptr;
}

void TFrmPrincipalEnsino::SpeedButton9Click()
{
    mostraAviso({}); // a refusal told before belongs to the last action, not to this one
    controls::ExecutaAcao(this, QStringLiteral("Não foi possível abrir a relação de quadros."), [this] {
        const QSqlDatabase db = m_contexto.tdm.Conexao();
        // The wait window appears only when the journal has lines without a bank account;
        // otherwise the list opens straight away.
        if (tools::ContaLinhasSemContaBancaria(db) > 0) {
            controls::TfrmAguardeVista aguarde;
            aguarde.show();
            try {
                // Any other database error is rethrown to ExecutaAcao, which reports it, and the
                // list is not opened.
                tools::ACERTA_CONTAS_BANCARIA(db);
            } catch (const data::ErroBanco &e) {
                // A closed year's database is often read-only: its statements still print, from
                // the journal as it is.
                if (e.causa() != data::CausaBanco::SomenteLeitura)
                    throw;
                // Closed before the message box so the wait window does not cover it.
                aguarde.close();
                controls::Avisa(
                    this, controls::TituloAplicacao(),
                    QStringLiteral("A base de dados é somente leitura: as contas bancárias que faltam "
                                   "no diário não puderam ser completadas, e os demonstrativos usam "
                                   "o diário como está."));
            }
        }
        abreLista();
    });
}

void TFrmPrincipalEnsino::abreLista()
{
    // The active visible child is closed whatever its kind, not only a list.
    if (QMdiSubWindow *ativa = m_mdi->activeSubWindow(); ativa && ativa->isVisible()) {
        ativa->close();
    }
    // A list that is not the active child (never the case from the bar, but after focus games)
    // goes too: there is only ever one.
    for (QMdiSubWindow *sub : m_mdi->subWindowList()) {
        if (qobject_cast<TFrmImprime *>(sub->widget()))
            delete sub;
    }
    // Repaints are held while the new child is added and maximized, so no intermediate layout is
    // drawn.
    setUpdatesEnabled(false);
    auto *lista = new TFrmImprime(m_contexto);
    QMdiSubWindow *sub = m_mdi->addSubWindow(lista);
    // Closing the list later, from its frame or the exit button, frees the subwindow and its
    // TFrmImprime.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->showMaximized();
    // Focus lands on the list so arrows and Enter work at once.
    lista->lista()->setFocus();
    setUpdatesEnabled(true);
}

void TFrmPrincipalEnsino::SpeedButton1Click()
{
    // With a list open, the first press closes the list and the second closes the program.
    if (QMdiSubWindow *ativa = m_mdi->activeSubWindow(); ativa && ativa->isVisible()) {
        ativa->close();
        delete ativa;
        return;
    }
    close();
}

// Clears the old status message, then runs the Quadro 2 parameters dialog modally inside the error
// guard.
void TFrmPrincipalEnsino::ConfiguraoparaoQuadro21Click()
{
    mostraAviso({});
    controls::ExecutaAcao(this, QStringLiteral("Não foi possível abrir a configuração do Quadro 2."), [this] {
        tools::TfrmParamentros dialogo(this);
        dialogo.exec();
    });
}

void TFrmPrincipalEnsino::AcDefineAssinaExecute()
{
    AbreDefineAssina(QStringLiteral("0"));
}

void TFrmPrincipalEnsino::AbreDefineAssina(const QString &codigoEntidade)
{
    mostraAviso({});
    // codigoEntidade is captured by reference; this holds only because the dialog runs and exec
    // returns within this call.
    controls::ExecutaAcao(this, QStringLiteral("Não foi possível abrir a configuração de assinaturas."),
                          [this, &codigoEntidade] {
                              signatures::TFDefineAssina dialogo(m_contexto.tdm, this);
                              dialogo.defineEntidadeInicial(codigoEntidade);
                              dialogo.exec();
                          });
}

// Reached through the queued connection made in montaMenu, so the bar has finished its highlight
// before the modal loop starts.
void TFrmPrincipalEnsino::ConsultaparaConferencia1Click()
{
    mostraAviso({});
    controls::ExecutaAcao(this, QStringLiteral("Não foi possível abrir a consulta."), [this] {
        tools::TFrmConsultaContas dialogo(m_contexto.tdm, this);
        dialogo.exec();
    });
}

} // namespace lumedra::shell
