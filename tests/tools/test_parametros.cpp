// The Quadro 2 parameter dialog over a real VELK.INI: what it shows for each stored value, what
// "Sair" writes, and that every other byte of the file survives the write.

#include "ArquivoIni.h"
#include "InstalacaoTeste.h"
#include "TfrmParamentros.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using lumedra::tools::TfrmParamentros;

namespace {

QByteArray leBytes(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void gravaBytes(const QString &caminho, const QByteArray &dados)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dados);
}

// Opens the dialog as the menu does, optionally picks an item with the mouse, leaves with "Sair".
int mostraEEscolhe(int clicarItem)
{
    TfrmParamentros d;
    d.show();
    if (!QTest::qWaitForWindowExposed(&d))
        return -2;
    const int mostrado = d.ItemIndex();
    if (clicarItem >= 0) {
        auto *item = d.findChild<QRadioButton *>(QStringLiteral("RadioGroup1_%1").arg(clicarItem));
        QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(5, item->height() / 2));
    }
    QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
    return d.isVisible() ? -3 : mostrado;
}

} // namespace

class TestParametros : public QObject
{
    Q_OBJECT

private slots:
    void init() { qunsetenv("APPDATA"); }

    void mostraEGravaOValor_data()
    {
        QTest::addColumn<QByteArray>("antes");
        QTest::addColumn<int>("clicar"); // -1: leaves without touching the choice
        QTest::addColumn<int>("mostrado");
        QTest::addColumn<QByteArray>("depois");
        const QByteArray velk = "[VELK]\r\nano=2021\r\n";
        QTest::newRow("sem [LUMEDRA]: Orçamento, cria O")
            << velk << -1 << 0 << velk + "\r\n[LUMEDRA]\r\nQUADRO2=O\r\n";
        QTest::newRow("X: Cronograma, grava C") << velk + "[LUMEDRA]\r\nQUADRO2=X\r\n"
                                                << -1 << 1 << velk + "[LUMEDRA]\r\nQUADRO2=C\r\n";
        QTest::newRow("vazio: Orçamento") << velk + "[lumedra]\r\nquadro2=\r\n"
                                          << -1 << 0 << velk + "[lumedra]\r\nQUADRO2=O\r\n";
        QTest::newRow("o minúsculo não é O") << velk + "[LUMEDRA]\r\nQUADRO2=o\r\n"
                                             << -1 << 1 << velk + "[LUMEDRA]\r\nQUADRO2=C\r\n";
        QTest::newRow("C trocado para Orçamento") << velk + "[LUMEDRA]\r\nQUADRO2=C\r\n"
                                                  << 0 << 1 << velk + "[LUMEDRA]\r\nQUADRO2=O\r\n";
        QTest::newRow("O trocado para Cronograma") << velk + "[LUMEDRA]\r\nQUADRO2=O\r\n"
                                                   << 1 << 0 << velk + "[LUMEDRA]\r\nQUADRO2=C\r\n";
        // A byte-order mark, mixed line ends, Latin-1 text, a comment and a last line without its
        // line end: only the QUADRO2 line changes.
        QTest::newRow("outras linhas byte a byte")
            << QByteArray("\xEF\xBB\xBF; Configura\xC3\xA7\xC3\xA3o\r\n[VELK]\nano=2021\r\n[LUMEDRA]\n"
                          "  quadro2 = X  \r\noutra=1\n[Outra]\r\nnome=Educa\xC3\xA7\xC3\xA3o")
            << -1 << 1
            << QByteArray("\xEF\xBB\xBF; Configura\xC3\xA7\xC3\xA3o\r\n[VELK]\nano=2021\r\n[LUMEDRA]\n"
                          "QUADRO2=C\r\noutra=1\n[Outra]\r\nnome=Educa\xC3\xA7\xC3\xA3o");
        QTest::newRow("seção nova após linha sem fim")
            << QByteArray("[VELK]\nano=2021") << -1 << 0
            << QByteArray("[VELK]\nano=2021\n\n[LUMEDRA]\nQUADRO2=O\n");
    }

    void mostraEGravaOValor()
    {
        QFETCH(QByteArray, antes);
        QFETCH(int, clicar);
        QFETCH(int, mostrado);
        QFETCH(QByteArray, depois);
        lumedra::teste::InstalacaoTeste instalacao(QStringLiteral("2021"), false);
        gravaBytes(instalacao.caminhoIni(), antes);
        QCOMPARE(mostraEEscolhe(clicar), mostrado);
        QCOMPARE(leBytes(instalacao.caminhoIni()), depois);
    }

    // Under terminal services each user keeps a choice of their own: the dialog reads and writes the
    // user's copy under APPDATA and leaves the shared file as it was.
    void terminalServicesGravaACopiaDoUsuario()
    {
        lumedra::teste::InstalacaoTeste instalacao(QStringLiteral("2021"), false);
        const QByteArray compartilhado = "[VELK]\r\nTERMINAL_SERVICES= S \r\n[LUMEDRA]\r\nQUADRO2=C\r\n";
        gravaBytes(instalacao.caminhoIni(), compartilhado);
        qputenv("APPDATA", (instalacao.raiz() + QStringLiteral("appdata")).toLocal8Bit());
        qunsetenv("USERDOMAIN");
        const QString copia = instalacao.raiz() + QStringLiteral("appdata/Quorvane/VELK_8/VELK.INI");

        QCOMPARE(mostraEEscolhe(0), 1); // the copy starts from the shared file
        QCOMPARE(leBytes(instalacao.caminhoIni()), compartilhado);
        QCOMPARE(lumedra::data::ArquivoIni(copia).le(QStringLiteral("LUMEDRA"), QStringLiteral("QUADRO2")),
                 QStringLiteral("O"));
        QCOMPARE(lumedra::data::ParametroQuadro2(), QStringLiteral("O"));
        QCOMPARE(mostraEEscolhe(-1), 0); // read back from the user's copy
    }
};

QTEST_MAIN(TestParametros)
#include "test_parametros.moc"
