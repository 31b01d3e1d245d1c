#pragma once
// The language both programs speak: numbers and dates written the Brazilian way (1.234,56 and
// dd/mm/yyyy) whatever the machine's locale, and Qt's own Brazilian Portuguese translations, so
// the standard dialogs, buttons, edit menus and --help read in Portuguese.

namespace lumedra::data {

// Numbers and dates the Brazilian way, whatever the machine's locale.
void DefineFormatosBrasileiros();

// The formats, and Qt's translations installed for the whole program. Once at start, after the
// application object exists. False when Qt's translations are not installed (the program still
// works, its standard texts in English).
bool DefineIdiomaBrasileiro();

} // namespace lumedra::data
