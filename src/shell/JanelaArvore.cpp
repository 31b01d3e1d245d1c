/*
 * A window for trees whose entries are read on demand. aLer marks an entry with PapelALer and
 * gives it an expand indicator. Expanding a marked entry, or abreTudo, calls le, which runs
 * carrega to add the children and then clears the mark. Reads run inside sobEspera, which shows a
 * waiting dialog and turns an Erro into an error box. Saving reads every pending entry first,
 * breadth first, writes through ExportaArvore, then shows the whole tree expanded.
 */
#include "JanelaArvore.h"

#include "Erro.h"
#include "ExportaArvore.h"
#include "Mensagens.h"
#include "TfrmAguardeVista.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTreeWidget>

namespace lumedra::shell {

namespace {

// Kept on column 0. It is a different role from PapelQuantia (Qt::UserRole + 100), so the two
// never share one role on a cell.
constexpr int PapelALer = Qt::UserRole + 50; // true until the entry's children are read

bool pendente(const QTreeWidgetItem *item)
{
    // An unset role reads as false, so entries never passed to aLer count as already read.
    return item->data(0, PapelALer).toBool();
}

} // namespace

JanelaArvore::JanelaArvore(const QString &titulo, QWidget *parent)
    : QWidget(parent, Qt::Window), m_titulo(titulo)
{
    // The window deletes itself on close.
    setAttribute(Qt::WA_DeleteOnClose);
    m_arvore = new QTreeWidget(this);
    m_arvore->setUniformRowHeights(true);
    m_arvore->setAlternatingRowColors(true);
    // itemExpanded fires on every expansion, and the pending check makes carrega run once per
    // entry. A failed read has already shown its box inside sobEspera.
    connect(m_arvore, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        if (pendente(item))
            abre(item);
    });
}

void JanelaArvore::aLer(QTreeWidgetItem *item)
{
    item->setData(0, PapelALer, true);
    // Shows the arrow before any children exist; without it the user could not expand the entry to
    // trigger the read.
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

QLabel *JanelaArvore::faixa(const QString &texto)
{
    auto *l = new QLabel(texto, this);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setStyleSheet(
        QStringLiteral("background: rgb(0, 127, 127); color: white; font: bold 9pt 'Tahoma'; padding: 4px;"));
    return l;
}

QHBoxLayout *JanelaArvore::botoes()
{
    auto *linha = new QHBoxLayout;
    linha->addStretch(1);
    const auto botao = [this, linha](const QString &nome, const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(nome);
        // With auto-default off, Enter does not press a save button.
        b->setAutoDefault(false);
        linha->addWidget(b);
        return b;
    };
    connect(botao(QStringLiteral("btnSalvaCsv"), QStringLiteral("Salvar &CSV")), &QPushButton::clicked, this,
            [this] { salvaComo(false); });
    connect(botao(QStringLiteral("btnSalvaPlanilha"), QStringLiteral("Salvar &planilha")),
            &QPushButton::clicked, this, [this] { salvaComo(true); });
    QPushButton *fechar = botao(QStringLiteral("btnFechar"), QStringLiteral("&Fechar"));
    // Escape presses Fechar, which closes the window.
    fechar->setShortcut(Qt::Key_Escape);
    connect(fechar, &QPushButton::clicked, this, &QWidget::close);
    return linha;
}

bool JanelaArvore::sobEspera(const QString &mensagem, const QString &oQueFalhou,
                             const std::function<void(controls::TfrmAguardeVista &)> &leitura)
{
    // Holds the error message so the box is shown only after the waiting dialog's scope has ended.
    QString falha;
    {
        // Closed (and the cursor given back) before any box shows.
        controls::TfrmAguardeVista aguarde(this);
        aguarde.show();
        aguarde.defineProgresso(mensagem, 0, 0);
        // Only lumedra::Erro is caught; any other exception leaves the function after the waiting
        // dialog is destroyed.
        try {
            leitura(aguarde);
        } catch (const Erro &e) {
            falha = e.mensagem();
        }
    }
    if (falha.isEmpty())
        return true;
    controls::MostraErro(this, m_titulo, oQueFalhou, falha);
    return false;
}

void JanelaArvore::le(QTreeWidgetItem *item)
{
    // Children are added first. If carrega throws, the mark and the indicator stay, so the next
    // expansion tries again.
    carrega(item);
    item->setData(0, PapelALer, false);
    // An entry whose read added no children loses its arrow.
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void JanelaArvore::ajustaColunas()
{
    // Every column as wide as what it holds, so no amount is cut; the captions' column within
    // reason, its longest texts in the tooltip and the rule line below.
    for (int c = 0; c < m_arvore->columnCount(); ++c) {
        // Each column is sized to its content and then capped at 520 px.
        m_arvore->resizeColumnToContents(c);
        // A long rule goes on in its tooltip and under the tree, not across the screen.
        m_arvore->setColumnWidth(c, qMin(m_arvore->columnWidth(c), 520));
    }
    // Column 0 is kept between 280 and 440 px: content of 100 px becomes 280, and 600 px (already
    // cut to 520) becomes 440.
    m_arvore->setColumnWidth(0, qBound(280, m_arvore->columnWidth(0), 440));
}

QString JanelaArvore::emLeitura(const QTreeWidgetItem *item) const
{
    // The entry's trimmed caption in quotes, used in the progress text.
    return QStringLiteral("\"%1\"").arg(item->text(0).trimmed());
}

bool JanelaArvore::abre(QTreeWidgetItem *item)
{
    if (!pendente(item))
        return true;
    // The guard resizes the columns on every exit, success or error, because new children may have
    // been added.
    const auto colunasAjustadas = qScopeGuard([this] { ajustaColunas(); });
    return sobEspera(QStringLiteral("Lendo %1").arg(emLeitura(item)),
                     QStringLiteral("Não foi possível ler \"%1\".").arg(item->text(0).trimmed()),
                     [this, item](controls::TfrmAguardeVista &) { le(item); });
}

bool JanelaArvore::abreTudo()
{
    return sobEspera(QStringLiteral("Lendo..."), QStringLiteral("Não foi possível ler todas as partes."),
                     [this](controls::TfrmAguardeVista &aguarde) {
                         // Level by level: each entry read adds the next level's entries.
                         QList<QTreeWidgetItem *> fila;
                         for (int i = 0; i < m_arvore->topLevelItemCount(); ++i)
                             fila.append(m_arvore->topLevelItem(i));
                         int lidos = 0;
                         // A FIFO queue gives breadth-first order. Children added by le are queued
                         // afterwards, so pending entries at every depth are read when reached.
                         while (!fila.isEmpty()) {
                             QTreeWidgetItem *item = fila.takeFirst();
                             if (pendente(item)) {
                                 aguarde.defineProgresso(
                                     QStringLiteral("Lendo (%1) %2").arg(++lidos).arg(emLeitura(item)), 0, 0);
                                 le(item);
                             }
                             for (int i = 0; i < item->childCount(); ++i)
                                 fila.append(item->child(i));
                         }
                     });
}

bool JanelaArvore::salva(const QString &arquivo)
{
    // If any read failed, its box has already shown and nothing is written.
    if (!abreTudo())
        return false;
    return controls::ExecutaAcao(this, QStringLiteral("Não foi possível salvar %1.").arg(arquivo),
                                 [&] { GravaTabela(TabelaDaArvore(*m_arvore, nomeFolha()), arquivo); });
}

bool JanelaArvore::mostraTudo()
{
    if (!abreTudo())
        return false;
    m_arvore->expandAll();
    ajustaColunas(); // the widths count only the entries in sight
    return true;
}

void JanelaArvore::salvaComo(bool planilha)
{
    const QString arquivo = EscolheArquivoTabela(this, nomeArquivo(), planilha);
    // A cancelled dialog or a failed save returns without the confirmation message.
    if (arquivo.isEmpty() || !salva(arquivo))
        return;
    // mostraTudo runs abreTudo again; by now nothing is pending, so it only walks the tree and
    // then expands it.
    mostraTudo(); // what was saved, on screen
    controls::Informa(this, m_titulo,
                      QStringLiteral("%1 salva em %2.")
                          .arg(planilha ? QStringLiteral("Planilha") : QStringLiteral("Planilha CSV"),
                               QDir::toNativeSeparators(arquivo)));
}

void MostraNaFrente(QWidget *janela)
{
    // Most of the screen it opens on, centred: the tree has many columns.
    if (const QScreen *tela = janela->parentWidget() ? janela->parentWidget()->screen() : janela->screen()) {
        const QRect area = tela->availableGeometry();
        // The window takes 90% of the available area, and its centre is moved onto the area's
        // centre.
        janela->resize(area.size() * 0.9);
        janela->move(area.center() - janela->rect().center());
    }
    // Shows the window, raises it and gives it focus, so it comes to the front even if it was
    // already open.
    janela->show();
    janela->raise();
    janela->activateWindow();
}

} // namespace lumedra::shell
