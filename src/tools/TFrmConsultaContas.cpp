/*
 * Builds the account consultation dialog, runs the search and saves the result. The constructor
 * places the filter fields on a top panel by fixed geometry. It wraps ModeloConsulta in a
 * QSortFilterProxyModel that sorts on PapelOrdenacao, and stacks the panel, grid, total and status
 * bar in a vertical layout. BitBtn1Click reads the fields through filtro(), calls ConsultaContas
 * on the data module's connection and hands the result to the model; mostraTotal then refreshes
 * the total and the CSV button. SalvaCsv rebuilds the result in the proxy's row order before
 * writing it. An event filter on each field moves the focus on Enter, Down and Up.
 */
#include "TFrmConsultaContas.h"

#include "ArquivoSaida.h"
#include "Janelas.h"
#include "Mensagens.h"
#include "ModeloConsulta.h"
#include "TEvDateEdit.h"
#include "Tdm.h"
#include "TfrmAguardeVista.h"

#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace lumedra::tools {

namespace {

const QString kTitulo = QStringLiteral("Consulta Contas do Plano de Contas");

// Each label is 120 by 14 px at the given point; azul turns its text blue through the palette.
QLabel *criaRotulo(QWidget *pai, const QString &texto, int x, int y, bool azul)
{
    auto *r = new QLabel(texto, pai);
    r->setGeometry(x, y, 120, 14);
    if (azul) {
        QPalette p = r->palette();
        p.setColor(QPalette::WindowText, Qt::blue);
        r->setPalette(p);
    }
    return r;
}

} // namespace

TFrmConsultaContas::TFrmConsultaContas(data::Tdm &tdm, QWidget *parent)
    : QDialog(parent, controls::FlagsDialogo(true, false)), m_tdm(tdm)
{
    setObjectName(QStringLiteral("FrmConsultaContas"));
    setWindowTitle(kTitulo);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    resize(909, 439);

    // Top panel: two rows of filter fields, in tab order.
    m_topo = new QWidget(this);
    m_topo->setObjectName(QStringLiteral("Panel1"));
    m_topo->setFixedHeight(100);
    m_topo->setMinimumWidth(760);
    // criaCampo parents the label and the field to m_topo, so the panel has to exist before the
    // first call.
    edConta = criaCampo(QStringLiteral("edConta"), QStringLiteral("Conta (Balco)"), 8, 8, 120);
    edCatec = criaCampo(QStringLiteral("edCatec"), QStringLiteral("Categoria (Catec)"), 136, 8, 100);
    evDtINI = new controls::TEvDateEdit(m_topo);
    evDtINI->setObjectName(QStringLiteral("evDtINI"));
    evDtINI->setGeometry(244, 24, 100, 21);
    criaRotulo(m_topo, QStringLiteral("Data"), 244, 8, true);
    EvDtFIM = new controls::TEvDateEdit(m_topo);
    EvDtFIM->setObjectName(QStringLiteral("EvDtFIM"));
    EvDtFIM->setGeometry(352, 24, 100, 21);
    criaRotulo(m_topo, QStringLiteral("até"), 352, 8, true);
    // The date edits are not made by criaCampo, so the key filter is installed on them here.
    for (QLineEdit *data : {static_cast<QLineEdit *>(evDtINI), static_cast<QLineEdit *>(EvDtFIM)})
        data->installEventFilter(this);
    edFuncao = criaCampo(QStringLiteral("edFuncao"), QStringLiteral("Função"), 460, 8, 60);
    edSub1 = criaCampo(QStringLiteral("edSub1"), QStringLiteral("SubFunção"), 528, 8, 70, true);
    edSub2 = criaCampo(QStringLiteral("edSub2"), QStringLiteral("até"), 606, 8, 70, true);
    edFon = criaCampo(QStringLiteral("edFon"), QStringLiteral("FonGrupo"), 8, 52, 70);
    edVinGrupo = criaCampo(QStringLiteral("edVinGrupo"), QStringLiteral("VinGrupo"), 86, 52, 70);
    edVinGodigo = criaCampo(QStringLiteral("edVinGodigo"), QStringLiteral("VinGódigo"), 164, 52, 70);

    BitBtn1 = new QPushButton(QStringLiteral("Pesquisa"), m_topo);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(252, 64, 100, 27);
    // No button becomes the default when focused, so Enter in the dialog never triggers a search
    // on its own.
    BitBtn1->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmConsultaContas::BitBtn1Click);
    BtnSalvarCsv = new QPushButton(QStringLiteral("Salvar CSV"), m_topo);
    BtnSalvarCsv->setObjectName(QStringLiteral("BtnSalvarCsv"));
    BtnSalvarCsv->setGeometry(360, 64, 100, 27);
    BtnSalvarCsv->setAutoDefault(false);
    // The button stays disabled until a search returns rows; mostraTotal keeps it in step.
    BtnSalvarCsv->setEnabled(false);
    connect(BtnSalvarCsv, &QPushButton::clicked, this, &TFrmConsultaContas::BtnSalvarCsvClick);

    // The grid over the rows, sorted by a column click on the raw values.
    cdsConsulta = new ModeloConsulta(this);
    m_ordenacao = new QSortFilterProxyModel(this);
    m_ordenacao->setSourceModel(cdsConsulta);
    // Sorting reads cents and date-time values, so "10,00" sorts above "9,00" and dates sort by
    // time, not as text.
    m_ordenacao->setSortRole(ModeloConsulta::PapelOrdenacao);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_ordenacao);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSortingEnabled(true);
    // Column -1 means no sort column, so the proxy keeps the rows in the order the model gives
    // them.
    DBGrid1->sortByColumn(-1, Qt::AscendingOrder); // the statement's own order until a click
    DBGrid1->verticalHeader()->setDefaultSectionSize(18);
    DBGrid1->verticalHeader()->hide();
    const int larguras[] = {63, 68, 48, 68, 64, 59, 64, 72, 208, 79};
    for (int c = 0; c < int(std::size(larguras)); ++c)
        DBGrid1->setColumnWidth(c, larguras[c] + 8); // room for the sort arrow
    // The name takes what is left, so the amounts stay in sight whatever the font's width.
    DBGrid1->horizontalHeader()->setSectionResizeMode(8, QHeaderView::Stretch);
    DBGrid1->horizontalHeader()->setMinimumSectionSize(40);

    TOTAL = new QLabel(this);
    TOTAL->setObjectName(QStringLiteral("TOTAL"));
    TOTAL->setMinimumHeight(22);
    TOTAL->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont fonteTotal(QStringLiteral("Tahoma"), 10);
    fonteTotal.setBold(true);
    TOTAL->setFont(fonteTotal);
    QPalette p = TOTAL->palette();
    p.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    TOTAL->setPalette(p);
    // Runs once here, with the empty result, so the total and the CSV button start out matching
    // it.
    mostraTotal();

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->showMessage(QStringLiteral(" Registros Encontrados"));

    // Each widget is linked to the next, so Tab and the filter's focusNextPrevChild walk the same
    // sequence.
    QWidget *ordem[] = {edConta, edCatec,    evDtINI,     EvDtFIM, edFuncao,     edSub1, edSub2,
                        edFon,   edVinGrupo, edVinGodigo, BitBtn1, BtnSalvarCsv, DBGrid1};
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    // The grid takes what the window gives; the total and the status line stay in sight below it
    // down to the smallest size.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_topo);
    layout->addWidget(DBGrid1, 1);
    auto *linhaTotal = new QHBoxLayout;
    linhaTotal->setContentsMargins(0, 0, 9, 0);
    linhaTotal->addStretch(1);
    linhaTotal->addWidget(TOTAL);
    layout->addLayout(linhaTotal);
    layout->addWidget(StatusBar1);
    DBGrid1->setMinimumHeight(80);
    setMinimumSize(760, 260);
    edConta->setFocus();
    controls::CentraNoPai(*this);
}

QLineEdit *TFrmConsultaContas::criaCampo(const QString &nome, const QString &rotulo, int x, int y,
                                         int largura, bool azul)
{
    criaRotulo(m_topo, rotulo, x, y, azul);
    auto *campo = new QLineEdit(m_topo);
    campo->setObjectName(nome);
    // The field sits 16 px below its label; a label at y 8 puts its field at 24.
    campo->setGeometry(x, y + 16, largura, 21);
    campo->installEventFilter(this);
    return campo;
}

bool TFrmConsultaContas::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        // Returning true stops the key, so the field never receives it.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Down) {
            focusNextPrevChild(true); // Enter is swallowed: no beep, no character, no default button
            return true;
        }
        if (tecla == Qt::Key_Up) {
            focusNextPrevChild(false);
            return true;
        }
    } else if (evento->type() == QEvent::FocusOut && objeto == edSub1) {
        // Reaching the base class afterwards lets the focus change carry on as usual.
        edSub1Exit();
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFrmConsultaContas::edSub1Exit()
{
    // The end is filled only when empty, so a range the user typed is kept; "122" with an empty
    // end becomes the range 122 to 122.
    if (edSub2->text().isEmpty())
        edSub2->setText(edSub1->text());
}

FiltroConsulta TFrmConsultaContas::filtro() const
{
    FiltroConsulta f;
    f.conta = edConta->text();
    f.catec = edCatec->text();
    f.de = evDtINI->DateValue();
    f.ate = EvDtFIM->DateValue();
    f.funcao = edFuncao->text();
    f.sub1 = edSub1->text();
    f.sub2 = edSub2->text();
    f.fon = edFon->text();
    f.vinGrupo = edVinGrupo->text();
    f.vinCodigo = edVinGodigo->text();
    return f;
}

const ResultadoConsulta &TFrmConsultaContas::resultado() const
{
    return cdsConsulta->resultado();
}

void TFrmConsultaContas::mostraTotal()
{
    TOTAL->setText(ModeloConsulta::FormataValor(cdsConsulta->resultado().TOTAL()));
    BtnSalvarCsv->setEnabled(!cdsConsulta->resultado().linhas.empty());
}

void TFrmConsultaContas::BitBtn1Click()
{
    // The previous result goes first: a failed search leaves the grid empty, never stale.
    cdsConsulta->limpa();
    // The total drops to the empty result's value and the CSV button turns off while the search
    // runs.
    mostraTotal();
    QString falha;
    bool filtroRecusado = false;
    {
        controls::TfrmAguardeVista aguarde(this);
        aguarde.show();
        try {
            cdsConsulta->defineResultado(ConsultaContas(m_tdm.Conexao(), filtro()));
        } catch (const FiltroInvalido &e) {
            falha = e.mensagem();
            filtroRecusado = true;
        } catch (const Erro &e) {
            falha = e.mensagem();
        }
    }
    mostraTotal();
    if (!falha.isEmpty()) {
        // After a failure, the status line shows no count.
        StatusBar1->showMessage(QStringLiteral(" Registros Encontrados"));
        if (filtroRecusado)
            controls::Avisa(this, kTitulo, falha);
        else
            controls::MostraErro(this, kTitulo, QStringLiteral("Não foi possível pesquisar as contas."),
                                 falha);
        return;
    }
    // The count is the model's rows; the proxy only sorts, so the grid shows the same number.
    StatusBar1->showMessage(QStringLiteral("  %1  Registros Encontrados...").arg(cdsConsulta->rowCount()));
    DBGrid1->resizeColumnToContents(9); // large amounts are never cut
    DBGrid1->setFocus();
}

void TFrmConsultaContas::BtnSalvarCsvClick()
{
    const QString arquivo = QFileDialog::getSaveFileName(
        this, QStringLiteral("Salvar CSV"), QDir::home().filePath(QStringLiteral("consulta_contas.csv")),
        QStringLiteral("Planilha CSV (*.csv)"));
    if (!arquivo.isEmpty())
        SalvaCsv(arquivo);
}

bool TFrmConsultaContas::SalvaCsv(const QString &arquivo)
{
    try {
        ResultadoConsulta naOrdemDaGrade;
        // The total is copied from the model, so the file's total is the one the label shows.
        naOrdemDaGrade.totalCentavos = cdsConsulta->resultado().totalCentavos;
        // Each proxy row is mapped back to its source row; since the proxy filters nothing, every
        // row is written once, in the order shown.
        for (int r = 0; r < m_ordenacao->rowCount(); ++r)
            naOrdemDaGrade.linhas.push_back(cdsConsulta->resultado().linhas.at(
                size_t(m_ordenacao->mapToSource(m_ordenacao->index(r, 0)).row())));
        data::GravaArquivoSaida(arquivo, EscreveCsvConsulta(naOrdemDaGrade, true));
        StatusBar1->showMessage(QStringLiteral("  CSV salvo em %1").arg(QDir::toNativeSeparators(arquivo)));
        return true;
    } catch (const Erro &e) {
        controls::MostraErro(this, kTitulo, QStringLiteral("Não foi possível salvar o CSV."), e.mensagem());
        // The status line keeps its previous text after a failed save.
        return false;
    }
}

} // namespace lumedra::tools
