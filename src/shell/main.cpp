// Entry point of the desktop program: the application's title and formats, the main data module
// (the database must open, or the program says so and ends), then the main window.

#include "ArquivoIni.h"
#include "ArquivoSaida.h"
#include "Conexoes.h"
#include "Icones.h"
#include "Idioma.h"
#include "Mensagens.h"
#include "MotivoFalha.h"
#include "TFrmPrincipalEnsino.h"
#include "Tdm.h"
#include "Teclado.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QScreen>

#include <memory>

using namespace lumedra;

int main(int argc, char *argv[])
{
    // Before any thread starts: a session that ends (SIGTERM) or Ctrl+C ends the program, which the
    // database client's own handlers would otherwise swallow.
    data::PreparaInterrupcao();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumedra2021"));
    QApplication::setApplicationVersion(QStringLiteral(LUMEDRA_VERSAO));
    // No display name: the platform would append it to every caption ("QUADRO 1 — Módulo Ensino…");
    // the application's title is the caption of the error boxes.
    QApplication::setWindowIcon(shell::IconePrograma());
    // Brazilian formats, and Qt's own dialogs, buttons and --help in Portuguese.
    data::DefineIdiomaBrasileiro();
    controls::PreparaTeclado(app);

    // The suite's main module hands the user over on the command line.
    QCommandLineParser parser;
    parser.setApplicationDescription(controls::TituloAplicacao());
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption usuario(QStringLiteral("usuario"), QStringLiteral("Nome do usuário."),
                                     QStringLiteral("NOME"));
    const QCommandLineOption login(QStringLiteral("login"), QStringLiteral("Login do usuário."),
                                   QStringLiteral("LOGIN"));
    const QCommandLineOption codigo(QStringLiteral("codigo"), QStringLiteral("Código do usuário."),
                                    QStringLiteral("CODIGO"));
    const QCommandLineOption banco(QStringLiteral("banco"),
                                   QStringLiteral("Número do banco de dados da entidade."),
                                   QStringLiteral("N"));
    const QCommandLineOption ini(QStringLiteral("ini"),
                                 QStringLiteral("VELK.INI de outra instalação (arquivo ou diretório)."),
                                 QStringLiteral("CAMINHO"));
    parser.addOptions({usuario, login, codigo, banco, ini});
    parser.process(app);

    if (parser.isSet(ini)) {
        QString erro;
        if (!data::DefineInstalacao(parser.value(ini), erro)) {
            controls::MostraErro(nullptr, controls::TituloAplicacao(), erro);
            return 2;
        }
    }

    std::unique_ptr<data::Tdm> tdm;
    try {
        tdm = std::make_unique<data::Tdm>(data::ValoresUsuario{parser.value(codigo), parser.value(login),
                                                               parser.value(usuario), parser.value(banco)});
    } catch (const data::BaseNaoEncontrada &e) {
        // The cause on the first line (VELK.INI missing, the database in use by another program),
        // then what it means for the user.
        controls::MostraErro(nullptr, data::BaseNaoEncontrada::titulo(), shell::MotivoBaseNaoEncontrada(e),
                             QStringLiteral("O Sistema será finalizado."));
        return 4;
    } catch (const Erro &e) {
        controls::MostraErro(nullptr, controls::TituloAplicacao(), e.mensagem());
        return 1;
    }

    int status = 0;
    {
        shell::TFrmPrincipalEnsino principal(*tdm);
        // Without a window manager "maximised" means nothing; the screen's size does the same.
        if (const QScreen *tela = QGuiApplication::primaryScreen())
            principal.resize(tela->availableGeometry().size());
        principal.showMaximized();
        status = QApplication::exec();
    }
    return status;
}
