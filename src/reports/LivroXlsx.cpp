#include "LivroXlsx.h"

#include "ArquivoSaida.h"
#include "Erro.h"

#include <QFile>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace lumedra::reports {

// The text as a workbook may hold it: the characters XML does not allow (control characters other
// than tab and line breaks, U+FFFE, U+FFFF, a lone half of a surrogate pair) are left out, as the
// printed page shows nothing for them. A NUL that came in with a name would otherwise end the text
// there, the library taking it as the end of the string.
QString TextoPermitidoXml(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
            r += c;
            r += texto.at(++i);
            continue;
        }
        const char16_t u = c.unicode();
        if (c.isSurrogate() || (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE ||
            u == 0xFFFF)
            continue;
        r += c;
    }
    return r;
}
lxw_worksheet *NovaFolhaXlsx(lxw_workbook *livro, const QString &nome)
{
    lxw_worksheet *folha = workbook_add_worksheet(livro, TextoPermitidoXml(nome).toUtf8().constData());
    if (!folha)
        throw Erro(u"Nome de folha inválido na planilha: %1."_s.arg(nome));
    return folha;
}

void GravaLivroXlsx(const QString &arquivo, const std::function<void(lxw_workbook *)> &preenche)
{
    // The library writes to a path; the finished file then goes out as every other output does. The
    // folder is registered, so that an interrupting signal removes it as it removes the outputs; the
    // library's own work files (one per sheet) go there too, not loose in the temporary folder.
    const QString pasta = data::CriaPastaTemporaria();
    const auto remove = qScopeGuard([&pasta] { data::RemovePastaTemporaria(pasta); });
    const QString temporario = pasta + u"/planilha.xlsx"_s;
    QByteArray pastaTrabalho = QFile::encodeName(pasta);
    lxw_workbook_options opcoes{};
    opcoes.tmpdir = pastaTrabalho.data();
    lxw_workbook *livro = workbook_new_opt(QFile::encodeName(temporario).constData(), &opcoes);
    if (!livro)
        throw Erro(u"Não foi possível criar a planilha %1."_s.arg(arquivo));
    try {
        preenche(livro);
    } catch (...) {
        workbook_close(livro); // frees it; the half-written file goes with the temporary folder
        throw;
    }
    const lxw_error erro = workbook_close(livro);
    if (erro != LXW_NO_ERROR)
        throw Erro(u"Não foi possível gravar a planilha %1: %2."_s.arg(
            arquivo, QString::fromUtf8(lxw_strerror(erro))));
    QFile f(temporario);
    if (!f.open(QIODevice::ReadOnly))
        throw Erro(u"Não foi possível ler a planilha gerada: %1."_s.arg(f.errorString()));
    data::GravaArquivoSaida(arquivo, f.readAll());
}

} // namespace lumedra::reports
