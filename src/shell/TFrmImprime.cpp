#include "TFrmImprime.h"

#include "ExibeAjuda.h"
#include "Icones.h"
#include "Mensagens.h"
#include "TFrmConferencia.h"
#include "TFrmIndices.h"
#include "TFrmQuadro.h"
#include "Tdm.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace lumedra::shell {

namespace {

struct LinhaLista
{
    const char *numero;
    const char *quadro; // the window it opens
    QString titulo;
    QString demonstrativo;
};

// The last two rows are numbered 07 and 08 on the list while they open Quadros 8 and 9.
const LinhaLista linhas[] = {
    {"01", "1", QStringLiteral("QUADRO 1"), QStringLiteral("RECEITAS DE IMPOSTOS")},
    {"02", "2", QStringLiteral("QUADRO 2"), QStringLiteral("RECEITAS VINCULADAS")},
    {"03", "3", QStringLiteral("QUADRO 3"), QStringLiteral("DESPESAS ORÇAMENTÁRIAS")},
    {"04", "4", QStringLiteral("QUADRO 4"), QStringLiteral("MOVIMENTAÇÃO FINANCEIRA DA EDUCAÇÃO")},
    {"05", "5", QStringLiteral("QUADRO 5"), QStringLiteral("APLICAÇÕES COM RECURSOS DO FUNDEB")},
    {"05.1", "5.1", QStringLiteral("QUADRO 5.1"), QStringLiteral("DESPESAS COM RECURSOS DO FUNDEF")},
    {"06", "6", QStringLiteral("QUADRO 6"), QStringLiteral("APLICAÇÕES COM RECURSOS PRÓPRIOS")},
    {"07", "8", QStringLiteral("QUADRO 7"), QStringLiteral("CÁLCULO ESTIMADO DO REPASSE DECENDIAL")},
    {"08", "9", QStringLiteral("QUADRO 8"), QStringLiteral("RESUMO DA APLICAÇÃO EM EDUCAÇÃO")},
};

} // namespace

TFrmImprime::TFrmImprime(const ContextoJanelas &contexto, QWidget *parent)
    : QWidget(parent), m_contexto(contexto)
{
    setObjectName(QStringLiteral("FrmImprime"));
    setWindowTitle(QStringLiteral("Relação de Quadros do Ensino"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_lista = new QTreeWidget(this);
    m_lista->setObjectName(QStringLiteral("ListView1"));
    m_lista->setColumnCount(3);
    m_lista->setHeaderLabels(
        {QStringLiteral("Nº"), QStringLiteral("QUADRO"), QStringLiteral("DEMONSTRATIVO")});
    m_lista->setRootIsDecorated(false);
    m_lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lista->setFont(QFont(QStringLiteral("Bookman Old Style"), 10));
    const QIcon icone = IconeQuadro();
    for (const LinhaLista &l : linhas) {
        auto *item = new QTreeWidgetItem(m_lista, {QString::fromLatin1(l.numero), l.titulo, l.demonstrativo});
        item->setData(0, Qt::UserRole, QString::fromLatin1(l.quadro));
        item->setCheckState(0, Qt::Unchecked);
        item->setIcon(2, icone);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    // The first row is current, so the keyboard (Enter) works on the list at once.
    m_lista->setCurrentItem(m_lista->topLevelItem(0));
    // The design widths, wider where the font installed here needs it ("QUADRO 5.1" whole, the
    // check box beside "05.1").
    const int larguras[3] = {60, 90, 520};
    for (int c = 0; c < 3; ++c) {
        m_lista->resizeColumnToContents(c);
        m_lista->setColumnWidth(c, qMax(larguras[c], m_lista->columnWidth(c) + 12));
    }
    connect(m_lista, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { ListView1Click(item); });
    // Enter on a row does what a click does, so the list also works from the keyboard.
    connect(m_lista, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { ListView1Click(item); });

    auto *panel1 = new QWidget(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    auto *rodape = new QHBoxLayout(panel1);
    auto *link = new QLabel(panel1);
    link->setObjectName(QStringLiteral("RzURLLabel1"));
    link->setText(
        QStringLiteral("<a href=\"%1\" style=\"color:blue\">Clique aqui para fazer download da Planilha "
                       "disponibilizada no site da AUDESP [Demonstrativo do Ensino - 2021]</a>")
            .arg(EnderecoPlanilha()));
    link->setTextFormat(Qt::RichText);
    // In a narrow window the link wraps, and the buttons beside it stay in sight.
    link->setWordWrap(true);
    link->setMinimumWidth(120);
    link->setCursor(Qt::PointingHandCursor);
    connect(link, &QLabel::linkActivated, this, &TFrmImprime::abreEndereco);
    rodape->addWidget(link, 1);
    // What no statement counts, next to the statements: the accountant checks it before signing them.
    auto *conferencia = new QPushButton(QStringLiteral("Confe&rência do diário"), panel1);
    conferencia->setObjectName(QStringLiteral("btnConferencia"));
    conferencia->setToolTip(
        QStringLiteral("Lançamentos do exercício que nenhum demonstrativo conta, por grupo, com os valores"));
    connect(conferencia, &QPushButton::clicked, this, &TFrmImprime::abreConferencia);
    rodape->addWidget(conferencia);
    // The legal minimums month by month, from the same statements.
    auto *indices = new QPushButton(QStringLiteral("Índ&ices da educação"), panel1);
    indices->setObjectName(QStringLiteral("btnIndices"));
    indices->setToolTip(
        QStringLiteral("Os mínimos legais da educação em cada fim de mês, em gráficos e tabela"));
    connect(indices, &QPushButton::clicked, this, [this] { AbreIndices(m_contexto, this); });
    rodape->addWidget(indices);
    auto *ajuda = new QToolButton(panel1);
    ajuda->setObjectName(QStringLiteral("spHelp"));
    ajuda->setAutoRaise(true);
    ajuda->setIcon(IconeAjuda());
    ajuda->setIconSize(QSize(24, 24));
    ajuda->setToolTip(QStringLiteral("Ajuda"));
    connect(ajuda, &QToolButton::clicked, this, &TFrmImprime::spHelpClick);
    rodape->addWidget(ajuda);

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_lista, 1);
    l->addWidget(panel1);
}

QString TFrmImprime::EnderecoPlanilha()
{
    return QStringLiteral("https://www.tce.sp.gov.br/audesp/documentacao/demonstrativo-ensino-2021");
}

void TFrmImprime::ListView1Click(QTreeWidgetItem *item)
{
    if (!item)
        return;
    item->setCheckState(0, Qt::Checked);
    const QString quadro = item->data(0, Qt::UserRole).toString();
    TFrmQuadro janela(quadro, m_contexto, this);
    janela.exec();
}

QWidget *TFrmImprime::abreConferencia()
{
    return AbreConferencia(m_contexto.tdm.Conexao(), this);
}

void TFrmImprime::abreEndereco(const QString &endereco)
{
    if (QDesktopServices::openUrl(QUrl(endereco)))
        return;
    // No browser answered (none installed, or no desktop session): the address, to copy by hand.
    controls::Avisa(
        this, controls::TituloAplicacao(),
        QStringLiteral("Não foi possível abrir o navegador. Endereço da planilha:\n%1").arg(endereco));
}

void TFrmImprime::spHelpClick()
{
    ExibeAjuda(QStringLiteral("::/velk8.htm"), this);
}

} // namespace lumedra::shell
