#include "MotivoFalha.h"

#include "ArquivoIni.h"
#include "Conexoes.h"

#include <QDir>
#include <QFileInfo>

namespace lumedra::shell {

QString MotivoBaseNaoEncontrada(const data::BaseNaoEncontrada &erro)
{
    // Without its VELK.INI the program looks for a database under made-up names: the file is the cause.
    const QFileInfo ini(data::IniSistema().caminho());
    if (!ini.isFile()) {
        // Named as the suite writes it, whatever spelling was looked for on this case-sensitive disk.
        const QString nome = ini.fileName().compare(QLatin1String("VELK.INI"), Qt::CaseInsensitive) == 0
                                 ? ini.dir().filePath(QStringLiteral("VELK.INI"))
                                 : ini.filePath();
        return QStringLiteral("Arquivo de configuração não encontrado: %1.")
            .arg(QDir::toNativeSeparators(nome));
    }
    return erro.detalhe().isEmpty() ? data::BaseNaoEncontrada::textoPadrao() : erro.detalhe();
}

} // namespace lumedra::shell
