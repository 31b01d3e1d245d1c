#include "ExibeAjuda.h"

#include "Mensagens.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace lumedra::shell {

QString ArquivoAjuda()
{
    return QStringLiteral("VELK_HELP_ENSINO.chm");
}

void ExibeAjuda(const QString &topico, QWidget *pai, const QString &diretorio)
{
    const QString dir = diretorio.isEmpty() ? QCoreApplication::applicationDirPath() : diretorio;
    const QString arquivo = QDir(dir).filePath(ArquivoAjuda());
    if (!QFileInfo::exists(arquivo)) {
        controls::Avisa(
            pai, QStringLiteral("Arquivo de Ajuda"),
            QStringLiteral("O Arquivo de Ajuda do Módulo Ensino (VELK_HELP_ENSINO.chm), \r\n"
                           "Não foi Encontrado, uma Atualização do Item \"Arquivo de Ajuda do Módulo "
                           "Ensino\"."));
        return;
    }
    // The system's viewer for compiled help files is whatever opens the file's type here; a topic
    // cannot be handed to it portably, so the file opens at its start page.
    Q_UNUSED(topico);
    QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo));
}

} // namespace lumedra::shell
