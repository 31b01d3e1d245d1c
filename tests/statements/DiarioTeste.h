/*
 * Builds journal rows with defaults and inserts each one into CONDIA_TCE through data::ExecutaSql,
 * while executa passes any other statement and its parameters straight through. The register
 * fields of a Lancamento stay null unless a test sets them.
 */
#pragma once
// Writes hand-made journal lines and register rows into a test installation's database, so each
// generator test states its handful of lines next to the figures it expects.

#include "Conexoes.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace lumedra::teste {

struct Lancamento
{
    // Unless given, a line is dated 15/01/2021 at midnight, has entry kind 10 and no revenue code.
    Lancamento(const QString &balco_, double debito_, double credito_, const QString &codre_ = {},
               const QDateTime &data_ = QDateTime(QDate(2021, 1, 15), QTime(0, 0)), int ie_ = 10)
        : balco(balco_), debito(debito_), credito(credito_), codre(codre_), data(data_), ie(ie_)
    {}
    QString balco;
    double debito = 0;
    double credito = 0;
    QString codre;
    QDateTime data;
    int ie = 10;
    QVariant fongrupo;
    QVariant vingrupo;
    QVariant vincodigo;
    QVariant cdfuncao;
    QVariant cdsubfuncao;
    QVariant cdcatec;
    QVariant ficha;
    QVariant ug;
    QVariant conta;
};

inline void lanca(const QSqlDatabase &db, const Lancamento &l)
{
    // The parameters follow the column list one for one. An empty codre is bound as null, not as
    // an empty string.
    data::ExecutaSql(
        db,
        QStringLiteral("INSERT INTO CONDIA_TCE (BALCO, DEBIT, CREDI, CODRE, DATAE, IE, FONGRUPO, VINGRUPO, "
                       "VINCODIGO, CDFUNCAO, CDSUBFUNCAO, CDCATEC, FICHA_DES, UG, CONTA) VALUES "
                       "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {l.balco, l.debito, l.credito, l.codre.isEmpty() ? QVariant() : QVariant(l.codre), l.data, l.ie,
         l.fongrupo, l.vingrupo, l.vincodigo, l.cdfuncao, l.cdsubfuncao, l.cdcatec, l.ficha, l.ug, l.conta});
}

inline void executa(const QSqlDatabase &db, const QString &sql, const QVariantList &parametros = {})
{
    data::ExecutaSql(db, sql, parametros);
}

} // namespace lumedra::teste
