/*
 * Builds the printed education-indices report on top of the reports module. TabelaMeses fills a
 * text table with one row per month-end and a final "Falta aplicar" row, naming its columns with
 * nomeColuna in the same indicator and stage order as ColunasMeses. LayoutIndices places the chart
 * picture, the column headings, one detail line per table row and a closing note, and prints the
 * last row in bold. PaginasIndices opens a private database connection to load the entity block
 * and signatures, draws the charts, and turns the layout into pages while the table, image and
 * signatures it points at are still alive.
 */
#include "RelatorioIndices.h"

#include "Conexoes.h"
#include "Entidade.h"
#include "GraficoIndices.h"
#include "Relatorio.h"

#include <QAtomicInt>

namespace lumedra::indices {

using dataset::TabelaLinhas;
using dataset::TipoCampo;
using reports::Alinhamento;
using reports::Banda;
using reports::DefinicaoRelatorio;
using reports::Elemento;
using reports::Fonte;
using statements::IndicesEducacao;
using statements::ResultadoIndices;

namespace {

QString nomeColuna(const statements::IndicadorEducacao &i, int etapa)
{
    // The same name serves as the table column, the detail field and, prefixed with Cab_, the
    // heading, so all three stay in step.
    return i.chave + u'_' + IndicesEducacao::nomeEtapa(i, etapa);
}

} // namespace

QString NomeCurto(const statements::IndicadorEducacao &i)
{
    static const QHash<QString, QString> nomes = {
        {QStringLiteral("impostos25"), QStringLiteral("Impostos 25%")},
        {QStringLiteral("fundeb70"), QStringLiteral("FUNDEB 70%")},
        {QStringLiteral("fundeb90"), QStringLiteral("FUNDEB 90%")},
        {QStringLiteral("vaat15"), QStringLiteral("VAAT capital 15%")},
        {QStringLiteral("vaat50"), QStringLiteral("VAAT infantil 50%")},
        {QStringLiteral("decendial25"), QStringLiteral("Decendial 25%")},
    };
    // A key without a short name falls back to the key itself.
    return nomes.value(i.chave, i.chave);
}

QStringList ColunasMeses(const ResultadoIndices &r)
{
    QStringList nomes;
    for (const auto &s : r.series) {
        // This loop runs in the same order as TabelaMeses and LayoutIndices, which place columns
        // by position.
        for (int e = 0; e < IndicesEducacao::etapas(s.indicador); ++e)
            nomes << nomeColuna(s.indicador, e);
    }
    return nomes;
}

std::shared_ptr<TabelaLinhas> TabelaMeses(const ResultadoIndices &r)
{
    auto t = std::make_shared<TabelaLinhas>(QStringLiteral("cdsMeses"));
    // Every column is text, so the percentages are stored already formatted.
    t->adicionaCampo(QStringLiteral("DATA"), TipoCampo::Texto, 30);
    for (const QString &c : ColunasMeses(r))
        t->adicionaCampo(c, TipoCampo::Texto, 30);
    for (qsizetype mes = 0; mes < r.datas.size(); ++mes) {
        t->anexa();
        t->defineValor(QStringLiteral("DATA"), r.datas.at(mes).toString(QStringLiteral("dd/MM/yyyy")));
        for (const auto &s : r.series) {
            for (int e = 0; e < IndicesEducacao::etapas(s.indicador); ++e) {
                // Each series' pontos is read by the index into r.datas, so a series needs one
                // point per date.
                const auto &f = s.pontos.at(mes).etapas[size_t(e)];
                t->defineValor(nomeColuna(s.indicador, e),
                               f.percentual ? dataset::FormataNumero(QStringLiteral("0.00 %"), *f.percentual)
                                            : QStringLiteral("sem base no período"));
            }
        }
        t->grava();
    }
    // With no dates there is no last point, so no Falta aplicar row is added.
    if (!r.datas.isEmpty()) {
        t->anexa();
        t->defineValor(QStringLiteral("DATA"), QStringLiteral("Falta aplicar"));
        for (const auto &s : r.series) {
            for (int e = 0; e < IndicesEducacao::etapas(s.indicador); ++e)
                t->defineValor(nomeColuna(s.indicador, e),
                               dataset::FormataNumero(QStringLiteral("#,##0.00"),
                                                      s.pontos.last().etapas[size_t(e)].falta()));
        }
        t->grava();
    }
    return t;
}

DefinicaoRelatorio LayoutIndices(const ResultadoIndices &r, const TabelaLinhas &meses, const QImage &graficos,
                                 const reports::MolduraQuadro &moldura)
{
    DefinicaoRelatorio d;
    // The definition keeps a pointer to meses, so meses must outlive the generation of the pages.
    d.tabela = &meses;
    reports::Cabecalhos c;
    c.anexo = QStringLiteral("Índices da educação");
    c.titulo = QStringLiteral("Aplicação em Educação Mês a Mês: Índices e Mínimos Legais");
    c.paisagem = true;
    reports::aplicaMoldura(d, moldura, c);
    const double W = d.larguraUtil();

    const Fonte f6{QStringLiteral("Roman 20cpi"), 6, false, false};
    const Fonte f6n{QStringLiteral("Roman 20cpi"), 6, true, false};
    const QStringList colunas = ColunasMeses(r);
    const double wData = 18;
    // The width after the date column is split evenly: a usable width of 270 with 12 columns gives
    // (270 − 18) / 12 = 21 each. With no columns the width stays 0.
    const double wColuna = colunas.isEmpty() ? 0 : (W - wData) / double(colunas.size());

    // The charts, then the column headings: the indicator over its stages.
    Banda &titulo = d.titulo;
    const double alturaGraficos = 72;
    Elemento imagem;
    imagem.tipo = Elemento::Tipo::Imagem;
    imagem.nome = QStringLiteral("Graficos");
    imagem.area = QRectF(0, 1, W, alturaGraficos);
    imagem.imagem = graficos;
    titulo.elementos << imagem;
    const double y = alturaGraficos + 2;
    titulo.elementos << Elemento::caixa(QRectF(0, y, W, 7.5), QColor(0xe8, 0xe8, 0xe8));
    titulo.elementos << Elemento::rotulo(QStringLiteral("CabData"), QRectF(0.5, y + 2, wData - 1, 3.5),
                                         QStringLiteral("Mês"), f6n);
    double x = wData;
    for (const auto &s : r.series) {
        const int n = IndicesEducacao::etapas(s.indicador);
        // The indicator's caption spans its n stage columns and sits above their captions, which
        // start 3.5 lower.
        titulo.elementos << Elemento::rotulo(QStringLiteral("Cab_") + s.indicador.chave,
                                             QRectF(x, y + 0.3, wColuna * n, 3.4), NomeCurto(s.indicador),
                                             f6n, Alinhamento::Centro);
        for (int e = 0; e < n; ++e)
            titulo.elementos << Elemento::rotulo(QStringLiteral("Cab_") + nomeColuna(s.indicador, e),
                                                 QRectF(x + wColuna * e, y + 3.8, wColuna, 3.4),
                                                 IndicesEducacao::nomeEtapa(s.indicador, e), f6,
                                                 Alinhamento::Direita);
        // The next indicator starts where this one's stages end.
        x += wColuna * n;
    }
    // The title band ends just below the grey box, which is 7.5 high: 74 + 8 = 82.
    titulo.altura = y + 8;

    Banda &det = d.detalhe;
    det.altura = 3.6;
    det.elementos << Elemento::dado(QStringLiteral("DATA"), QRectF(0.5, 0.2, wData - 1, 3.2), f6);
    for (qsizetype i = 0; i < colunas.size(); ++i)
        det.elementos << Elemento::dado(colunas.at(i),
                                        QRectF(wData + wColuna * double(i), 0.2, wColuna - 0.5, 3.2), f6,
                                        Alinhamento::Direita);
    // The last line, the amount still to apply, in bold under a rule.
    const int ultima = meses.quantidade() - 1;
    det.antesDeImprimir = [ultima](Banda &b, const reports::ContextoBanda &ctx) {
        const bool falta = ctx.linha == ultima;
        for (Elemento &e : b.elementos)
            e.fonte.negrito = falta;
    };
    d.resumo.altura = 2;
    d.resumo.elementos << Elemento::linha(QRectF(0, 0.5, W, 0), 0.5);
    d.resumo.elementos << Elemento::rotulo(
        QStringLiteral("Nota"), QRectF(0, 1, W, 3),
        QStringLiteral("Cada ponto é o percentual do demonstrativo de 01/01 até a data; \"Falta aplicar\": "
                       "o mínimo legal da base menos o aplicado na última data, nunca abaixo de zero."),
        f6);
    // This last assignment sets the band to 5 high, room for the rule and the 3-high note below
    // it.
    d.resumo.altura = 5;
    return d;
}

reports::ModeloPaginas PaginasIndices(const ResultadoIndices &r, const data::InteracaoAssinatura &interacao)
{
    static QAtomicInt contador;
    // fetchAndAddRelaxed returns the previous count, so each call, even from concurrent threads,
    // gets its own connection name.
    const QString nome = QStringLiteral("FBConnection_Indices_%1").arg(contador.fetchAndAddRelaxed(1));
    struct Fecha
    {
        QString nome;
        // The destructor closes the connection on every exit, including when something below
        // throws.
        ~Fecha() { data::FechaConexao(nome); }
    } fecha{nome};
    // db is declared after fecha, so it is destroyed first and no handle to the connection is left
    // when the connection is closed.
    const QSqlDatabase db = data::AbreConexaoExercicio(nome);

    reports::MolduraQuadro moldura;
    moldura.periodo = QStringLiteral("Período: ") +
                      QDate(r.ate.year(), 1, 1).toString(QStringLiteral("dd/MM/yyyy")) +
                      QStringLiteral("  até  ") + r.ate.toString(QStringLiteral("dd/MM/yyyy"));
    // The index is 1 when amounts are in thousands and 0 otherwise.
    moldura.grUnidIndex = r.unidade == 1000 ? 1 : 0;
    moldura.entidade = reports::CarregaEntidade(db, r.entidade);
    moldura.versaoPlanilha = reports::VersaoPlanilha(moldura.entidade.MEXER);
    if (!moldura.entidade.avisoLogo.isEmpty() && interacao.aviso)
        interacao.aviso(moldura.entidade.avisoLogo);
    TabelaLinhas assinaturas;
    const bool comAssinaturas = data::VerificaAssinatura(db, r.entidade, assinaturas, interacao);
    // moldura keeps a pointer to this local table, which stays valid because the pages are
    // generated before this function returns.
    moldura.assinaturas = comAssinaturas ? &assinaturas : nullptr;

    const auto meses = TabelaMeses(r);
    // Drawn as on a screen about 1.6 times the page's width, twice as sharp.
    const QImage graficos = ImagemGraficos(r, QSize(1700, 430), 3, 2);
    return reports::GeraPaginas(LayoutIndices(r, *meses, graficos, moldura));
}

} // namespace lumedra::indices
