#include "ui/Anwendung.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

// The standard buttons of the program's questions are German.
TEST(Anwendung, QtsOwnButtonsSpeakGerman)
{
    ASSERT_TRUE(AnwendungEinrichten(*qApp)) << "Qt's German translations are installed by the setup";
    QMessageBox frage(QMessageBox::Question, QStringLiteral("Trassolin"), QStringLiteral("Speichern?"),
                      QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(frage.button(QMessageBox::Yes)->text(), QStringLiteral("&Ja"));
    EXPECT_EQ(frage.button(QMessageBox::No)->text(), QStringLiteral("&Nein"));
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
        QApplication::removeTranslator(t); // the other tests see Qt's own texts
        delete t;
    }
}
