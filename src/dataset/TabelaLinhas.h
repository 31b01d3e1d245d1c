#pragma once
// The in-memory row table on which every statement is built and from which statements pick rows of
// one another; with the formula rows, the rounding, the Brazilian number formats and the XML packets.
//
// Values are typed and nullable. Readers walk a cursor over the visible rows: the rows that pass
// the filter, in the sort order (ties keep the order in which the rows were appended).
//
// The filter language (see ExpressaoFiltro.h for the grammar):
//   comparisons  FIELD = | <> | < | > | <= | >= value   (value: 'quoted text' or a number)
//   FIELD = 'abc*'   every value beginning with "abc";  FIELD <> 'abc*'  every value not beginning with it
//   FIELD [NOT] LIKE 'pattern'  ("_" one character, "%" any run);  FIELD [NOT] IN (v1, v2, ...)
//   FIELD IS [NOT] NULL;  AND (binds tighter), OR, NOT, parentheses.
//   Keywords and field names ignore case; texts compare exactly. A number compares with a numeric
//   field by value (SEQ = 0061 is SEQ = 61), with a text field as the text written.
//   Null: a comparison (=, <>, <, >, <=, >=, LIKE, IN) with a null field is false, so "X <> 'a'"
//   leaves out the rows where X is null; NOT simply inverts (NOT X = 'a' keeps them); only
//   IS NULL selects them.

#include "Exato.h"
#include "Quantia.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace lumedra::dataset {

class ExpressaoFiltro;

enum class TipoCampo
{
    Inteiro,   // 32-bit integer (int)
    Texto,     // text cut to the field's length (QString)
    Real,      // double-precision amount (double)
    Booleano,  // bool
    Data,      // QDate
    DataHora,  // QDateTime
    Inteiro64, // qlonglong
    Memo       // text without a length limit (QString)
};

struct DefinicaoCampo
{
    QString nome;
    TipoCampo tipo = TipoCampo::Texto;
    int tamanho = 0; // texts: the maximum length in characters (0: no limit)
    bool obrigatorio = false;
};

// One in-memory table of typed, nullable fields; a cursor over the visible rows (filter, then sort
// order). Copyable: a copy holds its own rows.
class TabelaLinhas
{
public:
    explicit TabelaLinhas(const QString &nome = {});
    ~TabelaLinhas();
    TabelaLinhas(const TabelaLinhas &outra);
    TabelaLinhas &operator=(const TabelaLinhas &outra);
    TabelaLinhas(TabelaLinhas &&) noexcept;
    TabelaLinhas &operator=(TabelaLinhas &&) noexcept;

    // field definitions; a field added to a table with rows is null in them. Throws on a repeated name.
    void adicionaCampo(const QString &nome, TipoCampo tipo, int tamanho = 0);
    void adicionaCampo(const DefinicaoCampo &definicao);
    bool temCampos() const;
    void limpaCampos(); // removes fields and rows (and the filter and order, which name fields)
    const QList<DefinicaoCampo> &campos() const;
    int indiceCampo(const QString &nome) const; // -1 when absent; case-insensitive
    QString nome() const;

    // rows
    void esvazia();              // all rows go, fields stay
    int quantidade() const;      // visible rows
    int quantidadeTotal() const; // all rows, ignoring the filter

    // cursor over the visible rows
    bool primeiro();            // true when there is a visible row
    bool proximo();             // true when it moved onto a row
    bool fim() const;           // past the last visible row (or none)
    bool vaiPara(int posicao);  // 0-based position in the visible order; false (and fim()) outside
    int posicao() const;        // -1 when fim()
    void anexa();               // appends a row of nulls and makes it current (append mode)
    void grava();               // posts the current row (after anexa or edits)
    bool temLinhaAtual() const; // a current row exists (it may have left the view after an edit)
    QVariant valor(const QString &campo) const;   // current row; null QVariant for a null value
    double valorReal(const QString &campo) const; // null -> 0
    // The same as an exact amount that, in a recorded run, carries the row it was read from.
    Quantia quantia(const QString &campo) const;
    QString texto(const QString &campo) const; // null -> ""
    bool ehNulo(const QString &campo) const;
    // current row; text cut to the field's length; a null QVariant stores null; throws when the
    // value does not convert to the field's type (e.g. "abc" into an integer)
    void defineValor(const QString &campo, const QVariant &valor);
    // A figure of a composite statement, with how it was computed (recorded for its composition).
    void defineValor(const QString &campo, const QVariant &valor, const Calculo &calculo);

    // first visible row, in the current order, whose fields equal the values (exact, case-sensitive;
    // null equals null, and for text fields an empty text equals null); becomes current
    bool localiza(const QStringList &campos, const QVariantList &valores);

    // sort order: field names joined by ";" (e.g. "QUADRO;SEQ;RECEITA"); empty removes it; stable
    // (ties keep append order); nulls come first; texts compare by character code. Throws on an
    // unknown field.
    void defineOrdem(const QString &campos);
    QString ordem() const;

    // filter in the filter language; throws lumedra::Erro on a malformed expression/unknown field
    // (message names the position); an empty or blank text removes the filter
    void defineFiltro(const QString &expressao);
    void removeFiltro();
    QString filtro() const;

    // Exact sums of stored amounts (in cents: see Quantia.h); null counts 0.
    Quantia soma(const QString &campo) const; // over the visible rows
    // over the rows that pass the expression (ignores the current filter)
    Quantia somaFiltro(const QString &campo, const QString &expressao) const;

    void copiaDe(const TabelaLinhas &origem);       // replaces fields and all rows (filter/order not copied)
    void copiaLinhasDe(const TabelaLinhas &origem); // appends the other's visible rows, fields by name
    QVariant valorEm(int posicao, const QString &campo) const; // visible row, cursor untouched

    // The row's node in the active recording (Gravacao.h), -1 when it has none: kept with the row
    // through copies. origemEm takes a visible row; the others the current one.
    qint64 origemEm(int posicao) const;
    qint64 origemAtual() const;
    // The current row's node, created in the active recording when it has none (-1 without one).
    qint64 garanteOrigemAtual();

    // Converts a value to a field's stored form (text cut to its length); throws when it does not fit.
    static QVariant converte(const DefinicaoCampo &campo, const QVariant &valor);

private:
    int exigeCampo(const QString &nome) const; // index, or throws naming the field
    void garanteVisao() const;
    void recalculaVisao() const;
    void invalidaVisao();
    void posicionaEm(int posicao); // past the end: fim()
    const QList<QVariant> &linhaAtual() const;
    qint64 garanteOrigem(int indice) const;
    QString descricaoLinha(int indice) const;
    QVariant ordemLinha(int indice) const;

    QString m_nome;
    QList<DefinicaoCampo> m_campos;
    QList<QList<QVariant>> m_linhas; // in append order
    mutable QList<qint64> m_origens; // recorded node of each row (see origemEm), -1 for none
    QString m_textoFiltro;
    std::shared_ptr<const ExpressaoFiltro> m_filtro;
    QString m_textoOrdem;
    QList<int> m_camposOrdem;

    // The view (indices into m_linhas) is rebuilt only when a reader needs it after a change.
    mutable QList<int> m_visao;
    mutable bool m_visaoValida = false;
    // The cursor: the current row by its index in m_linhas (it survives edits that move it in the
    // view), its last known place in the view, and whether the reader went past the last row.
    int m_atual = -1;
    int m_posicao = 0;
    bool m_fim = true;
};

// Rounds to the given decimals, halves away from zero, judged on the value's decimal expansion to
// 18 significant digits (2.675, held as 2.67499999..., gives 2.67; 0.125 gives 0.13). A figure
// computed from amounts (a share, a percentage, the unit) is rounded from its exact value instead:
// the overloads for `Exato` and `Quantia` (Exato.h).
double ArredondaValor(int casas, double valor);

// Writes into the row whose key field equals the target the sums named by the formula: each term
// (a key value) is followed by its operator "+", "-", "*" or "/"; the three value columns
// PREV_INICIAL, PREV_ATUAL and ACUMULADO are summed over the rows of the term, combined, rounded
// to cents and written. Nothing is written when the target row is missing. Removes the table's
// filter, as the rows are located among all rows. Throws on an empty term or a non-numeric term
// for a numeric key.
void SomaLinhas(const QString &campoChave, const QVariant &alvo, const QString &formula,
                TabelaLinhas &tabela);

// Formats with Brazilian separators (1.234,56) whatever the machine's locale: "#,##0.00", "#,0.00",
// "0.00 %", "#,0.00;-#,0.00", "#,0.00;#,0.00" (a second section is for negatives and writes no sign
// of its own). The value first becomes a currency value of four decimals (nearest, ties to even),
// then is rounded half away from zero to the format's decimals.
QString FormataNumero(const QString &formato, double valor);

// An amount (or a percentage) as every machine output writes it, JSON, CSV and workbook alike: a
// plain decimal with two places and no exponent ("-5000.00", "34974.84"), rounded half away from
// zero from the decimal the double stands for; `virgula` before the cents ("," for Brazilian
// spreadsheets). Empty for a value that is no number (infinite or undefined).
QString TextoQuantia(double valor, QChar virgula = u'.');

// XML data packets: the documents the suite keeps its small tables in.
QByteArray EscrevePacoteXml(const TabelaLinhas &tabela); // UTF-8, no encoding declaration
// Replaces the table's fields and rows (and removes its filter and order); throws lumedra::Erro
// naming line and column; the table is untouched on error. Takes UTF-8 or Windows-1252 bytes.
void LePacoteXml(const QByteArray &documento, TabelaLinhas &tabela);

// The signature record, one row per entity: replaces the table's fields by its sixteen fields.
void DefineCamposAssinatura(TabelaLinhas &tabela);

} // namespace lumedra::dataset
