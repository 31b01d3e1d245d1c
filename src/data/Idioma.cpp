#include "Idioma.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace lumedra::data {

void DefineFormatosBrasileiros()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

bool DefineIdiomaBrasileiro()
{
    DefineFormatosBrasileiros();
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    static QPointer<QTranslator> traducao; // goes with the application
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
