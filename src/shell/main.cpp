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

namespace {

struct OpcoesPrograma
{
    QCommandLineOption usuario{QStringLiteral("usuario"), QStringLiteral("Nome do usuário."),
                               QStringLiteral("NOME")};
    QCommandLineOption login{QStringLiteral("login"), QStringLiteral("Login do usuário."),
                             QStringLiteral("LOGIN")};
    QCommandLineOption codigo{QStringLiteral("codigo"), QStringLiteral("Código do usuário."),
                              QStringLiteral("CODIGO")};
    QCommandLineOption banco{QStringLiteral("banco"), QStringLiteral("Número do banco de dados da entidade."),
                             QStringLiteral("N")};
    QCommandLineOption ini{QStringLiteral("ini"),
                           QStringLiteral("VELK.INI de outra instalação (arquivo ou diretório)."),
                           QStringLiteral("CAMINHO")};

    // The suite's main module hands the user over on the command line.
    void prepara(QCommandLineParser &parser) const
    {
        parser.setApplicationDescription(controls::TituloAplicacao());
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOptions({usuario, login, codigo, banco, ini});
    }
};

void nomeiaPrograma()
{
    QCoreApplication::setApplicationName(QStringLiteral("Lumedra2021"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LUMEDRA_VERSAO));
}

// --help and --version print a text and end: answered before any window, so that they work where
// there is no display (a terminal over SSH, a packaging script).
bool pedeSoTexto(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--")
            break;
        if (a == "-h" || a == "--help" || a == "-?" || a == "--help-all" || a == "-v" || a == "--version")
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    // Before any thread starts: a session that ends (SIGTERM) or Ctrl+C ends the program, which the
    // database client's own handlers would otherwise swallow.
    data::PreparaInterrupcao();
    const OpcoesPrograma opcoes;
    if (pedeSoTexto(argc, argv)) {
        QCoreApplication app(argc, argv);
        nomeiaPrograma();
        data::DefineIdiomaBrasileiro();
        QCommandLineParser parser;
        opcoes.prepara(parser);
        parser.process(app); // prints the text and ends the program
        return 0;
    }
    QApplication app(argc, argv);
    nomeiaPrograma();
    // No display name: the platform would append it to every caption ("QUADRO 1 — Módulo Ensino…");
    // the application's title is the caption of the error boxes.
    QApplication::setWindowIcon(shell::IconePrograma());
    // Brazilian formats, and Qt's own dialogs, buttons and --help in Portuguese.
    data::DefineIdiomaBrasileiro();
    controls::PreparaTeclado(app);

    QCommandLineParser parser;
    opcoes.prepara(parser);
    parser.process(app);

    if (parser.isSet(opcoes.ini)) {
        QString erro;
        if (!data::DefineInstalacao(parser.value(opcoes.ini), erro)) {
            controls::MostraErro(nullptr, controls::TituloAplicacao(), erro);
            return 2;
        }
    }

    std::unique_ptr<data::Tdm> tdm;
    try {
        tdm = std::make_unique<data::Tdm>(
            data::ValoresUsuario{parser.value(opcoes.codigo), parser.value(opcoes.login),
                                 parser.value(opcoes.usuario), parser.value(opcoes.banco)});
    } catch (const data::BaseNaoEncontrada &e) {
        // The cause on the first line (VELK.INI missing, the database in use by another program),
        // then what it means for the user, and under both the engine's own words.
        const controls::TextoSeparado motivo = controls::SeparaDetalhe(shell::MotivoBaseNaoEncontrada(e));
        controls::MostraErro(nullptr, data::BaseNaoEncontrada::titulo(),
                             motivo.frase + QStringLiteral("\nO Sistema será finalizado."), motivo.detalhe);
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
