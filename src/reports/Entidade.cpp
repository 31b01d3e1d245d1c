// Loading the entity block of the statements' header.

#include "Entidade.h"

#include "Conexoes.h"

#include <QSqlQuery>
#include <QtGlobal>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace lumedra::reports {

namespace {

// The image readers report a damaged picture on their own, through Qt's messages and, for PNG, the
// library's own line on standard error ("libpng error: Read Error"); the caller says it once in its
// own words instead, so both are silenced while the logo is decoded.
QImage leImagemCalada(const QByteArray &bytes)
{
    const QtMessageHandler anterior =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
#ifdef Q_OS_UNIX
    std::fflush(stderr);
    const int erroPadrao = ::dup(STDERR_FILENO);
    const int nulo = ::open("/dev/null", O_WRONLY);
    if (erroPadrao >= 0 && nulo >= 0)
        ::dup2(nulo, STDERR_FILENO);
#endif
    QImage imagem = QImage::fromData(bytes);
#ifdef Q_OS_UNIX
    std::fflush(stderr);
    if (erroPadrao >= 0 && nulo >= 0)
        ::dup2(erroPadrao, STDERR_FILENO);
    if (nulo >= 0)
        ::close(nulo);
    if (erroPadrao >= 0)
        ::close(erroPadrao);
#endif
    qInstallMessageHandler(anterior);
    return imagem;
}

} // namespace

DadosEntidade CarregaEntidade(const QSqlDatabase &db, const QString &empresa)
{
    DadosEntidade d;
    const QString campos = QStringLiteral("select CLNT1, ENDERE, CGC, MEXER from CADCLI");
    bool achou = false;
    bool numero = false;
    const int codigo = empresa.trimmed().toInt(&numero);
    if (numero) {
        QSqlQuery q = data::ExecutaSql(db, campos + QStringLiteral(" where EMPRESA = ?"), {codigo});
        achou = data::ProximaLinha(q);
        if (achou) {
            d.CLNT1 = q.value(0).toString().trimmed();
            d.ENDERE = q.value(1).toString().trimmed();
            d.CGC = q.value(2).toString().trimmed();
            d.MEXER = q.value(3).toString().trimmed();
        }
    }
    if (!achou) {
        QSqlQuery q = data::ExecutaSql(db, campos);
        if (data::ProximaLinha(q)) {
            d.CLNT1 = q.value(0).toString().trimmed();
            d.ENDERE = q.value(1).toString().trimmed();
            d.CGC = q.value(2).toString().trimmed();
            d.MEXER = q.value(3).toString().trimmed();
        }
    }
    QByteArray bytes;
    try {
        QSqlQuery logo =
            data::ExecutaSql(db, QStringLiteral("select first 1 LOGO from LOGO where LOGO is not null"));
        if (data::ProximaLinha(logo, QStringLiteral("Erro ao ler o logotipo da entidade (LOGO)")))
            bytes = logo.value(0).toByteArray();
    } catch (const data::ErroBanco &e) {
        // A database without the logo's table (or column) is a database without a logo.
        if (e.causa() != data::CausaBanco::Estrutura)
            throw;
        d.avisoLogo =
            QStringLiteral("Aviso: os relatórios saem sem o logotipo da entidade: %1").arg(e.frase());
        return d;
    }
    if (bytes.isEmpty())
        return d;
    d.logo = leImagemCalada(bytes);
    if (d.logo.isNull())
        d.avisoLogo = QStringLiteral("Aviso: o logotipo da entidade (tabela LOGO) não é uma imagem "
                                     "legível; os relatórios saem sem o logotipo.");
    return d;
}

} // namespace lumedra::reports
