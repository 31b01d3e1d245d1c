// The journal read once into memory gives, for every statement, exactly the document of sending
// every query to the database: on the demo municipality and on randomised journals full of the
// cases the conditions turn on (NULLs, codes one character short or long of a prefix, lines at
// midnight and at ten on the period's last day, lines after it, negative and maximal amounts;
// texts that differ only by trailing blanks, a leading blank or case, empty texts beside NULLs,
// columns declared CHAR, link codes holding a character a key could use as a separator). A database
// the read fails on gives the literal way's figures or its error. A run reads one state of the
// journal, whatever another connection commits meanwhile. With LUMEDRA_MODO_SERVIDOR set, every
// database of the test is reached through the server that LUMEDRA_TEST_SERVER names.

#include "ArquivoIni.h"
#include "Composicao.h"
#include "Conexoes.h"
#include "ModuloQuadro.h"
#include "MunicipioDemo.h"
#include "Rodada.h"
#include "SaidaComposicao.h"
#include "SaidaQuadro.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace lumedra;
using namespace lumedra::statements;
using namespace Qt::StringLiterals;

namespace {

struct Periodo
{
    QDate de, ate;
};

const QList<Periodo> &periodos()
{
    static const QList<Periodo> lista = {{QDate(2021, 1, 1), QDate(2021, 3, 31)},
                                         {QDate(2021, 4, 1), QDate(2021, 6, 30)},
                                         {QDate(2021, 7, 1), QDate(2021, 9, 30)},
                                         {QDate(2021, 10, 1), QDate(2021, 12, 31)},
                                         {QDate(2021, 1, 1), QDate(2021, 8, 15)}};
    return lista;
}

struct Resultado
{
    QByteArray documento; // empty when the run failed
    QString erro;
    diario::EstatisticaExecucao estatistica;
};

Resultado roda(const QString &quadro, const Periodo &p, int unidade, bool memoria,
               std::shared_ptr<Rodada> rodada = {})
{
    Resultado r;
    try {
        auto m = ModuloQuadro::cria(quadro, std::move(rodada));
        m->grUnidIndex = unidade == 1000 ? 1 : 0;
        m->AnoExercicio = u"2021"_s;
        m->defineMemoria(memoria);
        if (!m->imprime(p.de.toString(u"dd/MM/yyyy"_s), p.ate.toString(u"dd/MM/yyyy"_s), p.de, p.ate)) {
            r.erro = u"período recusado"_s;
            return r;
        }
        SaidaQuadro s;
        s.quadro = quadro;
        s.de = p.de.toString(u"dd/MM/yyyy"_s);
        s.ate = p.ate.toString(u"dd/MM/yyyy"_s);
        s.unidade = unidade;
        for (const auto &[nome, t] : m->tabelas())
            s.tabelas.emplace_back(nome, t);
        s.valores = m->valores();
        // Where each figure comes from is part of the document: the two ways record the same.
        s.origem = OrigemDasTabelasJson(*m);
        r.documento = EscreveJson(s);
        r.estatistica = m->estatisticaDiario();
    } catch (const Erro &e) {
        r.erro = e.mensagem();
    }
    return r;
}

// A test run in memory and the literal way.
void ambasAsFormas()
{
    QTest::addColumn<bool>("memoria");
    QTest::newRow("memória") << true;
    QTest::newRow("literal") << false;
}

// The first place where the two documents part, table and row, both sides shown.
QString primeiraDiferenca(const QByteArray &memoria, const QByteArray &literal)
{
    const QJsonObject a = QJsonDocument::fromJson(memoria).object();
    const QJsonObject b = QJsonDocument::fromJson(literal).object();
    const QJsonObject ta = a.value(u"tabelas"_s).toObject();
    const QJsonObject tb = b.value(u"tabelas"_s).toObject();
    for (const QString &nome : tb.keys()) {
        const QJsonArray la = ta.value(nome).toArray();
        const QJsonArray lb = tb.value(nome).toArray();
        for (qsizetype i = 0; i < std::max(la.size(), lb.size()); ++i) {
            if (i >= la.size() || i >= lb.size() || la.at(i) != lb.at(i)) {
                auto linha = [](const QJsonArray &l, qsizetype i) {
                    return i < l.size()
                               ? QString::fromUtf8(
                                     QJsonDocument(l.at(i).toObject()).toJson(QJsonDocument::Compact))
                               : u"(nenhuma)"_s;
                };
                return u"%1, linha %2 (de %3 e %4):\n  memória: %5\n  literal: %6"_s.arg(nome)
                    .arg(i)
                    .arg(la.size())
                    .arg(lb.size())
                    .arg(linha(la, i), linha(lb, i));
            }
        }
    }
    return u"valores: memória %1, literal %2"_s.arg(
        QString::fromUtf8(QJsonDocument(a.value(u"valores"_s).toObject()).toJson(QJsonDocument::Compact)),
        QString::fromUtf8(QJsonDocument(b.value(u"valores"_s).toObject()).toJson(QJsonDocument::Compact)));
}

// Runs the statement both ways and fails on the first difference; returns the memory run.
Resultado comparaMemoriaELiteral(const QString &quadro, const Periodo &p, int unidade)
{
    const Resultado literal = roda(quadro, p, unidade, false);
    const Resultado memoria = roda(quadro, p, unidade, true);
    const QString onde =
        u"Quadro %1, %2 a %3, R$ %4"_s.arg(quadro, p.de.toString(u"dd/MM"_s), p.ate.toString(u"dd/MM"_s))
            .arg(unidade);
    if (memoria.erro != literal.erro)
        QTest::qFail(qPrintable(u"%1: erro da memória \"%2\", do literal \"%3\""_s.arg(onde, memoria.erro,
                                                                                       literal.erro)),
                     __FILE__, __LINE__);
    else if (memoria.documento != literal.documento)
        QTest::qFail(qPrintable(onde + u": "_s + primeiraDiferenca(memoria.documento, literal.documento)),
                     __FILE__, __LINE__);
    return memoria;
}

// Values the statements' conditions turn on, each with its neighbours one character away.
QStringList comVizinhos(const QStringList &codigos)
{
    QStringList lista;
    for (const QString &c : codigos)
        lista += {c, c.chopped(1), c + u'0', c + u'9'};
    return lista;
}

// How a random journal's texts are written.
enum class Textos
{
    Simples,
    // Also pairs that only some conditions tell apart: a trailing blank or two (LIKE and SUBSTRING
    // see them, = and the grouping do not), a leading blank, another case, an empty text.
    Pares,
    // Also link codes holding the unit separator (0x1F), with look-up rows whose parts run into
    // each other if a multi-column key were the parts joined by that character: ("2\x1FT", "0")
    // and ("2", "\x1FT0") are different rows.
    Separador,
};

// Random lines over the demo's registers: every nullable column the statements read sometimes NULL.
void lancaAleatorias(const QSqlDatabase &db, quint64 semente, int quantas, Textos textos = Textos::Simples)
{
    QRandomGenerator r(semente);
    auto ids = [&](const QString &sql) {
        QVariantList v;
        QSqlQuery q = data::ExecutaSql(db, sql);
        while (q.next())
            v.append(q.value(0));
        v += {QVariant(), 999999};
        return v;
    };
    const QVariantList fichas = ids(u"SELECT FICHA FROM DESDIS"_s);
    const QVariantList empenhos = ids(u"SELECT PKEMP FROM DESPES"_s);
    const QVariantList contas = ids(u"SELECT CONTA FROM DESCON"_s);
    const QVariantList entidades = ids(u"SELECT EMPRESA FROM TABEMPRESA"_s);
    const QStringList balcos = comVizinhos(
        {u"521110101"_s, u"521120101"_s, u"521210301"_s, u"621200000"_s, u"621320000"_s, u"621390000"_s,
         u"621310100"_s, u"291130000"_s, u"522110100"_s, u"522120100"_s, u"522130100"_s, u"622130100"_s,
         u"622130300"_s, u"622130400"_s, u"853210000"_s, u"853240000"_s, u"111110100"_s, u"111110200"_s,
         u"111110601"_s, u"111111900"_s, u"111113000"_s, u"111115001"_s, u"111115002"_s, u"111115099"_s,
         u"821110100"_s, u"821120000"_s, u"821110200"_s, u"892110000"_s});
    const QStringList receitas =
        comVizinhos({u"11130311"_s, u"11130313"_s, u"11130312"_s, u"11180231"_s, u"11180239"_s, u"17180100"_s,
                     u"17180600"_s, u"17280111"_s, u"17280121"_s, u"17580111"_s, u"17180911"_s, u"13210011"_s,
                     u"13210000"_s, u"17180500"_s, u"17181021"_s});
    QStringList vinculos = {u"200"_s, u"201"_s, u"253"_s, u"260"_s, u"261"_s, u"263"_s, u"271"_s,
                            u"26"_s,  u"2"_s,   u"312"_s, u"000"_s, u"110"_s, u"250"_s};
    QStringList codigos = {u"001"_s, u"002"_s, u"003"_s, u"701"_s, u"702"_s, u"000"_s, u"00"_s};
    if (textos == Textos::Separador) {
        const QStringList grupos = {u"2\x1fT"_s, u"2"_s, u"2\x1f"_s, u"\x1f"_s};
        const QStringList nomes = {u"0"_s, u"\x1fT0"_s, u"T0"_s, u"\x1f"_s, u"00"_s};
        vinculos += grupos;
        codigos += nomes;
        for (const QString &g : grupos) {
            for (const QString &c : nomes)
                data::ExecutaSql(db,
                                 u"UPDATE OR INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) "
                                 "VALUES (?, ?, ?) MATCHING (VINGRUPO, VINCODIGO)"_s,
                                 {g, c,
                                  u"VÍNCULO %1/%2"_s.arg(QString::fromLatin1(g.toUtf8().toHex()),
                                                         QString::fromLatin1(c.toUtf8().toHex()))});
        }
    }
    const QStringList fontes = {u"01"_s, u"02"_s, u"05"_s, u"03"_s, u"91"_s, u"95"_s, u"0"_s};
    const QStringList categorias = {u"3.3.90.47.12"_s, u"3.1.90.11.00"_s, u"3.3.90.39.00"_s,
                                    u"3.3.71.70.00"_s, u"3.1.91.13.00"_s, u"4.4.90.52.00"_s};
    const QList<int> tipos = {1, 2, 3, 4, 10, 32, 33, 34};
    const QList<int> subfuncoes = {361, 365, 368, 122, 128, 306, 369, 999};
    // The days the periods end on, at midnight and at ten, and any day of the year.
    const QList<QDate> dias = {QDate(2021, 3, 31), QDate(2021, 6, 30),  QDate(2021, 8, 15),
                               QDate(2021, 9, 30), QDate(2021, 12, 31), QDate(2021, 1, 1),
                               QDate(2021, 4, 1)};

    // A variant that fits the column's length (a code as long as its column has no room for blanks).
    auto variante = [&](const QVariant &v, int comprimento) -> QVariant {
        if (textos == Textos::Simples || v.typeId() != QMetaType::QString || r.bounded(3) != 0)
            return v;
        const QString t = v.toString();
        QString outro;
        switch (r.bounded(5)) {
        case 0:
            outro = t + u' ';
            break;
        case 1:
            outro = t + u"  "_s;
            break;
        case 2:
            outro = u' ' + t;
            break;
        case 3:
            outro = t + (r.bounded(2) == 0 ? u'a' : u'A');
            break;
        default:
            outro = u""_s;
        }
        return outro.size() <= comprimento ? QVariant(outro) : v;
    };
    auto talvez = [&](const QVariant &v, int comprimento = 0) {
        return r.bounded(6) == 0 ? QVariant() : variante(v, comprimento);
    };
    auto umDe = [&](const auto &lista) {
        return lista.at(r.bounded(int(lista.size())));
    };
    auto quantia = [&]() -> QVariant {
        switch (r.bounded(8)) {
        case 0:
            return QVariant();
        case 1:
            return -double(r.bounded(100000)) / 100;
        case 2:
            return 9999999999.99; // as large as ten of them still fit a NUMERIC(14,2) sum
        default:
            return double(r.bounded(10000000)) / 100;
        }
    };

    for (int i = 0; i < quantas; ++i) {
        QDate dia = r.bounded(3) == 0 ? umDe(dias) : QDate(2021, 1, 1).addDays(r.bounded(365));
        const QDateTime data(dia, r.bounded(2) == 0 ? QTime(0, 0) : QTime(10, 0));
        data::ExecutaSql(
            db,
            u"INSERT INTO CONDIA_TCE (BALCO, DATAE, CODRE, DEBIT, CREDI, IE, FONGRUPO, VINGRUPO, VINCODIGO, "
            "CDFUNCAO, CDSUBFUNCAO, CDCATEC, FICHA_DES, PKEMP, UG, CONTA) VALUES "
            "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {talvez(umDe(balcos), 18), data, talvez(umDe(receitas), 13), quantia(), quantia(),
             talvez(umDe(tipos)), talvez(umDe(fontes), 3), talvez(umDe(vinculos), 3),
             talvez(umDe(codigos), 3), talvez(r.bounded(3) == 0 ? 4 : 12), talvez(umDe(subfuncoes)),
             talvez(umDe(categorias), 20), umDe(fichas), umDe(empenhos), umDe(entidades),
             variante(umDe(contas), 12)});
    }
}

} // namespace

class TestMemoriaLiteral : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_instalacao = 0;
    QString m_demo;
    QString m_servidor; // server mode: the server's address

    void criaDemo(qint64 linhas, quint64 semente)
    {
        demo::OpcoesDemo opcoes;
        opcoes.diretorio = m_dir.filePath(u"municipio%1"_s.arg(++m_instalacao));
        opcoes.linhas = linhas;
        opcoes.semente = semente;
        demo::CriaMunicipioDemo(opcoes);
        data::DefineDiretorioPrograma(opcoes.diretorio);
        if (m_servidor.isEmpty())
            return;
        // The server's own user reads and writes the files; the paths are the same on both sides.
        const auto todos = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                           QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                           QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QFile::setPermissions(m_dir.path(), todos);
        QDirIterator it(m_dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            QFile::setPermissions(it.next(), todos);
        data::ArquivoIni ini(opcoes.diretorio + u"/VELK.INI"_s);
        const QString base = ini.le(u"VELK"_s, u"Caminho_Base_Dados"_s);
        ini.escreve(u"VELK"_s, u"Servidor"_s, m_servidor);
        ini.escreve(u"VELK"_s, u"SO_Servidor"_s, u"LINUX"_s);
        ini.escreve(u"VELK"_s, u"Diretorio_Servidor"_s, base);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        if (qEnvironmentVariableIsSet("LUMEDRA_MODO_SERVIDOR")) {
            m_servidor = qEnvironmentVariable("LUMEDRA_TEST_SERVER");
            if (m_servidor.isEmpty())
                QSKIP("LUMEDRA_TEST_SERVER não definido: sem servidor Firebird para o modo servidor.");
        }
        criaDemo(3000, 1);
        m_demo = data::DiretorioPrograma();
    }

    void demoMunicipio_data()
    {
        QTest::addColumn<QString>("quadro");
        for (const QString &q : ModuloQuadro::quadros())
            QTest::addRow("quadro %s", qPrintable(q)) << q;
    }
    void demoMunicipio()
    {
        QFETCH(QString, quadro);
        data::DefineDiretorioPrograma(m_demo);
        for (const Periodo &p : periodos()) {
            for (int unidade : {1, 1000}) {
                const auto e = comparaMemoriaELiteral(quadro, p, unidade).estatistica;
                if (QTest::currentTestFailed())
                    return;
                // Every query the statements send is understood on the demo, except the one balance
                // of Quadro 5.1 dated on another day than the period's last and the revenue names
                // of Quadros 1 and 2, read from the register, which go to the database.
                const qsizetype saldo5_1 = e.motivos.count(u"Quadro 5.1 A: DATAE comparado com 31/01"_s);
                const qsizetype nomes = e.motivos.count(u"nomes das receitas (RECTAB)"_s);
                QVERIFY2(e.noBanco == saldo5_1 + nomes, qPrintable(e.motivos.join(u'\n')));
            }
        }
    }

    void diarioAleatorio_data()
    {
        QTest::addColumn<quint64>("semente");
        QTest::addColumn<int>("textos");          // a Textos
        QTest::addColumn<QStringList>("esquema"); // run on the demo's database before the lines
        for (quint64 s : {11u, 12u, 13u})
            QTest::addRow("semente %llu", static_cast<unsigned long long>(s))
                << s << int(Textos::Simples) << QStringList();
        QTest::addRow("pares, semente 21") << quint64(21) << int(Textos::Pares) << QStringList();
        QTest::addRow("separador nos vínculos, semente 25")
            << quint64(25) << int(Textos::Separador) << QStringList();
        // Columns declared CHAR, as older databases of the suite may have them: stored padded, which
        // LIKE sees and a COALESCE with a literal extends to the literal.
        QTest::addRow("char, semente 23")
            << quint64(23) << int(Textos::Pares)
            << QStringList{u"ALTER TABLE CONDIA_TCE ALTER COLUMN FONGRUPO TYPE CHAR(3)"_s,
                           u"ALTER TABLE CONDIA_TCE ALTER COLUMN VINGRUPO TYPE CHAR(3)"_s,
                           u"ALTER TABLE CONDIA_TCE ALTER COLUMN VINCODIGO TYPE CHAR(4)"_s,
                           u"ALTER TABLE CONDIA_TCE ALTER COLUMN CDCATEC TYPE CHAR(20)"_s,
                           u"ALTER TABLE DESPES ALTER COLUMN CATEC TYPE CHAR(20)"_s};
        // DATAE declared DATE, as some databases of the suite have it: the day alone, compared with
        // the period's last day and with the last day of January (Quadros 5.1 and 9) both ways.
        QTest::addRow("DATAE date, semente 27")
            << quint64(27) << int(Textos::Simples)
            << QStringList{u"ALTER TABLE CONDIA_TCE ALTER COLUMN DATAE TYPE DATE"_s};
    }
    void diarioAleatorio()
    {
        QFETCH(quint64, semente);
        QFETCH(int, textos);
        QFETCH(QStringList, esquema);
        criaDemo(600, semente);
        {
            const QSqlDatabase db = data::AbreConexaoExercicio(u"aleatorio"_s);
            for (const QString &sql : esquema)
                data::ExecutaSql(db, sql);
            lancaAleatorias(db, semente, 1500, Textos(textos));
        }
        data::FechaConexao(u"aleatorio"_s);
        int emMemoria = 0, noBanco = 0;
        for (const QString &quadro : ModuloQuadro::quadros()) {
            for (const Periodo &p : {periodos().at(0), periodos().at(4)}) {
                const Resultado r = comparaMemoriaELiteral(quadro, p, semente % 2 ? 1 : 1000);
                if (QTest::currentTestFailed())
                    return;
                // Both ways failing alike would hide what they compute.
                QVERIFY2(r.erro.isEmpty(), qPrintable(u"Quadro %1: %2"_s.arg(quadro, r.erro)));
                const auto &e = r.estatistica;
                emMemoria += e.emMemoria;
                noBanco += e.noBanco;
            }
        }
        // The comparison is worth something only if memory answered.
        qInfo("%d consultas na memória, %d no banco", emMemoria, noBanco);
        QVERIFY(emMemoria > 0);
    }

    // A database whose read fails at a row (an engine error at fetch, after rows were delivered):
    // the read is dropped, never taken as a shorter journal, and every statement gives the literal
    // way's figures, or its error where the literal way meets the same fault.
    void falhaNaLeitura_data()
    {
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<QString>("quadroComErro"); // empty: every statement gives figures
        QTest::addColumn<bool>("leituraFalha");
        // One group of the journal sums past what the database's grouping held in cents: the read
        // sums it exactly, and memory gives the literal way's figures.
        QTest::newRow("soma além dos centavos do banco")
            << QStringList{u"EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 93) DO BEGIN INSERT "
                           "INTO CONDIA_TCE (BALCO, DATAE, DEBIT, CREDI, IE) VALUES ('621390000', "
                           "'15.01.2021', 9999999999999.99, 0, 10); I = I + 1; END END"_s}
            << QString() << false;
        // A category code longer than the view that serves the categories declares: the engine fails
        // on that row, and the literal way's joins with the categories (Quadro 2 among them) meet it too.
        QTest::newRow("categoria longa demais")
            << QStringList{u"CREATE TABLE TABCATEC_GRAVADA (CATEC VARCHAR(20) NOT NULL, NOME VARCHAR(60))"_s,
                           u"INSERT INTO TABCATEC_GRAVADA SELECT CATEC, NOME FROM TABCATEC"_s,
                           u"DROP TABLE TABCATEC"_s,
                           u"CREATE VIEW TABCATEC (CATEC, NOME) AS SELECT CAST(CATEC AS VARCHAR(12)), NOME "
                           "FROM TABCATEC_GRAVADA"_s,
                           u"INSERT INTO TABCATEC_GRAVADA VALUES ('3.3.90.47.12.99', 'CÓDIGO LONGO')"_s}
            << u"2"_s << true;
    }
    void falhaNaLeitura()
    {
        QFETCH(QStringList, sql);
        QFETCH(QString, quadroComErro);
        QFETCH(bool, leituraFalha);
        criaDemo(600, 9);
        {
            const QSqlDatabase db = data::AbreConexaoExercicio(u"falha"_s);
            for (const QString &s : sql)
                data::ExecutaSql(db, s);
        }
        data::FechaConexao(u"falha"_s);
        const Periodo p = periodos().at(0);
        for (const QString &quadro : ModuloQuadro::quadros()) {
            const Resultado r = comparaMemoriaELiteral(quadro, p, 1);
            if (QTest::currentTestFailed())
                return;
            if (quadroComErro.isEmpty() || quadro == quadroComErro)
                QVERIFY2(r.erro.isEmpty() == quadroComErro.isEmpty(), qPrintable(quadro + u": "_s + r.erro));
            const QString motivos = r.estatistica.motivos.join(u'\n');
            if (r.erro.isEmpty())
                QVERIFY2(motivos.contains(u"leitura: "_s) == leituraFalha, qPrintable(motivos));
        }
    }

    // A line another connection commits once the run has begun is not in any of its figures.
    void umInstantaneoPorExecucao_data() { ambasAsFormas(); }
    void umInstantaneoPorExecucao()
    {
        QFETCH(bool, memoria);
        criaDemo(600, 5);
        const Periodo p = periodos().at(0);
        auto m = ModuloQuadro::cria(u"2"_s);
        m->AnoExercicio = u"2021"_s;
        m->defineMemoria(memoria);
        m->aoIniciarGeracao = [] {
            const QSqlDatabase outra = data::AbreConexaoExercicio(u"outra"_s);
            // A FUNDEB transfer of 1,000,000.00 received in the period.
            data::ExecutaSql(
                outra, u"INSERT INTO CONDIA_TCE (BALCO, DATAE, CODRE, DEBIT, CREDI, IE, FONGRUPO, VINGRUPO, "
                       "VINCODIGO) VALUES ('621200000', '15.01.2021', '17580111', 0, 1000000, 10, '02', "
                       "'261', '001')"_s);
        };
        QVERIFY(m->imprime(u"01/01/2021"_s, u"31/03/2021"_s, p.de, p.ate));
        data::FechaConexao(u"outra"_s);
        auto total = [](ModuloQuadro &mod) {
            dataset::TabelaLinhas &t = *mod.tabelas().front().second;
            return t.somaFiltro(u"ACUMULADO"_s, u"QUADRO = 2 AND SEQ = 3"_s);
        };
        const double durante = total(*m);
        m->aoIniciarGeracao = nullptr;
        QVERIFY(m->imprime(u"01/01/2021"_s, u"31/03/2021"_s, p.de, p.ate));
        // The next run sees it: the line was committed, only the first run's snapshot kept it out.
        QCOMPARE(total(*m) - durante, 1000000.0);
    }

    // Every statement printed in one run (as `lumedra todos` does: one snapshot, one read, the base
    // statements computed once and shared) gives the document of its own literal run; a line
    // committed between two statements of the run is in none of the later ones.
    void umaRodadaParaTodos_data() { ambasAsFormas(); }
    void umaRodadaParaTodos()
    {
        QFETCH(bool, memoria);
        criaDemo(600, 7);
        const Periodo p = periodos().at(4);
        QMap<QString, Resultado> separados;
        for (const QString &quadro : ModuloQuadro::quadros())
            separados.insert(quadro, roda(quadro, p, 1, false));

        auto rodada = std::make_shared<Rodada>(memoria);
        for (const QString &quadro : ModuloQuadro::quadros()) {
            const Resultado r = roda(quadro, p, 1, memoria, rodada);
            QVERIFY2(r.erro.isEmpty(), qPrintable(r.erro));
            if (r.documento != separados.value(quadro).documento)
                QFAIL(qPrintable(u"Quadro %1 na execução conjunta:\n"_s.arg(quadro) +
                                 primeiraDiferenca(r.documento, separados.value(quadro).documento)));
            if (quadro == u"1"_s) {
                // Another workstation posts a FUNDEB transfer of 1,000,000.00 after Quadro 1.
                {
                    const QSqlDatabase outra = data::AbreConexaoExercicio(u"outra"_s);
                    data::ExecutaSql(outra,
                                     u"INSERT INTO CONDIA_TCE (BALCO, DATAE, CODRE, DEBIT, CREDI, IE, "
                                     "FONGRUPO, VINGRUPO, VINCODIGO) VALUES ('621200000', "
                                     "'15.01.2021', '17580111', 0, 1000000, 10, '02', '261', '001')"_s);
                }
                data::FechaConexao(u"outra"_s);
            }
        }
        if (memoria) {
            const diario::EstatisticaExecucao e = rodada->estatistica();
            QVERIFY2(e.linhasDiario > 0 && e.emMemoria > 0, "a execução conjunta não leu o diário");
        }
        rodada.reset();
        // A run begun after the posting sees it.
        const Resultado depois = roda(u"2"_s, p, 1, memoria);
        QVERIFY(depois.documento != separados.value(u"2"_s).documento);
    }
};

QTEST_GUILESS_MAIN(TestMemoriaLiteral)
#include "test_memoria_literal.moc"
