/*
 * Writes a figure's composition tree, the per-table origins and the journal check as JSON or CSV.
 * The JSON is built by appending to one QString, with amounts written through QuantiaJson and text
 * through TextoJson. The root node prints its composition's fields. Below it, a row parcel nests
 * further parcels and any other node lists its journal lines. The CSV flattens the same tree into
 * rows of ten parcel columns followed by fourteen journal-line columns and hands them to
 * EscreveCsvLinhas.
 */
#include "SaidaComposicao.h"

#include "Gravacao.h"
#include "ModuloQuadro.h"
#include "RegrasEmPalavras.h"
#include "SaidaQuadro.h"
#include "TabelaLinhas.h"

#include <cmath>

namespace lumedra::statements {

namespace {

// A code of the journal (entity, entry type): an integer, or its text.
QString variante(const QVariant &v)
{
    // A null or invalid code prints as JSON null.
    if (v.isNull() || !v.isValid())
        return QStringLiteral("null");
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    // Only a non-text value that converts prints as a number. An integer code held as text stays
    // quoted, so "05" stays "05" instead of becoming 5.
    if (ok && v.typeId() != QMetaType::QString)
        return QString::number(n);
    return TextoJson(v.toString());
}

// A figure or one of its operands: an amount, also where the statement keeps it as currency text
// (Quadros 8 and 9); any other text as it is.
QString quantiaVariante(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QStringLiteral("null");
    // Text that QuantiaDeTexto reads as an amount prints as a number, and other text prints
    // quoted. Any non-text value is taken as a double.
    if (v.typeId() == QMetaType::QString) {
        if (const auto q = dataset::QuantiaDeTexto(v.toString()))
            return QuantiaJson(*q);
        return TextoJson(v.toString());
    }
    return QuantiaJson(v.toDouble());
}

QString centavosDecimal(qint64 c)
{
    // Journal amounts are kept as integer cents, so 12345 prints as 123.45.
    return QuantiaJson(double(c) / 100.0);
}

// Appends one journal line's object to `s`: a figure's lines run to tens of thousands, each
// written straight into the document instead of through a string of its own.
void linhaJson(const LinhaDiario &l, QString &s)
{
    // A null debit or credit prints as null, not as 0.
    const auto quantia = [](const QVariant &v) {
        return v.isNull() ? QStringLiteral("null") : QuantiaJson(v.toDouble());
    };
    // The array's order is the order in which the object prints its keys. It mirrors
    // kCabecalhoLinha, where tipo and valor are named tipo_lancamento and valor_lancamento.
    const std::pair<QLatin1StringView, QString> campos[] = {
        {QLatin1StringView("data"), TextoJson(l.data.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")))},
        {QLatin1StringView("conta"), TextoJson(l.conta)},
        {QLatin1StringView("receita"), TextoJson(l.receita)},
        {QLatin1StringView("fonte"), TextoJson(l.fonte)},
        {QLatin1StringView("vinculo"), TextoJson(l.vinculo)},
        {QLatin1StringView("funcao"), TextoJson(l.funcao)},
        {QLatin1StringView("subfuncao"), TextoJson(l.subfuncao)},
        {QLatin1StringView("categoria"), TextoJson(l.categoria)},
        {QLatin1StringView("entidade"), variante(l.entidade)},
        {QLatin1StringView("conta_bancaria"), TextoJson(l.contaBancaria)},
        {QLatin1StringView("tipo"), variante(l.tipo)},
        {QLatin1StringView("debito"), quantia(l.debito)},
        {QLatin1StringView("credito"), quantia(l.credito)},
        {QLatin1StringView("valor"), centavosDecimal(l.centavos)}};
    // The first key opens the object with '{' and every later one is preceded by ','. The
    // separator switches after the first pass.
    QLatin1Char antes('{');
    for (const auto &[nome, valor] : campos) {
        s += antes;
        s += QLatin1Char('"');
        s += nome;
        s += QStringLiteral("\":");
        s += valor;
        antes = QLatin1Char(',');
    }
    s += QLatin1Char('}');
}

QString fatorJson(double f)
{
    // A NaN factor prints as null, since JSON has no NaN.
    return std::isnan(f) ? QStringLiteral("null") : NumeroDecimal(f);
}

QString parcelaCampos(const Parcela &p)
{
    // Both kinds share these keys. Only a group adds its own rule here, because a row's rule comes
    // from its own composition.
    QString s =
        QStringLiteral("\"tipo\":") +
        TextoJson(p.tipo == Parcela::Tipo::Grupo ? QStringLiteral("grupo") : QStringLiteral("linha")) +
        QStringLiteral(",\"quadro\":") + TextoJson(p.quadro) + QStringLiteral(",\"tabela\":") +
        TextoJson(p.tabela) + QStringLiteral(",\"campo\":") + TextoJson(p.campo) +
        QStringLiteral(",\"descricao\":") + TextoJson(p.descricao) + QStringLiteral(",\"valor\":") +
        QuantiaJson(p.valor) + QStringLiteral(",\"fator\":") + fatorJson(p.fator);
    if (p.tipo == Parcela::Tipo::Grupo)
        s += QStringLiteral(",\"regra\":") + TextoJson(p.regra);
    return s;
}

// The groups a later group of the same query replaced in the figure's row: only where there are any.
QString substituidosJson(const Composicao &c)
{
    // With nothing replaced this returns an empty string, so the key grupos_substituidos is left
    // out entirely rather than written as an empty array.
    if (c.substituidos.isEmpty())
        return {};
    QStringList grupos;
    for (const GrupoSubstituido &g : c.substituidos)
        grupos.append(QStringLiteral("{\"descricao\":") + TextoJson(g.descricao) +
                      QStringLiteral(",\"regra\":") + TextoJson(g.regra) +
                      QStringLiteral(",\"quantidade\":") + QString::number(g.quantidade) +
                      QStringLiteral(",\"soma\":") + centavosDecimal(g.centavos) + QLatin1Char('}'));
    return QStringLiteral(",\"grupos_substituidos\":[") + grupos.join(QLatin1Char(',')) + QLatin1Char(']');
}

QString composicaoCampos(const Composicao &c)
{
    // The row index is held from 0 and printed from 1, so index 4 prints as 5. A negative index
    // prints as null.
    return QStringLiteral("\"quadro\":") + TextoJson(c.quadro) + QStringLiteral(",\"tabela\":") +
           TextoJson(c.tabela) + QStringLiteral(",\"linha\":") +
           (c.linha >= 0 ? QString::number(c.linha + 1) : QStringLiteral("null")) +
           QStringLiteral(",\"campo\":") + TextoJson(c.campo) + QStringLiteral(",\"titulo\":") +
           TextoJson(c.titulo) + QStringLiteral(",\"valor\":") + quantiaVariante(c.valor) +
           QStringLiteral(",\"unidade\":") + QString::number(c.divisor) + QStringLiteral(",\"regra\":") +
           TextoJson(c.regra) + QStringLiteral(",\"total\":") + QuantiaJson(c.total) +
           // A percentage has no amount in reais and no unit's rounding.
           QStringLiteral(",\"percentual\":") +
           (c.percentual ? QStringLiteral("true") : QStringLiteral("false")) +
           QStringLiteral(",\"total_reais\":") +
           (c.percentual ? QStringLiteral("null") : QuantiaJson(c.totalReais)) +
           QStringLiteral(",\"arredondamento\":") +
           (c.percentual ? QStringLiteral("null") : NumeroDecimal(c.arredondamento)) +
           QStringLiteral(",\"diferenca\":") + QuantiaJson(c.diferenca) +
           QStringLiteral(",\"combinacao_identificada\":") +
           (c.combinacaoIdentificada ? QStringLiteral("true") : QStringLiteral("false")) +
           QStringLiteral(",\"parcelas_arredondadas\":") +
           (c.percentual ? QStringLiteral("null") : QString::number(c.parcelasArredondadas)) +
           QStringLiteral(",\"porcento\":") + QuantiaJson(c.porcento) + QStringLiteral(",\"numerador\":") +
           quantiaVariante(c.numerador) + QStringLiteral(",\"denominador\":") +
           quantiaVariante(c.denominador) + QStringLiteral(",\"atual\":") +
           (c.atual ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(",\"motivo\":") +
           TextoJson(c.motivo) + substituidosJson(c);
}

// Appends a node and everything under it to `s`, in one string: a figure's tree holds its lines
// several levels down.
void noJson(const NoComposicao &no, bool raiz, QString &s)
{
    // The helpers write keys without braces, so a row can add its rule, total and difference
    // before the object's array and closing brace.
    s += QLatin1Char('{');
    if (raiz) {
        s += composicaoCampos(no.composicao);
    } else {
        s += parcelaCampos(no.parcela);
        // A row parcel whose composition names a field also carries that composition's rule, total
        // and difference, showing how the row's own value was reached.
        if (no.parcela.tipo == Parcela::Tipo::LinhaQuadro && !no.composicao.campo.isEmpty())
            s += QStringLiteral(",\"regra\":") + TextoJson(no.composicao.regra) +
                 QStringLiteral(",\"total\":") + QuantiaJson(no.composicao.total) +
                 QStringLiteral(",\"diferenca\":") + QuantiaJson(no.composicao.diferenca);
    }
    // The root and row parcels recurse into their child parcels, and any other node lists its
    // journal lines instead. Every object therefore ends with exactly one array, parcelas or
    // lancamentos.
    if (raiz || no.parcela.tipo == Parcela::Tipo::LinhaQuadro) {
        s += QStringLiteral(",\"parcelas\":[");
        for (qsizetype i = 0; i < no.filhos.size(); ++i) {
            if (i > 0)
                s += QLatin1Char(',');
            noJson(no.filhos.at(i), false, s);
        }
    } else {
        s += QStringLiteral(",\"lancamentos\":[");
        for (qsizetype i = 0; i < no.linhas.size(); ++i) {
            if (i > 0)
                s += QLatin1Char(',');
            linhaJson(no.linhas.at(i), s);
        }
    }
    s += QStringLiteral("]}");
}

// A journal line's columns in the CSV: the technical values in fields of their own, amounts as
// numbers.
QVariantList colunasLinha(const LinhaDiario &l)
{
    // Null amounts stay empty cells rather than 0. Entity and entry type become integers, and null
    // ones stay empty.
    const auto quantia = [](const QVariant &v) {
        return v.isNull() ? QVariant() : QVariant(v.toDouble());
    };
    return {l.data.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
            l.conta,
            l.receita,
            l.fonte,
            l.vinculo,
            l.funcao,
            l.subfuncao,
            l.categoria,
            l.entidade.isNull() ? QVariant() : QVariant(l.entidade.toLongLong()),
            l.contaBancaria,
            l.tipo.isNull() ? QVariant() : QVariant(l.tipo.toLongLong()),
            quantia(l.debito),
            quantia(l.credito),
            double(l.centavos) / 100.0};
}

// These fourteen columns follow colunasLinha's order, and the two lists must stay aligned.
const QStringList kCabecalhoLinha{
    QStringLiteral("data"),           QStringLiteral("conta"),           QStringLiteral("receita"),
    QStringLiteral("fonte"),          QStringLiteral("vinculo"),         QStringLiteral("funcao"),
    QStringLiteral("subfuncao"),      QStringLiteral("categoria"),       QStringLiteral("entidade"),
    QStringLiteral("conta_bancaria"), QStringLiteral("tipo_lancamento"), QStringLiteral("debito"),
    QStringLiteral("credito"),        QStringLiteral("valor_lancamento")};

// Every CSV row carries these ten columns followed by the fourteen line columns. Columns that do
// not apply are left empty.
const QStringList kCabecalhoParcela{
    QStringLiteral("nivel"), QStringLiteral("tipo"),   QStringLiteral("quadro"),    QStringLiteral("tabela"),
    QStringLiteral("campo"), QStringLiteral("coluna"), QStringLiteral("descricao"), QStringLiteral("regra"),
    QStringLiteral("valor"), QStringLiteral("fator")};

QVariant fatorCsv(double f)
{
    return std::isnan(f) ? QVariant() : QVariant(f);
}

void csvNo(const NoComposicao &no, int nivel, QList<QVariantList> &saida)
{
    // Fourteen empty cells pad a parcel's row across the journal-line columns.
    const QVariantList vazias(kCabecalhoLinha.size());
    for (const NoComposicao &f : no.filhos) {
        const Parcela &p = f.parcela;
        const bool grupo = p.tipo == Parcela::Tipo::Grupo;
        // A row's rule is its own composition's; a group's, the query's condition in words.
        const QString regra = grupo ? p.regra : f.composicao.regra;
        // A group's value comes from its cents, so 25000 becomes 250.0. A row's value is its
        // parcel's valor as it stands.
        saida.append(QVariantList{nivel, grupo ? QStringLiteral("grupo") : QStringLiteral("linha"), p.quadro,
                                  p.tabela, p.campo, CampoEmPalavras(p.quadro, p.tabela, p.campo),
                                  p.descricao, regra, grupo ? double(p.centavos) / 100.0 : p.valor,
                                  fatorCsv(p.fator)} +
                     vazias);
        // Rows nest one level deeper through recursion. A group's journal lines follow it at nivel
        // + 1, with their ten parcel cells empty except the level and the kind lancamento.
        if (!grupo) {
            csvNo(f, nivel + 1, saida);
        } else {
            for (const LinhaDiario &l : f.linhas)
                saida.append(QVariantList{nivel + 1, QStringLiteral("lancamento"), QVariant(), QVariant(),
                                          QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                                          QVariant()} +
                             colunasLinha(l));
        }
    }
}

} // namespace

QByteArray EscreveJsonOrigem(const NoComposicao &raiz)
{
    QString s;
    // The whole tree goes into one string, which is converted to UTF-8 once, at the end.
    noJson(raiz, true, s);
    s += QLatin1Char('\n');
    return s.toUtf8();
}

QByteArray EscreveCsvOrigem(const NoComposicao &raiz)
{
    const Composicao &c = raiz.composicao;
    // The figure as a number, whether the statement holds it as one or as its printed text.
    QVariant valor;
    // A figure held as printed text is parsed with QuantiaDeTexto. Text it cannot read leaves the
    // cell empty, and so does a null or invalid value.
    if (c.valor.typeId() == QMetaType::QString) {
        if (const auto q = dataset::QuantiaDeTexto(c.valor.toString()))
            valor = *q;
    } else if (!c.valor.isNull() && c.valor.isValid()) {
        valor = c.valor.toDouble();
    }
    // The figure itself is the level-0 row, with its factor left empty. Its parcels start at level
    // 1.
    QList<QVariantList> linhas{QVariantList{0, QStringLiteral("figura"), c.quadro, c.tabela, c.campo,
                                            CampoEmPalavras(c.quadro, c.tabela, c.campo), c.titulo, c.regra,
                                            valor, QVariant()} +
                               QVariantList(kCabecalhoLinha.size())};
    csvNo(raiz, 1, linhas);
    return EscreveCsvLinhas(kCabecalhoParcela + kCabecalhoLinha, linhas, EstiloCsv::Dados,
                            {QStringLiteral("fator")});
}

QString OrigemDasTabelasJson(ModuloQuadro &modulo)
{
    QStringList tabelas;
    // Each table becomes a key holding an array with one object per row. Each object maps a field
    // name to that figure's composition.
    for (const auto &[nome, tabela] : modulo.tabelas()) {
        QStringList linhas;
        for (int i = 0; i < tabela->quantidade(); ++i) {
            QStringList figuras;
            for (const auto &campo : tabela->campos()) {
                // The number kept beside a printed text (Quadros 8 and 9) is explained by the text.
                if (campo.nome.endsWith(QStringLiteral("_NUM")) &&
                    tabela->indiceCampo(campo.nome.chopped(4)) >= 0)
                    continue;
                const QVariant v = tabela->valorEm(i, campo.nome);
                // Real fields always count as figures. A text field counts only when its value
                // reads as an amount, which leaves labels out. A null value is skipped in either
                // case.
                const bool figura = campo.tipo == dataset::TipoCampo::Real ||
                                    (campo.tipo == dataset::TipoCampo::Texto && !v.isNull() &&
                                     dataset::QuantiaDeTexto(v.toString()));
                if (!figura || v.isNull())
                    continue;
                // The node holds only the composition's direct parcels, with no journal lines and
                // no deeper levels under them.
                NoComposicao no;
                no.composicao = ComposicaoDe(modulo, nome, i, campo.nome);
                for (const Parcela &p : std::as_const(no.composicao.parcelas)) {
                    NoComposicao f;
                    f.parcela = p;
                    no.filhos.append(f);
                }
                // Direct contributions only: the groups' lines come with `lumedra origem`.
                QString j;
                noJson(no, true, j);
                // noJson writes an empty array for each of those childless parcels, and for a root
                // with no parcels. These empty arrays are removed from the text.
                j.replace(QStringLiteral(",\"lancamentos\":[]"), QString());
                j.replace(QStringLiteral(",\"parcelas\":[]"), QString());
                figuras.append(TextoJson(campo.nome) + QLatin1Char(':') + j);
            }
            linhas.append(QLatin1Char('{') + figuras.join(QLatin1Char(',')) + QLatin1Char('}'));
        }
        tabelas.append(TextoJson(nome) + QStringLiteral(":[\n    ") + linhas.join(QStringLiteral(",\n    ")) +
                       QStringLiteral("\n  ]"));
    }
    return QStringLiteral("{\n  ") + tabelas.join(QStringLiteral(",\n  ")) + QLatin1Char('}');
}

QByteArray EscreveJsonConferencia(const Conferencia &conferencia, const QString &de, const QString &ate,
                                  bool comLinhas)
{
    QStringList grupos;
    // Groups are walked by index because their journal lines are fetched by that same index
    // through linhas(i).
    for (int i = 0; i < conferencia.grupos().size(); ++i) {
        const GrupoConferencia &g = conferencia.grupos().at(i);
        QString s = QStringLiteral("{\"codigo\":") + TextoJson(g.codigo) + QStringLiteral(",\"titulo\":") +
                    TextoJson(g.titulo) + QStringLiteral(",\"explicacao\":") + TextoJson(g.explicacao) +
                    QStringLiteral(",\"quantidade\":") + QString::number(g.quantidade) +
                    QStringLiteral(",\"soma\":") + centavosDecimal(g.centavos) +
                    QStringLiteral(",\"contados_por_demonstrativo\":") +
                    (g.contadosPorDemonstrativo ? QStringLiteral("true") : QStringLiteral("false"));
        // Without comLinhas each group gives only its count, its sum and whether statements count
        // it. With comLinhas its lines follow, each on an output line of its own.
        if (comLinhas) {
            s += QStringLiteral(",\"lancamentos\":[");
            const QList<LinhaDiario> linhas = conferencia.linhas(i);
            for (qsizetype j = 0; j < linhas.size(); ++j) {
                if (j > 0)
                    s += QStringLiteral(",\n      ");
                linhaJson(linhas.at(j), s);
            }
            s += QLatin1Char(']');
        }
        grupos.append(s + QLatin1Char('}'));
    }
    // The dates de and ate are written as the quoted text they arrive as.
    return (QStringLiteral("{\"de\":") + TextoJson(de) + QStringLiteral(",\"ate\":") + TextoJson(ate) +
            QStringLiteral(",\"grupos\":[\n  ") + grupos.join(QStringLiteral(",\n  ")) +
            QStringLiteral("\n]}\n"))
        .toUtf8();
}

QByteArray EscreveCsvConferencia(const Conferencia &conferencia)
{
    QList<QVariantList> linhas;
    for (int i = 0; i < conferencia.grupos().size(); ++i) {
        const GrupoConferencia &g = conferencia.grupos().at(i);
        // Only lines reach this CSV, each prefixed with its group's code and title. A group with
        // no lines leaves no row, and counts and sums are not written.
        for (const LinhaDiario &l : conferencia.linhas(i))
            linhas.append(QVariantList{g.codigo, g.titulo} + colunasLinha(l));
    }
    return EscreveCsvLinhas(
        QStringList{QStringLiteral("grupo"), QStringLiteral("titulo_grupo")} + kCabecalhoLinha, linhas);
}

} // namespace lumedra::statements
