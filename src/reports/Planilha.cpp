// The workbook writer: page-model texts to cells, rows by vertical position, columns by the left
// edges the layout places its items at.

#include "Planilha.h"

#include "Erro.h"
#include "Fontes.h"
#include "LivroXlsx.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <optional>
#include <tuple>

using namespace Qt::StringLiterals;

namespace lumedra::reports {

double NumeroTextoBr(const QString &texto, bool *ok)
{
    static const QRegularExpression padrao(u"^\\s*(-?)(\\d{1,3}(?:\\.\\d{3})*|\\d+),(\\d+)\\s*(%?)\\s*$"_s);
    const QRegularExpressionMatch m = padrao.match(texto);
    if (!m.hasMatch()) {
        *ok = false;
        return 0;
    }
    QString inteiro = m.captured(2);
    inteiro.remove(u'.');
    const double v = (inteiro + u'.' + m.captured(3)).toDouble(ok);
    return m.captured(1).isEmpty() ? v : -v;
}

namespace {

// Items closer than this (mm) start one row or one column.
const double kTolerancia = 1.5;

enum class Tipo
{
    Texto,
    Moeda,
    Percentual
};

struct Celula
{
    const TextoPagina *texto = nullptr;
    QString conteudo;
    double numero = 0;
    Tipo tipo = Tipo::Texto;
    QByteArray formatoNumero; // the spreadsheet's pattern of the printed one
    int primeira = 0;         // columns the text's area covers
    int ultima = 0;
    int indentacao = 0;
    int de = -1; // the column it asks for, and the last of a heading merged over its figures
    int ate = -1;
    int coluna = -1; // where it is written: the column asked for, or the next free one of its row
    // A heading over one column of figures aligns as they do ("%" over right-aligned percentages).
    std::optional<Alinhamento> alinhamento;
};

// Rules of the page as cell borders: above and under the cell, thin or heavy (0: none).
struct Bordas
{
    uint8_t cima = LXW_BORDER_NONE;
    uint8_t baixo = LXW_BORDER_NONE;
    auto operator<=>(const Bordas &) const = default;
};

uint8_t estiloBorda(double espessura)
{
    return espessura >= 1 ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN;
}

// Gives each item of a row its column: the one asked for, or the next one free to its right.
void resolveColunas(QList<Celula> &linha, int colunas)
{
    QSet<int> ocupadas;
    for (Celula &c : linha) {
        int col = c.de;
        while (ocupadas.contains(col) && col + 1 < colunas)
            ++col;
        c.coluna = col;
        c.ate = qMax(c.ate, col);
        ocupadas.insert(col);
    }
}

// The spreadsheet's number format that displays a figure as the page prints it: "#,0.00;#,0.00"
// (negatives printed without sign) keeps its two sections, so the cell holds the true value and
// shows what the page shows; percentages as "0.00 %" over the value divided by 100.
QByteArray formatoPlanilha(Tipo tipo, const QString &padrao, const QString &impresso)
{
    if (tipo == Tipo::Percentual)
        return (padrao.isEmpty() ? impresso.contains(u" %"_s) : padrao.contains(u" %"_s)) ? "0.00 %"
                                                                                          : "0.00%";
    if (padrao.isEmpty())
        return "#,##0.00;-#,##0.00"; // a figure printed as text carries its own sign
    QString f = padrao;
    f.replace(u"#,0"_s, u"#,##0"_s);
    return f.toLatin1();
}

// Page footer texts for the sheet's printed footer: "&" doubled, the page fields as the program's.
QByteArray textoRodape(QString texto)
{
    texto.replace(u'&', u"&&"_s);
    texto.replace(u"{pagina}"_s, u"&P"_s);
    texto.replace(u"{paginas}"_s, u"&N"_s);
    return texto.toUtf8();
}

class Folha
{
public:
    Folha(lxw_workbook *livro, lxw_worksheet *folha, std::list<QByteArray> &imagens)
        : m_livro(livro), m_folha(folha), m_imagens(imagens)
    {}
    void escreve(const ModeloPaginas &modelo);

private:
    lxw_format *formato(const Celula *c, Alinhamento al, Bordas bordas = {}, bool quebra = false);
    int coluna(double x) const;
    void configuraImpressao(const ModeloPaginas &modelo, int linhasCabecalho, const QList<int> &quebras);
    void insereImagens(const ModeloPaginas &modelo);

    lxw_workbook *m_livro;
    lxw_worksheet *m_folha;
    std::list<QByteArray> &m_imagens; // kept until the workbook is closed
    QList<double> m_colunas;          // left edges (mm), ascending
    std::map<std::tuple<bool, bool, int, QByteArray, int, Bordas, bool>, lxw_format *> m_formatos;
};

int Folha::coluna(double x) const
{
    int c = 0;
    for (int i = 0; i < m_colunas.size(); ++i)
        if (m_colunas[i] <= x + kTolerancia)
            c = i;
    return c;
}

// The cell's look (c null: an empty cell that only carries a rule).
lxw_format *Folha::formato(const Celula *c, Alinhamento al, Bordas bordas, bool quebra)
{
    const bool negrito = c && c->texto->fonte.negrito;
    const bool italico = c && c->texto->fonte.italico;
    const QByteArray numero = c ? c->formatoNumero : QByteArray();
    const int indentacao = c ? c->indentacao : 0;
    const auto chave = std::make_tuple(negrito, italico, int(al), numero, indentacao, bordas, quebra);
    auto it = m_formatos.find(chave);
    if (it != m_formatos.end())
        return it->second;
    lxw_format *f = workbook_add_format(m_livro);
    if (negrito)
        format_set_bold(f);
    if (italico)
        format_set_italic(f);
    if (!numero.isEmpty())
        format_set_num_format(f, numero.constData());
    if (al == Alinhamento::Centro)
        format_set_align(f, LXW_ALIGN_CENTER);
    else if (al == Alinhamento::Direita)
        format_set_align(f, LXW_ALIGN_RIGHT);
    if (indentacao > 0)
        format_set_indent(f, uint8_t(indentacao));
    if (bordas.cima != LXW_BORDER_NONE)
        format_set_top(f, bordas.cima);
    if (bordas.baixo != LXW_BORDER_NONE)
        format_set_bottom(f, bordas.baixo);
    if (quebra) {
        format_set_text_wrap(f);
        format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
    }
    m_formatos.emplace(chave, f);
    return f;
}

void Folha::escreve(const ModeloPaginas &modelo)
{
    // The pages one under the other (a continuous layout has a single one).
    QList<TextoPagina> textos;
    QList<LinhaPagina> regras; // horizontal rules, as cell borders
    QList<double> quebrasMm;
    double fimCabecalho = 0;
    double topoCorpo = 0;
    for (qsizetype p = 0; p < modelo.paginas.size(); ++p) {
        const Pagina &pagina = modelo.paginas[p];
        const double deslocamento = p * modelo.papel.height();
        if (p == 0) {
            fimCabecalho = qMax(pagina.topoCorpo, pagina.fimCabecalhoColunas);
            topoCorpo = pagina.topoCorpo;
        }
        for (const double y : pagina.quebras)
            quebrasMm << y + deslocamento;
        for (LinhaPagina l : pagina.linhas) {
            if (std::abs(l.linha.dy()) > 1e-6 || std::abs(l.linha.dx()) < 1e-6)
                continue;
            l.linha.translate(0, deslocamento);
            regras << l;
        }
        for (TextoPagina t : pagina.textos) {
            if (t.texto.trimmed().isEmpty())
                continue;
            t.area.translate(0, deslocamento);
            textos.append(t);
        }
    }
    std::stable_sort(textos.begin(), textos.end(),
                     [](const TextoPagina &a, const TextoPagina &b) { return a.area.top() < b.area.top(); });
    // Headings repeated inside the body (the expense heads under a revenue block) are no top to keep
    // in view: the frozen rows then end with the page header.
    for (const TextoPagina &t : std::as_const(textos)) {
        bool numero = t.valor.isValid();
        if (!numero)
            NumeroTextoBr(t.texto, &numero);
        if (numero && t.area.top() < fimCabecalho - kTolerancia) {
            fimCabecalho = topoCorpo;
            break;
        }
    }

    for (const TextoPagina &t : std::as_const(textos)) {
        const double x = std::round(t.area.left() * 2) / 2;
        if (std::none_of(m_colunas.begin(), m_colunas.end(),
                         [x](double c) { return std::abs(c - x) < kTolerancia; }))
            m_colunas.append(x);
    }
    std::sort(m_colunas.begin(), m_colunas.end());

    // Rows: texts whose tops are within the tolerance of the row's first one.
    QList<QList<Celula>> linhas;
    QList<double> topos, fundos; // mm, of each row's texts
    double topoLinha = -1e9;
    int linhasCabecalho = 0;
    int linhasPagina = 0; // rows of the page header
    for (const TextoPagina &t : std::as_const(textos)) {
        if (t.area.top() > topoLinha + kTolerancia) {
            linhas.append(QList<Celula>());
            topoLinha = t.area.top();
            topos << topoLinha;
            fundos << t.area.bottom();
            if (topoLinha < fimCabecalho - kTolerancia)
                linhasCabecalho = int(linhas.size());
            if (topoLinha < topoCorpo - kTolerancia)
                linhasPagina = int(linhas.size());
        }
        fundos.last() = qMax(fundos.last(), t.area.bottom());
        Celula c;
        c.texto = &t;
        c.primeira = coluna(t.area.left());
        c.ultima = qMax(c.primeira, coluna(t.area.right() - 2 * kTolerancia));
        bool ok = false;
        if (t.valor.isValid()) {
            c.numero = t.valor.toDouble(&ok);
            c.tipo = t.formato.contains(u'%') ? Tipo::Percentual : Tipo::Moeda;
        } else {
            c.numero = NumeroTextoBr(t.texto, &ok);
            c.tipo = !ok ? Tipo::Texto : t.texto.contains(u'%') ? Tipo::Percentual : Tipo::Moeda;
        }
        if (c.tipo == Tipo::Moeda)
            c.numero = std::nearbyint(c.numero * 100) / 100; // the printed cents, not a binary neighbour
        else if (c.tipo == Tipo::Percentual)
            c.numero = std::nearbyint(c.numero * 100) / 10000; // "12,50 %" is 0.125 under a percentage format
        if (c.tipo != Tipo::Texto)
            c.formatoNumero = formatoPlanilha(c.tipo, t.valor.isValid() ? t.formato : QString(), t.texto);
        if (c.tipo == Tipo::Texto) {
            qsizetype brancos = 0; // captions indented with blanks keep their indentation
            while (brancos < t.texto.size() && t.texto.at(brancos).isSpace())
                ++brancos;
            c.indentacao = int(qMin<qsizetype>(15, (brancos + 2) / 3));
            c.conteudo = TextoPermitidoXml(t.texto).trimmed();
        }
        linhas.last().append(c);
    }

    // A part's title closing the heading band ("RECEITAS VINCULADAS (EXCETO FUNDEB)") names only the
    // first part: the rows kept in view end with the column headings above it.
    while (linhasCabecalho > 1) {
        const QList<Celula> &ultima = linhas[linhasCabecalho - 1];
        const TextoPagina &t = *ultima.first().texto;
        if (ultima.size() != 1 || t.alinhamento != Alinhamento::Centro ||
            t.area.top() < topoCorpo - kTolerancia)
            break;
        --linhasCabecalho;
    }
    // Column headings kept in view must hold for the whole sheet: where a later part heads its columns
    // otherwise ("Fonte" where the first part says "Órgão"), only the page header stays in view.
    for (int l = linhasPagina; l < linhasCabecalho; ++l) {
        for (const Celula &c : std::as_const(linhas[l])) {
            const TextoPagina &h = *c.texto;
            const bool outra = h.origem == Origem::CabecalhoGrupo &&
                               std::any_of(textos.begin(), textos.end(), [&h](const TextoPagina &t) {
                                   return t.origem == h.origem && t.nivel == h.nivel && t.nome == h.nome &&
                                          t.linha != h.linha && t.texto.trimmed() != h.texto.trimmed();
                               });
            if (outra)
                linhasCabecalho = linhasPagina;
        }
    }
    // Page breaks where the printed report starts a part on a new page. The part's own column
    // headings, when they are those printed at the top of every page, are not written twice.
    const auto textosDaLinha = [&linhas](int l) {
        QStringList r;
        for (const Celula &c : std::as_const(linhas[l]))
            r << c.texto->texto.trimmed();
        return r;
    };
    QList<int> quebras;
    QList<std::pair<double, double>> omitidas; // mm spans of the rows left out
    for (qsizetype q = quebrasMm.size() - 1; q >= 0; --q) {
        const auto l =
            int(std::lower_bound(topos.begin(), topos.end(), quebrasMm[q] - kTolerancia) - topos.begin());
        if (l <= 0 || l >= linhas.size() || quebras.contains(l))
            continue;
        for (int k = linhasPagina;
             k < linhasCabecalho && l < linhas.size() && textosDaLinha(l) == textosDaLinha(k); ++k) {
            omitidas.append({topos[l], l + 1 < topos.size() ? topos[l + 1] : fundos[l]});
            linhas.removeAt(l);
            topos.removeAt(l);
            fundos.removeAt(l);
            for (int &x : quebras)
                --x;
        }
        quebras.prepend(l);
    }
    // Rules: the bottom border of the row above or the top border of the row below, the nearer;
    // across the columns the rule spans.
    std::map<std::pair<int, int>, Bordas> bordas;
    for (const LinhaPagina &r : std::as_const(regras)) {
        const double y = r.linha.y1();
        if (linhas.isEmpty() || std::any_of(omitidas.begin(), omitidas.end(), [y](const auto &o) {
                return y >= o.first - 0.2 && y < o.second - 0.2;
            }))
            continue;
        const auto abaixo = int(std::lower_bound(topos.begin(), topos.end(), y - 0.2) - topos.begin());
        const int acima = abaixo - 1;
        const bool emCima = abaixo < linhas.size() && (acima < 0 || topos[abaixo] - y < y - fundos[acima]);
        const int l = emCima ? abaixo : acima;
        const double x1 = qMin(r.linha.x1(), r.linha.x2());
        const double x2 = qMax(r.linha.x1(), r.linha.x2());
        QList<int> colunas;
        for (int c = 0; c < m_colunas.size(); ++c)
            if (m_colunas[c] >= x1 - kTolerancia && m_colunas[c] < x2 - kTolerancia)
                colunas << c;
        if (colunas.isEmpty())
            colunas << coluna(x1);
        for (int c : std::as_const(colunas)) {
            Bordas &b = bordas[{l, c}];
            uint8_t &lado = emCima ? b.cima : b.baixo;
            lado = qMax(lado, estiloBorda(r.espessura));
        }
    }

    // Where each item goes. A figure (right-aligned) sits in the column its right edge falls in; a
    // right-aligned or centred heading in the column of the figures under it (the first line below
    // with figures inside its span): over one figure, that figure's column ("Saldo Ex. Anterior" over
    // the balance, not over its D/C letter); over several, merged across theirs.
    const int nColunas = int(m_colunas.size());
    for (QList<Celula> &linha : linhas) {
        std::sort(linha.begin(), linha.end(), [](const Celula &a, const Celula &b) {
            return a.texto->area.left() < b.texto->area.left();
        });
        for (Celula &c : linha) {
            const TextoPagina &t = *c.texto;
            c.de = t.alinhamento == Alinhamento::Direita ? c.ultima : c.primeira;
            c.ate = t.alinhamento == Alinhamento::Centro ? c.ultima : c.de;
        }
        resolveColunas(linha, nColunas);
    }
    for (int l = 0; l < linhas.size(); ++l) {
        QList<Celula> &linha = linhas[l];
        bool mudou = false;
        for (Celula &c : linha) {
            const TextoPagina &t = *c.texto;
            // The page header's centred titles head the whole report.
            if (c.tipo != Tipo::Texto || t.alinhamento == Alinhamento::Esquerda ||
                (t.alinhamento == Alinhamento::Centro && t.area.top() < topoCorpo - kTolerancia))
                continue;
            for (int abaixo = l + 1; abaixo < linhas.size(); ++abaixo) {
                QList<const Celula *> figuras;
                bool legendaDentro = false;
                for (const Celula &f : std::as_const(linhas[abaixo])) {
                    const double direita = f.texto->area.right();
                    // A figure ending where the span begins belongs to the column before it.
                    if (f.tipo != Tipo::Texto && direita > t.area.left() + kTolerancia &&
                        direita <= t.area.right() + kTolerancia)
                        figuras.append(&f);
                    legendaDentro = legendaDentro || (f.tipo == Tipo::Texto &&
                                                      f.texto->area.left() > t.area.left() - kTolerancia &&
                                                      f.texto->area.left() < t.area.right());
                }
                if (figuras.isEmpty())
                    continue;
                // A centred title over captions and figures heads a block, not a column: it stays.
                if (t.alinhamento == Alinhamento::Centro && legendaDentro)
                    break;
                if (t.alinhamento == Alinhamento::Direita || figuras.size() == 1) {
                    const Celula *maisPerto = *std::min_element(
                        figuras.begin(), figuras.end(), [&t](const Celula *a, const Celula *b) {
                            return std::abs(a->texto->area.right() - t.area.right()) <
                                   std::abs(b->texto->area.right() - t.area.right());
                        });
                    c.de = c.ate = maisPerto->coluna;
                    c.alinhamento = maisPerto->texto->alinhamento;
                } else {
                    c.de = figuras.front()->coluna;
                    c.ate = figuras.back()->coluna;
                }
                mudou = true;
                break;
            }
        }
        if (mudou) {
            std::stable_sort(linha.begin(), linha.end(),
                             [](const Celula &a, const Celula &b) { return a.de < b.de; });
            resolveColunas(linha, nColunas);
        }
    }

    QList<double> larguras(m_colunas.size(), 0);
    // A column without texts of its own keeps the layout's spacing.
    const auto larguraVazia = [this](int i) {
        const double vao = i + 1 < m_colunas.size() ? m_colunas[i + 1] - m_colunas[i] : 20;
        return qBound(1.0, vao / 2.2, 30.0);
    };
    QList<std::tuple<int, int, double>> corridas; // columns a long text runs over, and its width
    QSet<std::pair<int, int>> escritas;           // cells written (row, column), merged ones included
    QHash<int, double> alturas;                   // rows taller than one line (pt)
    for (int l = 0; l < linhas.size(); ++l) {
        QList<Celula> &linha = linhas[l];
        QHash<int, Alinhamento> alinhamentos;
        for (const Celula &c : std::as_const(linha))
            alinhamentos.insert(c.coluna, c.texto->alinhamento);
        for (int i = 0; i < linha.size(); ++i) {
            Celula &c = linha[i];
            const TextoPagina &t = *c.texto;
            const int col = c.coluna;
            // A caption right after a right-aligned item of the row keeps a blank from it, as on the
            // page ("Valor" and the next block's "FUNDEF" never run together).
            if (c.tipo == Tipo::Texto && t.alinhamento == Alinhamento::Esquerda &&
                alinhamentos.value(col - 1, Alinhamento::Esquerda) == Alinhamento::Direita)
                c.indentacao = qMax(c.indentacao, 1);
            // A merged cell draws the rules of every column it covers.
            const auto bordasDe = [&bordas, l](int de, int ate) {
                Bordas r;
                for (int i = de; i <= ate; ++i) {
                    const auto it = bordas.find({l, i});
                    if (it != bordas.end()) {
                        r.cima = qMax(r.cima, it->second.cima);
                        r.baixo = qMax(r.baixo, it->second.baixo);
                    }
                }
                return r;
            };
            const Bordas b = bordasDe(col, col);
            // A text the page wraps over several lines (a long name or address) wraps inside the
            // columns its box spans, the row as tall as the page prints it; it widens no column.
            if (c.tipo == Tipo::Texto && t.quebraLinhas && t.area.height() > AlturaLinha(t.fonte) * 1.5) {
                int ultima = c.ultima;
                for (const Celula &o : std::as_const(linha))
                    if (&o != &c && o.coluna > col)
                        ultima = qMin(ultima, o.coluna - 1);
                lxw_format *f = formato(&c, t.alinhamento, bordasDe(col, ultima), true);
                if (ultima > col)
                    worksheet_merge_range(m_folha, lxw_row_t(l), lxw_col_t(col), lxw_row_t(l),
                                          lxw_col_t(ultima), c.conteudo.toUtf8().constData(), f);
                else
                    worksheet_write_string(m_folha, lxw_row_t(l), lxw_col_t(col),
                                           c.conteudo.toUtf8().constData(), f);
                for (int i = col; i <= ultima; ++i)
                    escritas.insert({l, i});
                alturas[l] = qMax(alturas.value(l), t.area.height() * 72 / 25.4 + 2);
                continue;
            }
            lxw_format *f = formato(&c, c.alinhamento.value_or(t.alinhamento), b);
            const bool livreAteFim = std::none_of(linha.begin(), linha.end(), [&](const Celula &o) {
                return &o != &c && o.coluna > col && o.coluna <= c.ate;
            });
            escritas.insert({l, col});
            if (c.tipo != Tipo::Texto) {
                worksheet_write_number(m_folha, lxw_row_t(l), lxw_col_t(col), c.numero, f);
            } else if (t.alinhamento == Alinhamento::Centro && c.ate > col && livreAteFim) {
                worksheet_merge_range(
                    m_folha, lxw_row_t(l), lxw_col_t(col), lxw_row_t(l), lxw_col_t(c.ate),
                    c.conteudo.toUtf8().constData(),
                    formato(&c, c.alinhamento.value_or(t.alinhamento), bordasDe(col, c.ate)));
                for (int i = col; i <= c.ate; ++i)
                    escritas.insert({l, i});
                continue;
            } else {
                worksheet_write_string(m_folha, lxw_row_t(l), lxw_col_t(col), c.conteudo.toUtf8().constData(),
                                       f);
            }
            const double caracteres =
                (c.tipo == Tipo::Texto ? double(c.conteudo.size()) : double(t.texto.trimmed().size())) *
                    (t.fonte.negrito ? 1.15 : 1.05) +
                1 + c.indentacao;
            // Texts that keep to their column widen it; the longer ones run over the empty cells up
            // to the next item of the row, which together must hold them.
            // The page header's right-aligned texts (annex, period, unit) run left over the empty
            // cells before them, as the spreadsheet shows them, instead of widening a figure column.
            if (t.alinhamento == Alinhamento::Direita && c.tipo == Tipo::Texto &&
                t.area.top() < topoCorpo - kTolerancia &&
                std::none_of(linha.begin(), linha.end(),
                             [&](const Celula &o) { return o.coluna == col - 1; })) {
                continue;
            } else if (c.primeira == c.ultima || c.tipo != Tipo::Texto ||
                       t.alinhamento != Alinhamento::Esquerda) {
                larguras[col] = qMax(larguras[col], caracteres);
            } else {
                int proxima = -1;
                for (const Celula &o : std::as_const(linha))
                    if (&o != &c && o.coluna > col && (proxima < 0 || o.coluna < proxima))
                        proxima = o.coluna;
                if (proxima > col)
                    corridas.append({col, proxima - 1, caracteres});
            }
        }
    }
    for (const auto &[de, ate, caracteres] : std::as_const(corridas)) {
        double soma = 0;
        for (int i = de; i <= ate; ++i)
            soma += larguras[i] > 0 ? larguras[i] : larguraVazia(i);
        if (soma < caracteres)
            larguras[ate] = (larguras[ate] > 0 ? larguras[ate] : larguraVazia(ate)) + caracteres - soma;
    }
    for (int i = 0; i < m_colunas.size(); ++i) {
        const double largura = larguras[i] > 0 ? larguras[i] : larguraVazia(i);
        worksheet_set_column(m_folha, lxw_col_t(i), lxw_col_t(i), largura, nullptr);
    }
    // The rules where no text is: empty cells that carry the border.
    for (const auto &[celula, b] : bordas)
        if (!escritas.contains(celula))
            worksheet_write_blank(m_folha, lxw_row_t(celula.first), lxw_col_t(celula.second),
                                  formato(nullptr, Alinhamento::Esquerda, b));
    for (auto it = alturas.cbegin(); it != alturas.cend(); ++it)
        worksheet_set_row(m_folha, lxw_row_t(it.key()), qMax(15.0, it.value()), nullptr);
    configuraImpressao(modelo, linhasCabecalho, quebras);
    insereImagens(modelo);
}

// Printed as the report: its paper and orientation, one page wide, its margins, the column headings
// repeated on every page (frozen on screen), and its footer (the layout label, "Página x de y").
void Folha::configuraImpressao(const ModeloPaginas &modelo, int linhasCabecalho, const QList<int> &quebras)
{
    if (linhasCabecalho > 0) {
        worksheet_freeze_panes(m_folha, lxw_row_t(linhasCabecalho), 0);
        worksheet_repeat_rows(m_folha, 0, lxw_row_t(linhasCabecalho - 1));
    }
    if (!quebras.isEmpty()) {
        std::vector<lxw_row_t> linhas(quebras.begin(), quebras.end());
        linhas.push_back(0); // the list's end
        worksheet_set_h_pagebreaks(m_folha, linhas.data());
    }
    if (modelo.paisagem)
        worksheet_set_landscape(m_folha);
    else
        worksheet_set_portrait(m_folha);
    worksheet_set_paper(m_folha, 9); // A4
    worksheet_fit_to_pages(m_folha, 1, 0);

    const double polegada = 25.4;
    const QMarginsF m = modelo.margens;
    double alturaRodape = 0;
    QStringList esquerda, direita;
    QList<TextoPagina> rodape = modelo.rodape;
    std::stable_sort(rodape.begin(), rodape.end(),
                     [](const TextoPagina &a, const TextoPagina &b) { return a.area.top() < b.area.top(); });
    for (const TextoPagina &t : std::as_const(rodape)) {
        if (t.texto.trimmed().isEmpty())
            continue;
        alturaRodape = qMax(alturaRodape, t.area.bottom());
        (t.alinhamento == Alinhamento::Direita ? direita : esquerda) << t.texto.trimmed();
    }
    // The footer prints inside the bottom margin, which grows by the footer's height as the page's
    // body ends above it.
    worksheet_set_margins(m_folha, m.left() / polegada, m.right() / polegada, m.top() / polegada,
                          (m.bottom() + alturaRodape) / polegada);
    if (esquerda.isEmpty() && direita.isEmpty())
        return;
    const QByteArray texto =
        "&L&7" + textoRodape(esquerda.join(u'\n')) + "&R&7" + textoRodape(direita.join(u'\n'));
    lxw_header_footer_options opcoes{};
    opcoes.margin = qMax(0.05, m.bottom() / polegada);
    worksheet_set_footer_opt(m_folha, texto.constData(), &opcoes);
}

// The entity's logo where the page header has it: placed on the sheet at its printed size.
void Folha::insereImagens(const ModeloPaginas &modelo)
{
    if (modelo.paginas.isEmpty())
        return;
    const double pixelsPorMm = 96 / 25.4; // the spreadsheet's screen resolution
    for (const ImagemPagina &img : modelo.paginas.first().imagens) {
        if (img.imagem.isNull() || img.area.isEmpty())
            continue;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!img.imagem.save(&buffer, "PNG"))
            continue;
        m_imagens.push_back(png);
        lxw_image_options opcoes{};
        opcoes.x_offset = int32_t(std::lround((img.area.left() - modelo.margens.left()) * pixelsPorMm));
        opcoes.y_offset = int32_t(std::lround((img.area.top() - modelo.margens.top()) * pixelsPorMm));
        opcoes.x_scale = img.area.width() * pixelsPorMm / img.imagem.width();
        opcoes.y_scale = img.area.height() * pixelsPorMm / img.imagem.height();
        opcoes.object_position = LXW_OBJECT_MOVE_DONT_SIZE;
        worksheet_insert_image_buffer_opt(
            m_folha, 0, 0, reinterpret_cast<const unsigned char *>(m_imagens.back().constData()),
            size_t(m_imagens.back().size()), &opcoes);
    }
}

} // namespace

void GravaPlanilha(const QList<FolhaPlanilha> &folhas, const QString &arquivo)
{
    std::list<QByteArray> imagens; // held until the workbook is written
    GravaLivroXlsx(arquivo, [&folhas, &imagens](lxw_workbook *livro) {
        for (const FolhaPlanilha &f : folhas)
            Folha(livro, NovaFolhaXlsx(livro, f.nome), imagens).escreve(f.modelo);
    });
}

} // namespace lumedra::reports
