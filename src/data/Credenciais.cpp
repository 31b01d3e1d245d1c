/*
 * Reads the database user and password from two environment variables, falling back to built-in
 * defaults when either is unset.
 */
#include "Credenciais.h"

#include <QProcessEnvironment>

namespace lumedra::data {

Credenciais credenciaisBanco()
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    return {env.value(QStringLiteral("LUMEDRA_DB_USER"), QStringLiteral("PBZHCQD0")),
            env.value(QStringLiteral("LUMEDRA_DB_PASSWORD"), QStringLiteral("tavo"))};
}

} // namespace lumedra::data
