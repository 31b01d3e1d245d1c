#pragma once
// What a composition tells the user, in an accountant's words: a statement's query condition read
// as accounts, revenues, links and entry kinds; a query group's key as the codes the statements
// print, with their names; a statement table's field by the column head its page prints. The
// database's column names, its query words and LIKE patterns stay out of what the user reads (the
// exports keep the technical keys in fields of their own).

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace lumedra::statements {

// A statement's WHERE text in words: "contas iniciadas por 6212", "tipos de lançamento até 32",
// "lançamentos até 31/03/2021 (os lançados depois da 0h desse dia ficam de fora)".
QString RegraEmPalavras(const QString &condicao);

// A query group's key (its expressions and the values of the group) in words: "Receita 11180111 -
// IPTU · Fonte de recurso 05", "Subfunção 361 - ENSINO FUNDAMENTAL · Vínculo 261.001 - FUNDEB": a
// register's name follows its code. `nomeReceita` names a revenue code (empty: none known).
QString ChaveEmPalavras(const QStringList &chaves, const QVariantList &valores,
                        const std::function<QString(const QString &)> &nomeReceita = {});

// A code as stored, a blank tail made visible ("621320000␠"): two codes that differ by it are two
// codes to the database.
QString CodigoVisivel(const QString &codigo);

// The column head a statement's page prints over field `campo` of its table `tabela` of Quadro
// `quadro` ("Arrecadação até o Período", "% Empenhado"); the field itself when no page prints it.
QString CampoEmPalavras(const QString &quadro, const QString &tabela, const QString &campo);

} // namespace lumedra::statements
