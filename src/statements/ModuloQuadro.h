#pragma once
// The non-visual part of a statement's report module: its own connection, its row tables and
// `imprime`, which checks that the journal reaches the period, sets the period values, empties
// the tables and runs the generators. The windows, the report preview and the command line all
// go through these modules.

#include "Execucao.h"
#include "Geradores.h"
#include "TabelaLinhas.h"

#include <QDate>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace lumedra::dataset {
class Gravacao;
}

namespace lumedra::statements {

class Rodada;

class ModuloQuadro
{
public:
    // The statements that have a module, in order: every N that `lumedra quadro` accepts.
    static QStringList quadros();
    // Opens the module's own connection to the current exercise's database (throws
    // data::BaseNaoEncontrada) and reads the entity code. Throws lumedra::Erro for an unknown statement.
    // With a run of several statements, the module works on the run's connection, inside its one
    // snapshot, with its journal in memory and its base statements.
    static std::unique_ptr<ModuloQuadro> cria(const QString &quadro, std::shared_ptr<Rodada> rodada = {});
    // The names of a statement's row tables, as tabelas() lists them, without opening anything.
    static QStringList nomesTabelas(const QString &quadro);

    virtual ~ModuloQuadro();
    ModuloQuadro(const ModuloQuadro &) = delete;
    ModuloQuadro &operator=(const ModuloQuadro &) = delete;

    QString quadro() const { return m_quadro; }

    // 0: R$ 1; any other value: R$ 1.000. Set before imprime.
    int grUnidIndex = 0;
    // The entity code, read from CADCLI when the module is created; it selects the signatures.
    QString VELK_EMPRESA;
    // The Quadro 2 parameter ("O" or "C") that the period window loads.
    QString TIPOQ2 = QStringLiteral("O");
    // The exercise year (CADCLI.MEXER) that the period window hands to the generators.
    QString AnoExercicio;
    // Shown while the generators run (the wait window); both may be empty.
    std::function<void()> aoIniciarGeracao;
    std::function<void()> aoTerminarGeracao;
    // Each step of the generation, between aoIniciarGeracao and aoTerminarGeracao: a text such as
    // "Quadro 9: Quadro 3", the step's number and the number of steps of this statement (the
    // module's own generator calls; a base statement computed inside one keeps that step's number).
    std::function<void(const QString &mensagem, int passo, int total)> aoProgredir;

    // Why imprime refused the last period.
    enum class Recusa
    {
        Nenhuma,
        ForaDoExercicio,  // the period does not begin and end in the database's exercise year
        DiarioVazio,      // the journal has no entry
        DiarioNaoAlcanca, // the journal's latest entry is in a month before the period's last
    };

    // False, changing nothing, when the period is refused (recusa() says why). The period must begin
    // and end in the exercise year, and the journal's latest entry must reach the period's last month (year
    // and month compared). Database errors pass through as data::ErroBanco under a sentence saying
    // what was being done.
    bool imprime(const QString &dataIniTexto, const QString &dataFimTexto, const QDate &dataIni,
                 const QDate &dataFim);

    // Only the period check of imprime (for a listing of the journal that follows the statements'
    // rules, the conference): false when refused, recusa() saying why.
    bool verificaSomentePeriodo(const QDate &dataIni, const QDate &dataFim);

    Recusa recusa() const { return m_recusa; }
    // The refusal's text, the same for the windows and the command line; empty when not refused.
    QString mensagemRecusa() const;
    // A period outside the exercise is told in a message box; a journal that does not reach the
    // period only in the status bar, as the user merely picked a period too far ahead.
    bool recusaEmCaixaDeMensagem() const { return m_recusa == Recusa::ForaDoExercicio; }
    // The year the period must end in: that of the database file (VELK.INI Ano), or CADCLI.MEXER
    // when the file's year is not a number.
    int anoDoExercicio() const;

    // Warnings about the entity register found when the module was created (several rows, an
    // exercise year other than the database file's, no row at all); the caller shows them.
    const QStringList &avisos() const { return m_avisos; }

    // Latest journal date found by the last check (null when the journal is empty).
    QDateTime ultimaDataDiario() const { return m_ultimaData; }
    // "Período: 01/04/2021  até  30/06/2021" after a print.
    QString periodo() const { return m_periodo; }
    QString unidade() const { return grUnidIndex != 0 ? QStringLiteral("R$ 1000") : QStringLiteral("R$ 1"); }

    // The statement's row tables, by the report's dataset names, in the order the report reads them.
    std::vector<std::pair<QString, dataset::TabelaLinhas *>> tabelas();
    // One of them by its name; an unknown name is an error.
    dataset::TabelaLinhas &tabela(const QString &nome);
    // Single values the report shows besides its tables.
    virtual QVariantMap valores() const { return {}; }
    // Captions the report sets after the generators (label name -> text as printed).
    virtual QMap<QString, QString> legendas() const { return {}; }
    // The single values as one row of a table named "valores", each written with its computation,
    // so that a value the report prints in a caption opens its composition as a table's figure
    // does. Null for a statement without such values; no part of tabelas() (nor of the JSON's
    // "tabelas").
    virtual dataset::TabelaLinhas *tabelaValores() { return nullptr; }

    QSqlDatabase conexao() const;

    // Base statements computed once per run and handed out as copies (true, the default), or
    // re-run at every use as the composite statements literally do (false). Same figures either way.
    void defineReutilizacao(bool reutiliza) { m_geradores.reutiliza = reutiliza; }
    // The run's journal read once into memory and the queries answered there (true), or every
    // query sent to the database as the statements give it (false: the literal way). Unset, the
    // statement's own choice (leDiarioNaMemoria); a run of several statements reads it once.
    void defineMemoria(bool memoria) { m_memoria = memoria; }
    // The last run's read and how many queries memory answered and how many went to the database.
    const diario::EstatisticaExecucao &estatisticaDiario() const { return m_estatisticaDiario; }
    // Printed on its own, whether the statement reads the journal into memory: a statement of a few
    // queries, each an index range of some accounts, does better on the database than reading the
    // whole journal. Same figures either way.
    virtual bool leDiarioNaMemoria() const { return true; }
    // The record of the last run: where each figure of the tables comes from (Composicao.h). Null
    // before the first print.
    std::shared_ptr<const dataset::Gravacao> gravacao() const { return m_gravacao; }
    // The unit's divisor of the last print (1 or 1000).
    int divisor() const { return m_divisor; }
    // Whether the last print's snapshot is still open (a run of several statements): journal lines
    // read now are those the figures summed.
    bool instantaneoAberto() const { return m_rodada != nullptr; }

    // How many base statements the last run computed and how many it copied.
    int basesCalculadas() const { return m_geradores.calculados; }
    int basesReaproveitadas() const { return m_geradores.reaproveitados; }

protected:
    ModuloQuadro(const QString &quadro, const QStringList &nomesTabelas);

    Geradores &geradores() { return m_geradores; }

    // Runs before the period values are set (Quadro 1 rebuilds the revenue-code key there).
    virtual void antesDoPeriodo() {}
    // Sets this statement's own period settings.
    virtual void definePeriodo(const PeriodoQuadro &p) = 0;
    virtual void geraQuadros() = 0;
    // Quadros 5.1 and 9 date the balances carried over by the exercise year of the register.
    virtual bool usaAnoDoCadastro() const { return false; }
    // How many times geraQuadros calls etapa.
    virtual int totalEtapas() const { return 1; }
    // Called by geraQuadros before each of its generator calls.
    void etapa(const QString &nome);

    // Quadro 5 shows the wait window and empties its tables before it sets the period values.
    bool periodoAposEsvaziar = false;
    // Quadro 1 shows the wait window before the journal check and takes it down when the period is
    // refused; the others show it only once the period is accepted.
    bool aguardeAntesDaVerificacao = false;

private:
    void abre(std::shared_ptr<Rodada> rodada);
    Recusa verificaPeriodo(const QDate &dataIni, const QDate &dataFim);
    void leCadastro(const QSqlDatabase &db);

    QString m_quadro;
    QString m_nomeConexao;
    std::shared_ptr<Rodada> m_rodada; // null: the module's own connection and run
    std::vector<std::pair<QString, std::unique_ptr<dataset::TabelaLinhas>>> m_tabelas;
    Geradores m_geradores;
    QDateTime m_ultimaData;
    Recusa m_recusa = Recusa::Nenhuma;
    QStringList m_avisos;
    bool m_cadastroVazio = false;
    QDate m_fimRecusado;
    QDate m_inicioForaDoExercicio; // set when it is the first day that lies outside
    QString m_periodo;
    std::optional<bool> m_memoria;
    diario::EstatisticaExecucao m_estatisticaDiario;
    int m_etapa = 0;
    std::shared_ptr<dataset::Gravacao> m_gravacao;
    int m_divisor = 1;
};

} // namespace lumedra::statements
