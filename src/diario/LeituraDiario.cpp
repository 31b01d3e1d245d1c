#include "LeituraDiario.h"

#include "Conexoes.h"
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

// How the database declares the text columns the memory holds. The memory compares texts byte
// by byte, as the character set's own collation does; a collation that ignores case or accents
// would group and match what the memory keeps apart, so such a column sends the run to the
// database. CHAR values come padded to their declared length.
class Declaracoes
{
public:
    Declaracoes(const QSqlDatabase &db, const QStringList &tabelas)
    {
        QStringList nomes;
        for (const QString &t : tabelas)
            nomes.append(QLatin1Char('\'') + t + QLatin1Char('\''));
        QSqlQuery q =
            executa(db, QStringLiteral(
                            "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, "
                            "COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID, 0), F.RDB$CHARACTER_LENGTH "
                            "FROM RDB$RELATION_FIELDS "
                            "RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE "
                            "RF.RDB$RELATION_NAME IN (%1)")
                            .arg(nomes.join(QStringLiteral(", "))));
        while (data::ProximaLinha(q)) {
            const int tipo = q.value(2).toInt();
            // 14 CHAR, 37 VARCHAR; collation 0 is the character set's own, binary one
            if (tipo == 14 || tipo == 37)
                m_textos.insert(q.value(0).toString() + u'.' + q.value(1).toString(),
                                {tipo == 14 ? q.value(4).toInt() : 0, q.value(3).toInt() == 0});
        }
    }

    bool texto(const QString &tabela, const QString &coluna) const
    {
        return m_textos.contains(tabela + u'.' + coluna);
    }

    // The declared length of a CHAR column the memory holds, 0 for a VARCHAR; throws NaoEntendido
    // when the memory cannot compare it as the database does.
    int fixo(const QString &tabela, const QString &coluna) const
    {
        const auto it = m_textos.constFind(tabela + u'.' + coluna);
        if (it == m_textos.cend())
            throw NaoEntendido(
                QStringLiteral("%1.%2 lida como texto sem ser CHAR nem VARCHAR").arg(tabela, coluna));
        const Texto &t = *it;
        if (!t.binaria)
            throw NaoEntendido(
                QStringLiteral("%1.%2 comparada sem distinguir maiúsculas ou acentos").arg(tabela, coluna));
        return t.fixo;
    }

private:
    struct Texto
    {
        int fixo = 0;
        bool binaria = true;
    };
    QHash<QString, Texto> m_textos;
};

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
    while (data::ProximaLinha(q)) {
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
    if (!data::ProximaLinha(q) || q.value(0).toLongLong() != 0)
        throw NaoEntendido(
            QStringLiteral("%1.%2 repetida").arg(QLatin1String(j.tabela), QLatin1String(j.chave)));
}

// One column of the journal's read: the expression selected, the name memory holds it under,
// whether only lines with an expense key (an allocation or a commitment) can have it, and the
// table and column it comes from.
struct ColunaLida
{
    QString expressao;
    QString nome;
    bool soComChave;
    QString tabela;
    QString coluna;
};

// A held column as the database declares it.
void adicionaColuna(TabelaMemoria &t, const QString &nome, Tipo tipo, const Declaracoes &declaracoes,
                    const QString &tabela, const QString &coluna)
{
    ColunaMemoria &c = t.adicionaColuna(nome, tipo);
    if (tipo == Tipo::Texto)
        c.tamanhoFixo = declaracoes.fixo(tabela, coluna);
}

// The two grouped reads share the held columns; `origem` gives each held column's place in the
// result (-1: NULL for every row of this read).
void acrescentaLinhas(QSqlQuery &q, TabelaMemoria &t, const std::vector<int> &origem, int base,
                      qint64 &linhasDiario)
{
    const size_t colunaData = origem.size();
    while (data::ProximaLinha(q)) {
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
void juntaNaMemoria(const QSqlDatabase &db, const Declaracoes &declaracoes, TabelaMemoria &t,
                    const Juntada &j)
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
            adicionaColuna(t, QLatin1String(j.tabela) + u'.' + j.colunas.at(i - 1), *tipo, declaracoes,
                           QLatin1String(j.tabela), j.colunas.at(i - 1));
            destino.emplace_back(t.colunas.size() - 1, *tipo);
        } else {
            destino.emplace_back(SIZE_MAX, Tipo::Nulo);
        }
    }
    QHash<qint64, std::vector<Valor>> linhas;
    while (data::ProximaLinha(q)) {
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

std::shared_ptr<TabelaMemoria> leDiario(const QSqlDatabase &db, const Declaracoes &declaracoes,
                                        const QDate &corte, qint64 &linhasDiario)
{
    exigeQuantiasExatas(db);
    std::vector<ColunaLida> lidas;
    for (const QString &c : kColunasDiario)
        lidas.push_back({QStringLiteral("P.") + c, c, false, QStringLiteral("CONDIA_TCE"), c});
    QString juncoes;
    QStringList semChave;
    for (const Juntada &j : kJuntadas) {
        exigeChaveUnica(db, j);
        semChave.append(QStringLiteral("P.%1 IS NULL").arg(QLatin1String(j.colunaDiario)));
        if (j.naMemoria) {
            lidas.push_back({QStringLiteral("P.") + QLatin1String(j.colunaDiario),
                             QLatin1String(j.colunaDiario), true, QStringLiteral("CONDIA_TCE"),
                             QLatin1String(j.colunaDiario)});
            continue;
        }
        for (const QString &c : j.colunas)
            lidas.push_back({QLatin1String(j.apelido) + u'.' + c, QLatin1String(j.tabela) + u'.' + c, true,
                             QLatin1String(j.tabela), c});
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
    // The grouping ignores trailing blanks ('621320000 ' and '621320000' are one group, shown as
    // either), while LIKE and SUBSTRING see them: a text is grouped with its length as well, so
    // every group holds one exact value.
    const auto consulta = [&](bool comChave) {
        QStringList colunas, grupo;
        for (const ColunaLida &c : lidas) {
            if (!comChave && c.soComChave)
                continue;
            colunas.append(c.expressao);
            grupo.append(QString::number(colunas.size()));
            if (declaracoes.texto(c.tabela, c.coluna))
                grupo.append(QStringLiteral("OCTET_LENGTH(") + c.expressao + u')');
        }
        colunas.append(lado);
        grupo.append(QString::number(colunas.size()));
        const QString condicao = semChave.join(QStringLiteral(" AND "));
        return QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) + somas +
               (comChave ? juncoes + QStringLiteral(" WHERE NOT (") + condicao + u')'
                         : QStringLiteral(" WHERE ") + condicao) +
               QStringLiteral(" GROUP BY ") + grupo.join(QStringLiteral(", "));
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
            adicionaColuna(*t, lidas[i].nome, *tipo, declaracoes, lidas[i].tabela, lidas[i].coluna);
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
            juntaNaMemoria(db, declaracoes, *t, j);
    }
    return t;
}

std::shared_ptr<TabelaMemoria> leConsulta(const QSqlDatabase &db, const Declaracoes &declaracoes,
                                          const TabelaLida &lida)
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
            adicionaColuna(*t, lida.colunas.at(i), *tipo, declaracoes, nome, lida.colunas.at(i));
            origem.push_back(i);
        }
    }
    while (data::ProximaLinha(q)) {
        for (size_t c = 0; c < origem.size(); ++c)
            t->colunas[c].acrescenta(valorDoCampo(q.value(origem[c]), t->colunas[c].tipo));
        ++t->linhas;
    }
    return t;
}

} // namespace

std::shared_ptr<Diario> LeDiario(const QSqlDatabase &db, const QDate &corte)
{
    QStringList tabelas = {QStringLiteral("CONDIA_TCE")};
    for (const Juntada &j : kJuntadas)
        tabelas.append(QLatin1String(j.tabela));
    for (const TabelaLida &t : kConsultas)
        tabelas.append(QLatin1String(t.nome));
    const Declaracoes declaracoes(db, tabelas);

    auto d = std::make_shared<Diario>();
    auto diario = leDiario(db, declaracoes, corte, d->linhasDiario);
    d->tabelas.insert(diario->nome, diario);
    for (const Juntada &j : kJuntadas)
        d->preJuncoes.push_back(
            {QLatin1String(j.tabela), QLatin1String(j.chave), QLatin1String(j.colunaDiario)});
    for (const TabelaLida &t : kConsultas) {
        auto tabela = leConsulta(db, declaracoes, t);
        d->tabelas.insert(tabela->nome, tabela);
    }
    return d;
}

} // namespace lumedra::diario
