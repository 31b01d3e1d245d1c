#pragma once
// Reading a PDF back for tests: its page count and the text of one page, through poppler-utils.

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>

namespace lumedra::teste {

inline bool temPoppler()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

inline int paginasPdf(const QString &arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {arquivo});
    p.waitForFinished(60000);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// One page's text (1-based), blanks and line breaks made one blank.
inline QString textoPaginaPdf(const QString &arquivo, int pagina)
{
    QProcess p;
    const QString n = QString::number(pagina);
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-f"), n, QStringLiteral("-l"), n, arquivo, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

} // namespace lumedra::teste
