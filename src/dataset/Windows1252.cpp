/*
 * Converts between Windows-1252 bytes and QString using a single 32-entry table for the bytes 0x80
 * to 0x9F, with every other byte taken as the Latin-1 code of the same number. Decoding indexes
 * the table directly, while encoding and the fit check search it linearly.
 */
#include "Windows1252.h"

#include <QList>

#include <array>

namespace lumedra {

namespace {

// The bytes 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> Cp1252Alto = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Characters in the two direct ranges are their own byte; any other UTF-16 unit is searched in the
// table, and a match at index i gives byte 0x80 + i.
char byteDe(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (std::size_t i = 0; i < Cp1252Alto.size(); ++i)
        if (Cp1252Alto[i] == c)
            return char(0x80 + i);
    // Any unit the table lacks becomes '?', including each half of a surrogate pair.
    return '?';
}

bool cabe(char32_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return true;
    // Only table entries above 0xFF count here, so every code point from 0x80 to 0x9F is reported
    // as not fitting, even though DeWindows1252 produces such characters.
    for (char16_t c : Cp1252Alto)
        if (c == u && c > 0xFF)
            return true;
    return false;
}

} // namespace

QString DeWindows1252(const QByteArray &bytes)
{
    QString r;
    r.reserve(bytes.size());
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        // Bytes 0x80 to 0x9F take their table entry and every other byte is its own code point, so
        // the result always has exactly one QChar per byte.
        r += QChar(u >= 0x80 && u <= 0x9F ? Cp1252Alto[u - 0x80] : char16_t(u));
    }
    return r;
}

QByteArray ParaWindows1252(const QString &texto)
{
    QByteArray r;
    r.reserve(texto.size());
    // Walks UTF-16 units, so a character beyond U+FFFF yields two '?' bytes, one per surrogate.
    for (const QChar c : texto)
        r += byteDe(c.unicode());
    return r;
}

char32_t ForaDeWindows1252(const QString &texto)
{
    // Works on whole code points rather than UTF-16 units, so a character beyond U+FFFF is
    // returned complete instead of as a surrogate.
    for (const char32_t u : texto.toUcs4())
        if (!cabe(u))
            return u;
    return 0;
}

} // namespace lumedra
