// The statement run behind imprime: the journal check, the period values, the revenue-code key of
// Quadro 1 and the period label.

#include "DiarioTeste.h"
#include "Erro.h"
#include "InstalacaoTeste.h"
#include "ModuloQuadro.h"

#include <QTest>

using namespace lumedra;
using namespace lumedra::statements;
using teste::Lancamento;

// Tests how ModuloQuadro accepts or refuses a print, how it builds the period label, the unit and
// the revenue key of Quadro 1, and which tables each Quadro gives.
class TestModuloQuadro : public QObject
{
    Q_OBJECT

    std::unique_ptr<teste::InstalacaoTeste> m_instalacao;

    // Posts one credit to account 621200000 on the given date and revenue code, through a "carga"
    // connection that is opened and closed inside the call.
    void lancaEm(const QDateTime &data, const QString &codre = QStringLiteral("1113031101"),
                 double credito = 10.0)
    {
        QSqlDatabase db = data::AbreConexaoExercicio(QStringLiteral("carga"));
        teste::lanca(db, Lancamento{QStringLiteral("621200000"), 0, credito, codre, data});
        // Drops the local handle before the connection is closed by name, so no copy of it is left
        // in use.
        db = QSqlDatabase();
        data::FechaConexao(QStringLiteral("carga"));
    }

    // Builds the dd/MM/yyyy label strings from the same two dates, so the label and the dates
    // agree; for example, 2021-01-01 becomes "01/01/2021".
    static bool imprime(ModuloQuadro &m, const QDate &ini, const QDate &fim)
    {
        return m.imprime(ini.toString(QStringLiteral("dd/MM/yyyy")),
                         fim.toString(QStringLiteral("dd/MM/yyyy")), ini, fim);
    }

private slots:
    // Each test function gets a fresh installation, and cleanup drops it, so rows posted in one
    // test are gone in the next.
    void init() { m_instalacao = std::make_unique<teste::InstalacaoTeste>(); }
    void cleanup() { m_instalacao.reset(); }

    // With nothing posted, Quadro 3 is refused as DiarioVazio, no last journal date is known, and
    // no period label is set.
    void diarioVazioRecusa()
    {
        auto m = ModuloQuadro::cria(QStringLiteral("3"));
        QVERIFY(!imprime(*m, QDate(2021, 1, 1), QDate(2021, 3, 31)));
        QVERIFY(!m->ultimaDataDiario().isValid());
        QCOMPARE(m->recusa(), ModuloQuadro::Recusa::DiarioVazio);
        QVERIFY(m->periodo().isEmpty());
    }

    // Each row gives the journal's last date, the period end, the expected Recusa as an int, and
    // text the refusal message must contain; for example, a last date of 15/02/2021 and an end of
    // 31/03/2021 compare month 2 to 3, so the result is DiarioNaoAlcanca.
    void diarioAlcancaOPeriodo_data()
    {
        QTest::addColumn<QDateTime>("ultimo");
        QTest::addColumn<QDate>("fim");
        QTest::addColumn<int>("recusa");
        QTest::addColumn<QString>("mensagem");
        const QDate marco(2021, 3, 31);
        // The enum values are cast to int because the data column is declared as int.
        const int nenhuma = int(ModuloQuadro::Recusa::Nenhuma);
        const int naoAlcanca = int(ModuloQuadro::Recusa::DiarioNaoAlcanca);
        const int fora = int(ModuloQuadro::Recusa::ForaDoExercicio);
        QTest::newRow("fevereiro não alcança março") << QDateTime(QDate(2021, 2, 15), QTime()) << marco
                                                     << naoAlcanca << QStringLiteral("vai até 02/2021");
        // A journal ending on March 1 reaches a period ending March 31, because only year and
        // month are compared.
        QTest::newRow("março alcança")
            << QDateTime(QDate(2021, 3, 1), QTime()) << marco << nenhuma << QString();
        // Year and month are compared: December of the year before does not reach March.
        QTest::newRow("dezembro anterior")
            << QDateTime(QDate(2020, 12, 20), QTime()) << marco << naoAlcanca
            << QStringLiteral("vai até 12/2020 e o período termina em 03/2021");
        // The journal reaches June of the right year, but the period runs to December, so the
        // journal still falls short.
        QTest::newRow("diário até junho, período até dezembro")
            << QDateTime(QDate(2021, 6, 30), QTime()) << QDate(2021, 12, 31) << naoAlcanca
            << QStringLiteral("vai até 06/2021");
        // A period of the next year is not read as the same months of the exercise.
        QTest::newRow("período do ano seguinte")
            << QDateTime(QDate(2021, 6, 30), QTime()) << QDate(2022, 3, 31) << fora
            << QStringLiteral("fora do exercício de 2021");
        // A journal running to the end of 2021 does not help a period that ends in 2020: that
        // period is outside the exercise, not covered.
        QTest::newRow("período do ano anterior")
            << QDateTime(QDate(2021, 12, 31), QTime()) << QDate(2020, 12, 31) << fora
            << QStringLiteral("fora do exercício de 2021");
    }
    void diarioAlcancaOPeriodo()
    {
        QFETCH(QDateTime, ultimo);
        QFETCH(QDate, fim);
        QFETCH(int, recusa);
        QFETCH(QString, mensagem);
        // The single entry posted here becomes the journal's last date.
        lancaEm(ultimo);
        auto m = ModuloQuadro::cria(QStringLiteral("1"));
        int inicios = 0, fins = 0;
        m->aoIniciarGeracao = [&] {
            ++inicios;
        };
        m->aoTerminarGeracao = [&] {
            ++fins;
        };
        // The print should be accepted exactly when no refusal is expected.
        const bool aceito = recusa == int(ModuloQuadro::Recusa::Nenhuma);
        // The period always starts on January 1 of the end date's year.
        QCOMPARE(imprime(*m, QDate(fim.year(), 1, 1), fim), aceito);
        QCOMPARE(int(m->recusa()), recusa);
        QVERIFY2(m->mensagemRecusa().contains(mensagem), qPrintable(m->mensagemRecusa()));
        // The message is empty exactly when the print was accepted.
        QCOMPARE(m->mensagemRecusa().isEmpty(), aceito);
        // Only a period outside the exercise is worth a message box.
        QCOMPARE(m->recusaEmCaixaDeMensagem(), recusa == int(ModuloQuadro::Recusa::ForaDoExercicio));
        // Quadro 1 shows the wait window before the check and takes it down again when refused.
        QCOMPARE(inicios, 1);
        // Both callbacks fire once whether Quadro 1 is refused or accepted.
        QCOMPARE(fins, 1);
        // Quadro 1's first table gets rows only when the print went ahead.
        QCOMPARE(m->tabelas().front().second->quantidade() > 0, aceito);
    }

    // What the register holds changes Quadros 5.1 and 9 silently; each case is said.
    void avisosDoCadastro_data()
    {
        QTest::addColumn<QStringList>("exercicios"); // one CADCLI row per year given
        QTest::addColumn<QStringList>("avisos");
        // A single register row of the base year gives no warning.
        QTest::newRow("um registro do ano da base") << QStringList{QStringLiteral("2021")} << QStringList{};
        QTest::newRow("exercício diferente do VELK.INI")
            << QStringList{QStringLiteral("2020")}
            << QStringList{QStringLiteral("CADCLI.MEXER = 2020) difere do ano do VELK.INI (Ano = 2021)")};
        // With two rows, the one with EMPRESA 1 is used, and the warning says so.
        QTest::newRow("dois registros")
            << QStringList{QStringLiteral("2021"), QStringLiteral("2020")}
            << QStringList{QStringLiteral("tem 2 linhas; foi usada a primeira (EMPRESA 1, exercício 2021)")};
        QTest::newRow("cadastro vazio")
            << QStringList{} << QStringList{QStringLiteral("cadastro da entidade (CADCLI) vazio")};
    }
    // The warnings are checked right after cria, before any print.
    void avisosDoCadastro()
    {
        QFETCH(QStringList, exercicios);
        QFETCH(QStringList, avisos);
        // The journal reaches the end of 2021, so with a register present no journal refusal gets
        // in the way.
        lancaEm(QDateTime(QDate(2021, 12, 31), QTime()));
        {
            QSqlDatabase db = data::AbreConexaoExercicio(QStringLiteral("carga"));
            // EMPRESA is numbered from 1 in the order the years are listed.
            for (int i = 0; i < exercicios.size(); ++i)
                teste::executa(db, QStringLiteral("INSERT INTO CADCLI (EMPRESA, MEXER) VALUES (?, ?)"),
                               {i + 1, exercicios.at(i)});
            db = QSqlDatabase();
            data::FechaConexao(QStringLiteral("carga"));
        }
        auto m = ModuloQuadro::cria(QStringLiteral("5.1"));
        QCOMPARE(m->avisos().size(), avisos.size());
        for (int i = 0; i < avisos.size(); ++i)
            QVERIFY2(m->avisos().at(i).contains(avisos.at(i)), qPrintable(m->avisos().at(i)));
        // Only the empty-register case goes on to try a print.
        if (!exercicios.isEmpty())
            return;
        // Without a register Quadro 5.1 has no exercise year, and says why.
        try {
            imprime(*m, QDate(2021, 1, 1), QDate(2021, 3, 31));
            // Reached only if imprime returned instead of throwing.
            QFAIL("sem exercício o Quadro 5.1 não é gerado");
        } catch (const Erro &e) {
            QVERIFY2(e.mensagem().contains(QStringLiteral("cadastro da entidade (CADCLI) vazio")),
                     qPrintable(e.mensagem()));
        }
    }

    void periodoUnidadeEChaveDeReceitas()
    {
        {
            QSqlDatabase db = data::AbreConexaoExercicio(QStringLiteral("carga"));
            // Digits 1-4, 6-7, 9-10 and 12-13 of the dotted code: 1718.01.00.00 -> 1718010000,
            // which is the journal code 171801 (federal transfers) followed by "0000".
            teste::executa(
                db, QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1718.01.00.00', 'FPM')"));
            // A 1500.0 credit on journal code 171801, which the register row above names FPM.
            teste::lanca(db, Lancamento{QStringLiteral("621200000"), 0, 1500.0, QStringLiteral("171801")});
            // A dated entry on 30/06/2021, so the journal reaches the end of the June period.
            teste::lanca(db, Lancamento{QStringLiteral("621200000"), 0, 10.0, QStringLiteral("1113031101"),
                                        QDateTime(QDate(2021, 6, 30), QTime())});
            db = QSqlDatabase();
            data::FechaConexao(QStringLiteral("carga"));
        }
        auto m = ModuloQuadro::cria(QStringLiteral("1"));
        // Unit index 1 gives "R$ 1000", so the 1500.0 credit shows as 1.50 in ACUMULADO.
        m->grUnidIndex = 1;
        QVERIFY(m->imprime(QStringLiteral("01/04/2021"), QStringLiteral("30/06/2021"), QDate(2021, 4, 1),
                           QDate(2021, 6, 30)));
        // The label has two spaces on each side of "até".
        QCOMPARE(m->periodo(), QStringLiteral("Período: 01/04/2021  até  30/06/2021"));
        QCOMPARE(m->unidade(), QStringLiteral("R$ 1000"));
        dataset::TabelaLinhas &q1 = *m->tabelas().front().second;
        QCOMPARE(m->tabelas().front().first, QStringLiteral("cdsQ1"));
        QVERIFY(q1.localiza({QStringLiteral("RECEITA")}, {QStringLiteral("171801")}));
        // The title is eleven spaces, then the code, " - " and the register's name.
        QCOMPARE(q1.texto(QStringLiteral("TITULO")), QStringLiteral("           171801 - FPM"));
        QCOMPARE(q1.valorReal(QStringLiteral("ACUMULADO")), 1.50);

        // A second print empties the tables first: the same rows, not twice as many.
        const int linhas = q1.quantidade();
        // Back to unit index 0, "R$ 1", under which the same credit shows as 1500.0.
        m->grUnidIndex = 0;
        QVERIFY(m->imprime(QStringLiteral("01/01/2021"), QStringLiteral("30/06/2021"), QDate(2021, 1, 1),
                           QDate(2021, 6, 30)));
        // The row count matches the first print, so the earlier rows were not kept alongside the
        // new ones.
        QCOMPARE(q1.quantidade(), linhas);
        QVERIFY(q1.localiza({QStringLiteral("RECEITA")}, {QStringLiteral("171801")}));
        QCOMPARE(q1.valorReal(QStringLiteral("ACUMULADO")), 1500.0);
        QCOMPARE(m->unidade(), QStringLiteral("R$ 1"));
    }

    // Quadros 1 to 4 each give their named tables in the listed order, each with its fields set;
    // Quadro 2 adds cdsFundeb.
    void cadaQuadroTemSuasTabelas()
    {
        lancaEm(QDateTime(QDate(2021, 12, 31), QTime()));
        const QMap<QString, QStringList> esperadas = {
            {QStringLiteral("1"), {QStringLiteral("cdsQ1")}},
            {QStringLiteral("2"), {QStringLiteral("cdsQ2"), QStringLiteral("cdsFundeb")}},
            {QStringLiteral("3"), {QStringLiteral("cdsQ3")}},
            {QStringLiteral("4"), {QStringLiteral("cdsQ4")}},
        };
        // QMap walks its keys in sorted order, here "1" through "4".
        for (auto it = esperadas.cbegin(); it != esperadas.cend(); ++it) {
            auto m = ModuloQuadro::cria(it.key());
            QVERIFY(imprime(*m, QDate(2021, 1, 1), QDate(2021, 12, 31)));
            QStringList nomes;
            for (const auto &[nome, t] : m->tabelas()) {
                nomes.append(nome);
                QVERIFY2(t->temCampos(), qPrintable(nome));
            }
            QCOMPARE(nomes, it.value());
        }
        // A Quadro number not known to cria, such as "10", makes it throw Erro.
        QVERIFY_THROWS_EXCEPTION(lumedra::Erro, ModuloQuadro::cria(QStringLiteral("10")));
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestModuloQuadro)
#include "test_modulo_quadro.moc"
