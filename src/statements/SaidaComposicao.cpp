#include "SaidaComposicao.h"

#include "CampoCsv.h"
#include "Gravacao.h"
#include "ModuloQuadro.h"
#include "SaidaQuadro.h"
#include "TabelaLinhas.h"

#include <cmath>

namespace lumedra::statements {

namespace {

// An amount: two places, as every output writes it.
QString num(double v)
{
    return QuantiaJson(v);
}

// A code of the journal (entity, entry type): an integer, or its text.
QString variante(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QStringLiteral("null");
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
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
    if (v.typeId() == QMetaType::QString) {
        if (const auto q = dataset::QuantiaDeTexto(v.toString()))
            return num(*q);
        return TextoJson(v.toString());
    }
    return num(v.toDouble());
}

QString centavosDecimal(qint64 c)
{
    return num(double(c) / 100.0);
}

QString linhaJson(const LinhaDiario &l)
{
    return QStringLiteral("{\"data\":") + TextoJson(l.data.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))) +
           QStringLiteral(",\"conta\":") + TextoJson(l.conta) + QStringLiteral(",\"receita\":") +
           TextoJson(l.receita) + QStringLiteral(",\"fonte\":") + TextoJson(l.fonte) +
           QStringLiteral(",\"vinculo\":") + TextoJson(l.vinculo) + QStringLiteral(",\"funcao\":") +
           TextoJson(l.funcao) + QStringLiteral(",\"subfuncao\":") + TextoJson(l.subfuncao) +
           QStringLiteral(",\"categoria\":") + TextoJson(l.categoria) + QStringLiteral(",\"entidade\":") +
           variante(l.entidade) + QStringLiteral(",\"conta_bancaria\":") + TextoJson(l.contaBancaria) +
           QStringLiteral(",\"tipo\":") + variante(l.tipo) + QStringLiteral(",\"debito\":") +
           (l.debito.isNull() ? QStringLiteral("null") : num(l.debito.toDouble())) +
           QStringLiteral(",\"credito\":") +
           (l.credito.isNull() ? QStringLiteral("null") : num(l.credito.toDouble())) +
           QStringLiteral(",\"valor\":") + centavosDecimal(l.centavos) + QLatin1Char('}');
}

QString fatorJson(double f)
{
    return std::isnan(f) ? QStringLiteral("null") : NumeroDecimal(f);
}

QString parcelaCampos(const Parcela &p)
{
    QString s =
        QStringLiteral("\"tipo\":") +
        TextoJson(p.tipo == Parcela::Tipo::Grupo ? QStringLiteral("grupo") : QStringLiteral("linha")) +
        QStringLiteral(",\"quadro\":") + TextoJson(p.quadro) + QStringLiteral(",\"tabela\":") +
        TextoJson(p.tabela) + QStringLiteral(",\"campo\":") + TextoJson(p.campo) +
        QStringLiteral(",\"descricao\":") + TextoJson(p.descricao) + QStringLiteral(",\"valor\":") +
        num(p.valor) + QStringLiteral(",\"fator\":") + fatorJson(p.fator);
    if (p.tipo == Parcela::Tipo::Grupo)
        s += QStringLiteral(",\"regra\":") + TextoJson(p.regra);
    return s;
}

QString composicaoCampos(const Composicao &c)
{
    return QStringLiteral("\"quadro\":") + TextoJson(c.quadro) + QStringLiteral(",\"tabela\":") +
           TextoJson(c.tabela) + QStringLiteral(",\"linha\":") +
           (c.linha >= 0 ? QString::number(c.linha + 1) : QStringLiteral("null")) +
           QStringLiteral(",\"campo\":") + TextoJson(c.campo) + QStringLiteral(",\"titulo\":") +
           TextoJson(c.titulo) + QStringLiteral(",\"valor\":") + quantiaVariante(c.valor) +
           QStringLiteral(",\"unidade\":") + QString::number(c.divisor) + QStringLiteral(",\"regra\":") +
           TextoJson(c.regra) + QStringLiteral(",\"total\":") + num(c.total) +
           QStringLiteral(",\"total_reais\":") + num(c.totalReais) + QStringLiteral(",\"arredondamento\":") +
           NumeroDecimal(c.arredondamento) + QStringLiteral(",\"diferenca\":") + num(c.diferenca) +
           QStringLiteral(",\"combinacao_identificada\":") +
           (c.combinacaoIdentificada ? QStringLiteral("true") : QStringLiteral("false")) +
           QStringLiteral(",\"parcelas_arredondadas\":") + QString::number(c.parcelasArredondadas) +
           QStringLiteral(",\"porcento\":") + num(c.porcento) + QStringLiteral(",\"numerador\":") +
           quantiaVariante(c.numerador) + QStringLiteral(",\"denominador\":") +
           quantiaVariante(c.denominador) + QStringLiteral(",\"atual\":") +
           (c.atual ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(",\"motivo\":") +
           TextoJson(c.motivo);
}

QString noJson(const NoComposicao &no, bool raiz)
{
    QString s(QLatin1Char('{'));
    if (raiz) {
        s += composicaoCampos(no.composicao);
    } else {
        s += parcelaCampos(no.parcela);
        if (no.parcela.tipo == Parcela::Tipo::LinhaQuadro && !no.composicao.campo.isEmpty())
            s += QStringLiteral(",\"regra\":") + TextoJson(no.composicao.regra) +
                 QStringLiteral(",\"total\":") + num(no.composicao.total) +
                 QStringLiteral(",\"diferenca\":") + num(no.composicao.diferenca);
    }
    if (raiz || no.parcela.tipo == Parcela::Tipo::LinhaQuadro) {
        QStringList filhos;
        for (const NoComposicao &f : no.filhos)
            filhos.append(noJson(f, false));
        s += QStringLiteral(",\"parcelas\":[") + filhos.join(QLatin1Char(',')) + QLatin1Char(']');
    } else {
        QStringList linhas;
        for (const LinhaDiario &l : no.linhas)
            linhas.append(linhaJson(l));
        s += QStringLiteral(",\"lancamentos\":[") + linhas.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    return s + QLatin1Char('}');
}

QString csv(const QString &t)
{
    return dataset::CampoCsv(t, QLatin1Char(','));
}

QStringList colunasLinha(const LinhaDiario &l)
{
    return {csv(l.data.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))),
            csv(l.conta),
            csv(l.receita),
            csv(l.fonte),
            csv(l.vinculo),
            csv(l.funcao),
            csv(l.subfuncao),
            csv(l.categoria),
            l.entidade.isNull() ? QString() : l.entidade.toString(),
            csv(l.contaBancaria),
            l.tipo.isNull() ? QString() : l.tipo.toString(),
            l.debito.isNull() ? QString() : num(l.debito.toDouble()),
            l.credito.isNull() ? QString() : num(l.credito.toDouble()),
            centavosDecimal(l.centavos)};
}

const QString kCabecalhoLinha = QStringLiteral(
    "data,conta,receita,fonte,vinculo,funcao,subfuncao,categoria,entidade,conta_bancaria,tipo_lancamento,"
    "debito,credito,valor_lancamento");

void csvNo(const NoComposicao &no, int nivel, QStringList &saida)
{
    const QStringList vazias(14);
    for (const NoComposicao &f : no.filhos) {
        const Parcela &p = f.parcela;
        QStringList c = {QString::number(nivel),
                         p.tipo == Parcela::Tipo::Grupo ? QStringLiteral("grupo") : QStringLiteral("linha"),
                         csv(p.quadro),
                         csv(p.tabela),
                         csv(p.campo),
                         csv(p.descricao),
                         num(p.valor),
                         std::isnan(p.fator) ? QString() : NumeroDecimal(p.fator)};
        saida.append((c + vazias).join(QLatin1Char(',')));
        if (p.tipo == Parcela::Tipo::LinhaQuadro) {
            csvNo(f, nivel + 1, saida);
        } else {
            for (const LinhaDiario &l : f.linhas) {
                QStringList d = {QString::number(nivel + 1),
                                 QStringLiteral("lancamento"),
                                 QString(),
                                 QString(),
                                 QString(),
                                 QString(),
                                 QString(),
                                 QString()};
                saida.append((d + colunasLinha(l)).join(QLatin1Char(',')));
            }
        }
    }
}

} // namespace

QByteArray EscreveJsonOrigem(const NoComposicao &raiz)
{
    return (noJson(raiz, true) + QLatin1Char('\n')).toUtf8();
}

QByteArray EscreveCsvOrigem(const NoComposicao &raiz)
{
    QStringList saida = {QStringLiteral("nivel,tipo,quadro,tabela,campo,descricao,valor,fator,") +
                         kCabecalhoLinha};
    const Composicao &c = raiz.composicao;
    QStringList topo = {QStringLiteral("0"),
                        QStringLiteral("figura"),
                        csv(c.quadro),
                        csv(c.tabela),
                        csv(c.campo),
                        csv(c.titulo),
                        quantiaVariante(c.valor).remove(QLatin1Char('"')),
                        QString()};
    saida.append((topo + QStringList(14)).join(QLatin1Char(',')));
    csvNo(raiz, 1, saida);
    return (saida.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

QString OrigemDasTabelasJson(ModuloQuadro &modulo)
{
    QStringList tabelas;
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
                const bool figura = campo.tipo == dataset::TipoCampo::Real ||
                                    (campo.tipo == dataset::TipoCampo::Texto && !v.isNull() &&
                                     dataset::QuantiaDeTexto(v.toString()));
                if (!figura || v.isNull())
                    continue;
                NoComposicao no;
                no.composicao = ComposicaoDe(modulo, nome, i, campo.nome);
                for (const Parcela &p : std::as_const(no.composicao.parcelas)) {
                    NoComposicao f;
                    f.parcela = p;
                    no.filhos.append(f);
                }
                // Direct contributions only: the groups' lines come with `lumedra origem`.
                QString j = noJson(no, true);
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
    for (int i = 0; i < conferencia.grupos().size(); ++i) {
        const GrupoConferencia &g = conferencia.grupos().at(i);
        QString s = QStringLiteral("{\"codigo\":") + TextoJson(g.codigo) + QStringLiteral(",\"titulo\":") +
                    TextoJson(g.titulo) + QStringLiteral(",\"explicacao\":") + TextoJson(g.explicacao) +
                    QStringLiteral(",\"quantidade\":") + QString::number(g.quantidade) +
                    QStringLiteral(",\"soma\":") + centavosDecimal(g.centavos);
        if (comLinhas) {
            QStringList linhas;
            for (const LinhaDiario &l : conferencia.linhas(i))
                linhas.append(linhaJson(l));
            s += QStringLiteral(",\"lancamentos\":[") + linhas.join(QStringLiteral(",\n      ")) +
                 QLatin1Char(']');
        }
        grupos.append(s + QLatin1Char('}'));
    }
    return (QStringLiteral("{\"de\":") + TextoJson(de) + QStringLiteral(",\"ate\":") + TextoJson(ate) +
            QStringLiteral(",\"grupos\":[\n  ") + grupos.join(QStringLiteral(",\n  ")) +
            QStringLiteral("\n]}\n"))
        .toUtf8();
}

QByteArray EscreveCsvConferencia(const Conferencia &conferencia)
{
    QStringList saida = {QStringLiteral("grupo,") + kCabecalhoLinha};
    for (int i = 0; i < conferencia.grupos().size(); ++i)
        for (const LinhaDiario &l : conferencia.linhas(i))
            saida.append((QStringList{csv(conferencia.grupos().at(i).codigo)} + colunasLinha(l))
                             .join(QLatin1Char(',')));
    return (saida.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

} // namespace lumedra::statements
