// Quadros 5.1 and 6 on small hand-made journals: both pick rows of Quadros 1, 2 and 3 (and Quadro 6
// of Quadro 5) through the run's generator units; the figures are worked out in the comments.

#include "DiarioTeste.h"
#include "Erro.h"
#include "Geradores.h"
#include "InstalacaoTeste.h"
#include "ModuloQuadro.h"
#include "TabelaLinhas.h"

#include <QTest>

using namespace lumedra;
using namespace lumedra::statements;
using dataset::TabelaLinhas;
using teste::Lancamento;
using namespace Qt::StringLiterals;

namespace {

PeriodoQuadro periodo(int divisor)
{
    PeriodoQuadro p;
    p.AnoExercicio = QStringLiteral("2021");
    p.DataInicialSQL = PeriodoQuadro::dataSQL(QDate(2021, 1, 1));
    p.DataFinalSQL = PeriodoQuadro::dataSQL(QDate(2021, 3, 31));
    p.DivisorUnidade = divisor;
    return p;
}

// An education expense line (function 12, allocation record 1 of modality 90): the account says
// which columns of Quadro 3 it reaches (522110100 budget; 622130100 committed only; 622130400
// committed, liquidated and paid).
Lancamento despesa(const char *balco, double valor, const char *fonte, const char *grupo, int subfuncao,
                   const char *categoria)
{
    const bool orcamento = QLatin1String(balco).startsWith(QLatin1String("5221"));
    Lancamento l{QLatin1String(balco), orcamento ? valor : 0.0, orcamento ? 0.0 : valor};
    l.fongrupo = QLatin1String(fonte);
    l.vingrupo = QLatin1String(grupo);
    l.vincodigo = QStringLiteral("001");
    l.cdfuncao = 12;
    l.cdsubfuncao = subfuncao;
    l.cdcatec = QLatin1String(categoria);
    l.ficha = 1;
    return l;
}

// A receipt (credit) of a revenue code in a fund group and link.
Lancamento receita(const QString &codre, double valor, const char *fonte, const char *grupo)
{
    Lancamento l{QStringLiteral("621200000"), 0, valor, codre};
    l.fongrupo = QLatin1String(fonte);
    l.vingrupo = QLatin1String(grupo);
    l.vincodigo = QStringLiteral("002");
    return l;
}

// The rows that pass the filter, in the table's order, as field -> value.
QList<QVariantMap> linhas(TabelaLinhas &t, const QString &filtro = {})
{
    t.defineFiltro(filtro);
    QList<QVariantMap> lista;
    for (int i = 0; i < t.quantidade(); ++i) {
        QVariantMap m;
        for (const auto &c : t.campos())
            m.insert(c.nome, t.valorEm(i, c.nome));
        lista.append(m);
    }
    t.removeFiltro();
    return lista;
}

QVariantMap linha(TabelaLinhas &t, const QString &filtro)
{
    const QList<QVariantMap> l = linhas(t, filtro);
    return l.size() == 1 ? l.front() : QVariantMap{{QStringLiteral("__linhas"), l.size()}};
}

// EMPENHADO, LIQUIDADO, PAGO of one row.
QList<double> execucao(const QVariantMap &m)
{
    return {m.value(QStringLiteral("EMPENHADO")).toDouble(), m.value(QStringLiteral("LIQUIDADO")).toDouble(),
            m.value(QStringLiteral("PAGO")).toDouble()};
}

} // namespace

class TestQuadros516 : public QObject
{
    Q_OBJECT

    std::unique_ptr<teste::InstalacaoTeste> m_instalacao;
    QSqlDatabase m_db;

private slots:
    void init()
    {
        m_instalacao = std::make_unique<teste::InstalacaoTeste>();
        m_db = data::AbreConexaoExercicio(QStringLiteral("teste"));
        teste::executa(
            m_db, QStringLiteral(
                      "INSERT INTO DESDIS (FICHA, FUNCAO, SUBFUNCAO, MODALIDADE) VALUES (1, 12, 361, 90)"));
    }
    void cleanup()
    {
        m_db = QSqlDatabase();
        data::FechaConexao(QStringLiteral("teste"));
        m_instalacao.reset();
    }

    void quadro51SaldoAplicacaoEPendente()
    {
        // Carried-over balance: debits less credits of 89211% in January, function 12, groups 250-253.
        auto saldo = [](double d, double c) {
            Lancamento l{QStringLiteral("892110101"), d, c};
            l.cdfuncao = 12;
            l.vingrupo = QStringLiteral("251");
            l.ie = 1;
            return l;
        };
        teste::lanca(m_db, saldo(2500.00, 500.00));
        Lancamento fevereiro = saldo(999.00, 0); // after 31 January, even inside the period
        fevereiro.data = QDateTime(QDate(2021, 2, 1), QTime(0, 0));
        teste::lanca(m_db, fevereiro);
        Lancamento movimento = saldo(888.00, 0); // not an opening entry
        movimento.ie = 4;
        teste::lanca(m_db, movimento);
        Lancamento outraFuncao = saldo(777.00, 0);
        outraFuncao.cdfuncao = 10;
        teste::lanca(m_db, outraFuncao);
        Lancamento outroGrupo = saldo(666.00, 0);
        outroGrupo.vingrupo = QStringLiteral("254");
        teste::lanca(m_db, outroGrupo);
        // Income of Quadro 2's line 2: only link groups beginning with 253 count.
        teste::lanca(m_db, receita(QStringLiteral("1321001101"), 500.00, "02", "253"));
        teste::lanca(m_db, receita(QStringLiteral("1321001101"), 70.00, "02", "200"));

        // Budget: 5000 of staff (MAGISTÉRIO and TOTAL), 1000 of other categories (OUTRAS and TOTAL).
        teste::lanca(m_db, despesa("522110100", 5000.00, "05", "251", 361, "3.1.90.11.00"));
        teste::lanca(m_db, despesa("522110100", 1000.00, "02", "252", 361, "3.3.90.30.00"));
        // MAGISTÉRIO (group 251): 1200 committed of which 1000 paid; retirement 100, pension 50 and
        // another inactive-staff category 20, all personnel categories inside row 2 as well.
        teste::lanca(m_db, despesa("622130400", 1000.00, "05", "251", 361, "3.1.90.11.00"));
        teste::lanca(m_db, despesa("622130100", 200.00, "05", "251", 361, "3.1.90.11.00"));
        teste::lanca(m_db, despesa("622130400", 100.00, "05", "251", 361, "3.1.90.01.00"));
        teste::lanca(m_db, despesa("622130400", 50.00, "05", "251", 361, "3.1.90.03.00"));
        teste::lanca(m_db, despesa("622130400", 20.00, "05", "251", 361, "3.1.90.05.21"));
        // OUTRAS (250, 252, 253): 300 of services; a pension of source group 01, which the pension
        // filter takes without a source-group condition; another inactive category 10.
        teste::lanca(m_db, despesa("622130400", 300.00, "02", "252", 361, "3.3.90.30.00"));
        teste::lanca(m_db, despesa("622130400", 40.00, "01", "252", 361, "3.1.90.03.00"));
        teste::lanca(m_db, despesa("622130400", 10.00, "05", "253", 361, "3.1.90.91.10"));

        Geradores unidades;
        TEnsinoQ51 &q51 = unidades.q51;
        q51.periodo = periodo(1);
        TabelaLinhas a, b, c;
        q51.GeraQuadroA(unidades, m_db, a);
        q51.GeraQuadroB(unidades, m_db, b);
        q51.GeraQuadroC(unidades, m_db, c);

        QCOMPARE(a.ordem(), QStringLiteral("ORDEM"));
        const QList<QVariantMap> la = linhas(a);
        QCOMPARE(la.size(), 3);
        QCOMPARE(la[0].value(QStringLiteral("VALOR")).toDouble(), 2000.00);
        QCOMPARE(la[1].value(QStringLiteral("VALOR")).toDouble(), 500.00);
        QCOMPARE(la[2].value(QStringLiteral("VALOR")).toDouble(), 2500.00);
        QCOMPARE(la[2].value(QStringLiteral("TITULO")).toString(),
                 QStringLiteral("TOTAL DAS RECEITAS A APLICAR NO EXERCÍCIO"));
        QCOMPARE(double(q51.ReceitaAAplicar), 2500.00);

        // Rows in the order appended; the third deduction row of each subgroup shares the pension ORDEM.
        const QList<QVariantMap> lb = linhas(b);
        QList<int> ordens;
        for (const QVariantMap &m : lb)
            ordens.append(m.value(QStringLiteral("ORDEM")).toInt());
        QCOMPARE(ordens, (QList<int>{1, 2, 3, 10, 11, 11, 20, 21, 21, 30, 31, 32}));
        QCOMPARE(lb[5].value(QStringLiteral("TITULO")).toString(),
                 QStringLiteral("(-) Outras Despesas com Inativos"));
        QCOMPARE(lb[0].value(QStringLiteral("GRUPO")).toString(), QStringLiteral("APLICAÇÃO NO EXERCÍCIO"));
        QCOMPARE(lb[0].value(QStringLiteral("QUADRO")).toInt(), 5);

        QCOMPARE(lb[0].value(QStringLiteral("DOTACAO")).toDouble(), 6000.00);
        QCOMPARE(lb[1].value(QStringLiteral("DOTACAO")).toDouble(), 5000.00);
        QCOMPARE(lb[2].value(QStringLiteral("DOTACAO")).toDouble(), 1000.00);
        QCOMPARE(execucao(lb[0]), (QList<double>{1720.00, 1520.00, 1520.00})); // 1370 + 350
        QCOMPARE(execucao(lb[1]), (QList<double>{1370.00, 1170.00, 1170.00}));
        QCOMPARE(execucao(lb[2]), (QList<double>{350.00, 350.00, 350.00}));
        QCOMPARE(execucao(lb[3]), (QList<double>{100.00, 100.00, 100.00}));
        QCOMPARE(execucao(lb[4]), (QList<double>{50.00, 50.00, 50.00}));
        QCOMPARE(execucao(lb[5]), (QList<double>{20.00, 20.00, 20.00}));
        QCOMPARE(execucao(lb[6]), (QList<double>{0.0, 0.0, 0.0}));
        QCOMPARE(execucao(lb[7]), (QList<double>{40.00, 40.00, 40.00}));
        QCOMPARE(execucao(lb[8]), (QList<double>{10.00, 10.00, 10.00}));
        // Net rows: both rows of ORDEM 11 (and of 21) are subtracted.
        QCOMPARE(execucao(lb[9]), (QList<double>{1500.00, 1300.00, 1300.00}));  // 1720 − 220
        QCOMPARE(execucao(lb[10]), (QList<double>{1200.00, 1000.00, 1000.00})); // 1370 − 170
        QCOMPARE(execucao(lb[11]), (QList<double>{300.00, 300.00, 300.00}));    // 350 − 50
        for (int i = 3; i < lb.size(); ++i) {
            QVERIFY(lb[i].value(QStringLiteral("DOTACAO")).isNull());
            QVERIFY(lb[i].value(QStringLiteral("DOTACAO_PER")).isNull());
        }
        // Every share divides by the total to apply, 2500, the budget's too.
        QCOMPARE(lb[0].value(QStringLiteral("DOTACAO_PER")).toDouble(), 240.00);
        QCOMPARE(lb[0].value(QStringLiteral("EMPENHADO_PER")).toDouble(), 68.80);
        QCOMPARE(lb[9].value(QStringLiteral("LIQUIDADO_PER")).toDouble(), 52.00);

        QCOMPARE(double(q51.AplicadoNoExercicio), 1500.00);
        QCOMPARE(c.quantidade(), 1);
        QCOMPARE(c.valorEm(0, QStringLiteral("TITULO")).toString(),
                 QStringLiteral("SALDO PENDENTE DE APLICAÇÃO"));
        QCOMPARE(c.valorEm(0, QStringLiteral("VALOR")).toDouble(), 1000.00); // 2500 − 1500
    }

    // Nothing carried over and no income: zeros, no shares, and a negative pending balance.
    void quadro51SemSaldo()
    {
        teste::lanca(m_db, despesa("622130400", 300.00, "05", "251", 361, "3.1.90.11.00"));
        Geradores unidades;
        TEnsinoQ51 &q51 = unidades.q51;
        q51.periodo = periodo(1000);
        TabelaLinhas a, b, c;
        q51.GeraQuadroA(unidades, m_db, a);
        q51.GeraQuadroB(unidades, m_db, b);
        q51.GeraQuadroC(unidades, m_db, c);
        for (const QVariantMap &m : linhas(a))
            QCOMPARE(m.value(QStringLiteral("VALOR")), QVariant(0.0));
        for (const QVariantMap &m : linhas(b)) {
            for (const char *campo : {"DOTACAO_PER", "EMPENHADO_PER", "LIQUIDADO_PER", "PAGO_PER"})
                QVERIFY(m.value(QLatin1String(campo)).isNull());
        }
        QCOMPARE(execucao(linha(b, QStringLiteral("ORDEM = 30"))), (QList<double>{0.30, 0.30, 0.30}));
        QCOMPARE(c.valorEm(0, QStringLiteral("VALOR")).toDouble(), -0.30);
    }

    // The exercise year comes from the client register into the balance query: only a year is taken.
    void quadro51AnoInvalido()
    {
        Geradores unidades;
        unidades.q51.periodo = periodo(1);
        unidades.q51.periodo.AnoExercicio = QStringLiteral("2021') OR (1=1");
        TabelaLinhas a;
        QVERIFY_THROWS_EXCEPTION(Erro, unidades.q51.GeraQuadroA(unidades, m_db, a));
        QCOMPARE(a.quantidade(), 0);
    }

    void quadro6ReceitasEDespesas_data()
    {
        QTest::addColumn<bool>("reutiliza");
        QTest::newRow("com reaproveitamento") << true;
        QTest::newRow("literal") << false;
    }
    void quadro6ReceitasEDespesas()
    {
        QFETCH(bool, reutiliza);
        // Quadro 1: own taxes 1000 forecast / 800 realised, federal 2000 / 1500, state 600 / 700;
        // retention to FUNDEB −400 forecast / −300 realised.
        const QString imposto = QStringLiteral("1113031101"), federal = QStringLiteral("1718011101");
        teste::lanca(m_db, {QStringLiteral("521110101"), 1000.00, 0, imposto});
        teste::lanca(m_db, {QStringLiteral("621200000"), 0, 800.00, imposto});
        teste::lanca(m_db, {QStringLiteral("521110101"), 2000.00, 0, federal});
        teste::lanca(m_db, {QStringLiteral("621200000"), 0, 1500.00, federal});
        teste::lanca(m_db, {QStringLiteral("521110101"), 600.00, 0, QStringLiteral("1728011101")});
        teste::lanca(m_db, {QStringLiteral("621200000"), 0, 700.00, QStringLiteral("17280111")});
        teste::lanca(m_db, {QStringLiteral("521120101"), 0, 400.00, federal});
        teste::lanca(m_db, {QStringLiteral("621310100"), 300.00, 0, federal});

        // Early childhood: budget 900; executed 600 (group 200) + 150 (group 210). Retirement and
        // pension never count, in either link-group alternative.
        teste::lanca(m_db, despesa("522110100", 900.00, "01", "200", 365, "3.3.90.30.00"));
        teste::lanca(m_db, despesa("622130400", 600.00, "01", "200", 365, "3.3.90.30.00"));
        teste::lanca(m_db, despesa("622130400", 1000.00, "01", "200", 365, "3.1.90.01.00"));
        teste::lanca(m_db, despesa("622130400", 500.00, "03", "312", 122, "3.1.90.03.00"));
        teste::lanca(m_db, despesa("622130400", 150.00, "04", "210", 367, "3.3.90.30.00"));
        teste::lanca(m_db, despesa("622130400", 77.00, "01", "210", 367, "3.1.90.01.00"));
        // Elementary: budget 2000 (a retirement budget stays out); 500 committed, 400 paid.
        teste::lanca(m_db, despesa("522110100", 2000.00, "01", "220", 361, "3.3.90.39.00"));
        teste::lanca(m_db, despesa("522110100", 999.00, "01", "220", 361, "3.1.90.01.00"));
        teste::lanca(m_db, despesa("622130400", 400.00, "01", "220", 361, "3.3.90.39.00"));
        teste::lanca(m_db, despesa("622130100", 100.00, "01", "220", 361, "3.3.90.39.00"));
        // Financial gains of Quadro 2's line 2: 30 for early childhood (211), 45 for elementary (221).
        teste::lanca(m_db, receita(QStringLiteral("1321001101"), 30.00, "01", "211"));
        teste::lanca(m_db, receita(QStringLiteral("1321001101"), 45.00, "01", "221"));

        Geradores unidades;
        unidades.reutiliza = reutiliza;
        TEnsinoQ6 &q6 = unidades.q6;
        q6.periodo = periodo(1);
        TabelaLinhas a, b, c;
        q6.GeraQuadroA(unidades, m_db, a);
        q6.GeraQuadroB(unidades, m_db, b);
        q6.GeraQuadroC(unidades, m_db, c);

        const QList<QVariantMap> la = linhas(a);
        QCOMPARE(la.size(), 4);
        const QList<int> ordensA{1, 2, 2, 2};
        const QList<double> v1{1000.00, 2000.00, 600.00, -400.00}, v2{800.00, 1500.00, 700.00, -300.00};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(la[i].value(QStringLiteral("ORDEM")).toInt(), ordensA[i]);
            QCOMPARE(la[i].value(QStringLiteral("VALOR1")).toDouble(), v1[i]);
            QCOMPARE(la[i].value(QStringLiteral("VALOR2")).toDouble(), v2[i]); // the retention keeps its sign
        }
        QCOMPARE(la[3].value(QStringLiteral("SUBGRUPO")).toString(), QStringLiteral("RETENÇÃO"));
        // The retention is no part of the revenue: 3600 forecast, 3000 realised.
        QCOMPARE(double(q6.ReceitaImpostosPrevista), 3600.00);
        QCOMPARE(double(q6.ReceitaImpostosRealizada), 3000.00);
        QCOMPARE(b.valorEm(0, QStringLiteral("VALOR1")).toDouble(), 900.00);
        QCOMPARE(b.valorEm(0, QStringLiteral("VALOR2")).toDouble(), 750.00);

        const QList<QVariantMap> lc = linhas(c);
        QList<int> ordens;
        for (const QVariantMap &m : lc)
            ordens.append(m.value(QStringLiteral("ORDEM")).toInt());
        QCOMPARE(ordens, (QList<int>{2, 1, 3, 20, 10, 25, 31, 30, 32}));
        QCOMPARE(lc[0].value(QStringLiteral("DOTACAO")).toDouble(), 900.00);
        QCOMPARE(execucao(lc[0]), (QList<double>{750.00, 750.00, 750.00}));
        QCOMPARE(lc[1].value(QStringLiteral("DOTACAO")).toDouble(), 2000.00);
        QCOMPARE(execucao(lc[1]), (QList<double>{500.00, 400.00, 400.00}));
        // The retention, positive; no FUNDEB receipts, so nothing retained is left unapplied.
        QCOMPARE(lc[2].value(QStringLiteral("DOTACAO")).toDouble(), 400.00);
        QCOMPARE(execucao(lc[2]), (QList<double>{300.00, 300.00, 300.00}));
        QCOMPARE(execucao(lc[3]), (QList<double>{30.00, 30.00, 30.00}));
        QCOMPARE(execucao(lc[4]), (QList<double>{45.00, 45.00, 45.00}));
        QCOMPARE(execucao(lc[5]), (QList<double>{0.0, 0.0, 0.0}));
        QCOMPARE(execucao(lc[6]), (QList<double>{720.00, 720.00, 720.00}));
        QCOMPARE(execucao(lc[7]), (QList<double>{455.00, 355.00, 355.00}));
        QCOMPARE(execucao(lc[8]), (QList<double>{300.00, 300.00, 300.00}));
        // Budget shares of the forecast (3600), execution shares of the realised revenue (3000).
        QCOMPARE(lc[0].value(QStringLiteral("DOTACAO_PER")).toDouble(), 25.00);
        QCOMPARE(lc[0].value(QStringLiteral("EMPENHADO_PER")).toDouble(), 25.00);
        QCOMPARE(lc[1].value(QStringLiteral("EMPENHADO_PER")).toDouble(), 16.67);
        QCOMPARE(lc[2].value(QStringLiteral("DOTACAO_PER")).toDouble(), 11.11);
        QCOMPARE(lc[3].value(QStringLiteral("EMPENHADO_PER")).toDouble(), 1.00);
        for (int i = 3; i < lc.size(); ++i)
            QVERIFY(lc[i].value(QStringLiteral("DOTACAO")).isNull());
        for (const QVariantMap &m : lc)
            QCOMPARE(m.value(QStringLiteral("QUADRO")).toInt(), 6);
    }

    // FUNDEB retained and not applied: transfers against a retention of 1000 and FUNDEB commitments
    // (committed only, so nothing is liquidated or paid).
    void quadro6RetidoNaoAplicado_data()
    {
        QTest::addColumn<double>("transferencias");
        QTest::addColumn<double>("empenhado");
        QTest::addColumn<double>("esperado");
        QTest::addColumn<double>("base");
        // Loss (900 − 1000 < 0): the base is the transfers, 900 − 850.
        QTest::newRow("perda") << 900.00 << 850.00 << 50.00 << 900.00;
        // Gain (1200 − 1000 > 0): the base is the retention, 1000 − 850.
        QTest::newRow("ganho") << 1200.00 << 850.00 << 150.00 << 1000.00;
        // Gain, commitments above the retention: nothing left.
        QTest::newRow("ganho coberto") << 1200.00 << 1100.00 << 0.0 << 1000.00;
        // No difference counts as a loss: base 1000 = transfers.
        QTest::newRow("empate") << 1000.00 << 850.00 << 150.00 << 1000.00;
    }
    void quadro6RetidoNaoAplicado()
    {
        QFETCH(double, transferencias);
        QFETCH(double, empenhado);
        QFETCH(double, esperado);
        QFETCH(double, base);
        teste::lanca(m_db, {QStringLiteral("621310100"), 1000.00, 0, QStringLiteral("1718011101")});
        teste::lanca(m_db, receita(QStringLiteral("1758011101"), transferencias, "05", "261"));
        teste::lanca(m_db, despesa("622130100", empenhado, "05", "261", 361, "3.1.90.11.00"));

        Geradores unidades;
        TEnsinoQ6 &q6 = unidades.q6;
        q6.periodo = periodo(1);
        TabelaLinhas a, b, c;
        q6.GeraQuadroA(unidades, m_db, a);
        q6.GeraQuadroB(unidades, m_db, b);
        q6.GeraQuadroC(unidades, m_db, c);

        const QVariantMap r25 = linha(c, QStringLiteral("ORDEM = 25"));
        QCOMPARE(execucao(r25), (QList<double>{esperado, base, base}));
        QCOMPARE(r25.value(QStringLiteral("SUBGRUPO")).toString(),
                 QStringLiteral("FUNDEB RETIDO E NÃO APLICADO NO RETORNO"));
        // The net retention: 1000 retained less what was not applied.
        QCOMPARE(execucao(linha(c, QStringLiteral("ORDEM = 32"))),
                 (QList<double>{1000.00 - esperado, 1000.00 - base, 1000.00 - base}));
        // No tax revenue at all: a zero minimum and no shares anywhere.
        QCOMPARE(b.valorEm(0, QStringLiteral("VALOR1")).toDouble(), 0.0);
        QCOMPARE(b.valorEm(0, QStringLiteral("VALOR2")).toDouble(), 0.0);
        for (const QVariantMap &m : linhas(c)) {
            for (const char *campo : {"DOTACAO_PER", "EMPENHADO_PER", "LIQUIDADO_PER", "PAGO_PER"})
                QVERIFY(m.value(QLatin1String(campo)).isNull());
        }
    }

    // Through the statement modules, as the command line runs them.
    void modulos()
    {
        QVERIFY(ModuloQuadro::quadros().contains(QStringLiteral("5.1")));
        QVERIFY(ModuloQuadro::quadros().contains(QStringLiteral("6")));
        teste::lanca(m_db, {QStringLiteral("621200000"), 0, 400.00, QStringLiteral("1113031101")});
        teste::lanca(m_db, despesa("622130400", 300.00, "05", "251", 361, "3.1.90.11.00"));
        const QDate ini(2021, 1, 1), fim(2021, 1, 31);

        auto m51 = ModuloQuadro::cria(QStringLiteral("5.1"));
        m51->AnoExercicio = QStringLiteral("2021");
        QVERIFY(m51->imprime(u"01/01/2021"_s, u"31/01/2021"_s, ini, fim));
        QStringList nomes;
        for (const auto &[nome, t] : m51->tabelas())
            nomes.append(nome);
        QCOMPARE(nomes, (QStringList{u"cdsQ51A"_s, u"cdsQ51B"_s, u"cdsQ51C"_s}));
        QCOMPARE(m51->tabelas()[2].second->valorEm(0, QStringLiteral("VALOR")).toDouble(), -300.00);

        auto m6 = ModuloQuadro::cria(QStringLiteral("6"));
        m6->AnoExercicio = QStringLiteral("2021");
        m6->grUnidIndex = 1;
        QVERIFY(m6->imprime(u"01/01/2021"_s, u"31/01/2021"_s, ini, fim));
        nomes.clear();
        for (const auto &[nome, t] : m6->tabelas())
            nomes.append(nome);
        QCOMPARE(nomes, (QStringList{u"cdsQ6A"_s, u"cdsQ6B"_s, u"cdsQ6C"_s}));
        QCOMPARE(m6->tabelas()[0].second->valorEm(0, QStringLiteral("VALOR2")).toDouble(), 0.40);
        QCOMPARE(m6->tabelas()[1].second->valorEm(0, QStringLiteral("VALOR2")).toDouble(), 0.10);
    }
};

QTEST_GUILESS_MAIN(TestQuadros516)
#include "test_quadros_51_6.moc"
