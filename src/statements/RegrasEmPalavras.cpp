/*
 * Turns the statements' SQL conditions, grouping keys and field names into Portuguese text for a
 * reader. RegraEmPalavras runs one ordered list of regular-expression rewrites over a condition,
 * each working on the previous one's output. It then unwraps parentheses around single clauses and
 * restores the explanations' own parentheses, which are carried as control characters until then.
 * ChaveEmPalavras labels one group's key values, folding name columns into the code before them
 * and a link's group and code into one part. CampoEmPalavras gives a value column its caption, and
 * CodigoVisivel makes trailing blanks of a code visible.
 */
#include "RegrasEmPalavras.h"

#include "Condicoes.h"

#include <QHash>
#include <QRegularExpression>
#include <QVariant>

#include <vector>

namespace lumedra::statements {

namespace {

// The journal's columns (and those joined to it) by what they are to an accountant.
QString nomeColuna(const QString &coluna)
{
    // Looked up by the upper-cased column, so "balco" and "BALCO" both read "conta"; built once
    // and shared by every call.
    static const QHash<QString, QString> nomes{
        {QStringLiteral("BALCO"), QStringLiteral("conta")},
        {QStringLiteral("CODRE"), QStringLiteral("receita")},
        {QStringLiteral("FONGRUPO"), QStringLiteral("fonte de recurso")},
        {QStringLiteral("VINGRUPO"), QStringLiteral("grupo de vínculo")},
        {QStringLiteral("VINCODIGO"), QStringLiteral("código de vínculo")},
        {QStringLiteral("VINCODIGONOME"), QStringLiteral("nome do vínculo")},
        {QStringLiteral("IE"), QStringLiteral("tipo de lançamento")},
        {QStringLiteral("CDFUNCAO"), QStringLiteral("função")},
        {QStringLiteral("FUNCAO"), QStringLiteral("função")},
        {QStringLiteral("CDSUBFUNCAO"), QStringLiteral("subfunção")},
        {QStringLiteral("SUBFUNCAO"), QStringLiteral("subfunção")},
        {QStringLiteral("CDCATEC"), QStringLiteral("categoria econômica")},
        {QStringLiteral("CATEC"), QStringLiteral("categoria econômica")},
        {QStringLiteral("MODALIDADE"), QStringLiteral("modalidade")},
        {QStringLiteral("UG"), QStringLiteral("unidade gestora")},
        {QStringLiteral("CONTA"), QStringLiteral("conta bancária")},
        {QStringLiteral("BANCO"), QStringLiteral("banco")},
        {QStringLiteral("AGENCIA"), QStringLiteral("agência")},
        {QStringLiteral("RECUR"), QStringLiteral("recurso")},
        {QStringLiteral("DATAE"), QStringLiteral("data")},
        {QStringLiteral("DEBIT"), QStringLiteral("débito")},
        {QStringLiteral("CREDI"), QStringLiteral("crédito")},
    };
    // A column missing from the table is shown as its own name in lower case, e.g. "RECUR2"
    // becomes "recur2".
    return nomes.value(coluna.toUpper(), coluna.toLower());
}

// "P.VINGRUPO" of the line, "C.VINGRUPO" of its bank account.
QString nomeReferencia(const QString &tabela, const QString &coluna)
{
    // Only the C alias is qualified: C.VINGRUPO reads "grupo de vínculo da conta bancária", while
    // C.CONTA stays "conta bancária" rather than repeating the phrase.
    const QString nome = nomeColuna(coluna);
    if (tabela.compare(QStringLiteral("C"), Qt::CaseInsensitive) == 0 &&
        coluna.toUpper() != QStringLiteral("CONTA"))
        return nome + QStringLiteral(" da conta bancária");
    return nome;
}

// A value of a condition: a LIKE pattern "2%" as "iniciado por 2", an exact code as itself.
QString comparacaoLike(const QString &nome, const QString &padrao, bool negado)
{
    // The plural reads better for accounts and revenues: "contas iniciadas por 6212".
    const bool plural = nome == QStringLiteral("conta") || nome == QStringLiteral("receita");
    // Only a single trailing '%' is read as a prefix: "6212%" for "conta" gives "contas iniciadas
    // por 6212", negated "exceto contas iniciadas por 6212"; "6%2%" falls through to the wildcard
    // wording.
    if (padrao.endsWith(QLatin1Char('%')) && !padrao.chopped(1).contains(QLatin1Char('%'))) {
        const QString prefixo = CodigoVisivel(padrao.chopped(1));
        if (plural)
            return (negado ? QStringLiteral("exceto ") : QString()) + nome +
                   QStringLiteral("s iniciadas por ") + prefixo;
        return nome + (negado ? QStringLiteral(" não iniciado por ") : QStringLiteral(" iniciado por ")) +
               prefixo;
    }
    // No wildcard at all means an exact code: "conta 853240000". With an empty name (the LIKE
    // rules on text already in words) the doubled blank this leaves is collapsed by the last
    // rewrite.
    if (!padrao.contains(QLatin1Char('%')) && !padrao.contains(QLatin1Char('_')))
        return (negado ? QStringLiteral("exceto ") : QString()) + nome + QLatin1Char(' ') +
               CodigoVisivel(padrao);
    // Any other pattern: its wildcards in words.
    QString p = padrao;
    // E.g. "1_2%" reads "na forma 1•2…".
    p.replace(QLatin1Char('%'), QStringLiteral("…"));
    p.replace(QLatin1Char('_'), QStringLiteral("•"));
    return nome + (negado ? QStringLiteral(" fora da forma ") : QStringLiteral(" na forma ")) + p;
}

// One rewrite: every match of padrao is replaced by what por builds from that match.
struct Troca
{
    QRegularExpression padrao;
    std::function<QString(const QRegularExpressionMatch &)> por;
};

// Joins three consecutive captures (day, month, year) with '/': captures 1 to 3 of '31.03.2021'
// give "31/03/2021".
QString data(const QRegularExpressionMatch &m, int primeiro)
{
    return m.captured(primeiro) + QLatin1Char('/') + m.captured(primeiro + 1) + QLatin1Char('/') +
           m.captured(primeiro + 2);
}

// Parentheses of the explanations themselves, kept apart from the query's until the end.
const QChar kAbre(0x1);
// Control characters, not '(' and ')', so semParentesesVazios cannot unwrap an explanation;
// RegraEmPalavras turns them into real parentheses as its last step.
const QChar kFecha(0x2);
// A DATAE compared with a date that has no time is compared with that day's first instant, so "<="
// admits nothing after 0h of that day.
const QString kAteODia = QStringLiteral(" \u0001os lançados depois da 0h desse dia ficam de fora\u0002");

// Built once, case-insensitively. The order matters: specific forms come before the general ones
// that would otherwise consume their pieces, e.g. "<=" before "<", NOT LIKE before LIKE and column
// comparisons before the bare operators.
const std::vector<Troca> &trocas()
{
    static const std::vector<Troca> t = [] {
        std::vector<Troca> r;
        // Adds one rule to the list under construction.
        const auto troca = [&r](const char *padrao,
                                std::function<QString(const QRegularExpressionMatch &)> por) {
            r.push_back({QRegularExpression(QLatin1String(padrao), QRegularExpression::CaseInsensitiveOption),
                         std::move(por)});
        };
        // A replacement that ignores the match and always yields the same text.
        const auto texto = [](const QString &s) {
            return [s](const QRegularExpressionMatch &) {
                return s;
            };
        };
        // The statements' derived keys and their defaults.
        troca("COALESCE\\(P\\.CDFUNCAO,\\s*D\\.FUNCAO,[^)]*\\)\\)", texto(QStringLiteral("função")));
        // The derived keys become their plain names before the generic column rules could read
        // their P.CDSUBFUNCAO piece on its own.
        troca("COALESCE\\(P\\.CDSUBFUNCAO,\\s*D\\.SUBFUNCAO,[^)]*\\)\\)", texto(QStringLiteral("subfunção")));
        troca("COALESCE\\(P\\.CDCATEC,\\s*E\\.CATEC,\\s*D\\.CATEC,\\s*E\\.CATEC_ANT\\)",
              texto(QStringLiteral("categoria econômica")));
        // The link of the line, or of its bank account where the line has none, and the other way round.
        troca("COALESCE\\(P\\.(VINGRUPO|VINCODIGO),\\s*C\\.\\1(,\\s*'000')?\\)",
              [](const QRegularExpressionMatch &m) {
                  return nomeColuna(m.captured(1)) +
                         QStringLiteral(" \u0001do lançamento, ou da conta bancária\u0002");
              });
        troca("COALESCE\\(C\\.(VINGRUPO|VINCODIGO),\\s*P\\.\\1(,\\s*'000')?\\)",
              [](const QRegularExpressionMatch &m) {
                  return nomeColuna(m.captured(1)) +
                         QStringLiteral(" \u0001da conta bancária, ou do lançamento\u0002");
              });
        // A link key defaulted only to '000' reads as the bare key name.
        troca("COALESCE\\(P\\.(VINGRUPO|VINCODIGO),\\s*'000'\\)",
              [](const QRegularExpressionMatch &m) { return nomeColuna(m.captured(1)); });
        // The cut-off: a date without time is its first instant.
        troca("\\(?\\s*P\\.DATAE\\s*<=\\s*'(\\d\\d)\\.(\\d\\d)\\.(\\d{4})'\\s*\\)?",
              [](const QRegularExpressionMatch &m) {
                  return QStringLiteral("lançamentos até ") + data(m, 1) + kAteODia;
              });
        troca("\\(?\\s*P\\.DATAE\\s*<\\s*'(\\d\\d)\\.(\\d\\d)\\.(\\d{4})'\\s*\\)?",
              [](const QRegularExpressionMatch &m) {
                  return QStringLiteral("lançamentos antes de ") + data(m, 1);
              });
        troca("\\(?\\s*P\\.DATAE\\s*>=\\s*'(\\d\\d)\\.(\\d\\d)\\.(\\d{4})'\\s*\\)?",
              [](const QRegularExpressionMatch &m) {
                  return QStringLiteral("lançamentos desde ") + data(m, 1);
              });
        // A cut-off given as a query parameter ("?") is worded as the period's last day.
        troca("\\(?\\s*P\\.DATAE\\s*<=\\s*\\?\\s*\\)?",
              texto(QStringLiteral("lançamentos até o último dia do período") + kAteODia));
        // The entry kinds.
        troca("\\(?\\s*P\\.IE\\s*<=\\s*(\\d+)\\s*\\)?", [](const QRegularExpressionMatch &m) {
            return QStringLiteral("tipos de lançamento até %1 \u0001exclui os de tipo acima de %1\u0002")
                .arg(m.captured(1));
        });
        // Exclusive bounds become inclusive ones: "P.IE > 2 AND P.IE < 6" reads "tipos de
        // lançamento de 3 a 5". This must run before the lone "<" rule and the generic comparison.
        troca("\\(?\\s*P\\.IE\\s*>\\s*(\\d+)\\s+AND\\s+P\\.IE\\s*<\\s*(\\d+)\\s*\\)?",
              [](const QRegularExpressionMatch &m) {
                  return QStringLiteral("tipos de lançamento de %1 a %2")
                      .arg(m.captured(1).toInt() + 1)
                      .arg(m.captured(2).toInt() - 1);
              });
        // A closed lower bound is kept as given: "P.IE >= 2 AND P.IE < 6" reads "de 2 a 5".
        troca("\\(?\\s*P\\.IE\\s*>=\\s*(\\d+)\\s+AND\\s+P\\.IE\\s*<\\s*(\\d+)\\s*\\)?",
              [](const QRegularExpressionMatch &m) {
                  return QStringLiteral("tipos de lançamento de %1 a %2")
                      .arg(m.captured(1))
                      .arg(m.captured(2).toInt() - 1);
              });
        // "P.IE < 5" reads "tipos de lançamento até 4".
        troca("\\(?\\s*P\\.IE\\s*<\\s*(\\d+)\\s*\\)?", [](const QRegularExpressionMatch &m) {
            return QStringLiteral("tipos de lançamento até %1").arg(m.captured(1).toInt() - 1);
        });
        troca("\\(?\\s*P\\.IE\\s*<>\\s*(\\d+)\\s*\\)?", [](const QRegularExpressionMatch &m) {
            return QStringLiteral("exceto o tipo de lançamento %1").arg(m.captured(1));
        });
        // Patterns and comparisons on any column.
        troca("\\b([PCDEFV])\\.(\\w+)\\s+NOT\\s+LIKE\\s+'([^']*)'", [](const QRegularExpressionMatch &m) {
            // Runs before the plain LIKE rules, since the later "\s+LIKE" rule would otherwise
            // take the LIKE and leave a stray "NOT".
            return comparacaoLike(nomeReferencia(m.captured(1), m.captured(2)), m.captured(3), true);
        });
        // The negation written around the comparison: "NOT (P.BALCO LIKE '6%')".
        troca("\\bNOT\\s+\\(?\\s*([PCDEFV])\\.(\\w+)\\s+LIKE\\s+'([^']*)'\\s*\\)?",
              [](const QRegularExpressionMatch &m) {
                  return comparacaoLike(nomeReferencia(m.captured(1), m.captured(2)), m.captured(3), true);
              });
        troca("\\b([PCDEFV])\\.(\\w+)\\s+LIKE\\s+'([^']*)'", [](const QRegularExpressionMatch &m) {
            return comparacaoLike(nomeReferencia(m.captured(1), m.captured(2)), m.captured(3), false);
        });
        // A key already in words compared with a pattern: "grupo de vínculo (...) LIKE '2%'".
        troca("\\s+NOT\\s+LIKE\\s+'([^']*)'", [](const QRegularExpressionMatch &m) {
            return QLatin1Char(' ') + comparacaoLike(QString(), m.captured(1), true).trimmed();
        });
        troca("\\s+LIKE\\s+'([^']*)'", [](const QRegularExpressionMatch &m) {
            return QLatin1Char(' ') + comparacaoLike(QString(), m.captured(1), false).trimmed();
        });
        // Only lists of literals: '?' and ')' are excluded from the list, so placeholder lists go
        // to the next rule. One value drops "entre": "P.BALCO IN ('1')" reads "conta 1".
        troca("\\b([PCDEFV])\\.(\\w+)\\s+IN\\s*\\(([^)?]*)\\)", [](const QRegularExpressionMatch &m) {
            QStringList valores = m.captured(3).split(QLatin1Char(','));
            for (QString &v : valores) {
                v = v.trimmed();
                if (v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')) && v.size() >= 2)
                    v = CodigoVisivel(v.mid(1, v.size() - 2));
            }
            return nomeReferencia(m.captured(1), m.captured(2)) +
                   (valores.size() == 1 ? QStringLiteral(" ") : QStringLiteral(" entre ")) +
                   valores.join(QStringLiteral(", "));
        });
        // A list made only of placeholders, filled at run time from codes the statement read.
        troca("\\b([PCDEFV])\\.(\\w+)\\s+IN\\s*\\((\\s*\\?\\s*,?)+\\)", [](const QRegularExpressionMatch &m) {
            return nomeReferencia(m.captured(1), m.captured(2)) + QStringLiteral(" entre os códigos lidos");
        });
        // IS NOT NULL must precede IS NULL, which would otherwise match its tail and leave a stray
        // "NOT".
        troca("\\b([PCDEFV])\\.(\\w+)\\s+IS\\s+NOT\\s+NULL\\b", [](const QRegularExpressionMatch &m) {
            return nomeReferencia(m.captured(1), m.captured(2)) + QStringLiteral(" preenchido");
        });
        troca("\\b([PCDEFV])\\.(\\w+)\\s+IS\\s+NULL\\b", [](const QRegularExpressionMatch &m) {
            return nomeReferencia(m.captured(1), m.captured(2)) + QStringLiteral(" vazio");
        });
        // Capture 5 is null when the value is a bare number, which is then printed as written; a
        // quoted value goes through CodigoVisivel. "=" adds nothing, so "P.CDFUNCAO >= '12'" reads
        // "função a partir de 12".
        troca("\\b([PCDEFV])\\.(\\w+)\\s*(=|<>|<=|>=|<|>)\\s*('([^']*)'|-?\\d+)",
              [](const QRegularExpressionMatch &m) {
                  static const QHash<QString, QString> comparacoes{
                      {QStringLiteral("="), QString()},
                      {QStringLiteral("<>"), QStringLiteral("diferente de ")},
                      {QStringLiteral("<="), QStringLiteral("até ")},
                      {QStringLiteral(">="), QStringLiteral("a partir de ")},
                      {QStringLiteral("<"), QStringLiteral("abaixo de ")},
                      {QStringLiteral(">"), QStringLiteral("acima de ")}};
                  const QString valor = m.captured(5).isNull() ? m.captured(4) : CodigoVisivel(m.captured(5));
                  return nomeReferencia(m.captured(1), m.captured(2)) + QLatin1Char(' ') +
                         comparacoes.value(m.captured(3)) + valor;
              });
        // The named keys compared: "função = 12", "subfunção >= 361".
        troca("\\s*<>\\s*", texto(QStringLiteral(" diferente de ")));
        troca("\\s*<=\\s*", texto(QStringLiteral(" até ")));
        troca("\\s*>=\\s*", texto(QStringLiteral(" a partir de ")));
        troca("\\s*=\\s*", texto(QStringLiteral(" ")));
        troca("\\s*<\\s*", texto(QStringLiteral(" abaixo de ")));
        troca("\\s*>\\s*", texto(QStringLiteral(" acima de ")));
        troca("\\bIS\\s+NOT\\s+TRUE\\b", texto(QStringLiteral("não atendido")));
        // AND becomes a comma, which also keeps semParentesesVazios from unwrapping a group of
        // several clauses.
        troca("\\s+AND\\s+", texto(QStringLiteral(", ")));
        troca("\\s+OR\\s+", texto(QStringLiteral(" ou ")));
        troca("\\bIN\\s*\\(", texto(QStringLiteral("entre (")));
        troca("\\bNOT\\s+", texto(QStringLiteral("não ")));
        troca("\\(1\\s*=\\s*1\\)|\\b1\\s*=\\s*1\\b", texto(QStringLiteral("todos os lançamentos")));
        // Last rule: collapses the runs of blanks the earlier replacements left.
        troca("\\s+", texto(QStringLiteral(" ")));
        return r;
    }();
    return t;
}

// Parentheses that enclose a single clause say nothing to the reader: "(conta 853240000)".
QString semParentesesVazios(QString t)
{
    // Matches only parentheses holding no parenthesis and no comma, so each pass unwraps the
    // innermost single clauses: "((conta 1))" takes two passes. It stops after eight passes or as
    // soon as a pass changes nothing.
    static const QRegularExpression simples(QStringLiteral("\\(([^(),]*)\\)"));
    for (int i = 0; i < 8; ++i) {
        const QString antes = t;
        t.replace(simples, QStringLiteral("\\1"));
        if (t == antes)
            break;
    }
    return t;
}

} // namespace

// Trailing blanks of a stored code become the visible symbol U+2420, so "12  " shows as "12␠␠" and
// can be told apart from "12". Inner and leading blanks stay as they are; an empty code stays
// empty.
QString CodigoVisivel(const QString &codigo)
{
    QString r = codigo;
    qsizetype fim = r.size();
    while (fim > 0 && r.at(fim - 1) == QLatin1Char(' '))
        --fim;
    for (qsizetype i = fim; i < r.size(); ++i)
        r[i] = QChar(0x2420); // ␠
    return r;
}

QString RegraEmPalavras(const QString &condicao)
{
    // Results are kept for the life of the process, keyed by the exact untrimmed condition text.
    static QHash<QString, QString> feitas;
    if (const auto it = feitas.constFind(condicao); it != feitas.cend())
        return *it;
    QString t = condicao.trimmed();
    // Drops the five letters of a leading "WHERE" and the blanks after them.
    if (t.startsWith(QStringLiteral("WHERE"), Qt::CaseInsensitive))
        t = t.mid(5).trimmed();
    for (const Troca &tr : trocas()) {
        QString saida;
        qsizetype desde = 0;
        // The text is rebuilt from the pieces between matches plus each match's replacement, so
        // each rule sees the output of every rule before it.
        auto it = tr.padrao.globalMatch(t);
        // A rule with no match leaves the text unchanged.
        if (!it.hasNext())
            continue;
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            saida += t.mid(desde, m.capturedStart() - desde) + tr.por(m);
            desde = m.capturedEnd();
        }
        t = saida + t.mid(desde);
    }
    t = semParentesesVazios(t).trimmed();
    // Only after the unwrapping, so an explanation such as "(os lançados depois da 0h...)" always
    // survives it.
    t.replace(kAbre, QLatin1Char('(')).replace(kFecha, QLatin1Char(')'));
    return *feitas.insert(condicao, t);
}

// Expressions and values are paired by index; a missing value reads as null. Parts are joined with
// " · ".
QString ChaveEmPalavras(const QStringList &chaves, const QVariantList &valores,
                        const std::function<QString(const QString &)> &nomeReceita)
{
    // The registers' names of a code (the subfunction's, the source's, the link's, the category's,
    // the unit's): said after the code they name, as the pages print them.
    static const QStringList colunasDeNome{QStringLiteral("NOME"), QStringLiteral("FONGRUPODESC"),
                                           QStringLiteral("VINCODIGONOME"), QStringLiteral("FUNCAONOME")};
    QStringList partes;
    for (int i = 0; i < chaves.size(); ++i) {
        const QString &expressao = chaves.at(i);
        const QVariant v = valores.value(i);
        const qsizetype ponto = expressao.lastIndexOf(QLatin1Char('.'));
        // An expression with '(' has no single column name; only plain "ALIAS.COLUMN" expressions
        // yield one.
        const QString coluna =
            expressao.contains(QLatin1Char('(')) ? QString() : expressao.mid(ponto + 1).toUpper();
        // A register's name is appended to the code before it, "361 - <name>", and is skipped when
        // blank; as the first key it falls through and is labelled as a column of its own.
        if (colunasDeNome.contains(coluna) && !partes.isEmpty()) {
            if (!v.isNull() && !v.toString().trimmed().isEmpty())
                partes.last() += QStringLiteral(" - ") + v.toString().trimmed();
            continue;
        }
        // Quadro 4's bodies: the page heads them "Órgãos da administração direta" or "indireta".
        if (coluna == QStringLiteral("ADM")) {
            partes.append(v.toString().trimmed() == QStringLiteral("D")
                              ? QStringLiteral("Administração direta")
                              : QStringLiteral("Administração indireta"));
            continue;
        }
        QString nome;
        // The condition helpers' expressions are recognised by exact text; any other expression
        // with '(' is put in words.
        if (expressao == condicao::funcao())
            nome = QStringLiteral("função");
        else if (expressao == condicao::subfuncao())
            nome = QStringLiteral("subfunção");
        else if (expressao == condicao::categoria())
            nome = QStringLiteral("categoria econômica");
        else if (expressao.contains(QLatin1Char('(')))
            nome = RegraEmPalavras(expressao);
        else
            nome = nomeReferencia(ponto >= 0 ? expressao.left(ponto) : QStringLiteral("P"), coluna);
        if (!nome.isEmpty())
            nome[0] = nome.at(0).toUpper();
        QString valor = v.isNull() ? QStringLiteral("(em branco)") : CodigoVisivel(v.toString());
        // Only the key named exactly "Receita" (P.CODRE) gets the revenue name from the callback,
        // and only when the callback is set and returns a non-blank name.
        if (!v.isNull() && nome == QStringLiteral("Receita") && nomeReceita) {
            const QString n = nomeReceita(v.toString().trimmed()).trimmed();
            if (!n.isEmpty())
                valor += QStringLiteral(" - ") + n;
        }
        // A link is its group and its code together, as the pages print it: "Vínculo 261.001".
        const QString codigoVinculo = QStringLiteral("Código de vínculo");
        // A link code directly after its group, with the same qualification and a single-word
        // group value, is merged into one part: "Grupo de vínculo 261" and "001" become "Vínculo
        // 261.001". A group already followed by a name has a blank after it and is left alone.
        if (nome.startsWith(codigoVinculo) && !partes.isEmpty()) {
            const QString qualificacao = nome.mid(codigoVinculo.size()); // " (da conta bancária, ...)"
            const QString grupo = QStringLiteral("Grupo de vínculo") + qualificacao + QLatin1Char(' ');
            if (partes.last().startsWith(grupo) &&
                partes.last().indexOf(QLatin1Char(' '), grupo.size()) < 0) {
                partes.last() = QStringLiteral("Vínculo") + qualificacao + QLatin1Char(' ') +
                                partes.last().mid(grupo.size()) + QLatin1Char('.') + valor;
                continue;
            }
        }
        partes.append(nome + QLatin1Char(' ') + valor);
    }
    return partes.join(QStringLiteral(" · "));
}

QString CampoEmPalavras(const QString &quadro, const QString &tabela, const QString &campo)
{
    // Upper-cased only for matching; a field with no caption is returned as given.
    const QString c = campo.toUpper();
    // Quadro 3 prints its execution under "Despesa ..."; the applications statements too, with a
    // percentage column after each amount.
    static const QHash<QString, QString> comuns{
        {QStringLiteral("PREV_INICIAL"), QStringLiteral("Previsão Inicial do Exercício")},
        {QStringLiteral("PREV_ATUAL"), QStringLiteral("Previsão Atualizada do Exercício")},
        {QStringLiteral("ACUMULADO"), QStringLiteral("Arrecadação até o Período")},
        {QStringLiteral("INICIAL"), QStringLiteral("Dotação Inicial")},
        {QStringLiteral("ATUALIZADO"), QStringLiteral("Dotação Atualizada")},
        {QStringLiteral("DOTACAO"), QStringLiteral("Dotação Atualizada (para o Exercício)")},
        {QStringLiteral("DOTACAO_PER"), QStringLiteral("% da Dotação Atualizada")},
        {QStringLiteral("EMPENHADO"), QStringLiteral("Despesa Empenhada")},
        {QStringLiteral("EMPENHADO_PER"), QStringLiteral("% Empenhado")},
        {QStringLiteral("LIQUIDADO"), QStringLiteral("Despesa Liquidada")},
        {QStringLiteral("LIQUIDADO_PER"), QStringLiteral("% Liquidado")},
        {QStringLiteral("PAGO"), QStringLiteral("Despesa Paga")},
        {QStringLiteral("PAGO_PER"), QStringLiteral("% Pago")},
        {QStringLiteral("SALDO_ANT"), QStringLiteral("Saldo Ex. Anterior")},
        {QStringLiteral("ENTRADAS"), QStringLiteral("Entradas")},
        {QStringLiteral("SAIDAS"), QStringLiteral("Saídas")},
        {QStringLiteral("SALDO"), QStringLiteral("Saldo Atual")},
        {QStringLiteral("ARRECADADO"), QStringLiteral("Arrecadado")},
        {QStringLiteral("DISPONIVEL"), QStringLiteral("Disponível")},
        {QStringLiteral("VALOR"), QStringLiteral("Valor")},
    };
    // Quadro 9's columns are headed by the stage alone.
    if (quadro == QStringLiteral("9") &&
        (c == QStringLiteral("EMPENHADO") || c == QStringLiteral("LIQUIDADO") || c == QStringLiteral("PAGO")))
        return c.left(1) + c.mid(1).toLower();
    // The revenue sub-reports of Quadros 5 and 6: the updated forecast, then the receipts; part B of
    // each prints its own caption over every value (COLUNA1, COLUNA2), the column named by its side.
    if (tabela.endsWith(QLatin1Char('A'), Qt::CaseInsensitive) &&
        (quadro == QStringLiteral("5") || quadro == QStringLiteral("6"))) {
        // Only the tables whose names end in 'A' (checked without case), and only in Quadros 5 and
        // 6, name VALOR1 and VALOR2 by forecast and receipts.
        if (c == QStringLiteral("VALOR1"))
            return QStringLiteral("Previsão Atualizada");
        if (c == QStringLiteral("VALOR2"))
            return QStringLiteral("Arrecadação até o Período");
    }
    // Elsewhere VALOR1 and VALOR2 are named by the side of the page where they are printed.
    if (c == QStringLiteral("VALOR1"))
        return QStringLiteral("Valor da coluna esquerda");
    if (c == QStringLiteral("VALOR2"))
        return QStringLiteral("Valor da coluna direita");
    return comuns.value(c, campo);
}

} // namespace lumedra::statements
