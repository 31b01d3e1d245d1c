#pragma once
// The journal of one run held in memory: CONDIA_TCE grouped by every column the statements read,
// with DEBIT and CREDI summed per group in exact cents, and the look-up tables the statements
// join. Texts are coded through one dictionary per column; numbers and timestamps are integers.

#include "Valor.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace lumedra::diario {

struct ColunaMemoria
{
    QString nome;
    Tipo tipo = Tipo::Texto;
    int escala = 0; // Quantia: decimals of the summed amount
    // Texto declared CHAR(n): n, else 0. The values are held as the database compares them, padded
    // to n (the driver pads them further, to its buffer's length in bytes); a COALESCE of them
    // pads its other arguments too.
    int tamanhoFixo = 0;
    // DataHora held only as its place among the run's cut-offs (midnights, in ticks, ascending):
    // the index of the first cut-off it is at or before, the number of cut-offs when after all,
    // NULL. Exact for "<=" and ">" against one of those days, which is all the statements of a
    // period ask of DATAE (a run of several month-ends holds one cut-off per month); any other
    // comparison is not understood. Empty: the column is held as read.
    std::vector<qint64> cortes;
    // Texto: index into `dicionario`; Inteiro: the number; DataHora: ticks; Quantia: the sum.
    std::vector<qint64> valores;
    std::vector<qint64> contagem; // Quantia: how many non-null amounts the sum took
    std::vector<quint8> nulos;
    QStringList dicionario;
    QHash<QString, qint64> indiceDicionario;

    void acrescenta(const Valor &v);
    // Quantia: one group's sum and how many lines had an amount.
    void acrescentaQuantia(qint64 soma, qint64 quantas, bool nula);
    Valor valor(size_t linha) const;
    // The dictionary code of a text row (-1 when null): lets a condition on a column be computed
    // once per distinct text.
    qint64 codigo(size_t linha) const { return nulos[linha] ? -1 : valores[linha]; }
};

struct TabelaMemoria
{
    QString nome;
    std::vector<ColunaMemoria> colunas;
    size_t linhas = 0;

    int indice(const QString &coluna) const;
    ColunaMemoria &adicionaColuna(const QString &nome, Tipo tipo, int escala = 0);
};

// A look-up the read already joined to every journal line ("LEFT JOIN tabela X ON X.chave =
// P.colunaDiario", the key unique): its columns are held in the journal as "tabela.coluna".
struct PreJuncao
{
    QString tabela;
    QString chave;
    QString colunaDiario;
};

struct Diario
{
    QHash<QString, std::shared_ptr<TabelaMemoria>> tabelas;
    std::vector<PreJuncao> preJuncoes; // joined to CONDIA_TCE
    // How many journal lines the grouped rows stand for (the benchmark reports it).
    qint64 linhasDiario = 0;

    const TabelaMemoria *tabela(const QString &nome) const;
    // Memory the tables take, roughly (benchmarks).
    qint64 bytes() const;
};

} // namespace lumedra::diario
