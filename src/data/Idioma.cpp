/*
 * Sets process-wide Brazilian number and date formats, switches the C library's character type to
 * UTF-8 when it is not already, and installs Qt's qtbase translations once per application,
 * through a translator the application object owns.
 */
#include "Idioma.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <clocale>

#include <langinfo.h>

namespace lumedra::data {

void DefineFormatosBrasileiros()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void UsaCaracteresUtf8()
{
    const auto utf8 = [] {
        const char *conjunto = nl_langinfo(CODESET);
        return conjunto && (qstricmp(conjunto, "UTF-8") == 0 || qstricmp(conjunto, "utf8") == 0);
    };
    if (utf8())
        return;
    // Candidates are tried in order; after each accepted name the code set is read again, and the
    // loop stops at the first that reports UTF-8.
    for (const char *nome : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
        if (std::setlocale(LC_CTYPE, nome) && utf8())
            return;
    }
}

bool DefineIdiomaBrasileiro()
{
    DefineFormatosBrasileiros();
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    static QPointer<QTranslator> traducao; // goes with the application
    // The QPointer empties itself when the application deletes the translator, so a new
    // application object gets a fresh install; while it lives, calls return true at once.
    if (traducao)
        return true;
    auto *t = new QTranslator(QCoreApplication::instance());
    // qtbase holds the texts of the widgets, the print and file dialogs and the command-line parser.
    if (!t->load(brasil, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    traducao = t;
    return true;
}

} // namespace lumedra::data
