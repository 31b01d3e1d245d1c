#pragma once
// The program's help: a topic of the help file that lies beside the program, opened in the
// system's viewer, or a warning when the file is missing.

#include <QString>

class QWidget;

namespace lumedra::shell {

// "VELK_HELP_ENSINO.chm"
QString ArquivoAjuda();

// Opens the help file of the program's directory at the topic ("::/velk8.htm") with the system's
// viewer; when the file is not there, the warning "Arquivo de Ajuda" and nothing else.
// diretorio: where to look (default: the running program's directory).
void ExibeAjuda(const QString &topico, QWidget *pai = nullptr, const QString &diretorio = {});

} // namespace lumedra::shell
