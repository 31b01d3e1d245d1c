#pragma once
// The record of where a statement run's figures come from. While a recording is active on the
// thread, the code that writes the figures tells it what each of them adds:
//  - the row builder, for each amount it writes, the query group it summed (its query text, the
//    group's key and the amount as the database gave it);
//  - the formula rows, the rows each term selected and the sign it entered with;
//  - a composite statement's figures, the computation that made each (Calculo, in Quantia.h): the
//    rows its sums were made of with their signs, the share or the division. A figure written
//    without one keeps the rows read for it, listed with no claim on how they combine.
// Every row of a table that enters a figure gets a node here; the node's id travels with the row
// through the copies of the table, so a base row copied into a composite stays the same node.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "Quantia.h"

#include <deque>
#include <optional>
#include <vector>

namespace lumedra::dataset {

class TabelaLinhas;

// One group of a base statement's query.
struct GrupoGravado
{
    QString origem;          // FROM text with its joins
    QString condicao;        // WHERE text
    QString expressao;       // the amount expression (an aggregate)
    QStringList chaves;      // the group's key expressions
    QVariantList valores;    // this group's key values
    double bruto = 0;        // the amount as the query gave it (R$ 1)
    int sinal = 1;           // -1 for a deduction subtracted from the row's amount
    QVariantList parametros; // values bound to the condition's "?" marks, in order
};

// One row read into a figure.
struct TermoGravado
{
    qint64 linha = -1; // node of the row read
    QString campo;     // the column read
    double valor = 0;  // its value as read
    double fator = 0;  // formula rows: +1 or -1; composite reads: NaN until identified
    int leitura = 0;   // the read it came from: the rows of one filter sum share it
};

struct CelulaGravada
{
    QList<GrupoGravado> grupos; // base figure
    // Groups whose amount a later group of the same statement overwrote in this cell (the row
    // builder finds the row by fewer fields than the query groups by): their lines enter no figure.
    QList<GrupoGravado> substituidos;
    QList<TermoGravado> termos; // formula row or composite figure (a percentage: its numerator)
    QString regra;              // how the terms combine, when the writer said it
    bool formula = false;       // the terms' factors are known
    // A composite figure written with its computation: the form, and for a percentage the
    // denominator's terms; for a share the percentage taken.
    bool calculada = false;
    Calculo::Forma forma = Calculo::Forma::Soma;
    QList<TermoGravado> denominador;
    double porcento = 100;
};

struct LinhaGravada
{
    QString quadro;                        // the statement that computed the row
    QString tabela;                        // its table's name (empty for a statement's working copy)
    QString descricao;                     // the row's caption
    QVariant ordem;                        // its order number in its table (SEQ, ORDEM), which
                                           // prints nowhere: the rows' order on the page
    QHash<QString, CelulaGravada> celulas; // by upper-case field name
};

class Gravacao
{
public:
    Gravacao() = default;
    Gravacao(const Gravacao &) = delete;
    Gravacao &operator=(const Gravacao &) = delete;

    // The recording the thread's statement code writes into; null when none.
    static Gravacao *ativa();
    // Makes a recording the active one for its lifetime (null: none), restoring the previous after.
    class Escopo
    {
    public:
        explicit Escopo(Gravacao *g);
        ~Escopo();
        Escopo(const Escopo &) = delete;
        Escopo &operator=(const Escopo &) = delete;

    private:
        Gravacao *m_anterior;
    };
    // Writers that record themselves (row builder, formula rows) keep the automatic record of a
    // written figure out while they write.
    class Suspensao
    {
    public:
        Suspensao();
        ~Suspensao();
        Suspensao(const Suspensao &) = delete;
        Suspensao &operator=(const Suspensao &) = delete;
    };

    // The rows made while it lives are those of statement `quadro`, table `tabela` (a composite
    // computing another statement's part into a working table of its own); no-op without a recording.
    class Contexto
    {
    public:
        Contexto(const QString &quadro, const QString &tabela);
        ~Contexto();
        Contexto(const Contexto &) = delete;
        Contexto &operator=(const Contexto &) = delete;

    private:
        Gravacao *m_gravacao;
        QString m_quadro, m_tabela;
    };

    // The statement whose rows are being computed (the rows created get it).
    QString quadroAtual;
    void defineQuadro(const QString &q) { quadroAtual = q; }
    // The name its rows are known by when the statement fills a working copy (a base statement
    // computed inside a composite): the table of its own report. Empty: the table's own name.
    QString tabelaAtual;

    // A new node for a row of the table named so (its caption given).
    qint64 novoNo(const QString &tabela, const QString &descricao);
    const LinhaGravada *linha(qint64 id) const;
    LinhaGravada *linha(qint64 id);
    CelulaGravada &celula(qint64 id, const QString &campo);
    const CelulaGravada *celula(qint64 id, const QString &campo) const;

    // Called by the table: rows read by a filter sum or a single read, and a number written.
    // `continua`: one more row of the same read (a filter sum selects several).
    void leu(qint64 linha, const QString &campo, double valor, bool continua = false);
    void escreveu(qint64 linha, const QString &campo, double valor);
    // The figure just written into (linha, campo) was computed so: its terms replace the reads.
    void calculou(qint64 linha, const QString &campo, const Calculo &calculo);
    bool suspensa() const { return m_suspensao > 0; }
    // A statement's run begins: what earlier statements of the run read is no part of its figures.
    void novaExecucao()
    {
        m_lote.clear();
        m_loteUsado = false;
    }

    qint64 nos() const { return qint64(m_linhas.size()); }

private:
    QList<TermoGravado> termosDe(const Quantia &q, qint64 linha, const QString &campo);

    std::deque<LinhaGravada> m_linhas;
    // A total several percentages divide by, kept once as a node of its own (by its terms).
    QHash<QString, qint64> m_totais;
    QList<TermoGravado> m_lote; // reads since the figures last written
    bool m_loteUsado = false;
    int m_leituras = 0;
    int m_suspensao = 0;
};

// An amount some statements keep as text, written "1.234,56" (or "-1.234,56"), or a percentage
// written "37,97 %"; nullopt for any other text.
std::optional<double> QuantiaDeTexto(const QString &texto);

} // namespace lumedra::dataset
