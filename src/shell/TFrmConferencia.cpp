/*
 * Builds the journal conference window. For a period, a statements::Conferencia reads the groups
 * of journal lines that no statement counts, and each group is shown as a top-level entry with its
 * count and amount; its lines are read when it is opened. The constructor reads the period it is
 * given. Conferir rereads from the date fields under the wait window; after a refused or failed
 * reread, the fields are restored to the period still on screen. m_conferencia holds the last
 * successful read, and carrega asks it for a group's lines by the index stored on the entry.
 */
#include "TFrmConferencia.h"

#include "ColunasDiario.h"
#include "Entidade.h"
#include "Erro.h"
#include "Mensagens.h"
#include "TEvDateEdit.h"
#include "TfrmAguardeVista.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumedra::shell {

namespace {

// Heads the window title, the validation warning and, through JanelaArvore, the error boxes.
const QString kTitulo = QStringLiteral("Conferência do diário");

enum Coluna
{
    ColGrupo,
    ColQuantidade,
    ColValor,
    ColDiario
};

constexpr int PapelGrupo = Qt::UserRole + 1; // the group's index in the conference

} // namespace

// Keeps only the connection's name; each read looks the connection up again by name through
// QSqlDatabase::database, without opening it.
TFrmConferencia::TFrmConferencia(const QSqlDatabase &conexao, const QDate &inicio, const QDate &fim,
                                 QWidget *parent)
    : JanelaArvore(kTitulo, parent), m_conexao(conexao.connectionName())
{
    setObjectName(QStringLiteral("FrmConferencia"));
    setWindowTitle(kTitulo);

    auto *l = new QVBoxLayout(this);
    l->addWidget(faixa(QStringLiteral("Lançamentos do diário que nenhum demonstrativo conta, mas que se "
                                      "esperaria num demonstrativo da educação")));

    auto *periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Período:"), this));
    m_inicio = new controls::TEvDateEdit(this);
    m_inicio->setObjectName(QStringLiteral("evInicio"));
    m_fim = new controls::TEvDateEdit(this);
    m_fim->setObjectName(QStringLiteral("evFim"));
    m_inicio->setDateValue(inicio);
    m_fim->setDateValue(fim);
    periodo->addWidget(m_inicio);
    periodo->addWidget(new QLabel(QStringLiteral("até"), this));
    periodo->addWidget(m_fim);
    auto *conferir = new QPushButton(QStringLiteral("C&onferir"), this);
    conferir->setObjectName(QStringLiteral("btnConferir"));
    conferir->setAutoDefault(false);
    connect(conferir, &QPushButton::clicked, this, &TFrmConferencia::confere);
    periodo->addWidget(conferir);
    periodo->addStretch(1);
    l->addLayout(periodo);

    arvore()->setObjectName(QStringLiteral("arvoreConferencia"));
    arvore()->setHeaderLabels(
        QStringList{QStringLiteral("Grupo"), QStringLiteral("Quantidade"), QStringLiteral("Valor")} +
        ColunasDiario());
    l->addWidget(arvore(), 1);

    // What the selected group is and why no statement counts it.
    m_explicacao = new QLabel(this);
    m_explicacao->setObjectName(QStringLiteral("lblExplicacao"));
    m_explicacao->setWordWrap(true);
    l->addWidget(m_explicacao);
    // Any entry, a group or one of its lines, climbs to its top-level group and shows that group's
    // explanation, which le set as the tooltip.
    connect(arvore(), &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        while (item && item->parent())
            item = item->parent();
        m_explicacao->setText(item ? item->toolTip(ColGrupo) : QString());
    });
    l->addLayout(botoes());

    // The first read runs outside sobEspera, so a failure throws out of the constructor, and
    // AbreConferencia reports it.
    le(inicio, fim);
}

TFrmConferencia::~TFrmConferencia() = default;

void TFrmConferencia::le(const QDate &inicio, const QDate &fim)
{
    // Read before the tree is cleared: a failed read leaves the previous period on screen.
    auto conferencia =
        std::make_unique<statements::Conferencia>(QSqlDatabase::database(m_conexao, false), inicio, fim);
    // The conference, the period read and the tree change together after the read succeeds, so
    // m_lidoDe and m_lidoAte describe what is on screen.
    m_conferencia = std::move(conferencia);
    m_lidoDe = inicio;
    m_lidoAte = fim;
    QTreeWidget *a = arvore();
    a->clear();
    const QList<statements::GrupoConferencia> &grupos = m_conferencia->grupos();
    for (int i = 0; i < grupos.size(); ++i) {
        const statements::GrupoConferencia &g = grupos.at(i);
        auto *item = new QTreeWidgetItem(a);
        item->setText(ColGrupo, g.titulo);
        item->setToolTip(ColGrupo, g.explicacao);
        item->setText(ColQuantidade, QString::number(g.quantidade));
        item->setTextAlignment(ColQuantidade, Qt::AlignRight | Qt::AlignVCenter);
        DefineQuantia(item, ColValor, double(g.centavos) / 100.0);
        // The index into grupos(), which carrega passes to linhas().
        item->setData(ColGrupo, PapelGrupo, i);
        // A group with no lines is not marked, so it is never read.
        if (g.quantidade > 0)
            aLer(item);
    }
    ajustaColunas();
}

// Returns whether the period was read. A null date, or a start after the end, is refused with a
// warning before any read.
bool TFrmConferencia::confere()
{
    const QDate de = m_inicio->DateValue();
    const QDate ate = m_fim->DateValue();
    bool lido = false;
    if (de.isNull() || ate.isNull() || de > ate)
        controls::Avisa(this, kTitulo, QStringLiteral("Informe um período válido."));
    else
        lido = sobEspera(QStringLiteral("Conferindo o diário..."),
                         QStringLiteral("Não foi possível conferir o diário."),
                         [this, de, ate](controls::TfrmAguardeVista &) { le(de, ate); });
    if (!lido) {
        // The list on screen is still the last period read: the fields say which one.
        m_inicio->setDateValue(m_lidoDe);
        m_fim->setDateValue(m_lidoAte);
    }
    return lido;
}

void TFrmConferencia::carrega(QTreeWidgetItem *grupo)
{
    QHash<QString, int> vistos;
    for (const statements::LinhaDiario &l :
         m_conferencia->linhas(grupo->data(ColGrupo, PapelGrupo).toInt())) {
        auto *linha = new QTreeWidgetItem(grupo);
        // Repeated labels get occurrence numbers 1, 2, … counted from each group's first line.
        linha->setText(ColGrupo, RotuloLancamento(l, ++vistos[RotuloLancamento(l)]));
        DefineQuantia(linha, ColValor, double(l.centavos) / 100.0);
        PreencheLinhaDiario(linha, l, ColDiario);
    }
}

QString TFrmConferencia::nomeArquivo() const
{
    // Uses the field dates, which match the tree because confere restores them after a failure; a
    // whole year gives Conferencia_<ano>0101_a_<ano>1231.
    return QStringLiteral("Conferencia_%1_a_%2")
        .arg(m_inicio->DateValue().toString(QStringLiteral("yyyyMMdd")),
             m_fim->DateValue().toString(QStringLiteral("yyyyMMdd")));
}

TFrmConferencia *AbreConferencia(const QSqlDatabase &conexao, QWidget *pai)
{
    TFrmConferencia *janela = nullptr;
    controls::ExecutaAcao(pai, QStringLiteral("Não foi possível abrir a conferência do diário."), [&] {
        controls::TfrmAguardeVista aguarde(pai);
        aguarde.show();
        aguarde.defineProgresso(QStringLiteral("Conferindo o diário..."), 0, 0);
        // The exercise year: the list that opens the window has no period of its own.
        const int ano = reports::CarregaEntidade(conexao).MEXER.trimmed().toInt();
        if (ano <= 0)
            throw Erro(QStringLiteral("O ano do exercício não está no cadastro da entidade."));
        // The whole exercise year, 1 January to 31 December of that year.
        janela = new TFrmConferencia(conexao, QDate(ano, 1, 1), QDate(ano, 12, 31), pai);
    });
    // Null when the read or the check threw; the error was already reported by ExecutaAcao.
    if (janela)
        MostraNaFrente(janela);
    return janela;
}

} // namespace lumedra::shell
