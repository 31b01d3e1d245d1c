#pragma once
// Where a printed figure comes from. While a statement runs, the row builder and the formula and
// filter sums record what each of them adds into which row; after the run, the composition of
// any figure is read from that record: for a figure of a base statement (Quadros 1, 2, 3, 4, 7,
// 8) the query groups it summed and, on demand, their journal lines; for a figure of a composite
// statement (Quadros 5, 5.1, 6, 9) the base-statement lines it combined, each opening its own
// composition. Nothing is computed a second way: the record is written by the same code that
// writes the figure.
//
// The conference lists the journal lines of the year that no statement counts but that an
// accountant would expect in an education statement.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QSqlDatabase;

namespace lumedra::statements {

class ModuloQuadro;

// One journal line (CONDIA_TCE), as the composition and the conference show it.
struct LinhaDiario
{
    QDateTime data;  // DATAE
    QString conta;   // BALCO
    QString receita; // CODRE
    QString fonte;   // FONGRUPO
    QString vinculo; // VINGRUPO.VINCODIGO ("" when both are null)
    // Function, subfunction and economic category as the expense statements derive them (line,
    // allocation, commitment) for every line, the last two with their register's name
    // ("361 – Ensino Fundamental"; the bare code where the register has none).
    QString funcao;
    QString subfuncao;
    QString categoria;
    QVariant entidade;     // UG (null when absent)
    QString contaBancaria; // CONTA
    QVariant tipo;         // IE, the entry kind (null when absent)
    QVariant debito;       // DEBIT as stored (null when NULL)
    QVariant credito;      // CREDI as stored (null when NULL)
    qint64 centavos = 0;   // the signed amount the statement sums, in cents (NULL counts 0)
};

// One contribution to a figure.
struct Parcela
{
    enum class Tipo
    {
        LinhaQuadro, // a row of a statement table (a base line in a composite, a row in a formula)
        Grupo,       // one group of a base statement's query: journal lines summed together
    };
    Tipo tipo = Tipo::Grupo;

    QString quadro;      // the statement the row belongs to ("1", "3", "5.1" ...)
    QString tabela;      // its row table (cdsQ3 ...)
    QString campo;       // the column read or written (ACUMULADO, EMPENHADO ...)
    QString descricao;   // LinhaQuadro: the row's caption; Grupo: the group's key in words
    QString regra;       // Grupo: the query's condition in words
    double valor = 0;    // as it enters the figure, before the factor (in the statement's unit;
                         // a group's amount in R$ 1)
    qint64 centavos = 0; // Grupo: the group's amount in cents as the query summed it
    double fator = 1;    // +1, -1, or the share applied (0,7 for 70% ...); NaN when not identified
    QString fatorTexto;  // the factor as shown ("+", "−", "× 0,70", "÷")

    // Handle of the recorded row (and, for a group, its place among the figure's groups): hand the
    // Parcela back to ComposicaoDe / LinhasDoGrupo.
    qint64 id = -1;
    int grupo = -1;
};

// A group of the figure's query whose amount a later group of the same statement overwrote in the
// figure's row (the row is found by fewer fields than the query groups by): its lines are counted in
// no figure, and the conference lists them.
struct GrupoSubstituido
{
    QString descricao;   // its key in words
    QString regra;       // the query's condition in words
    int quantidade = 0;  // its journal lines
    qint64 centavos = 0; // their amount as the query summed it
    QStringList chaves;  // the key, for the names looked up after
    QVariantList valores;
};

// The composition of one figure.
struct Composicao
{
    QString quadro;  // statement of the figure
    QString tabela;  // its row table
    int linha = -1;  // 0-based row of the table as the statement's JSON lists it (-1: a base
                     // row reached from a composite, not a row of this module's own tables)
    QString campo;   // the field
    QString titulo;  // the row's caption
    QVariant valor;  // the figure as stored (in the unit; null for an empty cell)
    int divisor = 1; // 1 (R$ 1) or 1000 (R$ 1.000)
    QString regra;   // how it is obtained, in words

    bool composta = false; // its contributions are statement rows (else query groups)
    QList<Parcela> parcelas;
    // A base figure: the groups of its query a later group replaced (none in most figures).
    QList<GrupoSubstituido> substituidos;

    // The contributions combined: for a base figure the groups' sum in R$ 1 (exact cents), then
    // divided by the unit and rounded as the statement rounds; for a composite, the factors
    // applied. `diferenca` is the figure minus that combination: 0 when it reconciles.
    double totalReais = 0;     // in R$ 1, before the unit's division
    double total = 0;          // in the unit, as the statement writes it
    double arredondamento = 0; // total - totalReais / divisor (the unit's rounding)
    double diferenca = 0;
    bool combinacaoIdentificada = true; // false: the rows read are listed, their factors unknown
    // A composite in R$ 1.000: how many parts, each already rounded to thousands where the
    // statement wrote it, it sums (its amount in R$ 1 divided by the unit need not give the figure).
    int parcelasArredondadas = 0;
    double porcento = 100; // a share of the sum (70 for 70 %); 100 for the sum itself

    // A percentage: its numerator and denominator (null otherwise).
    QVariant numerador;
    QVariant denominador;
    // The figure is a percentage (a row's share of a total, or a sum of such): no amount in reais
    // and no unit's rounding belong to it (`totalReais` is then the percentage, `arredondamento` 0).
    bool percentual = false;

    // False when the journal changed since the run: the lines read now do not sum to what the
    // statement summed. `motivo` says so in words.
    bool atual = true;
    QString motivo;
};

// The composition of field `campo` of row `linha` (0-based, in the order the statement's JSON
// lists the rows) of the module's table `tabela`, after imprime. Throws lumedra::Erro for an
// unknown table, row or field, a cell that is not a figure, or a module not printed.
Composicao ComposicaoDe(ModuloQuadro &modulo, const QString &tabela, int linha, const QString &campo);
// The composition of a contribution of the LinhaQuadro kind (a base line opening its own).
Composicao ComposicaoDe(ModuloQuadro &modulo, const Parcela &parcela);
// A sum the report's layout makes of field `campo` over rows [inicio, fim) of the table (a group's
// printed total): each row a contribution opening its own composition.
Composicao ComposicaoDaSoma(ModuloQuadro &modulo, const QString &tabela, int inicio, int fim,
                            const QString &campo);

// The journal lines of a contribution of the Grupo kind: the statement's own query text without
// its grouping, the group's key as bound parameters, read on the module's connection. Their
// centavos sum to the group's `centavos` unless the journal changed since the run (`atual`
// false then).
struct LinhasGrupo
{
    QList<LinhaDiario> linhas;
    qint64 centavos = 0;
    bool atual = true;
};
LinhasGrupo LinhasDoGrupo(ModuloQuadro &modulo, const Parcela &grupo);

// A figure's whole tree down to the journal lines, as `lumedra origem` and `--com-origem` write it.
struct NoComposicao
{
    Parcela parcela;            // the contribution (for the root: empty)
    Composicao composicao;      // LinhaQuadro: its own composition
    QList<NoComposicao> filhos; // LinhaQuadro: its contributions
    QList<LinhaDiario> linhas;  // Grupo: its journal lines
};
// Walks the tree; `atual` and `motivo` of the root's composition tell whether any group's lines
// no longer sum to what the run summed.
NoComposicao ArvoreComposicao(ModuloQuadro &modulo, const QString &tabela, int linha, const QString &campo,
                              bool comLinhas = true);

// What no statement counts: the journal lines of the period an accountant would expect in an
// education statement and that no printed figure includes, each line in one group; then groups of
// lines the statements do count but not as one may expect (contadosPorDemonstrativo).
struct GrupoConferencia
{
    QString codigo; // stable key ("funcao12-fora-q3", "receita-excluida", ...)
    QString titulo; // in words
    QString explicacao;
    int quantidade = 0;
    // Sum of the signed amounts, NULL counting 0: a revenue line credit - debit (as the statements
    // and the composition read it), any other debit - credit.
    qint64 centavos = 0;
    // The lines are counted by a statement; the group tells something about them (no bank account,
    // a null amount, a code without name). Its sum is no part of what the statements leave out.
    bool contadosPorDemonstrativo = false;
};

class Conferencia
{
public:
    // Reads the groups for the period on the connection: the lines dated from `inicio` (the year's
    // start when invalid) to `fim`. Throws lumedra::Erro for a period that ends before it starts.
    Conferencia(const QSqlDatabase &conexao, const QDate &inicio, const QDate &fim);
    ~Conferencia();
    Conferencia(const Conferencia &) = delete;
    Conferencia &operator=(const Conferencia &) = delete;

    const QList<GrupoConferencia> &grupos() const;
    // The lines of one group (by index in grupos()), read with the counts.
    QList<LinhaDiario> linhas(int grupo) const;

private:
    struct Dados;
    std::unique_ptr<Dados> d;
};

} // namespace lumedra::statements
