/*
 * Tests for TZugdatenEditor, the window that edits one driving-data block of a route. Most tests
 * build `Editor` on the `Strecke` fixture, open the window on route A -> B with `Oeffnen`, and
 * then drive it through setters, clicks and page changes. The window's fields reach the block only
 * when `Uebernehmen`, a page change or `Schliessen` runs, so the checks read the block after one
 * of these. The function lists and the all-trains lists are the exception: they are written at
 * once. The `Anlage` fixture instead loads the station-file test data and writes the route file
 * through `HaltestellenDatei`, so a fully edited block can be compared with a golden file.
 */
#include "operation/FahrbetriebFixture.h"
#include "operation/FahrstrassenDateiSpeicher.h"
#include "operation/HaltestellenDatei.h"
#include "operation/ZugdatenEditor.h"
#include "program/TTrassolin.h"
#include "settings/SoundAbspielen.h"
#include "settings/TSystem.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <tuple>

namespace {
using Feld = TZugdatenEditor::Feld;

// Counts the route-file writes the editor asks for and always reports success, so a test can check
// for exactly one write or for none.
struct ZaehlenderSpeicher final : FahrstrassenDateiSpeicher {
    int geschrieben = 0;
    bool FahrstrassenDateiSpeichern() override
    {
        ++geschrieben;
        return true;
    }
};

// Keeps only the file name with the box number, for example "Pfiff.wav 4", so the expectation does
// not depend on the temporary folder.
struct SoundRecorder final : SoundAbspielen {
    QStringList gespielt;
    void PlaySound(const QString& pfad, int box) override { gespielt << QStringLiteral("%1 %2").arg(QFileInfo(pfad).fileName()).arg(box); }
};

// The route A -> B of `Strecke` open in a driving-data window of its own, which writes the
// route file through a counter and plays through a recorder.
struct Editor : Strecke {
    ZaehlenderSpeicher speicher;
    SoundRecorder sound;
    // The editor takes references to `speicher` and `sound`, so both must be declared above it;
    // members are constructed in declaration order.
    TZugdatenEditor e{dialogs, programm->settings, *programm, d(), bild(), steuerung(), sound, speicher};
    Editor()
    {
        // Set before `Oeffnen` because it caps the start speed field: "200" typed is shown as
        // "126".
        zug->MaxSpeed = 126;
        e.Oeffnen(*ab, daten());
    }
};
} // namespace

TEST(ZugdatenEditor, OpensWithTheBlockAndTheRouteContacts)
{
    Editor f;
    EXPECT_TRUE(f.e.Sichtbar());
    EXPECT_EQ(f.e.Caption(), QStringLiteral("ZugDaten für ") + f.ab->FahrstrasseAnzeigeName);
    EXPECT_EQ(f.e.ZugName(), "Lok1");
    EXPECT_EQ(f.e.KontaktListe(), QStringList({"001", "002", "003", "004", "005", "006"}));
    EXPECT_EQ(f.e.Text(Feld::Startkontakt), "1");
    EXPECT_EQ(f.e.Text(Feld::Zielkontakt), "6");
    // The target delay is shown zero-padded to five digits.
    EXPECT_EQ(f.e.Text(Feld::Zieldelay), "02000");
    EXPECT_EQ(f.e.FunktionVorschau(), "000-00000-0-F 0-Licht");
    EXPECT_EQ(f.e.AlleVorschau(), "000-00000-000--0");
    EXPECT_TRUE(f.e.KontaktListeSichtbar());
    f.e.SeiteWechseln(TZugdatenEditor::Seite::Sounds);
    // Switching to the Sounds page hides the contact list.
    EXPECT_FALSE(f.e.KontaktListeSichtbar()) << "the contact list belongs to pages 1 and 2";
}

TEST(ZugdatenEditor, FieldsKeepDigitsAndAreClampedWhenApplied)
{
    struct Fall {
        Feld feld;
        QString eingabe;
        QString angezeigt;                   // after typing (and leaving a speed field)
        // Pointer to the block member that the row checks after applying.
        int TZugDaten::*wert;
        int gespeichert;
    };
    // The rows, traced. "200" is capped to the train's 126 on leaving the field. An empty delay is
    // stored as 0. "600" is shown as typed but stored as 512. Letters are dropped and three digits
    // are kept: "a1b2c3d4" becomes "123". A delay keeps five digits: "1234567" becomes "12345". A
    // non-ASCII digit is dropped, leaving "4".
    const Fall faelle[] = {
        {Feld::Starttempo, "200", "126", &TZugDaten::ZugDatenStarttempo, 126},
        {Feld::Startdelay, "", "", &TZugDaten::ZugDatenStartdelay, 0},
        {Feld::Startkontakt, "600", "600", &TZugDaten::ZugDatenStartkontakt, 512},
        {Feld::Zielkontakt, "a1b2c3d4", "123", &TZugDaten::ZugDatenZielkontakt, 123},
        {Feld::Zieldelay, "1234567", "12345", &TZugDaten::ZugDatenZieldelay, 12345},
        {Feld::FreigabeKontakt, "٣4", "4", &TZugDaten::ZugDatenFreigabeKontakt, 4},
    };
    for (const Fall& fall : faelle) {
        // A fresh window for each row, so one row's edits cannot leak into the next.
        Editor f;
        f.e.SetzeText(fall.feld, fall.eingabe);
        f.e.TempoVerlassen(fall.feld);
        EXPECT_EQ(f.e.Text(fall.feld), fall.angezeigt) << fall.eingabe.toStdString();
        // The block is only written when applying succeeds, so a failure stops the row before its
        // value is read.
        ASSERT_TRUE(f.e.Uebernehmen());
        EXPECT_EQ(f.daten().*fall.wert, fall.gespeichert) << fall.eingabe.toStdString();
    }
    // A train faster than a speed step can say is held to 127; braking speeds are clamped too.
    Editor f;
    f.zug->MaxSpeed = 200;
    f.e.SetzeText(Feld::Bremstempo2, "199");
    ASSERT_TRUE(f.e.Uebernehmen());
    // Index 1 is the second braking speed; 199 is held to 127 even though the train allows 200.
    EXPECT_EQ(f.daten().ZugDatenBremstempo[1], 127);
    f.e.SetzeText(Feld::FolgeMagnetArt3, "1234");
    // The three-digit limit applies while typing, without applying.
    EXPECT_EQ(f.e.Text(Feld::FolgeMagnetArt3), "123") << "an address keeps its three digits";
}

TEST(ZugdatenEditor, DelayKeysStepByHalfSeconds)
{
    struct Fall {
        QString vorher;
        bool hoch;
        QString nachher;
    };
    // Minus takes 500 away and stops at zero: 700 gives 00200, 500 gives 00000, 501 gives 00001.
    // Plus adds 500 and stops at 99999: empty gives 00500, and 99800 gives 99999 rather than
    // 100300.
    for (const Fall& fall : {Fall{"700", false, "00200"}, Fall{"500", false, "00000"}, Fall{"501", false, "00001"},
                             Fall{"", true, "00500"}, Fall{"99800", true, "99999"}}) {
        Editor f;
        f.e.SetzeText(Feld::Startdelay, fall.vorher);
        fall.hoch ? f.e.DelayPlus(Feld::Startdelay) : f.e.DelayMinus(Feld::Startdelay);
        EXPECT_EQ(f.e.Text(Feld::Startdelay), fall.nachher) << fall.vorher.toStdString();
    }
}

TEST(ZugdatenEditor, TurningAtTheTargetSwitchesOffSettingTheNextRoute)
{
    Editor f;
    f.e.SetzeNachste(true);
    // Turning while the next route is ticked unticks it and shows the information.
    f.e.SetzeWenden(1);
    EXPECT_FALSE(f.e.Nachste());
    EXPECT_EQ(f.dialogs.informations.value(0),
              "Wenn der Zug dort wenden soll\rkann die nächste Fahrstrasse nicht automatisch gesetzt werden !  \rnächste "
              "Fahrstrasse setzen wird ausgeschaltet");
    ASSERT_TRUE(f.e.Uebernehmen());
    EXPECT_EQ(f.daten().ZugDatenWendenBeiAnkunft, 1);
    EXPECT_FALSE(f.daten().NachsteFahrstrasse);
    // Without the next route ticked nothing is asked.
    f.dialogs.informations.clear();
    // The next route is already off, so going back to no turning and then to turning again raises
    // no dialog.
    f.e.SetzeWenden(0);
    f.e.SetzeWenden(1);
    EXPECT_TRUE(f.dialogs.informations.isEmpty());
}

TEST(ZugdatenEditor, UsingTheTrainsDepartureDataLocksTheStartSpeed)
{
    Editor f;
    // The train's departure speed, which the ticked box must show in place of the typed 90.
    f.zug->ZugAbfahrtDatenstart = 42;
    f.e.SetzeText(Feld::Starttempo, "90");
    f.e.SetzeGebrauchen(true);
    EXPECT_TRUE(f.e.StarttempoGesperrt());
    EXPECT_EQ(f.e.Text(Feld::Starttempo), "42");
    f.e.SetzeText(Feld::Starttempo, "77");
    EXPECT_EQ(f.e.Text(Feld::Starttempo), "42") << "the locked field takes no input";
    ASSERT_TRUE(f.e.Uebernehmen());
    EXPECT_EQ(f.daten().ZugDatenStarttempo, 42);
    EXPECT_TRUE(f.daten().ZugDatenGebrauchen);
    // Written straight into the block after applying, to show that unticking reads the block and
    // not the 90 typed earlier.
    f.daten().ZugDatenStarttempo = 55;
    f.e.SetzeGebrauchen(false);
    EXPECT_EQ(f.e.Text(Feld::Starttempo), "55") << "the block's own speed comes back";
}

TEST(ZugdatenEditor, ArmedFieldsTakeContactsFromTheListAndNumbersFromTheDiagram)
{
    Editor f;
    // No field is armed, so a list click changes nothing. Index 2 is the third entry, "003".
    f.e.KontaktListeKlick(2);
    EXPECT_EQ(f.e.Text(Feld::Bremskontakt1), "0") << "nothing is armed yet";
    // Clicking a contact field arms it; the next list click fills it with the contact number, "3",
    // and disarms it.
    f.e.FeldKlick(Feld::Bremskontakt2);
    f.e.KontaktListeKlick(2);
    EXPECT_EQ(f.e.Text(Feld::Bremskontakt2), "3");
    EXPECT_FALSE(f.e.Scharf());
    f.e.FeldKlick(Feld::Startdelay);
    EXPECT_FALSE(f.e.Scharf()) << "a delay field is not armed";

    // Through the composition's editor, the armed follow-up fields ask the diagram.
    TZugdatenEditor& editor = f.fenster->zugdaten();
    editor.Oeffnen(*f.ab, f.daten());
    TGleisbildBetrieb& betrieb = f.haupt().betrieb();
    // Arming a follow-up field selects its row, zero-based (2 gives row 1), and switches the
    // diagram into picking.
    editor.FeldKlick(Feld::FolgeMagnetArt2);
    EXPECT_EQ(editor.FolgeZeile(), 1);
    EXPECT_TRUE(betrieb.DiagrammAuswahlAktiv());
    // Clicking turnout 2 puts its accessory number into the armed field.
    betrieb.ElementKlick(*f.weiche2, Qt::LeftButton, {});
    EXPECT_EQ(editor.Text(Feld::FolgeMagnetArt2), "6");
    editor.FeldKlick(Feld::Folgekontakt4);
    // Cell (15, 5) is B's display, whose contact is 6.
    betrieb.ElementKlick(*f.bild().Zelle(15, 5), Qt::LeftButton, {});
    EXPECT_EQ(editor.Text(Feld::Folgekontakt4), "6") << "the contact of B's display";
    // Leaving an armed follow-up field gives the diagram back to switching.
    editor.FeldKlick(Feld::FolgeMagnetArt3);
    ASSERT_TRUE(betrieb.DiagrammAuswahlAktiv());
    editor.FeldKlick(Feld::Bremskontakt1);
    EXPECT_FALSE(betrieb.DiagrammAuswahlAktiv());
    editor.FeldKlick(Feld::Folgekontakt2);
    // Closes with the follow-up field `Folgekontakt2` armed and diagram picking switched on.
    editor.Schliessen(QPoint(0, 0));
    EXPECT_FALSE(betrieb.DiagrammAuswahlAktiv()) << "closing gives it up too";
}

TEST(ZugdatenEditor, FollowUpsOfferWhatSuitsTheAccessory)
{
    Editor f;
    // Two more diagram elements with accessory numbers 30 and 31; the table below expects both to
    // be offered as a level crossing.
    f.add(13, 20, 8, 30);
    f.add(49, 22, 8, 31);
    f.planFertig();
    using B = TZugdatenEditor;
    struct Fall {
        int adresse;
        QString text;
        std::vector<int> bilder;
    };
    // Address 0 and any address above the accessory count get no text and only "no function". An
    // unassigned address gets on and off. Turnouts get straight and turn, level crossings get open
    // and close, and signals get red and green.
    const Fall faelle[] = {
        {0, "", {B::KeineFunktion}},
        {251, "", {B::KeineFunktion}}, // above the accessory count
        {99, "MagnetArt Nr (99) : Nicht vergeben", {B::KeineFunktion, B::Einschalten, B::Ausschalten}},
        {5, "MagnetArt Nr (5) : Weiche", {B::KeineFunktion, B::WeicheGerade, B::WeicheAbbiegen}},
        {30, "MagnetArt Nr (30) : Bahnübergang", {B::KeineFunktion, B::SchrankeAuf, B::SchrankeZu}},
        {31, "MagnetArt Nr (31) : Bahnübergang", {B::KeineFunktion, B::SchrankeAuf, B::SchrankeZu}},
        {11, "MagnetArt Nr (11) : Signal", {B::KeineFunktion, B::SignalRot, B::SignalGruen}},
        {7, "MagnetArt Nr (7) : Signal", {B::KeineFunktion, B::SignalRot, B::SignalGruen}},
    };
    for (const Fall& fall : faelle) {
        const TZugdatenEditor::FolgeAngebot a = f.e.AngebotFuer(fall.adresse);
        EXPECT_EQ(a.Text, fall.text) << fall.adresse;
        EXPECT_EQ(a.Bilder, fall.bilder) << fall.adresse;
    }
    // A row takes only a picture its address is offered.
    f.e.FolgeZeileWaehlen(2);
    f.e.SetzeText(Feld::FolgeMagnetArt3, "5");
    f.e.SetzeText(Feld::Folgekontakt3, "4");
    f.e.FolgeBildSetzen(B::SignalRot);
    EXPECT_EQ(f.e.FolgeBildVon(2), B::KeineFunktion);
    f.e.FolgeBildSetzen(B::WeicheAbbiegen);
    ASSERT_TRUE(f.e.Uebernehmen());
    EXPECT_EQ(f.daten().ZugDatenFolgeMagnetArt[2], 5);
    EXPECT_EQ(f.daten().ZugDatenFolgeKontakt[2], 4);
    EXPECT_EQ(f.daten().ZugDatenFolgeschaltungBild[2], B::WeicheAbbiegen);
}

TEST(ZugdatenEditor, FunctionAndAllTrainsListsAreBuiltFromTheirInputs)
{
    Editor f;
    // The add button stays hidden while the function contact is 0.
    EXPECT_FALSE(f.e.FunktionHinzufuegenSichtbar()) << "contact 0";
    f.e.SetzeText(Feld::FunktionKontakt, "3");
    f.e.SetzeText(Feld::FunktionDelay, "01500");
    f.e.SetzeFunktionAnAus(2);
    // Preview layout: contact in three digits, delay in five digits, on/off choice, function name.
    EXPECT_EQ(f.e.FunktionVorschau(), "003-01500-2-F 0-Licht");
    ASSERT_TRUE(f.e.FunktionHinzufuegenSichtbar());
    // Adding writes straight into the block's list, without applying, and resets the inputs.
    f.e.FunktionHinzufuegen();
    EXPECT_EQ(f.daten().ZugDatenFunktionen, QStringList{"003-01500-2-F 0-Licht"}) << "the list goes into the block at once";
    EXPECT_EQ(f.e.FunktionVorschau(), "000-00000-0-F 0-Licht") << "the inputs start over";
    // Clicking a row removes it from the block and loads it back into the inputs.
    f.e.FunktionZeileKlick(0);
    EXPECT_TRUE(f.daten().ZugDatenFunktionen.isEmpty());
    EXPECT_EQ(f.e.FunktionVorschau(), "003-01500-2-F 0-Licht") << "taken back for editing";

    // The add button stays hidden while the address is 000.
    EXPECT_FALSE(f.e.AlleHinzufuegenSichtbar()) << "address 000";
    f.e.SetzeAlleAnKontakt(true);
    f.e.SetzeText(Feld::AlleKontakt, "12");
    f.e.SetzeText(Feld::AlleDelay, "1500");
    f.e.SetzeText(Feld::AlleAdresse, "5");
    f.e.SetzeAlleAnAus(1);
    EXPECT_EQ(f.e.AlleVorschau(), "012-01500-005--1");
    f.e.SetzeAlleAnKontakt(false);
    // Unticking "at contact" shows the contact as 000 in the preview, although 12 stays typed.
    EXPECT_EQ(f.e.AlleVorschau(), "000-01500-005--1");
    ASSERT_TRUE(f.e.AlleHinzufuegenSichtbar());
    f.e.AlleHinzufuegen();
    // The all-trains list belongs to the route, not to the block.
    EXPECT_EQ(f.ab->FahrstrassenFurAlleZugeStringlist, QStringList{"000-01500-005--1"});
    f.e.AlleZeileKlick(0);
    EXPECT_TRUE(f.ab->FahrstrassenFurAlleZugeStringlist.isEmpty());
    EXPECT_EQ(f.e.AlleVorschau(), "000-01500-005--1");
}

// The preview is built from the fields; a reserved route's own lists stay as reservation built them.
TEST(ZugdatenEditor, CommandPagePreviewsTheBlockAndLeavesTheLiveListsAlone)
{
    Editor f;
    // Set before opening again, so the reopened window shows these entries.
    f.ab->FahrstrassenFurAlleZugeStringlist = {"004-01000-007--1", "000-00000-005--0"};
    f.e.Oeffnen(*f.ab, f.daten());
    // Reserving the route builds its three command lists; copies are kept to prove that the page
    // change leaves them alone.
    ASSERT_TRUE(f.starten());
    const auto abfahrt = f.ab->AbfahrtBefehle;
    const auto fahr = f.ab->FahrBefehle;
    const auto ankunft = f.ab->AnkunftBefehle;

    f.e.SetzeText(Feld::Bremskontakt1, "4");
    f.e.SetzeText(Feld::Bremstempo1, "30");
    f.e.SetzeText(Feld::Startdelay, "1000");
    // The preview uses the fields before they are applied. The start delay 1000 appears in the
    // departure speed line, braking contact 4 at speed 30 appears under driving, and the
    // all-trains entry with contact 000 is listed without "An Kontakt".
    EXPECT_EQ(f.e.BefehlZeilen(),
              QStringList({"++++++++++Abfahrt++++++++++++++",
                           "An Kontakt 004 - MagnetArt 007 stellen (1) Nach 01000 MSec",
                           "MagnetArt 005 stellen (0)",
                           "01000 - Kontakt(001)  Lokspeed     - Lok(003) Speed(080) ",
                           "++++++++++Fahren++++++++++++++",
                           "00000 - Kontakt(004)  Lokspeed     - Lok(003) Speed(030) ",
                           "02000 - Kontakt(006)  Lokspeed     - Lok(003) Speed(000) ",
                           "++++++++++Ankunft++++++++++++++",
                           "XXXXX - Kontakt(006)- Fahrstrasse Freigeben wenn  Besetzt"}));
    f.e.SeiteWechseln(TZugdatenEditor::Seite::Befehle);
    // Proof that the page change applied the fields while the route's lists stayed as reserved.
    EXPECT_EQ(f.daten().ZugDatenBremskontakt[0], 4) << "the page change applied the fields";
    EXPECT_EQ(f.ab->AbfahrtBefehle, abfahrt);
    EXPECT_EQ(f.ab->FahrBefehle, fahr);
    EXPECT_EQ(f.ab->AnkunftBefehle, ankunft);
}

TEST(ZugdatenEditor, ClosingAppliesRemembersThePlaceAndWritesTheRouteFile)
{
    Editor f;
    int zugFenster = 0;
    // Counts the signal that tells the train window the editor has closed.
    QObject::connect(&f.e, &TZugdatenEditor::zugFensterSchliessen, [&zugFenster] { ++zugFenster; });
    f.e.SetzeText(Feld::Bremskontakt3, "5");
    // Closing applies the fields, stores the position in the settings, marks the settings changed,
    // emits the signal once and asks for one route-file write.
    f.e.Schliessen(QPoint(210, 333));
    EXPECT_FALSE(f.e.Sichtbar());
    EXPECT_EQ(f.daten().ZugDatenBremskontakt[2], 5);
    EXPECT_EQ(f.programm->settings.TrainDataWindowLeft, 210);
    EXPECT_EQ(f.programm->settings.TrainDataWindowTop, 333);
    EXPECT_TRUE(f.programm->settings.SettingsChanged);
    EXPECT_EQ(zugFenster, 1);
    EXPECT_EQ(f.speicher.geschrieben, 1);
}

// The station editor deletes the route while the window is open: the window finds nothing,
// says so and closes without writing; edits pending for it are dropped the same way.
TEST(ZugdatenEditor, AVanishedRouteIsReportedAndNothingIsWritten)
{
    // Covers both ways of leaving the lost route: closing the window, or opening another block.
    for (const bool andererBlock : {false, true}) {
        Editor f;
        // A copy of the route, so that another block still exists after `ab` is deleted.
        TFahrstrasse& zweite = f.kopie(*f.ab);
        f.e.SetzeText(Feld::Startdelay, "3000");
        f.a->HaltestelleFahrstrassen.erase(f.a->HaltestelleFahrstrassen.begin()); // deletes `ab`
        // Cleared so the fixture does not keep a pointer to the deleted route.
        f.ab = nullptr;
        if (andererBlock) {
            f.e.Oeffnen(zweite, *zweite.ZugDatenListe.front());
            EXPECT_TRUE(f.e.Sichtbar()) << "the other block opens";
            // The 3000 typed for the lost block did not reach the newly opened block.
            EXPECT_EQ(zweite.ZugDatenListe.front()->ZugDatenStartdelay, 0) << "the lost edits went nowhere";
        } else {
            f.e.Schliessen(QPoint(1, 2));
            EXPECT_FALSE(f.e.Sichtbar());
        }
        EXPECT_EQ(f.dialogs.informations, QStringList{"Die Fahrstrasse dieser ZugDaten gibt es nicht mehr."});
        EXPECT_EQ(f.speicher.geschrieben, 0);
    }
}

namespace {
QByteArray stationsDatei(const char* name)
{
    QFile f(QStringLiteral(TRASSOLIN_TEST_DATA "/stations/") + QString::fromLatin1(name));
    // Returns an empty array for a missing file, so loading fails through `geladen` rather than
    // with an exception.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The stations and routes of the station-file fixtures, with their two trains; closing the
// driving-data window writes the routes to `out.Fs4`.
struct Anlage : ProgramFixture, FahrstrassenDateiSpeicher {
    HaltestellenDatei datei{dialogs, programm->parameters, fenster->betriebsdaten(), fenster->gleisbild(), fenster->logbuch()};
    // `*this` is the route-file writer, so closing the window saves through `datei` into
    // `out.Fs4`.
    TZugdatenEditor e{dialogs, programm->settings, *programm, fenster->betriebsdaten(), fenster->gleisbild(),
                      fenster->zugsteuerung(), fenster->system(), *this};
    explicit Anlage(const QByteArray& fs4)
    {
        programm->settings.MagnetArtikelAnzahl = 250;
        for (const int nr : {12, 15}) {
            auto z = std::make_unique<TZug>(&bus, &programm->settings);
            // `ZugNr` is the train's index in `ZugListe`; the database numbers 12 and 15 are
            // separate from it.
            z->ZugNr = static_cast<int>(d().ZugListe.size());
            z->ZugDatanbankNr = nr;
            z->ZugName = QStringLiteral("Lok %1").arg(nr);
            z->MaxSpeed = 100;
            d().ZugListe.push_back(std::move(z));
        }
        write("p/A.hs2", stationsDatei("Anlage.hs2"));
        write("p/A.Fs4", fs4);
        // The route file is only read if the station file loaded.
        geladen = datei.OpenHaltestellen(path("p/A.hs2")) && datei.OpenFahrstrassen(path("p/A.Fs4"));
    }
    bool FahrstrassenDateiSpeichern() override
    {
        QString error;
        return datei.SaveFahrstrassen(path("out.Fs4"), &error);
    }
    BetriebsDaten& d() { return fenster->betriebsdaten(); }
    // The first route of the station with id 1; its first block is the one that is edited.
    TFahrstrasse& route() { return *d().HaltestelleVonId(1)->HaltestelleFahrstrassen[0]; }
    TZugDaten& block() { return *route().ZugDatenListe[0]; }
    bool geladen = false;
};
} // namespace

// Every field of a block edited through the window, which is then closed: the route file is
// the golden one, and reading it back gives the same block.
TEST(ZugdatenEditor, EditedBlockIsWrittenAsTheGoldenRouteFile)
{
    Anlage f(stationsDatei("Anlage.Fs4"));
    // On failure, prints the questions the loaders asked.
    ASSERT_TRUE(f.geladen) << f.dialogs.asked.join("|").toStdString();
    f.write("Projekte/sound/Ansage.wav", "RIFF");
    // The queued answer to the file dialog that `SoundWaehlen` opens further down.
    f.dialogs.fileAnswers.push_back(f.path("Projekte/sound/Ansage.wav"));
    f.e.Oeffnen(f.route(), f.block());
    ASSERT_TRUE(f.e.Gebrauchen()) << "the fixture's block uses the train's departure data";
    // Unticking lets the start speed field take the typed 70.
    f.e.SetzeGebrauchen(false);
    const std::pair<Feld, const char*> felder[] = {
        {Feld::Startkontakt, "12"}, {Feld::Startdelay, "2500"}, {Feld::Starttempo, "70"},
        {Feld::Bremskontakt1, "13"}, {Feld::Bremstempo1, "40"}, {Feld::Bremskontakt2, "14"},
        {Feld::Bremstempo2, "25"}, {Feld::Bremskontakt3, "15"}, {Feld::Bremstempo3, "10"},
        {Feld::Bremsdelay3, "700"}, {Feld::Zielkontakt, "16"}, {Feld::Zieldelay, "3000"},
        {Feld::FreigabeKontakt, "17"}, {Feld::Folgekontakt1, "13"}, {Feld::FolgeMagnetArt1, "20"},
        {Feld::Folgekontakt2, "14"}, {Feld::FolgeMagnetArt2, "21"},
    };
    for (const auto& [feld, text] : felder) {
        f.e.SetzeText(feld, QString::fromLatin1(text));
    }
    f.e.SetzeFreigabeBesetzt(false);
    f.e.SetzeNachste(true);
    f.e.SetzeWenden(1);
    f.e.FolgeZeileWaehlen(0);
    f.e.FolgeBildSetzen(TZugdatenEditor::Einschalten);
    f.e.FolgeZeileWaehlen(1);
    f.e.FolgeBildSetzen(TZugdatenEditor::Ausschalten);
    f.e.SoundWaehlen();
    f.e.SeiteWechseln(TZugdatenEditor::Seite::LokFunktionen);
    // Takes function row 1 back, changes its contact to 14 and adds it again.
    f.e.FunktionZeileKlick(1);
    f.e.SetzeText(Feld::FunktionKontakt, "14");
    f.e.FunktionHinzufuegen();
    f.e.SeiteWechseln(TZugdatenEditor::Seite::FurAlleZuge);
    f.e.SetzeText(Feld::AlleAdresse, "22");
    f.e.SetzeAlleAnAus(1);
    f.e.AlleHinzufuegen();
    // Closing writes `out.Fs4`, which must then equal the golden file byte for byte.
    f.e.Schliessen(QPoint(170, 163));
    const QByteArray golden = stationsDatei("Bearbeitet.Fs4");
    EXPECT_EQ(f.read("out.Fs4"), golden);

    // Reading the written file in a fresh fixture must give back the edited block.
    Anlage wieder(f.read("out.Fs4"));
    ASSERT_TRUE(wieder.geladen);
    const TZugDaten& a = f.block();
    const TZugDaten& b = wieder.block();
    EXPECT_EQ(b.ZugDatenStartkontakt, 12) << "the start contact is read back as edited";
    // `std::tie` compares every listed field in a single check.
    EXPECT_EQ(std::tie(a.ZugDatenStartkontakt, a.ZugDatenStartdelay, a.ZugDatenStarttempo, a.ZugDatenBremskontakt,
                       a.ZugDatenBremstempo, a.ZugDatenBremsdelay3, a.ZugDatenZielkontakt, a.ZugDatenZieldelay,
                       a.ZugDatenFreigabeKontakt, a.ZugDatenFreigabeBesetzt, a.ZugDatenWendenBeiAnkunft, a.NachsteFahrstrasse,
                       a.ZugDatenFolgeKontakt, a.ZugDatenFolgeMagnetArt, a.ZugDatenFolgeschaltungBild, a.ZugDatenSound,
                       a.ZugDatenFunktionen),
              std::tie(b.ZugDatenStartkontakt, b.ZugDatenStartdelay, b.ZugDatenStarttempo, b.ZugDatenBremskontakt,
                       b.ZugDatenBremstempo, b.ZugDatenBremsdelay3, b.ZugDatenZielkontakt, b.ZugDatenZieldelay,
                       b.ZugDatenFreigabeKontakt, b.ZugDatenFreigabeBesetzt, b.ZugDatenWendenBeiAnkunft, b.NachsteFahrstrasse,
                       b.ZugDatenFolgeKontakt, b.ZugDatenFolgeMagnetArt, b.ZugDatenFolgeschaltungBild, b.ZugDatenSound,
                       b.ZugDatenFunktionen));
    EXPECT_EQ(wieder.route().FahrstrassenFurAlleZugeStringlist, f.route().FahrstrassenFurAlleZugeStringlist);
}

TEST(ZugdatenEditor, SoundsAreChosenFromTheSoundFolderAndPlayedOnTheStartStationsLoudspeaker)
{
    Editor f;
    // The start station's loudspeaker, which `Lautsprecher` shows and `Abspielen` plays on.
    f.a->HaltestelleSoundOrt = 4;
    f.write("Projekte/sound/Pfiff.wav", "RIFF");
    f.dialogs.fileAnswers.push_back(f.path("Projekte/sound/Pfiff.wav"));
    f.e.SoundWaehlen();
    // The first section before "|" of the file request is the dialog title.
    EXPECT_EQ(f.dialogs.fileRequests.value(0).section(u'|', 0, 0), "Sound Datei Öffnen");
    // Only the file name is kept, not the folder.
    EXPECT_EQ(f.e.Sound(), "Pfiff.wav");
    EXPECT_EQ(f.e.Lautsprecher(), "4");
    f.e.Abspielen();
    EXPECT_EQ(f.sound.gespielt, QStringList{"Pfiff.wav 4"});
    f.e.SoundLoeschen();
    ASSERT_TRUE(f.e.Uebernehmen());
    EXPECT_EQ(f.daten().ZugDatenSound, "");
    f.e.Oeffnen(*f.ab, f.daten());
    f.daten().ZugDatenSound = QStringLiteral("Weg.wav");
    // Reopening loads a sound name whose file does not exist.
    f.e.Oeffnen(*f.ab, f.daten());
    f.e.Abspielen();
    EXPECT_EQ(f.dialogs.informations, QStringList{"Datei Weg.wav nicht gefunden"});
    // Only the earlier playback was recorded; the missing file was reported instead of being
    // played.
    EXPECT_EQ(f.sound.gespielt.size(), 1);
}
