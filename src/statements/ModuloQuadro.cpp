/*
 * Implements the module that prints one statement and the ten modules that print Quadros 1 to 9
 * and 5.1. A module owns its named row tables. cria builds it and calls abre, which either joins a
 * shared Rodada and uses its connection, or opens a connection of its own, and then reads the
 * entity register. imprime checks the period, sets up the snapshot and the in-memory journal read,
 * hands the period to the generator, empties the tables and runs the subclass's geraQuadros inside
 * a recording scope. When imprime returns false, mensagemRecusa gives the reason. Subclasses
 * choose the tables, the steps and their count, and flags such as periodoAposEsvaziar.
 */
#include "ModuloQuadro.h"

#include "BancoNativo.h"
#include "Conexoes.h"
#include "Erro.h"
#include "Gravacao.h"
#include "Rodada.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

namespace lumedra::statements {

using dataset::TabelaLinhas;

namespace {

// A process-wide atomic counter gives every module that has no run its own connection name, for
// example "FBConnection_Q5_0" and then "FBConnection_Q5_1", so modules running at the same time
// never share a connection.
QString nomeConexaoUnico(const QString &quadro)
{
    static QAtomicInt contador;
    return QStringLiteral("FBConnection_Q%1_%2").arg(quadro).arg(contador.fetchAndAddRelaxed(1));
}

} // namespace

ModuloQuadro::ModuloQuadro(const QString &quadro, const QStringList &nomesTabelas) : m_quadro(quadro)
{
    // The tables keep the order of `nomesTabelas`; tabelas() and nomesTabelas() report them in
    // that order.
    for (const QString &nome : nomesTabelas)
        m_tabelas.emplace_back(nome, std::make_unique<TabelaLinhas>(nome));
    // Called when a generator computes a base statement, to report it as progress. "Q2C" becomes
    // "Quadro 2 (FUNDEB)" and "Q3" becomes "Quadro 3". qMax makes a base computed before the first
    // step report step 1 instead of 0.
    m_geradores.aoCalcularBase = [this](const QString &base) {
        // "Q2C" is the FUNDEB part of Quadro 2; the others name their statement.
        const QString nome = base == QLatin1String("Q2C") ? QStringLiteral("Quadro 2 (FUNDEB)")
                                                          : QStringLiteral("Quadro ") + base.mid(1);
        if (aoProgredir)
            aoProgredir(QStringLiteral("Quadro %1: %2").arg(m_quadro, nome), qMax(m_etapa, 1), totalEtapas());
    };
}

void ModuloQuadro::abre(std::shared_ptr<Rodada> rodada)
{
    m_rodada = std::move(rodada);
    // A module in a run uses the run's connection; a module on its own takes a new, unique name.
    m_nomeConexao = m_rodada ? m_rodada->nomeConexao() : nomeConexaoUnico(m_quadro);
    std::optional<data::ErroBanco> erro;
    try {
        // Without a run, the exercise connection is opened here under the new name and passed
        // straight to leCadastro.
        leCadastro(m_rodada ? conexao() : data::AbreConexaoExercicio(m_nomeConexao));
    } catch (const data::ErroBanco &e) {
        erro = e.comAcao(QStringLiteral("Erro ao ler o cadastro da entidade (CADCLI)"));
    }
    // The error is rethrown outside the catch, once any connection this module opened itself is
    // closed. Clearing the name keeps the destructor from closing it a second time.
    if (erro) {
        if (!m_rodada)
            data::FechaConexao(m_nomeConexao);
        m_nomeConexao.clear();
        throw *erro;
    }
}

// The entity code selects the signatures; the exercise year (MEXER) dates the balances carried
// over in Quadros 5.1 and 9. The first row is taken, as the suite does; what differs from what the
// database file stands for is told, as it silently changes those statements.
void ModuloQuadro::leCadastro(const QSqlDatabase &db)
{
    QSqlQuery q = data::ExecutaSql(db, QStringLiteral("select empresa, mexer from cadcli"));
    int linhas = 0;
    // Every row is read so that they can be counted, but only the first row sets EMPRESA and the
    // year.
    while (data::ProximaLinha(q)) {
        if (++linhas == 1) {
            VELK_EMPRESA = q.value(0).toString();
            AnoExercicio = q.value(1).toString().trimmed();
        }
    }
    // imprime checks this flag to refuse Quadros 5.1 and 9 when the register is empty.
    m_cadastroVazio = linhas == 0;
    const QString anoIni = data::ParametrosConexaoExercicio().ano.trimmed();
    if (m_cadastroVazio) {
        m_avisos.append(QStringLiteral("Aviso: cadastro da entidade (CADCLI) vazio."));
        return;
    }
    if (linhas > 1)
        m_avisos.append(QStringLiteral("Aviso: o cadastro da entidade (CADCLI) tem %1 linhas; foi usada a "
                                       "primeira (EMPRESA %2, exercício %3).")
                            .arg(linhas)
                            .arg(VELK_EMPRESA.trimmed(), AnoExercicio));
    // For example, MEXER "2023" with Ano=2024 in VELK.INI gives a warning, and Quadros 5.1 and 9
    // then date their balances with 2023.
    if (AnoExercicio != anoIni)
        m_avisos.append(QStringLiteral("Aviso: o exercício do cadastro da entidade (CADCLI.MEXER = %1) "
                                       "difere do ano do VELK.INI (Ano = %2); os Quadros 5.1 e 9 usam %1.")
                            .arg(AnoExercicio.isEmpty() ? QStringLiteral("vazio") : AnoExercicio, anoIni));
}

void ModuloQuadro::etapa(const QString &nome)
{
    // imprime resets the count to 0, so the first step reports 1.
    ++m_etapa;
    if (aoProgredir)
        aoProgredir(QStringLiteral("Quadro %1: %2").arg(m_quadro, nome), m_etapa, totalEtapas());
}

ModuloQuadro::~ModuloQuadro()
{
    // Only a connection this module opened itself is closed; a run's connection belongs to the
    // run.
    if (!m_rodada && !m_nomeConexao.isEmpty())
        data::FechaConexao(m_nomeConexao);
}

QSqlDatabase ModuloQuadro::conexao() const
{
    // The second argument is false, so this looks up the registered connection and does not open
    // it.
    return QSqlDatabase::database(m_nomeConexao, false);
}

TabelaLinhas &ModuloQuadro::tabela(const QString &nome)
{
    for (auto &[n, t] : m_tabelas) {
        if (n == nome)
            return *t;
    }
    // A name not given to the constructor throws instead of returning a table.
    throw Erro(QStringLiteral("Tabela desconhecida no módulo do Quadro %1: %2").arg(m_quadro, nome));
}

std::vector<std::pair<QString, TabelaLinhas *>> ModuloQuadro::tabelas()
{
    std::vector<std::pair<QString, TabelaLinhas *>> lista;
    for (auto &[n, t] : m_tabelas)
        lista.emplace_back(n, t.get());
    return lista;
}

int ModuloQuadro::anoDoExercicio() const
{
    bool ok = false;
    // The year from the INI parameters comes first. MEXER is used only when that year is not a
    // positive number, and gives 0 when it is not a number either.
    const int ano = data::ParametrosConexaoExercicio().ano.trimmed().toInt(&ok);
    if (ok && ano > 0)
        return ano;
    return AnoExercicio.trimmed().toInt();
}

ModuloQuadro::Recusa ModuloQuadro::verificaPeriodo(const QDate &dataIni, const QDate &dataFim)
{
    // Both are reset, so mensagemRecusa reports only what this check found.
    m_ultimaData = QDateTime();
    m_inicioForaDoExercicio = QDate();
    if (dataFim.year() != anoDoExercicio())
        return Recusa::ForaDoExercicio;
    // The statements sum from the exercise's first day: a period begun the year before would be
    // printed under a heading its figures do not cover.
    if (dataIni.isValid() && dataIni.year() != anoDoExercicio()) {
        m_inicioForaDoExercicio = dataIni;
        return Recusa::ForaDoExercicio;
    }
    const auto le = [this] {
        try {
            const QList<QSqlRecord> r = data::LinhasConsulta(
                conexao(), QStringLiteral("SELECT MAX(DATAE) AS \"DATA\" FROM CONDIA_TCE"));
            return r.isEmpty() ? QDateTime() : r.first().value(0).toDateTime();
        } catch (const data::ErroBanco &e) {
            throw e.comAcao(QStringLiteral("Erro ao verificar o diário (CONDIA_TCE)"));
        }
    };
    // In a run of several statements, inside the run's snapshot, read once for all of them.
    m_ultimaData = m_rodada ? m_rodada->ultimaDataDiario(le) : le();
    if (!m_ultimaData.isValid())
        return Recusa::DiarioVazio;
    const QDate ultima = m_ultimaData.date();
    // Whole months are compared, so a journal that reaches any day of the end's month is enough.
    // For example, a last entry on 15/03/2024 gives 2024×12+3 = 24291; an end on 30/04/2024 gives
    // 24292, which is refused; an end on 31/03/2024 is accepted.
    if (ultima.year() * 12 + ultima.month() < dataFim.year() * 12 + dataFim.month())
        return Recusa::DiarioNaoAlcanca;
    return Recusa::Nenhuma;
}

// Runs the same check as imprime and keeps the reason for mensagemRecusa, but prints nothing.
bool ModuloQuadro::verificaSomentePeriodo(const QDate &dataIni, const QDate &dataFim)
{
    m_recusa = verificaPeriodo(dataIni, dataFim);
    m_fimRecusado = dataFim;
    return m_recusa == Recusa::Nenhuma;
}

QString ModuloQuadro::mensagemRecusa() const
{
    const auto mesAno = [](const QDate &d) {
        return d.toString(QStringLiteral("MM/yyyy"));
    };
    switch (m_recusa) {
    case Recusa::Nenhuma:
        return {};
    case Recusa::ForaDoExercicio:
        // A start outside the exercise is reported by its start date, any other ForaDoExercicio
        // case by the end date.
        if (m_inicioForaDoExercicio.isValid())
            return QStringLiteral("Período recusado: o período começa em %1, fora do exercício de %2 da base "
                                  "de dados.")
                .arg(m_inicioForaDoExercicio.toString(QStringLiteral("dd/MM/yyyy")))
                .arg(anoDoExercicio());
        return QStringLiteral("Período recusado: o período termina em %1, fora do exercício de %2 da base "
                              "de dados.")
            .arg(m_fimRecusado.toString(QStringLiteral("dd/MM/yyyy")))
            .arg(anoDoExercicio());
    case Recusa::DiarioVazio:
        return QStringLiteral("Período recusado: o diário (CONDIA_TCE) não tem lançamentos.");
    case Recusa::DiarioNaoAlcanca:
        return QStringLiteral("Período recusado: o diário (CONDIA_TCE) vai até %1 e o período termina em %2.")
            .arg(mesAno(m_ultimaData.date()), mesAno(m_fimRecusado));
    }
    return {};
}

bool ModuloQuadro::imprime(const QString &dataIniTexto, const QString &dataFimTexto, const QDate &dataIni,
                           const QDate &dataFim)
{
    // The wait window goes away on every way out, errors included.
    struct Aguarde
    {
        const std::function<void()> &fim;
        bool ativo = true;
        ~Aguarde()
        {
            if (ativo && fim)
                fim();
        }
    };
    // Modules that set aguardeAntesDaVerificacao (Quadro 1) show the window before the period
    // check; the others show it at 567.
    if (aguardeAntesDaVerificacao && aoIniciarGeracao)
        aoIniciarGeracao();
    // Active only when the window opened before the check, so a refusal returned below closes the
    // window, and otherwise nothing is closed.
    Aguarde aguardeVerificacao{aoTerminarGeracao, aguardeAntesDaVerificacao};
    m_recusa = verificaPeriodo(dataIni, dataFim);
    m_fimRecusado = dataFim;
    if (m_recusa != Recusa::Nenhuma)
        return false;
    // A run of several statements prepared the database before its snapshot began.
    if (!m_rodada)
        antesDoPeriodo();

    // Every query of the run reads one state of the journal: one snapshot transaction of the
    // run's own session, ended when the run ends.
    std::optional<data::SessaoNativa> instantaneo;
    std::optional<diario::Execucao> execucao;
    if (m_rodada) {
        // The run starts its own snapshot and journal read at `dataFim`.
        m_rodada->inicia(dataFim);
    } else {
        // The snapshot session lives in the optional and ends when imprime returns or throws.
        instantaneo.emplace(conexao());
        // An explicit m_memoria setting wins over the module's default; Quadros 1, 2 and 8 default
        // to reading the database directly.
        if (m_memoria.value_or(leDiarioNaMemoria()))
            execucao.emplace(conexao(), dataFim);
    }

    PeriodoQuadro p;
    p.AnoExercicio = AnoExercicio;
    p.DataInicialSQL = PeriodoQuadro::dataSQL(dataIni);
    p.DataFinalSQL = PeriodoQuadro::dataSQL(dataFim);
    // Any non-zero unit index divides by 1000; 0 keeps whole units.
    p.DivisorUnidade = grUnidIndex != 0 ? 1000 : 1;
    // Quadro 5 sets periodoAposEsvaziar, so its period is set only after the tables below are
    // emptied.
    if (!periodoAposEsvaziar)
        definePeriodo(p);

    if (!aguardeAntesDaVerificacao && aoIniciarGeracao)
        aoIniciarGeracao();
    // From here the inner guard closes the window, so the outer one must not close it again.
    aguardeVerificacao.ativo = false; // from here the generation's own guard takes the window down
    {
        Aguarde aguarde{aoTerminarGeracao};
        for (auto &[nome, t] : m_tabelas) {
            Q_UNUSED(nome);
            t->esvazia();
        }
        if (periodoAposEsvaziar)
            definePeriodo(p);
        // The generators start a new execution; in a run they share the run's already computed
        // base statements.
        m_geradores.novaExecucao(m_rodada ? m_rodada->bases() : nullptr);
        // The base rows a run shares keep their nodes: one record per run.
        m_gravacao = m_rodada ? m_rodada->gravacao() : std::make_shared<dataset::Gravacao>();
        m_divisor = p.DivisorUnidade;
        // The record is the current one only while this scope is open, that is, during generation.
        const dataset::Gravacao::Escopo gravando(m_gravacao.get());
        m_gravacao->defineQuadro(m_quadro);
        m_gravacao->novaExecucao();
        // Quadros 5.1 and 9 take the exercise year from the register, so they throw when it is
        // empty and MEXER gave nothing.
        if (usaAnoDoCadastro() && m_cadastroVazio && AnoExercicio.trimmed().isEmpty())
            throw Erro(QStringLiteral("Erro ao gerar o Quadro %1: cadastro da entidade (CADCLI) vazio; o "
                                      "ano do exercício vem dele.")
                           .arg(m_quadro));
        m_etapa = 0;
        try {
            geraQuadros();
        } catch (const data::ErroBanco &e) {
            // Database errors get the statement named in their action; other errors pass through
            // unchanged.
            throw e.comAcao(QStringLiteral("Erro ao gerar o Quadro %1").arg(m_quadro));
        }
    }
    // The journal statistics come from the run, or from this module's own in-memory read, or stay
    // empty when the journal was read straight from the database.
    m_estatisticaDiario = m_rodada   ? m_rodada->estatistica()
                          : execucao ? execucao->estatistica()
                                     : diario::EstatisticaExecucao();
    m_periodo = QStringLiteral("Período: ") + dataIniTexto + QStringLiteral("  até  ") + dataFimTexto;
    return true;
}

namespace {

class ModuloQuadro1 : public ModuloQuadro
{
public:
    ModuloQuadro1() : ModuloQuadro(QStringLiteral("1"), {QStringLiteral("cdsQ1")})
    {
        aguardeAntesDaVerificacao = true;
    }
    bool leDiarioNaMemoria() const override { return false; }

protected:
    // Runs only when the module is not in a run (see imprime).
    void antesDoPeriodo() override { AtualizaChaveReceitas(conexao()); }
    void definePeriodo(const PeriodoQuadro &p) override { geradores().q1.periodo = p; }
    void geraQuadros() override
    {
        etapa(QStringLiteral("receitas de impostos"));
        geradores().q1.GeraQuadro(conexao(), tabela(QStringLiteral("cdsQ1")));
        // Stores the printed table as the Quadro 1 base, so other statements in the run can use it
        // without computing it again.
        geradores().guarda(Geradores::baseQ1(), geradores().q1.periodo, tabela(QStringLiteral("cdsQ1")));
    }
};

class ModuloQuadro2 : public ModuloQuadro
{
public:
    ModuloQuadro2()
        : ModuloQuadro(QStringLiteral("2"), {QStringLiteral("cdsQ2"), QStringLiteral("cdsFundeb")})
    {}
    bool leDiarioNaMemoria() const override { return false; }

protected:
    void definePeriodo(const PeriodoQuadro &p) override { geradores().q2.periodo = p; }
    void geraQuadros() override
    {
        etapa(QStringLiteral("receitas vinculadas"));
        geradores().q2.GeraQuadro(conexao(), tabela(QStringLiteral("cdsQ2")), TIPOQ2);
        geradores().guarda(Geradores::baseQ2(TIPOQ2), geradores().q2.periodo,
                           tabela(QStringLiteral("cdsQ2")));
        etapa(QStringLiteral("FUNDEB"));
        geradores().q2.GeraQuadro2(conexao(), tabela(QStringLiteral("cdsFundeb")));
        geradores().guarda(Geradores::baseQ2Complemento(), geradores().q2.periodo,
                           tabela(QStringLiteral("cdsFundeb")));
    }
    // Matches the two etapa calls in geraQuadros.
    int totalEtapas() const override { return 2; }
};

class ModuloQuadro3 : public ModuloQuadro
{
public:
    ModuloQuadro3() : ModuloQuadro(QStringLiteral("3"), {QStringLiteral("cdsQ3")}) {}

protected:
    void definePeriodo(const PeriodoQuadro &p) override { geradores().q3.periodo = p; }
    void geraQuadros() override
    {
        etapa(QStringLiteral("despesas com educação"));
        geradores().q3.GeraQuadro(conexao(), tabela(QStringLiteral("cdsQ3")), QStringLiteral("3"));
        geradores().guarda(Geradores::baseQ3(QStringLiteral("3")), geradores().q3.periodo,
                           tabela(QStringLiteral("cdsQ3")));
    }
};

class ModuloQuadro4 : public ModuloQuadro
{
public:
    ModuloQuadro4() : ModuloQuadro(QStringLiteral("4"), {QStringLiteral("cdsQ4")}) {}

protected:
    void definePeriodo(const PeriodoQuadro &p) override { geradores().q4.periodo = p; }
    void geraQuadros() override
    {
        etapa(QStringLiteral("movimentação financeira"));
        geradores().q4.GeraQuadro(conexao(), tabela(QStringLiteral("cdsQ4")));
        geradores().guarda(Geradores::baseQ4(), geradores().q4.periodo, tabela(QStringLiteral("cdsQ4")));
    }
};

class ModuloQuadro5 : public ModuloQuadro
{
public:
    ModuloQuadro5()
        : ModuloQuadro(QStringLiteral("5"),
                       {QStringLiteral("cdsQ5A"), QStringLiteral("cdsQ5B"), QStringLiteral("cdsQ5C"),
                        QStringLiteral("cdsQ5D"), QStringLiteral("cdsQ5E")})
    {
        // Quadro 5's period is set after its tables are emptied (see imprime).
        periodoAposEsvaziar = true;
    }

    // The VAAT complement received, already in the chosen unit (Quadro 2 divided it).
    QVariantMap valores() const override
    {
        // Before the first generation the table has no rows, so no values and no captions are
        // given.
        if (m_valores.quantidade() == 0)
            return {};
        return {{kVaat, m_valores.valorEm(0, kVaat)}};
    }
    QMap<QString, QString> legendas() const override
    {
        if (m_valores.quantidade() == 0)
            return {};
        return {{kVaat,
                 dataset::FormataNumero(QStringLiteral("#,0.00"), m_valores.valorEm(0, kVaat).toDouble())}};
    }
    dataset::TabelaLinhas *tabelaValores() override { return &m_valores; }

protected:
    void definePeriodo(const PeriodoQuadro &p) override { geradores().q5.periodo = p; }
    void geraQuadros() override
    {
        // The fields are cleared on every generation and added again at the end, so printing again
        // rebuilds the same two fields.
        m_valores.limpaCampos();
        TEnsinoQ5 &q5 = geradores().q5;
        q5.TIPOQ2 = TIPOQ2;
        etapa(QStringLiteral("parte A"));
        q5.GeraQuadroA(geradores(), conexao(), tabela(QStringLiteral("cdsQ5A")));
        etapa(QStringLiteral("parte B"));
        q5.GeraQuadroB(geradores(), conexao(), tabela(QStringLiteral("cdsQ5B")));
        etapa(QStringLiteral("parte C"));
        q5.GeraQuadroC(geradores(), conexao(), tabela(QStringLiteral("cdsQ5C")));
        etapa(QStringLiteral("parte D"));
        q5.GeraQuadroD(geradores(), conexao(), tabela(QStringLiteral("cdsQ5D")));
        etapa(QStringLiteral("parte E"));
        q5.GeraQuadroE(geradores(), conexao(), tabela(QStringLiteral("cdsQ5E")));
        etapa(QStringLiteral("VAAT arrecadado"));
        // Captioned as the report prints it, so that its composition is titled so.
        m_valores.adicionaCampo(QStringLiteral("TITULO"), dataset::TipoCampo::Texto);
        m_valores.adicionaCampo(kVaat, dataset::TipoCampo::Real);
        const dataset::Quantia vaat = q5.ARRECADADO_VAAT(geradores(), conexao());
        m_valores.anexa();
        m_valores.defineValor(QStringLiteral("TITULO"),
                              QStringLiteral("Total da Complementação da União VAAT arrecadado"));
        m_valores.defineValor(kVaat, double(vaat), dataset::Calculo::soma(vaat));
        m_valores.grava();
    }
    // Matches the six etapa calls, the last of which reads the VAAT complement received.
    int totalEtapas() const override { return 6; }

private:
    static inline const QString kVaat = QStringLiteral("PP_VAAT_ARRECADADO");
    dataset::TabelaLinhas m_valores{QStringLiteral("valores")};
};

class ModuloQuadro51 : public ModuloQuadro
{
public:
    ModuloQuadro51()
        : ModuloQuadro(QStringLiteral("5.1"),
                       {QStringLiteral("cdsQ51A"), QStringLiteral("cdsQ51B"), QStringLiteral("cdsQ51C")})
    {}

protected:
    bool usaAnoDoCadastro() const override { return true; }
    void definePeriodo(const PeriodoQuadro &p) override { geradores().q51.periodo = p; }
    void geraQuadros() override
    {
        TEnsinoQ51 &q51 = geradores().q51;
        q51.TIPOQ2 = TIPOQ2;
        etapa(QStringLiteral("parte A"));
        q51.GeraQuadroA(geradores(), conexao(), tabela(QStringLiteral("cdsQ51A")));
        etapa(QStringLiteral("parte B"));
        q51.GeraQuadroB(geradores(), conexao(), tabela(QStringLiteral("cdsQ51B")));
        etapa(QStringLiteral("parte C"));
        q51.GeraQuadroC(geradores(), conexao(), tabela(QStringLiteral("cdsQ51C")));
    }
    int totalEtapas() const override { return 3; }
};

class ModuloQuadro6 : public ModuloQuadro
{
public:
    ModuloQuadro6()
        : ModuloQuadro(QStringLiteral("6"),
                       {QStringLiteral("cdsQ6A"), QStringLiteral("cdsQ6B"), QStringLiteral("cdsQ6C")})
    {}

protected:
    void definePeriodo(const PeriodoQuadro &p) override { geradores().q6.periodo = p; }
    void geraQuadros() override
    {
        TEnsinoQ6 &q6 = geradores().q6;
        q6.TIPOQ2 = TIPOQ2;
        etapa(QStringLiteral("parte A"));
        q6.GeraQuadroA(geradores(), conexao(), tabela(QStringLiteral("cdsQ6A")));
        etapa(QStringLiteral("parte B"));
        q6.GeraQuadroB(geradores(), conexao(), tabela(QStringLiteral("cdsQ6B")));
        etapa(QStringLiteral("parte C"));
        q6.GeraQuadroC(geradores(), conexao(), tabela(QStringLiteral("cdsQ6C")));
    }
    int totalEtapas() const override { return 3; }
};

// Quadro 7 has no report: the command line writes its table, which Quadro 9 otherwise reads.
class ModuloQuadro7 : public ModuloQuadro
{
public:
    ModuloQuadro7() : ModuloQuadro(QStringLiteral("7"), {QStringLiteral("cdsQ7")}) {}

protected:
    void definePeriodo(const PeriodoQuadro &p) override { geradores().q7.periodo = p; }
    void geraQuadros() override
    {
        geradores().q7.TIPOQ2 = TIPOQ2;
        etapa(QStringLiteral("recursos vinculados"));
        geradores().q7.GeraQuadro(geradores(), conexao(), tabela(QStringLiteral("cdsQ7")));
    }
};

class ModuloQuadro8 : public ModuloQuadro
{
public:
    ModuloQuadro8() : ModuloQuadro(QStringLiteral("8"), {QStringLiteral("cdsQ8")}) {}
    bool leDiarioNaMemoria() const override { return false; }

protected:
    void definePeriodo(const PeriodoQuadro &p) override { geradores().q8.periodo = p; }
    void geraQuadros() override
    {
        etapa(QStringLiteral("repasse decendial"));
        geradores().q8.GeraQuadro(geradores(), conexao(), tabela(QStringLiteral("cdsQ8")));
    }
};

class ModuloQuadro9 : public ModuloQuadro
{
public:
    ModuloQuadro9()
        : ModuloQuadro(QStringLiteral("9"),
                       {QStringLiteral("cdsQ9A1"), QStringLiteral("cdsQ9A2"), QStringLiteral("cdsQ9B")})
    {}

protected:
    bool usaAnoDoCadastro() const override { return true; }
    void definePeriodo(const PeriodoQuadro &p) override { geradores().q9.periodo = p; }
    void geraQuadros() override
    {
        Geradores &g = geradores();
        // The statements Quadro 9 runs take the Quadro 2 parameter of the window, as their own do.
        g.q5.TIPOQ2 = g.q51.TIPOQ2 = g.q6.TIPOQ2 = g.q7.TIPOQ2 = TIPOQ2;
        dataset::TabelaLinhas &a1 = tabela(QStringLiteral("cdsQ9A1"));
        dataset::TabelaLinhas &a2 = tabela(QStringLiteral("cdsQ9A2"));
        // Removes the filter set by the previous generation before GeraQuadroA fills a1, so the
        // rows are not hidden by it.
        a1.removeFiltro();
        etapa(QStringLiteral("receitas"));
        g.q9.GeraQuadroA(g, conexao(), a1);
        etapa(QStringLiteral("aplicações mínimas"));
        g.q9.GeraQuadroB(g, conexao(), tabela(QStringLiteral("cdsQ9B")));
        // The summary prints in two halves: rows up to 21 first, the rest beside them.
        a2.copiaDe(a1);
        a1.defineFiltro(QStringLiteral(" (SEQ  <= 21) "));
        a2.defineFiltro(QStringLiteral(" (SEQ  > 21) "));
        a1.defineOrdem(QStringLiteral("SEQ"));
        a2.defineOrdem(QStringLiteral("SEQ"));
    }
    int totalEtapas() const override { return 2; }
};

} // namespace

// Every statement that criaModulo knows, in the order they are listed.
QStringList ModuloQuadro::quadros()
{
    return {QStringLiteral("1"), QStringLiteral("2"),   QStringLiteral("3"), QStringLiteral("4"),
            QStringLiteral("5"), QStringLiteral("5.1"), QStringLiteral("6"), QStringLiteral("7"),
            QStringLiteral("8"), QStringLiteral("9")};
}

namespace {

// Factory keyed by the statement's number as text; an unknown number throws Erro.
std::unique_ptr<ModuloQuadro> criaModulo(const QString &quadro)
{
    if (quadro == QLatin1String("1"))
        return std::make_unique<ModuloQuadro1>();
    if (quadro == QLatin1String("2"))
        return std::make_unique<ModuloQuadro2>();
    if (quadro == QLatin1String("3"))
        return std::make_unique<ModuloQuadro3>();
    if (quadro == QLatin1String("4"))
        return std::make_unique<ModuloQuadro4>();
    if (quadro == QLatin1String("5"))
        return std::make_unique<ModuloQuadro5>();
    if (quadro == QLatin1String("5.1"))
        return std::make_unique<ModuloQuadro51>();
    if (quadro == QLatin1String("6"))
        return std::make_unique<ModuloQuadro6>();
    if (quadro == QLatin1String("7"))
        return std::make_unique<ModuloQuadro7>();
    if (quadro == QLatin1String("8"))
        return std::make_unique<ModuloQuadro8>();
    if (quadro == QLatin1String("9"))
        return std::make_unique<ModuloQuadro9>();
    throw Erro(QStringLiteral("Quadro desconhecido: %1").arg(quadro));
}

} // namespace

QStringList ModuloQuadro::nomesTabelas(const QString &quadro)
{
    QStringList nomes;
    // The module is built and thrown away only to read its table names, without abre, so no
    // connection is opened.
    for (const auto &[nome, tabela] : criaModulo(quadro)->tabelas())
        nomes << nome;
    return nomes;
}

std::unique_ptr<ModuloQuadro> ModuloQuadro::cria(const QString &quadro, std::shared_ptr<Rodada> rodada)
{
    // If abre throws, the unique_ptr destroys the module before the error leaves this function.
    auto modulo = criaModulo(quadro);
    modulo->abre(std::move(rodada));
    return modulo;
}

} // namespace lumedra::statements
