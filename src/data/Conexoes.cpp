#include "Conexoes.h"

#include "ArquivoIni.h"
#include "CaminhoSistema.h"
#include "Credenciais.h"
#include "Idioma.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>

namespace lumedra::data {

namespace {

const QString kVelk = QStringLiteral("VELK");

QString nomeUnico(const QString &prefixo)
{
    static QAtomicInt contador;
    return prefixo + QString::number(contador.fetchAndAddRelaxed(1) + 1);
}

// Why a database did not open: the known cause in Portuguese with the engine's words after it, or
// the engine's words alone.
QString motivoDoDriver(const QSqlError &erro, const QString &banco)
{
    const QString texto = TextoDoMotor(erro);
    const ErroTraduzido t = TraduzErroBanco(texto, {banco, {}, {}});
    if (t.frase.isEmpty())
        return QStringLiteral("Não foi possível abrir a base de dados %1.\nDetalhe: %2").arg(banco, texto);
    return t.frase + QStringLiteral("\nDetalhe: ") + texto;
}

// Without these keys the database is looked for under a made-up name (VELK2005.FDB) or folder:
// a VELK.INI that lacks them (an empty one, say) is named with them, so the user knows what to fill.
QString chavesAusentes()
{
    const ArquivoIni ini = IniSistema();
    if (!QFileInfo::exists(ini.caminho()))
        return QStringLiteral("O arquivo de configuração %1 não existe.")
            .arg(QDir::toNativeSeparators(ini.caminho()));
    const QString ausente = QStringLiteral("\x01");
    QStringList faltam;
    for (const QString &chave : {QStringLiteral("ano"), QStringLiteral("Caminho_Base_Dados")})
        if (ini.le(kVelk, chave, ausente) == ausente)
            faltam << chave;
    if (faltam.isEmpty())
        return {};
    return QStringLiteral("O arquivo de configuração %1 não tem %2 %3 na seção [VELK].")
        .arg(QDir::toNativeSeparators(ini.caminho()),
             faltam.size() == 1 ? QStringLiteral("a chave") : QStringLiteral("as chaves"),
             faltam.join(QStringLiteral(", ")));
}

// A local database path with ":" in it: on Windows a drive, here a server name to the client.
QString motivoCaminhoLocal(const QString &caminho)
{
    static const QRegularExpression unidade(QStringLiteral("^[A-Za-z]:"));
    const QString ini = QDir::toNativeSeparators(IniSistema().caminho());
    if (unidade.match(caminho).hasMatch())
        return QStringLiteral(
                   "O caminho da base de dados %1 é um caminho do Windows (unidade %2), que não "
                   "existe nesta máquina. Uma base num servidor Windows precisa do modo servidor: "
                   "preencha a chave Servidor na seção [VELK] de %3; para uma cópia local, escreva "
                   "em Caminho_Base_Dados a pasta desta máquina (por exemplo /dados/VELK_8/).")
            .arg(caminho, caminho.left(2), ini);
    return QStringLiteral(
               "O caminho da base de dados %1 contém \":\", que o cliente Firebird tomaria pelo nome de "
               "um servidor na rede. Use uma pasta sem \":\" no nome (Caminho_Base_Dados de %2).")
        .arg(caminho, ini);
}

// In server mode the usual mistakes of a VELK.INI are in the settings, not in the database: named
// here so that the user knows what to change, after the engine's own words.
QString causaProvavelServidor(const QSqlError &erro)
{
    const ArquivoIni ini = IniSistema();
    const QString servidor = ini.le(kVelk, QStringLiteral("Servidor")).trimmed();
    const QString caminho = ini.le(kVelk, QStringLiteral("Caminho_Base_Dados")).trimmed();
    const bool linux = ServidorLinux();
    static const QRegularExpression comPorta(QStringLiteral("^[^:/\\[\\]]+:[0-9]+$"));
    static const QRegularExpression unidade(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    QStringList causas;
    if (comPorta.match(servidor).hasMatch())
        causas << QStringLiteral("a porta do servidor se escreve com \"/\": Servidor=%1 em vez de %2.")
                      .arg(QString(servidor).replace(u':', u'/'), servidor);
    if (caminho.startsWith(u'/') && !linux)
        causas << QStringLiteral("Caminho_Base_Dados é um caminho de Linux, mas falta SO_Servidor=LINUX (sem "
                                 "ela as pastas são unidas com \"\\\", como num servidor Windows).");
    else if (unidade.match(caminho).hasMatch() && linux)
        causas << QStringLiteral("Caminho_Base_Dados (%1) é um caminho do Windows, mas o servidor é Linux "
                                 "(SO_Servidor=LINUX): escreva a pasta como o servidor a vê, por exemplo "
                                 "/dados/VELK_8/.")
                      .arg(caminho);
    else if (unidade.match(caminho).hasMatch() && erro.databaseText().contains(QLatin1String("I/O error")))
        causas << QStringLiteral(
                      "o servidor não achou %1; se ele é Linux, escreva em Caminho_Base_Dados a pasta "
                      "como ele a vê (por exemplo /dados/VELK_8/) e acrescente SO_Servidor=LINUX.")
                      .arg(caminho);
    if (causas.isEmpty())
        return {};
    return QStringLiteral("Causa provável, em %1: %2")
        .arg(QDir::toNativeSeparators(ini.caminho()), causas.join(QStringLiteral(" Também: ")));
}

// The suite joins the year's folder to Caminho_Base_Dados as it is: without its final separator the
// database is looked for in a folder of another name (/dados/VELK_8ARQ2021).
QString dicaBarraFinal()
{
    const ArquivoIni ini = IniSistema();
    const QString caminho = ini.le(kVelk, QStringLiteral("Caminho_Base_Dados")).trimmed();
    if (caminho.isEmpty() || caminho.endsWith(u'/') || caminho.endsWith(u'\\'))
        return {};
    const QString separador = caminho.contains(u'\\') ? QStringLiteral("\\") : QStringLiteral("/");
    return QStringLiteral("Caminho_Base_Dados=%1 em %2 não termina com \"%3\": a pasta do exercício é "
                          "unida a ele sem separador (%1ARQ%4); escreva Caminho_Base_Dados=%1%3.")
        .arg(caminho, QDir::toNativeSeparators(ini.caminho()), separador,
             ini.le(kVelk, QStringLiteral("Ano")));
}

QString motivoFalha(const QSqlError &erro, const QString &banco)
{
    QString motivo = motivoDoDriver(erro, banco);
    for (const QString &extra :
         {chavesAusentes(), dicaBarraFinal(), ModoServidor() ? causaProvavelServidor(erro) : QString()})
        if (!extra.isEmpty())
            motivo += u'\n' + extra;
    return motivo;
}

ParametrosConexao parametros(const QString &ano, const QString &codigoTeste, const QString &codigoBanco,
                             const QString &dllPadrao)
{
    ParametrosConexao p;
    p.ano = ano;
    p.arquivo = QStringLiteral("VELK") + ano + QStringLiteral(".FDB");
    p.codigoTeste = codigoTeste;
    p.banco = CaminhoBanco(codigoBanco, p.arquivo);
    p.bibliotecaCliente = IniSistema().le(kVelk, QStringLiteral("DLL"));
    if (p.bibliotecaCliente.isEmpty())
        p.bibliotecaCliente = dllPadrao;
    return p;
}

} // namespace

bool ProximaLinha(QSqlQuery &consulta, const QString &acao)
{
    if (consulta.next())
        return true;
    if (consulta.lastError().isValid())
        throw ErroDaConsulta(consulta, acao);
    return false;
}

ParametrosConexao ParametrosConexaoExercicio()
{
    const QString ano = IniSistema().le(kVelk, QStringLiteral("ano"), QStringLiteral("2005"));
    return parametros(ano, QStringLiteral("D"), QStringLiteral("B"), QStringLiteral("fbclient.dll"));
}

ParametrosConexao ParametrosConexaoAnterior()
{
    const QString texto = IniSistema().le(kVelk, QStringLiteral("ano"), QStringLiteral("2009"));
    bool ok = false;
    const int ano = texto.trimmed().toInt(&ok);
    if (!ok)
        throw Erro(QStringLiteral("A chave ano da seção [VELK] do VELK.INI não tem um ano válido: \"%1\".")
                       .arg(texto));
    return parametros(QString::number(ano - 1), QStringLiteral("DA"), QStringLiteral("BA"),
                      QStringLiteral("gds32.DLL"));
}

QString CaminhoBanco(const QString &codigo, const QString &arquivo)
{
    const QString caminho = CaminhoSistema(codigo) + arquivo;
    // A server reads its own path form; only a file opened here becomes a native path.
    if (ModoServidor())
        return caminho;
    const QString nativo = CaminhoNativo(caminho);
    // The client takes whatever comes before a ":" for a server to reach over the network: a local
    // installation never goes there ("C:\VELK_8\" would look for a machine named "C").
    if (nativo.contains(u':'))
        throw BaseNaoEncontrada(motivoCaminhoLocal(caminho));
    return nativo;
}

bool TestaBaseDados(const QString &arquivo, const QString &codigo, QString *motivo)
{
    QString k = codigo;
    const qsizetype d = k.indexOf(u'D');
    if (d >= 0)
        k[d] = u'B';
    QString banco;
    try {
        banco = CaminhoBanco(k, arquivo);
    } catch (const BaseNaoEncontrada &e) {
        if (motivo)
            *motivo = e.detalhe();
        return false;
    }
    const QString nome = nomeUnico(QStringLiteral("lumedra.TestaBaseDados."));
    bool aberta = false;
    {
        QSqlDatabase db = CriaConexao(nome, banco);
        aberta = db.open();
        if (!aberta && motivo)
            *motivo = motivoFalha(db.lastError(), banco);
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return aberta;
}

QSqlDatabase CriaConexao(const QString &nomeConexao, const QString &banco)
{
    if (QSqlDatabase::contains(nomeConexao))
        throw Erro(QStringLiteral("Já existe uma conexão de nome %1.").arg(nomeConexao));
    UsaCaracteresUtf8(); // the database's path, under any locale
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nomeConexao);
    if (!db.isValid()) {
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(nomeConexao);
        throw Erro(QStringLiteral("O driver Firebird do Qt (QIBASE) não está instalado."));
    }
    // The host stays empty: the driver then hands "server:path" (or a local path) to the client as is.
    db.setDatabaseName(banco);
    const Credenciais c = credenciaisBanco();
    db.setUserName(c.usuario);
    db.setPassword(c.senha);
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=WIN1252"));
    return db;
}

QSqlDatabase AbreConexao(const QString &nomeConexao, const QString &banco)
{
    QString motivo;
    QString texto;
    {
        QSqlDatabase db = CriaConexao(nomeConexao, banco);
        if (db.open())
            return db;
        motivo = motivoFalha(db.lastError(), banco);
        texto = TextoDoMotor(db.lastError());
    }
    QSqlDatabase::removeDatabase(nomeConexao);
    // Memory that runs out is no fault of the database: said as such, not as a database not found.
    const ErroTraduzido t = TraduzErroBanco(texto, {banco, {}, {}});
    if (t.causa == CausaBanco::Memoria)
        throw ErroBanco(texto, t);
    throw BaseNaoEncontrada(motivo);
}

QSqlDatabase AbreConexaoExercicio(const QString &nomeConexao)
{
    // Opening is the test: a failure gives the same message and reason TestaBaseDados would.
    return AbreConexao(nomeConexao, ParametrosConexaoExercicio().banco);
}

void FechaConexao(const QString &nomeConexao)
{
    {
        QSqlDatabase db = QSqlDatabase::database(nomeConexao, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(nomeConexao);
}

QSqlQuery ExecutaSql(const QSqlDatabase &db, const QString &sql, const QVariantList &parametros)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant &p : parametros)
            q.addBindValue(p);
        ok = q.exec();
    }
    if (!ok)
        throw ErroBanco::de(q.lastError(), {{}, sql, db});
    return q;
}

bool IdentificadorValido(const QString &nome)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    return re.match(nome).hasMatch();
}

} // namespace lumedra::data
