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
#include "TabelaLinhas.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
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

// The fields of one CSV line: separated by `separador`, a field between quotation marks holding
// separators and doubled quotation marks.
QStringList CamposCsv(const QString &linha, QChar separador)
{
    QStringList campos;
    QString atual;
    bool aspas = false;
    for (qsizetype i = 0; i < linha.size(); ++i) {
        const QChar c = linha[i];
        if (aspas) {
            if (c == u'"' && i + 1 < linha.size() && linha[i + 1] == u'"')
                atual += c, ++i;
            else if (c == u'"')
                aspas = false;
            else
                atual += c;
        } else if (c == u'"') {
            aspas = true;
        } else if (c == separador) {
            campos << atual;
            atual.clear();
        } else {
            atual += c;
        }
    }
    campos << atual;
    return campos;
}

// Every number a JSON document holds, outside its strings, that breaks the outputs' rule: amounts
// and percentages as plain decimals with two places; integers (rows, codes, counts) as integers;
// a share's factor ("fator": 0.25, 0.001) and a rounding term of the thousands unit
// ("arredondamento", fractions of a cent of it) as plain decimals of the places they need.
QStringList numerosForaDaRegra(const QString &json)
{
    static const QSet<QString> inteiros = {u"QUADRO"_s,
                                           u"SEQ"_s,
                                           u"ORDEM"_s,
                                           u"unidade"_s,
                                           u"linha"_s,
                                           u"quantidade"_s,
                                           u"registros"_s,
                                           u"entidade"_s,
                                           u"tipo"_s,
                                           u"UG"_s,
                                           u"parcelas_arredondadas"_s};
    static const QSet<QString> fracoes = {u"fator"_s, u"arredondamento"_s};
    static const QRegularExpression quantia(u"^-?[0-9]+\\.[0-9]{2}$"_s);
    static const QRegularExpression inteiro(u"^-?[0-9]+$"_s);
    static const QRegularExpression decimal(u"^-?[0-9]+(\\.[0-9]+)?$"_s);
    QStringList fora;
    QString chave, texto;
    bool emTexto = false;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const QChar c = json.at(i);
        if (emTexto) {
            if (c == u'\\')
                texto += json.at(++i);
            else if (c == u'"')
                emTexto = false;
            else
                texto += c;
            continue;
        }
        if (c == u'"') {
            emTexto = true;
            texto.clear();
        } else if (c == u':') {
            chave = texto;
        } else if (c == u'-' || c.isDigit()) {
            qsizetype fim = i;
            while (fim < json.size() && QStringLiteral("-+.eE0123456789").contains(json.at(fim)))
                ++fim;
            const QString numero = json.mid(i, fim - i);
            const QRegularExpression &regra = inteiros.contains(chave)  ? inteiro
                                              : fracoes.contains(chave) ? decimal
                                                                        : quantia;
            if (!regra.match(numero).hasMatch())
                fora << chave + u": "_s + numero;
            i = fim - 1;
        }
    }
    return fora;
}

// The same over a CSV file: every cell of a column that is no code nor count, when it holds a
// number, holds an amount with two places (`virgula` before the cents).
QStringList numerosForaDaRegraCsv(const QString &conteudo, QChar separador, QChar virgula)
{
    static const QSet<QString> naoQuantias = {
        u"QUADRO"_s,    u"SEQ"_s,      u"ORDEM"_s,          u"RECEITA"_s,
        u"FONGRUPO"_s,  u"VINGRUPO"_s, u"VINCODIGO"_s,      u"FUNCAO"_s,
        u"SUBFUNCAO"_s, u"CATEC"_s,    u"BALCO"_s,          u"CONTA"_s,
        u"FICHA"_s,     u"nivel"_s,    u"conta"_s,          u"receita"_s,
        u"fonte"_s,     u"vinculo"_s,  u"funcao"_s,         u"subfuncao"_s,
        u"categoria"_s, u"entidade"_s, u"conta_bancaria"_s, u"tipo_lancamento"_s,
        u"fator"_s,     u"grupo"_s,    u"quadro"_s,         u"CODRE"_s,
        u"UG"_s,        u"BANCO"_s,    u"AGENCIA"_s};
    const QRegularExpression numero(u"^-?[0-9]+([%1][0-9]+)?$"_s.arg(virgula));
    const QRegularExpression quantia(u"^-?[0-9]+%1[0-9]{2}$"_s.arg(virgula));
    QStringList linhas = conteudo.split(QRegularExpression(u"\\r?\\n"_s), Qt::SkipEmptyParts);
    if (linhas.isEmpty())
        return {};
    const QStringList cabecalho = CamposCsv(linhas.takeFirst().remove(u'\uFEFF'), separador);
    QStringList fora;
    for (const QString &linha : std::as_const(linhas)) {
        const QStringList campos = CamposCsv(linha, separador);
        for (int i = 0; i < campos.size() && i < cabecalho.size(); ++i)
            if (!naoQuantias.contains(cabecalho[i]) && numero.match(campos[i]).hasMatch() &&
                !quantia.match(campos[i]).hasMatch())
                fora << cabecalho[i] + u": "_s + campos[i];
    }
    return fora;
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

        // The printed figures as printed (text, bold), totals included.
        using Figura = std::pair<QString, bool>;
        QList<Figura> impressas;
        QStringList titulos;
        // One continuous page: the parts that print on pages of their own follow one another.
        QCOMPARE(folha.modelo.paginas.size(), 1);
        const Pagina pagina = folha.modelo.paginas.value(0);
        QList<const TextoPagina *> figuras;
        for (const TextoPagina &t : pagina.textos) {
            if (t.area.top() < pagina.topoCorpo && (t.nome == u"TITULO"_s || t.nome == u"ppPeriodo"_s))
                titulos << t.texto.trimmed();
            bool ok = t.valor.isValid();
            const double v = ok ? t.valor.toDouble() : NumeroTextoBr(t.texto, &ok);
            if (!ok)
                continue;
            figuras << &t;
            impressas.append({t.texto.trimmed(), t.fonte.negrito});
            // Row figures are the statement's own: the JSON of the same run has them.
            if (!t.nome.startsWith(u"TOTAL_"_s))
                QVERIFY2(figurasJson.contains(centavos(v)), qPrintable(u"%1 (%2)"_s.arg(t.texto, t.nome)));
        }
        QCOMPARE(titulos.size(), 2);

        // Every figure a numeric cell that shows, under its format, the text the page prints.
        QList<Figura> celulas;
        QStringList textos;
        QMap<int, QSet<int>> numericas; // row -> columns holding numbers
        for (const QJsonValue &c : folhas[0][u"celulas"_s].toArray()) {
            if (!c[u"numero"_s].toBool()) {
                textos << c[u"valor"_s].toString();
                continue;
            }
            numericas[c[u"linha"_s].toInt()].insert(c[u"coluna"_s].toInt());
            const QString formato = c[u"formato"_s].toString();
            const double v = c[u"valor"_s].toDouble();
            celulas.append({teste::TextoExibido(v, formato), c[u"negrito"_s].toBool()});
            if (!formato.contains(u'%')) // an amount is the cents, exactly: no binary neighbour of them
                QCOMPARE(v, double(centavos(v)) / 100);
        }
        QVERIFY(!impressas.isEmpty());
        std::sort(impressas.begin(), impressas.end());
        std::sort(celulas.begin(), celulas.end());
        QCOMPARE(celulas, impressas);
        for (const QString &t : std::as_const(titulos))
            QVERIFY2(textos.contains(t), qPrintable(t));
        QCOMPARE(folhas[0][u"orientacao"_s].toString(),
                 folha.modelo.paisagem ? u"landscape"_s : u"portrait"_s);

        // A heading over figures (right-aligned or centred above them on the page) stands in the
        // column of figures: its cell, or its merged range, has numbers in the lines under it.
        QSet<QString> cabecalhos;
        for (const TextoPagina &t : pagina.textos) {
            bool numero = t.valor.isValid();
            NumeroTextoBr(t.texto, &numero);
            // Titles across the page head blocks, not columns; a line's own caption is no heading.
            const bool comFiguras = std::any_of(figuras.begin(), figuras.end(), [&t](const TextoPagina *f) {
                return std::abs(f->area.top() - t.area.top()) < 1;
            });
            if (numero || t.alinhamento == Alinhamento::Esquerda || t.texto.trimmed().isEmpty() ||
                t.area.width() > 80 || comFiguras)
                continue;
            const bool sobreFiguras = std::any_of(figuras.begin(), figuras.end(), [&t](const TextoPagina *f) {
                return f->area.top() > t.area.top() && f->area.top() < t.area.top() + 20 &&
                       f->area.right() >= t.area.left() - 1 && f->area.right() <= t.area.right() + 1;
            });
            if (sobreFiguras)
                cabecalhos.insert(t.texto.trimmed());
        }
        QVERIFY(!cabecalhos.isEmpty() || quadro == u"5.1"_s || quadro == u"8"_s);
        const QJsonArray mescladas = folhas[0][u"mescladas"_s].toArray();
        for (const QJsonValue &c : folhas[0][u"celulas"_s].toArray()) {
            const int linha = c[u"linha"_s].toInt();
            if (c[u"numero"_s].toBool() || !cabecalhos.contains(c[u"valor"_s].toString()) ||
                numericas.contains(linha))
                continue;
            int de = c[u"coluna"_s].toInt(), ate = de;
            for (const QJsonValue &m : mescladas)
                if (m[0].toInt() == linha && m[1].toInt() == de)
                    ate = m[3].toInt();
            bool temFiguras = false;
            for (int l = linha + 1; l <= linha + 4 && !temFiguras; ++l)
                for (int col = de; col <= ate; ++col)
                    temFiguras = temFiguras || numericas.value(l).contains(col);
            QVERIFY2(temFiguras, qPrintable(u"\"%1\" (linha %2, coluna %3) sem números abaixo"_s
                                                .arg(c[u"valor"_s].toString())
                                                .arg(linha)
                                                .arg(de)));
        }

        // Frozen and repeated on printed pages down to the last line of the page header or of the
        // column headings that the body's top repeats on every page.
        // Headings repeated further down (Quadros 5, 5.1 and 6: the expense heads under the revenue
        // block) are not the sheet's top: then the page header alone.
        if (quadro == u"1"_s || quadro == u"2"_s || quadro == u"4"_s)
            QVERIFY(pagina.fimCabecalhoColunas > pagina.topoCorpo);
        QSet<QString> doTopo;
        double primeiraFigura = 1e9;
        for (const TextoPagina *f : std::as_const(figuras))
            primeiraFigura = qMin(primeiraFigura, f->area.top());
        double fim = qMax(pagina.topoCorpo, pagina.fimCabecalhoColunas);
        if (primeiraFigura < fim - 1.5)
            fim = pagina.topoCorpo;
        // Quadro 4's parts head their columns each their own way ("Órgão" / "Fonte"): no heading
        // holds for the whole sheet, only the page header stays in view.
        if (quadro == u"4"_s)
            fim = pagina.topoCorpo;
        for (const TextoPagina &t : pagina.textos)
            if (!t.texto.trimmed().isEmpty() &&
                (t.area.top() < pagina.topoCorpo - 1.5 ||
                 (t.area.top() < fim - 1.5 && cabecalhos.contains(t.texto.trimmed()))))
                doTopo.insert(t.texto.trimmed());
        int ultimaLinhaTopo = 0, primeiraLinhaNumerica = 1 << 30;
        for (auto it = numericas.cbegin(); it != numericas.cend(); ++it)
            primeiraLinhaNumerica = qMin(primeiraLinhaNumerica, it.key());
        for (const QJsonValue &c : folhas[0][u"celulas"_s].toArray())
            if (!c[u"numero"_s].toBool() && doTopo.contains(c[u"valor"_s].toString()) &&
                c[u"linha"_s].toInt() < primeiraLinhaNumerica)
                ultimaLinhaTopo = qMax(ultimaLinhaTopo, c[u"linha"_s].toInt());
        QCOMPARE(folhas[0][u"congela"_s].toString(), u"A%1"_s.arg(ultimaLinhaTopo + 1));
        QCOMPARE(folhas[0][u"repeteLinhas"_s].toString(), u"$1:$%1"_s.arg(ultimaLinhaTopo));
        // Printed with the report's footer.
        QVERIFY(folhas[0][u"rodapeEsquerda"_s].toString().contains(u"Layout de acordo com Quadro"_s) ||
                quadro == u"8"_s);
        QCOMPARE(folhas[0][u"rodapeDireita"_s].toString(), u"Página &P de &N"_s);

        // Printed pages break where the report starts a part on a new page, the part's first line
        // (its heading) at the top of the new page.
        const QJsonArray quebras = folhas[0][u"quebras"_s].toArray();
        QCOMPARE(quebras.size(), pagina.quebras.size());
        QCOMPARE(!quebras.isEmpty(), quadro == u"1"_s || quadro == u"3"_s || quadro == u"4"_s);
        const auto textosDaLinha = [&folhas](int linha) {
            QStringList r;
            for (const QJsonValue &c : folhas[0][u"celulas"_s].toArray())
                if (c[u"linha"_s].toInt() == linha)
                    r << c[u"valor"_s].toVariant().toString();
            return r;
        };
        if (quadro == u"4"_s)
            QCOMPARE(textosDaLinha(quebras[0].toInt() + 1).value(0),
                     u"B) MOVIMENTAÇÃO POR FONTE DE RECURSOS"_s);
        // The page's rules as borders: under the page header, and the signature lines over the names.
        const QJsonArray bordas = folhas[0][u"bordas"_s].toArray();
        QVERIFY(!bordas.isEmpty());
        for (const TextoPagina &t : pagina.textos) {
            if (!t.nome.startsWith(u"NOME_"_s) || t.texto.trimmed().isEmpty())
                continue;
            int linha = -1;
            for (const QJsonValue &c : folhas[0][u"celulas"_s].toArray())
                if (c[u"valor"_s].toString() == t.texto.trimmed())
                    linha = c[u"linha"_s].toInt();
            QVERIFY2(std::any_of(bordas.begin(), bordas.end(),
                                 [linha](const QJsonValue &b) {
                                     return b[0].toInt() == linha && b[2].toString() == u"medium"_s;
                                 }),
                     qPrintable(t.texto));
        }
        // A heading over one column of figures aligns as they do ("%" over the percentages): the
        // first figure under it, a few rows down.
        for (const QJsonValue &c : folhas[0][u"celulas"_s].toArray()) {
            if (c[u"valor"_s].toString() != u"%"_s)
                continue;
            QJsonValue abaixo(QJsonValue::Undefined);
            for (const QJsonValue &f : folhas[0][u"celulas"_s].toArray())
                if (f[u"numero"_s].toBool() && f[u"coluna"_s].toInt() == c[u"coluna"_s].toInt() &&
                    f[u"linha"_s].toInt() > c[u"linha"_s].toInt() &&
                    f[u"linha"_s].toInt() <= c[u"linha"_s].toInt() + 4 &&
                    (abaixo.isUndefined() || f[u"linha"_s].toInt() < abaixo[u"linha"_s].toInt()))
                    abaixo = f;
            QVERIFY2(!abaixo.isUndefined(),
                     qPrintable(u"\"%\" na linha %1 sem percentuais abaixo"_s.arg(c[u"linha"_s].toInt())));
            QCOMPARE(c[u"alinhamento"_s].toString(), abaixo[u"alinhamento"_s].toString());
        }
        // The document names this program.
        QCOMPARE(folhas[0][u"aplicativo"_s].toString(), u"Lumedra"_s);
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

    // Amounts are plain decimals with their two places in every CSV and JSON of the demo year,
    // round ones included ("500000.00", never "5e+05"); codes keep their leading zeros as written.
    void quantiasComDuasCasas_data()
    {
        QTest::addColumn<QString>("quadro");
        for (const QString &q : statements::ModuloQuadro::quadros())
            QTest::newRow(qPrintable(q)) << q;
    }
    void quantiasComDuasCasas()
    {
        QFETCH(QString, quadro);
        // Each table's amount and text fields; the module then closes the embedded database for the
        // command's own run.
        QList<std::tuple<QString, QStringList, QStringList>> tabelas;
        {
            auto modulo = calcula(quadro, QDate(2021, 1, 1), QDate(2021, 12, 31), 1);
            QVERIFY(modulo);
            for (const auto &[nome, tabela] : modulo->tabelas()) {
                QStringList reais, textos;
                for (const auto &c : tabela->campos())
                    (c.tipo == dataset::TipoCampo::Real ? reais : textos) << c.nome;
                tabelas.append({nome, reais, textos});
            }
        }
        const QStringList periodo{u"--ini"_s,      m_demo,     u"--de"_s,
                                  u"01/01/2021"_s, u"--ate"_s, u"31/12/2021"_s};
        const QString dir = m_tmp.filePath(u"quantias-"_s + quadro);
        const QString json = dir + u"/q.json"_s;
        QVERIFY(QDir().mkpath(dir));
        QCOMPARE(executa(QStringList{u"quadro"_s, quadro} + periodo +
                         QStringList{u"--json"_s, json, u"--csv"_s, dir + u"/csv"_s, u"--com-origem"_s}),
                 0);
        QCOMPARE(executa(QStringList{u"quadro"_s, quadro} + periodo +
                         QStringList{u"--csv"_s, dir + u"/br"_s, u"--csv-br"_s}),
                 0);
        QFile f(json);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString documento = QString::fromUtf8(f.readAll());
        const QRegularExpression ponto(u"^-?[0-9]+\\.[0-9]{2}$"_s);
        const QRegularExpression virgula(u"^-?[0-9]+,[0-9]{2}$"_s);
        int quantias = 0;
        for (const auto &[nome, reais, textos] : std::as_const(tabelas)) {
            // JSON: every number of an amount field, as written.
            for (const QString &campo : std::as_const(reais)) {
                const QRegularExpression valor(u"\"%1\":([^,}]*)"_s.arg(campo));
                for (auto it = valor.globalMatch(documento); it.hasNext();) {
                    const QString v = it.next().captured(1);
                    if (v.startsWith(u'{'))
                        continue; // the figure's composition (--com-origem), checked below
                    QVERIFY2(v == u"null"_s || ponto.match(v).hasMatch(), qPrintable(campo + u": "_s + v));
                    ++quantias;
                }
            }
            for (const auto &[estilo, padrao, separador] :
                 {std::tuple{u"csv"_s, &ponto, u','}, std::tuple{u"br"_s, &virgula, u';'}}) {
                QFile csv(u"%1/%2/%3_2021-01-01_a_2021-12-31.csv"_s.arg(dir, estilo, nome));
                QVERIFY2(csv.open(QIODevice::ReadOnly), qPrintable(csv.fileName()));
                QStringList linhas = QString::fromUtf8(csv.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
                const QStringList cabecalho = CamposCsv(linhas.takeFirst().remove(u'\uFEFF'), separador);
                for (const QString &linha : std::as_const(linhas)) {
                    const QStringList campos = CamposCsv(linha, separador);
                    QCOMPARE(campos.size(), cabecalho.size());
                    for (int i = 0; i < campos.size(); ++i) {
                        if (reais.contains(cabecalho[i]) && !campos[i].isEmpty())
                            QVERIFY2(padrao->match(campos[i]).hasMatch(),
                                     qPrintable(u"%1 %2: %3"_s.arg(estilo, cabecalho[i], campos[i])));
                        // Codes as the statement holds them: "01" stays "01".
                        if (textos.contains(cabecalho[i]) && campos[i].startsWith(u'0'))
                            QVERIFY(!campos[i].startsWith(u"=\""_s));
                    }
                }
            }
        }
        QVERIFY(quantias > 0);
        // Every number of the document, the figures' compositions included, and of every CSV.
        QStringList fora = numerosForaDaRegra(documento);
        for (const auto &[estilo, separador, virgulaCsv] :
             {std::tuple{u"csv"_s, u',', u'.'}, std::tuple{u"br"_s, u';', u','}})
            for (const QFileInfo &arquivo : QDir(dir + u"/"_s + estilo).entryInfoList({u"*.csv"_s})) {
                QFile csv(arquivo.filePath());
                QVERIFY(csv.open(QIODevice::ReadOnly));
                for (const QString &f :
                     numerosForaDaRegraCsv(QString::fromUtf8(csv.readAll()), separador, virgulaCsv))
                    fora << arquivo.fileName() + u" "_s + f;
            }
        fora.removeDuplicates();
        QVERIFY2(fora.isEmpty(), qPrintable(fora.mid(0, 10).join(u"\n"_s)));
    }

    // The other documents the program writes: a figure's composition (JSON and CSV), the journal
    // conference and the account consultation, under the same rule.
    void numerosDasOutrasSaidas()
    {
        const QStringList periodo{u"--ini"_s,      m_demo,     u"--de"_s,
                                  u"01/01/2021"_s, u"--ate"_s, u"31/12/2021"_s};
        const QString dir = m_tmp.filePath(u"outras-saidas"_s);
        QVERIFY(QDir().mkpath(dir));
        QStringList fora;
        const auto le = [](const QString &arquivo) {
            QFile f(arquivo);
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };
        struct Figura
        {
            QString quadro, tabela, linha, campo;
        };
        const QList<Figura> figuras = {{u"1"_s, u"cdsQ1"_s, u"3"_s, u"ACUMULADO"_s},
                                       {u"6"_s, u"cdsQ6B"_s, u"1"_s, u"VALOR2"_s},
                                       {u"6"_s, u"cdsQ6C"_s, u"1"_s, u"EMPENHADO_PER"_s},
                                       {u"8"_s, u"cdsQ8"_s, u"2"_s, u"VALOR"_s},
                                       {u"9"_s, u"cdsQ9A1"_s, u"4"_s, u"VALOR"_s}};
        for (const Figura &f : figuras) {
            const QString base = u"%1/origem-%2-%3"_s.arg(dir, f.tabela, f.campo);
            QString erros;
            QCOMPARE(
                executa(QStringList{u"origem"_s, f.quadro} + periodo +
                            QStringList{u"--tabela"_s, f.tabela, u"--linha"_s, f.linha, u"--campo"_s, f.campo,
                                        u"--json"_s, base + u".json"_s, u"--csv"_s, base + u".csv"_s},
                        &erros),
                0);
            for (const QString &n : numerosForaDaRegra(le(base + u".json"_s)))
                fora << f.tabela + u" json "_s + n;
            for (const QString &n : numerosForaDaRegraCsv(le(base + u".csv"_s), u',', u'.'))
                fora << f.tabela + u" csv "_s + n;
        }
        QCOMPARE(executa(QStringList{u"conferencia"_s} + periodo +
                         QStringList{u"--json"_s, dir + u"/conferencia.json"_s, u"--csv"_s,
                                     dir + u"/conferencia.csv"_s}),
                 0);
        for (const QString &n : numerosForaDaRegra(le(dir + u"/conferencia.json"_s)))
            fora << u"conferencia json "_s + n;
        for (const QString &n : numerosForaDaRegraCsv(le(dir + u"/conferencia.csv"_s), u',', u'.'))
            fora << u"conferencia csv "_s + n;
        QCOMPARE(executa({u"consulta"_s, u"--ini"_s, m_demo, u"--funcao"_s, u"12"_s, u"--json"_s,
                          dir + u"/consulta.json"_s, u"--csv"_s, dir + u"/consulta.csv"_s}),
                 0);
        const QString consulta = le(dir + u"/consulta.json"_s);
        QVERIFY(consulta.contains(u"\"EMPENHADO\""_s));
        for (const QString &n : numerosForaDaRegra(consulta))
            fora << u"consulta json "_s + n;
        for (const QString &n : numerosForaDaRegraCsv(le(dir + u"/consulta.csv"_s), u';', u','))
            fora << u"consulta csv "_s + n;
        fora.removeDuplicates();
        QVERIFY2(fora.isEmpty(), qPrintable(fora.mid(0, 10).join(u"\n"_s)));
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
        QFile f(br + u"/cdsQ1_2021-01-01_a_2021-12-31.csv"_s);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray conteudo = f.readAll();
        QVERIFY(conteudo.startsWith("\xEF\xBB\xBF"));
        const QStringList linhas = QString::fromUtf8(conteudo.mid(3)).split(u"\r\n"_s, Qt::SkipEmptyParts);
        QVERIFY(linhas.first().contains(u";ACUMULADO"_s));
        // The same rows as the machine-readable file, field by field, numbers with a decimal comma.
        QFile g(dados + u"/cdsQ1_2021-01-01_a_2021-12-31.csv"_s);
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
