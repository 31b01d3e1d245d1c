#pragma once
// The suite's database user and password. They were fixed in the suite; here they are a setting
// (environment variables LUMEDRA_DB_USER and LUMEDRA_DB_PASSWORD) whose defaults are the suite's
// values, so existing installations keep working. Never print or log them.

#include <QString>

namespace lumedra::data {

struct Credenciais
{
    QString usuario;
    QString senha;
};

Credenciais credenciaisBanco();

} // namespace lumedra::data
