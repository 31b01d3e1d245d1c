// Quadros 1 to 4 on small hand-made journals: each case is a handful of lines whose figures are
// worked out by hand in the comments.

#include "DiarioTeste.h"
#include "InstalacaoTeste.h"
#include "TEnsinoQ1.h"
#include "TEnsinoQ2.h"
#include "TEnsinoQ3.h"
#include "TEnsinoQ4.h"
#include "TabelaLinhas.h"

#include <QTest>

using namespace lumedra;
using namespace lumedra::statements;
using dataset::TabelaLinhas;
using teste::Lancamento;

namespace {

QDateTime dia(int mes, int d, int hora = 0)
{
    return QDateTime(QDate(2021, mes, d), QTime(hora, 0));
}

PeriodoQuadro periodo(int divisor, const QDate &fim = QDate(2021, 3, 31))
{
    PeriodoQuadro p;
    p.AnoExercicio = QStringLiteral("2021");
    p.DataInicialSQL = PeriodoQuadro::dataSQL(QDate(2021, 1, 1));
    p.DataFinalSQL = PeriodoQuadro::dataSQL(fim);
    p.DivisorUnidade = divisor;
    return p;
}

// The one row that passes the filter, as field -> value.
QVariantMap linha(TabelaLinhas &t, const QString &filtro)
{
    t.defineFiltro(filtro);
    QVariantMap m;
    // When the filter matches zero or several rows, the map holds only "__linhas" with that count,
    // so reading an expected field from it gives a null variant and the comparison fails instead
    // of quietly reading some other row.
    if (t.quantidade() == 1) {
        for (const auto &c : t.campos())
            m.insert(c.nome, t.valorEm(0, c.nome));
    } else {
        m.insert(QStringLiteral("__linhas"), t.quantidade());
    }
    // The filter is removed before returning, so the next lookup and the later ordem and
    // row-position checks see every row of the table again.
    t.removeFiltro();
    return m;
}

// Counts the rows a filter matches and, like linha, leaves the table unfiltered afterwards.
int conta(TabelaLinhas &t, const QString &filtro)
{
    t.defineFiltro(filtro);
    const int n = t.quantidade();
    t.removeFiltro();
    return n;
}

} // namespace

// Each test function builds its own database through novaBase and cleanup tears it down, so
// journal lines from one case never reach another.
class TestQuadrosBase : public QObject
{
    Q_OBJECT

    std::unique_ptr<teste::InstalacaoTeste> m_instalacao;
    QSqlDatabase m_db;

    // The held handle is emptied before the named connection is closed, so no copy of it outlives
    // the close; the new installation is built before the connection is opened because its
    // constructor writes the settings and creates the year's database file.
    void novaBase()
    {
        m_db = QSqlDatabase();
        data::FechaConexao(QStringLiteral("teste"));
        m_instalacao = std::make_unique<teste::InstalacaoTeste>();
        m_db = data::AbreConexaoExercicio(QStringLiteral("teste"));
    }

private slots:
    // QtTest calls this after every test function, in the same order as novaBase: handle first,
    // then the connection, then the installation.
    void cleanup()
    {
        m_db = QSqlDatabase();
        data::FechaConexao(QStringLiteral("teste"));
        m_instalacao.reset();
    }

    // One journal holds a case for each Quadro 1 column and cut-off; the generator runs once over
    // the whole first quarter with no scaling, and the checks read single rows, SEQ totals and the
    // final row order.
    void quadro1ColunasFormulasECortes()
    {
        novaBase();
        const QString imposto = QStringLiteral("1113031101");
        teste::lanca(m_db, {QStringLiteral("521110101"), 1000.00, 0, imposto});
        teste::lanca(m_db, {QStringLiteral("521210101"), 200.00, 0, imposto});
        teste::lanca(m_db, {QStringLiteral("621200000"), 0, 800.50, imposto});
        // The deduction account lies inside the realised accounts (62132%): subtracted again, it nets out.
        teste::lanca(m_db, {QStringLiteral("621320000"), 100.25, 0, imposto});
        // Midnight of the last day is inside the period; ten o'clock is not; entry type 33 never counts.
        teste::lanca(m_db, {QStringLiteral("621200000"), 0, 1.00, imposto, dia(3, 31)});
        // Neither the 999.00 nor the 5000.00 may reach ACUMULADO: if either counted, the 801.50
        // asserted below would not hold.
        teste::lanca(m_db, {QStringLiteral("621200000"), 0, 999.00, imposto, dia(3, 31, 10)});
        teste::lanca(m_db, {QStringLiteral("621200000"), 0, 5000.00, imposto, dia(2, 1), 33});
        // Line 41: realised by the exact codes only, forecasts and deduction by prefix.
        const QString longo = QStringLiteral("1728011199");
        teste::lanca(m_db, {QStringLiteral("521110101"), 500.00, 0, longo});
        teste::lanca(m_db, {QStringLiteral("621200000"), 0, 70.00, longo});
        teste::lanca(m_db, {QStringLiteral("621320000"), 0, 30.00, longo});
        // The eight-character code 17280111 is matched as a revenue of its own, not as a prefix of
        // 1728011199: its 2000.00 appears only in its own row.
        teste::lanca(m_db, {QStringLiteral("621200000"), 0, 2000.00, QStringLiteral("17280111")});
        // A deduction of a code that no earlier filter found makes its own row with its own amount.
        teste::lanca(m_db, {QStringLiteral("621320000"), 0, 12.00, QStringLiteral("1728012177")});
        // The same federal code in part A and in part B gives two rows.
        teste::lanca(m_db, {QStringLiteral("621200000"), 0, 1500.00, QStringLiteral("1718011101")});
        // Both lines carry revenue 1718011101, yet the 1500.00 lands in QUADRO 1 SEQ 32 and the
        // 300.00 in QUADRO 2 SEQ 63, as checked below.
        teste::lanca(m_db, {QStringLiteral("621310100"), 0, 300.00, QStringLiteral("1718011101")});

        TabelaLinhas q1;
        TEnsinoQ1 g;
        g.periodo = periodo(1);
        // The generator sets the column set of q1; the checks only read fields by name.
        g.GeraQuadro(m_db, q1);

        // Rows sort by QUADRO, then SEQ, then RECEITA; the first-row and last-row checks at the
        // end depend on this order.
        QCOMPARE(q1.ordem(), QStringLiteral("QUADRO;SEQ;RECEITA"));
        const QVariantMap imp = linha(q1, QStringLiteral("SEQ = 4 AND RECEITA = '1113031101'"));
        QCOMPARE(imp.value(QStringLiteral("PREV_INICIAL")).toDouble(), 1000.00);
        QCOMPARE(imp.value(QStringLiteral("PREV_ATUAL")).toDouble(), 1200.00); // 521% holds 5211% too
        QCOMPARE(imp.value(QStringLiteral("ACUMULADO")).toDouble(), 801.50);   // 800.50 + 1.00
        // TITULO is the code indented by eleven spaces and followed by " - "; in this fresh base
        // the text after the dash is empty.
        QCOMPARE(imp.value(QStringLiteral("TITULO")).toString(), QStringLiteral("           1113031101 - "));

        const QVariantMap lng = linha(q1, QStringLiteral("SEQ = 41 AND RECEITA = '1728011199'"));
        QCOMPARE(lng.value(QStringLiteral("PREV_INICIAL")).toDouble(), 500.00);
        QCOMPARE(lng.value(QStringLiteral("ACUMULADO")).toDouble(), -30.00); // 0 realised − 30 deducted
        QCOMPARE(linha(q1, QStringLiteral("SEQ = 41 AND RECEITA = '17280111'"))
                     .value(QStringLiteral("ACUMULADO"))
                     .toDouble(),
                 2000.00);
        // 1728012177 has only a deduction credit, yet its row shows the 12.00 as a positive
        // ACUMULADO and a PREV_INICIAL of 0.0 rather than null.
        const QVariantMap ded = linha(q1, QStringLiteral("SEQ = 41 AND RECEITA = '1728012177'"));
        QCOMPARE(ded.value(QStringLiteral("PREV_INICIAL")).toDouble(), 0.0);
        QCOMPARE(ded.value(QStringLiteral("ACUMULADO")).toDouble(), 12.00);

        QCOMPARE(linha(q1, QStringLiteral("QUADRO = 1 AND SEQ = 32"))
                     .value(QStringLiteral("ACUMULADO"))
                     .toDouble(),
                 1500.00);
        QCOMPARE(linha(q1, QStringLiteral("QUADRO = 2 AND SEQ = 63"))
                     .value(QStringLiteral("ACUMULADO"))
                     .toDouble(),
                 300.00);

        // Totals: formulas over the rows of a SEQ; the two headings stay null.
        QCOMPARE(linha(q1, QStringLiteral("SEQ = 3")).value(QStringLiteral("ACUMULADO")).toDouble(), 801.50);
        // SEQ 40 sums the three line-41 rows: −30.00 + 2000.00 + 12.00 = 1982.00.
        QCOMPARE(linha(q1, QStringLiteral("SEQ = 40")).value(QStringLiteral("ACUMULADO")).toDouble(),
                 1982.00);
        // SEQ 30 adds the 1500.00 of SEQ 32 to SEQ 40: 1982.00 + 1500.00 = 3482.00.
        QCOMPARE(linha(q1, QStringLiteral("SEQ = 30")).value(QStringLiteral("ACUMULADO")).toDouble(),
                 3482.00);
        // SEQ 50 adds SEQ 3 to SEQ 30: 3482.00 + 801.50 = 4283.50; its PREV_INICIAL is 1000.00 +
        // 500.00 = 1500.00.
        QCOMPARE(linha(q1, QStringLiteral("SEQ = 50")).value(QStringLiteral("ACUMULADO")).toDouble(),
                 4283.50);
        QCOMPARE(linha(q1, QStringLiteral("SEQ = 50")).value(QStringLiteral("PREV_INICIAL")).toDouble(),
                 1500.00);
        // SEQ 10 has no journal lines beneath it and still reports 0.0, unlike the headings, which
        // stay null.
        QCOMPARE(linha(q1, QStringLiteral("SEQ = 10")).value(QStringLiteral("ACUMULADO")).toDouble(), 0.0);
        for (const char *seq : {"1", "60"}) {
            const QVariantMap titulo = linha(q1, QStringLiteral("SEQ = ") + QLatin1String(seq));
            QVERIFY(titulo.value(QStringLiteral("PREV_INICIAL")).isNull());
            QVERIFY(titulo.value(QStringLiteral("ACUMULADO")).isNull());
            QVERIFY(titulo.value(QStringLiteral("RECEITA")).isNull());
        }
        // Readers see part A, then part B, each in SEQ order; line 71 had no journal lines, so the
        // last row is the heading of line 70.
        QCOMPARE(q1.valorEm(0, QStringLiteral("SEQ")).toInt(), 1);
        QCOMPARE(q1.valorEm(q1.quantidade() - 1, QStringLiteral("SEQ")).toInt(), 70);
    }

    // With DivisorUnidade 1000 each row is divided, then rounded to cents: 1234.56 becomes
    // 1.23456, shown as 1.23; 1235.00 becomes 1.235, shown as 1.24.
    void quadro1DivideAntesDeArredondar()
    {
        novaBase();
        teste::lanca(m_db, {QStringLiteral("621200000"), 0, 1234.56, QStringLiteral("1113034101")});
        teste::lanca(m_db, {QStringLiteral("621200000"), 0, 1235.00, QStringLiteral("1118011101")});
        TabelaLinhas q1;
        TEnsinoQ1 g;
        g.periodo = periodo(1000);
        g.GeraQuadro(m_db, q1);
        QCOMPARE(
            linha(q1, QStringLiteral("RECEITA = '1113034101'")).value(QStringLiteral("ACUMULADO")).toDouble(),
            1.23);
        QCOMPARE(
            linha(q1, QStringLiteral("RECEITA = '1118011101'")).value(QStringLiteral("ACUMULADO")).toDouble(),
            1.24);
        // The total sums the rounded rows: 2.47, not round(2.46956).
        QCOMPARE(linha(q1, QStringLiteral("SEQ = 3")).value(QStringLiteral("ACUMULADO")).toDouble(), 2.47);
    }

    // Two categories share fund group 02, link 200/001 and revenue 1718051101 with one forecast
    // line each; the realised amounts come only from the category-less received lines and the VAAT
    // deduction.
    void quadro2CategoriasERecebimento()
    {
        novaBase();
        teste::executa(m_db, QStringLiteral("INSERT INTO TABCATEC (CATEC, NOME) VALUES ('A', 'Cat A')"));
        teste::executa(m_db, QStringLiteral("INSERT INTO TABCATEC (CATEC, NOME) VALUES ('B', 'Cat B')"));
        Lancamento base{QStringLiteral("521110101"), 100.00, 0, QStringLiteral("1718051101")};
        base.fongrupo = QStringLiteral("02");
        base.vingrupo = QStringLiteral("200");
        base.vincodigo = QStringLiteral("001");
        base.cdcatec = QStringLiteral("A");
        teste::lanca(m_db, base);
        Lancamento b = base;
        b.debito = 200.00;
        b.cdcatec = QStringLiteral("B");
        teste::lanca(m_db, b);
        // Received without a category: found by fund group, link and revenue, so it lands in the first row.
        Lancamento recebido = base;
        recebido.balco = QStringLiteral("621200000");
        recebido.debito = 0;
        recebido.credito = 250.00;
        recebido.cdcatec = QVariant();
        teste::lanca(m_db, recebido);
        // Link code 000 never counts as received in line 1.
        Lancamento semCodigo = recebido;
        semCodigo.vincodigo = QStringLiteral("000");
        semCodigo.credito = 77.00;
        teste::lanca(m_db, semCodigo);
        // The VAAT complement is read from the deduction accounts, credits minus debits.
        Lancamento vaat{QStringLiteral("621390000"), 0, 45.10, QStringLiteral("1718091101")};
        vaat.fongrupo = QStringLiteral("05");
        vaat.vingrupo = QStringLiteral("261");
        vaat.vincodigo = QStringLiteral("002");
        teste::lanca(m_db, vaat);

        TabelaLinhas q2, fundeb;
        TEnsinoQ2 g;
        g.periodo = periodo(1);
        // GeraQuadro takes the variant text "O"; GeraQuadro2 fills a separate table, fundeb, whose
        // two rows are read below.
        g.GeraQuadro(m_db, q2, QStringLiteral("O"));
        g.GeraQuadro2(m_db, fundeb);

        // Each category gets its own SEQ 1 row, including B, whose ACUMULADO stays 0.0.
        QCOMPARE(conta(q2, QStringLiteral("SEQ = 1")), 2);
        const QVariantMap a = linha(q2, QStringLiteral("SEQ = 1 AND CATEC = 'A'"));
        QCOMPARE(a.value(QStringLiteral("PREV_INICIAL")).toDouble(), 100.00);
        QCOMPARE(a.value(QStringLiteral("PREV_ATUAL")).toDouble(), 100.00);
        // The 250.00 is the received line alone; the 77.00 with link code 000 is left out.
        QCOMPARE(a.value(QStringLiteral("ACUMULADO")).toDouble(), 250.00);
        QCOMPARE(a.value(QStringLiteral("TITULO")).toString(), QStringLiteral("TRANSFERÊNCIAS"));
        // No FONGRUPO register row: the description is an empty text, not null.
        QCOMPARE(a.value(QStringLiteral("FONGRUPODESC")), QVariant(QString()));
        QCOMPARE(linha(q2, QStringLiteral("SEQ = 1 AND CATEC = 'B'"))
                     .value(QStringLiteral("ACUMULADO"))
                     .toDouble(),
                 0.0);

        QCOMPARE(fundeb.quantidade(), 2); // always both rows
        // No journal line feeds SEQ 22, yet its row is present with 0.0.
        QCOMPARE(linha(fundeb, QStringLiteral("SEQ = 22")).value(QStringLiteral("ACUMULADO")).toDouble(),
                 0.0);
        QCOMPARE(linha(fundeb, QStringLiteral("SEQ = 23")).value(QStringLiteral("ACUMULADO")).toDouble(),
                 45.10);
        QCOMPARE(linha(fundeb, QStringLiteral("SEQ = 23")).value(QStringLiteral("TITULO")).toString(),
                 QStringLiteral("Complementação da União VAAT"));
    }

    void quadro3CondicaoExtra_data()
    {
        QTest::addColumn<QString>("variante");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<double>("empenhado");
        // "3" keeps every expense; any other text leaves out lines without a modality (no
        // allocation record) and category 3.3.90.47.12.
        QTest::newRow("impresso") << QStringLiteral("3") << 3 << 175.00;
        // Expected totals: "3" gives three rows of 100.00 + 40.00 + 35.00 = 175.00; the other
        // variant keeps only the 100.00 line, which has ficha 1 in DESDIS and a category other
        // than 3.3.90.47.12.
        QTest::newRow("para outros quadros") << QString() << 1 << 100.00;
    }
    // All four payments go to function 12 and subfunction 361; the 9999.00 line of entry type 34
    // appears in neither expected total. PAGO is asserted against the same figure as EMPENHADO.
    void quadro3CondicaoExtra()
    {
        QFETCH(QString, variante);
        QFETCH(int, linhas);
        QFETCH(double, empenhado);
        novaBase();
        // This DESDIS row gives ficha 1 modality 90; semFicha has no ficha and so no such record.
        teste::executa(
            m_db, QStringLiteral(
                      "INSERT INTO DESDIS (FICHA, FUNCAO, SUBFUNCAO, MODALIDADE) VALUES (1, 12, 361, 90)"));
        Lancamento pago{QStringLiteral("622130400"), 0, 100.00};
        pago.cdfuncao = 12;
        pago.cdsubfuncao = 361;
        pago.fongrupo = QStringLiteral("01");
        pago.vingrupo = QStringLiteral("200");
        pago.vincodigo = QStringLiteral("001");
        pago.cdcatec = QStringLiteral("3.1.90.11.00");
        pago.ficha = 1;
        teste::lanca(m_db, pago);
        Lancamento semFicha = pago;
        semFicha.ficha = QVariant();
        semFicha.credito = 40.00;
        semFicha.cdcatec = QStringLiteral("3.3.90.30.00");
        teste::lanca(m_db, semFicha);
        Lancamento excluida = pago;
        excluida.credito = 35.00;
        excluida.cdcatec = QStringLiteral("3.3.90.47.12");
        teste::lanca(m_db, excluida);
        Lancamento tipo34 = pago;
        tipo34.ie = 34;
        tipo34.credito = 9999.00;
        teste::lanca(m_db, tipo34);

        TabelaLinhas q3;
        TEnsinoQ3 g;
        g.periodo = periodo(1);
        g.GeraQuadro(m_db, q3, variante);
        QCOMPARE(q3.quantidade(), linhas);
        QCOMPARE(q3.soma(QStringLiteral("EMPENHADO")), empenhado);
        QCOMPARE(q3.soma(QStringLiteral("PAGO")), empenhado);
        QCOMPARE(q3.soma(QStringLiteral("INICIAL")), 0.0); // paid but not appropriated: its own row
        const QVariantMap r = linha(q3, QStringLiteral("CATEC = '3.1.90.11.00'"));
        // FUNCAO and SUBFUNCAO come back as text, though they were posted as integers.
        QCOMPARE(r.value(QStringLiteral("FUNCAO")).toString(), QStringLiteral("12"));
        QCOMPARE(r.value(QStringLiteral("SUBFUNCAO")).toString(), QStringLiteral("361"));
        QCOMPARE(r.value(QStringLiteral("QUADRO")).toInt(), 1);
    }

    // Quadro 4 runs in thousands (divisor 1000) over bank lines of two accounts and source lines
    // of fund group 91.
    void quadro4SaldosSinaisEExclusoes()
    {
        novaBase();
        // Every journal line below uses ug 1; the SEQ 7 row reports this company's name in
        // NOMEEMPRESA.
        teste::executa(
            m_db,
            QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, ADM) VALUES (1, 'PREFEITURA', 'D')"));
        teste::executa(
            m_db, QStringLiteral("INSERT INTO DESCON (CONTA, BANCO, AGENCIA, RECUR, VINGRUPO, VINCODIGO) "
                                 "VALUES ('C1', '001', '0001', 'EDUCACAO', '200', '001')"));
        teste::executa(
            m_db, QStringLiteral("INSERT INTO DESCON (CONTA, BANCO, AGENCIA, RECUR, VINGRUPO, VINCODIGO) "
                                 "VALUES ('C2', '001', '0001', 'MERENDA', '200', '003')"));
        // Builds a bank-account journal line on one DESCON account, with ug 1 and the given entry
        // type.
        auto banco = [](const char *conta, double d, double c, int ie) {
            Lancamento l{QStringLiteral("111110200"), d, c};
            l.conta = QLatin1String(conta);
            l.ug = 1;
            l.ie = ie;
            return l;
        };
        // Opening 0.40 shows as 0.00 in thousands, but its mark comes from the unconverted value: D.
        teste::lanca(m_db, banco("C1", 0.40, 0, 1));
        // C1 works out to entries 5000.00 → 5.00, exits 2000.00 → 2.00 and balance 0.40 + 5000.00
        // − 2000.00 = 3000.40 → 3.00.
        teste::lanca(m_db, banco("C1", 5000.00, 0, 10));
        teste::lanca(m_db, banco("C1", 0, 2000.00, 10));
        teste::lanca(m_db, banco("C1", 7777.00, 0, 33)); // entry types stop at 32
        // Link group 200 with code 003 is left out of the banks line.
        teste::lanca(m_db, banco("C2", 9000.00, 0, 10));
        // Line 7: balance debits − credits, entries credits, exits debits.
        auto fonte = [](double d, double c, int ie) {
            Lancamento l{QStringLiteral("821110200"), d, c};
            l.fongrupo = QStringLiteral("91");
            l.vingrupo = QStringLiteral("200");
            l.vincodigo = QStringLiteral("001");
            l.ug = 1;
            l.ie = ie;
            return l;
        };
        // Entry type 1 gives SALDO_ANT 100000.00 → 100.00; the type 5 credit 30000.00 gives
        // ENTRADAS 30.00 and the type 5 debit 10000.00 gives SAIDAS 10.00; SALDO = 100.00 + 30.00
        // − 10.00 = 120.00.
        teste::lanca(m_db, fonte(100000.00, 0, 1));
        teste::lanca(m_db, fonte(0, 30000.00, 5));
        teste::lanca(m_db, fonte(10000.00, 0, 5));

        TabelaLinhas q4;
        TEnsinoQ4 g;
        g.periodo = periodo(1000);
        g.GeraQuadro(m_db, q4);

        // C2 (link 200/003) is left out, so the banks line has only C1.
        QCOMPARE(conta(q4, QStringLiteral("SEQ = 2")), 1);
        const QVariantMap c1 = linha(q4, QStringLiteral("SEQ = 2"));
        QCOMPARE(c1.value(QStringLiteral("CONTA")).toString(), QStringLiteral("C1"));
        QCOMPARE(c1.value(QStringLiteral("SALDO_ANT")).toDouble(), 0.0);
        QCOMPARE(c1.value(QStringLiteral("TIPOANT")).toString(), QStringLiteral("D"));
        QCOMPARE(c1.value(QStringLiteral("ENTRADAS")).toDouble(), 5.00);
        QCOMPARE(c1.value(QStringLiteral("SAIDAS")).toDouble(), 2.00);
        QCOMPARE(c1.value(QStringLiteral("SALDO")).toDouble(), 3.00);
        QCOMPARE(c1.value(QStringLiteral("TIPO")).toString(), QStringLiteral("D"));
        QCOMPARE(c1.value(QStringLiteral("GRUPO")).toString(), QStringLiteral("DISPONIBILIDADES"));
        QCOMPARE(c1.value(QStringLiteral("TITULO")).toString(), QStringLiteral("BANCOS"));
        QCOMPARE(c1.value(QStringLiteral("VINGRUPO")).toString(),
                 QStringLiteral("200")); // from the bank account
        // Bank rows take their link group from DESCON but carry no fund group.
        QVERIFY(c1.value(QStringLiteral("FONGRUPO")).isNull());

        const QVariantMap l7 = linha(q4, QStringLiteral("SEQ = 7"));
        QCOMPARE(l7.value(QStringLiteral("SALDO_ANT")).toDouble(), 100.00);
        QCOMPARE(l7.value(QStringLiteral("ENTRADAS")).toDouble(), 30.00);
        QCOMPARE(l7.value(QStringLiteral("SAIDAS")).toDouble(), 10.00);
        QCOMPARE(l7.value(QStringLiteral("SALDO")).toDouble(), 120.00);
        QCOMPARE(l7.value(QStringLiteral("FONGRUPO")).toString(), QStringLiteral("91"));
        QCOMPARE(l7.value(QStringLiteral("NOMEEMPRESA")).toString(), QStringLiteral("PREFEITURA"));
        // Rows sort by UG and ADM before SEQ, then by the grouping fields.
        QCOMPARE(q4.ordem(), QStringLiteral("UG;ADM;SEQ;FONGRUPO;GRUPO;TITULO;VINGRUPO;VINCODIGO"));
    }
};

// Runs under a QCoreApplication; no widgets are needed.
QTEST_GUILESS_MAIN(TestQuadrosBase)
#include "test_quadros_base.moc"
