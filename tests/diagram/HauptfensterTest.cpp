// The main window's logic on the bus: connection and power handlers, the automatic switch, the
// vehicle-database refusals, the loco-display menu, the train chooser and "Alle fahrstrassen
// Lösschen", over a small plan with two stations.
#include "DiagramFixture.h"
#include "program/TTrassolin.h"
#include "operation/BetriebsDaten.h"
#include "operation/FahrstrassenDienste.h"
#include "vehicles/LogBuch.h"
#include "vehicles/TFahrzeug.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
// Route setting as the main window sees it: records every call; routes named "Frei*" pass the
// check, the others report one obstacle.
struct RouteRecorder final : FahrstrassenDienste {
    // Ordered log of the recorded calls; tests compare it as a whole list, so both the order and
    // the exact wording of each entry matter.
    QStringList calls;
    // Returns no obstacles for names that begin with "Frei" and one obstacle, "Weiche belegt",
    // otherwise. It logs nothing itself; the menu's own diagnose lines show the rejected route
    // with this obstacle.
    QStringList FahrstrasseCheck(TFahrstrasse& r) override
    {
        return r.FahrstrasseName.startsWith(QStringLiteral("Frei")) ? QStringList() : QStringList{QStringLiteral("Weiche belegt")};
    }
    // A route counts as active for any train unless its name ends in 'X'. This is how
    // "Frei_Ohne_X" ends up listed but greyed in the loco-display menu.
    bool FahrstrasseAktivFurZug(const TFahrstrasse& r, const QString&) const override { return !r.FahrstrasseName.endsWith(u'X'); }
    // Only logs and reports success. It never changes the route's status, so tests that need a
    // reserved route set the status themselves.
    bool FahrstrasseReservieren(TFahrstrasse& r) override
    {
        calls << "reservieren " + r.FahrstrasseName;
        return true;
    }
    bool FahrstrasseSetzen(TFahrstrasse& r, bool) override
    {
        calls << "setzen " + r.FahrstrasseName;
        return true;
    }
    void FahrstrasseFreigeben(TFahrstrasse& r) override { calls << "freigeben " + r.FahrstrasseName; }
    void FahrstrasseLoeschen(TFahrstrasse& r) override { calls << "loeschen " + r.FahrstrasseName; }
    void FahrstrasseAnzeigen(TFahrstrasse& r, bool an) override { calls << QStringLiteral("anzeigen %1 %2").arg(r.FahrstrasseName).arg(an); }
    void DeleteFahrstrasse(int station, int route) override { calls << QStringLiteral("queues %1/%2").arg(station).arg(route); }
    void ZugverfolgungAktualisieren(TZug& z) override { calls << "verfolgung " + z.ZugName; }
    void AutomaticTimerStarten() override { calls << "timer an"; }
    // Logs the main window's AutomaticAn flag at the moment the timer stops, or -1 while no flag
    // is linked. "timer aus (AutomaticAn 1)" therefore shows the timer was stopped before the flag
    // was cleared.
    void AutomaticTimerStoppen() override { calls << QStringLiteral("timer aus (AutomaticAn %1)").arg(automaticAn ? *automaticAn : -1); }
    void DiagnoseZeile(const QString& zeile, int) override { calls << "diagnose " + zeile; }
    void SignalMitFahrstrasse(TGleisBildElement& display, bool links) override
    {
        calls << QStringLiteral("signal %1 %2").arg(display.Name).arg(links);
    }
    bool FahrzielAnfahren(TGleisBildElement& start, TZug*, TGleisBildElement& ziel) override
    {
        // Logs the request and always reports failure.
        calls << QStringLiteral("fahrziel %1 -> %2").arg(start.Name, ziel.Name);
        return false;
    }
    // The count of trains in automatic comes straight from `aktiv`, which tests set directly to
    // simulate running trains.
    int ZugeInAutomaticAktiv() const override { return aktiv; }
    void ZugeInAutomaticAktivSetzen(int n) override { aktiv = n; }
    void setAktivAnzeige(std::function<void(int)>) override {}
    // Reports the held count but keeps it, unlike the reconnection below.
    int VerbindungVerloren() override
    {
        calls << "verbindung verloren";
        return gehalten;
    }
    int VerbindungWiederhergestellt() override
    {
        calls << "verbindung wieder";
        // std::exchange hands back the held count and resets it to 0, so a second reconnection in
        // a row reports 0.
        return std::exchange(gehalten, 0);
    }
    int gehalten = 0;
    const bool* automaticAn = nullptr;
    int aktiv = 0;
};

// The main window over a recorder of the route services, in the composition's place on the bus.
struct Hauptfenster : DiagramFixture {
    // Declared before `hauptfenster`: members are built in declaration order, so the recorder and
    // `lage` exist before the window takes references to them.
    RouteRecorder routen;
    LokLeistenLage lage;
    // Built from the fixture's bus, scheduler, dialogs, program parts and window services, with
    // the recorder in place of the route services.
    TTrassolin hauptfenster{bus,
                            scheduler,
                            dialogs,
                            *programm,
                            programm->settings,
                            programm->parameters,
                            programm->zentrale,
                            lage,
                            bild(),
                            fenster->betriebsdaten(),
                            fenster->fahrzeuge(),
                            fenster->logbuch(),
                            fenster->system(),
                            routen};
    THaltestelle* nord = nullptr;
    THaltestelle* sued = nullptr;
    TGleisBildElement* nordAnzeige = nullptr;
    TGleisBildElement* suedAnzeige = nullptr;

    Hauptfenster()
    {
        // Swaps the fixture's own main window off the bus and this one on, so each broadcast
        // reaches only the window under test.
        bus.detach(&fenster->hauptfenster());
        bus.attach(&hauptfenster);
        // Links the recorder to the live AutomaticAn flag, read each time the timer is stopped.
        routen.automaticAn = &haupt().AutomaticAn;
        BetriebsDaten& daten = fenster->betriebsdaten();
        nord = daten.HaltestelleNeu(QStringLiteral("Nord"));
        sued = daten.HaltestelleNeu(QStringLiteral("Sued"));
        // Only Sued is made a "Schattenbahnhof"; Nord keeps the default kind.
        sued->HaltestelleArt = QStringLiteral("Schattenbahnhof");
        nordAnzeige = addDisplay(2, 2, nord->HaltestelleID, 5, 101);
        suedAnzeige = addDisplay(2, 6, sued->HaltestelleID, 6, 101);
        // Grid and contact lists are rebuilt once, after both displays exist and before any test
        // sets a contact state.
        bild().RebuildGrid();
        bild().RebuildContactLists();
        // Makes three trains at indices 0, 1 and 2: V 100, BR 01 and E 10. Tests reach them later
        // with zugNr.
        for (const char* name : {"V 100", "BR 01", "E 10"}) {
            zug(QString::fromLatin1(name));
        }
        // Drops the messages sent during setup, so each test sees only the traffic it causes.
        recorder.messages.clear();
    }
    // The destructor body runs before the members are destroyed, so the bus lets go of the window
    // while it is still alive.
    ~Hauptfenster() { bus.detach(&hauptfenster); }
    TTrassolin& haupt() { return hauptfenster; }

    TZug& zug(const QString& name)
    {
        // Each train's number is its position in the list before it is appended. For example, BR
        // 01 is added second and gets ZugNr 1, database number 101 and address 4.
        auto& liste = fenster->betriebsdaten().ZugListe;
        auto z = std::make_unique<TZug>(&programm->bus, &programm->settings);
        z->ZugNr = static_cast<int>(liste.size());
        z->ZugDatanbankNr = 100 + z->ZugNr;
        z->ZugName = name;
        z->Addr = z->ZugNr + 3;
        liste.push_back(std::move(z));
        return *liste.back();
    }
    // Index by list position, which equals ZugNr for trains made by zug(); there is no bounds
    // check.
    TZug& zugNr(int nr) { return *fenster->betriebsdaten().ZugListe[static_cast<std::size_t>(nr)]; }
    // A route from `start` to `ziel` with a driving-data block for `mit`.
    TFahrstrasse& route(THaltestelle& start, THaltestelle& ziel, const QString& name, TZug* mit)
    {
        TFahrstrasse* r = fenster->betriebsdaten().FahrstrasseAnlegen(start, name);
        // The route always leads to `ziel` and takes the start station's direction; a test can
        // change that direction afterwards.
        r->ZielHaltestelleID = ziel.HaltestelleID;
        r->FahrstrasseRichtung = start.HaltestelleRichtung;
        // With a null `mit` the route gets no driving data. With another train's data, the route
        // is not chosen for the train standing there, as
        // RouteWithoutTheTrainsDrivingDataIsNotChosen shows.
        if (mit != nullptr) {
            fenster->betriebsdaten().ZugDatenErstellen(*r, *mit);
        }
        return *r;
    }
    // The train stands in the display, its contact occupied.
    void abstellen(TGleisBildElement* display, TZug& z)
    {
        // Both steps are needed for a display to count as holding a train: the train is assigned
        // and the display's own contact is set to occupied (1).
        display->ZugZuweisen(&z);
        bild().SetContactState(display->GleisKontaktNr, 1);
    }
    // Each call opens a fresh menu from the display's current state, so a menu taken earlier does
    // not show later changes.
    Menue menue(TGleisBildElement* display) { return haupt().anzeigeMenue().Oeffnen(*display); }
};

// The captions of a menu, sub-entries indented, greyed entries marked "(grau)".
QStringList captions(const Menue& menue, const QString& indent = {})
{
    QStringList out;
    for (const MenueEintrag& e : menue) {
        // An entry is marked " (grau)" only when it is neither enabled nor informational. " [n]"
        // is added only for a picture index of 0 or more.
        out << indent + e.text + (e.enabled || e.info ? QString() : QStringLiteral(" (grau)"))
                + (e.bild >= 0 ? QStringLiteral(" [%1]").arg(e.bild) : QString());
        // Sub-menus recurse with two more spaces per level; "    Frei_Sued [49]" is an entry two
        // levels down.
        out << captions(e.unter, indent + QStringLiteral("  "));
    }
    return out;
}

// Clicks the entry with exactly this caption and runs its action.
void klick(const Menue& menue, const QString& caption)
{
    const MenueEintrag* e = MenueFinden(menue, caption);
    // A failed ASSERT here returns only from this helper; the failure is still recorded against
    // the test.
    ASSERT_NE(e, nullptr) << caption.toStdString();
    ASSERT_TRUE(e->aktion) << caption.toStdString();
    e->aktion();
}
} // namespace

TEST(Hauptfenster, PowerAndConnectionHandlersActOnlyOnChanges)
{
    Hauptfenster f;
    // Command station type 8 yields the "ESU 50210 ECoS 2" caption in the panels below.
    f.programm->settings.ZentraleTyp = 8;
    f.bus.broadcast(Msg::WM_VERBUNDEN, 8, 0);
    f.bus.broadcast(Msg::WM_POWERON, 0, 0);
    EXPECT_EQ(f.haupt().statusPanel(TTrassolin::StatusFeld::Zentrale), "ESU 50210 ECoS 2 (Power ON)");
    EXPECT_EQ(f.haupt().statusPanel(TTrassolin::StatusFeld::Modus), "Verbunden mit ESU 50210 ECoS 2 (Power ON)");

    // A second report of power on changes nothing: no text, no mode, no redraw.
    f.haupt().setStatusPanel(TTrassolin::StatusFeld::Modus, "Lok 3 gefahren");
    // The mode panel and picture mode are set to non-default values so that any reset by a
    // repeated power-on would show.
    f.haupt().GleisbildModus = BildModus::Einfuegen;
    QSignalSpy changed(&f.haupt(), &TTrassolin::changed);
    f.bus.broadcast(Msg::WM_POWERON, 0, 0);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(f.haupt().statusPanel(TTrassolin::StatusFeld::Modus), "Lok 3 gefahren");
    EXPECT_EQ(f.haupt().GleisbildModus, BildModus::Einfuegen);
    // Restored to operation so that the reset to NichtVerbunden on disconnection is visible.
    f.haupt().GleisbildModus = BildModus::Betrieb;

    // Disconnecting resets the mode, the panels and the power display; the keys then send nothing.
    f.haupt().setStatusPanel(TTrassolin::StatusFeld::Meldung, "Weiche 4 geschaltet");
    f.bus.broadcast(Msg::WM_GETRENNT, 8, 0);
    EXPECT_EQ(f.haupt().GleisbildModus, BildModus::NichtVerbunden);
    EXPECT_FALSE(f.haupt().PowerAn);
    EXPECT_EQ(f.haupt().statusPanel(TTrassolin::StatusFeld::Zentrale), "ESU 50210 ECoS 2 (Power OFF)");
    EXPECT_EQ(f.haupt().statusPanel(TTrassolin::StatusFeld::Modus), "");
    EXPECT_EQ(f.haupt().statusPanel(TTrassolin::StatusFeld::Meldung), "");
    EXPECT_EQ(f.haupt().verbindenMenuText(), "Verbinden mit Zentrale");
    // Messages are cleared just before the keys are pressed, so an empty log proves Go and Stop
    // sent nothing while disconnected.
    f.recorder.messages.clear();
    f.haupt().GoKlick();
    f.haupt().StopKlick();
    EXPECT_TRUE(f.recorder.messages.empty());
    // Power off arriving while power is already shown off leaves the mode panel empty rather than
    // writing a text.
    f.bus.broadcast(Msg::WM_POWEROFF, 0, 0);
    EXPECT_EQ(f.haupt().statusPanel(TTrassolin::StatusFeld::Modus), "") << "power already shown off";
}

TEST(Hauptfenster, ReadyRunsTheComparisonsAndPutsTheTrainsOnTheKeys)
{
    Hauptfenster f;
    f.programm->settings.ZentraleTyp = 5;
    // Only two loco keys, while three trains exist and one of them is in the cabinet.
    f.haupt().setLokTastenAnzahl(2);
    f.zugNr(1).ImSchrank = true;
    f.programm->zentrale.ZentraleVerbunden = true;
    f.bus.broadcast(Msg::WM_VERBINDENFERTIG, 0, 0);
    EXPECT_EQ(f.haupt().statusPanel(TTrassolin::StatusFeld::Modus), "Modus : Betrieb");
    // Only the two comparison requests are kept. They must come in this order, with station type 5
    // as the third field of the first and the second field of the other.
    std::vector<CoreMessage> sent;
    for (const CoreMessage& m : f.recorder.messages) {
        if (m.id == Msg::WM_LOK_DATEN_VERGLEICHEN || m.id == Msg::WM_MAGVERGLEICHEN) {
            sent.push_back(m);
        }
    }
    EXPECT_EQ(sent, (std::vector<CoreMessage>{{Msg::WM_LOK_DATEN_VERGLEICHEN, 0, 5}, {Msg::WM_MAGVERGLEICHEN, 5, 0}}));
    // The train in the cabinet is left out; the keys show the others in order.
    const auto tasten = f.haupt().lokLeiste().Tasten(0);
    ASSERT_EQ(tasten.size(), 2u);
    EXPECT_EQ(tasten[0]->ZugName, "V 100");
    EXPECT_EQ(tasten[1]->ZugName, "E 10");
    // E 10 moves up to key 2 because BR 01 is skipped; BR 01 has no key (0).
    EXPECT_EQ(f.zugNr(2).LokTasteNr, 2);
    EXPECT_EQ(f.zugNr(1).LokTasteNr, 0);
    EXPECT_FALSE(f.haupt().lokLeiste().PlusEnabled());
}

TEST(Hauptfenster, KeysShowTheirTrainByCommandStationType)
{
    TZug gebunden;
    gebunden.ZugName = QStringLiteral("BR 01");
    gebunden.ECOSID = QStringLiteral("1004");
    TZug frei;
    frei.ZugName = QStringLiteral("V 160");
    struct Row {
        int typ;
        const TZug* zug;
        const char* label;
        bool hinweis;
        bool bedienbar;
        bool farbe;
    };
    // Each row gives station type, train, expected label, not-connected hint, operability and
    // unbound colour. For example, type 6 with an unbound train shows the bare name, the hint and
    // the colour, but is not operable. Type 9 never shows an ID, and a null train yields "Keine
    // Lok" with the key hidden.
    const Row rows[] = {
        {8, &gebunden, "BR 01 (1004)", false, true, false}, {8, &frei, "V 160 (0000)", true, true, true},
        {5, &frei, "V 160 (0000)", true, true, true},       {6, &frei, "V 160", true, false, true},
        {6, &gebunden, "BR 01", false, true, false},        {9, &frei, "V 160", false, true, false},
        {1, nullptr, "Keine Lok", false, true, false},
    };
    for (const Row& r : rows) {
        // Ansicht is static and works on plain trains, so this test needs no fixture.
        const TLokLeiste::TastenAnsicht a = TLokLeiste::Ansicht(r.zug, r.typ);
        EXPECT_EQ(a.label, r.label) << r.typ;
        EXPECT_EQ(a.sichtbar, r.zug != nullptr) << r.typ;
        EXPECT_EQ(a.nichtVerbundenLabel, r.hinweis) << r.label << " " << r.typ;
        EXPECT_EQ(a.bedienbar, r.bedienbar) << r.label << " " << r.typ;
        EXPECT_EQ(a.ungebundenFarbe, r.farbe) << r.label << " " << r.typ;
    }
}

TEST(Hauptfenster, KeyPictureShowsThePanelOrOffersTheDatabase)
{
    Hauptfenster f;
    TZug& z = f.zugNr(0);
    f.programm->settings.ZentraleTyp = 4;
    // With type 4 each click toggles the train's panel: shown, then hidden.
    f.haupt().LokBildKlick(z);
    EXPECT_TRUE(z.ZugSichtbar);
    f.haupt().LokBildKlick(z);
    EXPECT_FALSE(z.ZugSichtbar);

    f.programm->settings.ZentraleTyp = 7;
    // One queued "no" answer to the database question that follows.
    f.dialogs.yesNoAnswers = {false};
    f.haupt().LokBildKlick(z);
    EXPECT_EQ(f.dialogs.questions.back(), "Zug : V 100 ist nicht an Zentrale (ECOS 1) gebunden \r Lokdatenbank öffnen ?");
    EXPECT_FALSE(z.ZugSichtbar) << "an unbound train's panel stays as it is";
}

TEST(Hauptfenster, AutomaticSwitchStopsTheTimerFirstAndGuardsTheLimit)
{
    Hauptfenster f;
    f.programm->settings.MaxZugeInAutomaticAktiv = 1;
    f.haupt().LimitHoch();
    // While automatic is off, raising the limit leaves it at 1.
    EXPECT_EQ(f.programm->settings.MaxZugeInAutomaticAktiv, 1) << "limit keys work only while automatic is on";
    QSignalSpy colour(&f.fenster->system(), &TSystem::panelColorChanged);

    f.haupt().AutomaticSchalten();
    EXPECT_TRUE(f.haupt().AutomaticAn);
    EXPECT_EQ(f.haupt().AutomaticText(), "Automatik Ausschalten");
    EXPECT_EQ(f.haupt().AutomaticBild(), 24);
    EXPECT_EQ(f.haupt().AutomaticMenueText(), "Ausschalten");
    EXPECT_EQ(colour.count(), 1);
    // Starting from 1, one raise and three lowerings end at 0, never below it.
    f.haupt().LimitHoch();
    f.haupt().LimitRunter();
    f.haupt().LimitRunter();
    f.haupt().LimitRunter();
    EXPECT_EQ(f.programm->settings.MaxZugeInAutomaticAktiv, 0) << "lowering stops at 0";

    f.haupt().AutomaticSchalten();
    // The log covers both switches: on writes a diagnose line and starts the timer. Off stops the
    // timer while AutomaticAn still reads 1, then writes its diagnose line.
    EXPECT_EQ(f.routen.calls, QStringList({"diagnose TrassolinAutomatic AN ", "timer an", "timer aus (AutomaticAn 1)",
                                           "diagnose TrassolinAutomatic AUS "}));
    EXPECT_EQ(f.haupt().AutomaticBild(), 25);
    EXPECT_EQ(colour.count(), 2);
}

TEST(Hauptfenster, VehicleDatabaseIsRefusedWhileTrainsRun)
{
    Hauptfenster f;
    QSignalSpy opened(&f.haupt(), &TTrassolin::datenbankOeffnen);
    struct Row {
        bool automatic;
        int aktiv;
        ZugZustand zugStatus;
        const char* meldung; // nullptr: the window opens
    };
    // Rows are checked in order of precedence: automatic on, trains still in automatic, then a
    // train reserved in a route. Each row sets all three conditions, so no row depends on the one
    // before it. Only the last row opens the database.
    const Row rows[] = {
        {true, 0, ZugZustand::Keiner, "Automatik ist noch eingeschaltet. \n\rBitte zuerst ausschalten !!"},
        {false, 2, ZugZustand::Keiner, "Es sind noch Züge in Automatik unterwegs!"},
        {false, 0, ZugZustand::Reserviert, "Es sind nocht Züge in Fahrstrassen unterwegst. \n\rBitte alle Fahrstrassen beenden !!"},
        {false, 0, ZugZustand::Keiner, nullptr},
    };
    f.haupt().setSteuerzustand(TTrassolin::Steuerzustand::Betrieb);
    // Information messages are cleared for each row, but the `opened` spy counts across rows. The
    // count stays 0 until the final, allowed row raises it to 1.
    for (const Row& r : rows) {
        f.dialogs.informations.clear();
        f.haupt().AutomaticAn = r.automatic;
        f.routen.aktiv = r.aktiv;
        f.zugNr(2).ZugStatus = r.zugStatus;
        f.haupt().DatenbankKlick();
        if (r.meldung != nullptr) {
            EXPECT_EQ(f.dialogs.informations, QStringList{QString::fromUtf8(r.meldung)});
            EXPECT_EQ(opened.count(), 0);
        } else {
            EXPECT_TRUE(f.dialogs.informations.isEmpty());
            EXPECT_EQ(opened.count(), 1);
        }
    }
    // While the database is open the window is locked; closing it brings back the state it had on
    // opening.
    EXPECT_EQ(f.haupt().steuerzustand(), TTrassolin::Steuerzustand::Gesperrt);
    f.haupt().DatenbankGeschlossen();
    EXPECT_EQ(f.haupt().steuerzustand(), TTrassolin::Steuerzustand::Betrieb);

    // Opened while a project opens: the state the opening reaches meanwhile is taken on closing.
    f.haupt().setSteuerzustand(TTrassolin::Steuerzustand::Gesperrt);
    f.haupt().DatenbankKlick();
    f.haupt().setSteuerzustand(TTrassolin::Steuerzustand::ProjektOffen);
    // While the database is open the window still reads Gesperrt; the state ProjektOffen is only
    // taken on when the database closes.
    EXPECT_EQ(f.haupt().steuerzustand(), TTrassolin::Steuerzustand::Gesperrt);
    f.haupt().DatenbankGeschlossen();
    EXPECT_EQ(f.haupt().steuerzustand(), TTrassolin::Steuerzustand::ProjektOffen);
}

TEST(Hauptfenster, LocoDisplayMenuOffersWhatTheDisplayHolds)
{
    Hauptfenster f;
    TZug& v100 = f.zugNr(0);
    // Four routes from Nord to Sued with V 100's driving data. Belegt_Sued fails the check,
    // Frei_Ohne_X is inactive for the train, and Frei_Zurueck is turned to direction 1.
    // Frei_Zurueck is left out of the menu.
    f.route(*f.nord, *f.sued, "Frei_Sued", &v100);
    f.route(*f.nord, *f.sued, "Belegt_Sued", &v100);
    f.route(*f.nord, *f.sued, "Frei_Ohne_X", &v100);
    TFahrstrasse& andereRichtung = f.route(*f.nord, *f.sued, "Frei_Zurueck", &v100);
    andereRichtung.FahrstrasseRichtung = 1;
    f.nord->HaltestelleSoundDatei = "ansage.wav";

    // An empty, free display: only the station's entries.
    EXPECT_EQ(captions(f.menue(f.nordAnzeige)),
              QStringList({"Züge die hier fahren können", "Nord Sperren fur alle Züge [41]", "Nord Sound abspielen [42]"}));

    // Occupied and holding a train, no route chosen.
    f.abstellen(f.nordAnzeige, v100);
    // Preset exit-signal offers, so the test can see that opening the menu takes them back.
    f.nordAnzeige->FahrstrasseLinks = {1, 2};
    f.routen.calls.clear();
    const Menue m = f.menue(f.nordAnzeige);
    EXPECT_EQ(captions(m), QStringList({"Mit [Ctrl] Lok verschieben und Fahrstrasse Reservieren", "Zug [33]", "  Zug wenden [34]",
                                        "  Zug ´bearbeiten (grau) [43]", "Zug Lösschen? [35]", "Fahren [36]",
                                        "  Fahrstraße auswählen", "    Frei_Sued [49]", "    Frei_Ohne_X (grau) [49]",
                                        "  Fahrtrichtung ändern [37]", "Züge die hier fahren können",
                                        "Nord Sperren fur alle Züge [41]", "Nord Sound abspielen [42]"}));
    // Opening logs a header line, the rejected Belegt_Sued with its obstacle, and a direction
    // line. No reservation or display call is made yet.
    EXPECT_EQ(f.routen.calls, QStringList({"diagnose ** Fahrstrassen ************************",
                                           "diagnose Belegt_Sued (Weiche belegt)",
                                           "diagnose ** Fahrstrassen FahrstrasseRichtung ??***"}));
    // Opening took back the offers and set both exit signals red with their hint.
    EXPECT_FALSE(f.nordAnzeige->FahrstrasseLinks.gesetzt());
    EXPECT_EQ(f.nordAnzeige->ImageLinks.Hint, "Signal");
    EXPECT_EQ(f.nordAnzeige->SignalRechts, 0);

    // Choosing a route reserves it for the train.
    f.routen.calls.clear();
    // Choosing the route makes it Nord's active route, gives it V 100's driving data and marks the
    // train reserved. It then logs the reservation followed by the train-tracking update.
    klick(m, "Frei_Sued");
    TFahrstrasse* gewaehlt = f.nord->AktiveFahrstrasse;
    ASSERT_NE(gewaehlt, nullptr);
    EXPECT_EQ(gewaehlt->FahrstrasseName, "Frei_Sued");
    ASSERT_NE(gewaehlt->AktuelleZugDaten, nullptr);
    EXPECT_EQ(gewaehlt->AktuelleZugDaten->ZugDatenZug, &v100);
    EXPECT_EQ(v100.ZugStatus, ZugZustand::Reserviert);
    EXPECT_EQ(f.routen.calls, QStringList({"reservieren Frei_Sued", "verfolgung V 100"}));

    // Reserved: edit, run, release. Running: delete.
    gewaehlt->FahrstrasseStatus = FahrstrassenZustand::Reserviert;
    const Menue reserviert = f.menue(f.nordAnzeige);
    // No information line: the "Fahren" entries are not offered.
    EXPECT_EQ(captions(reserviert).mid(0, 5), QStringList({"Zug [33]", "  Zug wenden [34]", "  Zug ´bearbeiten (grau) [43]",
                                                           "Frei_Sued bearbeiten (grau) [38]", "Frei_Sued Fahren [39]"}));
    // Running records the start station and the route on the train and marks it under way.
    klick(reserviert, "Frei_Sued Fahren");
    EXPECT_EQ(v100.ZugStatus, ZugZustand::Unterwegs);
    EXPECT_EQ(v100.ZugStartHaltestelleID, f.nord->HaltestelleID);
    EXPECT_EQ(v100.ZugFahrstrasseID, gewaehlt->FahrstrasseID);
    // Marked as driven by hand; with the route in this state, the menu offers deleting the route
    // instead of deleting the train.
    gewaehlt->FahrstrasseStatus = FahrstrassenZustand::Befahren;
    const Menue laeuft = f.menue(f.nordAnzeige);
    EXPECT_EQ(MenueFinden(laeuft, "Zug Lösschen?"), nullptr) << "not while a route is chosen";
    f.routen.calls.clear();
    // Deleting the route logs the deletion and a tracking update, then clears the train's status
    // and resets its route ID to 999.
    klick(laeuft, "Frei_Sued Lösschen");
    EXPECT_EQ(f.routen.calls, QStringList({"loeschen Frei_Sued", "verfolgung V 100"}));
    EXPECT_EQ(v100.ZugStatus, ZugZustand::Keiner);
    EXPECT_EQ(v100.ZugFahrstrasseID, 999);
}

TEST(Hauptfenster, RouteWithoutTheTrainsDrivingDataIsNotChosen)
{
    Hauptfenster f;
    TZug& br01 = f.zugNr(1);
    // The only route carries V 100's driving data, while BR 01 stands in the display.
    f.route(*f.nord, *f.sued, "Frei_Fremd", &f.zugNr(0));
    f.abstellen(f.nordAnzeige, br01);
    const Menue m = f.menue(f.nordAnzeige);
    // The click leaves no active route and no reservation: the route is not chosen for a train it
    // has no driving data for.
    klick(m, "Frei_Fremd");
    EXPECT_EQ(f.nord->AktiveFahrstrasse, nullptr);
    EXPECT_EQ(br01.ZugStatus, ZugZustand::Keiner);
    EXPECT_FALSE(f.routen.calls.contains("reservieren Frei_Fremd"));
}

TEST(Hauptfenster, DisplayMenuForMissingTrainOrFreeTrack)
{
    Hauptfenster f;
    // Occupied without a train: a train can be inserted.
    f.bild().SetContactState(6, 1);
    EXPECT_EQ(captions(f.menue(f.suedAnzeige)).first(), "Zug einfügen? [33]");
    // A train on a free track: delete it or look at it.
    f.bild().SetContactState(6, 0);
    f.suedAnzeige->ZugZuweisen(&f.zugNr(2));
    EXPECT_EQ(captions(f.menue(f.suedAnzeige)).mid(0, 2), QStringList({"Zug Lösschen? [35]", "Zug Info (grau) [35]"}));
    // Blocking the station toggles its entry.
    klick(f.menue(f.suedAnzeige), "Sued Sperren fur alle Züge");
    EXPECT_TRUE(f.sued->HaltestelleHierNichtFahren);
    EXPECT_TRUE(captions(f.menue(f.suedAnzeige)).contains("Sued Freigeben fur alle Züge [41]"));
    // One queued "yes" confirms deleting the train from the display.
    f.dialogs.yesNoAnswers = {true};
    klick(f.menue(f.suedAnzeige), "Zug Lösschen?");
    EXPECT_EQ(f.suedAnzeige->Zug, nullptr);
}

TEST(Hauptfenster, TrainChooserAllowsAndInsertsTrains)
{
    Hauptfenster f;
    TLoksHierhin& wahl = f.haupt().loksHierhin();
    TZug& v100 = f.zugNr(0);
    TZug& br01 = f.zugNr(1);
    // Sued allows only BR 01 before the chooser opens.
    f.sued->HaltestelleZuge = {&br01};
    klick(f.menue(f.suedAnzeige), "Züge die hier fahren können");
    ASSERT_TRUE(wahl.sichtbar);
    EXPECT_EQ(wahl.Titel, "Züge die nach Sued fahren können");
    // Page 3 holds one row per train. BR 01's row carries the 4 that zug() set as its address (1 +
    // 3) and starts ticked because Sued already allows it.
    const TLoksHierhin::Seite& zuege = wahl.Seiten()[3];
    ASSERT_TRUE(zuege.sichtbar);
    ASSERT_EQ(zuege.zeilen.size(), 3u);
    EXPECT_EQ(zuege.zeilen[1].text, "BR 01 (4)");
    EXPECT_TRUE(zuege.zeilen[1].angehakt);
    // Ticking V 100 twice adds it only once, and unticking BR 01 removes it, leaving V 100 alone.
    wahl.Haken(v100, true);
    wahl.Haken(v100, true);
    wahl.Haken(br01, false);
    EXPECT_EQ(f.sued->HaltestelleZuge, std::vector<TZug*>{&v100});
    wahl.Schliessen();

    // Inserting: a busy train is refused with its reasons; a train from another station is
    // moved after asking.
    f.abstellen(f.nordAnzeige, br01);
    f.bild().SetContactState(6, 1);
    klick(f.menue(f.suedAnzeige), "Zug einfügen?");
    EXPECT_EQ(wahl.Titel, "Auswahl Lok");
    // A train both in a route and in automatic is refused with both reasons joined by "\r". It
    // stays at Nord and the chooser stays open.
    br01.ZugStatus = ZugZustand::Unterwegs;
    br01.ZugAktiv = true;
    wahl.BildKlick(br01);
    EXPECT_EQ(f.dialogs.informations.back(), "BR 01 ist noch in einer fahrstrasse\rBR 01 ist noch in Automatic");
    EXPECT_EQ(f.nordAnzeige->Zug, &br01);
    EXPECT_TRUE(wahl.sichtbar);
    br01.ZugStatus = ZugZustand::Keiner;
    br01.ZugAktiv = false;
    // Once freed, the train is moved from Nord to Sued after a "yes" to the replacement question,
    // and the chooser closes.
    f.dialogs.yesNoAnswers = {true};
    wahl.BildKlick(br01);
    EXPECT_EQ(f.dialogs.questions.back(), "Zug : BR 01 in Haltestelle Nord ersetzen");
    EXPECT_EQ(f.nordAnzeige->Zug, nullptr);
    EXPECT_EQ(f.suedAnzeige->Zug, &br01);
    EXPECT_FALSE(wahl.sichtbar);
}

TEST(Hauptfenster, AllRoutesClearedStopsTrainsAndFreesStations)
{
    Hauptfenster f;
    TZug& v100 = f.zugNr(0);
    TFahrstrasse& r = f.route(*f.nord, *f.sued, "Frei_Sued", &v100);
    f.abstellen(f.nordAnzeige, v100);
    f.nord->AktiveFahrstrasse = &r;
    f.nord->HaltestelleBelegt = true;
    f.nord->HaltestelleStatus = HaltestellenBetrieb::Abgefahren;
    r.FahrstrasseStatus = FahrstrassenZustand::Befahren;
    v100.ZugStatus = ZugZustand::Unterwegs;
    v100.AutomaticAktivSetzen(true);
    // E 10 is moving outside any route, so the test can show that every train is stopped, not only
    // those in routes.
    f.zugNr(2).Set_Speed(40);
    f.nordAnzeige->InFahrstrasse = true;
    f.nordAnzeige->ImageLinks.enabled = false;
    f.suedAnzeige->ErwarteterZug = v100.ZugName;
    f.nordAnzeige->DurchfahrenderZug = QStringLiteral("BR 89");
    // Two trains are recorded in automatic; after clearing, the count reads 0.
    f.routen.aktiv = 2;

    // A "no" answer leaves the driven route and everything else as they were.
    f.dialogs.yesNoAnswers = {false};
    f.haupt().AlleFahrstrassenLoeschen();
    EXPECT_EQ(r.FahrstrasseStatus, FahrstrassenZustand::Befahren) << "No changes nothing";
    EXPECT_EQ(f.dialogs.questions.back(), "Alle Züge anhalten und\ralle Fahrstrassen lösschen ?");

    f.dialogs.yesNoAnswers = {true};
    f.haupt().AlleFahrstrassenLoeschen();
    EXPECT_EQ(f.nord->AktiveFahrstrasse, nullptr);
    EXPECT_FALSE(f.nord->HaltestelleBelegt);
    EXPECT_EQ(f.nord->HaltestelleStatus, HaltestellenBetrieb::Ruhe);
    EXPECT_EQ(r.FahrstrasseStatus, FahrstrassenZustand::Frei);
    EXPECT_EQ(v100.ZugStatus, ZugZustand::Keiner);
    EXPECT_FALSE(v100.ZugAktiv);
    EXPECT_EQ(f.zugNr(2).ZugSpeed, 0);
    EXPECT_FALSE(f.nordAnzeige->InFahrstrasse);
    EXPECT_TRUE(f.nordAnzeige->ImageLinks.enabled);
    EXPECT_TRUE(f.suedAnzeige->ErwarteterZug.isEmpty()) << "no route, no train announced";
    EXPECT_TRUE(f.nordAnzeige->DurchfahrenderZug.isEmpty());
    EXPECT_EQ(f.haupt().AktivText(), "Aktiv : 0");
    // The clear passes Nord's station ID and the route's ID to the recorder, which logs them as
    // "queues"; the display call logs false as "0".
    EXPECT_TRUE(f.routen.calls.contains(QStringLiteral("queues %1/%2").arg(f.nord->HaltestelleID).arg(r.FahrstrasseID)))
        << "the route's queued commands are purged";
    EXPECT_TRUE(f.routen.calls.contains("anzeigen Frei_Sued 0"));
}
