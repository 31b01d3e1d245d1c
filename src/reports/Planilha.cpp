// The workbook writer: page-model texts to cells, rows by vertical position, columns by the left
// edges the layout places its items at.

#include "Planilha.h"

#include "ArquivoSaida.h"
#include "Erro.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <map>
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

// The text as a workbook may hold it: the characters XML does not allow (control characters other
// than tab and line breaks, U+FFFE, U+FFFF, a lone half of a surrogate pair) are left out, as the
// printed page shows nothing for them. A NUL that came in with a name would otherwise end the text
// there, the library taking it as the end of the string.
QString textoPermitidoXml(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
            r += c;
            r += texto.at(++i);
            continue;
        }
        const char16_t u = c.unicode();
        if (c.isSurrogate() || (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE ||
            u == 0xFFFF)
            continue;
        r += c;
    }
    return r;
}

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
    int primeira = 0; // columns the text's area covers
    int ultima = 0;
    int indentacao = 0;
};

class Folha
{
public:
    Folha(lxw_workbook *livro, lxw_worksheet *folha) : m_livro(livro), m_folha(folha) {}
    void escreve(const ModeloPaginas &modelo);

private:
    lxw_format *formato(const Celula &c, Alinhamento al);
    int coluna(double x) const;

    lxw_workbook *m_livro;
    lxw_worksheet *m_folha;
    QList<double> m_colunas; // left edges (mm), ascending
    std::map<std::tuple<bool, bool, int, int, int>, lxw_format *> m_formatos;
};

int Folha::coluna(double x) const
{
    int c = 0;
    for (int i = 0; i < m_colunas.size(); ++i)
        if (m_colunas[i] <= x + kTolerancia)
            c = i;
    return c;
}

lxw_format *Folha::formato(const Celula &c, Alinhamento al)
{
    const auto chave =
        std::make_tuple(c.texto->fonte.negrito, c.texto->fonte.italico, int(al), int(c.tipo), c.indentacao);
    auto it = m_formatos.find(chave);
    if (it != m_formatos.end())
        return it->second;
    lxw_format *f = workbook_add_format(m_livro);
    if (c.texto->fonte.negrito)
        format_set_bold(f);
    if (c.texto->fonte.italico)
        format_set_italic(f);
    if (c.tipo == Tipo::Moeda)
        format_set_num_format(f, "#,##0.00");
    else if (c.tipo == Tipo::Percentual)
        format_set_num_format(f, "0.00%");
    if (al == Alinhamento::Centro)
        format_set_align(f, LXW_ALIGN_CENTER);
    else if (al == Alinhamento::Direita)
        format_set_align(f, LXW_ALIGN_RIGHT);
    if (c.indentacao > 0)
        format_set_indent(f, uint8_t(c.indentacao));
    m_formatos.emplace(chave, f);
    return f;
}

void Folha::escreve(const ModeloPaginas &modelo)
{
    // The pages one under the other (a continuous layout has a single one).
    QList<TextoPagina> textos;
    double fimCabecalho = 0;
    for (qsizetype p = 0; p < modelo.paginas.size(); ++p) {
        const Pagina &pagina = modelo.paginas[p];
        const double deslocamento = p * modelo.papel.height();
        if (p == 0)
            fimCabecalho = qMax(pagina.topoCorpo, pagina.fimCabecalhoColunas);
        for (TextoPagina t : pagina.textos) {
            if (t.texto.trimmed().isEmpty())
                continue;
            t.area.translate(0, deslocamento);
            textos.append(t);
        }
    }
    std::stable_sort(textos.begin(), textos.end(),
                     [](const TextoPagina &a, const TextoPagina &b) { return a.area.top() < b.area.top(); });

    for (const TextoPagina &t : std::as_const(textos)) {
        const double x = std::round(t.area.left() * 2) / 2;
        if (std::none_of(m_colunas.begin(), m_colunas.end(),
                         [x](double c) { return std::abs(c - x) < kTolerancia; }))
            m_colunas.append(x);
    }
    std::sort(m_colunas.begin(), m_colunas.end());

    // Rows: texts whose tops are within the tolerance of the row's first one.
    QList<QList<Celula>> linhas;
    double topoLinha = -1e9;
    int linhasCabecalho = 0;
    for (const TextoPagina &t : std::as_const(textos)) {
        if (t.area.top() > topoLinha + kTolerancia) {
            linhas.append(QList<Celula>());
            topoLinha = t.area.top();
            if (topoLinha < fimCabecalho - kTolerancia)
                linhasCabecalho = int(linhas.size());
        }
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
        if (c.tipo == Tipo::Texto) {
            qsizetype brancos = 0; // captions indented with blanks keep their indentation
            while (brancos < t.texto.size() && t.texto.at(brancos).isSpace())
                ++brancos;
            c.indentacao = int(qMin<qsizetype>(15, (brancos + 2) / 3));
            c.conteudo = textoPermitidoXml(t.texto).trimmed();
        }
        linhas.last().append(c);
    }

    QList<double> larguras(m_colunas.size(), 0);
    // A column without texts of its own keeps the layout's spacing.
    const auto larguraVazia = [this](int i) {
        const double vao = i + 1 < m_colunas.size() ? m_colunas[i + 1] - m_colunas[i] : 20;
        return qBound(1.0, vao / 2.2, 30.0);
    };
    QList<std::tuple<int, int, double>> corridas; // columns a long text runs over, and its width
    for (int l = 0; l < linhas.size(); ++l) {
        QList<Celula> &linha = linhas[l];
        std::sort(linha.begin(), linha.end(), [](const Celula &a, const Celula &b) {
            return a.texto->area.left() < b.texto->area.left();
        });
        QHash<int, QString> ocupadas;
        for (int i = 0; i < linha.size(); ++i) {
            const Celula &c = linha[i];
            const TextoPagina &t = *c.texto;
            // Right-aligned items (amounts and their headings) sit in the column their right edge
            // falls in; a centred caption over several columns is merged across them.
            int col = t.alinhamento == Alinhamento::Direita ? c.ultima : c.primeira;
            while (ocupadas.contains(col) && col + 1 < m_colunas.size())
                ++col;
            ocupadas.insert(col, c.conteudo);
            lxw_format *f = formato(c, t.alinhamento);
            const bool livreAteFim = std::none_of(linha.begin(), linha.end(), [&](const Celula &o) {
                return &o != &c && o.primeira > c.primeira && o.primeira <= c.ultima;
            });
            if (c.tipo != Tipo::Texto) {
                worksheet_write_number(m_folha, lxw_row_t(l), lxw_col_t(col), c.numero, f);
            } else if (t.alinhamento == Alinhamento::Centro && c.ultima > col && livreAteFim) {
                worksheet_merge_range(m_folha, lxw_row_t(l), lxw_col_t(col), lxw_row_t(l),
                                      lxw_col_t(c.ultima), c.conteudo.toUtf8().constData(), f);
                continue;
            } else {
                worksheet_write_string(m_folha, lxw_row_t(l), lxw_col_t(col), c.conteudo.toUtf8().constData(),
                                       f);
            }
            const double caracteres =
                (c.tipo == Tipo::Texto ? double(c.conteudo.size()) : double(t.texto.trimmed().size())) *
                    (t.fonte.negrito ? 1.15 : 1.05) +
                1;
            // Texts that keep to their column widen it; the longer ones run over the empty cells up
            // to the next item of the row, which together must hold them.
            if (c.primeira == c.ultima || c.tipo != Tipo::Texto) {
                larguras[col] = qMax(larguras[col], caracteres);
            } else {
                int proxima = -1;
                for (const Celula &o : std::as_const(linha))
                    if (&o != &c && o.primeira > col && (proxima < 0 || o.primeira < proxima))
                        proxima = o.primeira;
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
    if (linhasCabecalho > 0) {
        worksheet_freeze_panes(m_folha, lxw_row_t(linhasCabecalho), 0);
        worksheet_repeat_rows(m_folha, 0, lxw_row_t(linhasCabecalho - 1));
    }
    if (modelo.paisagem)
        worksheet_set_landscape(m_folha);
    else
        worksheet_set_portrait(m_folha);
    worksheet_set_paper(m_folha, 9); // A4
    worksheet_fit_to_pages(m_folha, 1, 0);
}

} // namespace

void GravaPlanilha(const QList<FolhaPlanilha> &folhas, const QString &arquivo)
{
    // The library writes to a path; the finished file then goes out as every other output does.
    QTemporaryDir dir;
    if (!dir.isValid())
        throw Erro(u"Não foi possível criar a pasta temporária da planilha."_s);
    const QString temporario = dir.filePath(u"planilha.xlsx"_s);
    lxw_workbook *livro = workbook_new(QFile::encodeName(temporario).constData());
    if (!livro)
        throw Erro(u"Não foi possível criar a planilha %1."_s.arg(arquivo));
    for (const FolhaPlanilha &f : folhas) {
        lxw_worksheet *folha = workbook_add_worksheet(livro, textoPermitidoXml(f.nome).toUtf8().constData());
        if (!folha) {
            workbook_close(livro);
            throw Erro(u"Nome de folha inválido na planilha: %1."_s.arg(f.nome));
        }
        Folha(livro, folha).escreve(f.modelo);
    }
    const lxw_error erro = workbook_close(livro);
    if (erro != LXW_NO_ERROR)
        throw Erro(u"Não foi possível gravar a planilha %1: %2."_s.arg(
            arquivo, QString::fromUtf8(lxw_strerror(erro))));
    QFile f(temporario);
    if (!f.open(QIODevice::ReadOnly))
        throw Erro(u"Não foi possível ler a planilha gerada: %1."_s.arg(f.errorString()));
    data::GravaArquivoSaida(arquivo, f.readAll());
}

} // namespace lumedra::reports
