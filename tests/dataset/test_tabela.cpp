// The row table: typed nullable values, the cursor over filter and sort order, locate, copies.

#include "Erro.h"
#include "TabelaLinhas.h"

#include <QTest>

using namespace lumedra::dataset;
using namespace Qt::StringLiterals;

namespace {

TabelaLinhas tabelaReceitas()
{
    TabelaLinhas t(u"cdsQ1"_s);
    t.adicionaCampo(u"QUADRO"_s, TipoCampo::Inteiro);
    t.adicionaCampo(u"SEQ"_s, TipoCampo::Inteiro);
    t.adicionaCampo(u"RECEITA"_s, TipoCampo::Texto, 8);
    t.adicionaCampo(u"ACUMULADO"_s, TipoCampo::Real);
    // appended out of order on purpose; two rows tie on QUADRO;SEQ;RECEITA
    const QList<QVariantList> linhas = {
        {2, 10, u"1112"_s, 1.0},  {1, 20, u"1113"_s, 2.0},  {1, 10, u"1114"_s, 4.0},
        {1, 10, QVariant(), 8.0}, {1, 10, u"1114"_s, 16.0}, {2, 5, u"1111"_s, QVariant()},
    };
    for (const QVariantList &l : linhas) {
        t.anexa();
        t.defineValor(u"QUADRO"_s, l.at(0));
        t.defineValor(u"SEQ"_s, l.at(1));
        t.defineValor(u"RECEITA"_s, l.at(2));
        t.defineValor(u"ACUMULADO"_s, l.at(3));
        t.grava();
    }
    return t;
}

QList<double> acumulados(TabelaLinhas &t)
{
    QList<double> r;
    for (bool ha = t.primeiro(); ha; ha = t.proximo())
        r.append(t.valorReal(u"ACUMULADO"_s));
    return r;
}

} // namespace

class TestTabela : public QObject
{
    Q_OBJECT

private slots:
    void valoresTipadosENulos()
    {
        TabelaLinhas t(u"t"_s);
        t.adicionaCampo(u"N"_s, TipoCampo::Inteiro);
        t.adicionaCampo(u"T"_s, TipoCampo::Texto, 5);
        t.adicionaCampo(u"V"_s, TipoCampo::Real);
        QVERIFY(t.fim());
        QVERIFY(!t.primeiro());
        t.anexa();
        QVERIFY(t.valor(u"N"_s).isNull());
        QCOMPARE(t.valorReal(u"V"_s), 0.0); // null reads 0
        QCOMPARE(t.texto(u"T"_s), QString());
        t.defineValor(u"n"_s, u"0061"_s); // field names ignore case; text converts by value
        t.defineValor(u"T"_s, u"EDUCAÇÃO INFANTIL"_s);
        t.defineValor(u"V"_s, 1234.5);
        t.grava();
        QCOMPARE(t.valor(u"N"_s), QVariant(61));
        QCOMPARE(t.texto(u"T"_s), u"EDUCA"_s); // cut to the field's length
        QCOMPARE(t.valorReal(u"V"_s), 1234.5);
        t.defineValor(u"V"_s, QVariant());
        QVERIFY(t.ehNulo(u"V"_s));
        QCOMPARE(t.quantidade(), 1);
        // a value that is not of the field's type, an unknown field, a repeated field
        QVERIFY_THROWS_EXCEPTION(lumedra::Erro, t.defineValor(u"N"_s, u"abc"_s));
        QVERIFY_THROWS_EXCEPTION(lumedra::Erro, t.defineValor(u"N"_s, 3e10));
        QVERIFY_THROWS_EXCEPTION(lumedra::Erro, t.valor(u"X"_s));
        QVERIFY_THROWS_EXCEPTION(lumedra::Erro, t.adicionaCampo(u"t"_s, TipoCampo::Texto, 3));
        QVERIFY_THROWS_EXCEPTION(lumedra::Erro, t.adicionaCampo(u"A B"_s, TipoCampo::Texto, 3));
        QCOMPARE(t.valor(u"N"_s), QVariant(61)); // the refused value left the old one
        // a field added later is null in the rows there are
        t.adicionaCampo(u"EXTRA"_s, TipoCampo::Real);
        QVERIFY(t.ehNulo(u"EXTRA"_s));
    }

    void ordemEstavelComNulosPrimeiro()
    {
        TabelaLinhas t = tabelaReceitas();
        QCOMPARE(acumulados(t), (QList<double>{1, 2, 4, 8, 16, 0})); // append order
        t.defineOrdem(u"QUADRO;SEQ;RECEITA"_s);
        // null RECEITA first; the two ties (4 and 16) keep their append order
        QCOMPARE(acumulados(t), (QList<double>{8, 4, 16, 2, 0, 1}));
        t.defineOrdem(u"quadro; seq"_s);
        QCOMPARE(acumulados(t), (QList<double>{4, 8, 16, 2, 0, 1}));
        QVERIFY_THROWS_EXCEPTION(lumedra::Erro, t.defineOrdem(u"QUADRO;NADA"_s));
        QCOMPARE(t.ordem(), u"quadro; seq"_s); // a refused order leaves the one in force
        t.defineOrdem(QString());
        QCOMPARE(acumulados(t), (QList<double>{1, 2, 4, 8, 16, 0}));
    }

    void filtroComOrdemESoma()
    {
        TabelaLinhas t = tabelaReceitas();
        t.defineOrdem(u"SEQ"_s);
        t.defineFiltro(u"QUADRO = 1"_s);
        QCOMPARE(t.quantidade(), 4);
        QCOMPARE(t.quantidadeTotal(), 6);
        QCOMPARE(acumulados(t), (QList<double>{4, 8, 16, 2}));
        QCOMPARE(t.soma(u"ACUMULADO"_s), 30.0);
        QCOMPARE(t.valorEm(3, u"SEQ"_s), QVariant(20));
        QVERIFY_THROWS_EXCEPTION(lumedra::Erro, t.valorEm(4, u"SEQ"_s));
        // a sum over its own expression ignores the filter in force
        QCOMPARE(t.somaFiltro(u"ACUMULADO"_s, u"QUADRO = 2"_s), 1.0);
        QCOMPARE(t.somaFiltro(u"ACUMULADO"_s, QString()), 31.0);
        t.removeFiltro();
        QCOMPARE(t.quantidade(), 6);
    }

    void cursorSobreviveAEdicoes()
    {
        TabelaLinhas t = tabelaReceitas();
        t.defineFiltro(u"QUADRO = 1"_s);
        // moving every row out of the filter while walking visits each row once
        int visitadas = 0;
        for (bool ha = t.primeiro(); ha; ha = t.proximo()) {
            t.defineValor(u"QUADRO"_s, 9);
            t.grava();
            ++visitadas;
        }
        QCOMPARE(visitadas, 4);
        QCOMPARE(t.quantidade(), 0);
        QVERIFY(t.fim());
        // an edit that moves the current row in the order keeps it current
        t.removeFiltro();
        t.defineOrdem(u"ACUMULADO"_s);
        QVERIFY(t.vaiPara(0)); // the null amount comes first
        t.defineValor(u"ACUMULADO"_s, 100.0);
        t.grava();
        QCOMPARE(t.valor(u"RECEITA"_s), QVariant(u"1111"_s));
        QCOMPARE(t.posicao(), 5);
        QVERIFY(!t.proximo());
        QVERIFY(t.fim());
        QVERIFY(!t.vaiPara(-1));
        QVERIFY(!t.vaiPara(6));
        // a row appended under a sort order takes its place in the order after posting
        t.anexa();
        t.defineValor(u"ACUMULADO"_s, 0.5);
        t.grava();
        QCOMPARE(t.posicao(), 0);
    }

    void localiza_data()
    {
        QTest::addColumn<QStringList>("campos");
        QTest::addColumn<QVariantList>("valores");
        QTest::addColumn<double>("acumulado"); // -1: not found
        const QStringList qr = {u"QUADRO"_s, u"RECEITA"_s};
        QTest::newRow("primeira de duas") << qr << QVariantList{1, u"1114"_s} << 4.0;
        QTest::newRow("inteiro dado como texto") << qr << QVariantList{u"1"_s, u"1113"_s} << 2.0;
        QTest::newRow("nulo acha nulo") << qr << QVariantList{1, QVariant()} << 8.0;
        QTest::newRow("texto vazio acha nulo") << qr << QVariantList{1, u""_s} << 8.0;
        QTest::newRow("texto exato") << qr << QVariantList{1, u"111"_s} << -1.0;
        QTest::newRow("outra secao") << qr << QVariantList{2, u"1113"_s} << -1.0;
        QTest::newRow("real") << QStringList{u"ACUMULADO"_s} << QVariantList{16.0} << 16.0;
    }

    void localiza()
    {
        QFETCH(QStringList, campos);
        QFETCH(QVariantList, valores);
        QFETCH(double, acumulado);
        TabelaLinhas t = tabelaReceitas();
        QVERIFY(t.vaiPara(5));
        QCOMPARE(t.localiza(campos, valores), acumulado >= 0);
        if (acumulado >= 0)
            QCOMPARE(t.valorReal(u"ACUMULADO"_s), acumulado);
        else
            QCOMPARE(t.posicao(), 5); // a failed search leaves the cursor
    }

    void localizaNaOrdemEFiltro()
    {
        TabelaLinhas t = tabelaReceitas();
        t.defineOrdem(u"ACUMULADO"_s);
        t.defineFiltro(u"ACUMULADO > 4"_s);
        QVERIFY(t.localiza({u"QUADRO"_s}, {1}));
        QCOMPARE(t.valorReal(u"ACUMULADO"_s), 8.0); // 4 is filtered out
        QVERIFY(!t.localiza({u"QUADRO"_s}, {2}));
    }

    void copias()
    {
        TabelaLinhas origem = tabelaReceitas();
        origem.defineFiltro(u"QUADRO = 2"_s);
        origem.defineOrdem(u"SEQ"_s);

        TabelaLinhas copia(u"copia"_s);
        copia.copiaDe(origem); // all rows, without the other's filter and order
        QCOMPARE(copia.quantidade(), 6);
        QCOMPARE(copia.filtro(), QString());
        QCOMPARE(copia.nome(), u"copia"_s);
        QCOMPARE(copia.campos().size(), 4);

        // appending: the visible rows, fields matched by name, texts cut to the target's length
        TabelaLinhas destino(u"destino"_s);
        destino.adicionaCampo(u"RECEITA"_s, TipoCampo::Texto, 2);
        destino.adicionaCampo(u"OUTRO"_s, TipoCampo::Inteiro);
        destino.adicionaCampo(u"seq"_s, TipoCampo::Real);
        destino.copiaLinhasDe(origem);
        destino.copiaLinhasDe(destino); // its own rows again
        QCOMPARE(destino.quantidade(), 4);
        QVERIFY(destino.vaiPara(0));
        QCOMPARE(destino.texto(u"RECEITA"_s), u"11"_s);
        QCOMPARE(destino.valor(u"SEQ"_s), QVariant(5.0));
        QVERIFY(destino.ehNulo(u"OUTRO"_s));

        destino.esvazia();
        QCOMPARE(destino.quantidade(), 0);
        QVERIFY(destino.temCampos());
        destino.limpaCampos();
        QVERIFY(!destino.temCampos());
        QVERIFY_THROWS_EXCEPTION(lumedra::Erro, destino.anexa());
    }
};

QTEST_GUILESS_MAIN(TestTabela)
#include "test_tabela.moc"
