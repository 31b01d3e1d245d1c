#pragma once
// The legal minimums of education month by month: for every month-end of the exercise up to a
// chosen day, each indicator exactly as its statement prints it for 01/01 to that day. One run
// (one snapshot, the journal read once with a cut-off per month) prints Quadros 5, 6, 8 and 9 for
// each month-end; the figures are read from their row tables, never computed a second way.

#include "Erro.h"
#include "ModuloQuadro.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace lumedra::statements {

class Rodada;

// One legal minimum and where its statement prints it.
struct IndicadorEducacao
{
    QString chave;      // "impostos25", "fundeb70", ... (JSON and CSV)
    QString titulo;     // the chart's and the table's caption
    QString quadro;     // the statement that prints the percentage
    QString tabela;     // its row table
    QStringList campos; // the row: the first whose fields hold these values
    QVariantList valores;
    double minimo = 0;    // the legal share, in %
    bool porEtapa = true; // empenhado, liquidado, pago; false: one figure (the ten-day transfers)
};

// One figure of one indicator at one month-end, at one stage.
struct FiguraIndice
{
    std::optional<double> percentual; // as printed; none when the period has no base
    double base = 0;                  // what the share is taken of
    double exigido = 0;               // the share of the base
    double aplicado = 0;              // what was applied
    // Where the statement printed the percentage: its table, the row in the table's own order, the
    // field (the composition of the figure opens from there).
    QString tabela;
    int linha = -1;
    QString campo;
    // The amount still to apply to reach the share, never below zero.
    double falta() const { return exigido > aplicado ? exigido - aplicado : 0; }
};

struct PontoIndice
{
    QDate data;
    std::array<FiguraIndice, 3> etapas; // empenhado, liquidado, pago (only the first without stages)
};

struct SerieIndice
{
    IndicadorEducacao indicador;
    QList<PontoIndice> pontos; // one per month-end, in order
};

struct ResultadoIndices
{
    QDate ate;
    int unidade = 1;
    QString entidade; // VELK_EMPRESA of the modules, for the signatures
    QList<QDate> datas;
    QList<SerieIndice> series;
    QStringList avisos;
    // The run's one read of the journal and how many queries memory answered.
    diario::EstatisticaExecucao estatistica;
    // With Opcoes::guardaModulos: the modules that printed each month-end, by month and statement.
    std::map<std::pair<int, QString>, std::shared_ptr<ModuloQuadro>> modulos;
};

// Why a computation was refused (the period): the statements' own message.
class RecusaIndices : public Erro
{
public:
    using Erro::Erro;
};

class IndicesEducacao
{
public:
    static const QList<IndicadorEducacao> &indicadores();
    // "empenhado", "liquidado", "pago"; "repasse" for an indicator without stages.
    static QString nomeEtapa(const IndicadorEducacao &i, int etapa);
    static int etapas(const IndicadorEducacao &i) { return i.porEtapa ? 3 : 1; }
    // Every month-end of the year before `ate`'s month, then `ate` itself.
    static QList<QDate> fimDosMeses(const QDate &ate);
    // The statements whose rows the indicators read, in the order a month prints them.
    static QStringList quadros();

    // The figure of the indicator at one stage, read from the statement's module after it printed
    // 01/01 to that day (only the indicator's own statement and, for the 25 %, Quadro 6).
    using Modulos = std::function<ModuloQuadro &(const QString &quadro)>;
    static FiguraIndice leFigura(const IndicadorEducacao &i, int etapa, const Modulos &modulos);

    struct Opcoes
    {
        QDate ate;
        int unidade = 1;     // 1 or 1000
        bool memoria = true; // false: every query to the database (the literal way)
        QString tipoQ2 = QStringLiteral("O");
        // Each month-end as it starts: its number (1-based) and how many.
        std::function<void(const QDate &data, int mes, int meses)> aoProgredir;
        // Keeps every month's statement modules (and with them the run) in the result, for the
        // composition of a figure.
        bool guardaModulos = false;
    };
    // Opens the run on the current installation's database (throws data::BaseNaoEncontrada), checks
    // the period before any work (throws RecusaIndices with the statements' message), then prints
    // the statements for every month-end. Database errors pass through as data::ErroBanco.
    static ResultadoIndices calcula(const Opcoes &opcoes);
};

// The situation of a figure as the table and the chart tell it: "sem base no período" (a gap),
// "atingido" or "abaixo do mínimo".
QString SituacaoFigura(const FiguraIndice &f, double minimo);

// The figures as row tables, for the JSON and CSV writers and the spreadsheet: "cdsIndices", one
// row per month-end, indicator and stage (DATA, INDICADOR, ETAPA, PERCENTUAL null without base,
// MINIMO, BASE, EXIGIDO, APLICADO, FALTA, SITUACAO), and "cdsIndicadores", one per indicator and
// stage with its last point and the amount still to apply.
std::vector<std::pair<QString, std::shared_ptr<dataset::TabelaLinhas>>>
TabelasIndices(const ResultadoIndices &r);

} // namespace lumedra::statements
