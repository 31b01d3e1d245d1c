// Quadro 5 on small hand-made journals: FUNDEB receipts and minimum applications, retentions and
// the gain or loss, the expense table with its deductions, and the use of the VAAT complement.

#include "DiarioTeste.h"
#include "Geradores.h"
#include "InstalacaoTeste.h"
#include "ModuloQuadro.h"
#include "SaidaQuadro.h"
#include "TabelaLinhas.h"

#include <QTest>

using namespace lumedra;
using namespace lumedra::statements;
using dataset::ArredondaValor;
using dataset::TabelaLinhas;
using teste::Lancamento;

namespace {

PeriodoQuadro periodo(int divisor = 1)
{
    PeriodoQuadro p;
    p.AnoExercicio = QStringLiteral("2021");
    p.DataInicialSQL = PeriodoQuadro::dataSQL(QDate(2021, 1, 1));
    p.DataFinalSQL = PeriodoQuadro::dataSQL(QDate(2021, 3, 31));
    p.DivisorUnidade = divisor;
    return p;
}

// The one row whose ORDEM is given, as field -> value (null values stay null).
QVariantMap ordem(const TabelaLinhas &t, int n)
{
    QVariantMap m;
    int achadas = 0;
    for (int i = 0; i < t.quantidadeTotal(); ++i) {
        if (t.valorEm(i, QStringLiteral("ORDEM")).toInt() != n)
            continue;
        ++achadas;
        for (const auto &c : t.campos())
            m.insert(c.nome, t.valorEm(i, c.nome));
    }
    if (achadas != 1)
        m.insert(QStringLiteral("__linhas"), achadas);
    return m;
}

// FUNDEB receipts as Quadro 2 reads them: forecast (updated too) and received, fund group 02.
void receita(const QSqlDatabase &db, const QString &codre, double previsto, double recebido)
{
    Lancamento l{QStringLiteral("521110101"), previsto, 0, codre};
    l.fongrupo = QStringLiteral("02");
    l.vingrupo = QStringLiteral("261");
    l.vincodigo = QStringLiteral("002");
    if (previsto != 0)
        teste::lanca(db, l);
    l.balco = QStringLiteral("621200000");
    l.debito = 0;
    l.credito = recebido;
    if (recebido != 0)
        teste::lanca(db, l);
}

// A retention to FUNDEB (Quadro 1, federal reductions): booked as a debit, it reads negative.
void retencao(const QSqlDatabase &db, double debito)
{
    teste::lanca(db, {QStringLiteral("621310100"), debito, 0, QStringLiteral("1718011101")});
}

// The Union's VAAT complement received (Quadro 2's complement table, row 23).
void complementoVaat(const QSqlDatabase &db, double valor)
{
    Lancamento l{QStringLiteral("621390000"), 0, valor, QStringLiteral("1718091101")};
    l.fongrupo = QStringLiteral("05");
    l.vingrupo = QStringLiteral("261");
    l.vincodigo = QStringLiteral("002");
    teste::lanca(db, l);
}

struct Despesa
{
    const char *fonte;
    const char *grupo;
    const char *codigo;
    int subfuncao;
    const char *catec;
    double dotacao; // updated appropriation
    double pago;    // committed, liquidated and paid at once
};

// An education expense as Quadro 3 reads it (function 12, an allocation record of modality 90).
void despesa(const QSqlDatabase &db, const Despesa &d)
{
    static int ficha = 0;
    ++ficha;
    teste::executa(
        db, QStringLiteral("INSERT INTO DESDIS (FICHA, FUNCAO, SUBFUNCAO, MODALIDADE) VALUES (?, 12, ?, 90)"),
        {ficha, d.subfuncao});
    Lancamento l{QStringLiteral("522110100"), d.dotacao, 0};
    l.cdfuncao = 12;
    l.cdsubfuncao = d.subfuncao;
    l.fongrupo = QLatin1String(d.fonte);
    l.vingrupo = QLatin1String(d.grupo);
    l.vincodigo = QLatin1String(d.codigo);
    l.cdcatec = QLatin1String(d.catec);
    l.ficha = ficha;
    if (d.dotacao != 0)
        teste::lanca(db, l);
    l.balco = QStringLiteral("622130400");
    l.debito = 0;
    l.credito = d.pago;
    if (d.pago != 0)
        teste::lanca(db, l);
}

const QStringList kExecucao = {QStringLiteral("EMPENHADO"), QStringLiteral("LIQUIDADO"),
                               QStringLiteral("PAGO")};

} // namespace

class TestQuadro5 : public QObject
{
    Q_OBJECT

    std::unique_ptr<teste::InstalacaoTeste> m_instalacao;
    QSqlDatabase m_db;

    // The expense fixture of the table tests; amounts worked out in tabelaDespesas.
    void lancaDespesas()
    {
        // Teaching staff (link group 261): salaries with their appropriation, retirement, pension,
        // and another inactive-staff category (element 91, outside the staff execution filter).
        despesa(m_db, {"02", "261", "002", 361, "3.1.90.11.00", 4000.00, 1000.00});
        despesa(m_db, {"02", "261", "002", 361, "3.1.90.01.00", 0, 100.00});
        despesa(m_db, {"02", "261", "002", 361, "3.1.90.03.00", 0, 50.00});
        despesa(m_db, {"02", "261", "002", 361, "3.1.90.91.09", 0, 30.00});
        // Other staff (260/262): running costs, retirement, pension and another inactive-staff category.
        despesa(m_db, {"02", "262", "002", 365, "3.3.90.30.00", 2000.00, 500.00});
        despesa(m_db, {"02", "262", "002", 365, "3.1.90.01.00", 0, 70.00});
        despesa(m_db, {"02", "260", "702", 365, "3.1.90.03.00", 0, 40.00});
        despesa(m_db, {"02", "262", "002", 365, "3.1.90.05.22", 0, 20.00});
        // Never counted: modality 71, another fund group, a sub-function outside the typical ones.
        despesa(m_db, {"02", "262", "002", 365, "3.3.71.39.00", 900.00, 900.00});
        despesa(m_db, {"01", "262", "002", 365, "3.3.90.30.00", 800.00, 800.00});
        despesa(m_db, {"02", "262", "002", 122, "3.3.90.30.00", 700.00, 700.00});
    }

private slots:
    void init()
    {
        m_instalacao = std::make_unique<teste::InstalacaoTeste>();
        m_db = data::AbreConexaoExercicio(QStringLiteral("teste"));
    }
    void cleanup()
    {
        m_db = QSqlDatabase();
        data::FechaConexao(QStringLiteral("teste"));
        m_instalacao.reset();
    }

    void receitasEMinimos()
    {
        // Transfers: forecast 10,000.00, received 3,000.00; investment income: forecast 100.00,
        // received 1.07. A section-1 revenue of another link is not FUNDEB.
        receita(m_db, QStringLiteral("1758011101"), 10000.00, 3000.00);
        receita(m_db, QStringLiteral("1321001101"), 100.00, 1.07);
        receita(m_db, QStringLiteral("1718051101"), 555.00, 555.00);
        Geradores g;
        TEnsinoQ5 &q5 = g.q5;
        q5.periodo = periodo();
        TabelaLinhas a;
        q5.GeraQuadroA(g, m_db, a);

        QCOMPARE(a.quantidade(), 4);
        QCOMPARE(ordem(a, 3).value(QStringLiteral("__linhas")).toInt(), 0);
        const QVariantMap r1 = ordem(a, 1);
        QCOMPARE(r1.value(QStringLiteral("TITULO")).toString(), QStringLiteral("Receitas de Transferências"));
        QCOMPARE(r1.value(QStringLiteral("VALOR1")).toDouble(), 10000.00);
        QCOMPARE(r1.value(QStringLiteral("VALOR2")).toDouble(), 3000.00);
        QCOMPARE(ordem(a, 2).value(QStringLiteral("VALOR2")).toDouble(), 1.07);
        const QVariantMap total = ordem(a, 4);
        QCOMPARE(total.value(QStringLiteral("GRUPO")).toString(),
                 QStringLiteral("APLICAÇÕES MÍNIMAS OBRIGATÓRIAS"));
        QCOMPARE(total.value(QStringLiteral("VALOR1")).toDouble(), 10100.00);
        QCOMPARE(total.value(QStringLiteral("VALOR2")).toDouble(), 3001.07);
        // 70 % of the unrounded sums: 7,070.00 and 2,100.749 -> 2,100.75.
        QCOMPARE(ordem(a, 5).value(QStringLiteral("VALOR1")).toDouble(), 7070.00);
        QCOMPARE(ordem(a, 5).value(QStringLiteral("VALOR2")).toDouble(), 2100.75);
        QCOMPARE(double(q5.ReceitaFundebPrevista), 10100.00);
        QCOMPARE(double(q5.ReceitaFundebRealizada), 3001.07);

        // Without FUNDEB receipts the rows stay, with zeros, and the totals fall back to 0.
        m_db = QSqlDatabase();
        data::FechaConexao(QStringLiteral("teste"));
        m_instalacao = std::make_unique<teste::InstalacaoTeste>();
        m_db = data::AbreConexaoExercicio(QStringLiteral("teste"));
        Geradores vazio;
        vazio.q5 = q5;
        TabelaLinhas b;
        vazio.q5.GeraQuadroA(vazio, m_db, b);
        QCOMPARE(b.quantidade(), 4);
        QCOMPARE(b.soma(QStringLiteral("VALOR1")) + b.soma(QStringLiteral("VALOR2")), 0.0);
        QCOMPARE(double(vazio.q5.ReceitaFundebPrevista), 0.0);
        QCOMPARE(double(vazio.q5.ReceitaFundebRealizada), 0.0);
    }

    // Transfers 8,214.13 + 8,336.45 + 8,263.65 and investment income 1,629.02 are exactly 26,443.25,
    // so MAGISTÉRIO is 18,510.275 and prints 18,510.28. Summed as doubles the total comes out
    // 26,443.250000000004 or 26,443.249999999996 depending on the order the rows are visited in.
    void magisterioSobreSomaExata_data()
    {
        QTest::addColumn<QList<double>>("transferencias");
        QTest::newRow("soma em dobro acima") << QList<double>{8214.13, 8336.45, 8263.65};
        QTest::newRow("soma em dobro abaixo") << QList<double>{8263.65, 8336.45, 8214.13};
    }
    void magisterioSobreSomaExata()
    {
        QFETCH(QList<double>, transferencias);
        double emDobro = 0;
        for (double t : transferencias)
            emDobro += t;
        QVERIFY(emDobro + 1629.02 != 26443.25); // the fixture does provoke the binary error
        const QStringList codigos = {QStringLiteral("1758011101"), QStringLiteral("1758011102"),
                                     QStringLiteral("1758011103")};
        for (int i = 0; i < codigos.size(); ++i)
            receita(m_db, codigos.at(i), transferencias.at(i), transferencias.at(i));
        receita(m_db, QStringLiteral("1321001101"), 1629.02, 1629.02);

        Geradores g;
        g.q5.periodo = periodo();
        TabelaLinhas a;
        g.q5.GeraQuadroA(g, m_db, a);
        QCOMPARE(ordem(a, 4).value(QStringLiteral("VALOR1")).toDouble(), 26443.25);
        QCOMPARE(ordem(a, 5).value(QStringLiteral("VALOR1")).toDouble(), 18510.28);
        QCOMPARE(ordem(a, 5).value(QStringLiteral("VALOR2")).toDouble(), 18510.28);
    }

    void ganhoOuPerda_data()
    {
        QTest::addColumn<QList<double>>("recebidos");
        QTest::addColumn<double>("retido"); // debit on the retention account
        QTest::addColumn<double>("diferenca");
        QTest::addColumn<QString>("resultado");
        QTest::newRow("ganho") << QList<double>{1000.00} << 800.00 << 200.00 << QStringLiteral("(GANHO)");
        // Retentions read negative: shown positive in rows 1 and 2, signed in row 3.
        QTest::newRow("perda") << QList<double>{1000.00} << 1200.00 << -200.00 << QStringLiteral("(PERDA)");
        QTest::newRow("zero") << QList<double>{500.00} << 500.00 << 0.0 << QStringLiteral("(PERDA)");
        // 0.10 + 0.20 sums to 0.30000000000000004: still no gain against 0.30 retained.
        QTest::newRow("zero com resíduo binário")
            << QList<double>{0.10, 0.20} << 0.30 << 0.0 << QStringLiteral("(PERDA)");
    }
    void ganhoOuPerda()
    {
        QFETCH(QList<double>, recebidos);
        QFETCH(double, retido);
        QFETCH(double, diferenca);
        QFETCH(QString, resultado);
        const QStringList codigos = {QStringLiteral("1758011101"), QStringLiteral("1718091101")};
        for (int i = 0; i < recebidos.size(); ++i)
            receita(m_db, codigos.at(i), 0, recebidos.at(i));
        retencao(m_db, retido);

        Geradores g;
        g.q5.periodo = periodo();
        TabelaLinhas b;
        g.q5.GeraQuadroB(g, m_db, b);
        QCOMPARE(b.quantidade(), 3);
        const QVariantMap r1 = ordem(b, 1);
        QCOMPARE(r1.value(QStringLiteral("VALOR2")).toDouble(), retido);
        const QVariantMap r2 = ordem(b, 2);
        double recebido = 0;
        for (double r : recebidos)
            recebido += r;
        QCOMPARE(r2.value(QStringLiteral("VALOR1")).toDouble(), ArredondaValor(2, recebido));
        QCOMPARE(r2.value(QStringLiteral("VALOR2")).toDouble(), retido);
        const QVariantMap r3 = ordem(b, 3);
        QVERIFY(r3.value(QStringLiteral("COLUNA1")).isNull());
        QVERIFY(r3.value(QStringLiteral("VALOR1")).isNull());
        QCOMPARE(r3.value(QStringLiteral("VALOR2")).toDouble(), diferenca);
        QCOMPARE(r3.value(QStringLiteral("COLUNA2")).toString(),
                 QStringLiteral("Recebido - Retido: ") + resultado);
    }

    void tabelaDespesas_data()
    {
        QTest::addColumn<double>("previsto");
        QTest::addColumn<double>("realizado");
        QTest::addColumn<bool>("reutiliza");
        QTest::newRow("receitas previstas e realizadas") << 10000.00 << 3000.00 << true;
        QTest::newRow("sem reaproveitar") << 10000.00 << 3000.00 << false;
        // Forecast but nothing received yet: only the budget shares can be computed.
        QTest::newRow("só previstas") << 10000.00 << 0.0 << true;
        QTest::newRow("sem receitas") << 0.0 << 0.0 << true;
    }
    void tabelaDespesas()
    {
        QFETCH(double, previsto);
        QFETCH(double, realizado);
        QFETCH(bool, reutiliza);
        receita(m_db, QStringLiteral("1758011101"), previsto, realizado);
        lancaDespesas();

        Geradores g;
        g.reutiliza = reutiliza;
        g.q5.periodo = periodo();
        TabelaLinhas a, c;
        g.q5.GeraQuadroA(g, m_db, a);
        g.q5.GeraQuadroC(g, m_db, c);

        // Row 1 executes 1,150.00 of teaching staff (1,000 + 100 + 50; element 91 stays out) and
        // 630.00 of the others (500 + 70 + 40 + 20); the budget is 4,000.00 staff + 2,000.00 other.
        struct Esperado
        {
            int ordem;
            QVariant dotacao;
            double executado;
        };
        const QList<Esperado> esperados = {
            {1, 6000.00, 1780.00},
            {2, 4000.00, 1150.00},
            {3, 2000.00, 630.00},
            {10, {}, 100.00},
            {11, {}, 50.00},
            {12, {}, 30.00},
            {20, {}, 70.00},
            {21, {}, 40.00},
            {22, {}, 20.00},
            // Net rows subtract the retirements and pensions only: rows 12 and 22 are shown, not
            // subtracted (1,780 - 260; 1,150 - 150; 630 - 110).
            {30, {}, 1520.00},
            {31, {}, 1000.00},
            {32, {}, 520.00},
        };
        QCOMPARE(c.quantidade(), esperados.size());
        for (int i = 0; i < esperados.size(); ++i) {
            const Esperado &e = esperados.at(i);
            QCOMPARE(c.valorEm(i, QStringLiteral("ORDEM")).toInt(), e.ordem); // in append order
            const QVariantMap r = ordem(c, e.ordem);
            const QByteArray onde = "ORDEM " + QByteArray::number(e.ordem);
            QCOMPARE(r.value(QStringLiteral("QUADRO")).toInt(), 5);
            QVERIFY2(r.value(QStringLiteral("DOTACAO")) == e.dotacao, onde);
            for (const QString &campo : kExecucao) {
                QVERIFY2(r.value(campo).toDouble() == e.executado, onde + ' ' + campo.toLatin1());
                const QVariant per = r.value(campo + QStringLiteral("_PER"));
                if (realizado == 0)
                    QVERIFY2(per.isNull(), onde);
                else
                    QVERIFY2(per.toDouble() == ArredondaValor(2, e.executado / realizado * 100), onde);
            }
            const QVariant dotacaoPer = r.value(QStringLiteral("DOTACAO_PER"));
            if (e.dotacao.isNull() || previsto == 0)
                QVERIFY2(dotacaoPer.isNull(), onde);
            else
                QVERIFY2(dotacaoPer.toDouble() == ArredondaValor(2, e.dotacao.toDouble() / previsto * 100),
                         onde);
        }
        const QVariantMap r12 = ordem(c, 12);
        QCOMPARE(r12.value(QStringLiteral("GRUPO")).toString(), QStringLiteral("DEDUÇÕES"));
        QCOMPARE(r12.value(QStringLiteral("SUBGRUPO")).toString(), QStringLiteral("MAGISTÉRIO"));
        QCOMPARE(r12.value(QStringLiteral("TITULO")).toString(),
                 QStringLiteral("(-) Outras Despesas com Inativos"));
        const QVariantMap r30 = ordem(c, 30);
        QCOMPARE(r30.value(QStringLiteral("GRUPO")).toString(), QStringLiteral("DESPESAS LÍQUIDAS"));
        QCOMPARE(r30.value(QStringLiteral("SUBGRUPO")), QVariant(QString())); // empty, not null
    }

    void semQuadroAAsPorcentagensFicamNulas()
    {
        // A caller running only the expense table (Quadro 6) before any receipts were computed.
        receita(m_db, QStringLiteral("1758011101"), 10000.00, 3000.00);
        lancaDespesas();
        Geradores g;
        g.q5.periodo = periodo();
        TabelaLinhas c;
        g.q5.GeraQuadroC(g, m_db, c);
        QCOMPARE(ordem(c, 1).value(QStringLiteral("PAGO")).toDouble(), 1780.00);
        for (int i = 0; i < c.quantidade(); ++i) {
            for (const char *campo : {"DOTACAO_PER", "EMPENHADO_PER", "LIQUIDADO_PER", "PAGO_PER"})
                QVERIFY(c.valorEm(i, QLatin1String(campo)).isNull());
        }
    }

    void complementoVaatAplicado_data()
    {
        QTest::addColumn<double>("vaat");
        QTest::newRow("com complemento") << 1000.00;
        // No complement received: amounts filled, shares null.
        QTest::newRow("sem complemento") << 0.0;
    }
    void complementoVaatAplicado()
    {
        QFETCH(double, vaat);
        if (vaat != 0)
            complementoVaat(m_db, vaat);
        // Capital expense on a typical sub-function: capital table only. Running costs on 365: the
        // education table only. The same on fund group 02 or a link code other than 002: neither.
        despesa(m_db, {"05", "261", "002", 361, "4.4.90.52.00", 0, 150.00});
        despesa(m_db, {"05", "260", "702", 365, "3.3.90.30.00", 0, 500.00});
        despesa(m_db, {"05", "261", "001", 365, "4.4.90.52.00", 0, 90.00});
        despesa(m_db, {"02", "261", "002", 365, "3.3.90.30.00", 0, 80.00});
        despesa(m_db, {"05", "262", "002", 365, "4.4.71.52.00", 0, 60.00});

        Geradores g;
        g.q5.periodo = periodo();
        QCOMPARE(double(g.q5.ARRECADADO_VAAT(g, m_db)), vaat);
        TabelaLinhas d, e;
        g.q5.GeraQuadroD(g, m_db, d);
        g.q5.GeraQuadroE(g, m_db, e);
        QCOMPARE(d.quantidade(), 1);
        QCOMPARE(e.quantidade(), 1);
        QCOMPARE(d.valorEm(0, QStringLiteral("TITULO")).toString(),
                 QStringLiteral("Complementação da União VAAT - Despesas de Capital"));
        QCOMPARE(e.valorEm(0, QStringLiteral("TITULO")).toString(),
                 QStringLiteral("Complementação da União VAAT"));
        for (const QString &campo : kExecucao) {
            QCOMPARE(d.valorEm(0, campo).toDouble(), 150.00);
            QCOMPARE(e.valorEm(0, campo).toDouble(), 500.00);
            const QVariant perD = d.valorEm(0, campo + QStringLiteral("_PER"));
            const QVariant perE = e.valorEm(0, campo + QStringLiteral("_PER"));
            QCOMPARE(perD.isNull(), vaat == 0);
            QCOMPARE(perE.isNull(), vaat == 0);
            if (vaat != 0) {
                QCOMPARE(perD.toDouble(), 15.00);
                QCOMPARE(perE.toDouble(), 50.00);
            }
        }
    }

    void reaproveitarNaoMudaNada()
    {
        receita(m_db, QStringLiteral("1758011101"), 10000.00, 3000.00);
        retencao(m_db, 1234.56);
        complementoVaat(m_db, 321.00);
        lancaDespesas();
        auto gera = [this](bool reutiliza, int &calculados) {
            Geradores g;
            g.reutiliza = reutiliza;
            g.q5.periodo = periodo(1000);
            TabelaLinhas a(QStringLiteral("cdsQ5A")), b(QStringLiteral("cdsQ5B")),
                c(QStringLiteral("cdsQ5C")), d(QStringLiteral("cdsQ5D")), e(QStringLiteral("cdsQ5E"));
            g.q5.GeraQuadroA(g, m_db, a);
            g.q5.GeraQuadroB(g, m_db, b);
            g.q5.GeraQuadroC(g, m_db, c);
            g.q5.GeraQuadroD(g, m_db, d);
            g.q5.GeraQuadroE(g, m_db, e);
            SaidaQuadro s;
            s.quadro = QStringLiteral("5");
            s.tabelas = {{a.nome(), &a}, {b.nome(), &b}, {c.nome(), &c}, {d.nome(), &d}, {e.nome(), &e}};
            s.valores.insert(QStringLiteral("PP_VAAT_ARRECADADO"), double(g.q5.ARRECADADO_VAAT(g, m_db)));
            calculados = g.calculados;
            return EscreveJson(s);
        };
        int comReuso = 0, literal = 0;
        const QByteArray reaproveitado = gera(true, comReuso);
        QCOMPARE(gera(false, literal), reaproveitado);
        // One print runs Quadro 2 twice, Quadro 1 once, Quadro 3 three times and the complement three
        // times (the label's included); with reuse, each once.
        QCOMPARE(literal, 9);
        QCOMPARE(comReuso, 4);
    }

    void moduloImprimeEValorDoRotulo()
    {
        complementoVaat(m_db, 1234567.891);
        receita(m_db, QStringLiteral("1758011101"), 0, 5000.00);
        m_db = QSqlDatabase();
        data::FechaConexao(QStringLiteral("teste"));

        auto m = ModuloQuadro::cria(QStringLiteral("5"));
        QVERIFY(ModuloQuadro::quadros().contains(QStringLiteral("5")));
        QVERIFY(m->valores().isEmpty()); // nothing before a print
        m->grUnidIndex = 1;              // R$ 1000: the label shows thousands like the rest of the report
        QVERIFY(m->imprime(QStringLiteral("01/01/2021"), QStringLiteral("31/01/2021"), QDate(2021, 1, 1),
                           QDate(2021, 1, 31)));
        QStringList nomes;
        for (const auto &[nome, t] : m->tabelas())
            nomes.append(nome);
        QCOMPARE(nomes,
                 (QStringList{QStringLiteral("cdsQ5A"), QStringLiteral("cdsQ5B"), QStringLiteral("cdsQ5C"),
                              QStringLiteral("cdsQ5D"), QStringLiteral("cdsQ5E")}));
        QCOMPARE(m->valores().value(QStringLiteral("PP_VAAT_ARRECADADO")).toDouble(), 1234.57);
        QCOMPARE(m->legendas().value(QStringLiteral("PP_VAAT_ARRECADADO")), QStringLiteral("1.234,57"));
        // A second print empties the tables first: the same rows, not twice as many.
        QVERIFY(m->imprime(QStringLiteral("01/01/2021"), QStringLiteral("31/01/2021"), QDate(2021, 1, 1),
                           QDate(2021, 1, 31)));
        QCOMPARE(m->tabelas().at(0).second->quantidade(), 4);
        QCOMPARE(m->tabelas().at(2).second->quantidade(), 12);
        QCOMPARE(m->tabelas().at(0).second->valorEm(0, QStringLiteral("VALOR2")).toDouble(), 5.00);
    }
};

QTEST_GUILESS_MAIN(TestQuadro5)
#include "test_quadro5.moc"
