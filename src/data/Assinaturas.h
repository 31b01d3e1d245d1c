#pragma once
// The signatures under every statement: the entity's record (left, centre, right) looked up in the
// signature document when a report starts printing. The question asked when an entity has no record
// goes through callbacks, so the windows ask it in a box and the command line answers it alone.

#include "TabelaLinhas.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace lumedra::data {

// "ASSINATURA_RELATORIO_ENSINO.XML", the document kept in the directory of the path code "D".
QString NomeDocumentoAssinatura();
// CaminhoSistema("D") + NomeDocumentoAssinatura(): where the store looks for an old file of it.
QString CaminhoDocumentoAssinatura();

// Why a leftover file's table is not a signature document (see ValidaDocumento): it needs the
// entity field COD_EMPRESA and at least one row naming an entity by its number. Empty: it is one.
QString MotivoRecusaAssinatura(const dataset::TabelaLinhas &tabela);

// What the lookup may ask when the entity has no record.
struct InteracaoAssinatura
{
    // Asks "Definir Assinaturas?" with the given text; true for Yes. Unset: the answer is No.
    std::function<bool(const QString &titulo, const QString &texto)> pergunta;
    // Yes: opens the signature configuration (the report then prints without signatures).
    std::function<void()> defineAssinaturas;
    // The stored signature document cannot be read (damaged, another format): the report prints
    // without signatures and the text, naming the document and the entity, is shown. Also a leftover
    // file of the document that was not imported (not a regular file, too large, a read-only
    // database: then its signatures print). Unset: ignored.
    std::function<void(const QString &texto)> aviso;
};

// The question's text for an entity code as the lookup normalises it ("1" for "0001").
QString TextoPerguntaAssinatura(const QString &codigo);

// Loads the signature document into cdsAssinatura (defining its sixteen fields when the document is
// not stored yet) and filters it on the entity (" COD_EMPRESA = '1'"). True when the report may print
// the signatures of the filtered table: it has a row, or the user declined to define them (then it is
// empty and nothing prints). False for a blank code and after the user chose to define them.
// A damaged document gives False and interacao.aviso. The document path defaults to
// CaminhoDocumentoAssinatura(). Throws lumedra::Erro for a code that is not a number and for
// database errors.
bool VerificaAssinatura(const QSqlDatabase &db, const QString &codEmp, dataset::TabelaLinhas &cdsAssinatura,
                        const InteracaoAssinatura &interacao = {}, const QString &caminhoDocumento = {});

} // namespace lumedra::data
