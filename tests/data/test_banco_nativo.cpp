// A run's own session on a real database: every kind of column the journal and its look-ups may
// hold, decoded from the fetched row (amounts exact, texts as the database's bytes, dates at the
// year's edges, NULL in every column); bound parameters; one snapshot for the whole session; a row
// the engine fails to deliver is an error, never the end of the rows. Embedded, and on a server
// when LUMEDRA_TEST_SERVER names one.

#include "BancoNativo.h"
#include "Conexoes.h"
#include "InstalacaoTeste.h"

#include <QDateTime>
#include <QTest>

#include <memory>

using namespace lumedra;
using namespace lumedra::data;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(lumedra::data::TipoNativo)

namespace {

constexpr qint64 kTicksPorDia = 864000000;

qint64 ticks(const QDate &dia, qint64 decimosDeMilesimo = 0)
{
    return dia.toJulianDay() * kTicksPorDia + decimosDeMilesimo;
}

// The table of column kinds, one row of values and one of NULLs.
const char *const kTabela =
    "CREATE TABLE TIPOS (ID INTEGER, N14 NUMERIC(14,2), N18 NUMERIC(18,2), D DOUBLE PRECISION, "
    "C CHAR(6), V VARCHAR(20), DT DATE, TS TIMESTAMP, S SMALLINT, I INTEGER, B BIGINT)";
const char *const kValores =
    "INSERT INTO TIPOS VALUES (1, -123456789012.34, 9999999999999999.99, 0.1, 'Açã', 'EDUCAÇÃO € “ok” ', "
    "'31.12.2020', '31.12.2020 23:59:59.9999', -32768, 2147483647, -9223372036854775808)";
const char *const kSegundaLinha =
    "INSERT INTO TIPOS VALUES (2, 0.01, -0.01, -1.5e300, '', '', '01.01.2021', '01.01.2021 00:00:00', "
    "32767, -2147483648, 9223372036854775807)";
const char *const kNulos = "INSERT INTO TIPOS (ID) VALUES (3)";

} // namespace

class TestBancoNativo : public QObject
{
    Q_OBJECT

    std::unique_ptr<teste::InstalacaoTeste> m_inst;
    QSqlDatabase m_db;

    void prepara(const QString &servidor)
    {
        if (m_db.isValid()) {
            m_db = QSqlDatabase();
            FechaConexao(u"teste.nativo"_s);
        }
        m_inst = std::make_unique<teste::InstalacaoTeste>();
        if (!servidor.isEmpty()) {
            m_inst->permiteServidor();
            m_inst->usaServidor(servidor);
        }
        m_db = AbreConexaoExercicio(u"teste.nativo"_s);
        for (const char *sql : {kTabela, kValores, kSegundaLinha, kNulos})
            ExecutaSql(m_db, QString::fromUtf8(sql));
    }

    static void modos()
    {
        QTest::addColumn<QString>("servidor");
        QTest::newRow("embutido") << QString();
        QTest::newRow("servidor") << qEnvironmentVariable("LUMEDRA_TEST_SERVER");
    }

private slots:
    // Each column of each row, read straight from the row and as the driver's value.
    void decodifica_data()
    {
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<int>("id");
        QTest::addColumn<TipoNativo>("tipo");
        QTest::addColumn<int>("escala");
        QTest::addColumn<QVariant>("bruto"); // inteiro(), real(), bytes() or ticks(); invalid: NULL
        QTest::addColumn<QVariant>("valor"); // valor()
        using T = TipoNativo;
        QTest::newRow("numeric(14,2) negativo")
            << u"N14"_s << 1 << T::Inteiro << 2 << QVariant(qint64(-12345678901234))
            << QVariant(-123456789012.34);
        QTest::newRow("numeric(14,2) um centavo")
            << u"N14"_s << 2 << T::Inteiro << 2 << QVariant(qint64(1)) << QVariant(0.01);
        QTest::newRow("numeric(18,2) máximo")
            << u"N18"_s << 1 << T::Inteiro << 2 << QVariant(qint64(999999999999999999))
            << QVariant(9999999999999999.99);
        QTest::newRow("numeric(18,2) menos um centavo")
            << u"N18"_s << 2 << T::Inteiro << 2 << QVariant(qint64(-1)) << QVariant(-0.01);
        QTest::newRow("double") << u"D"_s << 1 << T::Real << 0 << QVariant(0.1) << QVariant(0.1);
        QTest::newRow("double extremo")
            << u"D"_s << 2 << T::Real << 0 << QVariant(-1.5e300) << QVariant(-1.5e300);
        // CHAR comes padded to its declared length; the texts in the database's own bytes
        QTest::newRow("char acentuado")
            << u"C"_s << 1 << T::Texto << 0 << QVariant(QByteArray("A\xE7\xE3   ")) << QVariant(u"Açã   "_s);
        QTest::newRow("char vazio") << u"C"_s << 2 << T::Texto << 0 << QVariant(QByteArray("      "))
                                    << QVariant(u"      "_s);
        QTest::newRow("varchar win1252 com branco final")
            << u"V"_s << 1 << T::Texto << 0 << QVariant(QByteArray("EDUCA\xC7\xC3O \x80 \x93ok\x94 "))
            << QVariant(u"EDUCAÇÃO € “ok” "_s);
        QTest::newRow("varchar vazio")
            << u"V"_s << 2 << T::Texto << 0 << QVariant(QByteArray("")) << QVariant(u""_s);
        QTest::newRow("date fim do ano")
            << u"DT"_s << 1 << T::Data << 0 << QVariant(ticks(QDate(2020, 12, 31)))
            << QVariant(QDate(2020, 12, 31));
        QTest::newRow("date começo do ano")
            << u"DT"_s << 2 << T::Data << 0 << QVariant(ticks(QDate(2021, 1, 1)))
            << QVariant(QDate(2021, 1, 1));
        QTest::newRow("timestamp último instante do ano")
            << u"TS"_s << 1 << T::DataHora << 0 << QVariant(ticks(QDate(2021, 1, 1)) - 1)
            << QVariant(QDateTime(QDate(2020, 12, 31), QTime(23, 59, 59, 999)));
        QTest::newRow("timestamp meia-noite do ano novo")
            << u"TS"_s << 2 << T::DataHora << 0 << QVariant(ticks(QDate(2021, 1, 1)))
            << QVariant(QDateTime(QDate(2021, 1, 1), QTime(0, 0)));
        QTest::newRow("smallint mínimo")
            << u"S"_s << 1 << T::Inteiro << 0 << QVariant(qint64(-32768)) << QVariant(-32768);
        QTest::newRow("smallint máximo")
            << u"S"_s << 2 << T::Inteiro << 0 << QVariant(qint64(32767)) << QVariant(32767);
        QTest::newRow("integer máximo")
            << u"I"_s << 1 << T::Inteiro << 0 << QVariant(qint64(2147483647)) << QVariant(2147483647);
        QTest::newRow("integer mínimo") << u"I"_s << 2 << T::Inteiro << 0 << QVariant(qint64(-2147483648LL))
                                        << QVariant(int(-2147483648LL));
        QTest::newRow("bigint mínimo")
            << u"B"_s << 1 << T::Inteiro << 0 << QVariant(qint64(std::numeric_limits<qint64>::min()))
            << QVariant(qlonglong(std::numeric_limits<qint64>::min()));
        QTest::newRow("bigint máximo")
            << u"B"_s << 2 << T::Inteiro << 0 << QVariant(qint64(std::numeric_limits<qint64>::max()))
            << QVariant(qlonglong(std::numeric_limits<qint64>::max()));
        // NULL in every column, whatever its kind, keeping the kind's type for the driver's value
        for (const auto &[coluna, tipo, escala, meta] :
             std::initializer_list<std::tuple<const char *, T, int, QMetaType>>{
                 {"N14", T::Inteiro, 2, QMetaType::fromType<double>()},
                 {"N18", T::Inteiro, 2, QMetaType::fromType<double>()},
                 {"D", T::Real, 0, QMetaType::fromType<double>()},
                 {"C", T::Texto, 0, QMetaType::fromType<QString>()},
                 {"V", T::Texto, 0, QMetaType::fromType<QString>()},
                 {"DT", T::Data, 0, QMetaType::fromType<QDate>()},
                 {"TS", T::DataHora, 0, QMetaType::fromType<QDateTime>()},
                 {"S", T::Inteiro, 0, QMetaType::fromType<int>()},
                 {"I", T::Inteiro, 0, QMetaType::fromType<int>()},
                 {"B", T::Inteiro, 0, QMetaType::fromType<qlonglong>()}})
            QTest::addRow("%s nulo", coluna)
                << QString::fromLatin1(coluna) << 3 << tipo << escala << QVariant() << QVariant(meta);
    }
    void decodifica()
    {
        QFETCH(QString, coluna);
        QFETCH(int, id);
        QFETCH(TipoNativo, tipo);
        QFETCH(int, escala);
        QFETCH(QVariant, bruto);
        QFETCH(QVariant, valor);
        if (!m_db.isValid())
            prepara({});
        SessaoNativa sessao(m_db);
        const auto c = sessao.abre(u"SELECT %1 FROM TIPOS WHERE ID = ?"_s.arg(coluna), {id});
        QCOMPARE(c->nome(0), coluna);
        QCOMPARE(c->tipo(0), tipo);
        QCOMPARE(c->escala(0), escala);
        QVERIFY(c->proxima());
        QCOMPARE(c->nulo(0), !bruto.isValid());
        if (bruto.isValid()) {
            switch (tipo) {
            case TipoNativo::Inteiro:
                QCOMPARE(c->inteiro(0), bruto.toLongLong());
                break;
            case TipoNativo::Real:
                QCOMPARE(c->real(0), bruto.toDouble());
                break;
            case TipoNativo::Texto:
                QCOMPARE(c->bytes(0).toByteArray(), bruto.toByteArray());
                QCOMPARE(c->texto(0), valor.toString());
                break;
            default:
                QCOMPARE(c->ticks(0), bruto.toLongLong());
            }
        }
        const QVariant v = c->valor(0);
        QCOMPARE(v.metaType(), valor.metaType());
        QCOMPARE(v.isNull(), valor.isNull());
        if (valor.metaType() == QMetaType::fromType<double>())
            QCOMPARE(v.toDouble(), valor.toDouble());
        else
            QCOMPARE(v, valor);
        QVERIFY(!c->proxima());
    }

    // Parameters bound by place: a timestamp against a timestamp's edge and against a date, a text with
    // WIN1252 characters, NULL matching nothing; the snapshot does not see what another connection commits
    // after it began, a new session does.
    void parametrosEInstantaneo_data() { modos(); }
    void parametrosEInstantaneo()
    {
        QFETCH(QString, servidor);
        if (QLatin1StringView(QTest::currentDataTag()) == "servidor"_L1 && servidor.isEmpty())
            QSKIP("LUMEDRA_TEST_SERVER não definido: sem servidor Firebird para o modo servidor.");
        prepara(servidor);
        const auto conta = [](SessaoNativa &s, const QString &sql, const QVariantList &p) {
            const QList<QSqlRecord> r = s.linhas(u"SELECT COUNT(*) FROM TIPOS WHERE "_s + sql, p);
            return r.value(0).value(0).toInt();
        };
        SessaoNativa sessao(m_db);
        QCOMPARE(SessaoNativa::sessaoDa(m_db), &sessao);
        QCOMPARE(conta(sessao, u"TS <= ?"_s, {QDateTime(QDate(2020, 12, 31), QTime(23, 59, 59, 999))}), 0);
        QCOMPARE(conta(sessao, u"TS <= ?"_s, {QDateTime(QDate(2021, 1, 1), QTime(0, 0))}), 2);
        QCOMPARE(conta(sessao, u"V = ?"_s, {u"EDUCAÇÃO € “ok”"_s}), 1);
        QCOMPARE(conta(sessao, u"DT = ?"_s, {QDate(2021, 1, 1)}), 1);
        // A moment against a DATE column (DATAE declared DATE): its day, as the driver binds it.
        QCOMPARE(conta(sessao, u"DT <= ?"_s, {QDateTime(QDate(2021, 1, 1), QTime(0, 0))}), 2);
        QCOMPARE(conta(sessao, u"DT <= ?"_s, {QDateTime(QDate(2020, 12, 31), QTime(10, 0))}), 1);
        QCOMPARE(conta(sessao, u"I = ? OR S = ?"_s, {QVariant(QMetaType::fromType<int>()), 32767}), 1);

        ExecutaSql(m_db, u"INSERT INTO TIPOS (ID) VALUES (4)"_s);
        QCOMPARE(conta(sessao, u"ID > ?"_s, {0}), 3);
        // the run's queries go through its session while it lives, through the driver after
        QCOMPARE(LinhasConsulta(m_db, u"SELECT COUNT(*) FROM TIPOS"_s).value(0).value(0).toInt(), 3);
        {
            SessaoNativa nova(m_db);
            QCOMPARE(conta(nova, u"ID > ?"_s, {0}), 4);
        }
    }

    // A row that cannot be delivered (a value the view's column cannot hold) after rows that could:
    // the read is an error with the engine's words, not a shorter result.
    void falhaNaLinha()
    {
        if (!m_db.isValid())
            prepara({});
        ExecutaSql(
            m_db,
            u"CREATE VIEW CURTA (V) AS SELECT CAST(V AS VARCHAR(3)) FROM TIPOS WHERE ID <= 3 ORDER BY ID DESC"_s);
        SessaoNativa sessao(m_db);
        const auto c = sessao.abre(u"SELECT V FROM CURTA"_s);
        QVERIFY(c->proxima()); // NULL
        QVERIFY(c->proxima()); // ''
        try {
            c->proxima();
            QFAIL("linha que não cabe entregue");
        } catch (const ErroBanco &e) {
            QVERIFY2(e.motivo().contains(u"truncation"_s), qPrintable(e.motivo()));
        }
        // a query the engine refuses names the cause
        QVERIFY_THROWS_EXCEPTION(ErroBanco, sessao.abre(u"SELECT NAO_HA FROM TIPOS"_s));
    }
};

QTEST_GUILESS_MAIN(TestBancoNativo)
#include "test_banco_nativo.moc"
