#pragma once
// What the user is told when the database cannot be opened, naming the real cause first: the
// configuration file that is missing, or the reason the connection gave (a database in use by
// another program, a file that does not exist).

#include <QString>

namespace lumedra::data {
class BaseNaoEncontrada;
}

namespace lumedra::shell {

QString MotivoBaseNaoEncontrada(const data::BaseNaoEncontrada &erro);

} // namespace lumedra::shell
