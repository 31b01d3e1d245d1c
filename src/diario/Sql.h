#pragma once
// The SQL subset the statements' queries are written in, parsed once into a tree that the
// in-memory evaluator walks. Whatever lies outside the subset is reported as not understood,
// with its position in the text, so the caller can send the query to the database instead.

#include "Valor.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <memory>
#include <vector>

namespace lumedra::diario {

// A query (or a part of one) this evaluator does not handle; never a guess at what it means.
class NaoEntendido : public std::exception
{
public:
    NaoEntendido(QString motivo, qsizetype posicao = -1) : m_motivo(std::move(motivo)), m_posicao(posicao) {}
    const char *what() const noexcept override { return "consulta não entendida"; }
    QString motivo() const { return m_motivo; }
    // Character offset in the query text, -1 when the fault is not tied to one place.
    qsizetype posicao() const { return m_posicao; }
    QString texto() const
    {
        return m_posicao < 0 ? m_motivo : QStringLiteral("%1 (posição %2)").arg(m_motivo).arg(m_posicao);
    }

private:
    QString m_motivo;
    qsizetype m_posicao;
};

struct No
{
    enum Especie
    {
        Coluna,     // alias.coluna (alias may be empty)
        Texto,      // 'literal'
        Numero,     // integer or decimal literal: inteiro with escala decimals
        Nulo,       // NULL
        E,          // AND
        Ou,         // OR
        Nao,        // NOT
        Comparacao, // op: = <> < <= > >=
        Como,       // [NOT] LIKE, negado
        Em,         // [NOT] IN (lista), negado
        EhNulo,     // IS [NOT] NULL, negado
        Aritmetica, // op: + - * /
        Concatena,  // ||
        Negativo,   // unary minus
        Coalesce,   // COALESCE(a, b, ...)
        Substring,  // SUBSTRING(x FROM a [FOR b])
        Converte,   // CAST(x AS NUMERIC(precisao, escala))
        Soma,       // SUM(x)
    };

    Especie tipo;
    qsizetype posicao = 0;
    QString op;
    QString alias; // Coluna
    QString nome;  // Coluna: column name; Texto: the text
    qint64 inteiro = 0;
    int escala = 0;   // Numero, Converte
    int precisao = 0; // Converte
    bool negado = false;
    std::vector<std::unique_ptr<No>> filhos;

    // Filled by the evaluator when it resolves the query against its tables.
    mutable int refTabela = -1;
    mutable int refColuna = -1;
    mutable diario::Tipo tipoResolvido = diario::Tipo::Nulo;
    mutable int escalaResolvida = 0;
    mutable int indiceSoma = -1;
    // A text of variable length (VARCHAR): a COALESCE with one such argument keeps its values as
    // they are, one of CHAR texts only pads them all to the longest.
    mutable bool textoVariavel = false;
    // A condition on one text column, computed once per dictionary code (-1: not yet).
    mutable std::vector<qint8> memoria;
    // A comparison's literal converted to the other side's type, once.
    mutable Valor literal;

    // The expression written back in one canonical form: equal trees give equal texts.
    QString canonico() const;
    bool temAgregado() const;
};

struct ItemSelecao
{
    std::unique_ptr<No> expressao;
    QString nome; // the alias, or the column's own name; empty for an unnamed expression
};

struct Juncao
{
    QString tabela;
    QString alias;
    std::unique_ptr<No> condicao;
};

struct ItemOrdem
{
    std::unique_ptr<No> expressao; // null when given by position
    int posicao = 0;               // 1-based select item, 0 when given as an expression
};

struct Consulta
{
    std::vector<ItemSelecao> selecao;
    QString tabela; // FROM
    QString alias;
    std::vector<Juncao> juncoes; // LEFT JOINs, in order
    std::unique_ptr<No> onde;    // may be null
    std::vector<ItemOrdem> agrupamento;
    std::vector<ItemOrdem> ordenacao;

    // The FROM clause in canonical form: queries that share it share their joined rows.
    QString origemCanonica() const;
};

// Throws NaoEntendido (with the position) for anything outside the subset.
Consulta analisa(const QString &sql);

} // namespace lumedra::diario
