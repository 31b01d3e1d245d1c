// Loading the entity block of the statements' header.

#include "Entidade.h"

#include "Conexoes.h"

#include <QSqlQuery>

namespace lumedra::reports {

DadosEntidade CarregaEntidade(const QSqlDatabase &db, const QString &empresa)
{
    DadosEntidade d;
    const QString campos = QStringLiteral("select CLNT1, ENDERE, CGC, MEXER from CADCLI");
    bool achou = false;
    bool numero = false;
    const int codigo = empresa.trimmed().toInt(&numero);
    if (numero) {
        QSqlQuery q = data::ExecutaSql(db, campos + QStringLiteral(" where EMPRESA = ?"), {codigo});
        achou = q.next();
        if (achou) {
            d.CLNT1 = q.value(0).toString().trimmed();
            d.ENDERE = q.value(1).toString().trimmed();
            d.CGC = q.value(2).toString().trimmed();
            d.MEXER = q.value(3).toString().trimmed();
        }
    }
    if (!achou) {
        QSqlQuery q = data::ExecutaSql(db, campos);
        if (q.next()) {
            d.CLNT1 = q.value(0).toString().trimmed();
            d.ENDERE = q.value(1).toString().trimmed();
            d.CGC = q.value(2).toString().trimmed();
            d.MEXER = q.value(3).toString().trimmed();
        }
    }
    QSqlQuery logo =
        data::ExecutaSql(db, QStringLiteral("select first 1 LOGO from LOGO where LOGO is not null"));
    if (logo.next())
        d.logo = QImage::fromData(logo.value(0).toByteArray());
    return d;
}

} // namespace lumedra::reports
