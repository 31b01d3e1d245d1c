#pragma once
// Small builders of the WHERE texts the statements share: conditions joined by AND after
// " WHERE ", prefix lists joined by OR, the cut-off date.

#include <QString>
#include <QStringList>

namespace lumedra::statements::condicao {

// " WHERE a AND b AND c "; empty when there are no conditions.
inline QString onde(const QStringList &condicoes)
{
    if (condicoes.isEmpty())
        return {};
    return QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND ")) + QLatin1Char(' ');
}

// "(P.CAMPO LIKE 'a%' OR P.CAMPO LIKE 'b%')"; a pattern already holding "%" or meant exact is
// given as it is written.
inline QString ou(const QString &campo, const QStringList &padroes)
{
    QStringList partes;
    for (const QString &p : padroes)
        partes.append(campo + QStringLiteral(" LIKE '") + p + QLatin1Char('\''));
    return QLatin1Char('(') + partes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// The values every statement derives from a journal line the same way: function, subfunction
// and economic category, each taken from the line, else the allocation, else the commitment.
inline const QString &funcao()
{
    static const QString e =
        QStringLiteral("COALESCE(P.CDFUNCAO,    D.FUNCAO,    SUBSTRING(E.CFPRO_ANT FROM 1 FOR 2))");
    return e;
}
inline const QString &subfuncao()
{
    static const QString e =
        QStringLiteral("COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3))");
    return e;
}
inline const QString &categoria()
{
    static const QString e = QStringLiteral("COALESCE(P.CDCATEC, E.CATEC, D.CATEC, E.CATEC_ANT)");
    return e;
}

// The journal with the look-ups of an expense line: source group, application code, allocation,
// commitment, economic category and subfunction.
inline QString origemDespesa()
{
    return QStringLiteral(
               "FROM CONDIA_TCE P LEFT JOIN FONGRUPO F     ON F.FONGRUPO  = P.FONGRUPO LEFT JOIN "
               "VINCODIGO V    ON V.VINGRUPO  = P.VINGRUPO AND V.VINCODIGO = P.VINCODIGO LEFT JOIN "
               "DESDIS D       ON D.FICHA     = P.FICHA_DES LEFT JOIN DESPES E       ON E.PKEMP     "
               "= P.PKEMP LEFT JOIN TABCATEC T     ON T.CATEC     = ") +
           categoria() + QStringLiteral(" LEFT JOIN TABSUBFUNCAO S ON S.SUBFUNCAO = ") + subfuncao();
}

inline QString ateData(const QString &dataFinalSQL)
{
    return QStringLiteral("(P.DATAE <= ") + dataFinalSQL + QLatin1Char(')');
}

} // namespace lumedra::statements::condicao
