/*
 * Checks the train info window TZugEdit on the Strecke fixture's train. ZugFenster gives that
 * train a kind, a top speed of 90 and the functions F3 and F12, then opens the window, so every
 * test starts from an open window holding that train. Tests go through the window's own calls: its
 * texts, the delay and start speed inputs, moving a command into the departure or arrival list and
 * back, the info files, and opening and closing together with other windows.
 */
#include "operation/FahrbetriebFixture.h"
#include "operation/ZugEdit.h"
#include "operation/ZugdatenEditor.h"
#include "program/TTrassolin.h"
#include "vehicles/TFahrzeug.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
using Liste = TZugEdit::Liste;

// The composition's train window on `Strecke`'s train, which has a horn on F3 and a bell on F12.
struct ZugFenster : Strecke {
    // The window belongs to the main window; the fixture only holds a reference to it.
    TZugEdit& edit = fenster->zugEdit();
    ZugFenster()
    {
        zug->ZugSorte = QStringLiteral("PersonenZug");
        zug->MaxSpeed = 90;
        zug->FunktionVorhanden[3] = true;
        zug->FunktionName[3] = QStringLiteral("Horn");
        zug->FunktionVorhanden[12] = true;
        zug->FunktionName[12] = QStringLiteral("Glocke");
        edit.Oeffnen(*zug);
    }
};
} // namespace

TEST(ZugEdit, ShowsTheTrainAndItsFunctions)
{
    ZugFenster f;
    EXPECT_TRUE(f.edit.Sichtbar());
    EXPECT_EQ(f.edit.Caption(), "Info zu Lok1");
    EXPECT_EQ(f.edit.ZugArtText(), "Zug Art PersonenZug");
    // The id line is shown for station type 8 and is empty for type 7.
    EXPECT_EQ(f.edit.ZentralenIdText(), "ID in Zentrale 1002") << "the fixture drives an ECoS 2";
    f.programm->settings.ZentraleTyp = 7;
    EXPECT_EQ(f.edit.ZentralenIdText(), "");
    // Only functions present on the train are offered, with numbers padded to two places.
    EXPECT_EQ(f.edit.FunktionAuswahl(), QStringList({"F 3-Horn", "F12-Glocke"}));
}

TEST(ZugEdit, DelayKeysAndStartSpeedAreClamped)
{
    struct Fall {
        QString vorher;
        bool hoch;
        QString nachher;
    };
    // Delays step by 500 and stay within 00000..99999. Minus from 700 gives 200; from 501 it gives
    // 0, not 1; from 502 it gives 2. Plus from an empty field gives 500, and 99999 does not rise.
    for (const Fall& fall : {Fall{"700", false, "00200"}, Fall{"501", false, "00000"}, Fall{"502", false, "00002"},
                             Fall{"", true, "00500"}, Fall{"99999", true, "99999"}}) {
        ZugFenster f;
        f.edit.SetzeDelay(Liste::Ankunft, fall.vorher);
        fall.hoch ? f.edit.DelayPlus(Liste::Ankunft) : f.edit.DelayMinus(Liste::Ankunft);
        EXPECT_EQ(f.edit.Delay(Liste::Ankunft), fall.nachher) << fall.vorher.toStdString();
    }
    ZugFenster f;
    // Non-digits are dropped and the rest is cut to five digits.
    f.edit.SetzeDelay(Liste::Abfahrt, "12x34567");
    EXPECT_EQ(f.edit.Delay(Liste::Abfahrt), "12345");
    f.edit.SetzeStarttempo("200");
    f.edit.Uebernehmen(Liste::Abfahrt);
    EXPECT_EQ(f.zug->ZugAbfahrtDatenstart, 90) << "held to the train's top speed";
    EXPECT_TRUE(f.zug->ZugAbfahrtDatenBefehlListe.empty()) << "no function chosen, no command";
}

TEST(ZugEdit, TakingOverAppendsTheTrainsOwnCommandAndAClickTakesItBack)
{
    ZugFenster f;
    f.edit.FunktionWaehlen(Liste::Abfahrt, "F12-Glocke");
    f.edit.SetzeAnAus(Liste::Abfahrt, 2);
    f.edit.SetzeDelay(Liste::Abfahrt, "1500");
    // An/Aus choice 2 shows as ON/OFF.
    EXPECT_EQ(f.edit.Vorschau(Liste::Abfahrt), "01500 F12-Glocke ON/OFF");
    f.edit.Uebernehmen(Liste::Abfahrt);
    ASSERT_EQ(f.zug->ZugAbfahrtDatenBefehlListe.size(), 1u);
    const TFahrstrassenBefehl& b = f.zug->ZugAbfahrtDatenBefehlListe[0];
    // Trace: F12 with ON/OFF becomes a locomotive command with selection 5. The function number 12
    // goes in Speed, the delay in WarteZeit, and the train number in the address.
    EXPECT_EQ(b.ZugOderMag, BefehlKlasse::Lok);
    EXPECT_EQ(b.BefehlAuswahl, 5);
    EXPECT_EQ(b.Speed, 12);
    EXPECT_EQ(b.WarteZeit, 1500);
    EXPECT_EQ(b.KontaktNr, 0);
    EXPECT_EQ(b.Addresse, f.zug->ZugNr);
    EXPECT_EQ(b.BefehlText, "F12-Glocke");
    EXPECT_EQ(f.edit.Funktion(Liste::Abfahrt), "") << "the inputs start over";
    EXPECT_EQ(f.edit.Zeilen(Liste::Abfahrt), QStringList{"01500 - Kontakt(000)  LokFunktion - Lok(003) Funktion F12 ON/OFF"});

    // Without SetzeAnAus, the horn's command comes out with selection 3, again with the function
    // number in Speed.
    f.edit.FunktionWaehlen(Liste::Ankunft, "F 3-Horn");
    f.edit.Uebernehmen(Liste::Ankunft);
    ASSERT_EQ(f.zug->ZugAnkunftDatenBefehlListe.size(), 1u);
    EXPECT_EQ(f.zug->ZugAnkunftDatenBefehlListe[0].Speed, 3);
    EXPECT_EQ(f.zug->ZugAnkunftDatenBefehlListe[0].BefehlAuswahl, 3);

    // Clicking row 0 removes the command from the train.
    f.edit.ZeileKlick(Liste::Abfahrt, 0);
    EXPECT_TRUE(f.zug->ZugAbfahrtDatenBefehlListe.empty());
    EXPECT_EQ(f.edit.Vorschau(Liste::Abfahrt), "01500 F12-Glocke ON/OFF") << "back in the inputs for editing";
}

TEST(ZugEdit, InformationFilesOpenByKindAndAMissingOneIsReported)
{
    ZugFenster f;
    FahrzeugDatenbank& db = f.fenster->fahrzeuge().datenbank();
    FahrzeugDaten ordner;
    ordner.Name = QStringLiteral("Loks");
    // A root and a group folder; the article is found by the train's database number.
    FahrzeugKnoten* gruppe = db.einfuegen(db.einfuegen(nullptr, ordner), ordner);
    FahrzeugDaten artikel;
    artikel.VehicleId = f.zug->ZugDatanbankNr;
    artikel.DecoderName = QStringLiteral("LokPilot 5");
    FahrzeugKnoten* k = db.einfuegen(gruppe, artikel);
    ASSERT_EQ(db.findeId(f.zug->ZugDatanbankNr), k);
    EXPECT_EQ(f.edit.DekoderName(), "LokPilot 5");
    f.write("info/Lok.pdf", "%PDF");
    // An upper-case JPG extension must still count as a picture.
    f.write("info/Dekoder.JPG", "jpg");
    k->daten.VehicleInfoFile = f.path("info/Lok.pdf");
    k->daten.DecoderInfoFile1 = f.path("info/Dekoder.JPG");
    // A bare name that does not exist gives an information dialog instead of a signal.
    k->daten.DecoderInfoFile2 = QStringLiteral("fehlt.pdf");
    QSignalSpy pdf(&f.edit, &TZugEdit::pdfZeigen);
    QSignalSpy bild(&f.edit, &TZugEdit::bildZeigen);
    f.edit.Ansehen(TZugEdit::InfoDatei::Fahrzeug);
    f.edit.Ansehen(TZugEdit::InfoDatei::Dekoder1);
    f.edit.Ansehen(TZugEdit::InfoDatei::Dekoder2);
    EXPECT_EQ(pdf.count(), 1);
    EXPECT_EQ(bild.count(), 1);
    EXPECT_EQ(f.dialogs.informations, QStringList{"Datei fehlt.pdf nicht gefunden"});
}

TEST(ZugEdit, OpensFromTheMenuAndTheDrivingDataWindowAndClosesWithIt)
{
    Strecke f;
    TZugEdit& edit = f.fenster->zugEdit();
    // The menu's callback must be set before it can be called.
    ASSERT_TRUE(f.haupt().anzeigeMenue().ZugEditorOeffnen);
    f.haupt().anzeigeMenue().ZugEditorOeffnen(*f.zug);
    EXPECT_TRUE(edit.Sichtbar());
    edit.Schliessen();
    TZugdatenEditor& daten = f.fenster->zugdaten();
    f.haupt().anzeigeMenue().ZugDatenEditorOeffnen(*f.ab, f.daten());
    ASSERT_TRUE(daten.Sichtbar());
    // The data window opens the train window on its own train.
    daten.ZugFensterZeigen();
    EXPECT_EQ(edit.Zug(), f.zug);
    daten.Schliessen(QPoint(0, 0));
    EXPECT_FALSE(edit.Sichtbar()) << "the train window closes with the driving-data window";

    // The debug view shows the ids page.
    EXPECT_FALSE(edit.DebugSichtbar());
    // A WM_DEBUG broadcast with 1 turns the debug page on.
    f.bus.broadcast(Msg::WM_DEBUG, 1, 0);
    EXPECT_TRUE(edit.DebugSichtbar());
    // A train deleted while the window is open closes it at the next input.
    edit.Oeffnen(*f.zug);
    f.zug->ZugGeloescht = true;
    // Any input checks the train first; if the train is deleted, the window closes.
    edit.Uebernehmen(Liste::Abfahrt);
    EXPECT_FALSE(edit.Sichtbar());
}
