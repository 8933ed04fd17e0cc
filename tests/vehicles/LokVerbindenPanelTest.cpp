// The panel "Lok Verbinden" of the vehicle window: which command stations offer it, the sorted
// list, the chosen locomotive's data and linking an article with it.
#include "DefaultData.h"
#include "common/ProgramFixture.h"
#include "vehicles/FahrzeugDatenbank.h"
#include "vehicles/LokVerbindenPanel.h"
#include "vehicles/TFahrzeug.h"
#include "vehicles/ZentralenLokListe.h"

#include <gtest/gtest.h>

namespace {
// A locomotive list whose contents the test sets directly. ZentralenLoks returns them by value.
struct Liste final : ZentralenLokListe {
    std::vector<ZentralenLok> loks;
    std::vector<ZentralenLok> ZentralenLoks() const override { return loks; }
};

// Builds a command-station locomotive, reading the id as Latin-1 and the name as UTF-8.
ZentralenLok lok(const char* id, const char* name, int adresse)
{
    ZentralenLok l;
    l.Id = QString::fromLatin1(id);
    l.Name = QString::fromUtf8(name);
    l.Adresse = adresse;
    return l;
}

struct Fixture : ProgramFixture {
    Liste liste;
    LokVerbindenPanel& panel() { return fenster->lokVerbinden(); }
    TFahrzeug& fz() { return fenster->fahrzeuge(); }
    // Writes the example vehicle database into the default project's file before
    // WM_LADE_LOKDATENBANK is broadcast, so loading finds it. The three locomotives are given out
    // of id order and bound as the list for station type 8.
    Fixture()
    {
        FahrzeugDatenbank beispiel;
        BeispielDatenbankFuellen(beispiel);
        write(QStringLiteral("Projekte/Default/Fahrzeuge20.lda"), beispiel.schreiben());
        programm->settings.ZentraleTyp = 8;
        bus.broadcast(Msg::WM_LADE_LOKDATENBANK, 0, 0);
        liste.loks = {lok("1003", "b-Lok", 80), lok("1002", "V 160", 16), lok("1010", "Adler", 3)};
        panel().QuelleSetzen(8, &liste);
    }
    QStringList ids() const
    {
        QStringList r;
        for (const ZentralenLok& l : fenster->lokVerbinden().Loks()) {
            r << l.Id;
        }
        return r;
    }
    // Returns the n-th article that is a locomotive, in database order. at() throws if there are
    // fewer.
    FahrzeugKnoten* lokArtikel(int n)
    {
        std::vector<FahrzeugKnoten*> loks;
        for (FahrzeugKnoten* k : fz().datenbank().artikel()) {
            if (k->daten.istLok()) {
                loks.push_back(k);
            }
        }
        return loks.at(static_cast<size_t>(n));
    }
};
} // namespace

TEST(LokVerbindenPanel, OfferedForStationsWithLocomotiveIdsThatHaveAList)
{
    Fixture f;
    // Type 2 does not offer the panel, and 8 opens with its list. 6 is offered but refused as
    // unsupported. 7 has no bound list, so opening reports an empty list. Messages are cleared and
    // the panel closed for each row, so every row starts alike.
    const struct {
        int typ;
        bool moeglich;
        bool offen;
        const char* meldung; // "" for none
    } rows[] = {
        {2, false, false, ""},
        {8, true, true, ""},
        {6, true, false, "Zentrale Märklin Central Station 2 wird noch nicht unterstützt"},
        {7, true, false, "Die Lokliste der Zentrale ist leer: bitte zuerst mit der Zentrale verbinden"},
    };
    for (const auto& row : rows) {
        f.dialogs.informations.clear();
        f.programm->settings.ZentraleTyp = row.typ;
        EXPECT_EQ(f.panel().Moeglich(), row.moeglich) << row.typ;
        EXPECT_EQ(f.panel().Oeffnen(), row.offen) << row.typ;
        EXPECT_EQ(f.dialogs.informations.join(u'|'), QString::fromUtf8(row.meldung)) << row.typ;
        f.panel().Schliessen();
    }
}

TEST(LokVerbindenPanel, SortKeysKeepTheChosenLocomotiveAndItsDataIsShown)
{
    Fixture f;
    f.liste.loks[1].Fahrstufen = 128;
    f.liste.loks[1].Protokoll = QStringLiteral("MFX");
    f.liste.loks[1].Funktionen = {{1, 0, QStringLiteral("Licht"), true}, {2, 0, QString(), false}, {3, 0, QStringLiteral("Horn"), false}};
    ASSERT_TRUE(f.panel().Oeffnen());
    // Opening shows the list sorted by id.
    EXPECT_EQ(f.ids(), QStringList({"1002", "1003", "1010"}));
    f.panel().Auswaehlen(0);
    f.panel().Sortieren(LokVerbindenPanel::Sortierung::Name);
    // The name sort puts "b-Lok" between "Adler" and "V 160", so case is ignored. The chosen V 160
    // moves with it from index 0 to index 2.
    EXPECT_EQ(f.ids(), QStringList({"1010", "1003", "1002"}));
    EXPECT_EQ(f.panel().Auswahl(), 2) << "V 160 stays chosen";
    f.panel().Sortieren(LokVerbindenPanel::Sortierung::Adresse);
    // Sorted by address, the order is 3, 16, 80.
    EXPECT_EQ(f.ids(), QStringList({"1010", "1002", "1003"}));
    // F2 is left out because its name is empty. F3 is listed although its flag is false.
    EXPECT_EQ(f.panel().AuswahlText(),
              QStringList({"ID : 1002", "Name : V 160", "Adresse : 16", "Fahrstufen : 128", "Protokoll : MFX", "F1 Licht", "F3 Horn"}));
    // An index beyond the three entries clears the choice: Auswahl gives -1 and the text is empty.
    f.panel().Auswaehlen(7);
    EXPECT_EQ(f.panel().Auswahl(), -1);
    EXPECT_TRUE(f.panel().AuswahlText().isEmpty());
}

TEST(LokVerbindenPanel, LinksTheEditedArticleOnceAndRefusesASecondLink)
{
    Fixture f;
    ASSERT_TRUE(f.panel().Oeffnen());
    FahrzeugKnoten* erste = f.lokArtikel(0);
    FahrzeugKnoten* zweite = f.lokArtikel(1);
    FahrzeugDaten bearbeitet = erste->daten;
    bearbeitet.Info = QStringLiteral("neu geschrieben, noch nicht gespeichert");

    // Without a chosen station locomotive, no link is made.
    EXPECT_FALSE(f.panel().Verbinden(erste, bearbeitet));
    EXPECT_EQ(f.dialogs.informations.last(), "Bitte eine Lok der Zentrale auswählen");
    f.panel().Auswaehlen(1); // 1003, address 80
    // Passing the first article's parent node is refused with a request to choose a locomotive.
    EXPECT_FALSE(f.panel().Verbinden(erste->parent, erste->parent->daten));
    EXPECT_EQ(f.dialogs.informations.last(), "Bitte in der Fahrzeugdatenbank eine Lok auswählen");

    f.recorder.messages.clear();
    // A link stores station id 1003 and the edited data passed in. It also asks before changing
    // the locomotive data, sends WM_LOK_DATEN_VERGLEICHEN and closes the panel.
    ASSERT_TRUE(f.panel().Verbinden(erste, bearbeitet));
    EXPECT_EQ(f.dialogs.questions.last(), "Lokdaten ändern ? ");
    EXPECT_EQ(erste->daten.CommandStationId, "1003");
    EXPECT_EQ(erste->daten.Info, bearbeitet.Info) << "the edits are stored with the link";
    EXPECT_NE(erste->daten.Name, "b-Lok") << "the name only when asked for";
    EXPECT_TRUE(f.recorder.saw(Msg::WM_LOK_DATEN_VERGLEICHEN));
    EXPECT_FALSE(f.panel().Offen());

    ASSERT_TRUE(f.panel().Oeffnen());
    f.panel().Auswaehlen(1);
    // A station locomotive already linked is refused for a second article. The message names both,
    // and the second article keeps CommandStationId "0000".
    EXPECT_FALSE(f.panel().Verbinden(zweite, zweite->daten));
    EXPECT_EQ(f.dialogs.informations.last(), "Die Lok b-Lok (1003) der Zentrale ist schon mit " + erste->daten.Name + " verbunden");
    EXPECT_EQ(zweite->daten.CommandStationId, "0000");
}
