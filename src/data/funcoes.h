#pragma once
// Small text and number routines shared by the data layer, the tools, the command line and the
// windows: entity codes and bank account numbers are cleaned, padded and cut with these.

#include <QByteArray>
#include <QDate>
#include <QString>

namespace lumedra::funcoes {

// True when the text is empty or made only of blanks (character 32).
bool TextoEmBranco(const QString &texto);
// The digits of the text, padded on the left with "0" to exactly `largura` digits; a longer
// run of digits keeps its last `largura` ones ("12-3", 4 -> "0123"; "123456", 4 -> "3456").
QString FormataNumeroZeros(const QString &texto, int largura);
// `quantidade` copies of the character; empty for 0 or less.
QString RepeteCaractere(int quantidade, QChar caractere);
// True when the one-character text is one of "0123456789".
bool EhDigito(const QString &caractere);
// The last `quantidade` characters; the whole text when it is not longer.
QString DireitaTexto(const QString &texto, int quantidade);
// The characters "0" to "9" of the text, in order.
QString SoNumeros(const QString &texto);
// The text read as an integer, without leading zeros, padded with "0" to `largura`; a longer
// number is not cut. A text that is not an integer raises lumedra::Erro.
QString CompletaZeros(const QString &texto, int largura);
// The last character in upper case; empty for an empty text.
QString UltimoCaractere(const QString &texto);
// The program's version, four numbers joined by "." (major.minor.release.build), e.g. "8.21.1.0".
QString VersaoExe();
// The last day of the month of the date's year and month.
QDate UltimoDiaMes(int ano, int mes);

} // namespace lumedra::funcoes
