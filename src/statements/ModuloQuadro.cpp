#include "ModuloQuadro.h"

#include "Conexoes.h"
#include "Erro.h"

#include <QAtomicInt>
#include <QSqlQuery>
#include <QSqlRecord>

namespace lumedra::statements {

using dataset::TabelaLinhas;

namespace {

QString nomeConexaoUnico(const QString &quadro)
{
    static QAtomicInt contador;
    return QStringLiteral("FBConnection_Q%1_%2").arg(quadro).arg(contador.fetchAndAddRelaxed(1));
}

} // namespace

ModuloQuadro::ModuloQuadro(const QString &quadro, const QStringList &nomesTabelas)
    : m_quadro(quadro), m_nomeConexao(nomeConexaoUnico(quadro))
{
    for (const QString &nome : nomesTabelas)
        m_tabelas.emplace_back(nome, std::make_unique<TabelaLinhas>(nome));
    const QSqlDatabase db = data::AbreConexaoExercicio(m_nomeConexao);
    QSqlQuery q = data::ExecutaSql(db, QStringLiteral("select empresa from cadcli"));
    if (q.next())
        VELK_EMPRESA = q.value(0).toString();
}

ModuloQuadro::~ModuloQuadro()
{
    data::FechaConexao(m_nomeConexao);
}

QSqlDatabase ModuloQuadro::conexao() const
{
    return QSqlDatabase::database(m_nomeConexao, false);
}

TabelaLinhas &ModuloQuadro::tabela(const QString &nome)
{
    for (auto &[n, t] : m_tabelas) {
        if (n == nome)
            return *t;
    }
    throw Erro(QStringLiteral("Tabela desconhecida no módulo do Quadro %1: %2").arg(m_quadro, nome));
}

std::vector<std::pair<QString, TabelaLinhas *>> ModuloQuadro::tabelas()
{
    std::vector<std::pair<QString, TabelaLinhas *>> lista;
    for (auto &[n, t] : m_tabelas)
        lista.emplace_back(n, t.get());
    return lista;
}

bool ModuloQuadro::diarioAlcanca(const QDate &dataFim)
{
    QSqlQuery q =
        data::ExecutaSql(conexao(), QStringLiteral("SELECT MAX(DATAE) AS \"DATA\" FROM CONDIA_TCE"));
    m_ultimaData = q.next() ? q.value(0).toDateTime() : QDateTime();
    if (!m_ultimaData.isValid())
        return false;
    // Only the months are compared: a journal of December of the year before reaches March.
    return m_ultimaData.date().month() >= dataFim.month();
}

bool ModuloQuadro::imprime(const QString &dataIniTexto, const QString &dataFimTexto, const QDate &dataIni,
                           const QDate &dataFim)
{
    if (!diarioAlcanca(dataFim))
        return false;
    antesDoPeriodo();

    PeriodoQuadro p;
    p.AnoExercicio = AnoExercicio;
    p.DataInicialSQL = PeriodoQuadro::dataSQL(dataIni);
    p.DataFinalSQL = PeriodoQuadro::dataSQL(dataFim);
    p.DivisorUnidade = grUnidIndex != 0 ? 1000 : 1;
    definePeriodo(p);

    // The wait window goes away on every way out, errors included.
    struct Aguarde
    {
        const std::function<void()> &fim;
        ~Aguarde()
        {
            if (fim)
                fim();
        }
    };
    if (aoIniciarGeracao)
        aoIniciarGeracao();
    {
        Aguarde aguarde{aoTerminarGeracao};
        for (auto &[nome, t] : m_tabelas) {
            Q_UNUSED(nome);
            t->esvazia();
        }
        geraQuadros();
    }
    m_periodo = QStringLiteral("Período: ") + dataIniTexto + QStringLiteral("  até  ") + dataFimTexto;
    return true;
}

namespace {

class ModuloQuadro1 : public ModuloQuadro
{
public:
    ModuloQuadro1() : ModuloQuadro(QStringLiteral("1"), {QStringLiteral("cdsQ1")}) {}

protected:
    // The revenue names join on CODRENUMERO: the digits of the dotted code, rebuilt before each print.
    void antesDoPeriodo() override
    {
        data::ExecutaSql(
            conexao(),
            QStringLiteral("UPDATE RECTAB SET RECTAB.CODRENUMERO = CAST(SUBSTRING(RECTAB.CODRE FROM 1 "
                           "FOR 4)||  SUBSTRING(RECTAB.CODRE FROM 6 FOR 2)||  SUBSTRING(RECTAB.CODRE FROM "
                           "9 FOR 2)||  SUBSTRING(RECTAB.CODRE FROM 12 FOR 2) AS VARCHAR(13))"));
    }
    void definePeriodo(const PeriodoQuadro &p) override { geradores().q1.periodo = p; }
    void geraQuadros() override { geradores().q1.GeraQuadro(conexao(), tabela(QStringLiteral("cdsQ1"))); }
};

class ModuloQuadro2 : public ModuloQuadro
{
public:
    ModuloQuadro2()
        : ModuloQuadro(QStringLiteral("2"), {QStringLiteral("cdsQ2"), QStringLiteral("cdsFundeb")})
    {}

protected:
    void definePeriodo(const PeriodoQuadro &p) override { geradores().q2.periodo = p; }
    void geraQuadros() override
    {
        geradores().q2.GeraQuadro(conexao(), tabela(QStringLiteral("cdsQ2")), TIPOQ2);
        geradores().q2.GeraQuadro2(conexao(), tabela(QStringLiteral("cdsFundeb")));
    }
};

class ModuloQuadro3 : public ModuloQuadro
{
public:
    ModuloQuadro3() : ModuloQuadro(QStringLiteral("3"), {QStringLiteral("cdsQ3")}) {}

protected:
    void definePeriodo(const PeriodoQuadro &p) override { geradores().q3.periodo = p; }
    void geraQuadros() override
    {
        geradores().q3.GeraQuadro(conexao(), tabela(QStringLiteral("cdsQ3")), QStringLiteral("3"));
    }
};

class ModuloQuadro4 : public ModuloQuadro
{
public:
    ModuloQuadro4() : ModuloQuadro(QStringLiteral("4"), {QStringLiteral("cdsQ4")}) {}

protected:
    void definePeriodo(const PeriodoQuadro &p) override { geradores().q4.periodo = p; }
    void geraQuadros() override { geradores().q4.GeraQuadro(conexao(), tabela(QStringLiteral("cdsQ4"))); }
};

} // namespace

QStringList ModuloQuadro::quadros()
{
    return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
}

std::unique_ptr<ModuloQuadro> ModuloQuadro::cria(const QString &quadro)
{
    if (quadro == QLatin1String("1"))
        return std::make_unique<ModuloQuadro1>();
    if (quadro == QLatin1String("2"))
        return std::make_unique<ModuloQuadro2>();
    if (quadro == QLatin1String("3"))
        return std::make_unique<ModuloQuadro3>();
    if (quadro == QLatin1String("4"))
        return std::make_unique<ModuloQuadro4>();
    throw Erro(QStringLiteral("Quadro desconhecido: %1").arg(quadro));
}

} // namespace lumedra::statements
