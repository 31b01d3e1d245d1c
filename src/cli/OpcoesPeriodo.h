#pragma once
// Options shared by the subcommands that compute statements: the installation (--ini), the period
// (--de, --ate) and the value unit (--unidade), checked once, with the usage errors in Portuguese.

#include <QCommandLineParser>
#include <QDate>
#include <QString>

namespace lumedra::cli {

struct OpcoesPeriodo
{
    QString ini;
    QDate de;
    QDate ate;
    int unidade = 1;

    QString deTexto() const { return de.toString(QStringLiteral("dd/MM/yyyy")); }
    QString ateTexto() const { return ate.toString(QStringLiteral("dd/MM/yyyy")); }
};

// Adds --ini, --de, --ate, --unidade to the parser.
void adicionaOpcoesPeriodo(QCommandLineParser &parser);
// Reads them after parsing; returns false with the reason in `erro` when one is missing or wrong.
bool leOpcoesPeriodo(const QCommandLineParser &parser, OpcoesPeriodo &opcoes, QString &erro);

} // namespace lumedra::cli
