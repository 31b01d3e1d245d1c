// The `lumedra` command as other tools run it: its help, its version and its usage errors.

#include <QProcess>
#include <QTest>

class TestCli : public QObject
{
    Q_OBJECT

    struct Resultado
    {
        int status;
        QString saida;
        QString erros;
    };

    static Resultado executa(const QStringList &argumentos)
    {
        QProcess p;
        p.start(QStringLiteral(LUMEDRA_EXE), argumentos);
        if (!p.waitForFinished(60000))
            return {-1, {}, {}};
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

private slots:
    void ajudaListaOsSubcomandos()
    {
        const Resultado r = executa({QStringLiteral("--help")});
        QCOMPARE(r.status, 0);
        QVERIFY(r.saida.contains(QStringLiteral("Uso: lumedra")));
        QVERIFY(r.saida.contains(QStringLiteral("Subcomandos:")));
    }
    void versaoTemQuatroNumeros()
    {
        const Resultado r = executa({QStringLiteral("--version")});
        QCOMPARE(r.status, 0);
        QVERIFY2(QRegularExpression(QStringLiteral("^lumedra \\d+\\.\\d+\\.\\d+\\.\\d+\\n$"))
                     .match(r.saida)
                     .hasMatch(),
                 qPrintable(r.saida));
    }
    void usoIncorretoSaiComDois()
    {
        QCOMPARE(executa({}).status, 2);
        const Resultado r = executa({QStringLiteral("inexistente")});
        QCOMPARE(r.status, 2);
        QVERIFY(r.erros.contains(QStringLiteral("Subcomando desconhecido: inexistente")));
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
