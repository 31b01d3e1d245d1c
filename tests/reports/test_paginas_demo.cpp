// The printed statements of a demo municipality, for the periods a user picks (the year, each
// quarter, 01/01 to 15/08, a single day) in R$ 1 and R$ 1.000, read as page models: no group kept
// together is split, no group heading ends a page without its first line under it, a sub-report
// never goes on without its title, a page that goes on inside a group names the group again, and the
// captions and figures of one line stand on one baseline.

#include "ArquivoIni.h"
#include "Assinaturas.h"
#include "Fontes.h"
#include "LayoutQuadros.h"
#include "ModuloQuadro.h"
#include "MunicipioDemo.h"
#include "Rodada.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace lumedra;
using namespace lumedra::reports;
using namespace Qt::StringLiterals;

namespace {

// A text where it printed: page and the text.
struct Impresso
{
    int pagina;
    const TextoPagina *texto;
};

bool doCorpo(const TextoPagina &t)
{
    return t.origem != Origem::Pagina;
}

// The rows [inicio, fim) of the group of `nivel` that row `linha` is in.
QPair<int, int> extensaoGrupo(const DefinicaoRelatorio &d, int nivel, int linha)
{
    const dataset::TabelaLinhas &t = *d.tabela;
    const auto mesmo = [&](int a) {
        for (int g = 0; g <= nivel; ++g)
            if (t.valorEm(a, d.grupos[g].campo) != t.valorEm(linha, d.grupos[g].campo))
                return false;
        return true;
    };
    int inicio = linha;
    while (inicio > 0 && mesmo(inicio - 1))
        --inicio;
    int fim = linha + 1;
    while (fim < t.quantidade() && mesmo(fim))
        ++fim;
    return {inicio, fim};
}

// What a group prints once it has begun: its rows, the headers of the groups inside it, its footers.
bool conteudoDoGrupo(const TextoPagina &t, int nivel, QPair<int, int> linhas)
{
    if (t.linha < linhas.first || t.linha >= linhas.second)
        return false;
    if (t.origem == Origem::Detalhe)
        return true;
    if (t.origem == Origem::CabecalhoGrupo)
        return t.nivel > nivel || (t.nivel == nivel && t.linha > linhas.first);
    return t.origem == Origem::RodapeGrupo && t.nivel >= nivel;
}

// Height of the body of a page: from under the page header to the footer.
double alturaCorpo(const ModeloPaginas &m)
{
    const Pagina &p = m.paginas.first();
    double rodape = m.papel.height();
    for (const TextoPagina &t : p.textos)
        if (t.origem == Origem::Pagina && t.area.top() > p.topoCorpo)
            rodape = qMin(rodape, t.area.top());
    return rodape - p.topoCorpo;
}

// Everything wrong with the pages, one line per fault. todosOsGrupos: every group whose caption printed
// names itself again, marked as continued, on a page that goes on inside it (not only the groups
// that say they repeat).
QStringList falhas(const DefinicaoRelatorio &d, const ModeloPaginas &m, bool todosOsGrupos = false)
{
    QStringList r;
    QList<Impresso> textos;
    for (int p = 0; p < m.paginas.size(); ++p)
        for (const TextoPagina &t : m.paginas[p].textos)
            if (doCorpo(t) && !t.texto.trimmed().isEmpty())
                textos.append({p, &t});
    const double corpo = alturaCorpo(m);
    const auto onde = [](const Impresso &i) {
        return u"página %1, \"%2\""_s.arg(i.pagina + 1).arg(i.texto->texto);
    };

    for (int g = 0; g < d.grupos.size(); ++g) {
        const Grupo &grupo = d.grupos[g];
        QSet<int> vistos; // each group once, by the first text of its header
        for (const Impresso &cab : std::as_const(textos)) {
            if (cab.texto->origem != Origem::CabecalhoGrupo || cab.texto->nivel != g ||
                vistos.contains(cab.texto->linha))
                continue;
            vistos.insert(cab.texto->linha);
            const QPair<int, int> linhas = extensaoGrupo(d, g, cab.texto->linha);
            QList<Impresso> conteudo;
            for (const Impresso &i : std::as_const(textos))
                if (conteudoDoGrupo(*i.texto, g, linhas))
                    conteudo.append(i);
            // A group heading prints with at least its first line.
            if (!conteudo.isEmpty() && std::none_of(conteudo.begin(), conteudo.end(), [&](const Impresso &i) {
                    return i.pagina == cab.pagina && i.texto->area.top() > cab.texto->area.top();
                }))
                r << u"cabeçalho sem linha sob ele: "_s + onde(cab);
            // A group kept together, when it fits on a page, stays on one.
            if (grupo.manterJunto) {
                conteudo.append(cab);
                QSet<int> paginas;
                double altura = 0;
                for (int p = 0; p < m.paginas.size(); ++p) {
                    double topo = 1e9, fim = -1e9;
                    for (const Impresso &i : std::as_const(conteudo)) {
                        if (i.pagina != p)
                            continue;
                        paginas.insert(p);
                        topo = qMin(topo, i.texto->area.top());
                        fim = qMax(fim, i.texto->area.bottom());
                    }
                    if (fim > topo)
                        altura += fim - topo;
                }
                if (paginas.size() > 1 && altura < corpo * 0.8)
                    r << u"grupo mantido junto dividido: "_s + onde(cab);
            }
        }
    }

    // Continued pages: the headers of the groups that go on, then a line under them; the groups that
    // name themselves again say that they continue.
    for (int p = 1; p < m.paginas.size(); ++p) {
        const Impresso *primeira = nullptr;
        for (const Impresso &i : std::as_const(textos))
            if (i.pagina == p && i.texto->origem == Origem::Detalhe &&
                (!primeira || i.texto->area.top() < primeira->texto->area.top()))
                primeira = &i;
        if (!primeira)
            continue;
        for (int g = 0; g < d.grupos.size(); ++g) {
            if (!todosOsGrupos && !d.grupos[g].repeteLegenda && !d.grupos[g].repeteCabecalho)
                continue;
            const int inicio = extensaoGrupo(d, g, primeira->texto->linha).first;
            const bool abertoAqui = std::any_of(textos.begin(), textos.end(), [&](const Impresso &i) {
                return i.pagina == p && i.texto->origem == Origem::CabecalhoGrupo && i.texto->nivel == g &&
                       i.texto->linha == inicio;
            });
            const bool visivelAntes = std::any_of(textos.begin(), textos.end(), [&](const Impresso &i) {
                return i.pagina < p && i.texto->origem == Origem::CabecalhoGrupo && i.texto->nivel == g &&
                       i.texto->linha == inicio;
            });
            if (abertoAqui || !visivelAntes)
                continue;
            const bool continuacao = std::any_of(textos.begin(), textos.end(), [&](const Impresso &i) {
                return i.pagina == p && i.texto->origem == Origem::ContinuacaoGrupo && i.texto->nivel == g &&
                       i.texto->area.bottom() <= primeira->texto->area.top() + 1e-6 &&
                       ((!d.grupos[g].repeteLegenda && !todosOsGrupos) ||
                        i.texto->texto.endsWith(u"(continuação)"_s));
            });
            if (!continuacao)
                r << u"página %1 continua o grupo de nível %2 sem o seu cabeçalho"_s.arg(p + 1).arg(g);
        }
    }

    // A total goes on the page of its last line: no page holds a group's or the report's total
    // without a line of the rows it adds.
    for (int p = 1; p < m.paginas.size(); ++p) {
        const auto naPagina = [&](auto condicao) {
            return std::any_of(textos.begin(), textos.end(),
                               [&](const Impresso &i) { return i.pagina == p && condicao(*i.texto); });
        };
        const bool total = naPagina([](const TextoPagina &t) {
            return (t.origem == Origem::RodapeGrupo || t.origem == Origem::Resumo) &&
                   t.subRelatorio.isEmpty() && t.nome.startsWith(u"TOTAL_"_s);
        });
        if (total && !naPagina([](const TextoPagina &t) { return t.origem == Origem::Detalhe; }))
            r << u"página %1: total sem nenhuma das linhas que soma"_s.arg(p + 1);
    }

    // Sub-reports: whole on one page when they fit, never on a page without their title.
    QMap<QString, QList<Impresso>> subs;
    for (const Impresso &i : std::as_const(textos))
        if (!i.texto->subRelatorio.isEmpty())
            subs[i.texto->subRelatorio].append(i);
    for (auto it = subs.cbegin(); it != subs.cend(); ++it) {
        const bool temTitulo = std::any_of(
            it->begin(), it->end(), [](const Impresso &i) { return i.texto->origemSub == Origem::Titulo; });
        QSet<int> paginas;
        for (const Impresso &i : *it) {
            paginas.insert(i.pagina);
            if (i.texto->origemSub == Origem::Titulo || !temTitulo)
                continue;
            if (std::none_of(it->begin(), it->end(), [&](const Impresso &t) {
                    return t.pagina == i.pagina && t.texto->origemSub == Origem::Titulo &&
                           t.texto->area.top() < i.texto->area.top();
                }))
                r << u"sub-relatório %1 sem o título: "_s.arg(it.key()) + onde(i);
        }
        double altura = 0;
        for (int p : std::as_const(paginas)) {
            double topo = 1e9, fim = -1e9;
            for (const Impresso &i : *it) {
                if (i.pagina != p)
                    continue;
                topo = qMin(topo, i.texto->area.top());
                fim = qMax(fim, i.texto->area.bottom());
            }
            altura += fim - topo;
        }
        if (paginas.size() > 1 && altura < corpo * 0.8)
            r << u"sub-relatório %1 dividido entre as páginas"_s.arg(it.key());
    }

    // Signed on the last page, a statement without rows too, whose notice prints in the report's type.
    const QList<TextoPagina> &ultima = m.paginas.last().textos;
    if (std::none_of(ultima.begin(), ultima.end(), [](const TextoPagina &t) {
            return t.nome.startsWith(u"NOME_"_s) && !t.texto.trimmed().isEmpty();
        }))
        r << u"sem assinaturas na última página"_s;
    for (const Impresso &i : std::as_const(textos))
        if (i.texto->origem == Origem::SemDados && i.texto->fonte.nome != u"Roman 20cpi"_s)
            r << u"aviso de relatório vazio em outra fonte: "_s + onde(i);

    // One baseline per printed line: the texts of one band whose first lines share the height.
    for (int a = 0; a < textos.size(); ++a) {
        for (int b = a + 1; b < textos.size(); ++b) {
            const Impresso &x = textos[a];
            const Impresso &y = textos[b];
            const TextoPagina &s = *x.texto;
            const TextoPagina &t = *y.texto;
            if (x.pagina != y.pagina || s.origem != t.origem || s.nivel != t.nivel || s.linha != t.linha ||
                s.subRelatorio != t.subRelatorio || s.origemSub != t.origemSub)
                continue;
            const double bs = LinhaDeBase(s), bt = LinhaDeBase(t);
            const double hs = AlturaLinha(s.fonte), ht = AlturaLinha(t.fonte);
            const double sobreposicao =
                qMin(bs + hs * 0.25, bt + ht * 0.25) - qMax(bs - hs * 0.75, bt - ht * 0.75);
            if (sobreposicao > 0.5 * qMin(hs, ht) && qAbs(bs - bt) > 0.1)
                r << u"duas linhas de base (%1 mm): "_s.arg(bs - bt, 0, 'f', 2) + onde(x) + u" e "_s +
                         onde(y);
        }
    }
    return r;
}

struct Periodo
{
    QDate de, ate;
};

} // namespace

// Every figure printed, of the statement and of its sub-reports, says which table, row and field it
// is (the preview explains it from there), and that cell holds what the page prints, a figure the
// statement formatted itself included; a total the layout makes names the rows it adds, and they add
// up to it.
QStringList figurasSemOrigem(statements::ModuloQuadro &modulo, const ModeloPaginas &m)
{
    QHash<QString, const dataset::TabelaLinhas *> tabelas;
    for (const auto &[nome, t] : modulo.tabelas())
        tabelas.insert(nome, t);
    if (const dataset::TabelaLinhas *valores = modulo.tabelaValores())
        tabelas.insert(valores->nome(), valores);
    // What a reader takes for a figure, however the page got it: an amount or a percentage.
    static const QRegularExpression figura(u"^-?\\d{1,3}(\\.\\d{3})*,\\d{2}( ?%)?$"_s);
    QStringList erros;
    for (int p = 0; p < m.paginas.size(); ++p)
        for (const TextoPagina &t : m.paginas.at(p).textos) {
            if (!t.valor.isValid() &&
                (t.origem == Origem::Pagina || !figura.match(t.texto.trimmed()).hasMatch()))
                continue;
            const dataset::TabelaLinhas *origem = tabelas.value(t.celula.tabela);
            if (!t.celula.valida() || !origem || t.celula.linha >= origem->quantidade()) {
                erros << u"página %1: \"%2\" (%3) sem a célula de origem (%4[%5].%6)"_s.arg(p + 1)
                             .arg(t.texto, t.nome, t.celula.tabela)
                             .arg(t.celula.linha)
                             .arg(t.celula.campo);
                continue;
            }
            // A figure the statement holds as text is printed as it is.
            if (!t.valor.isValid()) {
                const QString celula = origem->valorEm(t.celula.linha, t.celula.campo).toString().trimmed();
                if (celula != t.texto.trimmed())
                    erros << u"página %1: \"%2\" impresso, %3[%4].%5 tem \"%6\""_s.arg(p + 1)
                                 .arg(t.texto, t.celula.tabela)
                                 .arg(t.celula.linha)
                                 .arg(t.celula.campo, celula);
                continue;
            }
            // A total the layout makes names the rows it adds.
            double soma = 0;
            const int ate = t.celula.ate >= 0 ? qMin(t.celula.ate, origem->quantidade()) : t.celula.linha + 1;
            for (int i = t.celula.linha; i < ate; ++i)
                soma += origem->valorEm(i, t.celula.campo).toDouble();
            const QString celula = dataset::FormataNumero(t.formato, soma);
            if (celula != t.texto)
                erros << u"página %1: \"%2\" impresso, %3[%4].%5 tem \"%6\""_s.arg(p + 1)
                             .arg(t.texto, t.celula.tabela)
                             .arg(t.celula.linha)
                             .arg(t.celula.campo, celula);
        }
    return erros;
}

class TestPaginasDemo : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        demo::OpcoesDemo opcoes;
        opcoes.diretorio = m_dir.filePath(u"municipio"_s);
        opcoes.linhas = 3000;
        opcoes.semente = 7;
        demo::CriaMunicipioDemo(opcoes);
        data::DefineDiretorioPrograma(opcoes.diretorio);
    }

    void paginas_data()
    {
        QTest::addColumn<QDate>("de");
        QTest::addColumn<QDate>("ate");
        QTest::addColumn<int>("unidade");
        const QList<std::pair<const char *, Periodo>> periodos{
            {"ano", {QDate(2021, 1, 1), QDate(2021, 12, 31)}},
            {"1º trimestre", {QDate(2021, 1, 1), QDate(2021, 3, 31)}},
            {"2º trimestre", {QDate(2021, 4, 1), QDate(2021, 6, 30)}},
            {"3º trimestre", {QDate(2021, 7, 1), QDate(2021, 9, 30)}},
            {"4º trimestre", {QDate(2021, 10, 1), QDate(2021, 12, 31)}},
            {"01/01 a 15/08", {QDate(2021, 1, 1), QDate(2021, 8, 15)}},
            {"01/01", {QDate(2021, 1, 1), QDate(2021, 1, 1)}}};
        for (const auto &[nome, p] : periodos)
            for (int unidade : {1, 1000})
                QTest::addRow("%s, R$ %d", nome, unidade) << p.de << p.ate << unidade;
    }
    void paginas()
    {
        QFETCH(QDate, de);
        QFETCH(QDate, ate);
        QFETCH(int, unidade);
        auto rodada = std::make_shared<statements::Rodada>();
        const QString f = u"dd/MM/yyyy"_s;
        QStringList erros;
        for (const QString &quadro : QuadrosComLayout()) {
            auto modulo = statements::ModuloQuadro::cria(quadro, rodada);
            modulo->grUnidIndex = unidade == 1000 ? 1 : 0;
            modulo->TIPOQ2 = data::ParametroQuadro2();
            QVERIFY(modulo->imprime(de.toString(f), ate.toString(f), de, ate));
            dataset::TabelaLinhas assinaturas;
            QVERIFY(data::VerificaAssinatura(modulo->conexao(), modulo->VELK_EMPRESA, assinaturas));
            QVERIFY(assinaturas.quantidade() > 0);
            const DefinicaoRelatorio d = DefinicaoDoModulo(*modulo, &assinaturas);
            const ModeloPaginas m = GeraPaginas(d);
            // Quadros 1 to 4 list their rows under captions of groups that go on from page to page.
            const bool legendas = QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}.contains(quadro);
            for (const QString &e : falhas(d, m, legendas))
                erros << u"Quadro %1: "_s.arg(quadro) + e;
            for (const QString &e : figurasSemOrigem(*modulo, m))
                erros << u"Quadro %1: "_s.arg(quadro) + e;
        }
        QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u"\n"_s)));
    }

    // Quadro 2 of a period with only the FUNDEB complement received (no linked revenue): the
    // complement's part prints, with its lines and note, and the signatures; no notice of an empty
    // report, no totals of the empty table. Nothing at all: the notice.
    void quadro2SoComComplemento()
    {
        auto modulo = statements::ModuloQuadro::cria(u"2"_s, std::make_shared<statements::Rodada>());
        modulo->TIPOQ2 = data::ParametroQuadro2();
        const QDate de(2021, 1, 1), ate(2021, 12, 31);
        QVERIFY(modulo->imprime(de.toString(u"dd/MM/yyyy"_s), ate.toString(u"dd/MM/yyyy"_s), de, ate));
        dataset::TabelaLinhas *cdsQ2 = nullptr, *cdsFundeb = nullptr;
        for (const auto &[nome, t] : modulo->tabelas()) {
            if (nome == u"cdsQ2"_s)
                cdsQ2 = t;
            else if (nome == u"cdsFundeb"_s)
                cdsFundeb = t;
        }
        QVERIFY(cdsQ2 && cdsFundeb);
        QVERIFY2(cdsFundeb->quantidade() > 0, "o município de demonstração recebe complementação");
        cdsQ2->esvazia();
        dataset::TabelaLinhas assinaturas;
        QVERIFY(data::VerificaAssinatura(modulo->conexao(), modulo->VELK_EMPRESA, assinaturas));
        const DefinicaoRelatorio d = DefinicaoDoModulo(*modulo, &assinaturas);
        const ModeloPaginas m = GeraPaginas(d);
        QStringList impressos;
        for (const Pagina &p : m.paginas)
            impressos += p.textosEmOrdem();
        QVERIFY(!impressos.contains(u"Nenhum dado para imprimir."_s));
        QVERIFY(!impressos.contains(u"TOTAL:"_s));
        QVERIFY(impressos.contains(u"Receitas da Complementação do Fundeb (*)"_s));
        QVERIFY(impressos.contains(u"(*) Trata-se de detalhamento do quadro de receitas do Fundeb acima."_s));
        for (int i = 0; i < cdsFundeb->quantidade(); ++i)
            QVERIFY(impressos.contains(cdsFundeb->valorEm(i, u"TITULO"_s).toString()));
        QVERIFY2(falhas(d, m).isEmpty(), qPrintable(falhas(d, m).join(u"\n"_s)));
        QVERIFY(figurasSemOrigem(*modulo, m).isEmpty());

        cdsFundeb->esvazia();
        QStringList vazio;
        for (const Pagina &p : GeraPaginas(DefinicaoDoModulo(*modulo, &assinaturas)).paginas)
            vazio += p.textosEmOrdem();
        QVERIFY(vazio.contains(u"Nenhum dado para imprimir."_s));
    }
};

QTEST_MAIN(TestPaginasDemo)
#include "test_paginas_demo.moc"
