/*
 * Maps the suite's path codes to directory texts built from the [VELK] keys of the system INI, in
 * one of two modes chosen by whether Servidor is set. Local mode anchors a relative base at the
 * INI's folder and returns texts ending in "\". Server mode prefixes the "B" codes with "server:"
 * and joins them with the server's separator, while the "D" codes use Diretorio_Servidor. Codes
 * that name working folders create them through garante before returning. CaminhoNativo turns a
 * returned local text into a path this platform opens.
 */
#include "CaminhoSistema.h"

#include "ArquivoIni.h"
#include "Erro.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace lumedra::data {

namespace {

const QString kVelk = QStringLiteral("VELK");

// The installation root is everything up to the suite's "VELK_8" folder, whatever case it was typed in.
QString cortaVelk8(const QString &caminho)
{
    const QString marca = QStringLiteral("VELK_8");
    // Example: "C:\velk_8\dados\" finds the marker at 3 and gives "C:\VELK_8": the marker comes
    // back upper-cased and whatever follows it is dropped. Without the marker the path is returned
    // whole.
    const qsizetype i = caminho.indexOf(marca, 0, Qt::CaseInsensitive);
    if (i < 0)
        return caminho;
    return caminho.left(i) + marca;
}

QString barraFinal(const QString &caminho)
{
    return caminho.endsWith(u'\\') ? caminho : caminho + u'\\';
}

void garante(const QString &diretorio)
{
    const QString nativo = CaminhoNativo(diretorio);
    // Checking existence first means an existing folder never fails. mkpath also creates any
    // missing parents.
    if (QDir(nativo).exists() || QDir().mkpath(nativo))
        return;
    throw Erro(QStringLiteral("Não é possível criar o diretório: ") + diretorio);
}

// Year of DA/BA codes: the digits after the two letters say how many years back (none: one).
QString anoAnterior(const QString &ano, const QString &codigo)
{
    const QString digitos = codigo.mid(2);
    // At most nine digits, so toInt cannot overflow an int. Example: Ano "2021" with "DA2" gives
    // 2019, with "BA" gives 2020, and "DAX" throws.
    static const QRegularExpression soDigitos(QStringLiteral("^[0-9]{1,9}$"));
    int recuo = 1;
    if (!digitos.isEmpty()) {
        if (!soDigitos.match(digitos).hasMatch())
            throw Erro(QStringLiteral("Código de caminho inválido: \"%1\".").arg(codigo));
        recuo = digitos.toInt();
    }
    bool ok = false;
    const int a = ano.trimmed().toInt(&ok);
    if (!ok)
        throw Erro(QStringLiteral("A chave Ano da seção [VELK] do VELK.INI não tem um ano válido: \"%1\".")
                       .arg(ano));
    return QString::number(a - recuo);
}

// A path that names its root ("/x", "\\x", "C:..."); anything else hangs from some current directory.
bool absoluto(const QString &caminho)
{
    static const QRegularExpression unidade(QStringLiteral("^[A-Za-z]:"));
    // "C:" without a slash and "\\server" both count as absolute here.
    return caminho.startsWith(u'/') || caminho.startsWith(u'\\') || unidade.match(caminho).hasMatch();
}

} // namespace

QString CaminhoNativo(const QString &caminhoSuite)
{
    QString c = caminhoSuite;
    // The separators are converted before case resolution, so each part of the path is matched on
    // its own.
    c.replace(u'\\', u'/');
    // The suite's paths come from Windows, where case does not matter.
    return ResolveMaiusculas(c);
}

bool ModoServidor()
{
    // A Servidor of spaces alone counts as unset, which is the same test CaminhoSistema uses to
    // choose local mode.
    return !IniSistema().le(kVelk, QStringLiteral("Servidor")).trimmed().isEmpty();
}

bool ServidorLinux()
{
    return IniSistema()
               .le(kVelk, QStringLiteral("SO_Servidor"))
               .trimmed()
               .compare(u"LINUX", Qt::CaseInsensitive) == 0;
}

QString CaminhoSistema(const QString &codigoInformado)
{
    const ArquivoIni ini = IniSistema();
    // Codes are matched in any letter case.
    const QString codigo = codigoInformado.toUpper();
    const QString A = ini.le(kVelk, QStringLiteral("Ano"));
    const QString S = ini.le(kVelk, QStringLiteral("Servidor"));
    QString C = ini.le(kVelk, QStringLiteral("Caminho_Base_Dados"));
    const QString arq = QStringLiteral("ARQ");

    if (S.trimmed().isEmpty()) {
        // In local mode a relative (or empty) base hangs from the VELK.INI's own folder, never from
        // whatever directory the program happened to be started in.
        if (!absoluto(C))
            C = QFileInfo(ini.caminho()).absolutePath() + u'/' + C;
        const QString C8 = cortaVelk8(C);
        // Example: C "/dados/VELK_8/" and Ano "2021" give "/dados/VELK_8/ARQ2021\". The separators
        // are mixed until CaminhoNativo converts them.
        const QString base = C + arq + A + u'\\';
        if (codigo == u"B" || codigo == u"D" || codigo == u"BK")
            return base;
        // This test comes after the exact "B", "D" and "BK" tests, and any other text starting
        // with BA or DA reaches anoAnterior, which throws when the rest is not digits.
        if (codigo.startsWith(u"BA") || codigo.startsWith(u"DA"))
            return C + arq + anoAnterior(A, codigo) + u'\\';
        if (codigo == u"AP")
            return C;
        // RTM hangs from the base itself, while the other working folders hang from the year's
        // folder.
        QString garantido;
        if (codigo == u"BKAD" || codigo == u"BKAB")
            garantido = base + QStringLiteral("BCK\\");
        else if (codigo == u"TPB" || codigo == u"TPD")
            garantido = base + QStringLiteral("TEMP\\");
        else if (codigo == u"DE")
            garantido = base + QStringLiteral("EXPORTA\\");
        else if (codigo == u"DI")
            garantido = base + QStringLiteral("IMPORTA\\");
        else if (codigo == u"RTM")
            garantido = C + QStringLiteral("RTM\\");
        if (!garantido.isEmpty()) {
            garante(garantido);
            return garantido;
        }
        if (codigo == u"EXE")
            return barraFinal(C8);
        // Every code not matched above, unknown ones included, falls through to TABDEF under the
        // VELK_8 root. Example: "/dados/VELK_8" gives "/dados/VELK_8\TABDEF\".
        return C8.endsWith(u'\\') ? C8 + QStringLiteral("TABDEF\\") : C8 + QStringLiteral("\\TABDEF\\");
    }

    const QString C8 = cortaVelk8(C);
    // Server mode: the "B" codes are seen by the server (its separator), the "D" codes by this workstation.
    const QString ST = ini.le(kVelk, QStringLiteral("ServidorTABDEF"), S);
    const QString D = ini.le(kVelk, QStringLiteral("Diretorio_Servidor"));
    const QString CT = ini.le(kVelk, QStringLiteral("Caminho_Base_Dados_TABDEF"), C8);
    QString DT = ini.le(kVelk, QStringLiteral("Diretorio_Servidor_TABDEF"));
    if (DT.trimmed().isEmpty())
        DT = D;
    const QString D8 = cortaVelk8(D);
    const QString DT8 = cortaVelk8(DT);
    // sep is used only in server-side texts; texts for this workstation always use "\".
    const QString sep = ServidorLinux() ? QStringLiteral("/") : QStringLiteral("\\");
    const QString dirAno = D + arq + A + u'\\';

    if (codigo == u"D")
        return dirAno;
    if (codigo == u"B")
        return S + u':' + C + arq + A + sep;
    if (codigo.startsWith(u"DA"))
        return D + arq + anoAnterior(A, codigo) + u'\\';
    if (codigo.startsWith(u"BA"))
        return S + u':' + C + arq + anoAnterior(A, codigo) + sep;
    if (codigo == u"TD")
        return DT8.endsWith(u'\\') ? DT8 + QStringLiteral("TABDEF\\") : DT8 + QStringLiteral("\\TABDEF\\");
    if (codigo == u"TB") {
        // Example: ST "srv" and CT "/dados/VELK_8" on Linux give "srv:/dados/VELK_8/TABDEF/".
        const QString X = ST + u':' + CT;
        return X.endsWith(u'\\') ? X + QStringLiteral("TABDEF") + sep
                                 : X + sep + QStringLiteral("TABDEF") + sep;
    }
    if (codigo == u"BK")
        return C + arq + A + sep;
    if (codigo == u"BKAD") {
        garante(dirAno + QStringLiteral("BCK\\"));
        return dirAno + QStringLiteral("BCK\\");
    }
    if (codigo == u"BKAB") {
        // The folder is created through this workstation's view under D, while the returned text
        // is the server's view built from C.
        garante(dirAno + QStringLiteral("BCK\\"));
        return C + arq + A + sep + QStringLiteral("BCK") + sep;
    }
    if (codigo == u"AP")
        return D;
    if (codigo == u"TPD") {
        garante(dirAno + QStringLiteral("TEMP\\"));
        return dirAno + QStringLiteral("TEMP\\");
    }
    if (codigo == u"TPB") {
        garante(dirAno + QStringLiteral("TEMP\\"));
        return C + arq + A + sep + QStringLiteral("TEMP") + sep;
    }
    if (codigo == u"DE" || codigo == u"DI") {
        const QString r =
            dirAno + (codigo == u"DE" ? QStringLiteral("EXPORTA\\") : QStringLiteral("IMPORTA\\"));
        garante(r);
        return r;
    }
    if (codigo == u"RTM") {
        garante(D + QStringLiteral("RTM\\"));
        return D + QStringLiteral("RTM\\");
    }
    if (codigo == u"EXE")
        return barraFinal(D8);
    // In server mode an unknown code yields an empty text, whereas local mode returns the TABDEF
    // folder.
    return {};
}

} // namespace lumedra::data
