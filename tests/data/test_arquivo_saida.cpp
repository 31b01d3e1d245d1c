// The output routine against the files it must never replace and the traces it must never leave:
// the installation's databases and VELK.INI (by any name that leads to them), Firebird files
// anywhere, files that are not earlier outputs of the same kind, files the user could not write,
// temporaries of killed runs, names at the length limit, a set of files half replaced, a file-size
// limit.

#include "ArquivoSaida.h"
#include "Erro.h"
#include "InstalacaoTeste.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lumedra;
using namespace lumedra::data;
using namespace Qt::StringLiterals;

namespace {

QByteArray resumo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

void escreve(const QString &caminho, const QByteArray &conteudo)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

// The PID of a process that has ended (and been reaped).
pid_t pidTerminado()
{
    const pid_t filho = ::fork();
    if (filho == 0)
        ::_exit(0);
    ::waitpid(filho, nullptr, 0);
    return filho;
}

// A small content of each kind, as the programs write them.
QByteArray conteudo(TipoSaida tipo)
{
    switch (tipo) {
    case TipoSaida::Pdf:
        return "%PDF-1.4\n%%EOF\n";
    case TipoSaida::Planilha:
        return QByteArray("PK\x03\x04\x14\0\0\0", 8);
    case TipoSaida::Png:
        return QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    case TipoSaida::Texto:
        break;
    }
    return "{\"saida\":1}";
}

// Writes through ArquivoSaida and returns the message of the refusal, or empty when it was written.
QString grava(const QString &caminho, TipoSaida tipo = TipoSaida::Texto)
{
    try {
        GravaArquivoSaida(caminho, conteudo(tipo));
        return {};
    } catch (const Erro &e) {
        return e.mensagem();
    }
}

ino_t inode(const QString &caminho)
{
    struct stat info
    {};
    return ::stat(QFile::encodeName(caminho).constData(), &info) == 0 ? info.st_ino : 0;
}

QStringList ocultos(const QString &pasta)
{
    return QDir(pasta).entryList({u".lumedra-*"_s}, QDir::Files | QDir::Hidden);
}

} // namespace

class TestArquivoSaida : public QObject
{
    Q_OBJECT

    std::unique_ptr<teste::InstalacaoTeste> m_inst;
    QTemporaryDir m_fora; // a folder outside the installation

    QString expande(QString t) const
    {
        return t.replace(u"{base}"_s, m_inst->caminhoBase())
            .replace(u"{prog}"_s, m_inst->diretorioPrograma())
            .replace(u"{progNome}"_s, QDir(m_inst->diretorioPrograma()).dirName())
            .replace(u"{fora}"_s, m_fora.path() + u'/');
    }

private slots:
    void initTestCase()
    {
        m_inst = std::make_unique<teste::InstalacaoTeste>();
        m_inst->criaBanco(u"2020"_s);
        const QString base = m_inst->caminhoBanco();
        // Other names of the year's database and of VELK.INI, and a Firebird file of no installation.
        QVERIFY(QFile::link(m_inst->caminhoIni(), m_fora.filePath(u"atalho.json"_s)));
        QCOMPARE(::link(QFile::encodeName(base).constData(),
                        QFile::encodeName(m_fora.filePath(u"outro-nome.pdf"_s)).constData()),
                 0);
        QVERIFY(QFile::copy(m_inst->caminhoBanco(u"2020"_s), m_fora.filePath(u"copia.xlsx"_s)));
        // A file whose first byte happens to be a header page's type is not a database.
        QByteArray quase(64, '\0');
        quase[0] = 1;
        escreve(m_fora.filePath(u"quase.bin"_s), quase);
        // What a database locked for a backup writes beside itself: no header page of a database.
        escreve(m_inst->caminhoBase() + u"ARQ2021/VELK2021.FDB.delta"_s,
                QByteArray("\x0a\0\0\0\0\0\0\0", 8) + QByteArray(4088, '\xff'));
        // Earlier outputs of each kind, and a text that turns binary far past its start.
        escreve(m_fora.filePath(u"anterior.pdf"_s), conteudo(TipoSaida::Pdf));
        escreve(m_fora.filePath(u"anterior.xlsx"_s), conteudo(TipoSaida::Planilha));
        escreve(m_fora.filePath(u"anterior.png"_s), conteudo(TipoSaida::Png));
        escreve(m_fora.filePath(u"anterior.csv"_s), "a,b\r\n1,\"x\"\r\n");
        escreve(m_fora.filePath(u"vazio.pdf"_s), QByteArray());
        escreve(m_fora.filePath(u"texto-e-binario.json"_s), QByteArray(200000, 'a') + QByteArray(8, '\0'));
    }

    void cleanupTestCase() { m_inst.reset(); }

    void saidaProibida_data()
    {
        QTest::addColumn<QString>("alvo");
        QTest::addColumn<QString>("motivo"); // empty: the output may be written
        QTest::addColumn<bool>("servidor");
        QTest::addColumn<TipoSaida>("tipo");
        const auto linha = [](const char *nome, const QString &alvo, const QString &motivo,
                              bool servidor = false, TipoSaida tipo = TipoSaida::Texto) {
            QTest::newRow(nome) << alvo << motivo << servidor << tipo;
        };
        const QString exercicio = u"a base de dados do exercício de 2021"_s;
        linha("base do exercício", u"{base}ARQ2021/VELK2021.FDB"_s, exercicio);
        linha("base de outro ano", u"{base}ARQ2020/VELK2020.FDB"_s, u"exercício de 2020"_s);
        linha("base de um ano que não existe, outra caixa", u"{base}arq2019/velk2019.fdb"_s,
              u"exercício de 2019"_s);
        linha("base por ..", u"{base}ARQ2020/../ARQ2021/VELK2021.FDB"_s, exercicio);
        linha("VELK.INI", u"{prog}VELK.INI"_s, u"arquivo de configuração"_s);
        linha("VELK.INI por link simbólico", u"{fora}atalho.json"_s, u"arquivo de configuração"_s);
        // A name that is the VELK.INI's in another case would be read as it, where case matters or not.
        linha("VELK.INI noutra caixa", u"{prog}velk.ini"_s, u"arquivo de configuração"_s);
        linha("VELK.INI noutra caixa, por ..", u"{prog}../{progNome}/Velk.Ini"_s,
              u"arquivo de configuração"_s);
        linha("base por link físico", u"{fora}outro-nome.pdf"_s, u"VELK2021.FDB da instalação"_s);
        linha("base Firebird fora da instalação", u"{fora}copia.xlsx"_s, u"uma base de dados Firebird"_s);
        // In server mode the path of the server is this machine's when the server is this machine.
        linha("servidor nesta máquina", u"{base}ARQ2021/VELK2021.FDB"_s, exercicio, true);
        // An existing file is replaced only when it is plainly an earlier output of the same kind.
        const QString texto = u"já existe e não é um arquivo de texto (JSON ou CSV)"_s;
        linha("delta de uma base travada", u"{base}ARQ2021/VELK2021.FDB.delta"_s, texto);
        linha("binário que lembra uma base", u"{fora}quase.bin"_s, texto);
        linha("texto que vira binário adiante", u"{fora}texto-e-binario.json"_s, texto);
        linha("PDF sobre um CSV", u"{fora}anterior.csv"_s, u"já existe e não é um PDF"_s, false,
              TipoSaida::Pdf);
        linha("planilha sobre um PDF", u"{fora}anterior.pdf"_s, u"já existe e não é uma planilha XLSX"_s,
              false, TipoSaida::Planilha);
        linha("PDF sobre a delta", u"{base}ARQ2021/VELK2021.FDB.delta"_s, u"não é um PDF"_s, false,
              TipoSaida::Pdf);
        linha("PDF anterior", u"{fora}anterior.pdf"_s, QString(), false, TipoSaida::Pdf);
        linha("planilha anterior", u"{fora}anterior.xlsx"_s, QString(), false, TipoSaida::Planilha);
        linha("imagem anterior", u"{fora}anterior.png"_s, QString(), false, TipoSaida::Png);
        linha("imagem sobre um PDF", u"{fora}anterior.pdf"_s, u"já existe e não é uma imagem PNG"_s, false,
              TipoSaida::Png);
        linha("CSV anterior", u"{fora}anterior.csv"_s, QString());
        linha("arquivo vazio", u"{fora}vazio.pdf"_s, QString(), false, TipoSaida::Pdf);
        linha("arquivo novo", u"{fora}novo.json"_s, QString());
        linha("outro arquivo na pasta da base", u"{base}ARQ2021/Quadro_1.pdf"_s, QString(), false,
              TipoSaida::Pdf);
    }
    void saidaProibida()
    {
        QFETCH(QString, alvo);
        QFETCH(QString, motivo);
        QFETCH(bool, servidor);
        QFETCH(TipoSaida, tipo);
        alvo = expande(alvo);
        if (servidor) {
            m_inst->usaServidor(u"127.0.0.1"_s);
            m_inst->escreveIni(u"Diretorio_Servidor"_s, u"\\\\servidor\\VELK_8\\"_s);
        }
        const auto volta = qScopeGuard([this, servidor] {
            if (servidor)
                m_inst->escreveIni(u"Servidor"_s, QString());
        });
        const QString recusa = ConfereSaidas({{alvo, tipo}});
        QVERIFY2(recusa.contains(motivo), qPrintable(recusa));
        QCOMPARE(recusa.isEmpty(), motivo.isEmpty());
        if (motivo.isEmpty()) {
            QCOMPARE(grava(alvo, tipo), QString());
            return;
        }
        // The output routine itself refuses too, and the file is as it was.
        const QByteArray antes = resumo(alvo);
        const QString erro = grava(alvo, tipo);
        QVERIFY2(erro.contains(motivo), qPrintable(erro));
        QCOMPARE(resumo(alvo), antes);
        QVERIFY(QDir(QFileInfo(alvo).absolutePath()).entryList({u".lumedra-*"_s}, QDir::Hidden).isEmpty());
    }

    void mesmoArquivoDuasVezes_data()
    {
        QTest::addColumn<QStringList>("alvos");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("o mesmo nome")
            << QStringList{u"{fora}a.json"_s, u"{fora}a.json"_s} << u"informado duas vezes"_s;
        QTest::newRow("por ..") << QStringList{u"{fora}a.json"_s, u"{fora}sub/../a.json"_s}
                                << u"são o mesmo arquivo"_s;
        QTest::newRow("por link físico")
            << QStringList{u"{fora}anterior.csv"_s, u"{fora}anterior-link.csv"_s} << u"são o mesmo arquivo"_s;
        QTest::newRow("nomes diferentes") << QStringList{u"{fora}a.json"_s, u"{fora}b.json"_s} << QString();
        QTest::newRow("saída padrão e dispositivos")
            << QStringList{u"-"_s, u"/dev/null"_s, u"/dev/null"_s} << QString();
        // One stream cannot carry two documents that a reader could tell apart.
        QTest::newRow("duas na saída padrão")
            << QStringList{u"{fora}a.json"_s, u"-"_s, u"-"_s} << u"- e - vão ambos para a saída padrão"_s;
        QTest::newRow("saída padrão por dois nomes")
            << QStringList{u"/dev/stdout"_s, u"-"_s} << u"/dev/stdout e - vão ambos"_s;
        QTest::newRow("nome vazio") << QStringList{u"{fora}a.json"_s, QString()}
                                    << u"nome de arquivo vazio"_s;
    }
    void mesmoArquivoDuasVezes()
    {
        QFETCH(QStringList, alvos);
        QFETCH(QString, motivo);
        QVERIFY(QDir().mkpath(m_fora.filePath(u"sub"_s)));
        if (!QFile::exists(m_fora.filePath(u"anterior-link.csv"_s)))
            QCOMPARE(::link(QFile::encodeName(m_fora.filePath(u"anterior.csv"_s)).constData(),
                            QFile::encodeName(m_fora.filePath(u"anterior-link.csv"_s)).constData()),
                     0);
        QList<DestinoSaida> saidas;
        for (const QString &a : std::as_const(alvos))
            saidas.append({expande(a), TipoSaida::Texto});
        const QString recusa = ConfereSaidas(saidas);
        QVERIFY2(recusa.contains(motivo), qPrintable(recusa));
        QCOMPARE(recusa.isEmpty(), motivo.isEmpty());
    }

    // A set of files (the tables of one statement) that fails part-way leaves the earlier set as it
    // was, or nothing when there was none; one that succeeds replaces every file.
    void conjunto_data()
    {
        QTest::addColumn<qint64>("limite"); // bytes each file may take; -1: no limit
        QTest::addColumn<bool>("anterior");
        QTest::newRow("falha no segundo, com conjunto anterior") << qint64(50) << true;
        QTest::newRow("falha no terceiro, com conjunto anterior") << qint64(500) << true;
        QTest::newRow("falha no segundo, sem conjunto anterior") << qint64(50) << false;
        QTest::newRow("sem falha") << qint64(-1) << true;
    }
    void conjunto()
    {
        QFETCH(qint64, limite);
        QFETCH(bool, anterior);
        QTemporaryDir dir;
        std::vector<std::pair<QString, QByteArray>> arquivos;
        for (const auto &[nome, tamanho] :
             {std::pair{"a.csv", 10}, std::pair{"b.csv", 100}, std::pair{"c.csv", 1000}})
            arquivos.emplace_back(dir.filePath(QString::fromLatin1(nome)), QByteArray(tamanho, 'n'));
        QList<ino_t> antes;
        for (const auto &[caminho, dados] : arquivos) {
            if (anterior)
                escreve(caminho, "velho");
            antes << inode(caminho);
        }
        if (limite >= 0)
            qputenv("LUMEDRA_TESTE_LIMITE_GRAVACAO", QByteArray::number(limite));
        const auto semLimite = qScopeGuard([] { qunsetenv("LUMEDRA_TESTE_LIMITE_GRAVACAO"); });
        QString erro;
        try {
            GravaConjuntoSaida(arquivos);
        } catch (const Erro &e) {
            erro = e.mensagem();
        }
        QCOMPARE(erro.isEmpty(), limite < 0);
        for (qsizetype i = 0; i < qsizetype(arquivos.size()); ++i) {
            const QString &caminho = arquivos.at(std::size_t(i)).first;
            QFile f(caminho);
            if (limite < 0) {
                QVERIFY(f.open(QIODevice::ReadOnly));
                QCOMPARE(f.readAll(), arquivos.at(std::size_t(i)).second);
            } else if (anterior) {
                QVERIFY(f.open(QIODevice::ReadOnly));
                QCOMPARE(f.readAll(), QByteArray("velho"));
                QCOMPARE(inode(caminho), antes.at(i));
            } else {
                QVERIFY2(!f.exists(), qPrintable(caminho));
            }
        }
        QCOMPARE(ocultos(dir.path()), QStringList());
    }

    // A file-size limit (ulimit -f) makes the write fail with a message, never kills the run with a
    // half file: seen in a child, where the limit and the program's signal setting cannot reach the tests.
    void limiteDeTamanho()
    {
        QTemporaryDir dir;
        const QString alvo = dir.filePath(u"grande.json"_s);
        const pid_t filho = ::fork();
        if (filho == 0) {
            PreparaInterrupcao();
            const rlimit limite{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limite);
            try {
                GravaArquivoSaida(alvo, QByteArray(20000, 'x'));
            } catch (const Erro &e) {
                ::_exit(e.mensagem().contains(u"tamanho máximo"_s) ? 0 : 2);
            }
            ::_exit(1);
        }
        int estado = 0;
        QCOMPARE(::waitpid(filho, &estado, 0), filho);
        QVERIFY2(WIFEXITED(estado),
                 qPrintable(u"sinal %1"_s.arg(WIFSIGNALED(estado) ? WTERMSIG(estado) : 0)));
        QCOMPARE(WEXITSTATUS(estado), 0);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // The temporary name stays within the folder's limit for a name, however long the output's.
    void nomeNoLimite()
    {
        QTemporaryDir dir;
        const QString nome = QString(246, u'ç') + u".pdf"_s; // 250 characters, 496 bytes: over the limit
        const QString curto = QString(246, u'a') + u".pdf"_s;
        QCOMPARE(grava(dir.filePath(curto)), QString());
        QVERIFY(QFile::exists(dir.filePath(curto)));
        QVERIFY(grava(dir.filePath(nome)).contains(u"Não foi possível gravar"_s));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{curto});
    }

    // Temporaries of runs that were killed are removed by the next output into the folder; those of
    // a live process, or held by a lock (a writer of another PID namespace), stay.
    void temporariosAbandonados()
    {
        QTemporaryDir dir;
        const QString morto = dir.filePath(u".lumedra-%1-q1.pdf.AbC123"_s.arg(pidTerminado()));
        const QString vivo = dir.filePath(u".lumedra-%1-q2.pdf.AbC123"_s.arg(::getppid()));
        const QString travado = dir.filePath(u".lumedra-%1-q3.pdf.AbC123"_s.arg(pidTerminado()));
        const QString alheio = dir.filePath(u".q4.pdf.AbC123"_s);
        for (const QString &c : {morto, vivo, travado, alheio})
            escreve(c, "%PDF-1.4 pela metade");
        const int fd = ::open(QFile::encodeName(travado).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0 && ::flock(fd, LOCK_EX) == 0);
        QCOMPARE(grava(dir.filePath(u"q5.json"_s)), QString());
        ::close(fd);
        QVERIFY(!QFile::exists(morto));
        QVERIFY(QFile::exists(vivo));
        QVERIFY(QFile::exists(travado));
        QVERIFY(QFile::exists(alheio));
    }

    // A file the user could not write is refused, not replaced through its folder; as root (who may
    // write anything) the replaced file keeps its owner, group and mode.
    void permissaoNegada()
    {
        QTemporaryDir dir;
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0777) == 0);
        const QString alvo = dir.filePath(u"alheio.json"_s);
        escreve(alvo, "do outro usuário");
        QVERIFY(::chmod(QFile::encodeName(alvo).constData(), 0644) == 0);
        if (::geteuid() != 0) {
            QVERIFY(::chmod(QFile::encodeName(alvo).constData(), 0444) == 0);
            QVERIFY(grava(alvo).contains(u"permissão negada"_s));
            QCOMPARE(resumo(alvo), QCryptographicHash::hash("do outro usuário", QCryptographicHash::Sha256));
            return;
        }
        // Root: the refusal is seen by a child that gives up root for an ordinary user.
        const pid_t filho = ::fork();
        if (filho == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(3);
            ::_exit(grava(alvo).contains(u"permissão negada"_s) ? 0 : 1);
        }
        int estado = 0;
        QCOMPARE(::waitpid(filho, &estado, 0), filho);
        QVERIFY(WIFEXITED(estado));
        QCOMPARE(WEXITSTATUS(estado), 0);
        QCOMPARE(resumo(alvo), QCryptographicHash::hash("do outro usuário", QCryptographicHash::Sha256));
        QVERIFY(::chown(QFile::encodeName(alvo).constData(), 65534, 65534) == 0);
        QVERIFY(::chmod(QFile::encodeName(alvo).constData(), 0640) == 0);
        QCOMPARE(grava(alvo), QString());
        struct stat info
        {};
        QCOMPARE(::stat(QFile::encodeName(alvo).constData(), &info), 0);
        QCOMPARE(info.st_uid, uid_t(65534));
        QCOMPARE(info.st_gid, gid_t(65534));
        QCOMPARE(info.st_mode & 07777, mode_t(0640));
    }
};

QTEST_GUILESS_MAIN(TestArquivoSaida)
#include "test_arquivo_saida.moc"
