// Exact halves through the statements that compute them, in memory and the literal way: a share,
// the thousands unit or a percentage whose exact value ends in half a cent goes away from zero,
// as a person, a calculator and a spreadsheet round it. Each double below is held a hair under the
// half (...4999), which rounding the double sent down.

#include "DiarioTeste.h"
#include "InstalacaoTeste.h"
#include "ModuloQuadro.h"
#include "TabelaLinhas.h"

#include <QTest>

using namespace lumedra;
using namespace lumedra::statements;
using teste::Lancamento;
using namespace Qt::StringLiterals;

namespace {

// Own tax revenue (Quadro 1, line 2): realised as credits minus debits of the revenue account.
Lancamento impostoProprio(double credito, double debito = 0)
{
    return Lancamento{u"621200000"_s, debito, credito, u"1113031101"_s};
}

// A FUNDEB transfer received (Quadro 2, part 2, line 3; Quadro 5's receipts).
Lancamento fundeb(double credito)
{
    Lancamento l{u"621200000"_s, 0, credito, u"1758011101"_s};
    l.fongrupo = u"05"_s;
    l.vingrupo = u"260"_s;
    l.vincodigo = u"002"_s;
    return l;
}

// A deposit into a bank account of link group 2 (Quadro 8's transfers).
Lancamento repasse(double debito)
{
    Lancamento l{u"111110200"_s, debito, 0};
    l.vingrupo = u"200"_s;
    return l;
}

struct Caso
{
    QList<Lancamento> lancamentos;
    QString quadro;
    int unidade = 1;
    QString tabela, filtro, campo;
    double esperado = 0;
};

} // namespace

Q_DECLARE_METATYPE(Caso)

class TestArredondamentoQuadros : public QObject
{
    Q_OBJECT

private slots:
    void metades_data()
    {
        QTest::addColumn<bool>("memoria");
        QTest::addColumn<Caso>("caso");
        const double receita = 414411714.58; // 25 %: 103.602.928,645
        const QList<std::pair<const char *, Caso>> casos = {
            {"Q6 25% de ,58",
             {{impostoProprio(receita)}, u"6"_s, 1, u"cdsQ6B"_s, u"ORDEM = 1"_s, u"VALOR2"_s, 103602928.65}},
            {"Q9 25% de ,58",
             {{impostoProprio(receita)},
              u"9"_s,
              1,
              u"cdsQ9A1"_s,
              u"SEQ = 4"_s,
              u"VALOR_NUM"_s,
              103602928.65}},
            {"Q6 25% negativo",
             {{impostoProprio(0, receita)},
              u"6"_s,
              1,
              u"cdsQ6B"_s,
              u"ORDEM = 1"_s,
              u"VALOR2"_s,
              -103602928.65}},
            {"Q9 25% negativo",
             {{impostoProprio(0, receita)},
              u"9"_s,
              1,
              u"cdsQ9A1"_s,
              u"SEQ = 4"_s,
              u"VALOR_NUM"_s,
              -103602928.65}},
            // R$ 1.000: 1.005,00 is 1,005 thousand.
            {"Q1 mil de 1.005,00",
             {{impostoProprio(1005)},
              u"1"_s,
              1000,
              u"cdsQ1"_s,
              u"RECEITA = '1113031101'"_s,
              u"ACUMULADO"_s,
              1.01}},
            {"Q1 mil negativo",
             {{impostoProprio(0, 1005)},
              u"1"_s,
              1000,
              u"cdsQ1"_s,
              u"RECEITA = '1113031101'"_s,
              u"ACUMULADO"_s,
              -1.01}},
            // 208.368,30 thousand; its quarter 52.092,075.
            {"Q9 mil e 25%",
             {{impostoProprio(208368300)},
              u"9"_s,
              1000,
              u"cdsQ9A1"_s,
              u"SEQ = 4"_s,
              u"VALOR_NUM"_s,
              52092.08}},
            // FUNDEB 48.278,85: 70 % is 33.795,195, 90 % 43.450,965.
            {"Q5 70%", {{fundeb(48278.85)}, u"5"_s, 1, u"cdsQ5A"_s, u"ORDEM = 5"_s, u"VALOR2"_s, 33795.20}},
            {"Q9 70%",
             {{fundeb(48278.85)}, u"9"_s, 1, u"cdsQ9A1"_s, u"SEQ = 20"_s, u"VALOR_NUM"_s, 33795.20}},
            {"Q9 90%",
             {{fundeb(48278.85)}, u"9"_s, 1, u"cdsQ9A1"_s, u"SEQ = 21"_s, u"VALOR_NUM"_s, 43450.97}},
            {"Q9 mil e 70%",
             {{fundeb(48278850)}, u"9"_s, 1000, u"cdsQ9A1"_s, u"SEQ = 20"_s, u"VALOR_NUM"_s, 33795.20}},
            // 29,00 of 800,00: 3,625 %.
            {"Q8 percentual",
             {{impostoProprio(800), repasse(29)},
              u"8"_s,
              1,
              u"cdsQ8"_s,
              u"TITULO = 'PERCENTUAL DE REPASSE'"_s,
              u"VALOR_NUM"_s,
              3.63}},
        };
        for (const auto &[nome, caso] : casos) {
            QTest::addRow("%s, memória", nome) << true << caso;
            QTest::addRow("%s, literal", nome) << false << caso;
        }
    }

    void metades()
    {
        QFETCH(bool, memoria);
        QFETCH(Caso, caso);
        teste::InstalacaoTeste instalacao;
        {
            QSqlDatabase db = data::AbreConexaoExercicio(u"carga"_s);
            for (const Lancamento &l : std::as_const(caso.lancamentos))
                teste::lanca(db, l);
            db = QSqlDatabase();
            data::FechaConexao(u"carga"_s);
        }
        auto m = ModuloQuadro::cria(caso.quadro);
        m->AnoExercicio = u"2021"_s; // the test database has no CADCLI row
        m->grUnidIndex = caso.unidade == 1000 ? 1 : 0;
        m->defineMemoria(memoria);
        QVERIFY(m->imprime(u"01/01/2021"_s, u"31/01/2021"_s, QDate(2021, 1, 1), QDate(2021, 1, 31)));
        dataset::TabelaLinhas *tabela = nullptr;
        for (const auto &[nome, t] : m->tabelas())
            if (nome == caso.tabela)
                tabela = t;
        QVERIFY(tabela);
        tabela->defineFiltro(caso.filtro);
        QCOMPARE(tabela->quantidade(), 1);
        QCOMPARE(tabela->valorEm(0, caso.campo).toDouble(), caso.esperado);
        // Quadros 8 and 9 print the same figure as text.
        if (caso.campo == u"VALOR_NUM"_s)
            QCOMPARE(
                tabela->valorEm(0, u"VALOR"_s).toString(),
                dataset::FormataNumero(caso.quadro == u"8"_s ? u"0.00 %"_s : u"#,##0.00"_s, caso.esperado));
    }
};

QTEST_GUILESS_MAIN(TestArredondamentoQuadros)
#include "test_arredondamento_quadros.moc"
