/*
 * Builds a station with two trains through the program fixture, opens its info window through
 * THaltestelleInfo::Zeigen, and checks what the window shows before the user does anything. It
 * then changes the wait time by a list choice and checks that this raises the save question. The
 * form is created over the same THaltestelleInfo object before Zeigen is called on it.
 */
#include "common/ProgramFixture.h"
#include "operation/BetriebsDaten.h"
#include "operation/HaltestelleInfo.h"
#include "ui/THaltestelleInfoForm.h"
#include "ui/UiFixture.h"
#include "vehicles/TFahrzeug.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

// The lists show the station's entries without asking; a choice by the user asks, and the rows
// of the trains stand 25 pixels apart.
TEST(THaltestelleInfoForm, ShowsTheStationAndAsksOnlyForTheUsersChoice)
{
    ProgramFixture f;
    BetriebsDaten& daten = f.fenster->betriebsdaten();
    THaltestelle* station = daten.HaltestelleNeu(QStringLiteral("Mittelberg"));
    station->HaltestelleWarteZeit = 3000;
    station->HaltestelleArt = QStringLiteral("Abstellgleis");
    for (const char* name : {"V 100", "BR 89"}) {
        daten.ZugListe.push_back(std::make_unique<TZug>(&f.programm->bus, &f.programm->settings));
        daten.ZugListe.back()->ZugName = QString::fromLatin1(name);
        // Both trains get address 7. The name label below shows that address in brackets after the
        // train name.
        daten.ZugListe.back()->Addr = 7;
        station->HaltestelleZuge.push_back(daten.ZugListe.back().get());
    }
    THaltestelleInfo& info = f.fenster->haltestelleInfo();
    THaltestelleInfoForm form(info, f.fenster->fahrzeuge().bilder);
    info.Zeigen(station->HaltestelleID);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(child<QLabel>(form, "NameLabel")->text(), "Mittelberg");
    EXPECT_EQ(child<QLabel>(form, "WarteLabel")->text(), "Wartezeit bei Halt 3000");
    auto* warte = child<QListWidget>(form, "WarteListBox");
    // The wait list has 50 rows, and the stored 3000 is already the current row. Selecting it
    // while showing asks nothing.
    EXPECT_EQ(warte->count(), 50);
    EXPECT_EQ(warte->currentItem()->text(), "3000");
    EXPECT_EQ(child<QListWidget>(form, "ArtListBox")->currentItem()->text(), "Abstellgleis");
    EXPECT_TRUE(f.dialogs.questions.isEmpty()) << "showing the station is no choice";
    // Each train gives two labels, so two trains give four. Index 1 is the first train's name
    // label at y 10. Index 2 is the second train's first label at y 35, which is the 25-pixel row
    // step.
    const QList<QLabel*> zeilen = child<QWidget>(form, "ZugeBox")->findChildren<QLabel*>();
    ASSERT_EQ(zeilen.size(), 4);
    EXPECT_EQ(zeilen[1]->text(), "V 100 (7)");
    EXPECT_EQ(zeilen[1]->geometry(), QRect(110, 10, 180, 20));
    EXPECT_EQ(zeilen[2]->geometry(), QRect(5, 35, 80, 20));

    // The single queued answer, No, is used up by the save question that the row change raises.
    f.dialogs.yesNoAnswers = {false};
    // Row 9 writes 10000 straight into the station, so the value changes even though saving is
    // refused.
    warte->setCurrentRow(9);
    EXPECT_EQ(station->HaltestelleWarteZeit, 10000);
    EXPECT_EQ(f.dialogs.questions, QStringList{"Haltestellen-Daten wurden geändert. Speichern ?"});
    child<QPushButton>(form, "SchliessenButton")->click();
    EXPECT_FALSE(form.isVisible());
}
