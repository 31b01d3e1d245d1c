// Where each figure comes from: on the demo municipality, for every figure of every statement in
// each quarter and in 01/01-15/08, in R$ 1 and R$ 1.000, the contributions the run recorded combine
// to the figure to the cent; the journal lines of the base figures sum exactly to what the statement
// summed; a figure whose journal changed after the print is told as no longer current; the
// conference finds the lines no statement counts.

#include "ArquivoIni.h"
#include "Composicao.h"
#include "Conexoes.h"
#include "DiarioTeste.h"
#include "Gravacao.h"
#include "InstalacaoTeste.h"
#include "ModuloQuadro.h"
#include "MunicipioDemo.h"
#include "RegrasEmPalavras.h"
#include "SaidaComposicao.h"
#include "TabelaLinhas.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>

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

std::unique_ptr<ModuloQuadro> imprime(const QString &quadro, const Periodo &p, int unidade)
{
    auto m = ModuloQuadro::cria(quadro);
    m->grUnidIndex = unidade == 1000 ? 1 : 0;
    m->AnoExercicio = u"2021"_s;
    if (!m->imprime(p.de.toString(u"dd/MM/yyyy"_s), p.ate.toString(u"dd/MM/yyyy"_s), p.de, p.ate))
        return {};
    return m;
}

// The figures of a module's tables: every amount field with a value, by table, row and field.
struct Figura
{
    QString tabela;
    int linha;
    QString campo;
};

QList<Figura> figuras(ModuloQuadro &m)
{
    QList<Figura> lista;
    // The single values the report prints in captions (Quadro 5's VAAT received) too.
    auto tabelas = m.tabelas();
    if (dataset::TabelaLinhas *valores = m.tabelaValores())
        tabelas.emplace_back(valores->nome(), valores);
    for (const auto &[nome, t] : tabelas)
        for (int i = 0; i < t->quantidade(); ++i)
            for (const auto &c : t->campos()) {
                const QVariant v = t->valorEm(i, c.nome);
                if (v.isNull())
                    continue;
                if (c.tipo == dataset::TipoCampo::Real ||
                    (c.tipo == dataset::TipoCampo::Texto && dataset::QuantiaDeTexto(v.toString())))
                    lista.append({nome, i, c.nome});
            }
    return lista;
}

// A word of the query language left in a rule meant for the user.
const QRegularExpression &palavraDeConsulta()
{
    static const QRegularExpression r(u"\\b(AND|OR|NOT|LIKE|IN|IS|NULL|BETWEEN|SELECT|WHERE|CAST|COALESCE|"
                                      "EXISTS|SUBSTRING|TRIM|UPPER|CASE|WHEN|THEN|ELSE|END)\\b"_s);
    return r;
}

// What the database or the query says that an accountant does not: a column name, a table alias, a
// LIKE wildcard, a row number of the statement's table. Returns the first one found, or empty.
QString termoDeBanco(const QString &lido)
{
    static const QRegularExpression r(
        u"\\b(BALCO|CODRE|FONGRUPO\\w*|VINGRUPO|VINCODIGO\\w*|DATAE|CDFUNCAO|CDSUBFUNCAO|CDCATEC|CATEC\\w*|"
        "DEBIT|CREDI|IE|UG|ACUMULADO|PREV_\\w+|\\w+_PER|VALOR\\d?|COLUNA\\d)\\b|\\b[PCDEV]\\.\\w|\\w%|"
        "\\blinhas?\\s+\\d+\\s*[-+a]|\\d+\\s*[-+]\\s*\\d+\\s*[-+]|\\?"_s);
    // The titles of rows a rule quotes are the page's own captions ("Cota-Parte do FPM - 1% Julho").
    static const QRegularExpression citado(u"\"[^\"]*\""_s);
    const QString texto = QString(lido).remove(citado);
    if (const auto m = palavraDeConsulta().match(texto); m.hasMatch())
        return m.captured();
    const auto m = r.match(texto);
    return m.hasMatch() ? m.captured() : QString();
}

QString onde(const QString &quadro, const Periodo &p, int unidade, const Figura &f)
{
    return u"Quadro %1, %2 a %3, R$ %4, %5[%6].%7"_s
        .arg(quadro, p.de.toString(u"dd/MM"_s), p.ate.toString(u"dd/MM"_s))
        .arg(unidade)
        .arg(f.tabela)
        .arg(f.linha + 1)
        .arg(f.campo);
}

// The printed figure as a number: a cell's amount, or a percentage kept as text.
double figuraDe(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString)
        return dataset::QuantiaDeTexto(v.toString()).value_or(std::nan(""));
    return v.toDouble();
}

// The check itself, from the terms the composition lists and nothing else.
void confereTermos(ModuloQuadro &m, const Composicao &c, const Figura &f, const QString &onde)
{
    const double figura = figuraDe(c.valor);
    if (!c.composta) {
        // Base figure: the groups' signed cents make its R$ 1 amount; each group converted to the
        // unit and rounded, in the statement's order, makes the figure.
        qint64 reais = 0;
        for (const Parcela &p : c.parcelas)
            reais += qint64(p.fator) * p.centavos;
        QCOMPARE(qRound64(c.totalReais * 100), reais);
    } else if (c.numerador.isValid() && !c.numerador.isNull()) {
        // In exact decimals, as the statements divide: each term the decimal it stands for.
        dataset::Exato numExato, denExato;
        for (const Parcela &p : c.parcelas) {
            if (p.fatorTexto == u"denominador"_s)
                denExato += dataset::Exato::de(p.valor);
            else
                numExato += dataset::Exato(qint64(p.fator)) * dataset::Exato::de(p.valor);
        }
        const double num = numExato.real(), den = denExato.real();
        const double recalculado = den != 0 ? dataset::ArredondaValor(2, numExato / denExato * 100) : 0;
        QVERIFY2(std::fabs(recalculado - figura) < 0.005,
                 qPrintable(
                     onde +
                     u": %1 ÷ %2 × 100 = %3, impresso %4"_s.arg(num).arg(den).arg(recalculado).arg(figura)));
        // A percentage column divides its own row's amount (the column without "_PER").
        if (f.campo.endsWith(u"_PER"_s)) {
            const QString campoValor = f.campo.chopped(4);
            for (const auto &[nome, t] : m.tabelas())
                if (nome == f.tabela && t->indiceCampo(campoValor) >= 0) {
                    const QVariant proprio = t->valorEm(f.linha, campoValor);
                    if (!proprio.isNull())
                        QVERIFY2(std::fabs(dataset::ArredondaValor(2, num) - proprio.toDouble()) < 0.005,
                                 qPrintable(onde + u": numerador %1, valor da linha %2"_s.arg(num).arg(
                                                       proprio.toDouble())));
                }
        }
    } else {
        // A sum of the listed rows with their signs (a share of it where the rule names one).
        // Stored amounts are whole cents: summed as such, exactly, as the statement sums them.
        qint64 centavos = 0;
        int somadas = 0;
        for (const Parcela &p : c.parcelas) {
            QVERIFY2(!std::isnan(p.fator), qPrintable(onde));
            centavos += qint64(p.fator) * qRound64(p.valor * 100);
            somadas += p.fator != 0;
        }
        // A share of the exact sum, rounded once.
        const dataset::Exato soma = dataset::Exato::centavos(centavos);
        const double recalculado = dataset::ArredondaValor(
            2, c.porcento == 100 ? soma : soma * dataset::Exato::de(c.porcento) / 100);
        QVERIFY2(
            std::fabs(recalculado - figura) < 0.005,
            qPrintable(
                onde +
                u": parcelas somam %1, impresso %2 (regra: %3)"_s.arg(recalculado).arg(figura).arg(c.regra)));
        if (somadas > 0)
            QVERIFY2(!c.regra.contains(u"nenhuma linha"_s), qPrintable(onde + u": "_s + c.regra));
        if (!c.percentual && c.divisor != 1 && somadas > 0 &&
            dataset::ArredondaValor(2, c.totalReais / c.divisor) != c.total)
            QVERIFY2(c.parcelasArredondadas == somadas, qPrintable(onde));
    }
    // A percentage, or a sum of percentages, is said by its terms and the percentage: no amount in
    // reais, no rounding of the unit; and a percentage column is always one.
    QVERIFY2(c.percentual || (!f.campo.endsWith(u"_PER"_s) && !c.numerador.isValid()), qPrintable(onde));
    if (c.percentual)
        QVERIFY2(
            c.arredondamento == 0 && c.parcelasArredondadas == 0 && c.totalReais == c.total,
            qPrintable(onde + u": em reais %1, arredondamento %2"_s.arg(c.totalReais).arg(c.arredondamento)));
}

} // namespace

class TestComposicao : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Demo installations by seed: the demo municipality's journal (1) and another random one.
    QMap<int, QString> m_demos;

    void usaDemo(int semente) { data::DefineDiretorioPrograma(m_demos.value(semente)); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        for (const auto &[semente, linhas] : {std::pair(29, 2000), std::pair(1, 3000)}) {
            demo::OpcoesDemo opcoes;
            opcoes.diretorio = m_dir.filePath(u"municipio%1"_s.arg(semente));
            opcoes.linhas = linhas;
            opcoes.semente = semente;
            demo::CriaMunicipioDemo(opcoes);
            m_demos.insert(semente, opcoes.diretorio);
        }
        usaDemo(1);
    }

    // The consistency check, over every figure of every statement, on the demo journal and on
    // another random one, in each quarter and in 01/01-15/08, in R$ 1 and R$ 1.000: each figure's
    // explanation is the computation recorded when it was written, and its terms recomputed here,
    // independently of the composition's own arithmetic, give the printed figure to the cent; a
    // percentage divides its own row's amount; in R$ 1.000 a figure whose R$ 1 amount ÷ 1.000 is
    // not the figure says it sums parts already rounded; a figure with terms never reads as made
    // of no line. Shares and percentages of totals a composite keeps without printing them (the tax
    // revenue of Quadro 6 A, the amount to apply of 5.1, the VAAT complement of Quadro 5) included.
    void reconciliaNoDemo_data()
    {
        QTest::addColumn<QString>("quadro");
        QTest::addColumn<int>("semente");
        for (int semente : {1, 29})
            for (const QString &q : ModuloQuadro::quadros())
                QTest::addRow("quadro %s, diário %d", qPrintable(q), semente) << q << semente;
    }
    void reconciliaNoDemo()
    {
        QFETCH(QString, quadro);
        QFETCH(int, semente);
        usaDemo(semente);
        const auto voltaAoDemo = qScopeGuard([this] { usaDemo(1); });
        int identificadas = 0;
        QStringList naoIdentificadas;
        for (const Periodo &p : periodos()) {
            for (int unidade : {1, 1000}) {
                auto m = imprime(quadro, p, unidade);
                QVERIFY(m);
                for (const Figura &f : figuras(*m)) {
                    const Composicao c = ComposicaoDe(*m, f.tabela, f.linha, f.campo);
                    // The rules and the groups' keys are shown to the user: none keeps a word of the
                    // query language.
                    for (const Parcela &pc : c.parcelas)
                        for (const QString &texto : {pc.regra, pc.descricao})
                            QVERIFY2(!palavraDeConsulta().match(texto).hasMatch(),
                                     qPrintable(onde(quadro, p, unidade, f) + u": "_s + texto));
                    if (!c.combinacaoIdentificada) {
                        naoIdentificadas.append(onde(quadro, p, unidade, f));
                        continue;
                    }
                    ++identificadas;
                    QVERIFY2(c.diferenca == 0,
                             qPrintable(onde(quadro, p, unidade, f) +
                                        u": diferença %1 (regra: %2)"_s.arg(c.diferenca).arg(c.regra)));
                    confereTermos(*m, c, f, onde(quadro, p, unidade, f));
                    if (QTest::currentTestFailed())
                        return;
                    if (!c.composta && !c.parcelas.isEmpty())
                        QVERIFY2(std::fabs(c.totalReais / unidade + c.arredondamento - c.total) < 1e-6,
                                 qPrintable(onde(quadro, p, unidade, f)));
                }
            }
        }
        qInfo("%d valores reconciliados; %lld sem combinação identificada", identificadas,
              static_cast<long long>(naoIdentificadas.size()));
        QVERIFY2(naoIdentificadas.isEmpty(), qPrintable(naoIdentificadas.mid(0, 10).join(u'\n')));
    }

    // Down to the journal: the lines of every group under every figure sum to what the statement
    // summed, for every figure of the base statements in one period; for Quadro 9, whose figures
    // reach tens of thousands of groups in all, the figures of its first rows (the full sweep of
    // periods above needs no database reads).
    void lancamentosSomamOGrupo_data()
    {
        QTest::addColumn<QString>("quadro");
        QTest::addColumn<int>("unidade");
        for (const QString &q : {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"9"_s})
            QTest::addRow("quadro %s", qPrintable(q)) << q << (q == u"9"_s ? 1000 : 1);
    }
    void lancamentosSomamOGrupo()
    {
        QFETCH(QString, quadro);
        QFETCH(int, unidade);
        const Periodo p = periodos().at(4);
        auto m = imprime(quadro, p, unidade);
        QVERIFY(m);
        int grupos = 0, linhas = 0;
        std::function<void(const NoComposicao &)> confere = [&](const NoComposicao &no) {
            for (const NoComposicao &f : no.filhos) {
                if (f.parcela.tipo == Parcela::Tipo::Grupo) {
                    qint64 soma = 0;
                    for (const LinhaDiario &l : f.linhas)
                        soma += l.centavos;
                    if (soma != f.parcela.centavos)
                        qWarning() << f.parcela.quadro << f.parcela.tabela << f.parcela.campo
                                   << f.parcela.descricao << f.parcela.regra << soma << f.parcela.centavos
                                   << f.linhas.size();
                    QCOMPARE(soma, f.parcela.centavos);
                    ++grupos;
                    linhas += int(f.linhas.size());
                } else {
                    confere(f);
                }
            }
        };
        for (const Figura &f : figuras(*m)) {
            if (quadro == u"9"_s && f.linha > 0)
                continue;
            const NoComposicao arvore = ArvoreComposicao(*m, f.tabela, f.linha, f.campo);
            confere(arvore);
            QVERIFY2(arvore.composicao.atual, qPrintable(arvore.composicao.motivo));
            if (QTest::currentTestFailed())
                return;
        }
        qInfo("%d grupos, %d lançamentos", grupos, linhas);
        QVERIFY(grupos > 0 && linhas > 0);
    }

    // The statements' conditions and keys as the user reads them: accounts, revenues, links, entry
    // kinds and the cut-off in words, none of the query's own.
    void regrasEmPalavras_data()
    {
        QTest::addColumn<QString>("condicao");
        QTest::addColumn<QStringList>("diz");
        QTest::addRow("contas por prefixo e exatas")
            << u"WHERE ((P.BALCO LIKE '522110100') OR ((P.BALCO LIKE '5221%') AND (P.BALCO NOT LIKE '52213%')))"_s
            << QStringList{u"conta 522110100"_s, u"contas iniciadas por 5221"_s,
                           u"exceto contas iniciadas por 52213"_s};
        QTest::addRow("receita até a data e tipos de lançamento")
            << u"WHERE (P.BALCO like '6212%' or P.BALCO like '62132%') AND (P.CODRE LIKE '11180111%') AND "
               "(P.DATAE <= '31.03.2021') AND (P.IE <= 32) "_s
            << QStringList{u"contas iniciadas por 6212"_s, u"receitas iniciadas por 11180111"_s,
                           u"lançamentos até 31/03/2021 (os lançados depois da 0h desse dia ficam de fora)"_s,
                           u"tipos de lançamento até 32 (exclui os de tipo acima de 32)"_s};
        QTest::addRow("vínculo e função")
            << u"WHERE (COALESCE(P.CDFUNCAO,    D.FUNCAO,    SUBSTRING(E.CFPRO_ANT FROM 1 FOR 2)) = 12) AND "
               "(P.VINGRUPO LIKE '2%' or P.VINGRUPO = '312') AND (P.IE <> 34)"_s
            << QStringList{u"função 12"_s, u"grupo de vínculo iniciado por 2"_s, u"grupo de vínculo 312"_s,
                           u"exceto o tipo de lançamento 34"_s};
        QTest::addRow("vínculo da conta bancária, faixa de tipos")
            << u"WHERE (P.BALCO LIKE '1111106%') AND (P.IE > 3 AND P.IE < 33) AND "
               "(COALESCE(C.VINGRUPO, P.VINGRUPO) LIKE '2%')"_s
            << QStringList{u"tipos de lançamento de 4 a 32"_s, u"da conta bancária, ou do lançamento"_s};
        QTest::addRow("data ligada e função direta")
            << u"WHERE (P.BALCO LIKE '89211%') AND (P.CDFUNCAO = 12) AND (P.DATAE <= ?) AND (P.IE <= 3)"_s
            << QStringList{u"função 12"_s, u"último dia do período"_s, u"ficam de fora"_s};
        QTest::addRow("fontes em lista, conta com espaço ao fim")
            << u"WHERE (P.FONGRUPO IN ('05', '06')) AND (P.BALCO LIKE '621320000 ')"_s
            << QStringList{u"fonte de recurso entre 05, 06"_s, u"conta 621320000\u2420"_s};
    }
    void regrasEmPalavras()
    {
        QFETCH(QString, condicao);
        QFETCH(QStringList, diz);
        const QString texto = RegraEmPalavras(condicao);
        QVERIFY2(termoDeBanco(texto).isEmpty(), qPrintable(texto + u" | "_s + termoDeBanco(texto)));
        for (const QString &d : diz)
            QVERIFY2(texto.contains(d), qPrintable(texto + u" | sem: "_s + d));
    }

    // On the demo, every text a composition shows (its rule, the column, its caption, each
    // contribution's caption, key and rule) is in the user's words: no column name, query word,
    // wildcard, nor the row's order number, which the page never prints. The contributions of one
    // figure are told apart: no two different ones read the same.
    void textosDoDemoEmPalavras()
    {
        QStringList erros;
        // Names and titles are data (a link named "FUNDEB 70%", a row "MAGISTÉRIO (70%)"): what
        // is checked is the words around them.
        const auto semNomes = [](const QString &t) {
            return QString(t).remove(QRegularExpression(u" - [^·]*"_s)).remove(u'%');
        };
        for (const QString &quadro : ModuloQuadro::quadros()) {
            auto m = imprime(quadro, periodos().at(0), 1);
            QVERIFY(m);
            for (const Figura &f : figuras(*m)) {
                const Composicao c = ComposicaoDe(*m, f.tabela, f.linha, f.campo);
                QStringList textos{c.regra, CampoEmPalavras(c.quadro, c.tabela, c.campo)};
                QHash<QString, std::pair<qint64, int>> lidas; // label -> the contribution it names
                for (const Parcela &pc : c.parcelas) {
                    textos << pc.regra << CampoEmPalavras(pc.quadro, pc.tabela, pc.campo);
                    // A group's key is said in words of ours around the register's codes and names:
                    // no column's name, however it is capitalised ("Fongrupodesc").
                    if (pc.tipo == Parcela::Tipo::Grupo)
                        textos << semNomes(pc.descricao) << semNomes(pc.descricao).toUpper();
                    const QString rotulo = u"Quadro %1 · %2 · %3 · %4"_s.arg(
                        pc.quadro, pc.descricao, CampoEmPalavras(pc.quadro, pc.tabela, pc.campo),
                        pc.fatorTexto);
                    const std::pair<qint64, int> quem{pc.id, pc.grupo};
                    if (pc.descricao.trimmed().isEmpty())
                        erros << onde(quadro, periodos().at(0), 1, f) + u": parcela sem rótulo"_s;
                    else if (lidas.contains(rotulo) && lidas.value(rotulo) != quem)
                        erros << onde(quadro, periodos().at(0), 1, f) + u": duas parcelas \""_s + rotulo +
                                     u"\""_s;
                    lidas.insert(rotulo, quem);
                }
                // The caption is the page's: the row's order number is no part of it.
                for (const QString &ordem : {u"SEQ"_s, u"ORDEM"_s})
                    for (const auto &[nome, t] : m->tabelas())
                        if (nome == f.tabela && t->indiceCampo(ordem) >= 0 &&
                            !t->valorEm(f.linha, ordem).isNull()) {
                            const QString numero = t->valorEm(f.linha, ordem).toString();
                            if (c.titulo.split(u" · "_s).contains(numero))
                                erros << onde(quadro, periodos().at(0), 1, f) +
                                             u": número de ordem no título \""_s + c.titulo + u"\""_s;
                        }
                for (const QString &t : std::as_const(textos))
                    if (const QString termo = termoDeBanco(t); !termo.isEmpty())
                        erros << onde(quadro, periodos().at(0), 1, f) + u": \""_s + termo + u"\" em "_s + t;
            }
        }
        erros.removeDuplicates();
        QVERIFY2(erros.isEmpty(), qPrintable(erros.mid(0, 15).join(u'\n')));
    }

    // Figures that come to zero or to their rounding, on a demo municipality with a few lines added
    // for them: a figure whose lines cancel (a receipt and its reversal) lists them and says that
    // they cancel, never that no line composes it, and so does the composite that takes it (Quadro
    // 7); a figure whose only line, R$ 0,45, rounds away in R$ 1.000 lists it and says so; in
    // R$ 1.000 every figure of Quadro 9's FUNDEB and FUNDEF block lists every line the R$ 1
    // statement sums: its parts in reais are the R$ 1 figure, nothing is folded into the rounding.
    void valoresQueSeAnulamOuArredondam_data()
    {
        QTest::addColumn<QString>("quadro");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("unidade");
        QTest::addColumn<QString>("receita"); // the row of the added lines' revenue code; empty: every row
        QTest::addColumn<QString>("diz");     // what the rule says; empty: the parts in reais are checked
        QTest::newRow("receita e estorno que se anulam")
            << u"2"_s << u"cdsQ2"_s << u"ACUMULADO"_s << 1 << u"17281022"_s << u"se compensam"_s;
        QTest::newRow("linha de recursos vinculados que se anula")
            << u"7"_s << u"cdsQ7"_s << u"ARRECADADO"_s << 1 << u"17281022"_s << u"se compensam"_s;
        QTest::newRow("R$ 0,45 que arredonda a zero em milhares")
            << u"2"_s << u"cdsQ2"_s << u"ACUMULADO"_s << 1000 << u"17281023"_s << u"arredonda a zero"_s;
        QTest::newRow("Quadro 9, FUNDEB e FUNDEF em milhares")
            << u"9"_s << u"cdsQ9A2"_s << u"VALOR"_s << 1000 << QString() << QString();
    }
    void valoresQueSeAnulamOuArredondam()
    {
        QFETCH(QString, quadro);
        QFETCH(QString, tabela);
        QFETCH(QString, campo);
        QFETCH(int, unidade);
        QFETCH(QString, receita);
        QFETCH(QString, diz);
        if (!m_demos.contains(0)) {
            demo::OpcoesDemo opcoes;
            opcoes.diretorio = m_dir.filePath(u"municipio-ajustado"_s);
            opcoes.linhas = 1500;
            opcoes.semente = 3;
            demo::CriaMunicipioDemo(opcoes);
            m_demos.insert(0, opcoes.diretorio);
            usaDemo(0);
            {
                QSqlDatabase db = data::AbreConexaoExercicio(u"ajuste"_s);
                // Transfers of the State (Quadro 2, line 1) of a link the demo already receives.
                const auto transferencia = [&db](const QString &codre, double debito, double credito) {
                    teste::Lancamento l(u"621200000"_s, debito, credito, codre,
                                        QDateTime(QDate(2021, 2, 10), QTime(0, 0)));
                    l.fongrupo = u"02"_s;
                    l.vingrupo = u"280"_s;
                    l.vincodigo = u"010"_s;
                    teste::lanca(db, l);
                };
                transferencia(u"17281022"_s, 0, 123.45);
                transferencia(u"17281022"_s, 123.45, 0);
                transferencia(u"17281023"_s, 0, 0.45);
            }
            data::FechaConexao(u"ajuste"_s);
        }
        usaDemo(0);
        const auto voltaAoDemo = qScopeGuard([this] { usaDemo(1); });
        const Periodo p = periodos().at(0);
        auto m = imprime(quadro, p, unidade);
        QVERIFY(m);
        dataset::TabelaLinhas *t = nullptr;
        for (const auto &[nome, tab] : m->tabelas())
            if (nome == tabela)
                t = tab;
        QVERIFY(t);

        if (diz.isEmpty()) {
            auto emReais = imprime(quadro, p, 1);
            QVERIFY(emReais);
            int conferidas = 0;
            for (int i = 0; i < t->quantidade(); ++i) {
                if (t->valorEm(i, campo).isNull())
                    continue;
                const Composicao c = ComposicaoDe(*m, tabela, i, campo);
                const double reais = figuraDe(ComposicaoDe(*emReais, tabela, i, campo).valor);
                QVERIFY2(std::fabs(c.totalReais - reais) < 0.005,
                         qPrintable(u"%1: partes em reais %2, o demonstrativo em R$ 1 soma %3"_s.arg(c.titulo)
                                        .arg(c.totalReais, 0, 'f', 2)
                                        .arg(reais, 0, 'f', 2)));
                ++conferidas;
            }
            QVERIFY(conferidas > 0);
            return;
        }

        // The row of the added lines: Quadro 2's by its revenue code; Quadro 7's, which has none, is
        // the one of that link that comes to zero.
        int linha = -1;
        for (int i = 0; linha < 0 && i < t->quantidade(); ++i) {
            if (t->indiceCampo(u"CODRE"_s) >= 0 ? t->valorEm(i, u"CODRE"_s).toString().trimmed() == receita
                                                : t->valorEm(i, u"VINGRUPO"_s).toString() == u"280"_s &&
                                                      t->valorEm(i, u"VINCODIGO"_s).toString() == u"010"_s &&
                                                      t->valorEm(i, campo).toDouble() == 0)
                linha = i;
        }
        QVERIFY2(linha >= 0, "a linha dos lançamentos acrescentados");
        QCOMPARE(t->valorEm(linha, campo).toDouble(), 0.0);
        const NoComposicao arvore = ArvoreComposicao(*m, tabela, linha, campo);
        const Composicao &c = arvore.composicao;
        QVERIFY2(c.regra.contains(diz), qPrintable(c.regra));
        QVERIFY2(!c.regra.contains(u"nenhuma linha"_s) && !c.regra.contains(u"Valor fixo"_s),
                 qPrintable(c.regra));
        QCOMPARE(c.diferenca, 0.0);
        // Down the tree, the added lines themselves.
        QList<qint64> centavos;
        std::function<void(const NoComposicao &)> junta = [&](const NoComposicao &no) {
            for (const LinhaDiario &l : no.linhas)
                centavos.append(l.centavos);
            for (const NoComposicao &f : no.filhos)
                junta(f);
        };
        junta(arvore);
        std::sort(centavos.begin(), centavos.end());
        QCOMPARE(centavos, receita == u"17281022"_s ? (QList<qint64>{-12345, 12345}) : QList<qint64>{45});
    }

    // A group total the report's layout prints: its rows, each opening its own composition that
    // reconciles, add up to it; in R$ 1.000 the rows' amounts in R$ 1 and the rounding make it up.
    void somaDoRelatorio()
    {
        auto m = imprime(u"6"_s, periodos().at(0), 1000);
        QVERIFY(m);
        dataset::TabelaLinhas *t = nullptr;
        for (const auto &[nome, tabela] : m->tabelas())
            if (nome == u"cdsQ6C"_s)
                t = tabela;
        QVERIFY(t && t->quantidade() >= 3);
        const Composicao c = ComposicaoDaSoma(*m, u"cdsQ6C"_s, 0, 3, u"EMPENHADO"_s);
        QCOMPARE(c.parcelas.size(), 3);
        double soma = 0;
        for (int i = 0; i < 3; ++i) {
            soma += t->valorEm(i, u"EMPENHADO"_s).toDouble();
            const Composicao linha = ComposicaoDe(*m, c.parcelas.at(i));
            QVERIFY(linha.combinacaoIdentificada);
            QCOMPARE(linha.diferenca, 0.0);
        }
        QCOMPARE(c.total, soma);
        QVERIFY(std::fabs(c.totalReais / 1000 + c.arredondamento - c.total) < 1e-6);
        QVERIFY_THROWS_EXCEPTION(Erro, ComposicaoDaSoma(*m, u"cdsQ6C"_s, 2, 1, u"EMPENHADO"_s));
    }

    // One group's lines on demand, with its key bound: the same lines the tree gives.
    void linhasDeUmGrupo()
    {
        auto m = imprime(u"3"_s, periodos().at(0), 1);
        QVERIFY(m);
        const QList<Figura> fs = figuras(*m);
        for (const Figura &f : fs) {
            const Composicao c = ComposicaoDe(*m, f.tabela, f.linha, f.campo);
            if (c.parcelas.isEmpty() || c.parcelas.first().centavos == 0)
                continue;
            const LinhasGrupo lg = LinhasDoGrupo(*m, c.parcelas.first());
            QVERIFY(lg.atual);
            QCOMPARE(lg.centavos, c.parcelas.first().centavos);
            QVERIFY(!lg.linhas.isEmpty());
            for (const LinhaDiario &l : lg.linhas)
                QVERIFY(l.data.date() <= periodos().at(0).ate);
            return;
        }
        QFAIL("nenhum valor do Quadro 3 com lançamentos");
    }

    // The tree reads all its groups' lines in one pass per FROM text and hands each line to its group
    // by the key values: every group gets exactly the lines its own query (key bound) gives, in the
    // same order, lines tied on date and account included. A base figure whose groups share one
    // condition, and a Quadro 9 figure over Quadros 1 and 3 (two FROM texts, several conditions).
    void arvoreDaAsLinhasDoGrupo_data()
    {
        QTest::addColumn<QString>("quadro");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("campo");
        QTest::addRow("Quadro 1, receitas") << u"1"_s << u"cdsQ1"_s << u"ACUMULADO"_s;
        QTest::addRow("Quadro 9 B, empenhado") << u"9"_s << u"cdsQ9B"_s << u"EMPENHADO"_s;
    }
    void arvoreDaAsLinhasDoGrupo()
    {
        QFETCH(QString, quadro);
        QFETCH(QString, tabela);
        QFETCH(QString, campo);
        auto m = imprime(quadro, periodos().at(1), 1);
        QVERIFY(m);
        const auto texto = [](const QList<LinhaDiario> &linhas) {
            QStringList r;
            for (const LinhaDiario &l : linhas)
                r.append(QStringList{l.data.toString(Qt::ISODateWithMs), l.conta, l.receita, l.fonte,
                                     l.vinculo, l.funcao, l.subfuncao, l.categoria, l.entidade.toString(),
                                     l.contaBancaria, l.tipo.toString(), l.debito.toString(),
                                     l.credito.toString(), QString::number(l.centavos)}
                             .join(u'|'));
            return r;
        };
        int grupos = 0, empates = 0;
        std::function<void(const NoComposicao &)> confere = [&](const NoComposicao &no) {
            for (const NoComposicao &f : no.filhos) {
                if (f.parcela.tipo != Parcela::Tipo::Grupo) {
                    confere(f);
                    continue;
                }
                ++grupos;
                QCOMPARE(texto(f.linhas), texto(LinhasDoGrupo(*m, f.parcela).linhas));
                for (qsizetype i = 1; i < f.linhas.size(); ++i)
                    empates += f.linhas.at(i).data == f.linhas.at(i - 1).data &&
                               f.linhas.at(i).conta == f.linhas.at(i - 1).conta;
            }
        };
        // The first row of the table with lines under its figure.
        for (const Figura &f : figuras(*m)) {
            if (f.tabela.compare(tabela, Qt::CaseInsensitive) != 0 || f.campo != campo)
                continue;
            confere(ArvoreComposicao(*m, f.tabela, f.linha, f.campo));
            if (QTest::currentTestFailed() || grupos > 1)
                break;
        }
        QVERIFY(grupos > 1);
        QVERIFY2(empates > 0, "nenhum lançamento empatado em data e conta: a ordem não foi posta à prova");
    }

    // A line committed by another workstation after the print, into a group of a printed figure:
    // the figure is no longer current, and says so, instead of showing a mismatch.
    void naoMaisAtual()
    {
        auto m = imprime(u"1"_s, periodos().at(0), 1);
        QVERIFY(m);
        Figura alvo{};
        Parcela grupo;
        LinhasGrupo antes;
        for (const Figura &f : figuras(*m)) {
            const Composicao c = ComposicaoDe(*m, f.tabela, f.linha, f.campo);
            if (c.parcelas.isEmpty() || c.parcelas.first().tipo != Parcela::Tipo::Grupo)
                continue;
            antes = LinhasDoGrupo(*m, c.parcelas.first());
            if (!antes.linhas.isEmpty()) {
                alvo = f;
                grupo = c.parcelas.first();
                break;
            }
        }
        QVERIFY(!alvo.tabela.isEmpty());
        QVERIFY(antes.atual);
        QVERIFY(ArvoreComposicao(*m, alvo.tabela, alvo.linha, alvo.campo).composicao.atual);

        // Another line of the group (same account, day, revenue code and entry kind), committed
        // on another connection.
        {
            const LinhaDiario &l = antes.linhas.first();
            const QSqlDatabase outra = data::AbreConexaoExercicio(u"outra"_s);
            data::ExecutaSql(
                outra,
                u"INSERT INTO CONDIA_TCE (BALCO, DATAE, CODRE, DEBIT, CREDI, IE) VALUES (?, ?, ?, ?, ?, ?)"_s,
                {l.conta, l.data, l.receita, 1234.56, 0, l.tipo});
        }
        data::FechaConexao(u"outra"_s);

        const LinhasGrupo depois = LinhasDoGrupo(*m, grupo);
        QVERIFY(!depois.atual);
        QCOMPARE(qAbs(depois.centavos - antes.centavos), qint64(123456));
        const NoComposicao arvore = ArvoreComposicao(*m, alvo.tabela, alvo.linha, alvo.campo);
        QVERIFY(!arvore.composicao.atual);
        QVERIFY(arvore.composicao.motivo.contains(u"não está mais atual"_s));
        // The figure itself is what was printed.
        QCOMPARE(arvore.composicao.diferenca, 0.0);
    }

    // The rule a composite figure shows is the one of its row, said when the figure was computed:
    // Quadro 4's balance from its three amounts, the 25 %, 70 % and 90 % shares, a net row by the
    // rows it adds and subtracts, Quadro 8's percentage by its numerator and denominator (a figure
    // kept as text "37,97 %").
    void regraDaLinha_data()
    {
        QTest::addColumn<QString>("quadro");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("titulo"); // a text of the row; empty: the first row
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("regra"); // what the rule says, at its start
        QTest::newRow("saldo do Quadro 4")
            << u"4"_s << u"cdsQ4"_s << QString() << u"SALDO"_s << u"Saldo anterior + entradas − saídas"_s;
        QTest::newRow("25 % da receita de impostos")
            << u"6"_s << u"cdsQ6B"_s << QString() << u"VALOR2"_s << u"25 % da receita de impostos"_s;
        QTest::newRow("70 % do FUNDEB") << u"5"_s << u"cdsQ5A"_s << u"MAGISTÉRIO (70%)"_s << u"VALOR2"_s
                                        << u"70 % das receitas do FUNDEB"_s;
        QTest::newRow("90 % do FUNDEB no Quadro 9")
            << u"9"_s << u"cdsQ9A1"_s << u"mínima de 90%"_s << u"VALOR"_s << u"90 % do total do FUNDEB"_s;
        QTest::newRow("linha líquida do Quadro 6")
            << u"6"_s << u"cdsQ6C"_s << u"DESPESAS LÍQUIDAS"_s << u"EMPENHADO"_s << u"\""_s;
        QTest::newRow("percentual do Quadro 8")
            << u"8"_s << u"cdsQ8"_s << u"PERCENTUAL DE REPASSE"_s << u"VALOR"_s << u"Percentual: "_s;
        QTest::newRow("percentual do Quadro 6")
            << u"6"_s << u"cdsQ6C"_s << u"ENSINO FUNDAMENTAL"_s << u"LIQUIDADO_PER"_s << u"Percentual: "_s;
    }
    void regraDaLinha()
    {
        QFETCH(QString, quadro);
        QFETCH(QString, tabela);
        QFETCH(QString, titulo);
        QFETCH(QString, campo);
        QFETCH(QString, regra);
        auto m = imprime(quadro, periodos().at(4), 1000);
        QVERIFY(m);
        dataset::TabelaLinhas *t = nullptr;
        for (const auto &[nome, tab] : m->tabelas())
            if (nome.compare(tabela, Qt::CaseInsensitive) == 0)
                t = tab;
        QVERIFY(t);
        int linha = titulo.isEmpty() ? 0 : -1;
        for (int i = 0; linha < 0 && i < t->quantidade(); ++i)
            for (const auto &c : t->campos())
                if (c.tipo == dataset::TipoCampo::Texto && t->valorEm(i, c.nome).toString().contains(titulo))
                    linha = i;
        QVERIFY2(linha >= 0, qPrintable(titulo));
        const Composicao c = ComposicaoDe(*m, tabela, linha, campo);
        QVERIFY2(c.regra.startsWith(regra), qPrintable(c.regra));
        QVERIFY(c.combinacaoIdentificada);
        QCOMPARE(c.diferenca, 0.0);
        QVERIFY(!c.parcelas.isEmpty());
        // The JSON of a percentage: its numerator, denominator and percentage, no amount in reais
        // nor rounding of the unit.
        const QJsonObject json =
            QJsonDocument::fromJson(EscreveJsonOrigem(ArvoreComposicao(*m, tabela, linha, campo, false)))
                .object();
        QCOMPARE(json[u"percentual"_s].toBool(), regra.startsWith(u"Percentual"_s));
        if (regra.startsWith(u"Percentual"_s)) {
            QVERIFY(c.numerador.isValid() && c.denominador.isValid());
            QCOMPARE(c.parcelas.constLast().fatorTexto, u"denominador"_s);
            for (const char *nenhum : {"total_reais", "arredondamento", "parcelas_arredondadas"})
                QVERIFY2(json[QLatin1String(nenhum)].isNull(), nenhum);
            // Amounts to the cent, as every amount of the document.
            QCOMPARE(qRound64(json[u"numerador"_s].toDouble() * 100), qRound64(c.numerador.toDouble() * 100));
            QCOMPARE(qRound64(json[u"denominador"_s].toDouble() * 100),
                     qRound64(c.denominador.toDouble() * 100));
        } else {
            QVERIFY(json[u"total_reais"_s].isDouble());
        }
    }

    // Errors of the caller: a table, row or field that names no figure.
    void referenciaInvalida_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<int>("linha");
        QTest::addColumn<QString>("campo");
        QTest::newRow("tabela") << u"cdsQ9"_s << 0 << u"VALOR"_s;
        QTest::newRow("linha") << u"cdsQ3"_s << 100000 << u"EMPENHADO"_s;
        QTest::newRow("campo") << u"cdsQ3"_s << 0 << u"NADA"_s;
        QTest::newRow("texto") << u"cdsQ3"_s << 0 << u"TITULO"_s;
    }
    void referenciaInvalida()
    {
        QFETCH(QString, tabela);
        QFETCH(int, linha);
        QFETCH(QString, campo);
        auto m = imprime(u"3"_s, periodos().at(0), 1);
        QVERIFY(m);
        QVERIFY_THROWS_EXCEPTION(Erro, ComposicaoDe(*m, tabela, linha, campo));
    }

    // The conference: lines stamped after midnight on the period's last day, a revenue line and an
    // expense line alike, are in their group with the statements' sign (a receipt credit less
    // debit); a line dated before the period's start is not listed; no line is in two groups of what
    // the statements leave out; the lines on demand make up each group's count and sum.
    void conferencia()
    {
        const Periodo p = periodos().at(1); // 01/04 to 30/06
        const QSqlDatabase db = data::AbreConexaoExercicio(u"conferencia"_s);
        auto grupo = [](const Conferencia &c, const QString &codigo) {
            for (int i = 0; i < c.grupos().size(); ++i)
                if (c.grupos().at(i).codigo == codigo)
                    return std::pair(i, c.grupos().at(i));
            return std::pair(-1, GrupoConferencia());
        };
        const QString depois = u"lancamento-apos-meia-noite"_s;
        qint64 antes = 0;
        int quantosAntes = 0;
        {
            Conferencia c(db, p.de, p.ate);
            QVERIFY(c.grupos().size() >= 6);
            antes = grupo(c, depois).second.centavos;
            quantosAntes = grupo(c, depois).second.quantidade;
        }
        data::ExecutaSql(db,
                         u"INSERT INTO CONDIA_TCE (BALCO, DATAE, CODRE, DEBIT, CREDI, IE) SELECT FIRST 1 "
                         "BALCO, '30.06.2021 10:00', CODRE, 0, 777.77, IE FROM CONDIA_TCE WHERE CODRE IS NOT "
                         "NULL AND IE <= 32"_s);
        data::ExecutaSql(db, u"INSERT INTO CONDIA_TCE (BALCO, DATAE, CDFUNCAO, DEBIT, CREDI, IE) VALUES "
                             "('853240000', '30.06.2021 09:11:49', 12, 100.01, 0, 10)"_s);
        // Before the period: none of its groups.
        data::ExecutaSql(db, u"INSERT INTO CONDIA_TCE (BALCO, DATAE, CODRE, DEBIT, CREDI, IE) VALUES "
                             "('621200000', '15.03.2021', '99999999', 0, 555.55, 40)"_s);
        {
            Conferencia c(db, p.de, p.ate);
            const auto [indice, g] = grupo(c, depois);
            QVERIFY(indice >= 0);
            QCOMPARE(g.quantidade - quantosAntes, 2);
            QCOMPARE(g.centavos - antes, qint64(77777 + 10001));
            QHash<QString, int> vistas; // a line and the group it was seen in
            for (int i = 0; i < c.grupos().size(); ++i) {
                qint64 centavos = 0;
                const QList<LinhaDiario> doGrupo = c.linhas(i);
                for (const LinhaDiario &l : doGrupo) {
                    centavos += l.centavos;
                    QVERIFY2(l.data.date() >= p.de, qPrintable(c.grupos().at(i).codigo));
                    if (c.grupos().at(i).contadosPorDemonstrativo)
                        continue;
                    const QString chave = l.data.toString(Qt::ISODateWithMs) + l.conta + l.receita +
                                          QString::number(l.centavos) + l.contaBancaria;
                    QVERIFY2(vistas.value(chave, i) == i,
                             qPrintable(c.grupos().at(i).codigo + u": "_s + chave));
                    vistas.insert(chave, i);
                }
                QCOMPARE(int(doGrupo.size()), c.grupos().at(i).quantidade);
                QCOMPARE(centavos, c.grupos().at(i).centavos);
            }
        }
        QVERIFY_THROWS_EXCEPTION(Erro, Conferencia(db, p.ate, p.de));
        data::ExecutaSql(db, u"DELETE FROM CONDIA_TCE WHERE CREDI IN (777.77, 555.55) OR DEBIT = 100.01"_s);
        data::FechaConexao(u"conferencia"_s);
    }

    // Two groups of one query that the statement puts on one row (Quadro 2's receipts of one revenue
    // in two economic categories; Quadro 3's expense with no category and with a blank one): the later
    // group's amount takes the row. The surviving figure says a group was replaced, with its lines'
    // count and amount, and the two add up to the lines of the row; the conference lists exactly the
    // replaced lines, in one group of what the statements leave out and in no other.
    void grupoSubstituido_data()
    {
        QTest::addColumn<QString>("quadro");
        QTest::addColumn<QString>("campo");
        QTest::newRow("recebimentos do FUNDEB em duas categorias") << u"2"_s << u"ACUMULADO"_s;
        QTest::newRow("despesa sem categoria e com categoria em branco") << u"3"_s << u"ATUALIZADO"_s;
    }
    void grupoSubstituido()
    {
        QFETCH(QString, quadro);
        QFETCH(QString, campo);
        const teste::InstalacaoTeste instalacao;
        const auto voltaAoDemo = qScopeGuard([this] { usaDemo(1); });
        qint64 totalCentavos = 0;
        int totalLinhas = 0;
        {
            const QSqlDatabase db = data::AbreConexaoExercicio(u"substituido"_s);
            QList<teste::Lancamento> linhas;
            if (quadro == u"2"_s) {
                teste::executa(db, u"INSERT INTO TABCATEC (CATEC, NOME) VALUES ('A', 'Cat A')"_s);
                teste::executa(db, u"INSERT INTO TABCATEC (CATEC, NOME) VALUES ('B', 'Cat B')"_s);
                teste::Lancamento a{u"621200000"_s, 0, 1000.00, u"1758011101"_s};
                a.fongrupo = u"02"_s;
                a.vingrupo = u"261"_s;
                a.vincodigo = u"001"_s;
                a.cdcatec = u"A"_s;
                teste::Lancamento a2 = a;
                a2.credito = 10.00;
                a2.data = QDateTime(QDate(2021, 2, 10), QTime(0, 0));
                teste::Lancamento b = a;
                b.credito = 234.56;
                b.cdcatec = u"B"_s;
                b.data = QDateTime(QDate(2021, 3, 31), QTime(0, 0)); // the journal reaches the period's end
                linhas = {a, a2, b};
            } else {
                teste::Lancamento semCategoria{u"522110100"_s, 500.00, 0};
                semCategoria.cdfuncao = 12;
                semCategoria.cdsubfuncao = 361;
                semCategoria.fongrupo = u"01"_s;
                semCategoria.vingrupo = u"220"_s;
                semCategoria.vincodigo = u"001"_s;
                teste::Lancamento outra = semCategoria;
                outra.debito = 20.00;
                teste::Lancamento emBranco = semCategoria;
                emBranco.debito = 300.00;
                emBranco.cdcatec = QString(u""_s);
                emBranco.data = QDateTime(QDate(2021, 3, 31), QTime(0, 0));
                linhas = {semCategoria, outra, emBranco};
            }
            for (const teste::Lancamento &l : linhas) {
                teste::lanca(db, l);
                totalCentavos += std::llround((l.credito - l.debito) * (quadro == u"2"_s ? 100 : -100));
                ++totalLinhas;
            }
        }
        data::FechaConexao(u"substituido"_s);

        const Periodo p = periodos().at(0);
        auto m = imprime(quadro, p, 1);
        QVERIFY(m);
        int achados = 0;
        qint64 substituidos = 0;
        int quantos = 0;
        for (const Figura &f : figuras(*m)) {
            if (f.campo != campo)
                continue;
            const Composicao c = ComposicaoDe(*m, f.tabela, f.linha, f.campo);
            if (c.substituidos.isEmpty())
                continue;
            ++achados;
            QCOMPARE(c.substituidos.size(), 1);
            QCOMPARE(c.diferenca, 0.0);
            QVERIFY2(c.regra.contains(u"1 grupo lido antes"_s) && c.regra.contains(u"foi substituído"_s),
                     qPrintable(c.regra));
            substituidos = c.substituidos.first().centavos;
            quantos = c.substituidos.first().quantidade;
            QCOMPARE(int(LinhasDoGrupo(*m, c.parcelas.first()).linhas.size()) + quantos, totalLinhas);
            QCOMPARE(c.parcelas.first().centavos + substituidos, totalCentavos);
            QVERIFY(quantos > 0);
            const QJsonObject json =
                QJsonDocument::fromJson(
                    EscreveJsonOrigem(ArvoreComposicao(*m, f.tabela, f.linha, f.campo, false)))
                    .object();
            const QJsonObject substituido = json[u"grupos_substituidos"_s].toArray().first().toObject();
            QCOMPARE(substituido[u"quantidade"_s].toInt(), quantos);
            QCOMPARE(qRound64(substituido[u"soma"_s].toDouble() * 100), substituidos);
        }
        QCOMPARE(achados, 1);

        Conferencia conferencia(m->conexao(), p.de, p.ate);
        int noGrupo = -1;
        int listados = 0;
        for (int i = 0; i < conferencia.grupos().size(); ++i) {
            const GrupoConferencia &g = conferencia.grupos().at(i);
            if (g.contadosPorDemonstrativo)
                continue;
            listados += g.quantidade;
            if (g.codigo == u"substituido-no-quadro-"_s + quadro)
                noGrupo = i;
            else if (g.codigo.startsWith(u"substituido-"_s))
                QCOMPARE(g.quantidade, 0);
        }
        QVERIFY(noGrupo >= 0);
        const GrupoConferencia &g = conferencia.grupos().at(noGrupo);
        QVERIFY2(g.titulo.startsWith(u"Substituídos no Quadro "_s + quadro), qPrintable(g.titulo));
        QVERIFY2(termoDeBanco(g.titulo + u' ' + g.explicacao).isEmpty(), qPrintable(g.titulo));
        QCOMPARE(g.quantidade, quantos);
        QCOMPARE(g.centavos, substituidos);
        // Each replaced line in that group alone: nothing else of the fixture is left out.
        QCOMPARE(listados, quantos);
        qint64 soma = 0;
        for (const LinhaDiario &l : conferencia.linhas(noGrupo))
            soma += l.centavos;
        QCOMPARE(soma, substituidos);
        const QJsonArray grupos =
            QJsonDocument::fromJson(EscreveJsonConferencia(conferencia, QString(), QString(), false))
                .object()[u"grupos"_s]
                .toArray();
        const QJsonObject doGrupo = grupos.at(noGrupo).toObject();
        QCOMPARE(doGrupo[u"codigo"_s].toString(), g.codigo);
        QCOMPARE(doGrupo[u"quantidade"_s].toInt(), quantos);
        QCOMPARE(doGrupo[u"contados_por_demonstrativo"_s].toBool(), false);
    }

    // A line's function, subfunction and category are shown one way under every statement: derived
    // from the line, its allocation or its commitment, with the register's names, whether the
    // statement's query joins those registers (Quadro 3) or reads the journal alone (Quadro 1).
    void lancamentoComNomes_data()
    {
        QTest::addColumn<QString>("quadro");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("conta");
        QTest::newRow("receita do Quadro 1") << u"1"_s << u"ACUMULADO"_s << u"621200000"_s;
        QTest::newRow("despesa do Quadro 3") << u"3"_s << u"EMPENHADO"_s << u"622130100"_s;
    }
    void lancamentoComNomes()
    {
        QFETCH(QString, quadro);
        QFETCH(QString, campo);
        QFETCH(QString, conta);
        const teste::InstalacaoTeste instalacao;
        const auto voltaAoDemo = qScopeGuard([this] { usaDemo(1); });
        {
            const QSqlDatabase db = data::AbreConexaoExercicio(u"nomes"_s);
            teste::executa(db, u"INSERT INTO DESDIS (FICHA, FUNCAO, SUBFUNCAO, CATEC) VALUES (7, 12, 361, "
                               "'3.3.90.30')"_s);
            teste::executa(
                db, u"INSERT INTO TABSUBFUNCAO (SUBFUNCAO, NOME) VALUES (361, 'Ensino Fundamental')"_s);
            teste::executa(
                db, u"INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.3.90.30', 'Material de Consumo')"_s);
            teste::Lancamento l{conta, 0, 800.00, quadro == u"1"_s ? u"1113034101"_s : QString()};
            l.ficha = 7;
            l.data = QDateTime(QDate(2021, 3, 31), QTime(0, 0));
            l.fongrupo = u"01"_s;
            l.vingrupo = u"220"_s;
            l.vincodigo = u"001"_s;
            teste::lanca(db, l);
        }
        data::FechaConexao(u"nomes"_s);
        auto m = imprime(quadro, periodos().at(0), 1);
        QVERIFY(m);
        int vistas = 0;
        for (const Figura &f : figuras(*m)) {
            if (f.campo != campo)
                continue;
            const NoComposicao arvore = ArvoreComposicao(*m, f.tabela, f.linha, f.campo);
            for (const NoComposicao &g : arvore.filhos)
                for (const LinhaDiario &l : g.linhas) {
                    QCOMPARE(l.funcao, u"12"_s);
                    QCOMPARE(l.subfuncao, u"361 – Ensino Fundamental"_s);
                    QCOMPARE(l.categoria, u"3.3.90.30 – Material de Consumo"_s);
                    ++vistas;
                }
        }
        QVERIFY(vistas > 0);
    }
};

QTEST_GUILESS_MAIN(TestComposicao)
#include "test_composicao.moc"
