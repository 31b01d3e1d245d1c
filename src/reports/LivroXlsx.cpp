#include "LivroXlsx.h"

#include "ArquivoSaida.h"
#include "Erro.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QtEndian>

#include <zlib.h>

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
namespace {

const char kAplicativo[] = "Lumedra";

// Callers check the bounds first; the compiler, instrumented by the sanitizers, cannot see that
// and takes an empty array's one-byte buffer for the data.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overread"
quint16 le16(const QByteArray &b, qsizetype i)
{
    return qFromLittleEndian<quint16>(b.constData() + i);
}

quint32 le32(const QByteArray &b, qsizetype i)
{
    return qFromLittleEndian<quint32>(b.constData() + i);
}
#pragma GCC diagnostic pop

void poe16(QByteArray &b, quint16 v)
{
    char x[2];
    qToLittleEndian(v, x);
    b.append(x, 2);
}

void poe32(QByteArray &b, quint32 v)
{
    char x[4];
    qToLittleEndian(v, x);
    b.append(x, 4);
}

// A zip member's data as stored (0) or deflated (8); empty with ok false for anything else.
QByteArray descomprime(const QByteArray &dados, quint16 metodo, quint32 tamanho, bool &ok)
{
    ok = metodo == 0;
    if (metodo == 0)
        return dados;
    if (metodo != 8)
        return {};
    QByteArray r(qsizetype(tamanho), Qt::Uninitialized);
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return {};
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(dados.constData()));
    z.avail_in = uInt(dados.size());
    z.next_out = reinterpret_cast<Bytef *>(r.data());
    z.avail_out = uInt(r.size());
    ok = inflate(&z, Z_FINISH) == Z_STREAM_END && z.total_out == tamanho;
    inflateEnd(&z);
    return ok ? r : QByteArray();
}

// The workbook with its application property naming this program: the library writes a fixed name
// into docProps/app.xml, so that member is rewritten (stored) and the others copied as they are. The
// workbook comes back unchanged when it is not laid out as expected.
QByteArray NomeiaAplicativo(const QByteArray &zip, const QByteArray &aplicativo)
{
    qsizetype fim = -1;
    for (qsizetype i = zip.size() - 22; i >= 0 && fim < 0; --i)
        if (le32(zip, i) == 0x06054b50)
            fim = i;
    if (fim < 0)
        return zip;
    const quint16 entradas = le16(zip, fim + 10);
    qsizetype c = le32(zip, fim + 16);
    QByteArray corpo, central;
    for (quint16 n = 0; n < entradas; ++n) {
        if (c + 46 > zip.size() || le32(zip, c) != 0x02014b50)
            return zip;
        const quint16 tamNome = le16(zip, c + 28);
        const qsizetype proxima = c + 46 + tamNome + le16(zip, c + 30) + le16(zip, c + 32);
        const QByteArray nome = zip.mid(c + 46, tamNome);
        const quint32 local = le32(zip, c + 42);
        if (local + 30 > zip.size() || le32(zip, local) != 0x04034b50)
            return zip;
        quint16 metodo = le16(zip, c + 10);
        quint32 crc = le32(zip, c + 16);
        QByteArray dados =
            zip.mid(local + 30 + le16(zip, local + 26) + le16(zip, local + 28), le32(zip, c + 20));
        quint32 tamanho = le32(zip, c + 24);
        if (nome == "docProps/app.xml") {
            bool ok = false;
            QByteArray xml = descomprime(dados, metodo, tamanho, ok);
            const qsizetype a = xml.indexOf("<Application>");
            const qsizetype b = xml.indexOf("</Application>");
            if (!ok || a < 0 || b < a)
                return zip;
            xml.replace(a + 13, b - a - 13, aplicativo);
            dados = xml;
            metodo = 0;
            tamanho = quint32(xml.size());
            crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(xml.constData()), uInt(xml.size())));
        }
        const auto cabecalho = [&](QByteArray &b) {
            poe16(b, 20);                             // version needed
            poe16(b, le16(zip, c + 8) & ~quint16(8)); // flags: sizes in the header, no descriptor
            poe16(b, metodo);
            poe16(b, le16(zip, c + 12)); // time
            poe16(b, le16(zip, c + 14)); // date
            poe32(b, crc);
            poe32(b, quint32(dados.size()));
            poe32(b, tamanho);
            poe16(b, tamNome);
            poe16(b, 0); // no extra field
        };
        const quint32 posicao = quint32(corpo.size());
        poe32(corpo, 0x04034b50);
        cabecalho(corpo);
        corpo += nome;
        corpo += dados;
        poe32(central, 0x02014b50);
        poe16(central, le16(zip, c + 4)); // version made by
        cabecalho(central);
        poe16(central, 0);                 // comment
        poe16(central, 0);                 // disk
        poe16(central, le16(zip, c + 36)); // internal attributes
        poe32(central, le32(zip, c + 38)); // external attributes
        poe32(central, posicao);
        central += nome;
        c = proxima;
    }
    QByteArray r = corpo + central;
    poe32(r, 0x06054b50);
    poe16(r, 0);
    poe16(r, 0);
    poe16(r, entradas);
    poe16(r, entradas);
    poe32(r, quint32(central.size()));
    poe32(r, quint32(corpo.size()));
    poe16(r, 0);
    return r;
}

} // namespace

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
    // The document's properties name this program (the library's own default names another).
    lxw_doc_properties propriedades{};
    const QByteArray titulo = QFileInfo(arquivo).completeBaseName().toUtf8();
    propriedades.title = const_cast<char *>(titulo.constData());
    propriedades.author = const_cast<char *>(kAplicativo);
    propriedades.company = const_cast<char *>(kAplicativo);
    workbook_set_properties(livro, &propriedades);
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
    data::GravaArquivoSaida(arquivo, NomeiaAplicativo(f.readAll(), kAplicativo));
}

} // namespace lumedra::reports
