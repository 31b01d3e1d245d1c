#pragma once
// The desktop program's message boxes in one place (main window, statement windows, tools,
// signature configuration): information, warning, error and the Yes/No question.
// A test (or any caller without a display) can install an interceptor that receives each message
// and answers it, so no modal box ever waits for a user who is not there.

#include <QString>

#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

namespace lumedra::controls {

// "Módulo Ensino (Plano de Contas Audesp)": the application's title, and the caption of the boxes
// that show an error's text.
QString TituloAplicacao();
// Numbers and dates written the Brazilian way (1.234,56 and dd/mm/yyyy) whatever the machine's
// locale; set once at start.
void DefineFormatosBrasileiros();

struct Mensagem
{
    enum Tipo
    {
        Informacao,
        Aviso,
        Erro,
        Pergunta
    };
    Tipo tipo;
    QString titulo;
    QString texto;
    // What lies under the sentence: the reason as the program or the database engine gave it.
    QString detalhe = {};
};

// An error's text as the core writes it: the program's sentence, then "\nDetalhe: " and the words
// of whoever failed below it (the database engine's, often in English).
struct TextoSeparado
{
    QString frase;
    QString detalhe;
};
TextoSeparado SeparaDetalhe(const QString &texto);

// Receives every message instead of a box; for a question, true is Yes. Unset: real boxes.
using Interceptador = std::function<bool(const Mensagem &)>;
void DefineInterceptador(Interceptador interceptador);

// The box a message is shown in, not shown yet: its buttons read in Portuguese ("Sim", "Não",
// "OK") whatever translations are installed; for a question "Não" is the default. The program's
// sentences come first, the engine's detail under them; the box is wide enough for its whole title
// and draws a frame of its own (without a window manager nothing else would part it from the
// window under it). Texts are shown as written, never read as markup.
std::unique_ptr<QMessageBox> CriaCaixa(QWidget *pai, const Mensagem &mensagem);

void Informa(QWidget *pai, const QString &titulo, const QString &texto);
void Avisa(QWidget *pai, const QString &titulo, const QString &texto);
void MostraErro(QWidget *pai, const QString &titulo, const QString &texto, const QString &detalhe = {});
// Sim/Não with Não as the default button; true for Sim.
bool Pergunta(QWidget *pai, const QString &titulo, const QString &texto);

// Runs a user's action; an error it raises ends the action and is shown with its text under the
// application's title (the program goes on). Returns false when it failed.
bool ExecutaAcao(QWidget *pai, const std::function<void()> &acao);
// The same, the box saying first what failed ("Não foi possível abrir a consulta."), the error's
// own text (the database engine's words included) under it.
bool ExecutaAcao(QWidget *pai, const QString &oQueFalhou, const std::function<void()> &acao);

} // namespace lumedra::controls
