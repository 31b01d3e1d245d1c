#include "LeituraDiario.h"

#include "BancoNativo.h"
#include "Erro.h"
#include "Sql.h"

#include <QDate>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>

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

// The look-ups the statements join on a journal key, both read whole and looked up in memory.
// Allocations (DESDIS, a few hundred per year) are joined to the grouped rows by the journal's
// FICHA_DES; commitments (DESPES, one per expense) to each line as it streams in, which is then
// grouped by what the statements read of them instead of by the near-unique key.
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

using data::CursorNativo;
using data::SessaoNativa;
using data::TipoNativo;

// How the database declares the text columns the memory holds. The memory compares texts byte
// by byte, as the character set's own collation does; a collation that ignores case or accents
// would group and match what the memory keeps apart, so such a column sends the run to the
// database. CHAR values come padded to their declared length.
class Declaracoes
{
public:
    Declaracoes(SessaoNativa &sessao, const QStringList &tabelas)
    {
        QStringList nomes;
        for (const QString &t : tabelas)
            nomes.append(QLatin1Char('\'') + t + QLatin1Char('\''));
        const auto q = sessao.abre(
            QStringLiteral("SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, "
                           "COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID, 0), F.RDB$CHARACTER_LENGTH "
                           "FROM RDB$RELATION_FIELDS "
                           "RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE "
                           "RF.RDB$RELATION_NAME IN (%1)")
                .arg(nomes.join(QStringLiteral(", "))));
        while (q->proxima()) {
            const qint64 tipo = q->inteiro(2);
            // 14 CHAR, 37 VARCHAR; collation 0 is the character set's own, binary one
            if (tipo == 14 || tipo == 37)
                m_textos.insert(q->texto(0) + u'.' + q->texto(1),
                                {tipo == 14 ? int(q->inteiro(4)) : 0, q->inteiro(3) == 0});
        }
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

// The kind of value memory holds for a column; others are not held (queries naming them go to the
// database).
std::optional<Tipo> tipoDoCampo(const CursorNativo &c, int coluna)
{
    if (c.tipo(coluna) == TipoNativo::Texto)
        return Tipo::Texto;
    if (c.tipo(coluna) == TipoNativo::Inteiro && c.escala(coluna) == 0)
        return Tipo::Inteiro;
    return std::nullopt;
}

Valor valorDoCampo(const CursorNativo &c, int coluna, Tipo tipo)
{
    if (c.nulo(coluna))
        return {};
    return tipo == Tipo::Texto ? Valor::deTexto(c.texto(coluna)) : Valor::inteiro(c.inteiro(coluna));
}

// A held column as the database declares it.
void adicionaColuna(TabelaMemoria &t, const QString &nome, Tipo tipo, const Declaracoes &declaracoes,
                    const QString &tabela, const QString &coluna)
{
    ColunaMemoria &c = t.adicionaColuna(nome, tipo);
    if (tipo == Tipo::Texto)
        c.tamanhoFixo = declaracoes.fixo(tabela, coluna);
}

// The bytes of some columns of a row, as a key that tells apart every two values a condition can
// tell apart: NULL from any value, a text from the same text with a trailing blank.
class Chave
{
public:
    void limpa() { m_bytes.clear(); }
    void acrescenta(const CursorNativo &c, int coluna, Tipo tipo)
    {
        if (c.nulo(coluna)) {
            m_bytes.push_back('\0');
            return;
        }
        m_bytes.push_back('\1');
        if (tipo == Tipo::Texto) {
            const QByteArrayView b = c.bytes(coluna);
            const auto n = quint16(b.size());
            m_bytes.append(reinterpret_cast<const char *>(&n), sizeof n);
            m_bytes.append(b.data(), size_t(b.size()));
        } else {
            const qint64 v = c.inteiro(coluna);
            m_bytes.append(reinterpret_cast<const char *>(&v), sizeof v);
        }
    }
    template <typename T> void acrescentaBruto(T v)
    {
        m_bytes.append(reinterpret_cast<const char *>(&v), sizeof v);
    }
    const std::string &bytes() const { return m_bytes; }

    // Reading a key back, column by column, in the order it was made.
    class Leitor
    {
    public:
        explicit Leitor(const std::string &bytes) : m_p(bytes.data()) {}
        Valor proximo(const CursorNativo &c, int coluna, Tipo tipo)
        {
            if (*m_p++ == '\0')
                return {};
            if (tipo == Tipo::Texto) {
                quint16 n;
                std::memcpy(&n, m_p, sizeof n);
                m_p += sizeof n;
                const QByteArrayView b(m_p, n);
                m_p += n;
                return Valor::deTexto(c.texto(coluna, b));
            }
            return Valor::inteiro(bruto<qint64>());
        }
        template <typename T> T bruto()
        {
            T v;
            std::memcpy(&v, m_p, sizeof v);
            m_p += sizeof v;
            return v;
        }

    private:
        const char *m_p;
    };

private:
    std::string m_bytes;
};

// One journal group: the sums of its amounts in cents, how many amounts each took, its lines.
struct Somas
{
    qint64 debito = 0;
    qint64 debitos = 0;
    qint64 credito = 0;
    qint64 creditos = 0;
    qint64 linhas = 0;
};

void soma(qint64 &total, qint64 &quantas, const CursorNativo &c, int coluna)
{
    if (c.nulo(coluna))
        return;
    if (__builtin_add_overflow(total, c.inteiro(coluna), &total))
        throw NaoEntendido(QStringLiteral("soma do diário além de 64 bits"));
    ++quantas;
}

// The commitments, each by its key, as the distinct combinations of what the statements read of them.
struct Despesas
{
    std::unique_ptr<CursorNativo> leitura; // kept for decoding the combinations' texts
    std::vector<std::pair<int, Tipo>> colunas;
    std::unordered_map<qint64, qint32> porChave;
    std::vector<std::string> combinacoes;
};

Despesas leDespesas(SessaoNativa &sessao, const Juntada &j)
{
    Despesas d;
    d.leitura = sessao.abre(
        QStringLiteral("SELECT %1, %2 FROM %3")
            .arg(QLatin1String(j.chave), j.colunas.join(QStringLiteral(", ")), QLatin1String(j.tabela)));
    const CursorNativo &c = *d.leitura;
    if (tipoDoCampo(c, 0) != Tipo::Inteiro)
        throw NaoEntendido(
            QStringLiteral("%1.%2 não é inteiro").arg(QLatin1String(j.tabela), QLatin1String(j.chave)));
    for (int i = 1; i < c.colunas(); ++i) {
        if (const auto tipo = tipoDoCampo(c, i))
            d.colunas.emplace_back(i, *tipo);
    }
    std::unordered_map<std::string, qint32> indice;
    Chave chave;
    while (d.leitura->proxima()) {
        if (c.nulo(0))
            continue; // a NULL key matches no journal line
        chave.limpa();
        for (const auto &[coluna, tipo] : d.colunas)
            chave.acrescenta(c, coluna, tipo);
        const auto [it, nova] = indice.try_emplace(chave.bytes(), qint32(d.combinacoes.size()));
        if (nova)
            d.combinacoes.push_back(chave.bytes());
        // A join on a key held twice would repeat journal lines in every query, joined or not.
        if (!d.porChave.try_emplace(c.inteiro(0), it->second).second)
            throw NaoEntendido(
                QStringLiteral("%1.%2 repetida").arg(QLatin1String(j.tabela), QLatin1String(j.chave)));
    }
    return d;
}

// The allocation's columns beside each journal row, as "DESDIS.FUNCAO" and so on: NULL where the
// row has no allocation or one DESDIS does not hold, as the LEFT JOIN gives.
void juntaNaMemoria(SessaoNativa &sessao, const Declaracoes &declaracoes, TabelaMemoria &t, const Juntada &j)
{
    const int indiceChave = t.indice(QLatin1String(j.colunaDiario));
    if (indiceChave < 0 || t.colunas[size_t(indiceChave)].tipo != Tipo::Inteiro)
        throw NaoEntendido(QStringLiteral("%1 não é inteiro").arg(QLatin1String(j.colunaDiario)));
    const auto q = sessao.abre(
        QStringLiteral("SELECT %1, %2 FROM %3")
            .arg(QLatin1String(j.chave), j.colunas.join(QStringLiteral(", ")), QLatin1String(j.tabela)));
    if (tipoDoCampo(*q, 0) != Tipo::Inteiro)
        throw NaoEntendido(
            QStringLiteral("%1.%2 não é inteiro").arg(QLatin1String(j.tabela), QLatin1String(j.chave)));
    std::vector<std::pair<size_t, Tipo>> destino; // held column of each looked-up column
    for (int i = 1; i < q->colunas(); ++i) {
        if (const auto tipo = tipoDoCampo(*q, i)) {
            adicionaColuna(t, QLatin1String(j.tabela) + u'.' + j.colunas.at(i - 1), *tipo, declaracoes,
                           QLatin1String(j.tabela), j.colunas.at(i - 1));
            destino.emplace_back(t.colunas.size() - 1, *tipo);
        } else {
            destino.emplace_back(SIZE_MAX, Tipo::Nulo);
        }
    }
    QHash<qint64, std::vector<Valor>> linhas;
    while (q->proxima()) {
        if (q->nulo(0))
            continue; // a NULL key matches no journal line
        std::vector<Valor> valores;
        for (int i = 1; i < q->colunas(); ++i)
            valores.push_back(destino[size_t(i - 1)].first == SIZE_MAX
                                  ? Valor()
                                  : valorDoCampo(*q, i, destino[size_t(i - 1)].second));
        // A join on a key held twice would repeat journal lines in every query, joined or not.
        if (linhas.contains(q->inteiro(0)))
            throw NaoEntendido(
                QStringLiteral("%1.%2 repetida").arg(QLatin1String(j.tabela), QLatin1String(j.chave)));
        linhas.insert(q->inteiro(0), std::move(valores));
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

// The journal streamed line by line with only the columns the statements read, grouped here by
// all of them (the commitment's look-ups in place of its key, DATAE as its side of the cut-off),
// its amounts summed in exact cents.
std::shared_ptr<TabelaMemoria> leDiario(SessaoNativa &sessao, const Declaracoes &declaracoes,
                                        const std::vector<qint64> &cortes, qint64 &linhasDiario)
{
    const Juntada *despesa = nullptr;
    QStringList colunas = kColunasDiario;
    for (const Juntada &j : kJuntadas) {
        colunas.append(QLatin1String(j.colunaDiario));
        if (!j.naMemoria)
            despesa = &j;
    }
    const int colunaDespesa = int(colunas.size()) - 1; // PKEMP
    const int colunaData = int(colunas.size());
    colunas += {QStringLiteral("DATAE"), QStringLiteral("DEBIT"), QStringLiteral("CREDI")};
    const auto q = sessao.abre(QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) +
                               QStringLiteral(" FROM CONDIA_TCE"));
    const CursorNativo &c = *q;
    for (int a = 1; a <= 2; ++a) {
        // The amounts are summed as exact integers only when they are stored so.
        if (c.tipo(colunaData + a) != TipoNativo::Inteiro || c.escala(colunaData + a) != 2)
            throw NaoEntendido(QStringLiteral("DEBIT e CREDI não são NUMERIC de duas casas"));
    }
    if (c.tipo(colunaData) != TipoNativo::DataHora && c.tipo(colunaData) != TipoNativo::Data)
        throw NaoEntendido(QStringLiteral("DATAE não é data"));
    if (tipoDoCampo(c, colunaDespesa) != Tipo::Inteiro)
        throw NaoEntendido(QStringLiteral("%1 não é inteiro").arg(colunas.at(colunaDespesa)));
    const Despesas despesas = leDespesas(sessao, *despesa);

    auto t = std::make_shared<TabelaMemoria>();
    t->nome = QStringLiteral("CONDIA_TCE");
    std::vector<std::pair<int, Tipo>> chaves; // the held columns of the journal, in the key
    for (int i = 0; i < colunaDespesa; ++i) {
        if (const auto tipo = tipoDoCampo(c, i)) {
            adicionaColuna(*t, colunas.at(i), *tipo, declaracoes, t->nome, colunas.at(i));
            chaves.emplace_back(i, *tipo);
        }
    }
    for (const auto &[coluna, tipo] : despesas.colunas) {
        const QString nome = despesa->colunas.at(coluna - 1);
        adicionaColuna(*t, QLatin1String(despesa->tabela) + u'.' + nome, tipo, declaracoes,
                       QLatin1String(despesa->tabela), nome);
    }
    t->adicionaColuna(QStringLiteral("DATAE"), Tipo::DataHora).cortes = cortes;
    t->adicionaColuna(QStringLiteral("DEBIT"), Tipo::Quantia, 2);
    t->adicionaColuna(QStringLiteral("CREDI"), Tipo::Quantia, 2);

    // DATAE only as its place among the periods' last days: every statement of one period compares
    // it with that day alone, and the journal of a year then groups into few rows.
    std::unordered_map<std::string, size_t> grupos;
    std::vector<const std::string *> chavesGrupos;
    std::vector<Somas> somas;
    Chave chave;
    while (q->proxima()) {
        chave.limpa();
        for (const auto &[coluna, tipo] : chaves)
            chave.acrescenta(c, coluna, tipo);
        qint32 combinacao = -1;
        if (!c.nulo(colunaDespesa)) {
            const auto it = despesas.porChave.find(c.inteiro(colunaDespesa));
            if (it != despesas.porChave.end())
                combinacao = it->second;
        }
        chave.acrescentaBruto(combinacao);
        chave.acrescentaBruto(qint16(
            c.nulo(colunaData)
                ? -1
                : std::lower_bound(cortes.begin(), cortes.end(), c.ticks(colunaData)) - cortes.begin()));
        const auto [it, novo] = grupos.try_emplace(chave.bytes(), somas.size());
        if (novo) {
            chavesGrupos.push_back(&it->first);
            somas.emplace_back();
        }
        Somas &s = somas[it->second];
        soma(s.debito, s.debitos, c, colunaData + 1);
        soma(s.credito, s.creditos, c, colunaData + 2);
        ++s.linhas;
    }

    const size_t colunasChave = chaves.size();
    for (size_t g = 0; g < somas.size(); ++g) {
        Chave::Leitor leitor(*chavesGrupos[g]);
        for (size_t k = 0; k < colunasChave; ++k)
            t->colunas[k].acrescenta(leitor.proximo(c, chaves[k].first, chaves[k].second));
        const auto combinacao = leitor.bruto<qint32>();
        std::optional<Chave::Leitor> daDespesa;
        if (combinacao >= 0)
            daDespesa.emplace(despesas.combinacoes[size_t(combinacao)]);
        for (size_t k = 0; k < despesas.colunas.size(); ++k) {
            const auto &[coluna, tipo] = despesas.colunas[k];
            t->colunas[colunasChave + k].acrescenta(
                daDespesa ? daDespesa->proximo(*despesas.leitura, coluna, tipo) : Valor());
        }
        const auto lado = leitor.bruto<qint16>();
        const size_t base = colunasChave + despesas.colunas.size();
        t->colunas[base].acrescenta(lado < 0 ? Valor() : Valor::dataHora(lado));
        const Somas &s = somas[g];
        t->colunas[base + 1].acrescentaQuantia(s.debito, s.debitos, s.debitos == 0);
        t->colunas[base + 2].acrescentaQuantia(s.credito, s.creditos, s.creditos == 0);
        linhasDiario += s.linhas;
        ++t->linhas;
    }
    for (const Juntada &j : kJuntadas) {
        if (j.naMemoria)
            juntaNaMemoria(sessao, declaracoes, *t, j);
    }
    return t;
}

std::shared_ptr<TabelaMemoria> leConsulta(SessaoNativa &sessao, const Declaracoes &declaracoes,
                                          const TabelaLida &lida)
{
    const QString nome = QLatin1String(lida.nome);
    const auto q = sessao.abre(QStringLiteral("SELECT ") + lida.colunas.join(QStringLiteral(", ")) +
                               QStringLiteral(" FROM ") + nome);
    auto t = std::make_shared<TabelaMemoria>();
    t->nome = nome;
    std::vector<int> origem;
    for (int i = 0; i < q->colunas(); ++i) {
        if (const auto tipo = tipoDoCampo(*q, i)) {
            adicionaColuna(*t, lida.colunas.at(i), *tipo, declaracoes, nome, lida.colunas.at(i));
            origem.push_back(i);
        }
    }
    while (q->proxima()) {
        for (size_t c = 0; c < origem.size(); ++c)
            t->colunas[c].acrescenta(valorDoCampo(*q, origem[c], t->colunas[c].tipo));
        ++t->linhas;
    }
    return t;
}

} // namespace

std::shared_ptr<Diario> LeDiario(const QSqlDatabase &db, const QDate &corte)
{
    return LeDiario(db, QList<QDate>{corte});
}

std::shared_ptr<Diario> LeDiario(const QSqlDatabase &db, const QList<QDate> &cortes)
{
    std::vector<qint64> ticks;
    for (const QDate &d : cortes)
        ticks.push_back(d.toJulianDay() * regra::kTicksPorDia);
    std::sort(ticks.begin(), ticks.end());
    ticks.erase(std::unique(ticks.begin(), ticks.end()), ticks.end());

    // The run's snapshot when a run is active on the connection; a snapshot of its own otherwise.
    std::optional<SessaoNativa> propria;
    SessaoNativa *sessao = SessaoNativa::sessaoDa(db);
    if (!sessao)
        sessao = &propria.emplace(db);

    QStringList tabelas = {QStringLiteral("CONDIA_TCE")};
    for (const Juntada &j : kJuntadas)
        tabelas.append(QLatin1String(j.tabela));
    for (const TabelaLida &t : kConsultas)
        tabelas.append(QLatin1String(t.nome));
    const Declaracoes declaracoes(*sessao, tabelas);

    auto d = std::make_shared<Diario>();
    auto diario = leDiario(*sessao, declaracoes, ticks, d->linhasDiario);
    d->tabelas.insert(diario->nome, diario);
    for (const Juntada &j : kJuntadas)
        d->preJuncoes.push_back(
            {QLatin1String(j.tabela), QLatin1String(j.chave), QLatin1String(j.colunaDiario)});
    for (const TabelaLida &t : kConsultas) {
        auto tabela = leConsulta(*sessao, declaracoes, t);
        d->tabelas.insert(tabela->nome, tabela);
    }
    return d;
}

} // namespace lumedra::diario
