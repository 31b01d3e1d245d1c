// VELK.INI reading and writing (the encodings Windows writes, quotes, unreadable files), the per-user
// copy of DiretorioIni, the path codes of CaminhoSistema and the database path they lead to (case of
// a copy from Windows, Windows paths in local mode, the likely causes named in server mode).

#include "ArquivoIni.h"
#include "CaminhoSistema.h"
#include "Conexoes.h"
#include "Erro.h"
#include "InstalacaoTeste.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <unistd.h>

using namespace lumedra;
using namespace lumedra::data;
using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened reads as an empty array, so a missing trace file later counts as
// having no network calls rather than failing the test.
QByteArray leBytes(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// On a failed open, QVERIFY marks the running test failed and returns from this helper only,
// without writing; the calling test goes on.
void gravaBytes(const QString &caminho, const QByteArray &dados)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The bytes reach the disk when `f` closes at the end of the function, before any caller reads
    // the file back.
    f.write(dados);
}

// Text in UTF-16 with its byte-order mark, as Notepad's "Unicode" saves it.
QByteArray utf16(const QString &texto, bool littleEndian = true)
{
    QByteArray r = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    // QString holds UTF-16 code units, so a character outside the basic plane arrives as two
    // surrogate QChars and each is written as its own unit.
    for (const QChar c : texto) {
        const char alto = char(c.unicode() >> 8), baixo = char(c.unicode() & 0xFF);
        // The byte order follows the mark. For example, 'ç' (U+00E7) gives E7 00 in little-endian
        // and 00 E7 in big-endian.
        r += littleEndian ? baixo : alto;
        r += littleEndian ? alto : baixo;
    }
    return r;
}

struct Execucao
{
    // Holds the exit code when the process exited normally, and -1 when it crashed.
    int status = -1;
    // Standard error as the program printed it, decoded with the local 8-bit encoding.
    QString erro;
};

// The command with its arguments; `prefixo` runs it through another program (unshare, setpriv).
Execucao executa(const QStringList &prefixo, const QStringList &argumentos)
{
    QProcess p;
    // The program to start is the first word of the prefix, or the executable itself when the
    // prefix is empty. For example, {unshare, -n} plus {consulta, --ini, dir} starts unshare with
    // the arguments -n, the executable, consulta, --ini and dir.
    QStringList tudo = prefixo;
    tudo << QStringLiteral(LUMEDRA_EXE) << argumentos;
    p.start(tudo.takeFirst(), tudo);
    // Waits at most 120000 ms, two minutes, for the run to end.
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardError())};
}

// Sets an environment variable for one test and puts the old value back.
class Ambiente
{
public:
    // The old state is captured before the change. With `definir` false the variable is removed,
    // so a test can see how the code behaves when it is absent.
    Ambiente(const char *nome, const QByteArray &valor, bool definir = true)
        : m_nome(nome), m_tinha(qEnvironmentVariableIsSet(nome)), m_antes(qgetenv(nome))
    {
        if (definir)
            qputenv(nome, valor);
        else
            qunsetenv(nome);
    }
    // Restores the exact prior state. A variable that was unset goes back to unset, and one set to
    // an empty value gets that empty value again, which is why presence and value are kept apart.
    ~Ambiente()
    {
        if (m_tinha)
            qputenv(m_nome, m_antes);
        else
            qunsetenv(m_nome);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char *m_nome;
    bool m_tinha;
    QByteArray m_antes;
};

} // namespace

// Every test shares one temporary root and the program directory set in initTestCase. Tests that
// write programa()/VELK.INI or change the program directory put the fixture's back before they
// end.
class TestConfiguracao : public QObject
{
    Q_OBJECT

private:
    // Deleted with all its contents when the test object is destroyed at the end of the run.
    QTemporaryDir m_tmp;
    // Ends in '/' so callers can append names directly.
    QString raiz() const { return m_tmp.path() + u'/'; }
    QString programa() const { return raiz() + QStringLiteral("programa/"); }
    // Writes the [VELK] section of the program's VELK.INI from "key=value" lines, {R} standing for the
    // temporary root, so directories that CaminhoSistema creates land inside it.
    void escreveVelk(const QString &linhas)
    {
        QString texto = QStringLiteral("[VELK]\r\n") + linhas;
        // The placeholder is replaced before the '|' split, so the root may hold any character
        // except '|'.
        texto.replace(QStringLiteral("{R}"), raiz());
        // For example, "ano=2021|Ano=2021|" becomes "[VELK]\r\nano=2021\r\nAno=2021\r\n".
        texto.replace(u'|', QStringLiteral("\r\n"));
        QFile::remove(programa() + QStringLiteral("VELK.INI"));
        // toLatin1 turns characters outside Latin-1 into '?', so the temporary root must be
        // Latin-1 for the {R} paths to stay valid.
        gravaBytes(programa() + QStringLiteral("VELK.INI"), texto.toLatin1());
    }

private slots:
    // Runs once before every other test. Comparing DiretorioPrograma with programa() checks that
    // the directory is stored as given, with its final '/'.
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        QVERIFY(QDir().mkpath(programa()));
        DefineDiretorioPrograma(programa());
        QCOMPARE(DiretorioPrograma(), programa());
    }

    void ini_le_sem_distinguir_maiusculas()
    {
        const QString caminho = raiz() + QStringLiteral("leitura.ini");
        // The file holds, in order: a line with no '=', an empty key, a key before any section, a
        // lowercase [velk] with a blank-padded key and value, a ';' comment, a repeated key in
        // another case, a section name padded with blanks, and an empty section.
        gravaBytes(caminho, "lixo sem igual\r\n= sem chave\r\nchave=fora de secao\r\n[velk]\r\n"
                            "  ano = 2021 \r\n; comentario=1\r\nAno=1999\r\n[ Lumedra ]\r\nQuadro2=C\r\n"
                            "[VAZIA]\r\n");
        const ArquivoIni ini(caminho);
        // Both the blanks around the key and the value and the case of section and key are
        // ignored. The later "Ano=1999" does not override the first occurrence.
        QCOMPARE(ini.le(QStringLiteral("VELK"), QStringLiteral("ANO")), QStringLiteral("2021")); // first wins
        QCOMPARE(ini.le(QStringLiteral("LUMEDRA"), QStringLiteral("quadro2")), QStringLiteral("C"));
        // A line starting with ';' is not a key, so the default comes back.
        QCOMPARE(ini.le(QStringLiteral("VELK"), QStringLiteral("comentario"), QStringLiteral("x")),
                 QStringLiteral("x"));
        // A key written before any section header belongs to no section, so [VELK] does not find
        // it.
        QCOMPARE(ini.le(QStringLiteral("VELK"), QStringLiteral("chave"), QStringLiteral("p")),
                 QStringLiteral("p"));
        // A section with no keys behaves like a missing key: the default is returned.
        QCOMPARE(ini.le(QStringLiteral("VAZIA"), QStringLiteral("x"), QStringLiteral("p")),
                 QStringLiteral("p"));

        // A missing file is not an error and answers with the default, unlike a file that exists
        // but cannot be read (see ini_ilegivel).
        const ArquivoIni ausente(raiz() + QStringLiteral("nao_existe.ini"));
        QCOMPARE(ausente.le(QStringLiteral("VELK"), QStringLiteral("ano"), QStringLiteral("2005")),
                 QStringLiteral("2005"));
    }

    void ini_escreve_mantendo_as_outras_linhas_data()
    {
        QTest::addColumn<QByteArray>("antes");
        QTest::addColumn<QString>("secao");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QByteArray>("depois");
        // Latin-1 bytes ("Educa\xe7\xe3o") and garbage lines must survive a write byte for byte.
        const QByteArray base =
            "; Configura\xe7\xe3o\r\n[VELK]\r\nano=2021\r\nlixo\r\n\r\n[lumedra]\r\nquadro2=O\r\n"
            "[Outra]\r\nnome=Educa\xe7\xe3o\r\n";
        // An existing key found case-insensitively has its whole line rewritten in the caller's
        // spelling. Every other line, including the Latin-1 bytes and "lixo", stays byte for byte.
        QTest::newRow("chave existente, outra caixa")
            << base << QStringLiteral("LUMEDRA") << QStringLiteral("QUADRO2")
            << QByteArray(
                   "; Configura\xe7\xe3o\r\n[VELK]\r\nano=2021\r\nlixo\r\n\r\n[lumedra]\r\nQUADRO2=C\r\n"
                   "[Outra]\r\nnome=Educa\xe7\xe3o\r\n");
        // A new key goes right after the section's last non-blank line ("lixo"), before the blank
        // line that separates sections, and uses the file's CRLF line ends.
        QTest::newRow("chave nova em secao existente")
            << base << QStringLiteral("velk") << QStringLiteral("QUADRO2")
            << QByteArray(
                   "; Configura\xe7\xe3o\r\n[VELK]\r\nano=2021\r\nlixo\r\nQUADRO2=C\r\n\r\n[lumedra]\r\n"
                   "quadro2=O\r\n[Outra]\r\nnome=Educa\xe7\xe3o\r\n");
        // A new section is appended after a blank line. The line ends follow the file's LF, and
        // the section name keeps the caller's case.
        QTest::newRow("secao nova") << QByteArray("[VELK]\nano=2021\n") << QStringLiteral("LUMEDRA")
                                    << QStringLiteral("QUADRO2")
                                    << QByteArray("[VELK]\nano=2021\n\n[LUMEDRA]\nQUADRO2=C\n");
        // A file that does not exist is created with CRLF line ends.
        QTest::newRow("arquivo ausente")
            << QByteArray() << QStringLiteral("LUMEDRA") << QStringLiteral("QUADRO2")
            << QByteArray("[LUMEDRA]\r\nQUADRO2=C\r\n");
    }

    void ini_escreve_mantendo_as_outras_linhas()
    {
        QFETCH(QByteArray, antes);
        QFETCH(QString, secao);
        QFETCH(QString, chave);
        QFETCH(QByteArray, depois);
        const QString caminho = raiz() + QStringLiteral("escrita.ini");
        // Clears the previous row's file so the "arquivo ausente" row really starts without one.
        QFile::remove(caminho);
        if (!antes.isEmpty())
            gravaBytes(caminho, antes);
        ArquivoIni ini(caminho);
        ini.escreve(secao, chave, QStringLiteral("C"));
        QCOMPARE(leBytes(caminho), depois);
        // The same object reads the new value back, so a write also updates what later reads of
        // this object see.
        QCOMPARE(ini.le(secao, chave), QStringLiteral("C"));
    }

    void ini_acha_arquivo_com_outra_caixa()
    {
        // The callers ask for "Velk.ini"; the installation has "VELK.INI".
        escreveVelk(QStringLiteral("Ano=2021|"));
        // IniSistema is created anew for each call, so it finds the file written just above.
        QCOMPARE(IniSistema().le(QStringLiteral("VELK"), QStringLiteral("ano")), QStringLiteral("2021"));
        // Reports the name as it is on disk, not as callers spell it.
        QCOMPARE(IniSistema().caminho(), programa() + QStringLiteral("VELK.INI"));
    }

    // Every encoding a VELK.INI is found in: the value with accents comes back the same, and a
    // rewrite of another key keeps the file's encoding, mark and line ends byte for byte.
    void ini_codificacoes_data()
    {
        QTest::addColumn<QByteArray>("arquivo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QByteArray>("reescrito"); // after QUADRO2=C in [LUMEDRA]
        const QString texto = QStringLiteral("[VELK]\r\nano=2021\r\nNome=Educação “2021” €\r\n[LUMEDRA]\r\n"
                                             "QUADRO2=O\r\n");
        // The expected file after the rewrite is the same text with only the QUADRO2 value
        // changed.
        QString depois = texto;
        depois.replace(QStringLiteral("QUADRO2=O"), QStringLiteral("QUADRO2=C"));
        const QString esperado = QStringLiteral("Educação “2021” €");
        // The same text with each of its non-ASCII characters as a single Windows-1252 byte,
        // without a mark.
        QTest::newRow("Windows-1252") << QByteArray("[VELK]\r\nano=2021\r\nNome=Educa\xe7\xe3o \x93"
                                                    "2021\x94 \x80\r\n[LUMEDRA]\r\nQUADRO2=O\r\n")
                                      << esperado
                                      << QByteArray("[VELK]\r\nano=2021\r\nNome=Educa\xe7\xe3o \x93"
                                                    "2021\x94 \x80\r\n[LUMEDRA]\r\nQUADRO2=C\r\n");
        QTest::newRow("UTF-8 sem marca") << texto.toUtf8() << esperado << depois.toUtf8();
        QTest::newRow("UTF-8 com marca")
            << "\xEF\xBB\xBF" + texto.toUtf8() << esperado << "\xEF\xBB\xBF" + depois.toUtf8();
        // The helper writes its own mark, so both byte orders exercise detection by mark.
        QTest::newRow("UTF-16 com marca") << utf16(texto) << esperado << utf16(depois);
        QTest::newRow("UTF-16 big-endian") << utf16(texto, false) << esperado << utf16(depois, false);
        QString soLf = texto;
        soLf.remove(u'\r');
        QString soLfDepois = depois;
        soLfDepois.remove(u'\r');
        // Removing every '\r' from both the input and the expected output checks that LF-only
        // files stay LF-only after a rewrite.
        QTest::newRow("UTF-8, linhas com LF") << soLf.toUtf8() << esperado << soLfDepois.toUtf8();
        // Bytes Windows leaves undefined in the code page survive a rewrite too.
        QTest::newRow("Windows-1252, bytes indefinidos")
            << QByteArray("[VELK]\r\nNome=a\x81\x8D\x9D\r\n[LUMEDRA]\r\nQUADRO2=O")
            << QStringLiteral("a\u0081\u008D\u009D")
            << QByteArray("[VELK]\r\nNome=a\x81\x8D\x9D\r\n[LUMEDRA]\r\nQUADRO2=C");
    }

    void ini_codificacoes()
    {
        QFETCH(QByteArray, arquivo);
        QFETCH(QString, nome);
        QFETCH(QByteArray, reescrito);
        const QString caminho = raiz() + QStringLiteral("codificacao.ini");
        gravaBytes(caminho, arquivo);
        ArquivoIni ini(caminho);
        QCOMPARE(ini.le(u"VELK"_s, u"Nome"_s), nome);
        // Lowercase section and key names are matched in every encoding, including UTF-16, where
        // the names are two bytes per character.
        QCOMPARE(ini.le(u"lumedra"_s, u"quadro2"_s), u"O"_s);
        ini.escreve(u"LUMEDRA"_s, u"QUADRO2"_s, u"C"_s);
        // The whole file is compared, so any re-encoding, a lost or added mark, or changed line
        // ends fail here. The last row also checks that a file without a final line end stays
        // without one.
        QCOMPARE(leBytes(caminho), reescrito);
        // Reading after the write shows that the value with accents is still decoded the same way
        // once the file has been rewritten.
        QCOMPARE(ini.le(u"VELK"_s, u"Nome"_s), nome);
    }

    void ini_valores_entre_aspas_data()
    {
        QTest::addColumn<QString>("linha");
        QTest::addColumn<QString>("valor");
        QTest::newRow("aspas duplas") << u"Caminho_Base_Dados = \"C:\\VELK_8\\\" "_s << u"C:\\VELK_8\\"_s;
        QTest::newRow("aspas simples") << u"Caminho_Base_Dados='/dados/velk 8/'"_s << u"/dados/velk 8/"_s;
        // Empty quotes give an empty value, not the default, as the "padrão" default in the test
        // method shows.
        QTest::newRow("aspas vazias") << u"Caminho_Base_Dados=\"\""_s << u""_s;
        // Quotes are stripped only when the same kind opens and closes the value; otherwise every
        // character is kept as written.
        QTest::newRow("aspas que nao fecham") << u"Caminho_Base_Dados=\"/dados/'"_s << u"\"/dados/'"_s;
        QTest::newRow("uma aspa so") << u"Caminho_Base_Dados=\""_s << u"\""_s;
        QTest::newRow("aspas no meio") << u"Caminho_Base_Dados=a \"b\" c"_s << u"a \"b\" c"_s;
    }

    void ini_valores_entre_aspas()
    {
        QFETCH(QString, linha);
        QFETCH(QString, valor);
        const QString caminho = raiz() + QStringLiteral("aspas.ini");
        // Written as UTF-8 without a mark, one line per row.
        gravaBytes(caminho, "[VELK]\r\n" + linha.toUtf8() + "\r\n");
        QCOMPARE(ArquivoIni(caminho).le(u"VELK"_s, u"Caminho_Base_Dados"_s, u"padrão"_s), valor);
    }

    // A VELK.INI that is there but cannot be read is an error naming the file and the reason, never an
    // INI without keys (which sent the run to VELK2005.FDB or refused the period).
    void ini_ilegivel()
    {
        const QString pasta = raiz() + QStringLiteral("ilegivel/");
        // mkpath makes a directory called VELK.INI, so the path exists but is not a readable file.
        QVERIFY(QDir().mkpath(pasta + QStringLiteral("VELK.INI")));
        // Returns an empty text when no IniIlegivel is thrown, so a reader that quietly fell back
        // to the default fails the comparison below.
        auto motivoDe = [](const QString &caminho) {
            try {
                ArquivoIni(caminho).le(u"VELK"_s, u"ano"_s, u"2005"_s);
            } catch (const IniIlegivel &e) {
                return e.detalhe();
            }
            return QString();
        };
        QCOMPARE(motivoDe(pasta + QStringLiteral("VELK.INI")),
                 u"Não foi possível ler o arquivo de configuração %1VELK.INI: é um diretório."_s.arg(pasta));

        // Every descriptor in use: the file is there, it cannot be opened now.
        const QString arquivo = pasta + QStringLiteral("outro.ini");
        gravaBytes(arquivo, "[VELK]\r\nano=2021\r\n");
        rlimit antes{};
        QVERIFY(::getrlimit(RLIMIT_NOFILE, &antes) == 0);
        // dup returns the lowest free descriptor number. Closing it again leaves that number as
        // the next one open() would get.
        const int livre = ::dup(0);
        QVERIFY(livre >= 0);
        ::close(livre);
        rlimit apertado = antes;
        // For example, with descriptors 0 to 9 in use, dup gives 10 and the soft limit becomes 10.
        // The next open needs descriptor 10, which is not below the limit, so it fails with "too
        // many open files". This relies on descriptor 0 being open for dup to succeed.
        apertado.rlim_cur = rlim_t(livre); // descriptors from `livre` up are over the limit
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &apertado) == 0);
        const QString motivo = motivoDe(arquivo);
        ::setrlimit(RLIMIT_NOFILE, &antes);
        QCOMPARE(motivo,
                 u"Não foi possível ler o arquivo de configuração %1: arquivos abertos demais (limite "
                 "do sistema atingido)."_s.arg(arquivo));
    }

    // The command line: an unreadable VELK.INI is status 4 with the file and the reason.
    void ini_ilegivel_na_linha_de_comando()
    {
        const QString pasta = raiz() + QStringLiteral("sem_permissao/");
        QVERIFY(QDir().mkpath(pasta));
        const QString arquivo = pasta + QStringLiteral("VELK.INI");
        gravaBytes(arquivo, "[VELK]\r\nano=2021\r\n");
        // An empty permission set removes every read, write and execute bit from the file.
        QVERIFY(QFile::setPermissions(arquivo, {}));
        QStringList prefixo;
        if (::geteuid() == 0) {
            // Root reads any file: the run drops to "nobody", who may walk the folders but not read it.
            const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
            if (setpriv.isEmpty())
                QSKIP("setpriv ausente: como root, um arquivo sem permissão ainda seria lido.");
            // Adds only traversal permission for others on each folder from the file's folder up
            // to the root, so the dropped user reaches the file but is still refused reading it.
            for (QDir d(pasta); !d.isRoot(); d.cdUp())
                QFile::setPermissions(d.path(), QFile::permissions(d.path()) | QFileDevice::ExeOther);
            prefixo << setpriv << u"--reuid=65534"_s << u"--regid=65534"_s << u"--clear-groups"_s;
        }
        // The file itself is passed to --ini, not its folder.
        const Execucao r = executa(prefixo, {u"contas-bancarias"_s, u"--ini"_s, arquivo});
        // Status 4 is the run's exit code for this failure; the message is checked on standard
        // error.
        QCOMPARE(r.status, 4);
        QVERIFY2(r.erro.contains(
                     u"Não foi possível ler o arquivo de configuração %1: permissão negada."_s.arg(arquivo)),
                 qPrintable(r.erro));
    }

    // A copy of an installation from Windows: folder and file in another case than the suite writes
    // them, the VELK.INI in Windows-1252 with the path in quotes. The database is found and opens.
    void banco_em_copia_do_windows()
    {
        teste::InstalacaoTeste inst;
        QVERIFY(inst.valida());
        const QString base = inst.caminhoBase();
        // The file is renamed while its folder still has the upper-case name, so the folder rename
        // on the next line carries it along.
        QVERIFY(QFile::rename(inst.caminhoBanco(), base + QStringLiteral("ARQ2021/velk2021.fdb")));
        QVERIFY(QDir().rename(base + QStringLiteral("ARQ2021"), base + QStringLiteral("arq2021")));
        QFile::remove(inst.caminhoIni());
        // The comment's Latin-1 bytes make the file Windows-1252. encodeName gives the root path
        // in the file-system's 8-bit form, inside double quotes.
        gravaBytes(inst.caminhoIni(),
                   "; Configura\xe7\xe3o da "
                   "Educa\xe7\xe3o\r\n[VELK]\r\nano=2021\r\nAno=2021\r\nCaminho_Base_Dados=\"" +
                       QFile::encodeName(base) + "\"\r\n");
        const QString esperado = base + QStringLiteral("arq2021/velk2021.fdb");
        // Asked in upper case, CaminhoBanco answers with the path in the case actually found on
        // disk.
        QCOMPARE(CaminhoBanco(u"B"_s, u"VELK2021.FDB"_s), esperado);
        {
            // The handle lives in its own scope so no copy of the connection is left when
            // FechaConexao removes it, as QSqlDatabase::removeDatabase expects.
            const QSqlDatabase db = AbreConexaoExercicio(u"teste.copia"_s);
            QVERIFY(db.isOpen());
        }
        FechaConexao(u"teste.copia"_s);
        // Sets the program directory to the fixture's again so later tests read
        // programa()/VELK.INI.
        DefineDiretorioPrograma(programa());
    }

    // Local mode with a Windows drive path: refused with the reason, before any connection, so the
    // client never looks for a machine named "C" on the network.
    void caminho_windows_no_modo_local()
    {
        escreveVelk(QStringLiteral("ano=2021|Ano=2021|Caminho_Base_Dados=C:\\VELK_8\\|"));
        QString motivo;
        // TestaBaseDados returns false and leaves the reason in `motivo`.
        QVERIFY(!TestaBaseDados(u"VELK2021.FDB"_s, u"D"_s, &motivo));
        QVERIFY2(motivo.contains(u"C:\\VELK_8\\ARQ2021\\VELK2021.FDB é um caminho do Windows"_s),
                 qPrintable(motivo));
        QVERIFY(motivo.contains(u"chave Servidor"_s));
        try {
            AbreConexaoExercicio(u"teste.windows"_s);
            QFAIL("era esperada a recusa do caminho");
        } catch (const BaseNaoEncontrada &e) {
            // The exception carries the same text that TestaBaseDados gave.
            QCOMPARE(e.detalhe(), motivo);
        }
        // No connection was registered under the name, which shows the refusal came before any
        // connection was added.
        QVERIFY(!QSqlDatabase::contains(u"teste.windows"_s));
    }

    // The same through the command line in a namespace without network, traced: no network socket
    // is ever opened, the status is 4 and the message says what to write.
    void caminho_windows_sem_rede()
    {
        const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
        const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
        // unshare -n, a new network namespace, needs root. Without strace only the status and the
        // message are checked.
        if (unshare.isEmpty() || ::geteuid() != 0)
            QSKIP("unshare -n precisa de root.");
        escreveVelk(QStringLiteral("ano=2021|Ano=2021|Caminho_Base_Dados=C:\\VELK_8\\|"));
        const QString rastro = raiz() + QStringLiteral("rastro.txt");
        QStringList prefixo{unshare, u"-n"_s};
        if (!strace.isEmpty())
            prefixo << strace << u"-f"_s << u"-e"_s << u"trace=socket,connect"_s << u"-o"_s << rastro;
        const Execucao r = executa(prefixo, {u"consulta"_s, u"--ini"_s, programa()});
        QCOMPARE(r.status, 4);
        QVERIFY2(r.erro.contains(u"é um caminho do Windows"_s) && r.erro.contains(u"chave Servidor"_s),
                 qPrintable(r.erro));
        // The error must not come from a network failure, which the message would name with that
        // word.
        QVERIFY2(!r.erro.contains(u"network"_s), qPrintable(r.erro));
        if (!strace.isEmpty()) {
            const QByteArray chamadas = leBytes(rastro);
            // "AF_INET" is also a prefix of "AF_INET6", so this one search rules out IPv4 and IPv6
            // sockets alike.
            QVERIFY2(!chamadas.contains("AF_INET"), chamadas.constData());
        }
    }

    // Server mode: a failed connection names the setting that is likely wrong.
    void causa_provavel_no_modo_servidor_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("causa");
        // The port written after a colon is reported together with the slash form the setting
        // expects.
        QTest::newRow("porta com dois-pontos")
            << u"Servidor=127.0.0.1:1|SO_Servidor=LINUX|Caminho_Base_Dados=/dados/VELK_8/|"_s
            << u"Servidor=127.0.0.1/1 em vez de 127.0.0.1:1"_s;
        QTest::newRow("caminho Linux sem SO_Servidor")
            << u"Servidor=127.0.0.1/1|Caminho_Base_Dados=/dados/VELK_8/|"_s << u"falta SO_Servidor=LINUX"_s;
        // A drive path given to a server declared as Linux is named as the cause.
        QTest::newRow("caminho Windows em servidor Linux")
            << u"Servidor=127.0.0.1/1|SO_Servidor=LINUX|Caminho_Base_Dados=C:\\VELK_8\\|"_s
            << u"é um caminho do Windows, mas o servidor é Linux"_s;
        // The value is compared as the suite's other settings are, whatever its case and blanks.
        QTest::newRow("SO_Servidor em minúsculas")
            << u"Servidor=127.0.0.1/1|SO_Servidor= linux |Caminho_Base_Dados=C:\\VELK_8\\|"_s
            << u"é um caminho do Windows, mas o servidor é Linux"_s;
    }

    // What a database that did not open says about the configuration: the file missing, or a
    // Caminho_Base_Dados without its final separator (the year's folder is joined to it as it is).
    void dicas_da_configuracao_data()
    {
        QTest::addColumn<QString>("ini"); // null: no VELK.INI at all
        QTest::addColumn<QString>("dica");
        QTest::addColumn<QString>("ausente");
        // %1 is filled with the separator the path is missing: '/' for a Linux server, '\' for a
        // Windows one.
        const QString semBarra = u"não termina com \"%1\""_s;
        // With no file at all the hint names the missing VELK.INI, and the text "não tem" must not
        // appear.
        QTest::newRow("sem VELK.INI") << QString() << u"programa/VELK.INI não existe."_s << u"não tem"_s;
        // The %1 here is later replaced with the root, so the hint must contain the corrected
        // value "Caminho_Base_Dados=<root>nada/".
        QTest::newRow("local sem barra final")
            << u"Caminho_Base_Dados={R}nada|"_s << u"Caminho_Base_Dados=%1nada/"_s << QString();
        // A lowercase "linux" counts as SO_Servidor being set, so the hint about it missing must
        // not appear.
        QTest::newRow("servidor sem barra final")
            << u"Servidor=127.0.0.1/1|SO_Servidor=linux|Caminho_Base_Dados=/dados/VELK_8|"_s
            << semBarra.arg(u"/"_s) +
                   u": a pasta do exercício é unida a ele sem separador (/dados/VELK_8ARQ2021)"_s
            << u"falta SO_Servidor"_s;
        QTest::newRow("servidor Windows sem barra final")
            << u"Servidor=127.0.0.1/1|Caminho_Base_Dados=C:\\VELK_8|"_s << semBarra.arg(u"\\"_s) << QString();
        // An empty dica demands nothing, because every text contains the empty string. Here only
        // the absence of the "não termina" hint is checked.
        QTest::newRow("com barra final")
            << u"Caminho_Base_Dados={R}nada/|"_s << QString() << u"não termina"_s;
    }

    void dicas_da_configuracao()
    {
        QFETCH(QString, ini);
        QFETCH(QString, dica);
        QFETCH(QString, ausente);
        // A null row deletes the file instead of writing one.
        if (ini.isNull())
            QFile::remove(programa() + QStringLiteral("VELK.INI"));
        else
            escreveVelk(ini + u"ano=2021|Ano=2021|"_s);
        // The guard rewrites a plain VELK.INI when the method leaves, even when a QVERIFY returns
        // early, so the next row and the next test find a usable file.
        const auto volta = qScopeGuard([this] { escreveVelk(u"ano=2021|Ano=2021|"_s); });
        QString motivo;
        QVERIFY(!TestaBaseDados(u"VELK2021.FDB"_s, u"D"_s, &motivo));
        // In the expected hint, %1 stands for the root. The comparison ignores case.
        QVERIFY2(motivo.contains(QString(dica).replace(u"%1"_s, raiz()), Qt::CaseInsensitive),
                 qPrintable(motivo));
        QVERIFY2(ausente.isEmpty() || !motivo.contains(ausente), qPrintable(motivo));
    }

    void causa_provavel_no_modo_servidor()
    {
        QFETCH(QString, ini);
        QFETCH(QString, causa);
        // Port 1 on this machine: nothing listens, the connection is refused at once.
        escreveVelk(ini + u"ano=2021|Ano=2021|"_s);
        QString motivo;
        QVERIFY(!TestaBaseDados(u"VELK2021.FDB"_s, u"D"_s, &motivo));
        // The result also has to fail, so an open server on port 1 would break the test.
        QVERIFY2(motivo.contains(u"Causa provável"_s) && motivo.contains(causa), qPrintable(motivo));
    }

    void diretorioIni_data()
    {
        // The value " S " with blanks counts as set, but a lowercase "s" does not, as the second
        // row shows.
        QTest::addColumn<QString>("terminal");
        QTest::addColumn<bool>("comAppData");
        QTest::addColumn<QString>("dominio");
        QTest::addColumn<QString>("esperado"); // relative to the root; "programa/" is the program's directory
        QTest::newRow("S: copia do usuario")
            << QStringLiteral(" S ") << true << QString() << QStringLiteral("appdata/Quorvane/VELK_8/");
        QTest::newRow("s minusculo: diretorio do programa")
            << QStringLiteral("s") << true << QString() << QStringLiteral("programa/");
        QTest::newRow("chave ausente") << QString() << true << QString() << QStringLiteral("programa/");
        // Without APPDATA, "S" falls back to the program's own directory.
        QTest::newRow("S sem APPDATA")
            << QStringLiteral("S") << false << QString() << QStringLiteral("programa/");
        // The customer's folder (third part from the end of the program's directory) separates users
        // of different customers on the shared server.
        QTest::newRow("S no dominio da empresa")
            << QStringLiteral("S") << true << QStringLiteral(" dcquorvane ")
            << QStringLiteral("appdata/Quorvane/Cliente_Um/VELK_8/");
    }

    void diretorioIni()
    {
        QFETCH(QString, terminal);
        QFETCH(bool, comAppData);
        QFETCH(QString, dominio);
        QFETCH(QString, esperado);
        // For this directory, split on '/', the parts end in "Cliente Um", "Ensino" and an empty
        // part, so the third from the end is "Cliente Um". The expected copy turns its blank into
        // '_' (Cliente_Um).
        const QString programaCliente = raiz() + QStringLiteral("Cliente Um/Ensino/");
        // The per-user copy persists once it is made, so a copy left by an earlier row would hide
        // whether this row copies.
        QDir(raiz() + QStringLiteral("appdata")).removeRecursively();
        QVERIFY(QDir().mkpath(raiz() + QStringLiteral("appdata")));
        QVERIFY(QDir().mkpath(programaCliente));
        const QString dirPrograma = dominio.isEmpty() ? programa() : programaCliente;
        DefineDiretorioPrograma(dirPrograma);
        const QString ini = dirPrograma + QStringLiteral("VELK.INI");
        QFile::remove(ini);
        // A null terminal writes no TERMINAL_SERVICES key at all.
        gravaBytes(ini, terminal.isNull()
                            ? QByteArray("[VELK]\r\nano=2021\r\n")
                            : "[VELK]\r\nTERMINAL_SERVICES=" + terminal.toLatin1() + "\r\nano=2021\r\n");

        // Both variables go back to their earlier state when these objects leave scope at the end
        // of the method.
        const Ambiente appData("APPDATA", (raiz() + QStringLiteral("appdata")).toLocal8Bit(), comAppData);
        const Ambiente dominioUsuario("USERDOMAIN", dominio.toLatin1(), !dominio.isEmpty());
        const QString resultado = DiretorioIni(QStringLiteral("VELK.INI"));
        // The expected value is absolute: either the program directory in use or a folder under
        // the root.
        const QString esperadoAbsoluto = esperado == u"programa/" ? dirPrograma : raiz() + esperado;
        QCOMPARE(resultado, esperadoAbsoluto);

        if (esperado != u"programa/") {
            // The copy is the user's from now on: a later change to the shared file does not reach it.
            QCOMPARE(leBytes(resultado + QStringLiteral("VELK.INI")), leBytes(ini));
            // Changes the shared file after the copy has been made.
            ArquivoIni(ini).escreve(QStringLiteral("VELK"), QStringLiteral("ano"), QStringLiteral("2022"));
            // A second call keeps answering with the user's folder rather than recopying.
            QCOMPARE(DiretorioIni(QStringLiteral("VELK.INI")), resultado);
            // The copy still holds the old year. Asking for "Velk.ini" also checks that the name
            // is found whatever its case.
            QCOMPARE(ArquivoIni(resultado + QStringLiteral("Velk.ini"))
                         .le(QStringLiteral("VELK"), QStringLiteral("ano")),
                     QStringLiteral("2021"));
        }
        // The program directory is set back to the fixture's for the tests that follow.
        DefineDiretorioPrograma(programa());
    }

    void caminhoSistema_data()
    {
        QTest::addColumn<QString>("ini"); // [VELK] lines joined by "|"
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<QString>("garantido"); // directory that must exist afterwards
        // Server on Linux: the database paths are the server's, "D" paths the workstation's (with "\").
        const QString linux =
            QStringLiteral("Servidor=srv|SO_Servidor=LINUX|Caminho_Base_Dados=/dados/VELK_8/|"
                           "Diretorio_Servidor={R}srv\\VELK_8\\|Ano=2021|");
        const QString dir = QStringLiteral("{R}srv\\VELK_8\\ARQ2021\\");
        // The code's case does not matter, as the next row shows with "b".
        QTest::newRow("srv B") << linux << u"B"_s << u"srv:/dados/VELK_8/ARQ2021/"_s << u""_s;
        QTest::newRow("srv b minusculo") << linux << u"b"_s << u"srv:/dados/VELK_8/ARQ2021/"_s << u""_s;
        // The digit after "A" counts years back from Ano: BA is 2020, BA3 is 2018 and DA2 is 2019.
        QTest::newRow("srv BA") << linux << u"BA"_s << u"srv:/dados/VELK_8/ARQ2020/"_s << u""_s;
        QTest::newRow("srv BA3") << linux << u"BA3"_s << u"srv:/dados/VELK_8/ARQ2018/"_s << u""_s;
        QTest::newRow("srv D") << linux << u"D"_s << dir << u""_s;
        QTest::newRow("srv DA") << linux << u"DA"_s << u"{R}srv\\VELK_8\\ARQ2020\\"_s << u""_s;
        QTest::newRow("srv DA2") << linux << u"DA2"_s << u"{R}srv\\VELK_8\\ARQ2019\\"_s << u""_s;
        QTest::newRow("srv TD") << linux << u"TD"_s << u"{R}srv\\VELK_8\\TABDEF\\"_s << u""_s;
        QTest::newRow("srv TB") << linux << u"TB"_s << u"srv:/dados/VELK_8/TABDEF/"_s << u""_s;
        // BK is the server's path alone, without the "srv:" prefix.
        QTest::newRow("srv BK") << linux << u"BK"_s << u"/dados/VELK_8/ARQ2021/"_s << u""_s;
        // For each pair of backup, temp, export and import codes, the directory created is the
        // workstation's, even when the answer is the server's path.
        QTest::newRow("srv BKAD") << linux << u"BKAD"_s << dir + u"BCK\\"_s << dir + u"BCK\\"_s;
        QTest::newRow("srv BKAB") << linux << u"BKAB"_s << u"/dados/VELK_8/ARQ2021/BCK/"_s
                                  << dir + u"BCK\\"_s;
        QTest::newRow("srv AP") << linux << u"AP"_s << u"{R}srv\\VELK_8\\"_s << u""_s;
        QTest::newRow("srv TPD") << linux << u"TPD"_s << dir + u"TEMP\\"_s << dir + u"TEMP\\"_s;
        QTest::newRow("srv TPB") << linux << u"TPB"_s << u"/dados/VELK_8/ARQ2021/TEMP/"_s
                                 << dir + u"TEMP\\"_s;
        QTest::newRow("srv DE") << linux << u"DE"_s << dir + u"EXPORTA\\"_s << dir + u"EXPORTA\\"_s;
        QTest::newRow("srv DI") << linux << u"DI"_s << dir + u"IMPORTA\\"_s << dir + u"IMPORTA\\"_s;
        QTest::newRow("srv RTM") << linux << u"RTM"_s << u"{R}srv\\VELK_8\\RTM\\"_s
                                 << u"{R}srv\\VELK_8\\RTM\\"_s;
        QTest::newRow("srv EXE") << linux << u"EXE"_s << u"{R}srv\\VELK_8\\"_s << u""_s;
        // An unknown code gives an empty path in server mode, while in local mode it falls to
        // TABDEF.
        QTest::newRow("srv codigo desconhecido") << linux << u"XYZ"_s << u""_s << u""_s;

        // Windows server, separate TABDEF server and folders, Ano missing for the non-year codes.
        const QString windows = QStringLiteral(
            "Servidor=srv|Caminho_Base_Dados=D:\\dados\\velk_8\\bases\\|Diretorio_Servidor={R}ws\\|"
            "ServidorTABDEF=tab|Diretorio_Servidor_TABDEF=   |Ano=2021|");
        QTest::newRow("win B") << windows << u"B"_s << u"srv:D:\\dados\\velk_8\\bases\\ARQ2021\\"_s << u""_s;
        QTest::newRow("win TB corta VELK_8")
            << windows << u"TB"_s << u"tab:D:\\dados\\VELK_8\\TABDEF\\"_s << u""_s;
        // A Diretorio_Servidor_TABDEF of blanks counts as missing and falls back to
        // Diretorio_Servidor, which has no VELK_8 folder to cut at.
        QTest::newRow("win TD sem VELK_8, TABDEF em branco")
            << windows << u"TD"_s << u"{R}ws\\TABDEF\\"_s << u""_s;
        QTest::newRow("win EXE sem VELK_8") << windows << u"EXE"_s << u"{R}ws\\"_s << u""_s;
        // Caminho_Base_Dados_TABDEF, when given, replaces the cut base for the TABDEF path.
        QTest::newRow("win TB com base propria") << windows + u"Caminho_Base_Dados_TABDEF=E:\\tab\\|"_s
                                                 << u"TB"_s << u"tab:E:\\tab\\TABDEF\\"_s << u""_s;

        // Local mode: everything under Caminho_Base_Dados as this machine sees it.
        const QString local = QStringLiteral("Caminho_Base_Dados={R}Sistemas\\velk_8\\Dados\\|Ano=2021|");
        const QString arq = QStringLiteral("{R}Sistemas\\velk_8\\Dados\\ARQ2021\\");
        QTest::newRow("local B") << local << u"B"_s << arq << u""_s;
        QTest::newRow("local D") << local << u"D"_s << arq << u""_s;
        QTest::newRow("local BK") << local << u"BK"_s << arq << u""_s;
        QTest::newRow("local BA") << local << u"BA"_s << u"{R}Sistemas\\velk_8\\Dados\\ARQ2020\\"_s << u""_s;
        QTest::newRow("local DA2") << local << u"DA2"_s << u"{R}Sistemas\\velk_8\\Dados\\ARQ2019\\"_s
                                   << u""_s;
        QTest::newRow("local AP") << local << u"AP"_s << u"{R}Sistemas\\velk_8\\Dados\\"_s << u""_s;
        QTest::newRow("local BKAB") << local << u"BKAB"_s << arq + u"BCK\\"_s << arq + u"BCK\\"_s;
        QTest::newRow("local TPB") << local << u"TPB"_s << arq + u"TEMP\\"_s << arq + u"TEMP\\"_s;
        QTest::newRow("local DE") << local << u"DE"_s << arq + u"EXPORTA\\"_s << arq + u"EXPORTA\\"_s;
        QTest::newRow("local DI") << local << u"DI"_s << arq + u"IMPORTA\\"_s << arq + u"IMPORTA\\"_s;
        QTest::newRow("local RTM") << local << u"RTM"_s << u"{R}Sistemas\\velk_8\\Dados\\RTM\\"_s
                                   << u"{R}Sistemas\\velk_8\\Dados\\RTM\\"_s;
        // As on the server, EXE, TD and TB cut the base after "velk_8" and spell it "VELK_8".
        QTest::newRow("local EXE corta VELK_8") << local << u"EXE"_s << u"{R}Sistemas\\VELK_8\\"_s << u""_s;
        QTest::newRow("local TD") << local << u"TD"_s << u"{R}Sistemas\\VELK_8\\TABDEF\\"_s << u""_s;
        QTest::newRow("local TB") << local << u"TB"_s << u"{R}Sistemas\\VELK_8\\TABDEF\\"_s << u""_s;
        QTest::newRow("local codigo desconhecido: TABDEF")
            << local << u"XYZ"_s << u"{R}Sistemas\\VELK_8\\TABDEF\\"_s << u""_s;
        // Without Ano the year folder is "ARQ" with no digits.
        QTest::newRow("local sem Ano") << QStringLiteral("Caminho_Base_Dados=C:\\VELK_8\\|") << u"B"_s
                                       << u"C:\\VELK_8\\ARQ\\"_s << u""_s;
        // A base without its final backslash gets one before TABDEF is added.
        QTest::newRow("local sem VELK_8: TD") << QStringLiteral("Caminho_Base_Dados=C:\\dados|Ano=2021|")
                                              << u"TD"_s << u"C:\\dados\\TABDEF\\"_s << u""_s;
        // A relative (or empty) base hangs from the VELK.INI's folder, not from the current directory.
        QTest::newRow("sem VELK.INI") << QString() << u"B"_s << u"{R}programa/ARQ\\"_s << u""_s;
        // The relative base is joined to the program's folder with its '/', and the base's own
        // backslashes are kept.
        QTest::newRow("local, base relativa") << QStringLiteral("Caminho_Base_Dados=dados\\|Ano=2021|")
                                              << u"B"_s << u"{R}programa/dados\\ARQ2021\\"_s << u""_s;
    }

    void caminhoSistema()
    {
        QFETCH(QString, ini);
        QFETCH(QString, codigo);
        QFETCH(QString, esperado);
        QFETCH(QString, garantido);
        if (ini.isNull())
            QFile::remove(programa() + QStringLiteral("VELK.INI"));
        else
            escreveVelk(ini);
        // The {R} placeholder is replaced in both expectations, as escreveVelk does in the INI.
        esperado.replace(QStringLiteral("{R}"), raiz());
        garantido.replace(QStringLiteral("{R}"), raiz());
        // Removing the directory first means the check below proves that CaminhoSistema created
        // it.
        if (!garantido.isEmpty())
            QDir(CaminhoNativo(garantido)).removeRecursively();

        QCOMPARE(CaminhoSistema(codigo), esperado);
        if (!garantido.isEmpty())
            QVERIFY2(QDir(CaminhoNativo(garantido)).exists(), qPrintable(garantido));
    }

    void caminhoSistema_erros_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("mensagem");
        // The non-numeric year is refused only by codes that count years back, such as DA.
        QTest::newRow("Ano nao numerico em DA")
            << QStringLiteral("Caminho_Base_Dados=C:\\VELK_8\\|Ano=20x1|") << u"DA"_s
            << QStringLiteral("A chave Ano da seção [VELK] do VELK.INI não tem um ano válido: \"20x1\".");
        // In server mode a missing Ano is reported with an empty value in quotes.
        QTest::newRow("Ano ausente em BA (servidor)")
            << QStringLiteral("Servidor=srv|Caminho_Base_Dados=/d/|") << u"BA"_s
            << QStringLiteral("A chave Ano da seção [VELK] do VELK.INI não tem um ano válido: \"\".");
        // What follows the code's letters must be digits.
        QTest::newRow("digitos invalidos")
            << QStringLiteral("Caminho_Base_Dados=C:\\VELK_8\\|Ano=2021|") << u"BAX"_s
            << QStringLiteral("Código de caminho inválido: \"BAX\".");
        // A plain file where the directory should be: it cannot be created.
        QTest::newRow("diretorio impossivel")
            << QStringLiteral("Caminho_Base_Dados={R}arquivo\\|Ano=2021|") << u"DE"_s
            << QStringLiteral("Não é possível criar o diretório: {R}arquivo\\ARQ2021\\EXPORTA\\");
    }

    void caminhoSistema_erros()
    {
        QFETCH(QString, ini);
        QFETCH(QString, codigo);
        QFETCH(QString, mensagem);
        // Every row writes a plain file named "arquivo" under the root. Only the last row's base
        // uses it, and the folders below it cannot be created.
        gravaBytes(raiz() + QStringLiteral("arquivo"), "x");
        escreveVelk(ini);
        mensagem.replace(QStringLiteral("{R}"), raiz());
        try {
            CaminhoSistema(codigo);
            QFAIL("era esperado um erro");
        } catch (const Erro &e) {
            // Catching the base class Erro accepts any of its subclasses. The whole message is
            // compared, with {R} already replaced.
            QCOMPARE(e.mensagem(), mensagem);
        }
    }
};

// A GUI-less entry point, since these tests need no windows.
QTEST_GUILESS_MAIN(TestConfiguracao)
#include "test_configuracao.moc"
