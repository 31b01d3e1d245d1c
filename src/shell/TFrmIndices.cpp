/*
 * Builds the "Índices da educação" window and runs it. The constructor lays out a bar with a date,
 * a unit, Calcular and four export buttons, then a scrolling grid of charts above a table.
 * `calcula` computes a `ResultadoIndices` under a wait window and keeps it in `m_resultado`.
 * `mostra` rebuilds the charts and the table from that result and tags each point and cell with
 * its series, month and stage, so a double click reaches `abreComposicao`. The exports, chosen by
 * button index in `escolheEExporta`, need a result first; `AbreIndices` takes the year from the
 * entity record.
 */
#include "TFrmIndices.h"

#include "ArquivoIni.h"
#include "ArquivoSaida.h"
#include "Entidade.h"
#include "ExportaArvore.h"
#include "GraficoIndices.h"
#include "JanelaArvore.h"
#include "Mensagens.h"
#include "Pintor.h"
#include "RelatorioIndices.h"
#include "TFrmComposicao.h"
#include "TFrmQuadro.h"
#include "Tdm.h"
#include "TfrmAguardeVista.h"

#include <QBuffer>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>

namespace lumedra::shell {

using statements::IndicesEducacao;

namespace {

// Where a table cell or a point leads: the series, month and stage of its figure.
constexpr int kPapelSerie = Qt::UserRole + 1;
constexpr int kPapelMes = Qt::UserRole + 2;
constexpr int kPapelEtapa = Qt::UserRole + 3;

// Formats with the "0.00 %" pattern; a figure without a percentual reads "sem base no período".
// The table, the tooltips and the composition caption all use it, so they show the same text.
QString textoPercentual(const statements::FiguraIndice &f)
{
    return f.percentual ? dataset::FormataNumero(QStringLiteral("0.00 %"), *f.percentual)
                        : QStringLiteral("sem base no período");
}

} // namespace

// Nothing is computed here; the charts and table stay empty until Calcular. `Qt::Window` makes the
// widget a top-level window even with a parent.
TFrmIndices::TFrmIndices(const ContextoJanelas &contexto, int ano, QWidget *parent)
    : QWidget(parent, Qt::Window), m_contexto(contexto)
{
    setObjectName(QStringLiteral("TFrmIndices"));
    setWindowTitle(QStringLiteral("Índices da educação"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *barra = new QHBoxLayout;
    auto *rotuloAte = new QLabel(QStringLiteral("&Até:"), this);
    // The day starts on 31/12 of the exercise year, the whole year.
    m_ate = new QDateEdit(QDate(ano, 12, 31), this);
    m_ate->setObjectName(QStringLiteral("edAte"));
    m_ate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_ate->setCalendarPopup(true);
    rotuloAte->setBuddy(m_ate);
    auto *rotuloUnidade = new QLabel(QStringLiteral("&Unidade:"), this);
    m_unidade = new QComboBox(this);
    m_unidade->setObjectName(QStringLiteral("cbUnidade"));
    // The combo's index is the unit: `calcula` turns index 1 into a divisor of 1000 and anything
    // else into 1.
    m_unidade->addItems({QStringLiteral("R$ 1"), QStringLiteral("R$ 1.000")});
    rotuloUnidade->setBuddy(m_unidade);
    auto *calcular = new QPushButton(QStringLiteral("&Calcular"), this);
    calcular->setObjectName(QStringLiteral("btnCalcular"));
    calcular->setDefault(true);
    connect(calcular, &QPushButton::clicked, this, &TFrmIndices::calcula);
    barra->addWidget(rotuloAte);
    barra->addWidget(m_ate);
    barra->addSpacing(12);
    barra->addWidget(rotuloUnidade);
    barra->addWidget(m_unidade);
    barra->addSpacing(12);
    barra->addWidget(calcular);
    barra->addStretch(1);
    const QList<std::pair<QString, QString>> exportacoes = {
        {QStringLiteral("btnPdf"), QStringLiteral("Gráficos em &PDF")},
        {QStringLiteral("btnPng"), QStringLiteral("Gráficos em P&NG")},
        {QStringLiteral("btnPlanilha"), QStringLiteral("Tabela em p&lanilha")},
        {QStringLiteral("btnCsv"), QStringLiteral("Tabela em C&SV")},
    };
    // The position in `exportacoes` is the `tipo` passed to `escolheEExporta`: 0 PDF, 1 PNG, 2
    // spreadsheet, 3 CSV. Reordering the list changes what each button does.
    for (qsizetype i = 0; i < exportacoes.size(); ++i) {
        auto *b = new QPushButton(exportacoes.at(i).second, this);
        b->setObjectName(exportacoes.at(i).first);
        // The buttons stay disabled until `mostra` enables them, because every export dereferences
        // `m_resultado`.
        b->setEnabled(false);
        connect(b, &QPushButton::clicked, this, [this, i] { escolheEExporta(int(i)); });
        barra->addWidget(b);
        m_exportacoes << b;
    }

    m_situacao = new QLabel(
        QStringLiteral(
            "Escolha a data e clique em Calcular: cada ponto é o percentual do demonstrativo de 01/01 "
            "até o fim do mês."),
        this);
    m_situacao->setObjectName(QStringLiteral("lbSituacao"));
    m_situacao->setWordWrap(true);

    m_graficos = new QWidget(this);
    // The grid belongs to `m_graficos`; `mostra` empties it and fills it again on each
    // calculation.
    m_grade = new QGridLayout(m_graficos);
    m_grade->setContentsMargins(0, 0, 0, 0);
    auto *rolagem = new QScrollArea(this);
    rolagem->setWidgetResizable(true);
    rolagem->setWidget(m_graficos);

    m_modelo = new QStandardItemModel(this);
    m_tabela = new QTableView(this);
    m_tabela->setObjectName(QStringLiteral("tvIndices"));
    m_tabela->setModel(m_modelo);
    m_tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabela->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    connect(m_tabela, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        // Only cells set up with `kPapelSerie` react. The "Falta aplicar" row has no such data, so
        // a double click there does nothing.
        if (i.data(kPapelSerie).isValid())
            abreComposicao(i.data(kPapelSerie).toInt(), i.data(kPapelMes).toInt(),
                           i.data(kPapelEtapa).toInt());
    });

    auto *divisor = new QSplitter(Qt::Vertical, this);
    divisor->addWidget(rolagem);
    divisor->addWidget(m_tabela);
    divisor->setStretchFactor(0, 3);
    divisor->setStretchFactor(1, 2);
    // The two rows of charts whole on opening, the table under them (it scrolls).
    divisor->setSizes({540, 260});
    divisor->setChildrenCollapsible(false);

    auto *l = new QVBoxLayout(this);
    l->addLayout(barra);
    l->addWidget(m_situacao);
    l->addWidget(divisor, 1);
    resize(1280, 900);
}

TFrmIndices::~TFrmIndices() = default;

bool TFrmIndices::calcula()
{
    // Each call builds its options again from the current fields, so a change to the date or the
    // unit takes effect only on the next Calcular.
    statements::IndicesEducacao::Opcoes o;
    o.ate = m_ate->date();
    o.unidade = m_unidade->currentIndex() == 1 ? 1000 : 1;
    o.tipoQ2 = data::ParametroQuadro2();
    // `abreComposicao` later looks the month's statement up in the result's `modulos`.
    o.guardaModulos = true;
    std::optional<statements::ResultadoIndices> novo;
    QString recusa;
    const bool ok = controls::ExecutaAcao(this, QStringLiteral("Não foi possível calcular os índices."), [&] {
        controls::TfrmAguardeVista aguarde(this);
        aguarde.show();
        // `mes` counts from 1, so `mes - 1` of `meses` is the number of months already finished
        // when that month starts.
        o.aoProgredir = [&aguarde](const QDate &data, int mes, int meses) {
            aguarde.defineProgresso(
                QStringLiteral("Índices até %1...").arg(data.toString(QStringLiteral("dd/MM/yyyy"))), mes - 1,
                meses);
        };
        // A refusal is caught inside the action, so `ExecutaAcao` does not treat it as an error.
        // Its text is kept and shown after the lambda ends, when the wait window has already
        // closed.
        try {
            novo = IndicesEducacao::calcula(o);
        } catch (const statements::RecusaIndices &e) {
            recusa = e.mensagem();
        }
    });
    if (!recusa.isEmpty())
        controls::Avisa(this, controls::TituloAplicacao(), recusa);
    // When the action fails or is refused, the previous result and its charts and table stay as
    // they were.
    if (!ok || !novo)
        return false;
    m_resultado = std::move(novo);
    mostra();
    return true;
}

void TFrmIndices::mostra()
{
    const statements::ResultadoIndices &r = *m_resultado;
    // Calling `takeAt(0)` until it returns null empties the grid; deleting each widget removes the
    // chart views of the previous result.
    while (QLayoutItem *item = m_grade->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // One chart per series, three to a row. For example, series 4 goes to row 4/3 = 1, column 4%3
    // = 1.
    for (qsizetype s = 0; s < r.series.size(); ++s) {
        QChart *grafico = indices::CriaGrafico(r, r.series.at(s));
        auto *vista = new QChartView(grafico, m_graficos);
        vista->setObjectName(QStringLiteral("grafico_") + r.series.at(s).indicador.chave);
        vista->setRenderHint(QPainter::Antialiasing);
        vista->setMinimumSize(360, 250);
        for (QAbstractSeries *a : grafico->series()) {
            auto *serie = qobject_cast<QLineSeries *>(a);
            // Only line series tagged with a stage get the hover and double-click handlers; any
            // other series in the chart is skipped.
            if (!serie || !serie->property(indices::kPropriedadeEtapa).isValid())
                continue;
            const int etapa = serie->property(indices::kPropriedadeEtapa).toInt();
            // The x of a point is its month index, rounded. The handler captures `r` and `s` and
            // reads the figure from the result when the mouse is over the point, not when the
            // chart is built.
            connect(serie, &QXYSeries::hovered, vista, [&r, s, etapa](const QPointF &p, bool dentro) {
                if (!dentro) {
                    QToolTip::hideText();
                    return;
                }
                const int mes = qRound(p.x());
                const auto &serie = r.series.at(s);
                // An x that rounds outside the month range shows no tooltip.
                if (mes < 0 || mes >= serie.pontos.size())
                    return;
                const auto &f = serie.pontos.at(mes).etapas[size_t(etapa)];
                QToolTip::showText(QCursor::pos(),
                                   QStringLiteral("%1 — %2 até %3: %4")
                                       .arg(indices::NomeCurto(serie.indicador),
                                            IndicesEducacao::nomeEtapa(serie.indicador, etapa),
                                            r.datas.at(mes).toString(QStringLiteral("dd/MM/yyyy")),
                                            textoPercentual(f)));
            });
            // The month index is passed without a check here; `abreComposicao` rejects a series or
            // month out of range.
            connect(serie, &QXYSeries::doubleClicked, this,
                    [this, s, etapa](const QPointF &p) { abreComposicao(int(s), qRound(p.x()), etapa); });
        }
        m_grade->addWidget(vista, int(s / 3), int(s % 3));
    }

    m_modelo->clear();
    QStringList cabecalhos;
    // One column for each pair of series and stage, in series order. A series with two stages adds
    // two columns, each headed with the short name over the stage name.
    QList<std::pair<int, int>> colunas; // series, stage
    for (qsizetype s = 0; s < r.series.size(); ++s) {
        for (int e = 0; e < IndicesEducacao::etapas(r.series.at(s).indicador); ++e) {
            cabecalhos << indices::NomeCurto(r.series.at(s).indicador) + u'\n' +
                              IndicesEducacao::nomeEtapa(r.series.at(s).indicador, e);
            colunas.append({int(s), e});
        }
    }
    m_modelo->setColumnCount(int(colunas.size()));
    m_modelo->setHorizontalHeaderLabels(cabecalhos);
    QStringList linhas;
    for (qsizetype mes = 0; mes < r.datas.size(); ++mes) {
        QList<QStandardItem *> itens;
        for (const auto &[s, e] : colunas) {
            const auto &f = r.series.at(s).pontos.at(mes).etapas[size_t(e)];
            auto *item = new QStandardItem(textoPercentual(f));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Green or red comes from comparing the percentual with the indicator's legal minimum;
            // a figure with no base is grey.
            if (f.percentual)
                item->setForeground(*f.percentual >= r.series.at(s).indicador.minimo ? indices::CorAtingido()
                                                                                     : indices::CorAbaixo());
            else
                item->setForeground(Qt::gray);
            // These roles let the double-click handler in the constructor find the figure again.
            item->setData(s, kPapelSerie);
            item->setData(int(mes), kPapelMes);
            item->setData(e, kPapelEtapa);
            item->setToolTip(QStringLiteral("Duplo clique: composição do valor"));
            itens << item;
        }
        m_modelo->appendRow(itens);
        linhas << r.datas.at(mes).toString(QStringLiteral("dd/MM/yyyy"));
    }
    // The last row takes `falta()` from each series' last month-end, in the chosen unit. It is
    // shown only when there is at least one month-end.
    if (!r.datas.isEmpty()) {
        QList<QStandardItem *> itens;
        for (const auto &[s, e] : colunas) {
            auto *item = new QStandardItem(dataset::FormataNumero(
                QStringLiteral("#,##0.00"), r.series.at(s).pontos.last().etapas[size_t(e)].falta()));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            QFont negrito = item->font();
            negrito.setBold(true);
            item->setFont(negrito);
            item->setToolTip(
                QStringLiteral("O mínimo legal da base menos o aplicado em %1, nunca abaixo de zero")
                    .arg(r.ate.toString(QStringLiteral("dd/MM/yyyy"))));
            itens << item;
        }
        m_modelo->appendRow(itens);
        linhas << QStringLiteral("Falta aplicar (%1)")
                      .arg(r.unidade == 1000 ? QStringLiteral("R$ 1.000") : QStringLiteral("R$ 1"));
    }
    m_modelo->setVerticalHeaderLabels(linhas);
    m_tabela->resizeColumnsToContents();
    m_situacao->setText(
        QStringLiteral(
            "Índices de 01/01 até cada fim de mês, até %1, em %2. Pontos verdes atingem o mínimo legal, "
            "vermelhos estão abaixo; duplo clique num ponto ou numa célula abre a composição do valor.")
            .arg(r.ate.toString(QStringLiteral("dd/MM/yyyy")),
                 r.unidade == 1000 ? QStringLiteral("R$ 1.000") : QStringLiteral("R$ 1")));
    // From here a result exists, so the exports can run.
    for (QPushButton *b : m_exportacoes)
        b->setEnabled(true);
}

QWidget *TFrmIndices::abreComposicao(int serie, int mes, int etapa)
{
    // Returns null before any calculation, and for a series or month outside the result.
    if (!m_resultado || serie < 0 || serie >= m_resultado->series.size() || mes < 0 ||
        mes >= m_resultado->datas.size())
        return nullptr;
    const auto &s = m_resultado->series.at(serie);
    const auto &f = s.pontos.at(mes).etapas[size_t(etapa)];
    // The composition needs the statement kept for that month-end and that indicator's Quadro. A
    // figure with a negative `linha` has no cell to point at; both cases end in the same notice.
    const auto it = m_resultado->modulos.find({mes, s.indicador.quadro});
    if (it == m_resultado->modulos.end() || f.linha < 0) {
        controls::Avisa(this, controls::TituloAplicacao(), QStringLiteral("Este valor não tem composição."));
        return nullptr;
    }
    FiguraImpressa figura;
    figura.texto = textoPercentual(f);
    // The table, line and field identify the cell of the printed statement that the composition
    // explains.
    figura.celula = reports::CelulaTabela{f.tabela, f.linha, f.campo};
    // The composition names the period of that month-end's print under the statement.
    figura.legenda = QStringLiteral("QUADRO %1").arg(s.indicador.quadro);
    return AbreComposicao(it->second, figura, this);
}

void TFrmIndices::exportaPdf(const QString &arquivo)
{
    // Warnings from the page build are shown in a box. Every question is answered "no", so the
    // export never stops to ask.
    data::InteracaoAssinatura interacao;
    interacao.aviso = [this](const QString &texto) {
        controls::Avisa(this, controls::TituloAplicacao(), texto);
    };
    interacao.pergunta = [](const QString &, const QString &) {
        return false;
    };
    reports::GravaPdf(indices::PaginasIndices(*m_resultado, interacao), arquivo,
                      QStringLiteral("Índices da educação"));
}

void TFrmIndices::exportaPng(const QString &arquivo)
{
    indices::GravaPngGraficos(*m_resultado, arquivo);
}

// Uses the same columns as the window's table, with flat "name - stage" headers. Percentuals are
// written as numbers, not as formatted text, so the spreadsheet can compute with them; a missing
// base is written as text.
void TFrmIndices::exportaTabela(const QString &arquivo)
{
    const statements::ResultadoIndices &r = *m_resultado;
    reports::TabelaPlanilha t;
    t.nome = QStringLiteral("Índices");
    t.colunas << QStringLiteral("Mês");
    for (const auto &s : r.series) {
        for (int e = 0; e < IndicesEducacao::etapas(s.indicador); ++e)
            t.colunas << indices::NomeCurto(s.indicador) + QStringLiteral(" - ") +
                             IndicesEducacao::nomeEtapa(s.indicador, e);
    }
    for (qsizetype mes = 0; mes < r.datas.size(); ++mes) {
        QVariantList linha{r.datas.at(mes).toString(QStringLiteral("dd/MM/yyyy"))};
        for (const auto &s : r.series) {
            for (int e = 0; e < IndicesEducacao::etapas(s.indicador); ++e) {
                const auto &f = s.pontos.at(mes).etapas[size_t(e)];
                linha << (f.percentual ? QVariant(*f.percentual)
                                       : QVariant(QStringLiteral("sem base no período")));
            }
        }
        t.linhas << linha;
    }
    if (!r.datas.isEmpty()) {
        QVariantList linha{QStringLiteral("Falta aplicar")};
        for (const auto &s : r.series) {
            for (int e = 0; e < IndicesEducacao::etapas(s.indicador); ++e)
                linha << s.pontos.last().etapas[size_t(e)].falta();
        }
        t.linhas << linha;
    }
    GravaTabela(t, arquivo);
}

void TFrmIndices::escolheEExporta(int tipo)
{
    if (!m_resultado)
        return;
    // The suggested name carries the end date, for example `Indices_educacao_2021-12-31`.
    const QString nome =
        QStringLiteral("Indices_educacao_%1").arg(m_resultado->ate.toString(QStringLiteral("yyyy-MM-dd")));
    QString arquivo;
    // Tipos 2 and 3 share the table file dialog; the flag tells it whether a spreadsheet is
    // wanted.
    if (tipo >= 2) {
        arquivo = EscolheArquivoTabela(this, nome, tipo == 2);
    } else {
        const QString sufixo = tipo == 0 ? QStringLiteral(".pdf") : QStringLiteral(".png");
        arquivo = QFileDialog::getSaveFileName(
            this, QStringLiteral("Salvar gráficos"), QDir(PastaRelatorios()).filePath(nome + sufixo),
            tipo == 0 ? QStringLiteral("PDF (*.pdf)") : QStringLiteral("PNG (*.png)"));
        // A name typed without the extension gets it: "graficos" becomes "graficos.pdf".
        if (!arquivo.isEmpty() && !arquivo.endsWith(sufixo, Qt::CaseInsensitive))
            arquivo += sufixo;
    }
    if (arquivo.isEmpty())
        return;
    controls::ExecutaAcao(
        this, QStringLiteral("Não foi possível gravar %1.").arg(QDir::toNativeSeparators(arquivo)), [&] {
            // Never over a database or the installation's VELK.INI.
            const data::TipoSaida tipoSaida = tipo == 0   ? data::TipoSaida::Pdf
                                              : tipo == 1 ? data::TipoSaida::Png
                                              : arquivo.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)
                                                  ? data::TipoSaida::Planilha
                                                  : data::TipoSaida::Texto;
            // An empty reason means the output may be written; otherwise the reason is thrown so
            // `ExecutaAcao` shows it under the failure message.
            const QString motivo = data::ConfereSaidas({{arquivo, tipoSaida}});
            if (!motivo.isEmpty())
                throw Erro(motivo);
            if (tipo == 0)
                exportaPdf(arquivo);
            else if (tipo == 1)
                exportaPng(arquivo);
            else
                exportaTabela(arquivo);
        });
}

TFrmIndices *AbreIndices(const ContextoJanelas &contexto, QWidget *pai)
{
    TFrmIndices *janela = nullptr;
    controls::ExecutaAcao(pai, QStringLiteral("Não foi possível abrir os índices da educação."), [&] {
        // The year is the entity's `MEXER` field, trimmed and read as an integer. For example, "
        // 2021 " gives 2021, while an empty or non-numeric field gives 0 and is refused below.
        const int ano = reports::CarregaEntidade(contexto.tdm.Conexao()).MEXER.trimmed().toInt();
        if (ano <= 0)
            throw Erro(QStringLiteral("O ano do exercício não está no cadastro da entidade."));
        janela = new TFrmIndices(contexto, ano, pai);
    });
    // The window is shown only when it was built; otherwise the caller gets null after the box.
    if (janela)
        MostraNaFrente(janela);
    return janela;
}

} // namespace lumedra::shell
