// The bank account completion: the register DESCON walked in the order of its codes, one bound
// update of the journal per row, inside one transaction together with the journal lock's clearing
// and restoring; a row another connection holds is waited for a bounded time.

#include "ContasBancarias.h"

#include "ArquivoSaida.h"
#include "Conexoes.h"
#include "Erro.h"
#include "TransacaoComEspera.h"
#include "funcoes.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <limits>
#include <utility>

using namespace Qt::StringLiterals;

namespace lumedra::tools {

namespace {

// A deadlock or an update conflict: a completion that ran at the same time changed the rows this
// one waited for, so this transaction's snapshot is stale and the whole completion starts again on
// a fresh one.
bool ehConflito(const data::ErroBanco &erro)
{
    return erro.conflitoDeAtualizacao();
}

// An empty number or digit is compared as the empty text: a null QString would be bound as NULL,
// which matches nothing.
QString comoTexto(const QString &valor)
{
    return valor.isNull() ? u""_s : valor;
}

struct LinhaDescon
{
    QString conta;
    ContaXml xml;
};

// The register rows that can complete a line, in the order of their codes. A row without an account
// code has nothing to give: it would write an empty code.
std::vector<LinhaDescon> leRegistro(const QSqlDatabase &db)
{
    std::vector<LinhaDescon> registro;
    QSqlQuery q = data::ExecutaSql(db, u"SELECT CONTA, CONTA_XML, DV_CONTA_XML FROM DESCON ORDER BY CONTA"_s);
    while (data::ProximaLinha(q)) {
        const QString conta = q.value(0).toString();
        if (!conta.trimmed().isEmpty())
            registro.push_back({conta, ContaXMLDescon(conta, q.value(1).toString(), q.value(2).toString())});
    }
    return registro;
}

// A text as the database's "=" compares it: trailing blanks do not count.
QString semBrancosFinais(const QString &texto)
{
    qsizetype fim = texto.size();
    while (fim > 0 && texto.at(fim - 1) == u' ')
        --fim;
    return texto.left(fim);
}

// One statement of the completion; a row another connection holds past the wait is said with its table.
int executa(data::TransacaoComEspera &t, const QString &tabela, const QString &sql,
            const QStringList &parametros, int espera)
{
    try {
        return t.executa(sql, parametros);
    } catch (const data::EsperaEsgotada &) {
        throw Erro(
            u"A tabela %1 está bloqueada por outra conexão (uma alteração ainda não confirmada em outra "
            "estação ou programa); o acerto das contas bancárias esperou %2 s e desistiu, sem alterar nada. "
            "Tente de novo quando a outra operação terminar."_s.arg(tabela)
                .arg(espera));
    }
}

// The journal lock is kept in BKP_TRAVADIARIO, as the suite's other modules expect to find it there.
int completa(const QSqlDatabase &db, int espera, const std::function<void(int)> &aoConfirmar)
{
    // The register is read first, on its own: only the writes below wait for other connections.
    const std::vector<LinhaDescon> registro = leRegistro(db);

    data::TransacaoComEspera t(db, espera);
    const QString empresas = u"TABEMPRESA"_s;
    executa(t, empresas, u"UPDATE TABEMPRESA SET BKP_TRAVADIARIO = TRAVADIARIO"_s, {}, espera);
    executa(t, empresas, u"UPDATE TABEMPRESA SET TRAVADIARIO = NULL"_s, {}, espera);

    int completadas = 0;
    for (const LinhaDescon &r : registro)
        completadas += executa(t, u"CONDIA_TCE"_s,
                               u"UPDATE CONDIA_TCE SET CONTA = ? WHERE CONTA_XML = ? AND DVCONTA_XML = ? "
                               "AND CONTA IS NULL"_s,
                               {r.conta, comoTexto(r.xml.numero), comoTexto(r.xml.digito)}, espera);

    executa(t, empresas, u"UPDATE TABEMPRESA SET TRAVADIARIO = BKP_TRAVADIARIO"_s, {}, espera);
    // A signal during the commit waits for it; after it, the completion is done whatever comes.
    const data::TravaInterrupcao trava;
    t.confirma();
    if (aoConfirmar)
        aoConfirmar(completadas);
    return completadas;
}

} // namespace

int ContaLinhasSemContaBancaria(const QSqlDatabase &db)
{
    // The lines the completion would fill: the journal's candidates grouped by their imported number
    // and digit (one pass over the journal), kept when a register row gives that pair. A line whose
    // digit is null never matches the completion's "=", so it is not counted either.
    QSet<std::pair<QString, QString>> chaves;
    for (const LinhaDescon &r : leRegistro(db))
        chaves.insert({semBrancosFinais(comoTexto(r.xml.numero)), semBrancosFinais(comoTexto(r.xml.digito))});
    if (chaves.isEmpty())
        return 0;
    QSqlQuery q = data::ExecutaSql(
        db, u"SELECT P.CONTA_XML, P.DVCONTA_XML, COUNT(*) FROM CONDIA_TCE P LEFT JOIN TABEMPRESA E ON "
            "E.EMPRESA = P.UG WHERE (NOT P.CONTA_XML IS NULL) AND (NOT P.DVCONTA_XML IS NULL) AND "
            "(P.CONTA IS NULL) AND COALESCE(E.INCORPORADO,'N') = 'N' GROUP BY 1, 2"_s);
    qint64 linhas = 0;
    while (data::ProximaLinha(q)) {
        if (chaves.contains(
                {semBrancosFinais(q.value(0).toString()), semBrancosFinais(q.value(1).toString())}))
            linhas += q.value(2).toLongLong();
    }
    return int(qMin<qint64>(linhas, std::numeric_limits<int>::max()));
}

ContaXml ContaXMLDescon(const QString &conta, const QString &contaXml, const QString &dvContaXml)
{
    ContaXml r;
    if (conta.trimmed().isEmpty())
        return r;
    if (!contaXml.trimmed().isEmpty()) {
        r.numero = contaXml;
        if (!dvContaXml.trimmed().isEmpty())
            r.digito = dvContaXml;
        return r;
    }
    // The code itself is number and check digit ("12.345-6"); taken as it is, trailing blank included.
    r.numero = funcoes::SoNumeros(conta.chopped(1));
    const QString ultimo = funcoes::UltimoCaractere(conta);
    if (!ultimo.trimmed().isEmpty())
        r.digito = ultimo;
    return r;
}

int ACERTA_CONTAS_BANCARIA(const QSqlDatabase &db, int esperaSegundos,
                           const std::function<void(int)> &aoConfirmar)
{
    // A second try is needed only when another completion committed while this one waited for it;
    // the fresh snapshot then finds those lines done. More tries than that means something else.
    constexpr int Tentativas = 3;
    for (int tentativa = 1;; ++tentativa) {
        try {
            return completa(db, esperaSegundos, aoConfirmar);
        } catch (const data::ErroBanco &e) {
            if (!ehConflito(e) || tentativa == Tentativas)
                throw e.comAcao(u"Erro no acerto das contas bancárias do diário"_s);
        } catch (const Erro &e) {
            throw Erro(u"Erro no acerto das contas bancárias do diário: %1"_s.arg(e.mensagem()));
        }
    }
}

} // namespace lumedra::tools
