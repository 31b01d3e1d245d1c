#pragma once
// Windows-1252, the code page of the suite's files and databases: the Latin-1 range plus the
// typographic characters Windows puts at 0x80-0x9F (€, ‚, “, ”, –, …).

#include <QByteArray>
#include <QString>

namespace lumedra {

// Every byte has a character; the five bytes Windows leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) become the control characters of the same number, so a text read and written back is the
// same bytes.
QString DeWindows1252(const QByteArray &bytes);

// The inverse; a character the code page lacks becomes "?", as Windows writes it.
QByteArray ParaWindows1252(const QString &texto);

// The first character (code point) the code page has no byte for, or 0 when every one fits; the
// five undefined bytes are not characters the database takes.
char32_t ForaDeWindows1252(const QString &texto);

} // namespace lumedra
