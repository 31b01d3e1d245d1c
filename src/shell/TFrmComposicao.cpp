/*
 * Builds the composition window of one printed figure. The constructor asks the statements engine
 * for the figure's composition and fills a header form with the printed value, the rule and the
 * reconciliation. It then makes the figure the bold root of the tree, with its contributions under
 * it. Each contribution entry stores its index into m_parcelas and is marked to be read when
 * opened. carrega later reads either a row's own composition, nesting its contributions, or a
 * group's journal lines. Any read that finds the journal changed calls marcaNaoAtual, which shows
 * the first such notice and recasts the reconciliation as what held when the figure was printed.
 */
#include "TFrmComposicao.h"

#include "ColunasDiario.h"
#include "Erro.h"
#include "Gravacao.h"
#include "Mensagens.h"
#include "ModuloQuadro.h"
#include "RegrasEmPalavras.h"
#include "TabelaLinhas.h"
#include "TfrmAguardeVista.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace lumedra::shell {

namespace {

// Heads the window title and the title strip, and through JanelaArvore the error boxes.
const QString kTitulo = QStringLiteral("Composição do valor");

// The tree's columns: the contribution, then the journal line's own.
enum Coluna
{
    ColParcela,
    ColQuadro,
    ColCampo,
    ColFator,
    ColValor,
    ColUnidade,
    ColRegra,
    // The first of the journal line's columns, which ColunasDiario names and PreencheLinhaDiario
    // fills from here on; loops up to ColDiario touch only the contribution's own columns.
    ColDiario
};

constexpr int PapelParcela = Qt::UserRole + 1; // index in m_parcelas; absent on the figure and lines
// Groups get it when added; row contributions get it only when carrega reads them, so until then
// mostraRegra shows the placeholder text.
constexpr int PapelRegra = Qt::UserRole + 2;   // the rule in words, once known

// The statements' percentage columns (EMPENHADO_PER ...): their figures are no amounts in the unit.
bool percentual(const QString &campo)
{
    // The suffix matches in any case, so EMPENHADO_PER and empenhado_per both count.
    return campo.endsWith(QStringLiteral("_PER"), Qt::CaseInsensitive);
}

// Any divisor other than 1000 reads as R$ 1. For example, an amount column gives "R$ 1.000" with
// divisor 1000 and "R$ 1" with divisor 1, while EMPENHADO_PER gives "%" whatever the divisor.
QString unidade(const QString &campo, int divisor)
{
    if (percentual(campo))
        return QStringLiteral("%");
    return divisor == 1000 ? QStringLiteral("R$ 1.000") : QStringLiteral("R$ 1");
}

// A contribution's sign as a word ("soma", "subtrai"): the same in the window and in a spreadsheet,
// where a lone "+" or "−" would be a formula or a dash.
QString fatorEmPalavras(const QString &fator)
{
    if (fator == QStringLiteral("+"))
        return QStringLiteral("soma");
    // Both the minus sign and the ASCII hyphen mean subtraction; any other factor text is shown as
    // it is.
    if (fator == QStringLiteral("−") || fator == QStringLiteral("-"))
        return QStringLiteral("subtrai");
    return fator;
}

// A ratio (one with a numerator) or a composition flagged as a percentage is in %, whatever its
// column; otherwise the column and divisor decide.
QString unidade(const statements::Composicao &c)
{
    return c.numerador.isValid() || c.percentual ? QStringLiteral("%") : unidade(c.campo, c.divisor);
}

} // namespace

// Picks one equation, in this order of precedence: ratio, percentages summed as printed, thousands
// summed from already-rounded parts, thousands divided from a sum in reais, then a plain sum. It
// appends the reconciliation clause and ends the sentence with a full stop.
QString ConciliacaoEmPalavras(const statements::Composicao &c, bool emPercentual)
{
    if (!c.combinacaoIdentificada)
        return QStringLiteral("A combinação das linhas lidas não foi identificada: elas estão listadas, "
                              "sem conciliação com o valor impresso.");
    QStringList partes;
    // A share (25 % of the tax revenue …) is not the parts' sum: the words say which it is.
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    // For example, porcento 25 gives "25 % das parcelas somadas"; only at exactly 100 is the plain
    // wording used.
    const QString somadas =
        c.porcento == 100 ? QStringLiteral("Parcelas somadas")
                          : QStringLiteral("%1 % das parcelas somadas").arg(brasil.toString(c.porcento));
    // The ratio equation needs both terms; with only one of them present, the text falls through
    // to the cases below.
    if (c.numerador.isValid() && c.denominador.isValid()) {
        partes << QStringLiteral("Numerador %1 ÷ denominador %2 × 100 = %3 %")
                      .arg(TextoQuantia(c.numerador.toDouble()), TextoQuantia(c.denominador.toDouble()),
                           TextoQuantia(c.total));
    } else if (emPercentual) {
        // Percentages are summed as printed: the unit of the amounts plays no part.
        partes << QStringLiteral("Parcelas somadas: %1 %").arg(TextoQuantia(c.total));
    } else if (c.divisor != 1 && c.parcelasArredondadas > 0 &&
               dataset::ArredondaValor(2, c.totalReais / c.divisor) != c.total) {
        // The statement summed parts each already in thousands: their amount in R$ 1 divided by
        // the unit is not the figure, and no such equation is shown.
        partes << (c.parcelasArredondadas == 1
                       ? QStringLiteral("Uma parcela já arredondada em milhares: %2; em reais: %3")
                       : QStringLiteral("Soma de %1 parcelas já arredondadas em milhares: %2; em reais: %3")
                             .arg(c.parcelasArredondadas))
                      .arg(TextoQuantia(c.total), TextoQuantia(c.totalReais));
    } else if (c.divisor != 1) {
        // With totalReais 1234567.89, divisor 1000 and total 1234.57, the clause states the sum in
        // reais, the division by 1.000 (the pt_BR locale's grouping) and the result, with the
        // rounding given to six decimals.
        partes << QStringLiteral("%1 em R$ 1: %2; ÷ %3 = %4 (arredondamento %5)")
                      .arg(somadas, TextoQuantia(c.totalReais), brasil.toString(c.divisor),
                           TextoQuantia(c.total), brasil.toString(c.arredondamento, 'f', 6));
    } else {
        partes << QStringLiteral("%1: %2").arg(somadas, TextoQuantia(c.total));
    }
    // A difference under half a cent counts as reconciled, so floating-point residue such as 0.004
    // reads as confirmed, while 0.01 is reported.
    if (std::abs(c.diferenca) < 0.005)
        partes << QStringLiteral("confere com o valor impresso");
    else
        partes << QStringLiteral("diferença para o valor impresso: %1").arg(TextoQuantia(c.diferenca));
    // The equation and the reconciliation become one sentence, joined by a semicolon.
    return partes.join(QStringLiteral("; ")) + QLatin1Char('.');
}

namespace {

// The unit the figure was printed in: a percentage by its "%".
QString unidadeFigura(const FiguraImpressa &figura, const statements::Composicao &c)
{
    // The printed text decides first: "12,50 %" is a percentage whatever unidade(c) would say;
    // without a trailing % the composition's unit is used.
    return figura.texto.trimmed().endsWith(QLatin1Char('%')) ? QStringLiteral("%") : unidade(c);
}

// Wrapping, mouse-selectable text, so the user can copy a long rule or an amount.
QLabel *rotulo(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

} // namespace

// The composition is read before any widget is built, because montaCabecalho, the root entry and
// the notice all draw on m_composicao; a throw here leaves no window.
TFrmComposicao::TFrmComposicao(std::shared_ptr<statements::ModuloQuadro> modulo, const FiguraImpressa &figura,
                               QWidget *parent)
    : JanelaArvore(kTitulo, parent), m_modulo(std::move(modulo))
{
    const reports::CelulaTabela &celula = figura.celula;
    // A negative ate means a single row; otherwise the figure is the sum of rows linha through
    // ate.
    m_composicao =
        celula.ate >= 0
            ? statements::ComposicaoDaSoma(*m_modulo, celula.tabela, celula.linha, celula.ate, celula.campo)
            : statements::ComposicaoDe(*m_modulo, celula.tabela, celula.linha, celula.campo);
    setObjectName(QStringLiteral("FrmComposicao"));
    setWindowTitle(kTitulo + QStringLiteral(" - ") + figura.legenda);

    auto *l = new QVBoxLayout(this);
    // Must run before any call to marcaNaoAtual, which rewrites the m_conciliacao label created
    // here.
    montaCabecalho(figura, l);

    m_aviso = new QLabel(this);
    m_aviso->setObjectName(QStringLiteral("lblNaoAtual"));
    m_aviso->setWordWrap(true);
    m_aviso->setStyleSheet(QStringLiteral("color: rgb(176, 0, 0); font-weight: bold;"));
    // Hidden until marcaNaoAtual shows it; that method also uses the hidden state to keep only the
    // first reason.
    m_aviso->hide();
    l->addWidget(m_aviso);

    QTreeWidget *arvore = this->arvore();
    arvore->setObjectName(QStringLiteral("arvoreComposicao"));
    // The header order must follow the Coluna enum, with the journal columns starting at
    // ColDiario.
    arvore->setHeaderLabels(QStringList{QStringLiteral("Parcela"), QStringLiteral("Quadro"),
                                        QStringLiteral("Coluna"), QStringLiteral("Fator"),
                                        QStringLiteral("Valor"), QStringLiteral("Unidade"),
                                        QStringLiteral("Regra")} +
                            ColunasDiario());
    l->addWidget(arvore, 1);

    // The root carries no PapelParcela and is not marked by aLer: its contributions are added at
    // once, and it is never read lazily.
    auto *raiz = new QTreeWidgetItem(arvore);
    raiz->setText(ColParcela, m_composicao.titulo.trimmed());
    raiz->setText(ColQuadro, QStringLiteral("Quadro ") + m_composicao.quadro);
    raiz->setText(ColCampo,
                  statements::CampoEmPalavras(m_composicao.quadro, m_composicao.tabela, m_composicao.campo));
    // A figure the statement holds as its printed text (Quadros 8 and 9) is that amount.
    if (m_composicao.valor.typeId() == QMetaType::QString) {
        // Text that does not parse as an amount leaves the value cell empty.
        if (const auto q = dataset::QuantiaDeTexto(m_composicao.valor.toString()))
            DefineQuantia(raiz, ColValor, *q);
    } else if (!m_composicao.valor.isNull()) {
        // A null value leaves the cell empty; any other type is taken as a number.
        DefineQuantia(raiz, ColValor, m_composicao.valor.toDouble());
    }
    raiz->setText(ColUnidade, unidadeFigura(figura, m_composicao));
    // This also sets PapelRegra, so selecting the root shows the figure's own rule.
    defineRegra(raiz, m_composicao.regra);
    QFont negrito = raiz->font(ColParcela);
    negrito.setBold(true);
    for (int c = 0; c < ColDiario; ++c)
        raiz->setFont(c, negrito);
    // Only the direct contributions are added now; their own children wait for carrega.
    acrescentaParcelas(raiz, m_composicao);
    raiz->setExpanded(true);

    m_regraParcela = rotulo(QString(), this);
    m_regraParcela->setObjectName(QStringLiteral("lblRegraParcela"));
    l->addWidget(m_regraParcela);
    // mostraRegra writes to m_regraParcela, so the label must exist before this connection.
    connect(arvore, &QTreeWidget::currentItemChanged, this, &TFrmComposicao::mostraRegra);

    QHBoxLayout *linhaBotoes = botoes();
    auto *abreTudo = new QPushButton(QStringLiteral("&Abrir tudo"), this);
    abreTudo->setObjectName(QStringLiteral("btnAbreTudo"));
    abreTudo->setAutoDefault(false);
    connect(abreTudo, &QPushButton::clicked, this, &TFrmComposicao::mostraTudo);
    // Inserted at index 0, so it comes before the shared buttons.
    linhaBotoes->insertWidget(0, abreTudo);
    l->addLayout(linhaBotoes);

    // A composition that is already stale when read shows the notice from the start.
    if (!m_composicao.atual)
        marcaNaoAtual(m_composicao.motivo);

    ajustaColunas();
}

TFrmComposicao::~TFrmComposicao() = default;

void TFrmComposicao::montaCabecalho(const FiguraImpressa &figura, QBoxLayout *layout)
{
    const statements::Composicao &c = m_composicao;
    layout->addWidget(faixa(kTitulo));

    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // "12,50 %" says its unit; an amount gets it beside.
    const QString unidadeValor = unidadeFigura(figura, m_composicao);
    auto *valor = rotulo(unidadeValor == QStringLiteral("%")
                             ? figura.texto.trimmed()
                             : QStringLiteral("%1  (%2)").arg(figura.texto.trimmed(), unidadeValor),
                         this);
    valor->setObjectName(QStringLiteral("lblValor"));
    QFont f = valor->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    valor->setFont(f);
    form->addRow(QStringLiteral("Valor impresso:"), valor);
    form->addRow(QStringLiteral("Demonstrativo:"),
                 rotulo(QStringLiteral("%1 - %2").arg(figura.legenda, m_modulo->periodo()), this));
    form->addRow(QStringLiteral("Linha:"), rotulo(c.titulo.trimmed(), this));
    form->addRow(QStringLiteral("Coluna:"),
                 rotulo(statements::CampoEmPalavras(c.quadro, c.tabela, c.campo), this));
    auto *regra = rotulo(c.regra, this);
    regra->setObjectName(QStringLiteral("lblRegra"));
    form->addRow(QStringLiteral("Regra:"), regra);
    // Uses the same unit test as the value label, so a figure printed with % is explained as
    // percentages summed as printed, not in the amounts' unit.
    m_conciliacao = rotulo(ConciliacaoEmPalavras(c, unidadeValor == QStringLiteral("%")), this);
    m_conciliacao->setObjectName(QStringLiteral("lblConciliacao"));
    form->addRow(QStringLiteral("Conciliação:"), m_conciliacao);
    layout->addLayout(form);
}

// Each contribution is appended to m_parcelas, and its index is stored on its entry. m_parcelas
// only grows, so every stored index stays valid while the window lives.
void TFrmComposicao::acrescentaParcelas(QTreeWidgetItem *pai, const statements::Composicao &c)
{
    for (const statements::Parcela &p : c.parcelas) {
        auto *item = new QTreeWidgetItem(pai);
        const bool linha = p.tipo == statements::Parcela::Tipo::LinhaQuadro;
        item->setText(ColParcela, p.descricao.trimmed());
        item->setText(ColQuadro, QStringLiteral("Quadro ") + p.quadro);
        item->setText(ColCampo, statements::CampoEmPalavras(p.quadro, p.tabela, p.campo));
        // A NaN factor marks a row the engine read but could not place in the combination: it
        // shows "?" and a tooltip that explains why.
        item->setText(ColFator, std::isnan(p.fator) ? QStringLiteral("?") : fatorEmPalavras(p.fatorTexto));
        if (std::isnan(p.fator))
            item->setToolTip(ColFator, QStringLiteral("Fator não identificado: a linha foi lida pelo "
                                                      "demonstrativo, a combinação não é conhecida."));
        // A row enters in its statement's unit; a group is summed in R$ 1, the unit divided after.
        DefineQuantia(item, ColValor, linha ? p.valor : double(p.centavos) / 100.0);
        // A row takes its column's unit under the parent's divisor. A group is always in R$ 1, its
        // value being centavos / 100, so 123456 centavos shows 1234.56.
        item->setText(ColUnidade, linha ? unidade(p.campo, c.divisor) : QStringLiteral("R$ 1"));
        // A group shows its key as its rule from the start; a row gets its rule only once carrega
        // reads its composition.
        if (!linha)
            defineRegra(item, p.regra);
        // The index is taken before push_back, so it is exactly the new element's position: the
        // first contribution gets 0, the next 1.
        item->setData(ColParcela, PapelParcela, int(m_parcelas.size()));
        // Every contribution, row or group, is read only when it is opened.
        aLer(item);
        m_parcelas.push_back(p);
    }
}

// Only entries added by acrescentaParcelas are marked by aLer, so the PapelParcela lookup always
// finds an index here.
void TFrmComposicao::carrega(QTreeWidgetItem *item)
{
    // Copied rather than referenced: acrescentaParcelas below pushes into m_parcelas, and a
    // reallocation would leave a reference dangling.
    const statements::Parcela parcela = m_parcelas.at(size_t(item->data(ColParcela, PapelParcela).toInt()));
    if (parcela.tipo == statements::Parcela::Tipo::LinhaQuadro) {
        // A row contribution is itself a figure of another statement, composed like the window's
        // own. Its conciliation is appended to its rule: "Soma." is followed by a space, "Soma" by
        // ". ".
        const statements::Composicao c = statements::ComposicaoDe(*m_modulo, parcela);
        // The rule may end its own sentence.
        defineRegra(item, c.combinacaoIdentificada
                              ? c.regra +
                                    (c.regra.endsWith(QLatin1Char('.')) ? QStringLiteral(" ")
                                                                        : QStringLiteral(". ")) +
                                    ConciliacaoEmPalavras(c, unidade(c) == QStringLiteral("%"))
                              : c.regra);
        // Replaced by the composition's own unit, which may turn out to be % where the column
        // alone suggested an amount.
        item->setText(ColUnidade, unidade(c));
        acrescentaParcelas(item, c);
        if (!c.atual)
            marcaNaoAtual(c.motivo);
    } else {
        const statements::LinhasGrupo lg = statements::LinhasDoGrupo(*m_modulo, parcela);
        // Counts lines by their plain label, so that repeated labels get occurrence numbers 1, 2,
        // … in RotuloLancamento.
        QHash<QString, int> vistos;
        for (const statements::LinhaDiario &l : lg.linhas) {
            auto *linha = new QTreeWidgetItem(item);
            linha->setText(ColParcela, RotuloLancamento(l, ++vistos[RotuloLancamento(l)]));
            DefineQuantia(linha, ColValor, double(l.centavos) / 100.0);
            linha->setText(ColUnidade, QStringLiteral("R$ 1"));
            PreencheLinhaDiario(linha, l, ColDiario);
        }
        // lg.centavos is what the group sums now, and parcela.centavos is what it summed at print;
        // 150000 against 148000 reads as 1500.00 now against 1480.00.
        if (!lg.atual) {
            for (int c = 0; c < ColDiario; ++c)
                item->setForeground(c, QColor(176, 0, 0));
            // The group itself is the row in red: its key would take lines here.
            marcaNaoAtual(QStringLiteral("os lançamentos de um grupo (em vermelho abaixo) somam agora %1; o "
                                         "demonstrativo somou %2. O diário mudou depois da impressão: "
                                         "imprima o demonstrativo de novo.")
                              .arg(TextoQuantia(double(lg.centavos) / 100.0),
                                   TextoQuantia(double(parcela.centavos) / 100.0)));
        }
    }
    // An entry selected before it was opened still shows the placeholder rule; this refreshes the
    // label with the rule just read.
    if (item == arvore()->currentItem())
        mostraRegra(item); // read after it was selected
}

QString TFrmComposicao::emLeitura(const QTreeWidgetItem *item) const
{
    // The root and the journal lines have no index and fall back to the base wording; a group
    // names its journal lines, and a row names its composition.
    const QVariant indice = item->data(ColParcela, PapelParcela);
    if (!indice.isValid())
        return JanelaArvore::emLeitura(item);
    const statements::Parcela &p = m_parcelas.at(size_t(indice.toInt()));
    if (p.tipo == statements::Parcela::Tipo::Grupo)
        return QStringLiteral("os lançamentos do diário de %1 (Quadro %2)")
            .arg(p.descricao.trimmed(), p.quadro);
    return QStringLiteral("a composição de \"%1\" (Quadro %2)").arg(p.descricao.trimmed(), p.quadro);
}

// mostraRegra reads the role, not the column. The tooltip is built from the current description,
// so ColParcela must be set before this call.
void TFrmComposicao::defineRegra(QTreeWidgetItem *item, const QString &regra)
{
    item->setData(ColParcela, PapelRegra, regra);
    item->setText(ColRegra, regra);
    // A group's key is long: the whole of it where the column cuts it.
    item->setToolTip(ColParcela, item->text(ColParcela) + QLatin1Char('\n') + regra);
}

void TFrmComposicao::mostraRegra(QTreeWidgetItem *item)
{
    // No current entry leaves the label empty.
    if (!item) {
        m_regraParcela->clear();
        return;
    }
    // A journal line (neither a contribution nor the figure) shows its group's.
    if (item->data(ColParcela, PapelRegra).isNull() && !item->data(ColParcela, PapelParcela).isValid() &&
        item->parent())
        item = item->parent();
    // A row contribution that has not been opened yet has an empty rule, so it gets the
    // placeholder text.
    const QString regra = item->data(ColParcela, PapelRegra).toString();
    m_regraParcela->setText(item->text(ColParcela) + QStringLiteral("\nRegra: ") +
                            (regra.isEmpty() ? QStringLiteral("lida quando a linha é aberta.") : regra));
}

// For quadro "9", title "Receita de Impostos" and a column worded "Até o bimestre", the result is
// Composicao_Quadro9_Receita_de_Impostos_Ate_o_bimestre.
QString TFrmComposicao::nomeArquivo() const
{
    // As the window names the figure: its statement, row title and column.
    static const QRegularExpression proibidos(QStringLiteral("[^\\w]+"));
    // Decomposes the text and removes the combining marks to drop accents. It then turns each run
    // of non-word characters into one underscore, trims the underscores at the edges and keeps at
    // most 60 characters.
    const auto parte = [](QString t) {
        t = t.normalized(QString::NormalizationForm_KD);
        t.remove(QRegularExpression(QStringLiteral("[\\x{0300}-\\x{036f}]")));
        return t.replace(proibidos, QStringLiteral("_"))
            .remove(QRegularExpression(QStringLiteral("^_+|_+$")))
            .left(60);
    };
    return QStringLiteral("Composicao_Quadro%1_%2_%3")
        .arg(
            QString(m_composicao.quadro).remove(QLatin1Char('.')), parte(m_composicao.titulo.trimmed()),
            parte(statements::CampoEmPalavras(m_composicao.quadro, m_composicao.tabela, m_composicao.campo)));
}

void TFrmComposicao::marcaNaoAtual(const QString &motivo)
{
    QString texto = motivo;
    // The reason as the engine words it may already open with the notice.
    for (const QString &inicio :
         {QStringLiteral("O valor não está mais atual: "), QStringLiteral("O valor não é mais atual: ")})
        if (texto.startsWith(inicio))
            texto.remove(0, inicio.size());
    // "O valor não está mais atual: Os lançamentos mudaram" becomes "os lançamentos mudaram", so
    // that it reads on after the notice's own prefix.
    if (!texto.isEmpty())
        texto[0] = texto[0].toLower();
    if (!m_aviso->isHidden())
        return; // the first reason found stands
    // Because of the early return above, the reconciliation is rewritten only once, so "Na
    // impressão:" is never prefixed twice.
    m_aviso->setText(QStringLiteral("O valor não é mais atual: ") + texto);
    m_aviso->show();
    // What reconciled was the print: the journal read now no longer does.
    QString naImpressao = m_conciliacao->text();
    if (!naImpressao.isEmpty())
        naImpressao[0] = naImpressao[0].toLower();
    m_conciliacao->setText(QStringLiteral("Na impressão: ") + naImpressao +
                           QStringLiteral(" Os lançamentos lidos agora não conferem (veja o aviso abaixo)."));
    m_conciliacao->setStyleSheet(QStringLiteral("color: rgb(176, 0, 0);"));
}

QString TFrmComposicao::avisoNaoAtual() const
{
    // Empty while the notice is hidden, that is, while no read has found the journal changed.
    return m_aviso->isHidden() ? QString() : m_aviso->text();
}

TFrmComposicao *AbreComposicao(std::shared_ptr<statements::ModuloQuadro> modulo, const FiguraImpressa &figura,
                               QWidget *pai)
{
    // Stays null when the constructor throws; ExecutaAcao then reports the error with the given
    // message, and nothing is shown.
    TFrmComposicao *janela = nullptr;
    controls::ExecutaAcao(pai, QStringLiteral("Não foi possível mostrar a composição deste valor."), [&] {
        // A stack object, so the wait window closes as the lambda ends, once the window is built
        // or the build has failed.
        controls::TfrmAguardeVista aguarde(pai);
        aguarde.show();
        janela = new TFrmComposicao(std::move(modulo), figura, pai);
    });
    if (!janela)
        return nullptr;
    MostraNaFrente(janela);
    return janela;
}

} // namespace lumedra::shell
