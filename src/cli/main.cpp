// Entry point of the `lumedra` command: the statements computed headless, for batch users and CI.

#include "Subcomando.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTextStream>

#include <cstdio>

using namespace lumedra::cli;

namespace {

QString ajuda()
{
    QString texto;
    QTextStream s(&texto);
    s << "Uso: lumedra SUBCOMANDO [opções]\n"
      << "     lumedra --help | --version\n\n"
      << "Demonstrativos de Ensino (AUDESP) calculados a partir da base de dados do exercício.\n\n"
      << "Subcomandos:\n";
    for (const Subcomando &c : subcomandos())
        s << "  " << c.nome.leftJustified(10) << c.descricao << "\n";
    if (subcomandos().empty())
        s << "  (nenhum ainda)\n";
    s << "\nUse \"lumedra SUBCOMANDO --help\" para as opções de cada subcomando.\n";
    return texto;
}

void escreve(FILE *saida, const QString &texto)
{
    std::fputs(texto.toLocal8Bit().constData(), saida);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lumedra"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LUMEDRA_VERSAO));
    // Numbers and dates are always written the Brazilian way, whatever the machine's locale.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        escreve(stderr, ajuda());
        return UsoIncorreto;
    }
    const QString primeiro = args.at(1);
    if (primeiro == QLatin1String("--help") || primeiro == QLatin1String("-h")) {
        escreve(stdout, ajuda());
        return Ok;
    }
    if (primeiro == QLatin1String("--version") || primeiro == QLatin1String("-v")) {
        escreve(stdout, QStringLiteral("lumedra %1\n").arg(QCoreApplication::applicationVersion()));
        return Ok;
    }
    for (const Subcomando &c : subcomandos()) {
        if (c.nome == primeiro) {
            QStringList resto = args.mid(2);
            resto.prepend(QStringLiteral("lumedra ") + c.nome);
            return c.executa(resto);
        }
    }
    escreve(stderr, QStringLiteral("Subcomando desconhecido: %1\n\n").arg(primeiro) + ajuda());
    return UsoIncorreto;
}
