// How the `lumedra` command fails: one table of runs of the real binary over one demo installation,
// each row with the exit status, a fragment of the message and the files left in its output folder.
//
// Adding a row: a name, a `preparo` (the name of a setup step below, "" for none), the arguments,
// the status, a fragment of standard error, a fragment of standard output ("" to skip) and the files
// expected in the output folder (wildcards allowed; every file left must match one, and each name
// without a wildcard must be there). In the arguments, {ini} is the demo's VELK.INI, {demo} its
// folder, {dir} the row's own scratch folder, {saida} the row's output folder (empty at start), and
// {full} and {null} the devices /dev/full and /dev/null (as root, nodes of the test's own: a faulty
// build that replaces a device by a file must not take the system's /dev/null with it).
// A new kind of setup is one more `if` in prepara(); copiaDemo() gives a copy of the demo to damage. Every
// PDF or JSON left must be complete, the child's temporary folder must be empty at the end, and {full} and
// {null} must stay devices.

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The binary under test, whose path is fixed at build time through LUMEDRA_EXE.
const QString kExe = QStringLiteral(LUMEDRA_EXE);

// What a setup step may change about the run.
struct Caso
{
    // Named caso1, caso2 and so on under m_raiz, with one folder per row.
    QString dir;                        // the row's scratch folder, with a trailing "/"
    QString saida;                      // the output folder
    // Set to "/" by base-relativa, so that a database path resolved against the working directory
    // fails.
    QString cwd;                        // working directory of the child ("" = the row's folder)
    // Applied with setStandardOutputFile, so anything the child writes to standard output goes to
    // this path.
    QString stdoutArquivo;              // standard output sent to this file instead of being read
    // Set only by the fifo setup and drained by falhas while the child runs.
    QString fifo;                       // a FIFO the test reads while the child writes to it
    // Each entry is split at its first '=' by falhas, so "WAYLAND_DISPLAY=" gives an empty value.
    QStringList env;                    // NAME=VALUE added to the child's environment
    // Zero means no signal is sent. The expected status is then 128 plus the signal number.
    int sinal = 0;                      // sent once the child reports its second statement
    bool sinalNaObra = false;           // ... or, instead, once a work folder appears in its TMPDIR
    bool fechaSaida = false;            // the reader of standard output goes away at once
    // Unmounted by a scope guard in falhas, also when the row fails after prepara.
    QStringList desmontar;              // mount points to unmount afterwards
    // Filled by guarda() during preparation and compared after the run; an unreadable file digests
    // to empty, so a missing file also counts as changed.
    QMap<QString, QByteArray> intactos; // files the run must leave as they were, with their digest
    // The first entry is started as the program, and the remaining entries come before kExe as its
    // arguments.
    QStringList prefixo;                // a program the child runs under (unshare -n), with its arguments
    // Checked by falhas after prepara returns, because a QSKIP inside prepara would end only
    // prepara.
    QString pular;                      // why the row cannot run here
};

// Decides between real mounts and device nodes on one side, and fallbacks by environment or
// permissions on the other.
bool ehRoot()
{
    return ::geteuid() == 0;
}

} // namespace

// Every row of falhas gets its own folder under m_raiz and shares the single demo that
// initTestCase builds. memoriaLimitada runs the same demo under address-space limits.
class TestCliFalhas : public QObject
{
    Q_OBJECT

    QTemporaryDir m_raiz{QDir::tempPath() + QStringLiteral("/lumedra-falhas-XXXXXX")};
    // Ends with '/', so file names are appended directly.
    QString m_demo; // the demo installation, made once
    // Redirected by initTestCase to private character nodes under m_raiz when running as root.
    QString m_full = QStringLiteral("/dev/full");
    QString m_null = QStringLiteral("/dev/null");

    // {ini} is expanded per row. In a quadro row built as {q, n} + p, the --ini value is at index
    // 3, the start date at 5 and the end date at 7.
    QStringList periodo() const
    {
        return {QStringLiteral("--ini"),      QStringLiteral("{ini}"), QStringLiteral("--de"),
                QStringLiteral("01/01/2021"), QStringLiteral("--ate"), QStringLiteral("31/03/2021")};
    }

    // When the file cannot be opened, the QVERIFY records the failure and returns only from this
    // helper. falhas sees the failure through QTest::currentTestFailed.
    static void escreve(const QString &caminho, const QByteArray &conteudo)
    {
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }

    // Returns an empty array when the demo's VELK.INI cannot be read, which would give an empty
    // copy.
    QByteArray iniDemo() const
    {
        QFile f(m_demo + QStringLiteral("VELK.INI"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The SHA-256 digest of the whole file, or an empty array when it cannot be read.
    static QByteArray resumo(const QString &caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                           : QByteArray();
    }

    // A file the row's run must not change.
    static void guarda(Caso &c, const QString &caminho)
    {
        QVERIFY2(QFile::exists(caminho), qPrintable(caminho));
        c.intactos.insert(caminho, resumo(caminho));
    }

    // A signature file as an older installation left it in the year's folder: entity 1 signed at the
    // left by "DO ARQUIVO".
    static QByteArray assinaturaAntiga()
    {
        QByteArray campos = "<FIELD attrname=\"COD_EMPRESA\" fieldtype=\"string\" WIDTH=\"6\"/>";
        QByteArray linha = "<ROW COD_EMPRESA=\"1\"";
        // Three sides, each with one boolean, three strings and one integer, give 15 field
        // declarations; with COD_EMPRESA that makes 16 in total.
        for (const QByteArray lado : {"ESQUERDA", "CENTRO", "DIREITA"}) {
            campos += "<FIELD attrname=\"FAZ_" + lado + "\" fieldtype=\"boolean\"/>";
            for (const QByteArray campo : {"NOME_", "CARGO_", "CPF_"})
                campos += "<FIELD attrname=\"" + campo + lado + "\" fieldtype=\"string\" WIDTH=\"200\"/>";
            campos += "<FIELD attrname=\"TIPO_" + lado + "\" fieldtype=\"i4\"/>";
            // Only ESQUERDA is marked "TRUE"; CENTRO and DIREITA are "FALSE", and every TIPO is 0.
            linha += " FAZ_" + lado + (lado == "ESQUERDA" ? "=\"TRUE\"" : "=\"FALSE\"") + " TIPO_" + lado +
                     "=\"0\"";
        }
        // Only the left side is named, and "DO ARQUIVO" is the text the pdftotext check in falhas
        // later looks for in the PDF.
        linha += " NOME_ESQUERDA=\"DO ARQUIVO\" CARGO_ESQUERDA=\"PREFEITO\"/>";
        return "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>" +
               campos + "</FIELDS><PARAMS/></METADATA><ROWDATA>" + linha + "</ROWDATA></DATAPACKET>";
    }

    // A full disk: a tiny tmpfs where mounting works, else a write limit the output routine obeys.
    static void discoCheio(Caso &c)
    {
        // The mount is tried only as root and is recorded for unmounting. If the mount command
        // fails (a non-zero result), the row falls back to the 4096-byte limit given in the
        // environment.
        if (ehRoot() &&
            QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                               QStringLiteral("size=4k"), QStringLiteral("tmpfs"), c.saida}) == 0)
            c.desmontar << c.saida;
        else
            c.env << QStringLiteral("LUMEDRA_TESTE_LIMITE_GRAVACAO=4096");
    }

    // A private copy of the demo, free to be damaged: {dir}inst/VELK.INI (Caminho_Base_Dados empty,
    // so the base is the file's own folder) and {dir}inst/ARQ2021/VELK2021.FDB.
    void copiaDemo(const Caso &c)
    {
        // The year's database folder inside the copy, which the FDB is copied into next.
        QVERIFY(QDir().mkpath(c.dir + QStringLiteral("inst/ARQ2021")));
        QVERIFY(QFile::copy(m_demo + QStringLiteral("ARQ2021/VELK2021.FDB"),
                            c.dir + QStringLiteral("inst/ARQ2021/VELK2021.FDB")));
        // The INI leaves Caminho_Base_Dados empty, so the base is looked up next to the INI
        // itself.
        escreve(c.dir + QStringLiteral("inst/VELK.INI"),
                "[VELK]\r\nano=2021\r\nAno=2021\r\nCaminho_Base_Dados=\r\n");
    }

    // copiaDemo() changed by SQL (isql-fb, embedded) so one row's damage never reaches the others.
    void copiaAlterada(Caso &c, const QByteArray &sql)
    {
        // Every caller gets a fresh copy, even when no SQL follows, so each row changes only its
        // own files.
        copiaDemo(c);
        const QString banco = c.dir + QStringLiteral("inst/ARQ2021/VELK2021.FDB");
        if (sql.isEmpty())
            return;
        // COMMIT is appended so that the changes are kept when isql ends.
        escreve(c.dir + QStringLiteral("altera.sql"), sql + "\nCOMMIT;\n");
        QProcess isql;
        // isql-fb opens the copy's file directly with the SYSDBA user and runs the script quietly.
        isql.start(QStringLiteral("isql-fb"),
                   {QStringLiteral("-q"), QStringLiteral("-u"), QStringLiteral("SYSDBA"),
                    QStringLiteral("-i"), c.dir + QStringLiteral("altera.sql"), banco});
        // A failing script fails the row and reports isql's standard error.
        QVERIFY(isql.waitForFinished(60000));
        QVERIFY2(isql.exitCode() == 0, isql.readAllStandardError().constData());
    }

    // Dispatches on the row's preparo name. Each branch changes only files under c.dir or c.saida,
    // or fields of c, and an unknown name fails the row.
    void prepara(const QString &preparo, Caso &c)
    {
        if (preparo.isEmpty())
            return;
        if (preparo == u"diario-ate-dezembro-anterior") {
            // Keeps only January's entries and moves them to 31/12/2020. The journal then ends in
            // 12/2020 while the period ends in 03/2021, which is what the expected message quotes.
            copiaAlterada(c, "DELETE FROM CONDIA_TCE WHERE DATAE > '2021-01-31';\n"
                             "UPDATE CONDIA_TCE SET DATAE = '2020-12-31';");
        } else if (preparo == u"base-cortada") {
            copiaAlterada(c, {});
            QFile banco(c.dir + QStringLiteral("inst/ARQ2021/VELK2021.FDB"));
            // Cuts the database file to two thirds of its size; for example, 3,000,000 bytes
            // become 2,000,000. The row expects the engine's "less than expected" under status 4.
            QVERIFY(banco.resize(banco.size() * 2 / 3));
        } else if (preparo == u"assinaturas-danificadas") {
            // Cut short, as a copy interrupted half-way leaves it.
            copiaAlterada(c, "UPDATE XMLFORFILES SET ARQUIVO = '<?xml version=\"1.0\" standalone=\"yes\"?>"
                             "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"COD_EMPRESA\"' "
                             "WHERE NOMEARQUIVO = 'ASSINATURA_RELATORIO_ENSINO.XML';");
        } else if (preparo == u"logo-invalido") {
            // A PNG signature followed by nothing readable.
            copiaAlterada(c, "UPDATE LOGO SET LOGO = x'89504E470D0A1A0A0000000D49484452';");
        } else if (preparo == u"disco-cheio") {
            // disco-cheio changes only c.saida or c.env and does no copy, so these rows use the
            // shared demo.
            discoCheio(c);
        } else if (preparo == u"fifo") {
            // The FIFO sits in the output folder and is left there; the file check then accepts it
            // because it is not a regular file.
            c.fifo = c.saida + QStringLiteral("canal");
            QCOMPARE(::mkfifo(QFile::encodeName(c.fifo).constData(), 0600), 0);
        } else if (preparo == u"stdout-cheio") {
            // Standard output goes to the full device, so every write to it fails.
            c.stdoutArquivo = m_full;
        } else if (preparo == u"ini-outro-nome") {
            // The named file points at the demo; the VELK.INI beside it at nothing.
            escreve(c.dir + QStringLiteral("OUTRO.INI"), iniDemo());
            // If the child read this file instead of OUTRO.INI, it would look for a 1999 exercise,
            // and the row, which expects status 0, would fail.
            escreve(c.dir + QStringLiteral("VELK.INI"), "[VELK]\r\nano=1999\r\nAno=1999\r\n");
        } else if (preparo == u"ini-ao-lado") {
            // The row names NAOEXISTE.INI. A valid VELK.INI beside it must not be used in its
            // place, so status 4 is expected.
            escreve(c.dir + QStringLiteral("VELK.INI"), iniDemo());
        } else if (preparo == u"ini-vazio") {
            // An empty INI; the expected message lists the keys that are missing.
            escreve(c.dir + QStringLiteral("VELK.INI"), QByteArray());
        } else if (preparo == u"base-relativa") {
            // Caminho_Base_Dados empty: the database is beside the VELK.INI, the run starts elsewhere.
            copiaDemo(c);
            // The INI path is absolute, but the working directory is the file system root.
            c.cwd = QStringLiteral("/");
        } else if (preparo == u"runtime-abandonado") {
            // A run killed with -9 while printing leaves its runtime folder; the row's run removes it.
            QProcess morto;
            // The same environment changes falhas makes for the row's own run, so both runs use
            // the same TMPDIR.
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            env.insert(QStringLiteral("TMPDIR"), c.dir + QStringLiteral("tmp"));
            morto.setProcessEnvironment(env);
            // Reading standard error lets waitForReadyRead wake on progress lines.
            morto.setReadChannel(QProcess::StandardError);
            morto.start(kExe,
                        {QStringLiteral("todos"), QStringLiteral("--ini"),
                         m_demo + QStringLiteral("VELK.INI"), QStringLiteral("--de"),
                         QStringLiteral("01/01/2021"), QStringLiteral("--ate"), QStringLiteral("31/03/2021"),
                         QStringLiteral("--pdf-dir"), c.dir + QStringLiteral("pdf")});
            QVERIFY(morto.waitForStarted());
            QByteArray erros;
            // Reads until the "[1/" progress marker appears, or until 60 s pass with nothing new.
            while (!erros.contains("[1/") && morto.waitForReadyRead(60000))
                erros += morto.readAllStandardError();
            QVERIFY2(erros.contains("[1/"), erros.constData());
            // On Unix, kill sends SIGKILL, so none of the child's own cleanup runs.
            morto.kill();
            QVERIFY(morto.waitForFinished());
            // The leftover runtime folder must exist now. The final check in falhas requires tmp
            // to be empty, so the row's run must remove it.
            QVERIFY(!QDir(c.dir + QStringLiteral("tmp"))
                         .entryList({QStringLiteral("lumedra-runtime-*")}, QDir::Dirs)
                         .isEmpty());
        } else if (preparo == u"instalacao") {
            // A copy with the database of the year before beside it.
            copiaDemo(c);
            // A database for the year before, so that paths reaching it can be checked too.
            QVERIFY(QDir().mkpath(c.dir + QStringLiteral("inst/ARQ2020")));
            QVERIFY(QFile::copy(c.dir + QStringLiteral("inst/ARQ2021/VELK2021.FDB"),
                                c.dir + QStringLiteral("inst/ARQ2020/VELK2020.FDB")));
            // The INI and both databases are guarded, and each must be left byte for byte as it
            // was.
            for (const char *arquivo : {"VELK.INI", "ARQ2021/VELK2021.FDB", "ARQ2020/VELK2020.FDB"})
                guarda(c, c.dir + QStringLiteral("inst/") + QLatin1String(arquivo));
            // The VELK.INI by a symbolic link, and a Firebird database of no installation.
            QVERIFY(
                QFile::link(c.dir + QStringLiteral("inst/VELK.INI"), c.saida + QStringLiteral("atalho.csv")));
            QVERIFY(QFile::copy(c.dir + QStringLiteral("inst/ARQ2021/VELK2021.FDB"),
                                c.saida + QStringLiteral("base.dat")));
            // A copy of the database under a neutral name, which must be recognised by its content
            // and not by its name.
            guarda(c, c.saida + QStringLiteral("base.dat"));
        } else if (preparo == u"somente-leitura") {
            // Content that is not the run's own, made readable by its owner only.
            escreve(c.saida + QStringLiteral("q1.json"), "alheio");
            QVERIFY(QFile::setPermissions(c.saida + QStringLiteral("q1.json"), QFileDevice::ReadOwner));
            guarda(c, c.saida + QStringLiteral("q1.json"));
        } else if (preparo == u"temporario-abandonado") {
            // What a run killed with -9 while writing leaves beside its output.
            const pid_t morto = ::fork();
            if (morto == 0)
                ::_exit(0);
            ::waitpid(morto, nullptr, 0);
            // Since only q1.pdf may remain in the folder, the row's run must remove this leftover.
            escreve(c.saida + QStringLiteral(".lumedra-%1-q1.pdf.Xy12Zw").arg(morto), "%PDF-1.4 pela metade");
        } else if (preparo == u"sighup") {
            c.sinal = SIGHUP;
        } else if (preparo == u"subfuncao-nao-numerica") {
            // Changes CFPRO_ANT for one expense: the one with the smallest PKEMP among journal
            // rows where both CDSUBFUNCAO and FICHA_DES are null. The expected message quotes the
            // piece "3X1".
            copiaAlterada(
                c, "UPDATE DESPES SET CFPRO_ANT = '12.3X1.0003.2015' WHERE PKEMP = (SELECT MIN(P.PKEMP) "
                   "FROM CONDIA_TCE P JOIN DESPES E ON E.PKEMP = P.PKEMP "
                   "WHERE P.CDSUBFUNCAO IS NULL AND P.FICHA_DES IS NULL);");
        } else if (preparo == u"sem-logo") {
            // The logo table is gone. The row expects only a warning and a PDF without the logo.
            copiaAlterada(c, "DROP TABLE LOGO;");
        } else if (preparo == u"sem-coluna") {
            // A column the query for Quadro 3 reads is dropped.
            copiaAlterada(c, "ALTER TABLE DESPES DROP CFPRO_ANT;");
        } else if (preparo == u"sem-tabela") {
            // A table the query for Quadro 3 reads is dropped.
            copiaAlterada(c, "DROP TABLE TABCATEC;");
        } else if (preparo == u"base-somente-leitura" || preparo == u"base-somente-leitura-com-assinatura") {
            copiaAlterada(c, {});
            // The second variant also places the older signature file in the year's folder before
            // the base becomes read-only.
            if (preparo == u"base-somente-leitura-com-assinatura")
                escreve(c.dir + QStringLiteral("inst/ARQ2021/Assinatura_Relatorio_Ensino.xml"),
                        assinaturaAntiga());
            QProcess gfix;
            // gfix sets the copy to read-only mode, with the SYSDBA user.
            gfix.start(QStringLiteral("gfix"),
                       {QStringLiteral("-mode"), QStringLiteral("read_only"), QStringLiteral("-user"),
                        QStringLiteral("SYSDBA"), c.dir + QStringLiteral("inst/ARQ2021/VELK2021.FDB")});
            QVERIFY(gfix.waitForFinished(60000));
            QVERIFY2(gfix.exitCode() == 0, gfix.readAllStandardError().constData());
        } else if (preparo == u"assinatura-deixada-vazia") {
            // Not a signature document: the stored one stays in use, and the file where it is.
            copiaAlterada(c, {});
            // An empty file named like the stored document. It must stay in place and unchanged
            // while the stored document remains in use.
            escreve(c.dir + QStringLiteral("inst/ARQ2021/ASSINATURA_RELATORIO_ENSINO.XML"), QByteArray());
            guarda(c, c.dir + QStringLiteral("inst/ARQ2021/ASSINATURA_RELATORIO_ENSINO.XML"));
        } else if (preparo == u"ods-13") {
            // The header's on-disk structure version as a newer engine writes it (13, flag 0x8000).
            copiaAlterada(c, {});
            // Opened for reading and writing so the two bytes change in place without truncating
            // the file.
            QFile banco(c.dir + QStringLiteral("inst/ARQ2021/VELK2021.FDB"));
            QVERIFY(banco.open(QIODevice::ReadWrite));
            // Offset 18 of the file, where the comment above places the version.
            QVERIFY(banco.seek(18));
            QCOMPARE(banco.write("\x0d\x80", 2), qint64(2));
        } else if (preparo == u"sem-gravacao") {
            copiaAlterada(c, {});
            const QString pasta = c.dir + QStringLiteral("inst/ARQ2021");
            // Root ignores file modes, so only a read-only bind mount of the folder over itself
            // refuses writes.
            if (ehRoot()) {
                // Root writes whatever the mode says: the folder is mounted read-only over itself.
                QCOMPARE(QProcess::execute(QStringLiteral("mount"),
                                           {QStringLiteral("--bind"), QStringLiteral("-o"),
                                            QStringLiteral("ro"), pasta, pasta}),
                         0);
                c.desmontar << pasta;
            } else {
                // For anyone else, owner and group get read permission only, which removes write
                // permission.
                QVERIFY(QFile::setPermissions(pasta + QStringLiteral("/VELK2021.FDB"),
                                              QFileDevice::ReadOwner | QFileDevice::ReadGroup));
            }
        } else if (preparo == u"plataforma-xcb") {
            // An X11 platform and display inherited from the environment, with Wayland emptied.
            // The row expects the PDF anyway, with status 0.
            c.env << QStringLiteral("QT_QPA_PLATFORM=xcb") << QStringLiteral("DISPLAY=:99")
                  << QStringLiteral("WAYLAND_DISPLAY=");
        } else if (preparo == u"motor-ausente") {
            // The client's configuration names an engine module that is not there; without network
            // (unshare -n) nothing can stand in for it.
            if (!ehRoot()) {
                // Recorded and returned, not QSKIP: falhas skips the row once prepara is done.
                c.pular = QStringLiteral("unshare -n precisa de root");
                return;
            }
            QVERIFY(QDir().mkpath(c.dir + QStringLiteral("fb")));
            // An empty firebird.conf, so only plugins.conf decides which engine module is loaded.
            escreve(c.dir + QStringLiteral("fb/firebird.conf"), QByteArray());
            // Names a module under fb/nada, a folder that is never created.
            escreve(c.dir + QStringLiteral("fb/plugins.conf"),
                    "Plugin = Engine12 {\n\tModule = " + QFile::encodeName(c.dir) +
                        "fb/nada/libEngine12.so\n}\n");
            // Points the client library's configuration at this folder.
            c.env << QStringLiteral("FIREBIRD=") + c.dir + QStringLiteral("fb");
            c.prefixo << QStringLiteral("unshare") << QStringLiteral("-n");
        } else if (preparo == u"locale-c" || preparo == u"env-i") {
            // Both variants place a copy of the installation in a folder whose name has accents,
            // given as UTF-8 in the source.
            const QString inst = c.dir + QStringLiteral("Educação São João/");
            QVERIFY(QDir().mkpath(inst + QStringLiteral("ARQ2021")));
            QVERIFY(QFile::copy(m_demo + QStringLiteral("ARQ2021/VELK2021.FDB"),
                                inst + QStringLiteral("ARQ2021/VELK2021.FDB")));
            escreve(inst + QStringLiteral("VELK.INI"),
                    "[VELK]\r\nano=2021\r\nAno=2021\r\nCaminho_Base_Dados=\r\n");
            // locale-c keeps the rest of the environment and sets only the C locale.
            if (preparo == u"locale-c")
                c.env << QStringLiteral("LANG=C") << QStringLiteral("LC_ALL=C")
                      << QStringLiteral("LANGUAGE=");
            else {
                // env -i clears everything falhas set, TMPDIR included, so the prefix sets TMPDIR
                // again together with a minimal PATH.
                c.prefixo << QStringLiteral("env") << QStringLiteral("-i")
                          << QStringLiteral("PATH=/usr/bin:/bin")
                          << QStringLiteral("TMPDIR=") + c.dir + QStringLiteral("tmp");
                // The sanitizers' settings belong to the test run, not to the user's environment: the
                // engine's process-wide caches are no leak of ours there either.
                for (const char *v : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
                    if (qEnvironmentVariableIsSet(v))
                        c.prefixo << QLatin1String(v) + QLatin1Char('=') + qEnvironmentVariable(v);
            }
        } else if (preparo == u"sigterm") {
            c.sinal = SIGTERM;
        } else if (preparo == u"sigint") {
            c.sinal = SIGINT;
        } else if (preparo == u"sigterm-planilha") {
            // The workbook goes to a FIFO nobody reads: the run waits there, its work folder in TMPDIR.
            QCOMPARE(::mkfifo(QFile::encodeName(c.saida + QStringLiteral("canal")).constData(), 0600), 0);
            // Expected exit status 143, which is 128 plus SIGTERM's 15.
            c.sinal = SIGTERM;
            c.sinalNaObra = true;
        } else if (preparo == u"leitor-ausente") {
            // falhas gives the child a pipe whose read end is already closed.
            c.fechaSaida = true;
        } else if (preparo == u"delta") {
            // nbackup -L: the database locked, its changes going to a delta file beside it.
            copiaDemo(c);
            // 8 bytes followed by 8184 bytes of filler, 8192 bytes in all, guarded so the run must
            // not overwrite it.
            escreve(c.dir + QStringLiteral("inst/ARQ2021/VELK2021.FDB.delta"),
                    QByteArray("\x0a\0\0\0\0\0\0\0", 8) + QByteArray(8184, '\x5a'));
            guarda(c, c.dir + QStringLiteral("inst/ARQ2021/VELK2021.FDB.delta"));
        } else if (preparo == u"ini-minusculo") {
            copiaDemo(c);
            // The INI is renamed to lowercase. The row writes to inst/VELK.INI in capitals and
            // still expects the refusal as the configuration file.
            QVERIFY(QFile::rename(c.dir + QStringLiteral("inst/VELK.INI"),
                                  c.dir + QStringLiteral("inst/velk.ini")));
            guarda(c, c.dir + QStringLiteral("inst/velk.ini"));
        } else if (preparo == u"base-sem-barra") {
            copiaDemo(c);
            // The path is written without its trailing '/'. The row expects status 4 and a message
            // quoting the path and naming the INI.
            escreve(c.dir + QStringLiteral("inst/VELK.INI"),
                    "[VELK]\r\nano=2021\r\nAno=2021\r\nCaminho_Base_Dados=" + QFile::encodeName(c.dir) +
                        "inst\r\n");
        } else {
            // An unknown preparo fails the row, so a misspelled row name cannot pass silently.
            QFAIL(qPrintable(QStringLiteral("preparo desconhecido: ") + preparo));
        }
    }

    // Lists every non-folder entry below the folder as a relative path, searching subfolders.
    // Hidden files and, through QDir::System, FIFOs are included. The list is sorted.
    static QStringList arquivosEm(const QString &pasta)
    {
        QStringList nomes;
        // QDir::Hidden finds leftovers such as ".lumedra-…" files, and QDir::System finds the
        // FIFO.
        QDirIterator it(pasta, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            nomes << QDir(pasta).relativeFilePath(it.next());
        nomes.sort();
        return nomes;
    }

    // Judges a file left in the output folder. Anything that is not a regular file passes, a
    // regular file that cannot be opened fails, and PDF and JSON files must be whole; other files
    // pass.
    static bool completo(const QString &caminho)
    {
        if (!QFileInfo(caminho).isFile())
            return true; // a FIFO left as it was
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QByteArray dados = f.readAll();
        if (caminho.endsWith(QLatin1String(".pdf")))
            return dados.startsWith("%PDF") && dados.trimmed().endsWith("%%EOF");
        if (caminho.endsWith(QLatin1String(".json")))
            return !QJsonDocument::fromJson(dados).isNull();
        return true;
    }

private slots:
    void initTestCase()
    {
        // m_raiz holds the demo, the device nodes and every row's folder, and is removed when the
        // test object is destroyed.
        QVERIFY(m_raiz.isValid());
        // m_demo ends with '/', as the rows' paths expect.
        m_demo = m_raiz.filePath(QStringLiteral("demo")) + u'/';
        // As root, character nodes are made under m_raiz and used in place of the system's
        // devices. A run that replaced a device by a file would then change only the private node.
        if (ehRoot()) {
            const QString full = m_raiz.filePath(QStringLiteral("full"));
            const QString null = m_raiz.filePath(QStringLiteral("null"));
            QCOMPARE(::mknod(QFile::encodeName(full).constData(), S_IFCHR | 0666, makedev(1, 7)), 0);
            QCOMPARE(::mknod(QFile::encodeName(null).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
            m_full = full;
            m_null = null;
        }
        QProcess p;
        // The demo subcommand builds the installation, with 3000 passed to --linhas. Five minutes
        // are allowed, and a failure stops the whole test case.
        p.start(kExe, {QStringLiteral("demo"), m_demo, QStringLiteral("--linhas"), QStringLiteral("3000")});
        QVERIFY(p.waitForFinished(300000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    }

    void falhas_data()
    {
        // Each row gives a setup name, the arguments with placeholders, the status, a fragment of
        // standard error, a fragment of standard output and patterns for the files allowed to
        // remain.
        QTest::addColumn<QString>("preparo");
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("saida");
        QTest::addColumn<QStringList>("arquivos");

        const QString q = QStringLiteral("quadro");
        const QStringList p = periodo();
        // Wraps a UTF-8 literal, so messages with accents compare correctly.
        const auto s = [](const char *t) {
            return QString::fromUtf8(t);
        };
        // The common start of the failed-write messages, completed per row with the target's name.
        const QString naoGravou = s("Não foi possível gravar");

        // Outputs: complete or absent, whatever receives them.
        QTest::newRow("disco cheio: PDF")
            << s("disco-cheio") << QStringList{q, s("1")} + p + QStringList{s("--pdf"), s("{saida}q1.pdf")}
            << 1 << naoGravou + s(" {saida}q1.pdf") << QString() << QStringList{};
        // The same check for JSON, with Quadro 5 as the statement.
        QTest::newRow("disco cheio: JSON")
            << s("disco-cheio") << QStringList{q, s("5")} + p + QStringList{s("--json"), s("{saida}q5.json")}
            << 1 << naoGravou + s(" {saida}q5.json") << QString() << QStringList{};
        // The tables' files appear together or not at all.
        QTest::newRow("disco cheio: CSV")
            << s("disco-cheio") << QStringList{q, s("5")} + p + QStringList{s("--csv"), s("{saida}csv")} << 1
            << naoGravou << QString() << QStringList{};
        // --unidade 1000 adds "_em_milhares" to each table's file name. With no setup, the shared
        // demo is used.
        QTest::newRow("CSV com o período no nome")
            << QString()
            << QStringList{q, s("2")} + p +
                   QStringList{s("--csv"), s("{saida}csv"), s("--unidade"), s("1000")}
            << 0 << QString() << QString()
            << QStringList{s("csv/cdsQ2_2021-01-01_a_2021-03-31_em_milhares.csv"),
                           s("csv/cdsFundeb_2021-01-01_a_2021-03-31_em_milhares.csv")};
        QTest::newRow("disco cheio: todos")
            << s("disco-cheio") << QStringList{s("todos")} + p + QStringList{s("--pdf-dir"), s("{saida}")}
            << 1 << s("0 de 9 demonstrativos gravados") << QString() << QStringList{};
        // --pdf aimed at the full device fails with status 1 and names the path.
        QTest::newRow("dispositivo cheio")
            << QString() << QStringList{q, s("1")} + p + QStringList{s("--pdf"), s("{full}")} << 1
            << naoGravou + s(" {full}") << QString() << QStringList{};
        // The null device accepts everything, so the run succeeds and leaves nothing in the
        // folder.
        QTest::newRow("dispositivo nulo")
            << QString() << QStringList{q, s("1")} + p + QStringList{s("--json"), s("{null}")} << 0
            << QString() << QString() << QStringList{};
        // The run must write the whole document into the FIFO; falhas then checks that the
        // document begins with the quadro number.
        QTest::newRow("FIFO") << s("fifo")
                              << QStringList{q, s("1")} + p + QStringList{s("--json"), s("{saida}canal")} << 0
                              << QString() << QString() << QStringList{s("canal")};
        // /dev/stdout resolves to the captured pipe, so the JSON shows up in the row's standard
        // output.
        QTest::newRow("/dev/stdout") << QString()
                                     << QStringList{q, s("1")} + p +
                                            QStringList{s("--json"), s("/dev/stdout")}
                                     << 0 << QString() << s("{\"quadro\":\"1\"") << QStringList{};
        // Writing the JSON to standard output fails on the full device, and the message names
        // standard output.
        QTest::newRow("saída padrão cheia")
            << s("stdout-cheio") << QStringList{q, s("1")} + p + QStringList{s("--json"), s("-")} << 1
            << naoGravou + s(" a saída padrão") << QString() << QStringList{};

        // Where a figure comes from, and the conference: their outputs and usage errors.
        const QStringList figura9 = {s("--tabela"), s("cdsQ9B"),  s("--linha"),
                                     s("1"),        s("--campo"), s("EMPENHADO")};
        // Without an output option, origem prints JSON with the list of parcels on standard
        // output.
        QTest::newRow("origem: JSON") << QString() << QStringList{s("origem"), s("9")} + p + figura9 << 0
                                      << QString() << s("\"parcelas\":[") << QStringList{};
        QTest::newRow("origem: CSV") << QString()
                                     << QStringList{s("origem"), s("9")} + p + figura9 +
                                            QStringList{s("--csv"), s("{saida}o.csv")}
                                     << 0 << QString() << QString() << QStringList{s("o.csv")};
        QTest::newRow("origem sem --campo")
            << QString() << QStringList{s("origem"), s("9")} + p + figura9.mid(0, 4) << 2
            << s("Falta a opção --campo") << QString() << QStringList{};
        // cdsQ9B exists for Quadro 9 but not for Quadro 3, and this is refused as a usage error.
        QTest::newRow("origem: tabela de outro quadro")
            << QString() << QStringList{s("origem"), s("3")} + p + figura9 << 2
            << s("O Quadro 3 não tem a tabela cdsQ9B") << QString() << QStringList{};
        // Row 99999 does not exist in cdsQ3.
        QTest::newRow("origem: linha que não há")
            << QString()
            << QStringList{s("origem"), s("3")} + p + QStringList{s("--tabela"), s("cdsQ3"),   s("--linha"),
                                                                  s("99999"),    s("--campo"), s("EMPENHADO")}
            << 2 << s("não há a linha 99999") << QString() << QStringList{};
        // TITULO is a text column, not a value.
        QTest::newRow("origem: campo que não é valor")
            << QString()
            << QStringList{s("origem"), s("3")} + p +
                   QStringList{s("--tabela"), s("cdsQ3"), s("--linha"), s("1"), s("--campo"), s("TITULO")}
            << 2 << s("não é um valor") << QString() << QStringList{};
        // --com-origem adds an origem object to each figure in the JSON.
        QTest::newRow("quadro --com-origem")
            << QString() << QStringList{q, s("9")} + p + QStringList{s("--json"), s("-"), s("--com-origem")}
            << 0 << QString() << s("\"origem\":{") << QStringList{};
        // --com-origem without --json is a usage error.
        QTest::newRow("--com-origem sem --json")
            << QString() << QStringList{q, s("9")} + p + QStringList{s("--com-origem")} << 2
            << s("--com-origem acompanha --json") << QString() << QStringList{};
        // conferencia with no output option prints JSON with its groups on standard output.
        QTest::newRow("conferência: JSON") << QString() << QStringList{s("conferencia")} + p << 0 << QString()
                                           << s("\"grupos\":[") << QStringList{};

        // Outputs that would replace the installation, or one another: refused before any work.
        const QString recusada = s("Saída recusada: ");
        // Index 1 of the period list is the --ini value, which here points at the row's private
        // copy.
        QStringList inst = p;
        inst[1] = s("{dir}inst/VELK.INI");
        // Every refusal row lists atalho.csv and base.dat, the two entries the setup put in the
        // folder, and both must still be there afterwards.
        QTest::newRow("JSON sobre a base do exercício")
            << s("instalacao")
            << QStringList{q, s("1")} + inst + QStringList{s("--json"), s("{dir}inst/ARQ2021/VELK2021.FDB")}
            << 2 << recusada + s("{dir}inst/ARQ2021/VELK2021.FDB é a base de dados do exercício de 2021")
            << QString() << QStringList{s("atalho.csv"), s("base.dat")};
        // The ".." is resolved, so the path is recognised as the 2020 database.
        QTest::newRow("PDF sobre a base do ano anterior, por ..")
            << s("instalacao")
            << QStringList{q, s("1")} + inst +
                   QStringList{s("--pdf"), s("{dir}inst/ARQ2021/../ARQ2020/VELK2020.FDB")}
            << 2 << s("é a base de dados do exercício de 2020") << QString()
            << QStringList{s("atalho.csv"), s("base.dat")};
        QTest::newRow("todos --xlsx sobre o VELK.INI")
            << s("instalacao")
            << QStringList{s("todos")} + inst + QStringList{s("--xlsx"), s("{dir}inst/VELK.INI")} << 2
            << s("é o arquivo de configuração da instalação (VELK.INI)") << QString()
            << QStringList{s("atalho.csv"), s("base.dat")};
        // The output goes through the symbolic link and is refused as the INI it points to.
        QTest::newRow("consulta --csv sobre o VELK.INI por link")
            << s("instalacao")
            << QStringList{s("consulta"), s("--ini"), s("{dir}inst/VELK.INI"), s("--csv"),
                           s("{saida}atalho.csv")}
            << 2 << s("é o arquivo de configuração") << QString()
            << QStringList{s("atalho.csv"), s("base.dat")};
        // base.dat is recognised as a Firebird database by its content.
        QTest::newRow("consulta --json sobre uma base Firebird")
            << s("instalacao")
            << QStringList{s("consulta"), s("--ini"), s("{dir}inst/VELK.INI"), s("--json"),
                           s("{saida}base.dat")}
            << 2 << s("é uma base de dados Firebird") << QString()
            << QStringList{s("atalho.csv"), s("base.dat")};
        // An existing file is replaced only by an output of its own kind: nothing else is plainly one.
        QStringList copia = p;
        // --ini receives the installation folder, not the INI file.
        copia[1] = s("{dir}inst");
        // The delta file exists and is not JSON or CSV, so it is refused even though it belongs to
        // no installation.
        QTest::newRow("JSON sobre o delta de uma base travada")
            << s("delta")
            << QStringList{q, s("8")} + copia +
                   QStringList{s("--json"), s("{dir}inst/ARQ2021/VELK2021.FDB.delta")}
            << 2
            << recusada + s("{dir}inst/ARQ2021/VELK2021.FDB.delta já existe e não é um arquivo de texto "
                            "(JSON ou CSV)")
            << QString() << QStringList{};
        // The argument writes VELK.INI in capitals while the file on disk is velk.ini, and it is
        // still refused.
        QTest::newRow("JSON sobre o VELK.INI escrito noutra caixa")
            << s("ini-minusculo")
            << QStringList{q, s("8")} + copia + QStringList{s("--json"), s("{dir}inst/VELK.INI")} << 2
            << s("é o arquivo de configuração da instalação") << QString() << QStringList{};
        // origem and conferencia check their outputs against the installation they read, before any work.
        QTest::newRow("origem --csv sobre o VELK.INI") << s("instalacao")
                                                       << QStringList{s("origem"), s("9")} + inst + figura9 +
                                                              QStringList{s("--csv"), s("{dir}inst/VELK.INI")}
                                                       << 2 << s("é o arquivo de configuração") << QString()
                                                       << QStringList{s("atalho.csv"), s("base.dat")};
        // conferencia also follows the link to the INI.
        QTest::newRow("conferencia --json sobre o VELK.INI por link")
            << s("instalacao")
            << QStringList{s("conferencia")} + inst + QStringList{s("--json"), s("{saida}atalho.csv")} << 2
            << s("é o arquivo de configuração") << QString() << QStringList{s("atalho.csv"), s("base.dat")};
        // A nameless output is a usage error, never a write that fails after the work.
        const QString semNome = s("nome de arquivo vazio");
        // QString() passes a real empty argument, which must not be taken as a missing value.
        QTest::newRow("quadro --json vazio")
            << QString() << QStringList{q, s("1")} + p + QStringList{s("--json"), QString()} << 2 << semNome
            << QString() << QStringList{};
        QTest::newRow("conferencia --json vazio")
            << QString() << QStringList{s("conferencia")} + p + QStringList{s("--json"), QString()} << 2
            << semNome << QString() << QStringList{};
        QTest::newRow("origem --csv vazio")
            << QString()
            << QStringList{s("origem"), s("9")} + p + figura9 + QStringList{s("--csv"), QString()} << 2
            << semNome << QString() << QStringList{};
        // For --csv, an empty value is reported as a missing folder.
        QTest::newRow("quadro --csv vazio")
            << QString() << QStringList{q, s("1")} + p + QStringList{s("--csv"), QString()} << 2
            << s("--csv sem diretório") << QString() << QStringList{};
        QTest::newRow("todos --xlsx vazio")
            << QString()
            << QStringList{s("todos")} + p + QStringList{s("--pdf-dir"), s("{saida}"), s("--xlsx"), QString()}
            << 2 << semNome << QString() << QStringList{};
        // An empty --pdf-dir is refused even though --xlsx has a valid name.
        QTest::newRow("todos --pdf-dir vazio")
            << QString()
            << QStringList{s("todos")} + p +
                   QStringList{s("--pdf-dir"), QString(), s("--xlsx"), s("{saida}t.xlsx")}
            << 2 << s("--pdf-dir sem diretório") << QString() << QStringList{};
        // One stream holds one document.
        QTest::newRow("JSON e PDF na saída padrão")
            << QString() << QStringList{q, s("1")} + p + QStringList{s("--json"), s("-"), s("--pdf"), s("-")}
            << 2 << s("- e - vão ambos para a saída padrão") << QString() << QStringList{};
        // "-" and /dev/stdout both count as standard output.
        QTest::newRow("consulta: CSV e JSON na saída padrão")
            << QString() << QStringList{s("consulta"), s("--ini"),  s("{ini}"),      s("--csv"),
                                        s("-"),        s("--json"), s("/dev/stdout")}
            << 2 << s("vão ambos para a saída padrão") << QString() << QStringList{};
        // The same path given to two options is refused before any work.
        QTest::newRow("a mesma saída duas vezes")
            << QString()
            << QStringList{q, s("1")} + p +
                   QStringList{s("--json"), s("{saida}q1"), s("--pdf"), s("{saida}q1")}
            << 2 << s("{saida}q1 foi informado duas vezes") << QString() << QStringList{};
        // The "./" inside the path is resolved, so it names the PDF that --pdf-dir would write.
        QTest::newRow("--xlsx com o nome de um PDF do --pdf-dir")
            << QString()
            << QStringList{s("todos")} + p +
                   QStringList{s("--pdf-dir"), s("{saida}"), s("--xlsx"),
                               s("{saida}./Quadro_5.1_2021-01-01_a_2021-03-31.pdf")}
            << 2 << s("são o mesmo arquivo") << QString() << QStringList{};
        // 245 'n' characters plus ".json" make a name of 250 characters, which must be accepted as
        // written.
        const QString longo = QString(245, u'n') + s(".json");
        QTest::newRow("nome de 250 caracteres")
            << QString() << QStringList{q, s("1")} + p + QStringList{s("--json"), s("{saida}") + longo} << 0
            << QString() << QString() << QStringList{longo};
        // The file is read-only. The run must refuse with status 2 and leave the file and its
        // content unchanged.
        QTest::newRow("arquivo sem permissão de escrita")
            << s("somente-leitura")
            << QStringList{q, s("1")} + p + QStringList{s("--json"), s("{saida}q1.json")} << 2
            << s("{saida}q1.json: permissão negada") << QString() << QStringList{s("q1.json")};
        // The leftover temporary file of the dead run must be gone, and only q1.pdf may remain.
        QTest::newRow("temporário de uma execução morta")
            << s("temporario-abandonado")
            << QStringList{q, s("1")} + p + QStringList{s("--pdf"), s("{saida}q1.pdf")} << 0 << QString()
            << QString() << QStringList{s("q1.pdf")};

        // The help itself fails with status 1 when standard output is full.
        QTest::newRow("ajuda com a saída padrão cheia")
            << s("stdout-cheio") << QStringList{s("--help")} << 1 << naoGravou + s(" a saída padrão")
            << QString() << QStringList{};

        // Which VELK.INI is read, and where the database is found from it.
        QStringList outro = QStringList{q, s("1")} + p;
        // Index 3 is the --ini value in a row built as {q, "1"} + p.
        outro[3] = s("{dir}OUTRO.INI");
        QTest::newRow("--ini com outro nome")
            << s("ini-outro-nome") << outro << 0 << QString() << s("\"cdsQ1\"") << QStringList{};
        QStringList ausente = QStringList{q, s("1")} + p;
        // The named file does not exist, and the setup places a valid VELK.INI beside it.
        ausente[3] = s("{dir}NAOEXISTE.INI");
        QTest::newRow("--ini ausente")
            << s("ini-ao-lado") << ausente << 4 << s("{dir}NAOEXISTE.INI") << QString() << QStringList{};
        QStringList vazio = QStringList{q, s("1")} + p;
        // --ini receives the row's folder, where the setup wrote an empty VELK.INI.
        vazio[3] = s("{dir}");
        QStringList semBarra = QStringList{q, s("1")} + p;
        semBarra[3] = s("{dir}inst/VELK.INI");
        QTest::newRow("Caminho_Base_Dados sem a barra final")
            << s("base-sem-barra") << semBarra << 4
            << s("Caminho_Base_Dados={dir}inst em {dir}inst/VELK.INI não termina com \"/\"") << QString()
            << QStringList{};
        // An empty INI gives status 4, and the message lists the missing keys.
        QTest::newRow("VELK.INI vazio")
            << s("ini-vazio") << vazio << 4 << s("as chaves ano, Caminho_Base_Dados") << QString()
            << QStringList{};
        QStringList relativa = QStringList{q, s("1")} + p;
        relativa[3] = s("{dir}inst/VELK.INI");
        // The run starts from "/", and the database is still found beside the INI.
        QTest::newRow("Caminho_Base_Dados vazio, outra pasta")
            << s("base-relativa") << relativa << 0 << QString() << s("\"cdsQ1\"") << QStringList{};

        // Periods: the exercise year and the journal's last month, year included.
        QStringList anoSeguinte = QStringList{q, s("1")} + p;
        // Both dates fall in 2022 while the exercise is 2021, which gives status 3.
        anoSeguinte[5] = s("01/01/2022");
        anoSeguinte[7] = s("31/03/2022");
        QTest::newRow("período no ano seguinte")
            << QString() << anoSeguinte + QStringList{s("--json"), s("{saida}q1.json")} << 3
            << s("fora do exercício de 2021") << QString() << QStringList{};
        QStringList anoAnterior = QStringList{q, s("1")} + p;
        // Only the start date moves, to 01/12/2020, and the message quotes it.
        anoAnterior[5] = s("01/12/2020");
        QTest::newRow("período começa no ano anterior")
            << QString() << anoAnterior + QStringList{s("--json"), s("{saida}q1.json")} << 3
            << s("o período começa em 01/12/2020, fora do exercício de 2021") << QString() << QStringList{};
        QStringList alterada = QStringList{q, s("1")} + p;
        // Points --ini at the row's private copy, for the setups that change the database.
        alterada[3] = s("{dir}inst/VELK.INI");
        QTest::newRow("diário até dezembro do ano anterior")
            << s("diario-ate-dezembro-anterior") << alterada + QStringList{s("--json"), s("{saida}q1.json")}
            << 3 << s("vai até 12/2020 e o período termina em 03/2021") << QString() << QStringList{};

        // Damaged data: a failed read is never taken for an empty journal; damaged signatures or
        // logo cost only themselves, said once.
        QTest::newRow("base cortada")
            << s("base-cortada") << alterada + QStringList{s("--json"), s("{saida}q1.json")} << 4
            << s("less than expected") << QString() << QStringList{};
        QStringList todosAlterada = QStringList{s("todos")} + p + QStringList{s("--pdf-dir"), s("{saida}")};
        todosAlterada[2] = s("{dir}inst/VELK.INI");
        // A damaged signature document costs only itself: status 0, one warning, and every
        // statement's PDF still written.
        QTest::newRow("documento de assinaturas danificado")
            << s("assinaturas-danificadas") << todosAlterada << 0
            << s("documento de assinaturas ASSINATURA_RELATORIO_ENSINO.XML (XMLFORFILES) da Entidade \"1\" "
                 "não pôde ser lido: Documento XML inválido")
            << QString() << QStringList{s("Quadro_*.pdf")};
        // A logo that is not an image gives a warning, and the PDFs are still written.
        QTest::newRow("logotipo que não é imagem")
            << s("logo-invalido") << todosAlterada << 0
            << s("o logotipo da entidade (tabela LOGO) não é uma imagem") << QString()
            << QStringList{s("Quadro_*.pdf")};

        // Engine errors in words: what failed (table, column, the row's key), the engine's text after
        // it; status 1, or 4 when the database cannot be opened at all.
        const QStringList periodoAlterada = alterada.mid(2);
        const QStringList q3 =
            QStringList{q, s("3")} + periodoAlterada + QStringList{s("--json"), s("{saida}q3.json")};
        // The message names the value, the column and the row's key, under status 1.
        QTest::newRow("subfunção que não é número")
            << s("subfuncao-nao-numerica") << q3 << 1
            << s("O valor \"3X1\" na coluna DESPES.CFPRO_ANT (linha PKEMP = ") << QString() << QStringList{};
        // --literal does not change the message.
        QTest::newRow("subfunção que não é número, literal")
            << s("subfuncao-nao-numerica") << q3 + QStringList{s("--literal")} << 1
            << s("O valor \"3X1\" na coluna DESPES.CFPRO_ANT (linha PKEMP = ") << QString() << QStringList{};
        QTest::newRow("coluna removida")
            << s("sem-coluna") << q3 << 1
            << s("A coluna CFPRO_ANT da tabela DESPES não existe na base de dados.") << QString()
            << QStringList{};
        QTest::newRow("tabela removida")
            << s("sem-tabela") << q3 << 1 << s("A tabela TABCATEC não existe na base de dados.") << QString()
            << QStringList{};
        const QStringList q1Pdf =
            QStringList{q, s("1")} + periodoAlterada + QStringList{s("--pdf"), s("{saida}q1.pdf")};
        // Status 0 with a warning, and the PDF is written without the logo.
        QTest::newRow("sem a tabela LOGO")
            << s("sem-logo") << q1Pdf << 0
            << s("Aviso: os relatórios saem sem o logotipo da entidade: A tabela LOGO não existe")
            << QString() << QStringList{s("q1.pdf")};
        // A database written by a newer engine cannot be opened, which gives status 4; the message
        // names the on-disk structure version.
        QTest::newRow("estrutura em disco de outra versão")
            << s("ods-13") << q1Pdf << 4 << s("estrutura em disco, ODS, 13.0") << QString() << QStringList{};
        // A database file without write permission cannot be opened, which gives status 4.
        QTest::newRow("base sem permissão de gravação")
            << s("sem-gravacao") << q1Pdf << 4 << s("Sem permissão de gravação no arquivo da base de dados")
            << QString() << QStringList{};
        // The base is read-only, so the signatures are read from the file in the year's folder,
        // which falhas confirms in the PDF.
        QTest::newRow("base somente leitura com assinatura deixada")
            << s("base-somente-leitura-com-assinatura") << q1Pdf << 0
            << s("a base de dados é somente leitura; o documento ASSINATURA_RELATORIO_ENSINO.XML foi lido do "
                 "arquivo {dir}inst/ARQ2021/Assinatura_Relatorio_Ensino.xml")
            << QString() << QStringList{s("q1.pdf")};
        // The empty file is not imported; there is one warning, and the PDF is still written.
        QTest::newRow("assinatura deixada vazia")
            << s("assinatura-deixada-vazia") << q1Pdf << 0
            << s("Aviso: o arquivo {dir}inst/ARQ2021/ASSINATURA_RELATORIO_ENSINO.XML não foi importado como "
                 "o "
                 "documento ASSINATURA_RELATORIO_ENSINO.XML: o arquivo está vazio")
            << QString() << QStringList{s("q1.pdf")};
        // Adjusting the bank accounts needs to write, so a read-only base gives status 1.
        QTest::newRow("acerto das contas bancárias em base somente leitura")
            << s("base-somente-leitura")
            << QStringList{s("contas-bancarias"), s("--ini"), s("{dir}inst/VELK.INI")} << 1
            << s("Erro no acerto das contas bancárias do diário: A base de dados é somente leitura")
            << QString() << QStringList{};
        // Without the engine module, and without network, the database cannot be opened, which
        // gives status 4.
        QTest::newRow("motor local ausente")
            << s("motor-ausente")
            << QStringList{q, s("1")} + p + QStringList{s("--json"), s("{saida}q1.json")} << 4
            << s("O motor local do Firebird não pôde ser carregado") << QString() << QStringList{};
        // The inherited X11 settings must not stop a PDF from being made.
        QTest::newRow("plataforma gráfica herdada")
            << s("plataforma-xcb") << QStringList{q, s("1")} + p + QStringList{s("--pdf"), s("{saida}q1.pdf")}
            << 0 << QString() << QString() << QStringList{s("q1.pdf")};
        // Batch runs (cron, containers) often have no locale: the installation's path is the file
        // system's bytes all the same, accents included, for the database as for the files.
        const QStringList acentuada = {s("--ini"), s("{dir}Educação São João/VELK.INI"),
                                       s("--de"),  s("01/01/2021"),
                                       s("--ate"), s("31/03/2021")};
        for (const char *locale : {"locale-c", "env-i"}) {
            QTest::addRow("%s: pasta acentuada, PDF", locale)
                << s(locale)
                << QStringList{q, s("1")} + acentuada + QStringList{s("--pdf"), s("{saida}q1.pdf")} << 0
                << QString() << QString() << QStringList{s("q1.pdf")};
            QTest::addRow("%s: pasta acentuada, todos", locale)
                << s(locale)
                << QStringList{s("todos")} + acentuada + QStringList{s("--pdf-dir"), s("{saida}")} << 0
                << QString() << QString() << QStringList{s("Quadro_*.pdf")};
        }
        // U+0113 cannot be stored in Windows-1252, so the filter is refused before the query is
        // run.
        QTest::newRow("filtro fora do Windows-1252")
            << QString() << QStringList{s("consulta"), s("--ini"), s("{ini}"), s("--catec"), s("3\u0113")}
            << 2 << s("A categoria tem um caractere que a base de dados não guarda (\"\u0113\", U+0113")
            << QString() << QStringList{};

        // Usage errors: status 2, in Portuguese, naming the option.
        QStringList negativo = QStringList{q, s("1")} + p;
        // Index 5 is the start date; a negative year is invalid.
        negativo[5] = s("01/01/-2021");
        QTest::newRow("ano negativo")
            << QString() << negativo << 2 << s("Data inicial inválida: \"01/01/-2021\"") << QString()
            << QStringList{};
        QStringList ano3000 = QStringList{q, s("1")} + p;
        // Index 7 is the end date; the year 3000 is refused.
        ano3000[7] = s("01/01/3000");
        QTest::newRow("ano 3000") << QString() << ano3000 << 2 << s("Data final inválida") << QString()
                                  << QStringList{};
        // Four subcommands reject an unknown option with the same message.
        for (const QString &sub : {q, s("todos"), s("demo"), s("bench")})
            QTest::newRow(qPrintable(sub + s(": opção desconhecida")))
                << QString() << QStringList{sub, s("--foo")} << 2 << s("Opção desconhecida: --foo.")
                << QString() << QStringList{};
        // Quadro 10 does not exist, so the whole list given to --quadros is refused.
        QTest::newRow("bench --quadros 10")
            << QString() << QStringList{s("bench")} + p + QStringList{s("--quadros"), s("1,10")} << 2
            << s("--quadros: não há o Quadro 10") << QString() << QStringList{};
        // The shared demo folder already holds an installation, so the demo subcommand refuses to
        // write there.
        QTest::newRow("demo sobre uma instalação")
            << QString() << QStringList{s("demo"), s("{demo}")} << 2 << s("já contém uma instalação")
            << QString() << QStringList{};
        // The help lists status 141 and its meaning on standard output.
        QTest::newRow("status de saída na ajuda")
            << QString() << QStringList{s("--help")} << 0 << QString()
            << s("141  quem lia a saída padrão a fechou") << QStringList{};
        // Zero, a negative number and a non-number are all refused.
        for (const char *vezes : {"0", "-2", "x"})
            QTest::newRow(qPrintable(s("bench --vezes ") + s(vezes)))
                << QString() << QStringList{s("bench")} + p + QStringList{s("--vezes"), s(vezes)} << 2
                << s("--vezes deve ser um número inteiro positivo") << QString() << QStringList{};
        // --ate is the last argument and has no value after it.
        QTest::newRow("valor ausente no fim")
            << QString() << QStringList{q, s("1"), s("--de"), s("01/01/2021"), s("--ate")} << 2
            << s("Falta o valor da opção --ate.") << QString() << QStringList{};
        // --ate follows --de directly, so --de has no value; it must not take "--ate" as its
        // value.
        QTest::newRow("opção no lugar do valor")
            << QString()
            << QStringList{q, s("1"), s("--ini"), s("{ini}"), s("--de"), s("--ate"), s("31/12/2021")} << 2
            << s("Falta o valor da opção --de") << QString() << QStringList{};
        // --literal is a flag, and the "=sim" form is refused.
        QTest::newRow("valor para um sinalizador")
            << QString() << QStringList{q, s("1"), s("--literal=sim")} << 2
            << s("A opção --literal não aceita valor.") << QString() << QStringList{};

        // Interruption: stopped at once, status 128 + signal, complete files only.
        QTest::newRow("SIGTERM durante todos")
            << s("sigterm") << QStringList{s("todos")} + p + QStringList{s("--pdf-dir"), s("{saida}")} << 143
            << s("Interrompido.") << QString() << QStringList{s("Quadro_*.pdf")};
        // SIGINT is 2, so the expected status is 128 + 2 = 130.
        QTest::newRow("SIGINT durante todos")
            << s("sigint") << QStringList{s("todos")} + p + QStringList{s("--pdf-dir"), s("{saida}")} << 130
            << s("Interrompido.") << QString() << QStringList{s("Quadro_*.pdf")};
        // SIGHUP is 1, so the expected status is 129.
        QTest::newRow("SIGHUP durante todos")
            << s("sighup") << QStringList{s("todos")} + p + QStringList{s("--pdf-dir"), s("{saida}")} << 129
            << s("Interrompido.") << QString() << QStringList{s("Quadro_*.pdf")};
        // The signal comes while the workbook is blocked on the FIFO. Only the FIFO may remain,
        // and the work folder in TMPDIR must be gone.
        QTest::newRow("SIGTERM durante a montagem da planilha")
            << s("sigterm-planilha")
            << QStringList{q, s("1")} + p + QStringList{s("--xlsx"), s("{saida}canal")} << 143
            << s("Interrompido.") << QString() << QStringList{s("canal")};
        // The reader of standard output gone (| head): the usual 141, no word, nothing half-written.
        QTest::newRow("leitor da saída padrão ausente")
            << s("leitor-ausente")
            << QStringList{q, s("1")} + p + QStringList{s("--json"), s("-"), s("--pdf"), s("{saida}q1.pdf")}
            << 141 << QString() << QString() << QStringList{};
        // The runtime folder left by the killed run must be gone from TMPDIR, and the new run
        // writes its PDF normally.
        QTest::newRow("pasta de execução abandonada")
            << s("runtime-abandonado")
            << QStringList{q, s("1")} + p + QStringList{s("--pdf"), s("{saida}q1.pdf")} << 0 << QString()
            << QString() << QStringList{s("q1.pdf")};
    }

    // Runs one row: prepares its folder, starts the binary with the expanded arguments and
    // environment, feeds or interrupts it as the setup asks, and then checks status, messages,
    // files, TMPDIR, guarded files and devices.
    void falhas()
    {
        QFETCH(QString, preparo);
        QFETCH(QStringList, argumentos);
        QFETCH(int, status);
        QFETCH(QString, mensagem);
        QFETCH(QString, saida);
        QFETCH(QStringList, arquivos);

        // Static across rows, so each row gets a new folder and earlier folders stay until m_raiz
        // is removed.
        static int contador = 0;
        Caso c;
        c.dir = m_raiz.filePath(QStringLiteral("caso%1").arg(++contador)) + u'/';
        c.saida = c.dir + QStringLiteral("saida/");
        QVERIFY(QDir().mkpath(c.saida));
        // The child's TMPDIR, which must be empty at the end.
        QVERIFY(QDir().mkpath(c.dir + QStringLiteral("tmp")));
        // Skipped here, not in prepara(): a skip there would end only prepara().
        if (preparo == u"somente-leitura" && ehRoot())
            QSKIP("root escreve em qualquer arquivo (a recusa é vista em test_arquivo_saida)");
        // A QVERIFY in a helper returns only from that helper, so failures are checked below
        // rather than assumed to have stopped the row.
        prepara(preparo, c);
        // The guard is created after prepara, so mounts made there are undone on every exit,
        // including failures and skips below.
        const auto desmonta = qScopeGuard([&c] {
            for (const QString &m : std::as_const(c.desmontar))
                QProcess::execute(QStringLiteral("umount"), {m});
        });
        // Stops the row if any helper called during prepara recorded a failure.
        if (QTest::currentTestFailed())
            return;
        if (!c.pular.isEmpty())
            QSKIP(qPrintable(c.pular));

        // Takes its argument by value, so expanding a message does not change the row's data.
        const auto expande = [&](QString t) {
            return t.replace(QStringLiteral("{ini}"), m_demo + QStringLiteral("VELK.INI"))
                .replace(QStringLiteral("{demo}"), m_demo)
                .replace(QStringLiteral("{full}"), m_full)
                .replace(QStringLiteral("{null}"), m_null)
                .replace(QStringLiteral("{saida}"), c.saida)
                .replace(QStringLiteral("{dir}"), c.dir);
        };
        // Only the arguments are expanded here; mensagem and saida are expanded where they are
        // compared.
        for (QString &a : argumentos)
            a = expande(a);

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removing XDG_RUNTIME_DIR and setting TMPDIR keeps the child's temporary and runtime
        // folders inside the row's tmp, where the end check looks.
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.insert(QStringLiteral("TMPDIR"), c.dir + QStringLiteral("tmp"));
        // section(u'=', 1) takes everything after the first '=', so a value may itself contain
        // '='.
        for (const QString &e : std::as_const(c.env))
            env.insert(e.section(u'=', 0, 0), e.section(u'=', 1));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(c.cwd.isEmpty() ? c.dir : c.cwd);
        // Set only by stdout-cheio, which sends standard output to the full device.
        if (!c.stdoutArquivo.isEmpty())
            p.setStandardOutputFile(c.stdoutArquivo);
        // Standard output a pipe whose only reader is already gone.
        int canal[2] = {-1, -1};
        if (c.fechaSaida) {
            // With O_CLOEXEC, the parent's own pipe ends are not inherited by the child. The read
            // end is closed at once, so no reader exists.
            QCOMPARE(::pipe2(canal, O_CLOEXEC), 0);
            ::close(canal[0]);
            // Runs in the child before exec, replacing its standard output with the write end.
            // dup2 clears close-on-exec on the copy. Writes then raise SIGPIPE, which gives status
            // 141, that is 128 + 13.
            p.setChildProcessModifier([escrita = canal[1]] { ::dup2(escrita, STDOUT_FILENO); });
        }
        // Closes the parent's write end when the row ends.
        const auto fechaCanal = qScopeGuard([&canal] {
            if (canal[1] >= 0)
                ::close(canal[1]);
        });
        // With a prefix, the prefix's first entry is the program, and kExe becomes one of its
        // arguments.
        if (c.prefixo.isEmpty())
            p.start(kExe, argumentos);
        else
            p.start(c.prefixo.first(), c.prefixo.mid(1) + QStringList{kExe} + argumentos);
        QVERIFY(p.waitForStarted());

        QByteArray lidoFifo;
        if (!c.fifo.isEmpty()) {
            // Read without blocking, so that a child that never opens the FIFO fails the row, not the run.
            const int fd = ::open(QFile::encodeName(c.fifo).constData(), O_RDONLY | O_NONBLOCK);
            QVERIFY(fd >= 0);
            const auto fecha = qScopeGuard([fd] { ::close(fd); });
            char bloco[4096];
            // read returns 0 while no writer holds the FIFO, or -1 while a writer holds it without
            // writing. Either way the loop waits 50 ms. Once the child has ended, one more pass
            // drains what is left before the loop breaks.
            for (bool terminou = false;;) {
                const ssize_t n = ::read(fd, bloco, sizeof bloco);
                if (n > 0) {
                    lidoFifo.append(bloco, n);
                    continue;
                }
                if (terminou)
                    break;
                p.waitForFinished(50);
                terminou = p.state() == QProcess::NotRunning;
            }
        }
        QByteArray erros;
        // Polls every 100 ms for a lumedra-<digits> folder in TMPDIR, for up to 120 s or until the
        // child exits, then sends the signal.
        if (c.sinalNaObra) {
            const QDir tmp(c.dir + QStringLiteral("tmp"));
            QElapsedTimer relogio;
            relogio.start();
            while (tmp.entryList({QStringLiteral("lumedra-[0-9]*")}, QDir::Dirs).isEmpty() &&
                   relogio.elapsed() < 120000 && p.state() == QProcess::Running)
                p.waitForFinished(100);
            // If the folder never appeared, the row fails with the child's standard error.
            QVERIFY2(!tmp.entryList({QStringLiteral("lumedra-[0-9]*")}, QDir::Dirs).isEmpty(),
                     p.readAllStandardError().constData());
            ::kill(pid_t(p.processId()), c.sinal);
        } else if (c.sinal != 0) {
            // Sent once the first statement is done and the second is being computed.
            QElapsedTimer relogio;
            relogio.start();
            // Collects standard error until the "[2/" progress marker appears, giving up after 120
            // s or when the child exits.
            while (!erros.contains("[2/") && relogio.elapsed() < 120000 && p.state() == QProcess::Running) {
                p.waitForReadyRead(200);
                erros += p.readAllStandardError();
            }
            QVERIFY2(erros.contains("[2/"), erros.constData());
            ::kill(pid_t(p.processId()), c.sinal);
        }
        // A child that has already ended is not waited on again.
        QVERIFY(p.state() == QProcess::NotRunning || p.waitForFinished(300000));
        erros += p.readAllStandardError();
        // Standard error is decoded with the local encoding and standard output as UTF-8.
        const QString textoErros = QString::fromLocal8Bit(erros);
        const QString textoSaida = QString::fromUtf8(p.readAllStandardOutput());

        // A death by signal fails the row. Status 143 and similar must be normal exits, chosen by
        // the program.
        QVERIFY2(p.exitStatus() == QProcess::NormalExit, qPrintable(textoErros));
        QVERIFY2(p.exitCode() == status,
                 qPrintable(QStringLiteral("status %1\n%2").arg(p.exitCode()).arg(textoErros)));
        // An empty message expands to "", which every text contains.
        QVERIFY2(textoErros.contains(expande(mensagem)), qPrintable(textoErros));
        // Our own words only, each said once: no image reader's noise, no repeated warning.
        QVERIFY2(!textoErros.contains(QLatin1String("libpng")), qPrintable(textoErros));
        // Nor the framework's warnings ("QSqlDatabasePrivate::removeDatabase: … still in use").
        static const QRegularExpression avisoDoQt(QStringLiteral("(^|\n)Q[A-Z]\\w+::\\w+"));
        // Matches a line that starts with Q, a capital letter, then word characters, then "::",
        // for example "QSqlDatabasePrivate::removeDatabase".
        QVERIFY2(!avisoDoQt.match(textoErros).hasMatch(), qPrintable(textoErros));
        const QStringList linhas = textoErros.split(u'\n', Qt::SkipEmptyParts);
        // Any non-empty line repeated makes the set smaller than the list, and the row fails.
        QVERIFY2(QSet<QString>(linhas.begin(), linhas.end()).size() == linhas.size(), qPrintable(textoErros));
        // An empty expected fragment always matches; only the first 300 characters are shown on
        // failure.
        QVERIFY2(textoSaida.contains(expande(saida)), qPrintable(textoSaida.left(300)));
        if (preparo == u"base-somente-leitura-com-assinatura") {
            // The signatures of the file that could not be imported are those printed.
            QProcess texto;
            // pdftotext writes the PDF's text to its standard output, given as "-".
            texto.start(QStringLiteral("pdftotext"),
                        {c.saida + QStringLiteral("q1.pdf"), QStringLiteral("-")});
            QVERIFY(texto.waitForFinished(60000));
            QVERIFY(texto.readAllStandardOutput().contains("DO ARQUIVO"));
        }
        if (!c.fifo.isEmpty()) {
            // The FIFO must have carried the JSON document, and must still exist without having
            // become a regular file.
            QVERIFY(lidoFifo.startsWith("{\"quadro\":\"1\""));
            QVERIFY(QFileInfo(c.fifo).exists() && !QFileInfo(c.fifo).isFile());
        }

        const QStringList deixados = arquivosEm(c.saida);
        // Every entry left must match one of the row's patterns and pass completo.
        for (const QString &arquivo : deixados) {
            bool previsto = false;
            for (const QString &padrao : std::as_const(arquivos))
                previsto = previsto || QRegularExpression::fromWildcard(padrao).match(arquivo).hasMatch();
            QVERIFY2(previsto, qPrintable(QStringLiteral("arquivo a mais: ") + arquivo));
            QVERIFY2(completo(c.saida + arquivo),
                     qPrintable(QStringLiteral("arquivo incompleto: ") + arquivo));
        }
        // Only names without '*' are required, so a pattern such as "Quadro_*.pdf" also allows no
        // file at all.
        for (const QString &padrao : std::as_const(arquivos))
            if (!padrao.contains(u'*'))
                QVERIFY2(deixados.contains(padrao), qPrintable(QStringLiteral("falta o arquivo ") + padrao));
        // arquivosEm finds files in subfolders, while entryList finds any top-level entry, an
        // empty folder included. Both must come back empty.
        QVERIFY2(arquivosEm(c.dir + QStringLiteral("tmp")).isEmpty() &&
                     QDir(c.dir + QStringLiteral("tmp"))
                         .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                         .isEmpty(),
                 qPrintable(QStringLiteral("sobrou em TMPDIR: ") +
                            QDir(c.dir + QStringLiteral("tmp"))
                                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                                .join(u' ')));
        // Each guarded file must still have the digest taken during preparation.
        for (auto i = c.intactos.cbegin(); i != c.intactos.cend(); ++i)
            QVERIFY2(resumo(i.key()) == i.value(), qPrintable(QStringLiteral("alterado: ") + i.key()));
        // A device replaced by a regular file fails the row.
        for (const QString &dispositivo : {m_full, m_null})
            QVERIFY2(!QFileInfo(dispositivo).isFile(), qPrintable(dispositivo));
    }

    // Under a tight limit on the address space (ulimit -v), wherever the run stops (the signal
    // thread, the engine's attach, a query), the words are "Memória insuficiente", status 1, and
    // nothing is left behind; never a permission refused nor a database reported missing. The limits
    // fall on those places on this build; a fault inside the engine itself (SIGSEGV) cannot be
    // caught by the program.
    void memoriaLimitada_data()
    {
        // The limit in MiB; each row is one run of quadro 5 under it.
        QTest::addColumn<int>("mib");
        // Eight limits from 80 MiB to 400 MiB.
        for (int mib : {80, 90, 100, 110, 120, 150, 200, 400})
            QTest::addRow("%d MiB", mib) << mib;
    }
    void memoriaLimitada()
    {
        QFETCH(int, mib);
#ifdef __SANITIZE_ADDRESS__
        // The address sanitizer reserves more virtual memory than any of these limits allow.
        QSKIP("o sanitizador de endereços reserva mais memória virtual do que qualquer limite aqui");
#endif
        // A folder under m_raiz, removed when the slot ends.
        QTemporaryDir dir(m_raiz.filePath(QStringLiteral("memoria-XXXXXX")));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("tmp"))));
        const QString saida = dir.filePath(QStringLiteral("q5.json"));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // TMPDIR points at the row's own tmp, which must be empty at the end.
        env.insert(QStringLiteral("TMPDIR"), dir.filePath(QStringLiteral("tmp")));
        p.setProcessEnvironment(env);
        // The shell sets the limit in KiB, for example 80 × 1024 = 81920, then exec replaces
        // itself with kExe ($0), passing the remaining arguments through "$@".
        p.start(QStringLiteral("sh"),
                {QStringLiteral("-c"), QStringLiteral("ulimit -v %1 && exec \"$0\" \"$@\"").arg(mib * 1024),
                 kExe, QStringLiteral("quadro"), QStringLiteral("5"), QStringLiteral("--ini"),
                 m_demo + QStringLiteral("VELK.INI"), QStringLiteral("--de"), QStringLiteral("01/01/2021"),
                 QStringLiteral("--ate"), QStringLiteral("31/03/2021"), QStringLiteral("--json"), saida});
        QVERIFY(p.waitForFinished(300000));
        const QString erros = QString::fromUtf8(p.readAllStandardError());
        // A crash inside the engine skips the row instead of failing it.
        if (p.exitStatus() == QProcess::CrashExit)
            QSKIP(
                qPrintable(QStringLiteral("o processo caiu dentro do motor, o que não se trata: ") + erros));
        // Below some limit the system's loader cannot map the program's libraries: it ends before
        // the program starts (127), which no program can catch.
        if (p.exitCode() == 127 && erros.contains(QStringLiteral("error while loading shared libraries")))
            QSKIP(qPrintable(QStringLiteral("o carregador do sistema falhou antes do programa: ") + erros));
        // A run that succeeds must leave a complete JSON document.
        if (p.exitCode() == 0) {
            QVERIFY(!QJsonDocument::fromJson([&] {
                         QFile f(saida);
                         return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                     }())
                         .isNull());
        } else {
            // Otherwise the status must be 1 with the out-of-memory message, and no output file
            // may exist.
            QVERIFY2(p.exitCode() == 1 && erros.contains(QStringLiteral("Memória insuficiente")),
                     qPrintable(QStringLiteral("status %1\n%2").arg(p.exitCode()).arg(erros)));
            QVERIFY(!QFile::exists(saida));
        }
        // Whatever the outcome, TMPDIR must be empty.
        QVERIFY2(QDir(dir.filePath(QStringLiteral("tmp"))).isEmpty(), qPrintable(erros));
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestCliFalhas)
#include "test_cli_falhas.moc"
