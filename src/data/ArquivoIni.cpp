#include "ArquivoIni.h"

#include "CaminhoSistema.h"
#include "Erro.h"
#include "Windows1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace lumedra::data {

namespace {

QString g_diretorioPrograma;
QString g_arquivoIni;

QString comBarra(QString d)
{
    if (!d.endsWith(u'/') && !d.endsWith(u'\\'))
        d += u'/';
    return d;
}

// How the file's text is stored: the suite's Windows programs write Windows-1252; a file edited
// elsewhere may be UTF-8 (with or without a byte-order mark) or UTF-16 with its mark, as Windows'
// own profile reader accepts it. A rewrite keeps the file's encoding and mark.
enum class Codificacao
{
    Windows1252,
    Utf8,
    Utf16LE,
    Utf16BE
};

QByteArray codifica(const QString &texto, Codificacao cod)
{
    switch (cod) {
    case Codificacao::Utf8:
        return texto.toUtf8();
    case Codificacao::Utf16LE:
        return QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::Stateless).encode(texto);
    case Codificacao::Utf16BE:
        return QStringEncoder(QStringEncoder::Utf16BE, QStringEncoder::Flag::Stateless).encode(texto);
    case Codificacao::Windows1252:
        break;
    }
    return ParaWindows1252(texto);
}

// Windows' own wording is not available here: the causes a user can act on are said in Portuguese.
QString motivoErrno(int erro)
{
    switch (erro) {
    case EACCES:
    case EPERM:
        return QStringLiteral("permissão negada");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("arquivos abertos demais (limite do sistema atingido)");
    case EISDIR:
        return QStringLiteral("é um diretório");
    case EIO:
        return QStringLiteral("erro de leitura no disco");
    case ENOMEM:
        return QStringLiteral("memória insuficiente");
    default:
        return QString::fromLocal8Bit(std::strerror(erro));
    }
}

[[noreturn]] void ilegivel(const QString &caminho, int erro)
{
    throw IniIlegivel(QStringLiteral("Não foi possível ler o arquivo de configuração %1: %2.")
                          .arg(QDir::toNativeSeparators(caminho), motivoErrno(erro)));
}

// The whole file; a missing file is empty (every key then takes its default), any other failure to
// read it is an error: a file that exists but cannot be read must not pass for one without keys.
QByteArray leBytes(const QString &caminho)
{
    const QByteArray nativo = QFile::encodeName(caminho);
    int fd;
    do
        fd = ::open(nativo.constData(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        ilegivel(caminho, errno);
    }
    QByteArray dados;
    char bloco[16384];
    for (;;) {
        const ssize_t n = ::read(fd, bloco, sizeof bloco);
        if (n > 0) {
            dados.append(bloco, n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            const int erro = errno;
            ::close(fd);
            ilegivel(caminho, erro);
        }
    }
    ::close(fd);
    return dados;
}

// The file as it was read: each line keeps its own line end (none on a last line without one) and
// the encoding and byte-order mark are kept, so a write changes only the line it means to change.
struct Conteudo
{
    QStringList linhas; // with their line ends
    Codificacao codificacao = Codificacao::Windows1252;
    QByteArray bom;
    QString fimLinha = QStringLiteral("\r\n"); // for lines the program adds

    // The line without its line end.
    static QString texto(const QString &linha)
    {
        QString t = linha;
        if (t.endsWith(u'\n'))
            t.chop(1);
        if (t.endsWith(u'\r'))
            t.chop(1);
        return t;
    }
    // A line is added after another: the last line of a file may lack its line end.
    void terminaUltima()
    {
        if (!linhas.isEmpty() && !linhas.last().endsWith(u'\n'))
            linhas.last() += fimLinha;
    }
};

QString decodifica(const QByteArray &dados, Conteudo &c)
{
    if (dados.startsWith("\xEF\xBB\xBF")) {
        c.bom = dados.left(3);
        c.codificacao = Codificacao::Utf8;
        return QString::fromUtf8(dados.mid(3));
    }
    if (dados.startsWith("\xFF\xFE") || dados.startsWith("\xFE\xFF")) {
        c.bom = dados.left(2);
        c.codificacao = dados.startsWith("\xFF\xFE") ? Codificacao::Utf16LE : Codificacao::Utf16BE;
        return QStringDecoder(c.codificacao == Codificacao::Utf16LE ? QStringDecoder::Utf16LE
                                                                    : QStringDecoder::Utf16BE,
                              QStringDecoder::Flag::Stateless)
            .decode(dados.mid(2));
    }
    // Plain ASCII is the suite's own Windows-1252 as well; text that is valid UTF-8 and uses it was
    // saved as UTF-8; anything else is Windows-1252.
    const bool soAscii = std::all_of(dados.cbegin(), dados.cend(), [](char b) { return (b & 0x80) == 0; });
    if (!soAscii) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString texto = utf8.decode(dados);
        if (!utf8.hasError()) {
            c.codificacao = Codificacao::Utf8;
            return texto;
        }
    }
    return DeWindows1252(dados);
}

Conteudo leConteudo(const QString &caminho)
{
    Conteudo c;
    const QString texto = decodifica(leBytes(caminho), c);
    if (!texto.contains(u"\r\n") && texto.contains(u'\n'))
        c.fimLinha = QStringLiteral("\n");
    qsizetype inicio = 0;
    while (inicio < texto.size()) {
        const qsizetype fim = texto.indexOf(u'\n', inicio);
        const qsizetype depois = fim < 0 ? texto.size() : fim + 1;
        c.linhas.append(texto.mid(inicio, depois - inicio));
        inicio = depois;
    }
    return c;
}

// A section header gives its name; anything else gives a null string.
QString secaoDaLinha(const QString &linha)
{
    const QString t = linha.trimmed();
    if (t.size() >= 2 && t.startsWith(u'[') && t.endsWith(u']'))
        return t.mid(1, t.size() - 2).trimmed();
    return {};
}

// A "key=value" line gives its key (and value); comments and garbage give false.
bool chaveDaLinha(const QString &linha, QString *chave, QString *valor)
{
    const QString t = linha.trimmed();
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#') || t.startsWith(u'['))
        return false;
    const qsizetype igual = t.indexOf(u'=');
    if (igual <= 0)
        return false;
    *chave = t.left(igual).trimmed();
    if (chave->isEmpty())
        return false;
    if (valor) {
        // A value in a pair of quotes loses them, as Windows' profile reader gives it.
        QString v = t.mid(igual + 1).trimmed();
        if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        *valor = v;
    }
    return true;
}

} // namespace

void DefineDiretorioPrograma(const QString &diretorio)
{
    g_arquivoIni.clear();
    const QFileInfo info(diretorio);
    g_diretorioPrograma = comBarra(info.isFile() ? info.absolutePath() : info.absoluteFilePath());
}

void DefineArquivoIni(const QString &arquivo)
{
    if (arquivo.isEmpty()) {
        g_arquivoIni.clear();
        return;
    }
    const QFileInfo info(arquivo);
    g_arquivoIni = info.absoluteFilePath();
    g_diretorioPrograma = comBarra(info.absolutePath());
}

QString DiretorioPrograma()
{
    if (!g_diretorioPrograma.isEmpty())
        return g_diretorioPrograma;
    return comBarra(QCoreApplication::applicationDirPath());
}

QString LeVariavelAmbiente(const QString &nome)
{
    return QProcessEnvironment::systemEnvironment().value(nome);
}

QString ResolveMaiusculas(const QString &caminho)
{
    if (caminho.isEmpty() || QFileInfo::exists(caminho))
        return caminho;
    // Folder by folder from the root: each part that does not exist as written is looked for among
    // its folder's entries without regard to case; from the first part found in neither way the
    // rest stays as written (a file about to be created, say).
    const QStringList partes = caminho.split(u'/');
    QString resolvido;
    for (qsizetype i = 0; i < partes.size(); ++i) {
        QString parte = partes.at(i);
        const QString pasta = i == 0 ? QString() : resolvido;
        if (!parte.isEmpty() && parte != u"." && parte != u"..") {
            const QString direto = pasta + parte;
            if (!QFileInfo::exists(direto)) {
                const QStringList nomes =
                    QDir(pasta.isEmpty() ? QStringLiteral(".") : pasta)
                        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                   QDir::Name);
                const auto achado = std::find_if(nomes.cbegin(), nomes.cend(), [&](const QString &n) {
                    return n.compare(parte, Qt::CaseInsensitive) == 0;
                });
                if (achado == nomes.cend())
                    return pasta + partes.mid(i).join(u'/');
                parte = *achado;
            }
        }
        resolvido = pasta + parte + (i + 1 < partes.size() ? QStringLiteral("/") : QString());
    }
    return resolvido;
}

QString DiretorioIni(const QString &arquivo)
{
    const QString programa = DiretorioPrograma();

    QString usuario;
    const QString appData = LeVariavelAmbiente(QStringLiteral("APPDATA"));
    if (!appData.trimmed().isEmpty()) {
        const QString s = appData.contains(u'/') ? QStringLiteral("/") : QStringLiteral("\\");
        usuario = appData + s + QStringLiteral("Quorvane") + s;
        if (LeVariavelAmbiente(QStringLiteral("USERDOMAIN")).trimmed().toUpper() == u"DCQUORVANE") {
            // The installation's parent folder names the customer on the shared terminal server.
            // On this platform the program's directory uses "/", so both separators split it.
            QString d = programa;
            d.replace(u' ', u'_');
            const QStringList partes = d.trimmed().split(QRegularExpression(QStringLiteral("[\\\\/]")));
            if (partes.size() > 2 && !partes.at(partes.size() - 3).trimmed().isEmpty())
                usuario += partes.at(partes.size() - 3).trimmed() + s;
        }
        usuario += QStringLiteral("VELK_8") + s;
    }

    const ArquivoIni compartilhado(programa + QStringLiteral("VELK.INI"));
    if (compartilhado.le(QStringLiteral("VELK"), QStringLiteral("TERMINAL_SERVICES"), QStringLiteral("N"))
            .trimmed() != u"S")
        return programa;
    if (usuario.isEmpty())
        return programa; // no APPDATA: no per-user place to keep a copy

    const QString copia = ResolveMaiusculas(CaminhoNativo(usuario + arquivo));
    if (!QFileInfo::exists(copia)) {
        const QString dirNativo = CaminhoNativo(usuario);
        if (!QDir().mkpath(dirNativo))
            return programa;
        const QString origem = ResolveMaiusculas(programa + arquivo);
        if (!QFile::copy(origem, copia))
            return programa;
    }
    return QFileInfo::exists(copia) ? usuario : programa;
}

ArquivoIni::ArquivoIni(const QString &caminho) : m_caminho(CaminhoNativo(caminho)) {}

QString ArquivoIni::le(const QString &secao, const QString &chave, const QString &padrao) const
{
    const Conteudo c = leConteudo(m_caminho);
    bool naSecao = false;
    for (const QString &bruta : c.linhas) {
        const QString linha = Conteudo::texto(bruta);
        const QString s = secaoDaLinha(linha);
        if (!s.isNull()) {
            naSecao = s.compare(secao, Qt::CaseInsensitive) == 0;
            continue;
        }
        QString k, v;
        if (naSecao && chaveDaLinha(linha, &k, &v) && k.compare(chave, Qt::CaseInsensitive) == 0)
            return v; // the first occurrence wins, as on the suite's own platform
    }
    return padrao;
}

void ArquivoIni::escreve(const QString &secao, const QString &chave, const QString &valor)
{
    Conteudo c = leConteudo(m_caminho);
    const QString novaLinha = chave + u'=' + valor;

    qsizetype inicioSecao = -1;   // index of the header of the section
    qsizetype ultimaDaSecao = -1; // last non-blank line inside it
    bool feito = false;
    for (qsizetype i = 0; i < c.linhas.size() && !feito; ++i) {
        const QString linha = Conteudo::texto(c.linhas.at(i));
        const QString s = secaoDaLinha(linha);
        if (!s.isNull()) {
            if (inicioSecao >= 0)
                break; // the section ended without the key
            if (s.compare(secao, Qt::CaseInsensitive) == 0)
                inicioSecao = ultimaDaSecao = i;
            continue;
        }
        if (inicioSecao < 0)
            continue;
        if (!linha.trimmed().isEmpty())
            ultimaDaSecao = i;
        QString k;
        if (chaveDaLinha(linha, &k, nullptr) && k.compare(chave, Qt::CaseInsensitive) == 0) {
            c.linhas[i] = novaLinha + c.linhas.at(i).mid(Conteudo::texto(c.linhas.at(i)).size());
            feito = true;
        }
    }
    if (!feito) {
        if (inicioSecao >= 0) {
            if (ultimaDaSecao == c.linhas.size() - 1)
                c.terminaUltima();
            c.linhas.insert(ultimaDaSecao + 1, novaLinha + c.fimLinha);
        } else {
            c.terminaUltima();
            if (!c.linhas.isEmpty() && !Conteudo::texto(c.linhas.last()).trimmed().isEmpty())
                c.linhas.append(c.fimLinha);
            c.linhas.append(u'[' + secao + u']' + c.fimLinha);
            c.linhas.append(novaLinha + c.fimLinha);
        }
    }

    QSaveFile f(m_caminho);
    if (f.open(QIODevice::WriteOnly)) {
        QByteArray dados = c.bom;
        for (const QString &l : std::as_const(c.linhas))
            dados += codifica(l, c.codificacao);
        f.write(dados);
        if (f.commit())
            return;
    }
    throw Erro(QStringLiteral("Não foi possível gravar o arquivo de configuração %1: %2")
                   .arg(QDir::toNativeSeparators(m_caminho), f.errorString()));
}

ArquivoIni IniSistema()
{
    if (!g_arquivoIni.isEmpty())
        return ArquivoIni(g_arquivoIni);
    return ArquivoIni(DiretorioIni(QStringLiteral("VELK.INI")) + QStringLiteral("Velk.ini"));
}

QString ParametroQuadro2()
{
    const QString tipo = IniSistema().le(QStringLiteral("LUMEDRA"), QStringLiteral("QUADRO2")).trimmed();
    return tipo.isEmpty() ? QStringLiteral("O") : tipo;
}

bool DefineInstalacao(const QString &ini, QString &erro)
{
    const QFileInfo info(ini);
    const QString arquivo =
        info.isDir() ? ResolveMaiusculas(QDir(info.absoluteFilePath()).filePath(QStringLiteral("VELK.INI")))
                     : info.absoluteFilePath();
    if (!QFileInfo(arquivo).isFile()) {
        erro = QStringLiteral("Arquivo de configuração não encontrado: %1.")
                   .arg(QDir::toNativeSeparators(arquivo));
        return false;
    }
    // A file that is there but cannot be read is said now, with its reason, not later as missing keys.
    try {
        leConteudo(arquivo);
    } catch (const IniIlegivel &e) {
        erro = e.detalhe();
        return false;
    }
    DefineArquivoIni(arquivo);
    return true;
}

} // namespace lumedra::data
