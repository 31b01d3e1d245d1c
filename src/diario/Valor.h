#pragma once
// A value as the database's SQL sees it, and the rules the statements' queries rely on, written
// once: NULL in comparisons, texts compared with numbers, timestamps compared with 'dd.mm.yyyy',
// LIKE with % and _, exact decimals. Where the database's behaviour is not certain the rule
// throws NaoEntendido and the query goes to the database.

#include <QString>

namespace lumedra::diario {

// The static type of a column or expression; a COALESCE of several types takes one of them.
enum class Tipo : quint8
{
    Nulo,     // the literal NULL: takes the type of its neighbours
    Inteiro,  // INTEGER, SMALLINT, BIGINT
    Decimal,  // NUMERIC(p,s): an integer with a scale
    Texto,    // VARCHAR, CHAR
    DataHora, // TIMESTAMP, in ten-thousandths of a second since the start of the Julian day 0
    Logico,   // a condition
    Quantia,  // a journal amount already summed per group: only SUM may read it
};

struct Valor
{
    Tipo tipo = Tipo::Nulo;
    qint8 escala = 0;  // Decimal
    qint64 numero = 0; // Inteiro, Decimal (unscaled), DataHora
    QString texto;

    bool nulo() const { return tipo == Tipo::Nulo; }

    static Valor inteiro(qint64 n) { return {Tipo::Inteiro, 0, n, {}}; }
    static Valor decimal(qint64 n, int escala) { return {Tipo::Decimal, qint8(escala), n, {}}; }
    static Valor deTexto(const QString &t) { return {Tipo::Texto, 0, 0, t}; }
    static Valor dataHora(qint64 ticks) { return {Tipo::DataHora, 0, ticks, {}}; }
};

// Three-valued truth: NULL in a condition is unknown, and a WHERE keeps only true.
enum class Verdade : qint8
{
    Falso = 0,
    Verdadeiro = 1,
    Desconhecido = -1
};

Verdade nao(Verdade v);
Verdade e(Verdade a, Verdade b);
Verdade ou(Verdade a, Verdade b);

namespace regra {

constexpr qint64 kTicksPorDia = 864000000; // ten-thousandths of a second

// Compares two values for =, <>, <, <=, >, >= ("op"); NULL on either side gives unknown.
Verdade compara(const Valor &a, const QString &op, const Valor &b);
// -1, 0, 1 of two non-null values under the comparison rules (texts ignore trailing blanks).
int ordem(const Valor &a, const Valor &b);
// The order of ORDER BY and of the database's grouping: NULL first, then ordem().
int ordemClassificacao(const Valor &a, const Valor &b);

// A text without its trailing blanks: what "=" and the database's grouping compare.
QStringView semBrancoFinal(const QString &t);

// x LIKE padrao: % any run, _ one character, case and trailing blanks significant.
bool como(const QString &texto, const QString &padrao);

// A value converted to the given type, as COALESCE does with its arguments.
Valor converte(const Valor &v, Tipo tipo, int escala);
// Texts the database turns into numbers: optional blanks and sign around digits only.
qint64 textoParaInteiro(const QString &texto);
// 'dd.mm.yyyy' (blanks around allowed) as the timestamp at midnight of that day.
qint64 textoParaDataHora(const QString &texto);

// Exact decimal arithmetic; an overflow is not understood rather than wrong.
Valor soma(const Valor &a, const Valor &b, bool subtrai);
Valor reescala(const Valor &v, int escala);
Valor numeric(const Valor &v, int precisao, int escala);

} // namespace regra
} // namespace lumedra::diario
