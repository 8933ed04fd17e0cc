/*
 * Checks THaltestellen, the station window's logic, on the Strecke fixture. Most tests select a
 * station or route with Waehlen, change fields or flags through the window, and then check the
 * tree from Baum(), the recorded dialog texts, the track elements' flags, or the route lines
 * HaltestellenDatei would write. Leaving a node with unsaved changes asks first. A route search
 * locks the selection until it is cancelled. Deletions are refused while routes start, end or run
 * there. Also covered: restoring a deleted station, previews next to reserved routes, joining and
 * taking over routes, closing with a save, and the sound panel.
 */
#include "operation/FahrbetriebFixture.h"
#include "operation/Haltestellen.h"
#include "operation/HaltestellenDatei.h"
#include "program/TInfo.h"
#include "settings/SoundOutput.h"
#include "settings/TSystem.h"
#include "settings/WaveFile.h"
#include "vehicles/LogBuch.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// The composition's station window over `Strecke`: A owns the route to B, Lok1 stands in A.
struct Stationen : Strecke {
    // The window under test, the one the main window owns.
    THaltestellen& h = fenster->haltestellen();
    // A file writer over the same data and track diagram. It serves to look at the route lines
    // produced by the window's changes.
    HaltestellenDatei datei{dialogs, programm->parameters, d(), bild(), fenster->logbuch()};
    // The tree is filled once here. A test that adds routes later clears BaumGefuellt to have it
    // filled again.
    Stationen() { h.HaltestellenBaumFullen(); }
};
} // namespace

TEST(Haltestellen, TreeHoldsStationsAndRoutesAndReportsItsProgress)
{
    Strecke f;
    THaltestellen& h = f.fenster->haltestellen();
    QStringList schritte;
    // Fortschritt receives (step, maximum); as the expected list shows, the last call passes -1 as
    // the step.
    h.Fortschritt = [&schritte](int schritt, int maximum) { schritte << QStringLiteral("%1/%2").arg(schritt).arg(maximum); };
    h.HaltestellenBaumFullen();
    // The maximum 3 counts two stations plus one route.
    EXPECT_EQ(schritte, QStringList({"0/3", "1/3", "-1/3"})) << "two stations and one route";
    ASSERT_EQ(h.Baum().size(), 2u);
    EXPECT_EQ(h.Baum()[0].Name, "A");
    ASSERT_EQ(h.Baum()[0].Routen.size(), 1u);
    EXPECT_EQ(h.Baum()[0].Routen[0].ZielHaltestelleID, f.b->HaltestelleID);
    h.HaltestellenBaumFullen();
    EXPECT_EQ(schritte.size(), 3) << "a filled tree is not filled again";
}

TEST(Haltestellen, DeletingIsRefusedWhileRoutesStartOrEndThere)
{
    Stationen f;
    // A copy of the route from A to B, so that two routes end in B.
    TFahrstrasse& zweite = f.kopie(*f.ab);
    zweite.FahrstrasseAnzeigeName = QStringLiteral("Zweite");
    // Passing no route selects the station alone.
    f.h.Waehlen(f.a->HaltestelleID, std::nullopt);
    EXPECT_FALSE(f.h.HaltestelleLoeschen());
    f.h.Waehlen(f.b->HaltestelleID, std::nullopt);
    // B is refused because routes from A end there; the message names the start station and the
    // last such route's display name.
    EXPECT_FALSE(f.h.HaltestelleLoeschen());
    EXPECT_EQ(f.dialogs.informations,
              QStringList({"Haltestelle kann nicht gelösscht werden\rEs sind noch Fahrstrassen in der Haltestelle.",
                           "Haltestelle kann nicht gelösscht werden\rZielHaltestelle in Haltestelle (A)\rin Zweite"}))
        << "the last route leading there is named";
    EXPECT_FALSE(f.b->HaltestelleGeloescht);
}

// A deleted station's display loses it and its train without a question; restoring brings the
// station back.
TEST(Haltestellen, DeletedStationLeavesItsDisplayAndCanBeRestored)
{
    Stationen f;
    // A's routes are removed first, so nothing starts there any more; f.ab is reset together with
    // the cleared list.
    f.a->HaltestelleFahrstrassen.clear();
    f.ab = nullptr;
    f.h.Waehlen(f.a->HaltestelleID, std::nullopt);
    TGleisBildElement* anzeige = f.a->HaltestelleElement;
    // Before deleting, A's display holds Lok1.
    ASSERT_EQ(anzeige->Zug, f.zug);
    ASSERT_TRUE(f.h.HaltestelleLoeschen());
    EXPECT_TRUE(f.a->HaltestelleGeloescht);
    EXPECT_TRUE(f.h.Baum()[0].Geloescht);
    // The display is unbound from the station and loses its train, and no question is asked for
    // this.
    EXPECT_EQ(anzeige->HaltestelleNr, KeineHaltestelle);
    EXPECT_EQ(anzeige->Zug, nullptr);
    EXPECT_TRUE(f.dialogs.questions.isEmpty());
    // GeloeschtText is shown while the station is deleted and becomes empty once it is restored.
    EXPECT_EQ(f.h.GeloeschtText(), "Haltestelle A wurde gelösscht.");
    f.h.Wiederherstellen();
    EXPECT_FALSE(f.a->HaltestelleGeloescht);
    EXPECT_FALSE(f.h.Baum()[0].Geloescht);
    EXPECT_EQ(f.h.GeloeschtText(), "");
}

TEST(Haltestellen, NewStationsNeedAFreeNameTheFilesCanHold)
{
    // An empty meldung means the station is created. Each case starts a fresh fixture, so the tree
    // holds 2 stations, or 3 after a successful insert.
    struct Fall {
        QString name;
        QString meldung; // empty: created
    };
    // The prompt text counts as invalid just like an empty name. A character outside what the
    // files can hold is refused, while Südhafen is accepted.
    const Fall faelle[] = {
        {"", "Bitte einen gültigen Haltestellen Namen eingeben !"},
        {"Bitte Haltestelle Name eingeben", "Bitte einen gültigen Haltestellen Namen eingeben !"},
        {QStringLiteral("Ost\u2603"), "Bitte einen gültigen Haltestellen Namen eingeben !"},
        {"A", "Haltestelle A gibt es schon !"},
        {"Ost Bahnhof", "Haltestelle darf keine Leerzeichen enthalten"},
        {QStringLiteral("Südhafen"), ""},
    };
    for (const Fall& fall : faelle) {
        Stationen f;
        EXPECT_EQ(f.h.HaltestelleEinfuegen(fall.name), fall.meldung.isEmpty()) << fall.name.toStdString();
        EXPECT_EQ(f.dialogs.informations.value(0), fall.meldung) << fall.name.toStdString();
        EXPECT_EQ(f.h.Baum().size(), fall.meldung.isEmpty() ? 3u : 2u);
    }
}

TEST(Haltestellen, LeavingChangedDataAsksAndYesSavesIt)
{
    Stationen f;
    f.h.Waehlen(f.a->HaltestelleID, std::nullopt);
    // Changing a panel field and calling FelderGeaendert marks the station data as changed, so the
    // next Waehlen asks first.
    f.h.Felder.WarteZeit = 7000;
    f.h.FelderGeaendert();
    // No discards the change, and A keeps its waiting time of 2000.
    f.dialogs.yesNoAnswers = {false};
    f.h.Waehlen(f.b->HaltestelleID, std::nullopt);
    EXPECT_EQ(f.a->HaltestelleWarteZeit, 2000) << "No keeps the station as it was";
    f.h.Felder.WarteZeit = 9000;
    f.h.FelderGeaendert();
    f.dialogs.yesNoAnswers = {true};
    // Yes writes the changed panel into B before the route of A is selected.
    f.h.Waehlen(f.b->HaltestelleID, f.ab->FahrstrasseID);
    EXPECT_EQ(f.b->HaltestelleWarteZeit, 9000);
    f.h.Waehlen(f.a->HaltestelleID, f.ab->FahrstrasseID);
    // Renaming the route's display name marks route data changed, so leaving it asks the route
    // question, the third entry below.
    f.h.AnzeigeNameSetzen(f.a->HaltestelleID, f.ab->FahrstrasseID, QStringLiteral("Nach B"));
    f.h.Waehlen(f.a->HaltestelleID, std::nullopt);
    EXPECT_EQ(f.dialogs.questions, QStringList({"Haltestellen-Daten wurden geändert. Speichern ?",
                                                "Haltestellen-Daten wurden geändert. Speichern ?",
                                                "Fahrstraßen-Daten wurden geändert. Speichern ?"}));
}

TEST(Haltestellen, RouteViewAndItsDirectionAndHiddenFlagInTheRouteFile)
{
    Stationen f;
    f.ab->FahrstrasseAnzeigeName = QStringLiteral("Nach B");
    f.h.Waehlen(f.a->HaltestelleID, f.ab->FahrstrasseID);
    // The arrow texts follow the route's direction 1 at the start and at the target.
    EXPECT_EQ(f.h.RichtungText(), "Richtung ->>>>>>>-");
    EXPECT_EQ(f.h.RichtungZielText(), "am Ziel ->>>>>>>-");
    EXPECT_EQ(f.h.RoutenZeile(), "---------> Nach B-------->");
    EXPECT_EQ(f.h.ZugeDerFahrstrasse(), QStringList{"Lok1 Aktiv"});
    EXPECT_EQ(f.h.Elemente().size(), 9);
    // In the route file the direction line reads 001001 for both directions set to 1.
    EXPECT_TRUE(f.datei.FahrstrassenLines().contains("001001"));
    // false flips the start direction, reversing the arrow line and turning the line into 000001.
    // true then flips the target direction, giving 000000.
    f.h.RichtungUmschalten(false);
    EXPECT_EQ(f.h.RoutenZeile(), "<--------- Nach B<--------");
    EXPECT_TRUE(f.datei.FahrstrassenLines().contains("000001"));
    f.h.RichtungUmschalten(true);
    EXPECT_TRUE(f.datei.FahrstrassenLines().contains("000000"));
    // The train data head line is the block count, 001 for the single train, followed by the
    // hidden flag. Hiding the route turns it into 001 ZugDaten 1 and marks the tree node too.
    EXPECT_TRUE(f.datei.FahrstrassenLines().contains("001 ZugDaten 0"));
    f.h.AusblendenSetzen(f.a->HaltestelleID, f.ab->FahrstrasseID, true);
    EXPECT_TRUE(f.ab->FahrstrasseAusblenden);
    EXPECT_TRUE(f.h.Baum()[0].Routen[0].Ausblenden);
    EXPECT_TRUE(f.datei.FahrstrassenLines().contains("001 ZugDaten 1"));
}

// Previewing a route over a turnout a reserved route owns, then choosing another, leaves the
// reserved route's marks: a third route over that turnout is still refused.
TEST(Haltestellen, PreviewLeavesTheMarksOfAReservedRoute)
{
    Stationen f;
    // Two copies of the route from A to B, so all three run over the same turnout.
    TFahrstrasse& zweite = f.kopie(*f.ab);
    TFahrstrasse& dritte = f.kopie(*f.ab);
    // Starting reserves the original route, which marks the turnout as in a route.
    ASSERT_TRUE(f.starten());
    ASSERT_TRUE(f.weiche1->InFahrstrasse);
    // Selecting the second route previews it over the turnout the reserved route holds.
    f.h.Waehlen(f.a->HaltestelleID, zweite.FahrstrasseID);
    EXPECT_TRUE(f.weiche1->VorschauInFahrstrasse);
    EXPECT_TRUE(f.weiche1->AlsFahrstrasseGezeichnet());
    f.h.Waehlen(f.b->HaltestelleID, std::nullopt);
    EXPECT_FALSE(f.weiche1->VorschauInFahrstrasse) << "the preview goes with the selection";
    EXPECT_TRUE(f.weiche1->InFahrstrasse) << "the reserved route's mark stays";
    EXPECT_EQ(f.weiche1->FahrstrasseReserviert.FahrstrasseID, f.ab->FahrstrasseID);
    // A non-empty check text means the third route over the reserved turnout is refused.
    EXPECT_FALSE(f.stellwerk().FahrstrasseCheck(dritte).isEmpty());
    f.h.Waehlen(f.a->HaltestelleID, f.ab->FahrstrasseID);
    f.h.VorschauBeenden();
    EXPECT_TRUE(f.weiche1->InFahrstrasse) << "ending the preview of the reserved route itself keeps its mark";
}

// A found route joined with its continuation, then taken over twice.
TEST(Haltestellen, JoinedRouteContinuesToTheNewTargetAndTakingOverTwiceNumbersTheCopy)
{
    Stationen f;
    // A continuation from B to C with four elements: a display at contact 6, a turnout, a track at
    // contact 9, and C's display at contact 10.
    THaltestelle* c = f.stationNeu(QStringLiteral("C"));
    TFahrstrasse weiter;
    weiter.FahrstrasseLeeren();
    weiter.StartHaltestelleID = f.b->HaltestelleID;
    weiter.ZielHaltestelleID = c->HaltestelleID;
    weiter.FahrstrasseRichtungZiel = 0;
    for (const auto& [name, kontakt] : {std::pair{"Element_LokAnz_100_0015_0005", 6}, std::pair{"Element_Weiche_063_0021_0005", 0},
                                        std::pair{"Element_Gleis_021_0022_0005", 9}, std::pair{"Element_LokAnz_100_0023_0005", 10}}) {
        FahrstrasseElement e;
        e.ElementName = QString::fromLatin1(name);
        e.GleisKontaktNr = kontakt;
        weiter.FahrstrasseElemente.push_back(e);
        // Each element's contact is appended, including 0 for the turnout. The joined list below
        // shows which ones remain.
        weiter.KontaktAnhaengen(kontakt);
    }
    // The turnout element is also put into the turnout list, so the joined route gains one
    // turnout.
    weiter.FahrstrasseWeichenListe.push_back(weiter.FahrstrasseElemente[1]);

    // FahrstrasseVerbinden returns a new route that is not yet added to A. Its name and target
    // come from C, its start direction from the first route, and its target direction from the
    // continuation.
    const std::unique_ptr<TFahrstrasse> j = f.d().FahrstrasseVerbinden(*f.a, *f.ab, weiter);
    EXPECT_EQ(j->FahrstrasseName, "Fahrstrasse_Nach_C_1");
    EXPECT_EQ(j->ZielHaltestelleID, c->HaltestelleID);
    EXPECT_EQ(j->FahrstrasseRichtung, 1);
    EXPECT_EQ(j->FahrstrasseRichtungZiel, 0);
    // Three elements more than the first route, because the continuation's first display is
    // dropped.
    ASSERT_EQ(j->FahrstrasseElemente.size(), f.ab->FahrstrasseElemente.size() + 3);
    EXPECT_EQ(j->FahrstrasseElemente[f.ab->FahrstrasseElemente.size()].ElementName, "Element_Weiche_063_0021_0005")
        << "the continuation's own start display is not repeated";
    EXPECT_EQ(j->FahrstrasseWeichenListe.size(), f.ab->FahrstrasseWeichenListe.size() + 1);
    QList<int> kontakte;
    // Contact slots count from 1 up to KontaktAnzahl.
    for (int slot = 1; slot <= j->KontaktAnzahl(); ++slot) {
        kontakte << j->FahrstrasseKontakte[slot];
    }
    EXPECT_EQ(kontakte, QList<int>({1, 2, 3, 4, 5, 6, 9, 10})) << "contact 6 once";

    // Each takeover adds a copy to A. The second copy's name already exists, so 1 is appended
    // (Fahrstrasse_Nach_C_1 becomes Fahrstrasse_Nach_C_11), and its id is the next one.
    const TFahrstrasse* erste = f.d().FahrstrasseUebernehmen(*f.a, *j);
    const TFahrstrasse* zweite = f.d().FahrstrasseUebernehmen(*f.a, *j);
    EXPECT_EQ(erste->FahrstrasseName, "Fahrstrasse_Nach_C_1");
    EXPECT_EQ(zweite->FahrstrasseName, "Fahrstrasse_Nach_C_11");
    EXPECT_EQ(zweite->FahrstrasseID, erste->FahrstrasseID + 1);
    EXPECT_EQ(zweite->ZugDatenListe.size(), f.d().ZugListe.size()) << "a block for every train";
}

// The search from A over the plan, an extension from B on to C joined to it, both taken over;
// the search state locks the tree until "&Abbrechen".
TEST(Haltestellen, SearchExtendJoinAndTakeOver)
{
    Stationen f;
    // C gets a display whose contact, 9, becomes the last contact of the joined route.
    THaltestelle* c = f.stationNeu(QStringLiteral("C"));
    f.add(21, 21, 5);
    f.anzeige(22, 5, c->HaltestelleID, 9);
    f.planFertig();
    f.h.Waehlen(f.a->HaltestelleID, std::nullopt);
    // Starting the search from A switches the window into search mode.
    f.h.NeueFahrstrassenErstellen();
    EXPECT_EQ(f.h.bearbeitung(), THaltestellen::Bearbeitung::Suche);
    EXPECT_EQ(f.h.SuchText(), "Neu Fahrstraße erstellen in A");
    ASSERT_EQ(f.h.NeueListe(), QStringList({"Fahrstrasse_Nach_B_1"})) << "the walk stops at the first display";
    f.h.Waehlen(f.b->HaltestelleID, std::nullopt);
    EXPECT_EQ(f.h.GewaehlteHaltestelle(), f.a->HaltestelleID) << "the tree is locked while the search runs";

    // Choosing the found route previews it over the turnout.
    f.h.NeueWaehlen(0);
    EXPECT_TRUE(f.weiche1->VorschauInFahrstrasse);
    // Extending searches onward from the chosen route's target, B.
    f.h.Erweitern();
    EXPECT_EQ(f.h.WeiterListe(), QStringList({"Fahrstrasse_Nach_C_1"})) << "the way back to A is not offered";
    f.h.WeiterWaehlen(0);
    // Adding joins the chosen route with the continuation, and the found list then holds the
    // joined route to C.
    ASSERT_TRUE(f.h.Zufuegen());
    EXPECT_EQ(f.h.NeueListe(), QStringList({"Fahrstrasse_Nach_C_1"}));
    // One Yes for each takeover question.
    f.dialogs.yesNoAnswers = {true, true};
    ASSERT_TRUE(f.h.Uebernehmen());
    ASSERT_TRUE(f.h.Uebernehmen());
    EXPECT_EQ(f.dialogs.questions, QStringList({"Neuer Fahrstrasse Fahrstrasse_Nach_C_1 einfugen in A",
                                                "Neuer Fahrstrasse Fahrstrasse_Nach_C_1 einfugen in A"}));
    // The first route and two copies. The first copy sits at index 1 and takes the next id.
    ASSERT_EQ(f.a->HaltestelleFahrstrassen.size(), 3u);
    const TFahrstrasse& neu = *f.a->HaltestelleFahrstrassen[1];
    EXPECT_EQ(neu.FahrstrasseID, f.ab->FahrstrasseID + 1);
    EXPECT_EQ(neu.ZielHaltestelleID, c->HaltestelleID);
    EXPECT_EQ(neu.FahrstrasseElemente.back().HaltestelleNr, c->HaltestelleID);
    EXPECT_EQ(neu.LetzterKontakt(), 9);
    EXPECT_EQ(f.a->HaltestelleFahrstrassen[2]->FahrstrasseName, "Fahrstrasse_Nach_C_11");
    ASSERT_EQ(f.h.Baum()[0].Routen.size(), 3u);

    // Cancelling ends search mode, drops the preview and empties the found list.
    f.h.Abbrechen();
    EXPECT_EQ(f.h.bearbeitung(), THaltestellen::Bearbeitung::Keine);
    EXPECT_FALSE(f.weiche1->VorschauInFahrstrasse);
    EXPECT_TRUE(f.h.NeueListe().isEmpty());
}

// A display without connection finds nothing; a deleted target station is not offered.
TEST(Haltestellen, SearchOffersNothingWithoutConnectionOrToADeletedStation)
{
    Stationen f;
    THaltestelle* c = f.stationNeu(QStringLiteral("C"));
    // C's display at (30, 20) has no connection, so a search from C finds nothing.
    f.anzeige(30, 20, c->HaltestelleID, 9);
    f.planFertig();
    f.h.Waehlen(c->HaltestelleID, std::nullopt);
    f.h.NeueFahrstrassenErstellen();
    // With B marked deleted, A's only target is no longer offered, which gives the second message.
    f.b->HaltestelleGeloescht = true;
    f.h.Waehlen(f.a->HaltestelleID, std::nullopt);
    f.h.NeueFahrstrassenErstellen();
    EXPECT_EQ(f.dialogs.informations, QStringList({"Keine Fahrstrasssen gefunden", "Keine Fahrstrasssen gefunden"}));
    EXPECT_EQ(f.h.bearbeitung(), THaltestellen::Bearbeitung::Keine);
}

// Deleting a route: refused while reserved, asked otherwise; its node goes and closing asks to
// save the stations.
TEST(Haltestellen, DeletingARouteAndClosing)
{
    Stationen f;
    TFahrstrasse& zweite = f.kopie(*f.ab);
    zweite.FahrstrasseAnzeigeName = QStringLiteral("Zweite");
    f.ab->FahrstrasseAnzeigeName = QStringLiteral("Erste");
    // The tree is reset, so that it is refilled including the copy named Zweite.
    f.h.BaumGefuellt = false;
    f.h.HaltestellenBaumFullen();
    // Starting reserves the route named Erste, so deleting it is refused.
    ASSERT_TRUE(f.starten());
    f.h.Waehlen(f.a->HaltestelleID, f.ab->FahrstrasseID);
    EXPECT_FALSE(f.h.FahrstrasseLoeschen());
    // Yes answers the deletion question for Zweite.
    f.dialogs.yesNoAnswers = {true};
    f.h.Waehlen(f.a->HaltestelleID, zweite.FahrstrasseID);
    const int geloescht = zweite.FahrstrasseID;
    ASSERT_TRUE(f.h.FahrstrasseLoeschen());
    // A route created after the deletion gets the id after the deleted one. It is then removed
    // again, so the checks below see only Erste.
    EXPECT_EQ(f.d().FahrstrasseAnlegen(*f.a, QStringLiteral("Neu"))->FahrstrasseID, geloescht + 1)
        << "a deleted id is not given again";
    f.a->HaltestelleFahrstrassen.pop_back();
    EXPECT_EQ(f.dialogs.informations,
              QStringList({"Fahrstrasse Erste ist reserviert oder wird gefahren und kann nicht gelösscht werden !"}));
    EXPECT_EQ(f.dialogs.questions, QStringList({"Fahrstrasse Zweite lösschen "}));
    EXPECT_EQ(f.a->HaltestelleFahrstrassen.size(), 1u);
    EXPECT_EQ(f.h.Baum()[0].Routen.size(), 1u);
    // Deleting the selected route leaves no route selected.
    EXPECT_FALSE(f.h.GewaehlteFahrstrasse());

    // As after opening the project: its files were read, so they may be written.
    f.programm->ProjektDateiGeladen = true;
    // The loaded and read flags mark the project's files as read, so closing may write them.
    f.programm->ProjektName = QStringLiteral("Test");
    ASSERT_TRUE(QDir().mkpath(f.programm->projectFolder()));
    TInfo& info = f.fenster->info();
    info.planLoaded = info.stationsLoaded = info.trainsLoaded = info.routesLoaded = true;
    f.d().HaltestellenGelesen = f.d().FahrstrassenGelesen = f.d().ZugeGelesen = true;
    int zugdatenGeschlossen = 0;
    // The callback counts how often closing shuts the train data window.
    f.h.ZugdatenSchliessen = [&zugdatenGeschlossen] { ++zugdatenGeschlossen; };
    // Yes answers the save question asked on closing.
    f.dialogs.yesNoAnswers = {true};
    ASSERT_TRUE(f.h.Schliessen());
    EXPECT_EQ(zugdatenGeschlossen, 1);
    EXPECT_EQ(f.dialogs.questions.back(), "Haltestellen wurden geändert, Speichern?");
    // The written route file keeps Erste and no longer contains the deleted Zweite.
    QFile datei(f.programm->projectFile(QStringLiteral(".Fs4")));
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly)) << "closing writes the route file";
    const QByteArray inhalt = datei.readAll();
    EXPECT_TRUE(inhalt.contains("Erste"));
    EXPECT_FALSE(inhalt.contains("Zweite"));
}

// The station panel's sound: a WAV file's playing time, the loudspeakers enabled in the sound
// settings, the test key playing on the chosen one, the right button emptying the field.
TEST(Haltestellen, SoundPanelMeasuresPlaysAndEmpties)
{
    Stationen f;
    SoundOutput& ausgabe = f.fenster->system().sound();
    // Two speakers exist, but only box 0 is ticked in the sound settings, so the window offers
    // one.
    f.sound().speakers = 2;
    ausgabe.StartLibrary();
    ausgabe.SetBoxTicked(0, true);
    const auto lautsprecher = f.h.LautsprecherListe();
    ASSERT_EQ(lautsprecher.size(), 1u) << "only the box enabled in the settings";
    // 66150 mono samples at 44100 Hz play for 1.5 s, which the panel shows as 1500 Msec.
    f.write(QStringLiteral("Projekte/sound/Ansage.wav"), PcmWaveBytes(44100, 1, std::vector<qint16>(66150, 100)));
    // The queued answer is the file the next file dialog returns.
    f.dialogs.fileAnswers.push_back(f.path(QStringLiteral("Projekte/sound/Ansage.wav")));
    f.h.Waehlen(f.a->HaltestelleID, std::nullopt);
    f.h.SoundWaehlen();
    EXPECT_EQ(f.dialogs.fileRequests.value(0), "Sound Datei|Sound Dateien (*.Wav)|*.Wav|MP3 Dateien (*.mp3)|*.mp3");
    EXPECT_EQ(f.h.SoundLangeText(), "1500 Msec");
    f.h.Felder.Lautsprecher = lautsprecher[0].first;
    // The earlier calls are cleared, so only the test playback is recorded.
    f.sound().calls.clear();
    f.h.SoundTesten();
    ASSERT_FALSE(f.sound().calls.isEmpty());
    EXPECT_TRUE(f.sound().calls.front().startsWith("create Ansage.wav")) << f.sound().calls.join(" / ").toStdString();
    // Emptying the field resets the length to 0 Msec and marks the station data as changed.
    f.h.SoundLoeschen();
    EXPECT_TRUE(f.h.Felder.SoundDatei.isEmpty());
    EXPECT_EQ(f.h.SoundLangeText(), "0 Msec");
    EXPECT_TRUE(f.h.StationsDatenGeaendert());
}
