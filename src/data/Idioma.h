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

// Paths are the file system's bytes, which Qt takes as UTF-8 whatever the locale; the database
// engine turns a database's file name through the C library's character type, which under LANG=C
// (cron, containers, env -i) is ASCII, so a folder with an accent could not be opened. Makes the
// character type UTF-8 when it is not (before the first connection); messages, numbers and dates
// keep the locale's.
void UsaCaracteresUtf8();

} // namespace lumedra::data
