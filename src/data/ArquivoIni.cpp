#include "ArquivoIni.h"

#include "CaminhoSistema.h"
#include "Erro.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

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

// The suite's INI files are written by Windows programs in Windows-1252; files saved as UTF-8
// are taken as such. Latin-1 stands in for Windows-1252: they differ only in 0x80-0x9F.
QString decodifica(const QByteArray &linha, bool utf8)
{
    return utf8 ? QString::fromUtf8(linha) : QString::fromLatin1(linha);
}

QByteArray codifica(const QString &texto, bool utf8)
{
    return utf8 ? texto.toUtf8() : texto.toLatin1();
}

// The file as it was read: each line keeps its own line end (none on a last line without one) and
// a byte-order mark is kept, so a write changes only the line it means to change.
struct Conteudo
{
    QList<QByteArray> linhas; // with their line ends
    bool utf8 = false;
    QByteArray bom;
    QByteArray fimLinha = "\r\n"; // for lines the program adds

    // The line without its line end.
    static QByteArray texto(const QByteArray &linha)
    {
        QByteArray t = linha;
        if (t.endsWith('\n'))
            t.chop(1);
        if (t.endsWith('\r'))
            t.chop(1);
        return t;
    }
    // A line is added after another: the last line of a file may lack its line end.
    void terminaUltima()
    {
        if (!linhas.isEmpty() && !linhas.last().endsWith('\n'))
            linhas.last() += fimLinha;
    }
};

Conteudo leConteudo(const QString &caminho)
{
    Conteudo c;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return c; // a missing or unreadable file is read as all defaults
    QByteArray dados = f.readAll();
    if (dados.startsWith("\xEF\xBB\xBF")) {
        dados.remove(0, 3);
        c.bom = "\xEF\xBB\xBF";
        c.utf8 = true;
    } else {
        QStringDecoder teste(QStringDecoder::Utf8);
        (void)teste.decode(dados);
        c.utf8 = !teste.hasError();
    }
    if (!dados.contains("\r\n") && dados.contains('\n'))
        c.fimLinha = "\n";
    qsizetype inicio = 0;
    while (inicio < dados.size()) {
        const qsizetype fim = dados.indexOf('\n', inicio);
        const qsizetype depois = fim < 0 ? dados.size() : fim + 1;
        c.linhas.append(dados.mid(inicio, depois - inicio));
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
    if (valor)
        *valor = t.mid(igual + 1).trimmed();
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
    const QFileInfo info(caminho);
    if (info.exists())
        return caminho;
    const QDir dir = info.dir();
    const QStringList iguais = dir.entryList({info.fileName()}, QDir::Files | QDir::Hidden,
                                             QDir::Name); // name filters ignore case by default
    for (const QString &nome : iguais)
        if (nome.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return dir.filePath(nome);
    return caminho;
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

ArquivoIni::ArquivoIni(const QString &caminho) : m_caminho(ResolveMaiusculas(CaminhoNativo(caminho))) {}

QString ArquivoIni::le(const QString &secao, const QString &chave, const QString &padrao) const
{
    const Conteudo c = leConteudo(m_caminho);
    bool naSecao = false;
    for (const QByteArray &bruta : c.linhas) {
        const QString linha = decodifica(Conteudo::texto(bruta), c.utf8);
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
    if (!QFileInfo::exists(m_caminho))
        c.utf8 = false;
    const QByteArray novaLinha = codifica(chave + u'=' + valor, c.utf8);

    qsizetype inicioSecao = -1;   // index of the header of the section
    qsizetype ultimaDaSecao = -1; // last non-blank line inside it
    bool feito = false;
    for (qsizetype i = 0; i < c.linhas.size() && !feito; ++i) {
        const QString linha = decodifica(Conteudo::texto(c.linhas.at(i)), c.utf8);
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
            c.linhas.append(codifica(u'[' + secao + u']', c.utf8) + c.fimLinha);
            c.linhas.append(novaLinha + c.fimLinha);
        }
    }

    QSaveFile f(m_caminho);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(c.bom);
        for (const QByteArray &l : std::as_const(c.linhas))
            f.write(l);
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
        erro = QStringLiteral("Arquivo de configuração não encontrado: %1.").arg(QDir::toNativeSeparators(arquivo));
        return false;
    }
    DefineArquivoIni(arquivo);
    return true;
}

} // namespace lumedra::data
