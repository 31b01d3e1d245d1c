#include "LeituraDiario.h"

#include "Erro.h"
#include "Sql.h"

#include <QDate>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

namespace lumedra::diario {

namespace {

// Every column the statements' queries read (select lists, joins, conditions, groupings). A
// query that names any other column is not understood and goes to the database.
struct TabelaLida
{
    const char *nome;
    QStringList colunas;
};

const QStringList kColunasDiario = {
    QStringLiteral("BALCO"),    QStringLiteral("CODRE"),       QStringLiteral("IE"),
    QStringLiteral("FONGRUPO"), QStringLiteral("VINGRUPO"),    QStringLiteral("VINCODIGO"),
    QStringLiteral("CDFUNCAO"), QStringLiteral("CDSUBFUNCAO"), QStringLiteral("CDCATEC"),
    QStringLiteral("UG"),       QStringLiteral("CONTA")};

// The look-ups the statements join on a journal key. Allocations (DESDIS, a few hundred per year)
// are read whole and looked up in memory by the journal's FICHA_DES; commitments (DESPES, one per
// expense) are joined in the read, which groups the journal by what the statements read of them
// instead of by the near-unique keys.
struct Juntada
{
    const char *tabela;
    const char *apelido;
    const char *chave;
    const char *colunaDiario;
    QStringList colunas;
    bool naMemoria;
};
const Juntada kJuntadas[] = {
    {"DESDIS",
     "D",
     "FICHA",
     "FICHA_DES",
     {QStringLiteral("FUNCAO"), QStringLiteral("SUBFUNCAO"), QStringLiteral("CATEC"),
      QStringLiteral("MODALIDADE")},
     true},
    {"DESPES",
     "E",
     "PKEMP",
     "PKEMP",
     {QStringLiteral("CATEC"), QStringLiteral("CATEC_ANT"), QStringLiteral("CFPRO_ANT")},
     false},
};

const TabelaLida kConsultas[] = {
    {"RECTAB", {QStringLiteral("CODRE"), QStringLiteral("CODRENUMERO"), QStringLiteral("NOMRE")}},
    {"FONGRUPO", {QStringLiteral("FONGRUPO"), QStringLiteral("FONGRUPODESC")}},
    {"VINCODIGO", {QStringLiteral("VINGRUPO"), QStringLiteral("VINCODIGO"), QStringLiteral("VINCODIGONOME")}},
    {"TABCATEC", {QStringLiteral("CATEC"), QStringLiteral("NOME")}},
    {"TABSUBFUNCAO", {QStringLiteral("SUBFUNCAO"), QStringLiteral("NOME")}},
    {"DESCON",
     {QStringLiteral("CONTA"), QStringLiteral("BANCO"), QStringLiteral("AGENCIA"), QStringLiteral("RECUR"),
      QStringLiteral("VINGRUPO"), QStringLiteral("VINCODIGO")}},
    {"TABEMPRESA", {QStringLiteral("EMPRESA"), QStringLiteral("NOME"), QStringLiteral("ADM")}},
};

QSqlQuery executa(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw Erro(QStringLiteral("Erro na leitura do diário: %1").arg(q.lastError().text()));
    return q;
}

// The kind of value the driver gives for a column; others are not held (queries naming them
// go to the database).
std::optional<Tipo> tipoDoCampo(const QMetaType &m)
{
    switch (m.id()) {
    case QMetaType::QString:
        return Tipo::Texto;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::LongLong:
        return Tipo::Inteiro;
    default:
        return std::nullopt;
    }
}

Valor valorDoCampo(const QVariant &v, Tipo tipo)
{
    if (v.isNull())
        return {};
    return tipo == Tipo::Texto ? Valor::deTexto(v.toString()) : Valor::inteiro(v.toLongLong());
}

// The amounts are summed in the database as exact integers only when they are stored so.
void exigeQuantiasExatas(const QSqlDatabase &db)
{
    QSqlQuery q = executa(
        db, QStringLiteral(
                "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$FIELD_SCALE FROM "
                "RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                "WHERE RF.RDB$RELATION_NAME = 'CONDIA_TCE' AND RF.RDB$FIELD_NAME IN ('DEBIT', 'CREDI')"));
    int exatas = 0;
    while (q.next()) {
        const int tipo = q.value(1).toInt();
        // 7 SMALLINT, 8 INTEGER, 16 BIGINT: NUMERIC held as a scaled integer, two decimals
        if ((tipo == 7 || tipo == 8 || tipo == 16) && q.value(2).toInt() == -2)
            ++exatas;
    }
    if (exatas != 2)
        throw NaoEntendido(QStringLiteral("DEBIT e CREDI não são NUMERIC de duas casas"));
}

// A join on a key held twice would repeat journal lines in every query, joined or not.
void exigeChaveUnica(const QSqlDatabase &db, const Juntada &j)
{
    QSqlQuery q = executa(db, QStringLiteral("SELECT COUNT(%1) - COUNT(DISTINCT %1) FROM %2")
                                  .arg(QLatin1String(j.chave), QLatin1String(j.tabela)));
    if (!q.next() || q.value(0).toLongLong() != 0)
        throw NaoEntendido(
            QStringLiteral("%1.%2 repetida").arg(QLatin1String(j.tabela), QLatin1String(j.chave)));
}

// One column of the journal's read: the expression selected, the name memory holds it under, and
// whether only lines with an expense key (an allocation or a commitment) can have it.
struct ColunaLida
{
    QString expressao;
    QString nome;
    bool soComChave;
};

// The two grouped reads share the held columns; `origem` gives each held column's place in the
// result (-1: NULL for every row of this read).
void acrescentaLinhas(QSqlQuery &q, TabelaMemoria &t, const std::vector<int> &origem, int base,
                      qint64 &linhasDiario)
{
    const size_t colunaData = origem.size();
    while (q.next()) {
        for (size_t c = 0; c < origem.size(); ++c)
            t.colunas[c].acrescenta(origem[c] < 0 ? Valor()
                                                  : valorDoCampo(q.value(origem[c]), t.colunas[c].tipo));
        const QVariant lado = q.value(base);
        t.colunas[colunaData].acrescenta(lado.isNull() ? Valor() : Valor::dataHora(lado.toLongLong()));
        for (int a = 0; a < 2; ++a) {
            const QVariant soma = q.value(base + 1 + 2 * a);
            const qint64 quantas = q.value(base + 2 + 2 * a).toLongLong();
            t.colunas[colunaData + 1 + size_t(a)].acrescentaQuantia(soma.toLongLong(), quantas,
                                                                    soma.isNull());
        }
        linhasDiario += q.value(base + 5).toLongLong();
        ++t.linhas;
    }
}

// The allocation's columns beside each journal row, as "DESDIS.FUNCAO" and so on: NULL where the
// row has no allocation or one DESDIS does not hold, as the LEFT JOIN gives.
void juntaNaMemoria(const QSqlDatabase &db, TabelaMemoria &t, const Juntada &j)
{
    const int indiceChave = t.indice(QLatin1String(j.colunaDiario));
    if (indiceChave < 0 || t.colunas[size_t(indiceChave)].tipo != Tipo::Inteiro)
        throw NaoEntendido(QStringLiteral("%1 não é inteiro").arg(QLatin1String(j.colunaDiario)));
    QSqlQuery q = executa(
        db, QStringLiteral("SELECT %1, %2 FROM %3")
                .arg(QLatin1String(j.chave), j.colunas.join(QStringLiteral(", ")), QLatin1String(j.tabela)));
    const QSqlRecord registro = q.record();
    if (!tipoDoCampo(registro.field(0).metaType()).has_value() ||
        *tipoDoCampo(registro.field(0).metaType()) != Tipo::Inteiro)
        throw NaoEntendido(
            QStringLiteral("%1.%2 não é inteiro").arg(QLatin1String(j.tabela), QLatin1String(j.chave)));
    std::vector<std::pair<size_t, Tipo>> destino; // held column of each looked-up column
    for (int i = 1; i < registro.count(); ++i) {
        if (const auto tipo = tipoDoCampo(registro.field(i).metaType())) {
            t.adicionaColuna(QLatin1String(j.tabela) + u'.' + j.colunas.at(i - 1), *tipo);
            destino.emplace_back(t.colunas.size() - 1, *tipo);
        } else {
            destino.emplace_back(SIZE_MAX, Tipo::Nulo);
        }
    }
    QHash<qint64, std::vector<Valor>> linhas;
    while (q.next()) {
        if (q.value(0).isNull())
            continue; // a NULL key matches no journal line
        std::vector<Valor> valores;
        for (int i = 1; i < registro.count(); ++i)
            valores.push_back(destino[size_t(i - 1)].first == SIZE_MAX
                                  ? Valor()
                                  : valorDoCampo(q.value(i), destino[size_t(i - 1)].second));
        linhas.insert(q.value(0).toLongLong(), std::move(valores));
    }
    const ColunaMemoria &chave = t.colunas[size_t(indiceChave)];
    for (size_t r = 0; r < t.linhas; ++r) {
        const auto it = chave.nulos[r] ? linhas.cend() : linhas.constFind(chave.valores[r]);
        for (size_t i = 0; i < destino.size(); ++i) {
            if (destino[i].first != SIZE_MAX)
                t.colunas[destino[i].first].acrescenta(it == linhas.cend() ? Valor() : it->at(i));
        }
    }
}

std::shared_ptr<TabelaMemoria> leDiario(const QSqlDatabase &db, const QDate &corte, qint64 &linhasDiario)
{
    exigeQuantiasExatas(db);
    std::vector<ColunaLida> lidas;
    for (const QString &c : kColunasDiario)
        lidas.push_back({QStringLiteral("P.") + c, c, false});
    QString juncoes;
    QStringList semChave;
    for (const Juntada &j : kJuntadas) {
        exigeChaveUnica(db, j);
        semChave.append(QStringLiteral("P.%1 IS NULL").arg(QLatin1String(j.colunaDiario)));
        if (j.naMemoria) {
            lidas.push_back(
                {QStringLiteral("P.") + QLatin1String(j.colunaDiario), QLatin1String(j.colunaDiario), true});
            continue;
        }
        for (const QString &c : j.colunas)
            lidas.push_back({QLatin1String(j.apelido) + u'.' + c, QLatin1String(j.tabela) + u'.' + c, true});
        juncoes += QStringLiteral(" LEFT JOIN %1 %2 ON %2.%3 = P.%4")
                       .arg(QLatin1String(j.tabela), QLatin1String(j.apelido), QLatin1String(j.chave),
                            QLatin1String(j.colunaDiario));
    }
    // DATAE only as its side of the period's last day: every statement of one period compares it
    // with that day alone, and the journal of a year then groups into few rows.
    const QString dia = QLatin1Char('\'') + corte.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('\'');
    const QString lado =
        QStringLiteral("CASE WHEN P.DATAE <= %1 THEN 1 WHEN P.DATAE > %1 THEN 0 END").arg(dia);
    const QString somas = QStringLiteral(", CAST(SUM(P.DEBIT) * 100 AS BIGINT), COUNT(P.DEBIT), "
                                         "CAST(SUM(P.CREDI) * 100 AS BIGINT), COUNT(P.CREDI), COUNT(*) "
                                         "FROM CONDIA_TCE P");
    // Two reads, as the database's grouping costs by the width of what it sorts: the lines with an
    // expense key, grouped with the look-ups; the others (most of the journal), which have none,
    // grouped by the journal's own columns only.
    const auto consulta = [&](bool comChave) {
        QStringList colunas, posicoes;
        for (const ColunaLida &c : lidas) {
            if (comChave || !c.soComChave)
                colunas.append(c.expressao);
        }
        colunas.append(lado);
        for (qsizetype i = 1; i <= colunas.size(); ++i)
            posicoes.append(QString::number(i));
        const QString condicao = semChave.join(QStringLiteral(" AND "));
        return QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) + somas +
               (comChave ? juncoes + QStringLiteral(" WHERE NOT (") + condicao + u')'
                         : QStringLiteral(" WHERE ") + condicao) +
               QStringLiteral(" GROUP BY ") + posicoes.join(QStringLiteral(","));
    };
    QSqlQuery comChave = executa(db, consulta(true));
    const QSqlRecord registro = comChave.record();

    auto t = std::make_shared<TabelaMemoria>();
    t->nome = QStringLiteral("CONDIA_TCE");
    std::vector<int> origemComChave, origemSemChave; // result column of each held column
    int semChaveLidas = 0;
    for (size_t i = 0; i < lidas.size(); ++i) {
        const int posicaoSemChave = lidas[i].soComChave ? -1 : semChaveLidas++;
        if (const auto tipo = tipoDoCampo(registro.field(int(i)).metaType())) {
            t->adicionaColuna(lidas[i].nome, *tipo);
            origemComChave.push_back(int(i));
            origemSemChave.push_back(posicaoSemChave);
        }
    }
    t->adicionaColuna(QStringLiteral("DATAE"), Tipo::DataHora).corte =
        corte.toJulianDay() * regra::kTicksPorDia;
    t->adicionaColuna(QStringLiteral("DEBIT"), Tipo::Quantia, 2);
    t->adicionaColuna(QStringLiteral("CREDI"), Tipo::Quantia, 2);

    acrescentaLinhas(comChave, *t, origemComChave, int(lidas.size()), linhasDiario);
    comChave.finish();
    QSqlQuery semChaveQ = executa(db, consulta(false));
    acrescentaLinhas(semChaveQ, *t, origemSemChave, semChaveLidas, linhasDiario);
    for (const Juntada &j : kJuntadas) {
        if (j.naMemoria)
            juntaNaMemoria(db, *t, j);
    }
    return t;
}

std::shared_ptr<TabelaMemoria> leConsulta(const QSqlDatabase &db, const TabelaLida &lida)
{
    const QString nome = QLatin1String(lida.nome);
    QSqlQuery q = executa(db, QStringLiteral("SELECT ") + lida.colunas.join(QStringLiteral(", ")) +
                                  QStringLiteral(" FROM ") + nome);
    const QSqlRecord registro = q.record();
    auto t = std::make_shared<TabelaMemoria>();
    t->nome = nome;
    std::vector<int> origem;
    for (int i = 0; i < registro.count(); ++i) {
        if (const auto tipo = tipoDoCampo(registro.field(i).metaType())) {
            t->adicionaColuna(lida.colunas.at(i), *tipo);
            origem.push_back(i);
        }
    }
    while (q.next()) {
        for (size_t c = 0; c < origem.size(); ++c)
            t->colunas[c].acrescenta(valorDoCampo(q.value(origem[c]), t->colunas[c].tipo));
        ++t->linhas;
    }
    return t;
}

} // namespace

std::shared_ptr<Diario> LeDiario(const QSqlDatabase &db, const QDate &corte)
{
    auto d = std::make_shared<Diario>();
    auto diario = leDiario(db, corte, d->linhasDiario);
    d->tabelas.insert(diario->nome, diario);
    for (const Juntada &j : kJuntadas)
        d->preJuncoes.push_back(
            {QLatin1String(j.tabela), QLatin1String(j.chave), QLatin1String(j.colunaDiario)});
    for (const TabelaLida &t : kConsultas) {
        auto tabela = leConsulta(db, t);
        d->tabelas.insert(tabela->nome, tabela);
    }
    return d;
}

} // namespace lumedra::diario
