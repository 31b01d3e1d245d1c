// Quadro 9 on a small journal: amounts of the summary kept as Brazilian-formatted text, rounded
// before they are formatted, signs kept; and the module's two halves at SEQ 21/22.

#include "DiarioTeste.h"
#include "Geradores.h"
#include "InstalacaoTeste.h"
#include "ModuloQuadro.h"
#include "TabelaLinhas.h"

#include <QTest>

using namespace lumedra;
using namespace lumedra::statements;
using dataset::TabelaLinhas;
using teste::Lancamento;

namespace {

QString valor(TabelaLinhas &t, int seq)
{
    t.removeFiltro();
    if (!t.localiza({QStringLiteral("SEQ")}, {seq}))
        return QStringLiteral("<sem linha>");
    return t.valor(QStringLiteral("VALOR")).isNull() ? QStringLiteral("<nulo>")
                                                     : t.texto(QStringLiteral("VALOR"));
}

} // namespace

class TestQuadro9 : public QObject
{
    Q_OBJECT

    std::unique_ptr<teste::InstalacaoTeste> m_instalacao;

private slots:
    void init()
    {
        m_instalacao = std::make_unique<teste::InstalacaoTeste>();
        QSqlDatabase db = data::AbreConexaoExercicio(QStringLiteral("carga"));
        // Own taxes come out negative (more debits than credits on the realised account): the
        // minus sign stays in the text. Transfers 1,234.57: a quarter of it has four decimals.
        teste::lanca(db,
                     Lancamento{QStringLiteral("621200000"), 2500000.10, 0, QStringLiteral("1113031101")});
        teste::lanca(db, Lancamento{QStringLiteral("621200000"), 0, 1234.57, QStringLiteral("1718011101")});
        db = QSqlDatabase();
        data::FechaConexao(QStringLiteral("carga"));
    }
    void cleanup() { m_instalacao.reset(); }

    void valoresComoTextoFormatado()
    {
        auto m = ModuloQuadro::cria(QStringLiteral("9"));
        m->AnoExercicio = QStringLiteral("2021"); // the test database has no CADCLI row
        QVERIFY(m->imprime(QStringLiteral("01/01/2021"), QStringLiteral("31/01/2021"), QDate(2021, 1, 1),
                           QDate(2021, 1, 31)));
        TabelaLinhas &a1 = *m->tabelas().at(0).second;
        TabelaLinhas &a2 = *m->tabelas().at(1).second;
        // The first half holds rows up to 21, the second the rest, both in SEQ order.
        QCOMPARE(a1.quantidade(), 10);
        QCOMPARE(a1.valorEm(9, QStringLiteral("SEQ")).toInt(), 21);
        QCOMPARE(a2.quantidade(), 10);
        QCOMPARE(a2.valorEm(0, QStringLiteral("SEQ")).toInt(), 30);

        QCOMPARE(valor(a1, 1), QStringLiteral("-2.500.000,10"));
        QCOMPARE(valor(a1, 2), QStringLiteral("1.234,57"));
        QCOMPARE(valor(a1, 3), QStringLiteral("-2.498.765,53"));
        QCOMPARE(valor(a1, 4), QStringLiteral("-624.691,38")); // -624,691.3825 rounded, then formatted
        QCOMPARE(valor(a1, 5), QStringLiteral("<nulo>"));
        QCOMPARE(valor(a1, 12), QStringLiteral("0,00")); // nothing selected reads as 0
        QCOMPARE(valor(a2, 53), QStringLiteral("<nulo>"));
        QCOMPARE(valor(a2, 52), QStringLiteral("0,00"));

        TabelaLinhas &b = *m->tabelas().at(2).second;
        QCOMPARE(b.quantidade(), 6);
        QStringList titulos;
        for (int i = 0; i < b.quantidade(); ++i)
            titulos.append(b.valorEm(i, QStringLiteral("ORDEM")).toString() + QLatin1Char(' ') +
                           b.valorEm(i, QStringLiteral("TITULO")).toString());
        QCOMPARE(titulos, QStringList({QStringLiteral("1 Recursos Próprios - Ed. Básica"),
                                       QStringLiteral("2 Magistério"), QStringLiteral("3 Outras"),
                                       QStringLiteral("3 Total"), QStringLiteral("4 Magistério"),
                                       QStringLiteral("5 Total")}));
    }
};

QTEST_GUILESS_MAIN(TestQuadro9)
#include "test_quadro9.moc"
