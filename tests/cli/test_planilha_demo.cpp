// The statements of a demo municipality as spreadsheets and as printed pages. The workbook is read
// back by an independent reader: every printed figure is a numeric cell equal to the printed cents
// and to the JSON figure of the same run, bold where the report prints bold, under the title and
// period. The printed pages of every quarter and unit: no signature block alone on a page, the grand
// totals of Quadro 2 under column headings, Quadro 3's heading captions apart. From the command
// line: one workbook with a sheet per statement, CSV for spreadsheets.

#include "ArquivoIni.h"
#include "Fontes.h"
#include "LayoutQuadros.h"
#include "LePlanilha.h"
#include "ModuloQuadro.h"
#include "PdfQuadro.h"
#include "SaidaQuadro.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace lumedra;
using namespace lumedra::reports;
using namespace Qt::StringLiterals;

namespace {

QString criaDemo(const QString &dir)
{
    QProcess p;
    p.start(QStringLiteral(LUMEDRA_EXE), {u"demo"_s, dir, u"--linhas"_s, u"2000"_s});
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return QString::fromUtf8(p.readAllStandardError());
    return {};
}

int executa(const QStringList &argumentos, QString *erros = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(LUMEDRA_EXE), argumentos);
    if (!p.waitForFinished(600000))
        return -1;
    if (erros)
        *erros = QString::fromUtf8(p.readAllStandardError());
    return p.exitCode();
}

qint64 centavos(double v)
{
    return qint64(std::llround(v * 100));
}

// Every number of the JSON (and every figure its texts print the Brazilian way), in cents.
void coletaNumeros(const QJsonValue &v, QSet<qint64> &numeros)
{
    if (v.isDouble()) {
        numeros.insert(centavos(v.toDouble()));
    } else if (v.isString()) {
        bool ok = false;
        const double d = NumeroTextoBr(v.toString(), &ok);
        if (ok)
            numeros.insert(centavos(d));
    } else if (v.isArray()) {
        for (const QJsonValue &x : v.toArray())
            coletaNumeros(x, numeros);
    } else if (v.isObject()) {
        for (const QJsonValue &x : v.toObject())
            coletaNumeros(x, numeros);
    }
}

std::unique_ptr<statements::ModuloQuadro> calcula(const QString &quadro, const QDate &de, const QDate &ate,
                                                  int unidade)
{
    auto modulo = statements::ModuloQuadro::cria(quadro);
    modulo->grUnidIndex = unidade == 1000 ? 1 : 0;
    modulo->TIPOQ2 = data::ParametroQuadro2();
    const QString f = u"dd/MM/yyyy"_s;
    if (!modulo->imprime(de.toString(f), ate.toString(f), de, ate))
        return nullptr;
    return modulo;
}

bool assinatura(const TextoPagina &t)
{
    return t.nome.startsWith(u"NOME_"_s) || t.nome.startsWith(u"CARGO_"_s) || t.nome.startsWith(u"CPF_"_s);
}

// Where a caption's ink runs, as the painter places it in its box.
QPair<double, double> extensao(const TextoPagina &t)
{
    const double w = LarguraTexto(t.fonte, t.texto);
    switch (t.alinhamento) {
    case Alinhamento::Esquerda:
        return {t.area.left(), t.area.left() + w};
    case Alinhamento::Direita:
        return {t.area.right() - w, t.area.right()};
    case Alinhamento::Centro:
        break;
    }
    return {t.area.center().x() - w / 2, t.area.center().x() + w / 2};
}

} // namespace

class TestPlanilhaDemo : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_demo;

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        m_demo = m_tmp.filePath(u"demo"_s);
        const QString erro = criaDemo(m_demo);
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        QString e;
        QVERIFY2(data::DefineInstalacao(m_demo, e), qPrintable(e));
    }

    void planilhaDeCadaQuadro_data()
    {
        QTest::addColumn<QString>("quadro");
        for (const QString &q : QuadrosComLayout())
            QTest::newRow(qPrintable(q)) << q;
    }
    void planilhaDeCadaQuadro()
    {
        QFETCH(QString, quadro);
        auto modulo = calcula(quadro, QDate(2021, 1, 1), QDate(2021, 12, 31), 1);
        QVERIFY(modulo);
        statements::SaidaQuadro saida;
        saida.quadro = quadro;
        for (const auto &[nome, tabela] : modulo->tabelas())
            saida.tabelas.emplace_back(nome, tabela);
        saida.valores = modulo->valores();
        QSet<qint64> figurasJson;
        coletaNumeros(QJsonDocument::fromJson(statements::EscreveJson(saida)).object(), figurasJson);

        const FolhaPlanilha folha = cli::FolhaQuadro(*modulo, {});
        QCOMPARE(folha.nome, u"Quadro "_s + quadro);
        const QString arquivo = m_tmp.filePath(u"q.xlsx"_s);
        GravaPlanilha({folha}, arquivo);
        QString erro;
        const QJsonArray folhas = teste::LePlanilha(arquivo, erro);
        QVERIFY2(folhas.size() == 1, qPrintable(erro));

        // The printed figures: (cents, bold, percentage), totals included.
        using Figura = std::tuple<qint64, bool, bool>;
        QList<Figura> impressas;
        QStringList titulos;
        // One continuous page: the parts that print on pages of their own follow one another.
        QCOMPARE(folha.modelo.paginas.size(), 1);
        const Pagina pagina = folha.modelo.paginas.value(0);
        for (const TextoPagina &t : pagina.textos) {
            if (t.area.top() < pagina.topoCorpo && (t.nome == u"TITULO"_s || t.nome == u"ppPeriodo"_s))
                titulos << t.texto.trimmed();
            bool ok = t.valor.isValid();
            const double v = ok ? t.valor.toDouble() : NumeroTextoBr(t.texto, &ok);
            if (!ok)
                continue;
            const bool percentual = t.valor.isValid() ? t.formato.contains(u'%') : t.texto.contains(u'%');
            impressas.append({centavos(v), t.fonte.negrito, percentual});
            // Row figures are the statement's own: the JSON of the same run has them.
            if (!t.nome.startsWith(u"TOTAL_"_s))
                QVERIFY2(figurasJson.contains(centavos(v)), qPrintable(u"%1 (%2)"_s.arg(t.texto, t.nome)));
        }
        QCOMPARE(titulos.size(), 2);

        QList<Figura> celulas;
        QStringList textos;
        for (const QJsonValue &c : folhas[0][u"celulas"_s].toArray()) {
            if (!c[u"numero"_s].toBool()) {
                textos << c[u"valor"_s].toString();
                continue;
            }
            const bool percentual = c[u"formato"_s].toString() == u"0.00%"_s;
            QVERIFY2(percentual || c[u"formato"_s].toString() == u"#,##0.00"_s,
                     qPrintable(c[u"formato"_s].toString()));
            const double v = c[u"valor"_s].toDouble() * (percentual ? 100 : 1);
            celulas.append({centavos(v), c[u"negrito"_s].toBool(), percentual});
            if (!percentual) // an amount is the cents, exactly: no binary neighbour of them
                QCOMPARE(c[u"valor"_s].toDouble(), double(centavos(v)) / 100);
        }
        QVERIFY(!impressas.isEmpty());
        std::sort(impressas.begin(), impressas.end());
        std::sort(celulas.begin(), celulas.end());
        QCOMPARE(celulas, impressas);
        for (const QString &t : std::as_const(titulos))
            QVERIFY2(textos.contains(t), qPrintable(t));
        QCOMPARE(folhas[0][u"orientacao"_s].toString(),
                 folha.modelo.paisagem ? u"landscape"_s : u"portrait"_s);
        QVERIFY(!folhas[0][u"congela"_s].toString().isEmpty());
    }

    void paginacao_data()
    {
        QTest::addColumn<QDate>("de");
        QTest::addColumn<QDate>("ate");
        QTest::addColumn<int>("unidade");
        for (int t = 0; t < 4; ++t)
            for (int unidade : {1, 1000})
                QTest::addRow("até o %dº trimestre, R$ %d", t + 1, unidade)
                    << QDate(2021, 1, 1) << QDate(2021, 3 * t + 1, 1).addMonths(3).addDays(-1) << unidade;
    }
    void paginacao()
    {
        QFETCH(QDate, de);
        QFETCH(QDate, ate);
        QFETCH(int, unidade);
        for (const QString &quadro : QuadrosComLayout()) {
            auto modulo = calcula(quadro, de, ate, unidade);
            QVERIFY(modulo);
            const ModeloPaginas m = cli::RelatorioComAssinaturas(*modulo, {});
            for (int i = 0; i < m.paginas.size(); ++i) {
                const Pagina &p = m.paginas[i];
                const double corpo = qMax(p.topoCorpo, p.fimCabecalhoColunas) - 0.01;
                int figuras = 0;
                int assinaturas = 0;
                for (const TextoPagina &t : p.textos) {
                    if (t.area.top() < corpo || t.nome == u"Pagina"_s || t.nome == u"ppLabelVersao"_s)
                        continue;
                    assinatura(t) ? ++assinaturas : ++figuras;
                }
                QVERIFY2(assinaturas == 0 || figuras > 0,
                         qPrintable(u"Quadro %1, página %2: só as assinaturas"_s.arg(quadro).arg(i + 1)));
            }
            if (quadro == u"2"_s) {
                // The grand total stands under the column headings of its page.
                bool achou = false;
                for (const Pagina &p : m.paginas) {
                    for (const TextoPagina &t : p.textos) {
                        if (t.texto != u"TOTAL:"_s)
                            continue;
                        achou = true;
                        QVERIFY(std::any_of(p.textos.begin(), p.textos.end(), [&](const TextoPagina &c) {
                            return c.texto == u"Classificação Econômica da Receita"_s &&
                                   c.area.bottom() <= t.area.top();
                        }));
                    }
                }
                QVERIFY(achou);
            }
            if (quadro == u"3"_s) {
                // Captions of one heading line never run into each other.
                const Pagina &p = m.paginas[0];
                QMap<int, QList<QPair<double, double>>> linhas;
                for (const TextoPagina &t : p.textos)
                    if (t.area.top() < p.topoCorpo && t.nome.startsWith(u"Coluna"_s))
                        linhas[qRound(t.area.top() * 10)].append(extensao(t));
                QCOMPARE(linhas.size(), 2);
                for (QList<QPair<double, double>> &l : linhas) {
                    std::sort(l.begin(), l.end());
                    for (int i = 1; i < l.size(); ++i)
                        QVERIFY2(l[i].first >= l[i - 1].second,
                                 qPrintable(u"%1 > %2"_s.arg(l[i - 1].second).arg(l[i].first)));
                }
            }
        }
    }

    void todosNumaPlanilha()
    {
        const QString arquivo = m_tmp.filePath(u"todos.xlsx"_s);
        QString erros;
        QCOMPARE(executa({u"todos"_s, u"--ini"_s, m_demo, u"--de"_s, u"01/01/2021"_s, u"--ate"_s,
                          u"31/03/2021"_s, u"--unidade"_s, u"1000"_s, u"--xlsx"_s, arquivo},
                         &erros),
                 0);
        QString erro;
        const QJsonArray folhas = teste::LePlanilha(arquivo, erro);
        QStringList nomes;
        for (const QJsonValue &f : folhas) {
            nomes << f[u"nome"_s].toString();
            QCOMPARE(f[u"orientacao"_s].toString(),
                     f[u"nome"_s].toString() == u"Quadro 8"_s ? u"portrait"_s : u"landscape"_s);
        }
        QStringList esperados;
        for (const QString &q : QuadrosComLayout())
            esperados << u"Quadro "_s + q;
        QCOMPARE(nomes, esperados);
        QVERIFY2(!QFileInfo::exists(m_tmp.filePath(u"Quadro_1_2021-01-01_a_2021-03-31_em_milhares.pdf"_s)),
                 "--xlsx sozinho não grava PDFs");
    }

    void csvParaPlanilhas()
    {
        const QString br = m_tmp.filePath(u"csv-br"_s);
        const QString dados = m_tmp.filePath(u"csv"_s);
        const QStringList periodo{u"--ini"_s,      m_demo,     u"--de"_s,
                                  u"01/01/2021"_s, u"--ate"_s, u"31/12/2021"_s};
        QCOMPARE(
            executa(QStringList{u"quadro"_s, u"1"_s} + periodo + QStringList{u"--csv"_s, br, u"--csv-br"_s}),
            0);
        QCOMPARE(executa(QStringList{u"quadro"_s, u"1"_s} + periodo + QStringList{u"--csv"_s, dados}), 0);
        QFile f(br + u"/cdsQ1.csv"_s);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray conteudo = f.readAll();
        QVERIFY(conteudo.startsWith("\xEF\xBB\xBF"));
        const QStringList linhas = QString::fromUtf8(conteudo.mid(3)).split(u"\r\n"_s, Qt::SkipEmptyParts);
        QVERIFY(linhas.first().contains(u";ACUMULADO"_s));
        // The same rows as the machine-readable file, field by field, numbers with a decimal comma.
        QFile g(dados + u"/cdsQ1.csv"_s);
        QVERIFY(g.open(QIODevice::ReadOnly));
        const QByteArray maquina = g.readAll();
        QVERIFY(!maquina.startsWith("\xEF\xBB\xBF"));
        const QStringList linhasMaquina = QString::fromUtf8(maquina).split(u"\r\n"_s, Qt::SkipEmptyParts);
        QCOMPARE(linhas.size(), linhasMaquina.size());
        const QStringList campos = linhasMaquina.first().split(u',');
        const int acumulado = int(campos.indexOf(u"ACUMULADO"_s));
        QVERIFY(acumulado >= 0);
        bool algumDecimal = false;
        for (int i = 1; i < linhas.size(); ++i) {
            const QString a = linhas[i].split(u';').value(acumulado);
            const QString b = linhasMaquina[i].split(u',').value(acumulado);
            QCOMPARE(a, QString(b).replace(u'.', u','));
            algumDecimal = algumDecimal || a.contains(u',');
        }
        QVERIFY(algumDecimal);
    }
};

QTEST_MAIN(TestPlanilhaDemo)
#include "test_planilha_demo.moc"
