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

inline QString ateData(const QString &dataFinalSQL)
{
    return QStringLiteral("(P.DATAE <= ") + dataFinalSQL + QLatin1Char(')');
}

} // namespace lumedra::statements::condicao
