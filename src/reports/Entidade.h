#pragma once
// The entity block printed at the top of every statement: name, address, tax number, exercise
// year and the logo, read once from the database (CADCLI and LOGO) and handed to the layouts.

#include <QImage>
#include <QSqlDatabase>
#include <QString>

namespace lumedra::reports {

struct DadosEntidade
{
    QString CLNT1;  // entity name
    QString ENDERE; // address
    QString CGC;    // tax number
    QString MEXER;  // exercise year
    QImage logo;    // null when LOGO holds no readable picture
    // Set when LOGO holds something that is not a picture, or the table is missing: the header
    // prints without it.
    QString avisoLogo;
};

// Reads the row of CADCLI whose EMPRESA is `empresa` (the first row when empresa is empty or not
// found) and the first picture of LOGO. Database errors throw lumedra::Erro; a missing or
// unreadable logo is not an error: the header prints without it.
DadosEntidade CarregaEntidade(const QSqlDatabase &db, const QString &empresa = {});

} // namespace lumedra::reports
