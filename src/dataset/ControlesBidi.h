#pragma once
// Bidirectional controls (U+202A to U+202E, U+2066 to U+2069) reorder the text after them, so a CPF
// could read reversed on a signed page. Printing goes without them; the signature configuration
// window shows each as a visible mark ("⟨RLO⟩"), which it turns back into the control when it
// stores the text.

#include <QString>

namespace lumedra::dataset {

QString SemControlesBidi(const QString &texto);
QString MarcaControlesBidi(const QString &texto);
QString DesmarcaControlesBidi(const QString &texto);

} // namespace lumedra::dataset
