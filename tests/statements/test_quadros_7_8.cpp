// Quadros 7 and 8 on small hand-made journals: both re-run other statements through the run's
// generator units and pick their rows, so each case states the few lines those statements read.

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

Lancamento comVinculo(const QString &balco, double debito, double credito, const char *fonte,
                      const char *grupo, const char *codigo, const QString &codre = {})
{
    Lancamento l{balco, debito, credito, codre};
    l.fongrupo = fonte ? QVariant(QLatin1String(fonte)) : QVariant();
    l.vingrupo = QLatin1String(grupo);
    l.vincodigo = QLatin1String(codigo);
    return l;
}

const QDateTime kAbril(QDate(2021, 4, 5), QTime(0, 0));

} // namespace

class TestQuadros78 : public QObject
{
    Q_OBJECT

    std::unique_ptr<teste::InstalacaoTeste> m_instalacao;
    QSqlDatabase m_db;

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

    void quadro7MesclaPorFonteEVinculo_data()
    {
        QTest::addColumn<int>("divisor");
        QTest::addColumn<bool>("reutiliza");
        QTest::newRow("R$ 1") << 1 << true;
        // Amounts come already divided from the other statements and are not divided again.
        QTest::newRow("R$ 1000") << 1000 << true;
        // Every base statement run anew gives the same rows.
        QTest::newRow("R$ 1, sem reaproveitar") << 1 << false;
    }
    void quadro7MesclaPorFonteEVinculo()
    {
        QFETCH(int, divisor);
        QFETCH(bool, reutiliza);
        teste::executa(m_db,
                       QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES "
                                      "('200', '001', 'MERENDA')"));
        teste::executa(m_db,
                       QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, ADM) VALUES (1, 'P', 'D')"));
        teste::executa(m_db,
                       QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, ADM) VALUES (2, 'A', 'I')"));
        const QString receita = QStringLiteral("1718051101");
        const QString recebida = QStringLiteral("621200000");

        // Received (Quadro 2, line 1): two revenue codes of one fund group and link give two rows.
        teste::lanca(m_db, comVinculo(recebida, 0, 250.00, "02", "200", "001", receita));
        teste::lanca(m_db, comVinculo(recebida, 0, 100.00, "02", "200", "001", QStringLiteral("1718051102")));
        teste::lanca(m_db, comVinculo(recebida, 0, 40.00, "05", "201", "002", receita));
        // Forecast-only rows of Quadro 2 outside the links (group 263, code 000) never enter.
        teste::lanca(m_db, comVinculo(QStringLiteral("521110101"), 60.00, 0, "02", "263", "001", receita));
        teste::lanca(m_db, comVinculo(QStringLiteral("521110101"), 70.00, 0, "02", "200", "000", receita));

        // Earlier balance (Quadro 4, line 7): two entities, one fund group and link: one row.
        for (int ug : {1, 2}) {
            Lancamento l =
                comVinculo(QStringLiteral("821110200"), ug == 1 ? 1000.00 : 500.00, 0, "92", "200", "001");
            l.ug = ug;
            l.ie = 1;
            teste::lanca(m_db, l);
        }
        // Group 270 is not among the balance groups.
        Lancamento fora = comVinculo(QStringLiteral("821110200"), 300.00, 0, "92", "270", "001");
        fora.ug = 1;
        fora.ie = 1;
        teste::lanca(m_db, fora);

        // Execution (Quadro 3 for other statements): two categories of row A's fund group and link.
        teste::executa(
            m_db, QStringLiteral(
                      "INSERT INTO DESDIS (FICHA, FUNCAO, SUBFUNCAO, MODALIDADE) VALUES (1, 12, 361, 90)"));
        auto despesa = [](const char *balco, double valor, const char *fonte, const char *grupo,
                          const char *codigo, const char *categoria) {
            Lancamento l = comVinculo(QLatin1String(balco), 0, valor, fonte, grupo, codigo);
            l.cdfuncao = 12;
            l.cdsubfuncao = 361;
            l.cdcatec = QLatin1String(categoria);
            l.ficha = 1;
            return l;
        };
        teste::lanca(m_db, despesa("622130100", 50.10, "02", "200", "001", "3.1.90.11.00")); // committed only
        teste::lanca(m_db, despesa("622130400", 30.20, "02", "200", "001", "3.3.90.30.00")); // all three
        // Left out: category 3.3.90.47.12 (the variant for other statements) and fund group 01.
        teste::lanca(m_db, despesa("622130400", 35.00, "02", "200", "001", "3.3.90.47.12"));
        teste::lanca(m_db, despesa("622130400", 45.00, "01", "200", "001", "3.1.90.11.00"));
        // No received row for this link: the expense starts a row.
        teste::lanca(m_db, despesa("622130400", 12.34, "05", "220", "009", "3.1.90.11.00"));

        // Available (Quadro 4, both sections): line 6 joins row A; a bank account has no fund group.
        Lancamento exercicio = comVinculo(QStringLiteral("821110100"), 0, 900.00, "02", "200", "001");
        exercicio.ug = 1;
        exercicio.ie = 1;
        teste::lanca(m_db, exercicio);
        teste::executa(
            m_db, QStringLiteral("INSERT INTO DESCON (CONTA, BANCO, AGENCIA, RECUR, VINGRUPO, VINCODIGO) "
                                 "VALUES ('C1', '001', '0001', 'EDUCACAO', '200', '001')"));
        Lancamento banco{QStringLiteral("111110200"), 700.00, 0};
        banco.conta = QStringLiteral("C1");
        banco.ug = 1;
        teste::lanca(m_db, banco);

        Geradores unidades;
        unidades.reutiliza = reutiliza;
        unidades.q7.periodo = periodo(divisor);
        TabelaLinhas q7;
        unidades.q7.GeraQuadro(unidades, m_db, q7);
        // Quadros 2, 4, 3 and 4 again: with reuse the second Quadro 4 is handed out as a copy.
        QCOMPARE(unidades.calculados, reutiliza ? 3 : 4);
        QCOMPARE(unidades.reaproveitados, reutiliza ? 1 : 0);

        struct Esperada
        {
            const char *fonte, *grupo, *codigo;
            double arrecadado, saldoAnt, empenhado, liquidado, pago, disponivel; // in R$ 1
        };
        // In appended order; steps 2 to 4 add to the first row of a fund group and link (row A),
        // never to the second received row of the same link.
        const Esperada esperadas[] = {
            {"02", "200", "001", 250.00, 0, 80.30, 30.20, 30.20, 900.00},
            {"02", "200", "001", 100.00, 0, 0, 0, 0, 0},
            {"05", "201", "002", 40.00, 0, 0, 0, 0, 0},
            {"92", "200", "001", 0, 1500.00, 0, 0, 0, 1500.00},
            {"05", "220", "009", 0, 0, 12.34, 12.34, 12.34, 0},
            {"", "200", "001", 0, 0, 0, 0, 0, 700.00},
        };
        // In thousands each source row is rounded on its own: 50.10 -> 0.05 and 30.20 -> 0.03.
        const Esperada milhares[] = {
            {"02", "200", "001", 0.25, 0, 0.08, 0.03, 0.03, 0.90},
            {"02", "200", "001", 0.10, 0, 0, 0, 0, 0},
            {"05", "201", "002", 0.04, 0, 0, 0, 0, 0},
            {"92", "200", "001", 0, 1.50, 0, 0, 0, 1.50},
            {"05", "220", "009", 0, 0, 0.01, 0.01, 0.01, 0},
            {"", "200", "001", 0, 0, 0, 0, 0, 0.70},
        };
        const Esperada *tabela = divisor == 1 ? esperadas : milhares;

        QCOMPARE(q7.quantidade(), 6);
        QVERIFY(q7.ordem().isEmpty());
        for (int i = 0; i < 6; ++i) {
            const Esperada &e = tabela[i];
            QVERIFY(q7.vaiPara(i));
            QCOMPARE(q7.valor(QStringLiteral("QUADRO")).toInt(), 0);
            QCOMPARE(q7.valor(QStringLiteral("SEQ")).toInt(), 1);
            QCOMPARE(q7.texto(QStringLiteral("TITULO")), QStringLiteral("APLICAÇÃO"));
            QCOMPARE(q7.texto(QStringLiteral("FONGRUPO")), QString::fromLatin1(e.fonte));
            QCOMPARE(q7.texto(QStringLiteral("VINGRUPO")), QString::fromLatin1(e.grupo));
            QCOMPARE(q7.texto(QStringLiteral("VINCODIGO")), QString::fromLatin1(e.codigo));
            const double valores[] = {e.arrecadado, e.saldoAnt, e.empenhado,
                                      e.liquidado,  e.pago,     e.disponivel};
            const char *campos[] = {"ARRECADADO", "SALDO_ANT", "EMPENHADO",
                                    "LIQUIDADO",  "PAGO",      "DISPONIVEL"};
            for (int c = 0; c < 6; ++c) {
                QVERIFY2(!q7.ehNulo(QLatin1String(campos[c])), campos[c]);
                // Exact: every amount written is rounded to cents.
                if (q7.valorReal(QLatin1String(campos[c])) != valores[c])
                    QFAIL(qPrintable(QStringLiteral("linha %1, %2: %3 em vez de %4")
                                         .arg(i)
                                         .arg(QLatin1String(campos[c]))
                                         .arg(q7.valorReal(QLatin1String(campos[c])), 0, 'g', 17)
                                         .arg(valores[c])));
            }
        }
        // Descriptions come from the source row as they are.
        QVERIFY(q7.vaiPara(0));
        QCOMPARE(q7.texto(QStringLiteral("VINCODIGONOME")), QStringLiteral("MERENDA"));
    }

    void quadro8Percentual_data()
    {
        QTest::addColumn<double>("receita");
        QTest::addColumn<double>("repasses");
        QTest::addColumn<int>("divisor");
        QTest::addColumn<QStringList>("valores"); // rows 1 to 3
        QTest::addColumn<bool>("atendeu");

        QTest::newRow("exatamente 25")
            << 1000.00 << 250.00 << 1 << QStringList{u"1.000,00"_s, u"250,00"_s, u"25,00 %"_s} << true;
        // 24.999 rounds to 25.00 before the comparison; 24.994 rounds to 24.99.
        QTest::newRow("24,999 arredonda para 25")
            << 1000.00 << 249.99 << 1 << QStringList{u"1.000,00"_s, u"249,99"_s, u"25,00 %"_s} << true;
        QTest::newRow("24,994 não alcança")
            << 1000.00 << 249.94 << 1 << QStringList{u"1.000,00"_s, u"249,94"_s, u"24,99 %"_s} << false;
        QTest::newRow("sem depósitos")
            << 1000.00 << 0.0 << 1 << QStringList{u"1.000,00"_s, u"0,00"_s, u"0,00 %"_s} << false;
        // A zero revenue never divides.
        QTest::newRow("receita zero")
            << 0.0 << 100.00 << 1 << QStringList{u"0,00"_s, u"100,00"_s, u"0,00 %"_s} << false;
        // In thousands: revenue 1,234.57 (rounded), transfers 308.64197 unrounded in the division.
        QTest::newRow("em milhares") << 1234567.89 << 308641.97 << 1000
                                     << QStringList{u"1.234,57"_s, u"308,64"_s, u"25,00 %"_s} << true;
        QTest::newRow("mesmo caso em reais")
            << 1234567.89 << 308641.97 << 1 << QStringList{u"1.234.567,89"_s, u"308.641,97"_s, u"25,00 %"_s}
            << true;
    }
    void quadro8Percentual()
    {
        QFETCH(double, receita);
        QFETCH(double, repasses);
        QFETCH(int, divisor);
        QFETCH(QStringList, valores);
        QFETCH(bool, atendeu);

        // Revenue: a tax credited in the period reaches Quadro 1's "TOTAL DE RECEITAS"; April's does not.
        const QString imposto = QStringLiteral("1113031101");
        if (receita != 0)
            teste::lanca(m_db, {QStringLiteral("621200000"), 0, receita, imposto});
        teste::lanca(m_db, {QStringLiteral("621200000"), 0, 5000.00, imposto, kAbril});

        // Transfers: debits into bank accounts linked to group 2, by the account record first.
        teste::executa(
            m_db, QStringLiteral("INSERT INTO DESCON (CONTA, BANCO, AGENCIA, RECUR, VINGRUPO, VINCODIGO) "
                                 "VALUES ('C1', '001', '0001', 'EDUCACAO', '200', '001')"));
        teste::executa(
            m_db, QStringLiteral("INSERT INTO DESCON (CONTA, BANCO, AGENCIA, RECUR, VINGRUPO, VINCODIGO) "
                                 "VALUES ('C9', '001', '0001', 'GERAL', '100', '001')"));
        auto deposito = [](const char *balco, double valor, const char *conta, const char *grupo) {
            Lancamento l{QLatin1String(balco), valor, 0};
            l.conta = conta ? QVariant(QLatin1String(conta)) : QVariant();
            l.vingrupo = grupo ? QVariant(QLatin1String(grupo)) : QVariant();
            return l;
        };
        if (repasses >= 10) {
            teste::lanca(m_db, deposito("111110200", repasses - 10.00, "C1", nullptr));
            // No account record: the journal line's own link counts.
            teste::lanca(m_db, deposito("111110601", 10.00, nullptr, "210"));
        } else if (repasses != 0) {
            teste::lanca(m_db, deposito("111110200", repasses, "C1", nullptr));
        }
        // Never counted: the account record's link (group 1) wins over the line's; cash; an
        // opening entry (type 3); a deposit after the period.
        teste::lanca(m_db, deposito("111110200", 7001.00, "C9", "200"));
        teste::lanca(m_db, deposito("111110100", 7002.00, nullptr, "200"));
        Lancamento abertura = deposito("111110200", 7003.00, "C1", nullptr);
        abertura.ie = 3;
        teste::lanca(m_db, abertura);
        Lancamento depois = deposito("111110200", 7004.00, "C1", nullptr);
        depois.data = kAbril;
        teste::lanca(m_db, depois);

        Geradores unidades;
        unidades.q8.periodo = periodo(divisor);
        TabelaLinhas q8;
        unidades.q8.GeraQuadro(unidades, m_db, q8);

        QCOMPARE(q8.quantidade(), 4);
        const char *titulos[] = {"Valor da Receita Arrecadada", "VALOR DOS REPASSES",
                                 "PERCENTUAL DE REPASSE"};
        const int seqs[] = {1, 2, 3, 3};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(q8.valorEm(i, QStringLiteral("QUADRO")).toInt(), 0);
            QCOMPARE(q8.valorEm(i, QStringLiteral("SEQ")).toInt(), seqs[i]);
            if (i < 3) {
                QCOMPARE(q8.valorEm(i, QStringLiteral("TITULO")).toString(), QString::fromLatin1(titulos[i]));
                QCOMPARE(q8.valorEm(i, QStringLiteral("VALOR")).toString(), valores.at(i));
            }
        }
        QVERIFY(q8.valorEm(3, QStringLiteral("VALOR")).isNull());
        QCOMPARE(q8.valorEm(3, QStringLiteral("TITULO")).toString(),
                 atendeu ? QStringLiteral("REPASSE ATENDEU O INDICE DE 25%")
                         : QStringLiteral("REPASSE NÃO ATENDEU O INDICE DE 25%"));
    }

    // Through the statement modules, as the command line runs them: the period of imprime reaches
    // the units these statements re-run.
    void modulos()
    {
        QVERIFY(ModuloQuadro::quadros().contains(QStringLiteral("7")));
        QVERIFY(ModuloQuadro::quadros().contains(QStringLiteral("8")));
        teste::lanca(m_db, {QStringLiteral("621200000"), 0, 400.00, QStringLiteral("1113031101")});
        teste::lanca(m_db, comVinculo(QStringLiteral("621200000"), 0, 80.00, "02", "200", "001",
                                      QStringLiteral("1718051101")));
        Lancamento deposito{QStringLiteral("111110200"), 100.00, 0};
        deposito.vingrupo = QStringLiteral("200");
        teste::lanca(m_db, deposito);
        // After the period: must not reach any figure below.
        teste::lanca(m_db, {QStringLiteral("621200000"), 0, 600.00, QStringLiteral("1113031101"), kAbril});
        deposito.data = kAbril;
        teste::lanca(m_db, deposito);
        Lancamento tarde = comVinculo(QStringLiteral("621200000"), 0, 20.00, "02", "200", "001",
                                      QStringLiteral("1718051101"));
        tarde.data = kAbril;
        teste::lanca(m_db, tarde);

        const QDate ini(2021, 1, 1), fim(2021, 3, 31);
        const QString iniTexto = u"01/01/2021"_s, fimTexto = u"31/03/2021"_s;

        auto m8 = ModuloQuadro::cria(QStringLiteral("8"));
        QVERIFY(m8->imprime(iniTexto, fimTexto, ini, fim));
        QCOMPARE(m8->tabelas().size(), size_t(1));
        QCOMPARE(m8->tabelas().front().first, QStringLiteral("cdsQ8"));
        TabelaLinhas &q8 = *m8->tabelas().front().second;
        QCOMPARE(q8.valorEm(0, QStringLiteral("VALOR")).toString(), QStringLiteral("400,00"));
        QCOMPARE(q8.valorEm(1, QStringLiteral("VALOR")).toString(), QStringLiteral("100,00"));
        QCOMPARE(q8.valorEm(2, QStringLiteral("VALOR")).toString(), QStringLiteral("25,00 %"));

        auto m7 = ModuloQuadro::cria(QStringLiteral("7"));
        m7->grUnidIndex = 1;
        QVERIFY(m7->imprime(iniTexto, fimTexto, ini, fim));
        QCOMPARE(m7->tabelas().front().first, QStringLiteral("cdsQ7"));
        TabelaLinhas &q7 = *m7->tabelas().front().second;
        QCOMPARE(q7.quantidade(), 1);
        QCOMPARE(q7.valorEm(0, QStringLiteral("ARRECADADO")).toDouble(), 0.08);
        // A second print starts from an empty table.
        QVERIFY(m7->imprime(iniTexto, fimTexto, ini, fim));
        QCOMPARE(q7.quantidade(), 1);
    }
};

QTEST_GUILESS_MAIN(TestQuadros78)
#include "test_quadros_7_8.moc"
