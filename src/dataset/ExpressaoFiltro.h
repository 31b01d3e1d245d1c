#pragma once
// A filter expression compiled once against a table's fields and then evaluated per row: the
// language with which the statements select rows of one another's tables.
//
// Grammar (keywords and field names without regard to case):
//   expressao  := termo { OR termo }
//   termo      := fator { AND fator }
//   fator      := NOT fator | "(" expressao ")" | comparacao
//   comparacao := CAMPO op valor | CAMPO [NOT] LIKE texto | CAMPO [NOT] IN "(" valor {"," valor} ")"
//               | CAMPO IS [NOT] NULL
//   op         := "=" | "<>" | "!=" | "<" | ">" | "<=" | ">="
//   valor      := 'text' ('' inside is one apostrophe) | number (sign, digits, decimal point) | TRUE | FALSE
// Null handling and the "*" suffix are described in TabelaLinhas.h.

#include "TabelaLinhas.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace lumedra::dataset {

// A field value as a number for comparing and summing: dates by day, timestamps by millisecond,
// booleans as 1/0, a null or a text that is no number as 0.
double ValorNumerico(const QVariant &v, TipoCampo tipo);

class ExpressaoFiltro
{
public:
    // Throws lumedra::Erro naming the 1-based position of a malformed part or an unknown field.
    ExpressaoFiltro(const QString &texto, const QList<DefinicaoCampo> &campos);
    ~ExpressaoFiltro();
    ExpressaoFiltro(const ExpressaoFiltro &) = delete;
    ExpressaoFiltro &operator=(const ExpressaoFiltro &) = delete;

    // A row of values in the field order given at compilation.
    bool avalia(const QList<QVariant> &linha) const;
    const QString &texto() const { return m_texto; }

    struct No;

private:
    QString m_texto;
    std::vector<std::unique_ptr<No>> m_nos; // owns every node; m_raiz points into it
    const No *m_raiz = nullptr;
    friend class AnalisadorFiltro;
};

} // namespace lumedra::dataset
