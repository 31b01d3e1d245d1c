#pragma once
// The bank account completion of the journal: lines imported from the audit court's files name
// their bank account only by number and check digit; the bank statements join on the internal code
// (DESCON.CONTA), so it is filled in from the register before the statement list opens.

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace lumedra::tools {

// Journal lines of non-incorporated entities without an internal account code that a register row
// would complete (the same pairing of number and check digit as the completion); the completion runs
// when there is at least one, so lines no row can complete do not start it for nothing. Throws
// lumedra::Erro.
int ContaLinhasSemContaBancaria(const QSqlDatabase &db);

// The number and check digit a register row is looked for by in the journal. Both are empty for a
// row whose CONTA is blank: such a row matches nothing.
struct ContaXml
{
    QString numero;
    QString digito;
};
ContaXml ContaXMLDescon(const QString &conta, const QString &contaXml, const QString &dvContaXml);

// Fills CONTA on every journal line still without it from the first register row (in the order of
// DESCON.CONTA) with the same imported number and check digit, whatever the entity. The journal lock
// TRAVADIARIO of every entity is cleared meanwhile (kept in BKP_TRAVADIARIO) and restored, all in one
// transaction: other connections never see the journal unlocked, and a failure leaves everything as
// it was. A completion running at the same time is waited for; a row another connection keeps locked
// is waited for at most esperaSegundos, then the error names its table and nothing is changed.
// aoConfirmar (optional) runs right after the commit with the count, before a signal can end the run.
// Returns the lines completed; throws lumedra::Erro with the database's text.
constexpr int EsperaPadraoSegundos = 30;
int ACERTA_CONTAS_BANCARIA(const QSqlDatabase &db, int esperaSegundos = EsperaPadraoSegundos,
                           const std::function<void(int)> &aoConfirmar = {});

} // namespace lumedra::tools
