#pragma once
// The `lumedra` command run as a batch job runs it: no runtime directory set, the offscreen platform
// chosen by the program itself. The test target defines LUMEDRA_EXE, the command's path.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace lumedra::teste {

struct ResultadoLumedra
{
    int status = -1; // -1: it did not end in ten minutes
    QByteArray saida;
    QString erros;
};

inline ResultadoLumedra ExecutaLumedra(const QStringList &argumentos)
{
    QProcess p;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    ambiente.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(ambiente);
    p.start(QStringLiteral(LUMEDRA_EXE), argumentos);
    if (!p.waitForFinished(600000))
        return {};
    return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
}

// What another program (pdftotext, pdfinfo) writes to its standard output.
inline QString SaidaDe(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace lumedra::teste
