/*
 * Keeps a statement's table in memory as rows of QVariant, one value per field definition, each
 * converted to its field's type by converte whenever it is written or looked up. Reads go through
 * a view, which is a cached list of storage indices that pass the filter and are stably sorted by
 * the order fields. Any edit, filter or order change only marks the view stale, and the next read
 * rebuilds it. The cursor keeps both a storage index (m_atual) and a view position (m_posicao).
 * While a Gravacao is active and not suspended, reads, writes and computations are reported
 * against a node per row, kept in m_origens and created on first need by garanteOrigem.
 */
#include "TabelaLinhas.h"

#include "Gravacao.h"

#include "Erro.h"
#include "ExpressaoFiltro.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace lumedra::dataset {

namespace {

// Texto and Memo are the text types: lookups compare them as strings, and ordering compares them
// by character code.
bool ehTexto(TipoCampo tipo)
{
    return tipo == TipoCampo::Texto || tipo == TipoCampo::Memo;
}

// Field names become XML attribute names and filter words, so they are identifiers.
bool nomeValido(const QString &nome)
{
    // The first character must be a letter or an underscore, and the rest letters, digits or
    // underscores: "_A1" passes, while "1A" and "" fail.
    if (nome.isEmpty() || !(nome.at(0).isLetter() || nome.at(0) == u'_'))
        return false;
    return std::all_of(nome.cbegin(), nome.cend(), [](QChar c) { return c.isLetterOrNumber() || c == u'_'; });
}

// Order of two stored values of one field: nulls first, texts by character code.
int comparaValores(const QVariant &a, const QVariant &b, TipoCampo tipo)
{
    // Two nulls are equal, and a null sorts before any value, so ascending order puts nulls first.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    if (ehTexto(tipo)) {
        // QString::compare is case-sensitive by code unit, so "Z" sorts before "a".
        const int r = a.toString().compare(b.toString());
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    // Non-text fields compare as numbers: dates by Julian day, booleans as 0 and 1.
    const double x = ValorNumerico(a, tipo), y = ValorNumerico(b, tipo);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Being [[noreturn]] lets the branches of converte end on it without a return value.
[[noreturn]] void valorInvalido(const DefinicaoCampo &campo, const QVariant &valor)
{
    throw Erro(u"O valor \"%1\" não serve para o campo %2."_s.arg(valor.toString(), campo.nome));
}

bool ehTextoVariant(const QVariant &v)
{
    // Texts are parsed after trimming instead of relying on QVariant's own conversion, so " 12 "
    // reads as 12.
    return v.metaType().id() == QMetaType::QString || v.metaType().id() == QMetaType::QByteArray;
}

} // namespace

// A null counts 0 for every type; dates and date-times map to numbers that keep their order, so
// sorting and sums can treat all types alike.
double ValorNumerico(const QVariant &v, TipoCampo tipo)
{
    if (v.isNull())
        return 0;
    switch (tipo) {
    case TipoCampo::Inteiro:
        return v.toInt();
    case TipoCampo::Inteiro64:
        return double(v.toLongLong());
    case TipoCampo::Booleano:
        return v.toBool() ? 1 : 0;
    case TipoCampo::Data:
        return double(v.toDate().toJulianDay());
    case TipoCampo::DataHora:
        return double(v.toDateTime().toMSecsSinceEpoch());
    default:
        return v.toDouble(); // a text that is no number counts 0
    }
}

TabelaLinhas::TabelaLinhas(const QString &nome) : m_nome(nome) {}
TabelaLinhas::~TabelaLinhas() = default;
// Copies carry the row node ids and the filter pointer, so rows copied this way report to the same
// recorded nodes.
TabelaLinhas::TabelaLinhas(const TabelaLinhas &outra) = default;
TabelaLinhas &TabelaLinhas::operator=(const TabelaLinhas &outra) = default;
TabelaLinhas::TabelaLinhas(TabelaLinhas &&) noexcept = default;
TabelaLinhas &TabelaLinhas::operator=(TabelaLinhas &&) noexcept = default;

// An invalid or null input becomes a null QVariant for any field type; this is how nulls are
// stored.
QVariant TabelaLinhas::converte(const DefinicaoCampo &campo, const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    const int tipoValor = valor.metaType().id();
    bool ok = true;
    switch (campo.tipo) {
    case TipoCampo::Texto: {
        QString s = valor.toString();
        // A double becomes its shortest round-trip text, so 2.0 gives "2" and 0.1 gives "0.1".
        if (tipoValor == QMetaType::Double)
            s = QString::number(valor.toDouble(), 'g', QLocale::FloatingPointShortest);
        // A size of 0 means no limit; otherwise longer texts are cut without error, so size 3
        // turns "ABCDE" into "ABC".
        if (campo.tamanho > 0 && s.size() > campo.tamanho)
            s.truncate(campo.tamanho);
        return s;
    }
    case TipoCampo::Memo:
        return valor.toString();
    case TipoCampo::Inteiro:
    case TipoCampo::Inteiro64: {
        qlonglong n = 0;
        // Texts must be whole numbers after trimming: "12.5" fails here and raises the field
        // error.
        if (ehTextoVariant(valor)) {
            n = valor.toString().trimmed().toLongLong(&ok);
        } else if (tipoValor == QMetaType::Double || tipoValor == QMetaType::Float) {
            const double d = valor.toDouble();
            // The bound keeps qRound64 within qint64; inside it, 2.5 rounds to 3.
            ok = std::isfinite(d) && std::fabs(d) < 9.2e18;
            n = ok ? qRound64(d) : 0;
        } else if (tipoValor == QMetaType::Bool) {
            n = valor.toBool() ? 1 : 0;
        } else {
            n = valor.toLongLong(&ok);
        }
        if (!ok)
            valorInvalido(campo, valor);
        if (campo.tipo == TipoCampo::Inteiro64)
            return QVariant::fromValue<qlonglong>(n);
        // Inteiro is range-checked after parsing as 64 bits, so 3000000000 is rejected rather than
        // wrapped.
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            valorInvalido(campo, valor);
        return QVariant::fromValue<int>(int(n));
    }
    case TipoCampo::Real: {
        const double d =
            ehTextoVariant(valor) ? valor.toString().trimmed().toDouble(&ok) : valor.toDouble(&ok);
        if (!ok)
            valorInvalido(campo, valor);
        return d;
    }
    case TipoCampo::Booleano: {
        // Texts accept only TRUE or FALSE in any case, or 1 and 0; anything else, such as "sim",
        // is an error. Non-text values go through toBool without error.
        if (ehTextoVariant(valor)) {
            const QString s = valor.toString().trimmed();
            if (s.compare("TRUE"_L1, Qt::CaseInsensitive) == 0 || s == u"1"_s)
                return true;
            if (s.compare("FALSE"_L1, Qt::CaseInsensitive) == 0 || s == u"0"_s)
                return false;
            valorInvalido(campo, valor);
        }
        return valor.toBool();
    }
    case TipoCampo::Data: {
        QDate d;
        // A date-time keeps only its date part.
        if (tipoValor == QMetaType::QDateTime)
            d = valor.toDateTime().date();
        else if (ehTextoVariant(valor)) {
            const QString s = valor.toString().trimmed();
            // The day-first form is tried before ISO.
            d = QDate::fromString(s, u"dd/MM/yyyy"_s);
            if (!d.isValid())
                d = QDate::fromString(s, Qt::ISODate);
        } else
            d = valor.toDate();
        if (!d.isValid())
            valorInvalido(campo, valor);
        return d;
    }
    case TipoCampo::DataHora: {
        QDateTime d;
        // A date becomes the start of that day in local time; texts must be ISO, milliseconds
        // allowed.
        if (tipoValor == QMetaType::QDate)
            d = valor.toDate().startOfDay();
        else if (ehTextoVariant(valor))
            d = QDateTime::fromString(valor.toString().trimmed(), Qt::ISODateWithMs);
        else
            d = valor.toDateTime();
        if (!d.isValid())
            valorInvalido(campo, valor);
        return d;
    }
    }
    // A field type not handled above stores null.
    return {};
}

void TabelaLinhas::adicionaCampo(const QString &nome, TipoCampo tipo, int tamanho)
{
    // The shorthand builds a definition and goes through the same checks.
    adicionaCampo(DefinicaoCampo{nome, tipo, tamanho, false});
}

void TabelaLinhas::adicionaCampo(const DefinicaoCampo &definicao)
{
    if (!nomeValido(definicao.nome))
        throw Erro(u"Nome de campo inválido: \"%1\"."_s.arg(definicao.nome));
    // Names are compared without case, so "valor" clashes with an existing "VALOR".
    if (indiceCampo(definicao.nome) >= 0)
        throw Erro(u"O campo %1 já existe na tabela %2."_s.arg(definicao.nome, m_nome));
    if (definicao.tamanho < 0)
        throw Erro(u"Tamanho inválido para o campo %1."_s.arg(definicao.nome));
    m_campos.append(definicao);
    // Existing rows get a null in the new column, keeping one value per field in every row.
    for (auto &linha : m_linhas)
        linha.append(QVariant());
}

bool TabelaLinhas::temCampos() const
{
    return !m_campos.isEmpty();
}

void TabelaLinhas::limpaCampos()
{
    // Rows are positional lists, so they go with the fields; the filter, order and cursor go too,
    // since they refer to field positions.
    m_campos.clear();
    m_linhas.clear();
    m_origens.clear();
    m_filtro.reset();
    m_textoFiltro.clear();
    m_textoOrdem.clear();
    m_camposOrdem.clear();
    m_atual = -1;
    m_fim = true;
    invalidaVisao();
}

const QList<DefinicaoCampo> &TabelaLinhas::campos() const
{
    return m_campos;
}

int TabelaLinhas::indiceCampo(const QString &nome) const
{
    // The search is linear and case-insensitive, and the first match wins.
    for (int i = 0; i < m_campos.size(); ++i)
        if (m_campos.at(i).nome.compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TabelaLinhas::exigeCampo(const QString &nome) const
{
    const int i = indiceCampo(nome);
    if (i < 0)
        throw Erro(u"Campo desconhecido na tabela %1: %2."_s.arg(m_nome, nome));
    return i;
}

QString TabelaLinhas::nome() const
{
    return m_nome;
}

void TabelaLinhas::esvazia()
{
    // Fields, filter and order stay; only rows, their nodes and the cursor are reset.
    m_linhas.clear();
    m_origens.clear();
    m_atual = -1;
    m_fim = true;
    invalidaVisao();
}

int TabelaLinhas::quantidade() const
{
    // This counts the rows the filter lets through; quantidadeTotal counts every stored row.
    garanteVisao();
    return int(m_visao.size());
}

int TabelaLinhas::quantidadeTotal() const
{
    return int(m_linhas.size());
}

void TabelaLinhas::invalidaVisao()
{
    m_visaoValida = false;
}

void TabelaLinhas::garanteVisao() const
{
    if (!m_visaoValida)
        recalculaVisao();
}

void TabelaLinhas::recalculaVisao() const
{
    // The view is const-callable as a cache. A stable sort keeps rows that are equal on all order
    // fields in insertion order.
    m_visao.clear();
    m_visao.reserve(m_linhas.size());
    for (int i = 0; i < m_linhas.size(); ++i)
        if (!m_filtro || m_filtro->avalia(m_linhas.at(i)))
            m_visao.append(i);
    if (!m_camposOrdem.isEmpty()) {
        std::stable_sort(m_visao.begin(), m_visao.end(), [this](int a, int b) {
            // The first order field that differs decides; every field sorts ascending.
            for (int c : m_camposOrdem) {
                const int r = comparaValores(m_linhas.at(a).at(c), m_linhas.at(b).at(c), m_campos.at(c).tipo);
                if (r != 0)
                    return r < 0;
            }
            return false;
        });
    }
    m_visaoValida = true;
}

void TabelaLinhas::posicionaEm(int posicao)
{
    garanteVisao();
    // An in-range position sets both cursors; anything else moves only the view position past the
    // end.
    if (posicao >= 0 && posicao < m_visao.size()) {
        m_posicao = posicao;
        m_atual = m_visao.at(posicao);
        m_fim = false;
    } else {
        // Past the end the last row read stays current, as a reader may still look at it.
        m_posicao = int(m_visao.size());
        m_fim = true;
    }
}

bool TabelaLinhas::primeiro()
{
    posicionaEm(0);
    return !m_fim;
}

bool TabelaLinhas::proximo()
{
    garanteVisao();
    if (fim())
        return false;
    // The current row is looked up again because an edit may have re-sorted it: at view position 2
    // and moved to 5, the next row is 6. If the filter dropped it, the old position is used.
    const int p = int(m_visao.indexOf(m_atual));
    // A current row that an edit moved out of the view leaves its successor at its old place.
    posicionaEm(p >= 0 ? p + 1 : std::clamp(m_posicao, 0, int(m_visao.size())));
    return !m_fim;
}

bool TabelaLinhas::fim() const
{
    // This is also true before any row was made current (m_atual -1).
    return m_fim || m_atual < 0;
}

bool TabelaLinhas::vaiPara(int posicao)
{
    // A negative position is sent past the end, so it sets the end flag instead of reaching a row.
    posicionaEm(posicao < 0 ? std::numeric_limits<int>::max() : posicao);
    return !m_fim;
}

int TabelaLinhas::posicao() const
{
    if (fim())
        return -1;
    garanteVisao();
    return int(m_visao.indexOf(m_atual));
}

void TabelaLinhas::anexa()
{
    if (m_campos.isEmpty())
        throw Erro(u"A tabela %1 não tem campos definidos."_s.arg(m_nome));
    QList<QVariant> linha;
    linha.resize(m_campos.size());
    m_linhas.append(linha);
    m_origens.resize(m_linhas.size(), -1);
    // The new null row becomes current by storage index before the stale view is rebuilt;
    // m_origens grows with -1 so it has no node until one is needed.
    m_atual = int(m_linhas.size()) - 1;
    m_fim = false;
    invalidaVisao();
}

void TabelaLinhas::grava()
{
    if (m_atual < 0)
        throw Erro(u"A tabela %1 não tem linha atual para gravar."_s.arg(m_nome));
    // Values are already stored by defineValor. This only marks the view stale and, for a row that
    // already has a node, refreshes its caption and order from the texts just written.
    invalidaVisao();
    // A recorded row takes its caption as written.
    if (Gravacao *g = Gravacao::ativa(); g && m_atual < m_origens.size() && m_origens.at(m_atual) >= 0)
        if (LinhaGravada *l = g->linha(m_origens.at(m_atual))) {
            l->descricao = descricaoLinha(m_atual);
            l->ordem = ordemLinha(m_atual);
        }
}

qint64 TabelaLinhas::origemEm(int posicao) const
{
    garanteVisao();
    // Positions count visible rows; -1 means out of range or not recorded.
    if (posicao < 0 || posicao >= m_visao.size())
        return -1;
    const int i = m_visao.at(posicao);
    return i < m_origens.size() ? m_origens.at(i) : -1;
}

qint64 TabelaLinhas::origemAtual() const
{
    return m_atual >= 0 && m_atual < m_origens.size() ? m_origens.at(m_atual) : -1;
}

qint64 TabelaLinhas::garanteOrigemAtual()
{
    return m_atual >= 0 ? garanteOrigem(m_atual) : -1;
}

qint64 TabelaLinhas::garanteOrigem(int indice) const
{
    // m_origens can be shorter than the rows, so it is padded first. Without an active recording
    // no node is made, -1 is returned, and a later call tries again.
    if (m_origens.size() < m_linhas.size())
        m_origens.resize(m_linhas.size(), -1);
    qint64 &id = m_origens[indice];
    if (id < 0)
        if (Gravacao *g = Gravacao::ativa()) {
            id = g->novoNo(m_nome, descricaoLinha(indice));
            g->linha(id)->ordem = ordemLinha(indice);
        }
    return id;
}

// The row's order number (SEQ, else ORDEM), as the statement sorts its rows; null without one.
QVariant TabelaLinhas::ordemLinha(int indice) const
{
    // SEQ wins over ORDEM when both exist; the stored value is returned as is, even if null.
    for (const QString &campo : {u"SEQ"_s, u"ORDEM"_s})
        if (const int c = indiceCampo(campo); c >= 0)
            return m_linhas.at(indice).at(c);
    return {};
}

// The caption of a row in words: its texts as the page prints them, the row's own title first (what
// sets it apart from the rows beside it), then the groups it is printed under, the innermost first:
// "3.1.90.11.01 - VENCIMENTOS E SALÁRIOS — 261.001 - FUNDEB ... · 02 - ... · 12.361 - ENSINO
// FUNDAMENTAL". A code is joined to the code and to the name that follow it. The order number (SEQ, ORDEM) is
// the statement's sorting key and prints nowhere: it stays out.
QString TabelaLinhas::descricaoLinha(int indice) const
{
    // A code starts with a digit and holds only digits, dots and hyphens: "3.1.90" is one, "12 -
    // X" is not.
    static const QRegularExpression codigo(u"^[0-9][0-9.\\-]*$"_s);
    QStringList partes;
    bool depoisDeCodigo = false;
    const QList<QVariant> &linha = m_linhas.at(indice);
    for (int c = 0; c < m_campos.size(); ++c) {
        const DefinicaoCampo &d = m_campos.at(c);
        const QVariant &v = linha.at(c);
        // Quadros 5 and 6 print a caption over each value of a row (COLUNA1, COLUNA2): the value's
        // column, not the row's title.
        if (v.isNull() || d.tipo != TipoCampo::Texto || d.nome.startsWith(u"COLUNA"_s, Qt::CaseInsensitive))
            continue;
        const QString t = v.toString().trimmed();
        // An amount some statements keep as text is the figure, not its caption; a one-letter mark
        // (Quadro 4's "D" for the direct administration, a balance's side) is printed as words or
        // beside the figure.
        if (t.isEmpty() || (t.size() == 1 && !t.at(0).isDigit()) || partes.contains(t) || QuantiaDeTexto(t))
            continue;
        const bool ehCodigo = codigo.match(t).hasMatch();
        // For "261", "001", "FUNDEB", "PESSOAL": "001" after a code gives "261.001", "FUNDEB"
        // gives "261.001 - FUNDEB", and "PESSOAL" starts a new part.
        if (depoisDeCodigo)
            partes.last() += (ehCodigo ? u"."_s : u" - "_s) + t;
        else
            partes.append(t);
        depoisDeCodigo = ehCodigo;
    }
    // With none or one part, that part is the caption (an empty string for none); otherwise the
    // example above becomes "PESSOAL — 261.001 - FUNDEB".
    if (partes.size() < 2)
        return partes.join(QString());
    const QString titulo = partes.takeLast();
    std::reverse(partes.begin(), partes.end());
    return titulo + u" — "_s + partes.join(u" · "_s);
}

bool TabelaLinhas::temLinhaAtual() const
{
    return m_atual >= 0;
}

const QList<QVariant> &TabelaLinhas::linhaAtual() const
{
    // Past the end the last row read is still returned, since only a missing row throws.
    if (m_atual < 0)
        throw Erro(u"A tabela %1 não tem linha atual."_s.arg(m_nome));
    return m_linhas.at(m_atual);
}

QVariant TabelaLinhas::valor(const QString &campo) const
{
    const int c = exigeCampo(campo);
    return linhaAtual().at(c);
}

double TabelaLinhas::valorReal(const QString &campo) const
{
    const int c = exigeCampo(campo);
    const double v = ValorNumerico(linhaAtual().at(c), m_campos.at(c).tipo);
    // Reading through this method records the read on the row's node, creating the node if needed.
    if (Gravacao *g = Gravacao::ativa(); g && !g->suspensa())
        g->leu(garanteOrigem(m_atual), m_campos.at(c).nome, v);
    return v;
}

Quantia TabelaLinhas::quantia(const QString &campo) const
{
    const double v = valorReal(campo);
    Gravacao *g = Gravacao::ativa();
    if (!g || g->suspensa())
        return Quantia::de(v);
    // The read was already recorded by valorReal. The term uses the field's declared name,
    // whatever case the caller used.
    return Quantia::lida(v, garanteOrigem(m_atual), m_campos.at(exigeCampo(campo)).nome);
}

void TabelaLinhas::defineValor(const QString &campo, const QVariant &valor, const Calculo &calculo)
{
    Gravacao *g = Gravacao::ativa();
    {
        // The figure's record is the computation, not the reads: its earlier terms (a running
        // total) are still there when the computation is recorded.
        const Gravacao::Suspensao suspensao;
        // The two-argument write converts and may throw first; then nothing is recorded, as
        // calculou is never reached.
        defineValor(campo, valor);
    }
    if (g && !g->suspensa())
        g->calculou(garanteOrigem(m_atual), m_campos.at(exigeCampo(campo)).nome, calculo);
}

QString TabelaLinhas::texto(const QString &campo) const
{
    const QVariant v = valor(campo);
    if (v.isNull())
        return {};
    // Doubles print in the same shortest form converte uses, so a stored 2.0 reads "2".
    if (v.metaType().id() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    return v.toString();
}

bool TabelaLinhas::ehNulo(const QString &campo) const
{
    return valor(campo).isNull();
}

void TabelaLinhas::defineValor(const QString &campo, const QVariant &valor)
{
    const int c = exigeCampo(campo);
    if (m_atual < 0)
        throw Erro(u"A tabela %1 não tem linha atual."_s.arg(m_nome));
    // The converted value is stored before anything is recorded, so a Real field given "12.50"
    // records 12.5.
    m_linhas[m_atual][c] = converte(m_campos.at(c), valor);
    invalidaVisao();
    // A figure written by a composite statement keeps the reads made for it.
    Gravacao *g = Gravacao::ativa();
    // Only Real fields, and Texto fields whose text reads as an amount, record a write; writing
    // null records nothing.
    if (g && !g->suspensa() && !valor.isNull()) {
        const QVariant &gravado = m_linhas.at(m_atual).at(c);
        std::optional<double> quantia;
        if (m_campos.at(c).tipo == TipoCampo::Real)
            quantia = gravado.toDouble();
        else if (m_campos.at(c).tipo == TipoCampo::Texto)
            quantia = QuantiaDeTexto(gravado.toString());
        if (quantia)
            g->escreveu(garanteOrigem(m_atual), m_campos.at(c).nome, *quantia);
    }
}

bool TabelaLinhas::localiza(const QStringList &campos, const QVariantList &valores)
{
    // Field names and values pair up by position, so their counts must agree.
    if (campos.size() != valores.size())
        throw Erro(u"Localização na tabela %1 com %2 campos e %3 valores."_s.arg(m_nome)
                       .arg(campos.size())
                       .arg(valores.size()));
    QList<int> indices;
    QVariantList procurados;
    for (int k = 0; k < campos.size(); ++k) {
        const int c = exigeCampo(campos.at(k));
        indices.append(c);
        // Sought values are converted to the field's type first, so "10" finds an integer 10; a
        // value that does not convert throws Erro.
        procurados.append(converte(m_campos.at(c), valores.at(k)));
    }
    garanteVisao();
    // Only visible rows are searched, in view order, and the first match becomes current.
    for (int p = 0; p < m_visao.size(); ++p) {
        const QList<QVariant> &linha = m_linhas.at(m_visao.at(p));
        bool igual = true;
        for (int k = 0; k < indices.size() && igual; ++k) {
            const int c = indices.at(k);
            const QVariant &v = linha.at(c);
            const QVariant &q = procurados.at(k);
            if (ehTexto(m_campos.at(c).tipo)) // an empty text and a null are the same text here
                igual = v.toString() == q.toString();
            else if (v.isNull() || q.isNull())
                igual = v.isNull() && q.isNull();
            else
                igual = comparaValores(v, q, m_campos.at(c).tipo) == 0;
        }
        if (igual) {
            posicionaEm(p);
            return true;
        }
    }
    return false;
}

void TabelaLinhas::defineOrdem(const QString &campos)
{
    QList<int> indices;
    for (const QString &parte : campos.split(u';')) {
        const QString nome = parte.trimmed();
        if (nome.isEmpty())
            continue;
        // An unknown name throws before the current order is replaced; an all-blank list clears
        // the order.
        indices.append(exigeCampo(nome));
    }
    m_camposOrdem = indices;
    m_textoOrdem = indices.isEmpty() ? QString() : campos;
    invalidaVisao();
}

QString TabelaLinhas::ordem() const
{
    return m_textoOrdem;
}

void TabelaLinhas::defineFiltro(const QString &expressao)
{
    if (expressao.trimmed().isEmpty()) {
        removeFiltro();
        return;
    }
    // The filter is parsed against the current fields and stored only once its construction
    // finishes, so a constructor that throws leaves the old filter in place.
    m_filtro = std::make_shared<const ExpressaoFiltro>(expressao, m_campos);
    m_textoFiltro = expressao;
    invalidaVisao();
}

void TabelaLinhas::removeFiltro()
{
    m_filtro.reset();
    m_textoFiltro.clear();
    invalidaVisao();
}

QString TabelaLinhas::filtro() const
{
    return m_textoFiltro;
}

Quantia TabelaLinhas::soma(const QString &campo) const
{
    const int c = exigeCampo(campo);
    garanteVisao();
    Quantia total;
    // Only visible rows are summed, as exact cents, and nothing is recorded; values that are not
    // numbers count 0.
    for (int i : m_visao)
        total += Quantia::de(ValorNumerico(m_linhas.at(i).at(c), m_campos.at(c).tipo));
    return total;
}

Quantia TabelaLinhas::somaFiltro(const QString &campo, const QString &expressao) const
{
    const int c = exigeCampo(campo);
    std::unique_ptr<ExpressaoFiltro> filtro;
    if (!expressao.trimmed().isEmpty())
        filtro = std::make_unique<ExpressaoFiltro>(expressao, m_campos);
    Quantia total;
    Gravacao *g = Gravacao::ativa();
    if (g && g->suspensa())
        g = nullptr;
    bool continua = false;
    std::vector<TermoQuantia> termos;
    // This ignores the table's own filter and order: it scans every stored row in storage order
    // with its own filter.
    for (int i = 0; i < m_linhas.size(); ++i) {
        const QList<QVariant> &linha = m_linhas.at(i);
        if (!filtro || filtro->avalia(linha)) {
            const double v = ValorNumerico(linha.at(c), m_campos.at(c).tipo);
            total += Quantia::de(v);
            if (g) {
                const qint64 no = garanteOrigem(i);
                // The first read passes false and each later one true; each row read also becomes
                // a term of the total.
                g->leu(no, m_campos.at(c).nome, v, continua);
                continua = true;
                termos.push_back({no, m_campos.at(c).nome.toUpper(), v, 1});
            }
        }
    }
    // With no rows matched while recording, the term list is empty and comTermos leaves the total
    // without terms.
    return g ? total.comTermos(std::move(termos)) : total;
}

void TabelaLinhas::copiaDe(const TabelaLinhas &origem)
{
    if (&origem == this)
        return;
    // Fields, rows and node ids are copied; filter and order are dropped, and the first row
    // becomes current.
    m_campos = origem.m_campos;
    m_linhas = origem.m_linhas;
    m_origens = origem.m_origens;
    m_filtro.reset();
    m_textoFiltro.clear();
    m_camposOrdem.clear();
    m_textoOrdem.clear();
    invalidaVisao();
    primeiro();
}

void TabelaLinhas::copiaLinhasDe(const TabelaLinhas &origem)
{
    origem.garanteVisao();
    const QList<int> visao = origem.m_visao; // a snapshot: the origin may be this table
    QList<int> deOnde;
    for (const DefinicaoCampo &campo : std::as_const(m_campos))
        deOnde.append(origem.indiceCampo(campo.nome));
    QList<QList<QVariant>> novas;
    novas.reserve(visao.size());
    for (int i : visao) {
        QList<QVariant> linha(m_campos.size());
        for (int c = 0; c < m_campos.size(); ++c)
            if (deOnde.at(c) >= 0)
                linha[c] = converte(m_campos.at(c), origem.m_linhas.at(i).at(deOnde.at(c)));
        novas.append(linha);
    }
    // m_origens is padded to the existing rows so that the appended node ids line up with the
    // appended rows, which keep the origin's nodes.
    m_origens.resize(m_linhas.size(), -1);
    for (int i : visao)
        m_origens.append(i < origem.m_origens.size() ? origem.m_origens.at(i) : -1);
    m_linhas.append(novas);
    invalidaVisao();
}

QVariant TabelaLinhas::valorEm(int posicao, const QString &campo) const
{
    const int c = exigeCampo(campo);
    garanteVisao();
    // Positions count visible rows; one out of range throws.
    if (posicao < 0 || posicao >= m_visao.size())
        throw Erro(u"Posição %1 fora das %2 linhas visíveis da tabela %3."_s.arg(posicao)
                       .arg(m_visao.size())
                       .arg(m_nome));
    const QVariant &v = m_linhas.at(m_visao.at(posicao)).at(c);
    // Only Real fields record a read here, so a key lookup through this method records nothing.
    if (Gravacao *g = Gravacao::ativa(); g && !g->suspensa() && m_campos.at(c).tipo == TipoCampo::Real)
        g->leu(garanteOrigem(m_visao.at(posicao)), m_campos.at(c).nome,
               ValorNumerico(v, m_campos.at(c).tipo));
    return v;
}

} // namespace lumedra::dataset
