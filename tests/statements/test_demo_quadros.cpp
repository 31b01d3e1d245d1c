// Every statement on the demo municipality, every quarter, both units: the base statements have
// rows where the municipality has movement, and computing the base statements once per run gives
// exactly the document of re-running them at every use.

#include "ArquivoIni.h"
#include "Conexoes.h"
#include "ModuloQuadro.h"
#include "MunicipioDemo.h"
#include "SaidaQuadro.h"

#include <QTemporaryDir>
#include <QTest>

using namespace lumedra;
using namespace lumedra::statements;

namespace {

struct Periodo
{
    QDate de, ate;
};

// Builds the JSON document that runs are compared on: statement, period text, unit, every table in
// the order tabelas() yields them, and the values. Two modules compare equal only when all of
// these match.
QByteArray documento(ModuloQuadro &m, const Periodo &p, int unidade)
{
    SaidaQuadro s;
    s.quadro = m.quadro();
    s.de = p.de.toString(QStringLiteral("dd/MM/yyyy"));
    s.ate = p.ate.toString(QStringLiteral("dd/MM/yyyy"));
    s.unidade = unidade;
    for (const auto &[nome, t] : m.tabelas())
        s.tabelas.emplace_back(nome, t);
    s.valores = m.valores();
    return EscreveJson(s);
}

} // namespace

class TestDemoQuadros : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The four quarters of 2021, indexed from 0. A test row's trimestre 3 maps to at(2), which is
    // July 1 to September 30.
    static QList<Periodo> trimestres()
    {
        return {{QDate(2021, 1, 1), QDate(2021, 3, 31)},
                {QDate(2021, 4, 1), QDate(2021, 6, 30)},
                {QDate(2021, 7, 1), QDate(2021, 9, 30)},
                {QDate(2021, 10, 1), QDate(2021, 12, 31)}};
    }

    // Creates and prints statement quadro for period p. It returns nullptr when imprime refuses
    // the period, so callers check the result with QVERIFY before dereferencing it.
    std::unique_ptr<ModuloQuadro> imprime(const QString &quadro, const Periodo &p, int unidade,
                                          bool reutiliza)
    {
        auto m = ModuloQuadro::cria(quadro);
        // Unit 1000 selects index 1 and any other unit selects index 0, so R$ 1 gives 0.
        m->grUnidIndex = unidade == 1000 ? 1 : 0;
        m->AnoExercicio = QStringLiteral("2021");
        // With reutiliza true, the module may take base statements already computed in the run;
        // with false it recomputes them at every use.
        m->defineReutilizacao(reutiliza);
        const QString de = p.de.toString(QStringLiteral("dd/MM/yyyy"));
        const QString ate = p.ate.toString(QStringLiteral("dd/MM/yyyy"));
        if (!m->imprime(de, ate, p.de, p.ate))
            return nullptr;
        return m;
    }

private slots:
    // Builds a demo municipality of 4000 journal lines in the temporary directory and makes it the
    // program directory, so every later slot reads this database.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        demo::OpcoesDemo opcoes;
        opcoes.diretorio = m_dir.filePath(QStringLiteral("municipio"));
        opcoes.linhas = 4000;
        demo::CriaMunicipioDemo(opcoes);
        data::DefineDiretorioPrograma(opcoes.diretorio);
    }

    void basesTemLinhasEmCadaTrimestre_data()
    {
        QTest::addColumn<int>("trimestre");
        for (int t = 1; t <= 4; ++t)
            QTest::addRow("trimestre %d", t) << t;
    }
    void basesTemLinhasEmCadaTrimestre()
    {
        QFETCH(int, trimestre);
        const Periodo p = trimestres().at(trimestre - 1);
        auto q1 = imprime(QStringLiteral("1"), p, 1, true);
        QVERIFY(q1);
        // Quadro 1's first table. The filter is removed after each seq so the next check starts
        // unfiltered.
        dataset::TabelaLinhas &t1 = *q1->tabelas().front().second;
        // Every detail line of Quadro 1 has revenue rows.
        for (int seq : {4, 11, 21, 32, 41, 63, 71}) {
            t1.defineFiltro(QStringLiteral("SEQ = %1 AND RECEITA IS NOT NULL").arg(seq));
            QVERIFY2(t1.quantidade() > 0, qPrintable(QStringLiteral("Quadro 1, linha %1").arg(seq)));
            t1.removeFiltro();
        }
        // Quadros 2 to 4 are printed in R$ 1.000, and each of their tables must hold at least one
        // row.
        for (const QString &q : {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}) {
            auto m = imprime(q, p, 1000, true);
            QVERIFY(m);
            for (const auto &[nome, t] : m->tabelas())
                QVERIFY2(t->quantidade() > 0, qPrintable(QStringLiteral("Quadro %1, %2").arg(q, nome)));
        }
    }

    void reutilizarDaOMesmoDocumento_data()
    {
        QTest::addColumn<QString>("quadro");
        QTest::addColumn<int>("trimestre");
        QTest::addColumn<int>("unidade");
        // One row per statement, quarter and unit, so n statements give n × 4 × 2 rows.
        for (const QString &q : ModuloQuadro::quadros()) {
            for (int t = 1; t <= 4; ++t) {
                for (int u : {1, 1000})
                    QTest::addRow("quadro %s, trimestre %d, R$ %d", qPrintable(q), t, u) << q << t << u;
            }
        }
    }
    void reutilizarDaOMesmoDocumento()
    {
        QFETCH(QString, quadro);
        QFETCH(int, trimestre);
        QFETCH(int, unidade);
        const Periodo p = trimestres().at(trimestre - 1);
        auto literal = imprime(quadro, p, unidade, false);
        auto reutilizado = imprime(quadro, p, unidade, true);
        QVERIFY(literal && reutilizado);
        // Each base statement the literal run computes is, with reuse, either computed or reused.
        // So 3 computed literally could show as 1 computed plus 2 reused.
        QCOMPARE(reutilizado->basesCalculadas() + reutilizado->basesReaproveitadas(),
                 literal->basesCalculadas());
        QCOMPARE(documento(*reutilizado, p, unidade), documento(*literal, p, unidade));
    }

    // A journal whose unused side holds NULL instead of 0 gives the same figures in every
    // statement: a NULL amount counts as 0. Runs last, as it rewrites the demo journal.
    void ladoSemValorNuloContaZero()
    {
        // The whole year in R$ 1, printed before the journal is changed, as the reference.
        const Periodo ano{QDate(2021, 1, 1), QDate(2021, 12, 31)};
        QMap<QString, QByteArray> comZero;
        for (const QString &q : ModuloQuadro::quadros()) {
            auto m = imprime(q, ano, 1, true);
            QVERIFY(m);
            comZero.insert(q, documento(*m, ano, 1));
        }
        // Rows changed in DEBIT and CREDI together. The count must be positive, or the second pass
        // would compare nothing new.
        int nulos = 0;
        {
            QSqlDatabase db = data::AbreConexaoExercicio(QStringLiteral("nulos"));
            for (const char *lado : {"DEBIT", "CREDI"})
                nulos += data::ExecutaSql(db, QStringLiteral("UPDATE CONDIA_TCE SET %1 = NULL WHERE %1 = 0")
                                                  .arg(QLatin1String(lado)))
                             .numRowsAffected();
            // The local handle is dropped first, so this scope holds no copy of the connection
            // when FechaConexao closes it.
            db = QSqlDatabase();
            data::FechaConexao(QStringLiteral("nulos"));
        }
        QVERIFY(nulos > 0);
        // Each statement is printed again after the update and must equal its document from before
        // it.
        for (const QString &q : ModuloQuadro::quadros()) {
            auto m = imprime(q, ano, 1, true);
            QVERIFY(m);
            QVERIFY2(documento(*m, ano, 1) == comZero.value(q), qPrintable(QStringLiteral("Quadro ") + q));
        }
    }
};

// Main without a GUI application. Slots run in declaration order, which keeps the journal rewrite
// after the other tests.
QTEST_GUILESS_MAIN(TestDemoQuadros)
#include "test_demo_quadros.moc"
