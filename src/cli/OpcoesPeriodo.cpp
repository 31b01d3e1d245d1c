/*
 * Registers and reads the period options. Call adicionaOpcoesPeriodo before parsing and
 * leOpcoesPeriodo after it, with the same comInicio flag, so that the --de option is both added
 * and required, or neither. The values checked here land in an OpcoesPeriodo: the ini path, the
 * two dates and the unit as 1 or 1000. The first problem found stops the reading with a Portuguese
 * reason.
 */
#include "OpcoesPeriodo.h"

#include "ArquivoIni.h"

namespace lumedra::cli {

void adicionaOpcoesPeriodo(QCommandLineParser &parser, bool comInicio)
{
    parser.addOption({QStringLiteral("ini"), QStringLiteral("VELK.INI da instalação (arquivo ou diretório)."),
                      QStringLiteral("CAMINHO")});
    if (comInicio)
        parser.addOption(
            {QStringLiteral("de"), QStringLiteral("Primeiro dia do período."), QStringLiteral("DD/MM/AAAA")});
    parser.addOption(
        {QStringLiteral("ate"), QStringLiteral("Último dia do período."), QStringLiteral("DD/MM/AAAA")});
    // The default "1" means an absent --unidade reads as "1" and passes the check in
    // leOpcoesPeriodo.
    parser.addOption({QStringLiteral("unidade"),
                      QStringLiteral("Unidade dos valores: 1 (R$ 1) ou 1000 (R$ 1.000)."),
                      QStringLiteral("1|1000"), QStringLiteral("1")});
}

// A date the suite's databases can hold and the reports can print (four-digit years, no sign).
static QDate leData(const QString &texto)
{
    // An unparsable text gives an invalid date, and a date outside 1900–2999 is turned into one;
    // both are reported by the caller as the same range message.
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (d < QDate(1900, 1, 1) || d > QDate(2999, 12, 31))
        return {};
    return d;
}

bool leOpcoesPeriodo(const QCommandLineParser &parser, OpcoesPeriodo &opcoes, QString &erro, bool comInicio)
{
    // Checked in the order ini, de, ate, and the first missing one is reported; without comInicio,
    // "de" is skipped.
    for (const char *obrigatoria : {"ini", "de", "ate"}) {
        if ((comInicio || qstrcmp(obrigatoria, "de") != 0) && !parser.isSet(QLatin1String(obrigatoria))) {
            erro = QStringLiteral("Falta a opção --%1.").arg(QLatin1String(obrigatoria));
            return false;
        }
    }
    opcoes.ini = parser.value(QStringLiteral("ini"));
    opcoes.ate = leData(parser.value(QStringLiteral("ate")));
    // Without --de the period starts on January 1 of --ate's year: --ate 31/03/2021 gives
    // 01/01/2021. When --ate is invalid, 01/01/1900 is a placeholder so that the check below
    // reports the bad end date instead.
    opcoes.de = comInicio              ? leData(parser.value(QStringLiteral("de")))
                : opcoes.ate.isValid() ? QDate(opcoes.ate.year(), 1, 1)
                                       : QDate(1900, 1, 1);
    if (!opcoes.de.isValid()) {
        erro = QStringLiteral("Data inicial inválida: \"%1\" (use DD/MM/AAAA, de 01/01/1900 a 31/12/2999).")
                   .arg(parser.value(QStringLiteral("de")));
        return false;
    }
    if (!opcoes.ate.isValid()) {
        erro = QStringLiteral("Data final inválida: \"%1\" (use DD/MM/AAAA, de 01/01/1900 a 31/12/2999).")
                   .arg(parser.value(QStringLiteral("ate")));
        return false;
    }
    // Equal dates pass: a one-day period.
    if (opcoes.de > opcoes.ate) {
        erro = QStringLiteral("A data inicial é posterior à data final.");
        return false;
    }
    const QString unidade = parser.value(QStringLiteral("unidade"));
    // Exact text only, so " 1" or "1000.0" is refused.
    if (unidade != QLatin1String("1") && unidade != QLatin1String("1000")) {
        erro = QStringLiteral("Unidade inválida: \"%1\" (use 1 ou 1000).").arg(unidade);
        return false;
    }
    opcoes.unidade = unidade.toInt();
    return true;
}

} // namespace lumedra::cli
