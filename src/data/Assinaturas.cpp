// The signature lookup a report runs before its first page.

#include "Assinaturas.h"

#include "CaminhoSistema.h"
#include "Conexoes.h"
#include "ControlesBidi.h"
#include "DocumentosXml.h"
#include "Erro.h"
#include "funcoes.h"

using namespace Qt::StringLiterals;

namespace lumedra::data {

QString NomeDocumentoAssinatura()
{
    return u"ASSINATURA_RELATORIO_ENSINO.XML"_s;
}

QString CaminhoDocumentoAssinatura()
{
    return CaminhoSistema(u"D"_s) + NomeDocumentoAssinatura();
}

QString TextoPerguntaAssinatura(const QString &codigo)
{
    return u"Relatório sem Assinatura definida para a Entidade: \"%1\" \n"
           "Deseja definir as assinaturas agora?\n\n"
           "Obs.: Caso escolha \"NÃO\" o relatório será apresentado sem as assinaturas."_s.arg(codigo);
}

namespace {

// The entity code without leading zeros ("0001" -> "1"), as the lookup and its question name it.
QString codigoEntidade(const QString &codEmp)
{
    bool ok = false;
    const int numero = funcoes::CompletaZeros(codEmp.trimmed(), 4).toInt(&ok);
    return ok ? QString::number(numero) : codEmp.trimmed();
}

// The texts as they print: without the controls that would reorder them on the page.
void semControlesBidi(dataset::TabelaLinhas &cds)
{
    cds.removeFiltro();
    for (bool ok = cds.primeiro(); ok; ok = cds.proximo()) {
        bool mudou = false;
        for (const dataset::DefinicaoCampo &c : cds.campos()) {
            if (c.tipo != dataset::TipoCampo::Texto && c.tipo != dataset::TipoCampo::Memo)
                continue;
            const QString texto = cds.texto(c.nome);
            const QString limpo = dataset::SemControlesBidi(texto);
            if (limpo != texto) {
                cds.defineValor(c.nome, limpo);
                mudou = true;
            }
        }
        if (mudou)
            cds.grava();
    }
    cds.primeiro(); // where the load leaves the cursor
}

} // namespace

QString MotivoRecusaAssinatura(const dataset::TabelaLinhas &tabela)
{
    if (tabela.indiceCampo(u"COD_EMPRESA"_s) < 0)
        return u"não é um documento de assinaturas (falta o campo COD_EMPRESA)"_s;
    dataset::TabelaLinhas linhas = tabela;
    linhas.removeFiltro();
    for (bool ok = linhas.primeiro(); ok; ok = linhas.proximo()) {
        bool numero = false;
        linhas.texto(u"COD_EMPRESA"_s).trimmed().toInt(&numero);
        if (numero)
            return {};
    }
    return u"nenhuma linha indica uma entidade (COD_EMPRESA)"_s;
}

bool VerificaAssinatura(const QSqlDatabase &db, const QString &codEmp, dataset::TabelaLinhas &cdsAssinatura,
                        const InteracaoAssinatura &interacao, const QString &caminhoDocumento)
{
    const QString caminho = caminhoDocumento.isEmpty() ? CaminhoDocumentoAssinatura() : caminhoDocumento;
    if (!XML_DB_EXISTE(db, caminho, {}, MotivoRecusaAssinatura) && !cdsAssinatura.temCampos()) {
        dataset::DefineCamposAssinatura(cdsAssinatura);
        SAVE_XML_DB(db, cdsAssinatura, caminho); // empty: stores nothing until a record is confirmed
    }
    // Every lookup reads the document again, so what the configuration saved is always seen.
    try {
        LOAD_XML_DB(db, cdsAssinatura, caminho, interacao.aviso, MotivoRecusaAssinatura);
    } catch (const ErroBanco &) {
        throw;
    } catch (const Erro &e) {
        // One damaged document must not stop every statement: they print without signatures.
        if (interacao.aviso)
            interacao.aviso(u"Relatório sem assinaturas: o documento de assinaturas %1 (XMLFORFILES) da "
                            "Entidade \"%2\" não pôde ser lido: %3"_s.arg(
                                NomeDocumentoAssinatura(), codigoEntidade(codEmp), e.mensagem()));
        return false;
    }
    if (codEmp.trimmed().isEmpty() || !cdsAssinatura.temCampos())
        return false;
    semControlesBidi(cdsAssinatura);

    bool ok = false;
    const int numero = funcoes::CompletaZeros(codEmp.trimmed(), 4).toInt(&ok);
    if (!ok)
        throw Erro(u"Código de entidade inválido para as assinaturas: \"%1\"."_s.arg(codEmp));
    const QString codigo = QString::number(numero);
    // The code is a plain number here, so it cannot change what the filter selects.
    cdsAssinatura.defineFiltro(u" COD_EMPRESA = '%1'"_s.arg(codigo));
    if (cdsAssinatura.quantidade() > 0)
        return true;

    const bool sim =
        interacao.pergunta && interacao.pergunta(u"Definir Assinaturas?"_s, TextoPerguntaAssinatura(codigo));
    if (sim) {
        if (interacao.defineAssinaturas)
            interacao.defineAssinaturas();
        return false;
    }
    return true;
}

} // namespace lumedra::data
