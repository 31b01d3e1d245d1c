#pragma once
// "Composição do valor": where one printed figure comes from. The figure as printed, its rule in
// words and how its contributions add up to it; below, the contributions as a tree: the base
// statements' rows a composite combines (each opening its own composition), the query groups a
// base figure summed and, under each group, its journal lines, read when the group is opened.
// Everything is read from the run that printed the figure: the window shares that run's module,
// which no later print changes.

#include "Composicao.h"
#include "JanelaArvore.h"
#include "ModeloPagina.h"

#include <memory>
#include <vector>

class QBoxLayout;

namespace lumedra::shell {

// A figure the preview was asked about: as printed, where it was read, and the statement's caption.
struct FiguraImpressa
{
    QString texto;
    reports::CelulaTabela celula;
    QString legenda; // "QUADRO 9"
};

class TFrmComposicao : public JanelaArvore
{
    Q_OBJECT
public:
    // Throws lumedra::Erro when the cell names no figure of the run.
    TFrmComposicao(std::shared_ptr<statements::ModuloQuadro> modulo, const FiguraImpressa &figura,
                   QWidget *parent = nullptr);
    ~TFrmComposicao() override;

    const statements::Composicao &composicao() const { return m_composicao; }
    // "O valor não é mais atual: ..." once the journal read no longer sums to what was printed;
    // empty while it does.
    QString avisoNaoAtual() const;

protected:
    void carrega(QTreeWidgetItem *item) override;
    QString nomeArquivo() const override;
    QString nomeFolha() const override { return QStringLiteral("Composição"); }
    QString emLeitura(const QTreeWidgetItem *item) const override;

private:
    void montaCabecalho(const FiguraImpressa &figura, QBoxLayout *layout);
    void acrescentaParcelas(QTreeWidgetItem *pai, const statements::Composicao &c);
    void marcaNaoAtual(const QString &motivo);
    void defineRegra(QTreeWidgetItem *item, const QString &regra);
    void mostraRegra(QTreeWidgetItem *item); // under the tree: the selected entry and its rule

    std::shared_ptr<statements::ModuloQuadro> m_modulo;
    statements::Composicao m_composicao;
    std::vector<statements::Parcela> m_parcelas; // indexed by the entries' PapelParcela
    QLabel *m_conciliacao;
    QLabel *m_aviso;
    QLabel *m_regraParcela;
};

// How the contributions make the figure, in words: in R$ 1.000 the sum in R$ 1 and the rounding; a
// percentage its numerator and denominator (or its parts, summed as printed); then whether it
// reconciles with what was printed.
QString ConciliacaoEmPalavras(const statements::Composicao &c, bool emPercentual);

// Opens the composition window of the figure above the preview `pai`; a figure without a
// composition, or a read that fails, is told in a box. Returns the window, or null.
TFrmComposicao *AbreComposicao(std::shared_ptr<statements::ModuloQuadro> modulo, const FiguraImpressa &figura,
                               QWidget *pai);

} // namespace lumedra::shell
