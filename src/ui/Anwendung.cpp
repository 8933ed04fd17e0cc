/*
 * Sets the application name, keeps the program running when its last window closes, and installs
 * Qt's German base translations when they load.
 */
#include "ui/Anwendung.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool AnwendungEinrichten(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("Trassolin"));
    QApplication::setQuitOnLastWindowClosed(false);
    auto* qtTexte = new QTranslator(&app);
    if (!qtTexte->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A translator that fails to load is deleted and never installed.
        delete qtTexte;
        return false;
    }
    QApplication::installTranslator(qtTexte);
    return true;
}
