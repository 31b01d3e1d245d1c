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

// Adds --ini, --de, --ate, --unidade to the parser; without `comInicio`, no --de: the period begins
// on the first day of --ate's year (the statements sum from there anyway).
void adicionaOpcoesPeriodo(QCommandLineParser &parser, bool comInicio = true);
// Reads them after parsing; returns false with the reason in `erro` when one is missing or wrong.
bool leOpcoesPeriodo(const QCommandLineParser &parser, OpcoesPeriodo &opcoes, QString &erro,
                     bool comInicio = true);

} // namespace lumedra::cli
