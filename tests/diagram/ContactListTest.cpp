/*
 * Checks how the track diagram keeps its contacts and its accessory table. Elements built through
 * the fixture are grouped by contact number once RebuildContactLists runs. A state write for one
 * contact, or for a sixteen-contact module, marks the contact and each of its elements as
 * occupied, and numbers outside the valid range are ignored. The accessory table is empty until
 * MagnetArtikelListeFullen fills it, it holds addresses only up to the configured count, and it is
 * rebuilt as soon as that count changes in the system settings.
 */
#include "diagram/DiagramFixture.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(ContactList, SetContactStateMarksEveryElementOfTheContactAndIgnoresOthers)
{
    DiagramFixture f;
    // The arguments are kind, column, row, accessory address and contact. a and b share contact 7,
    // and rand takes 512, the highest number the rows below accept.
    TGleisBildElement* a = f.add(21, 1, 1, 0, 7);
    TGleisBildElement* b = f.add(62, 2, 1, 3, 7);
    TGleisBildElement* rand = f.add(21, 3, 1, 0, 512);
    f.bild().RebuildContactLists();
    // The list keeps the elements in the order they were added.
    ASSERT_EQ(f.bild().Kontakte().kontakt(7)->Elemente, (std::vector<TGleisBildElement*>{a, b}));
    QSignalSpy redraw(&f.bild(), &TGleisBild::neuZeichnen);

    struct Row {
        int nr, state;
        bool besetzt7, besetzt512;
    };
    // Each row writes one state and then checks both contacts. After {512, 1} both contacts are
    // set, so the four out-of-range writes (0, 513, -3, 100000) must leave both true. {7, 2} then
    // clears contact 7 and {512, 0} clears 512.
    const Row rows[] = {
        {7, 1, true, false},   {512, 1, true, true}, {0, 0, true, true},    {513, 0, true, true},
        {-3, 0, true, true},   {100000, 0, true, true}, {7, 2, false, true}, // only 1 means occupied
        {512, 0, false, false},
    };
    for (const Row& row : rows) {
        f.bild().SetContactState(row.nr, row.state);
        EXPECT_EQ(f.bild().Kontakte().Besetzt(7), row.besetzt7) << row.nr;
        EXPECT_EQ(a->GleiskontaktBesetzt, row.besetzt7) << row.nr;
        EXPECT_EQ(b->GleiskontaktBesetzt, row.besetzt7) << row.nr;
        EXPECT_EQ(rand->GleiskontaktBesetzt, row.besetzt512) << row.nr;
    }
    // The four ignored numbers emit nothing, so only the four valid writes count, one signal for
    // each element of the contact.
    EXPECT_EQ(redraw.count(), 2 + 1 + 2 + 1); // one per element per valid write
    EXPECT_FALSE(f.bild().Kontakte().Besetzt(0));
    EXPECT_FALSE(f.bild().Kontakte().Besetzt(513));
}

TEST(ContactList, ModuleStatesSetSixteenContacts)
{
    DiagramFixture f;
    TGleisKontaktListe& k = f.bild().Kontakte();
    k.SetContactState(18, 1);
    // Module m covers contacts 16*(m-1)+1 to 16*m, and bit i is the contact 16*(m-1)+1+i. Bit 0 of
    // module 2 is contact 17. The write replaces all sixteen contacts, which is why contact 18,
    // set just before, reads as free.
    k.SetModuleState(2, 0x0001);
    EXPECT_TRUE(k.Besetzt(17));
    for (int nr = 18; nr <= 32; ++nr) {
        EXPECT_FALSE(k.Besetzt(nr)) << nr;
    }
    // Module 32, bit 15: 16*31+1+15 = 512.
    k.SetModuleState(32, 0x8000);
    EXPECT_TRUE(k.Besetzt(512));
    k.SetModuleState(0, 0xFFFF);  // ignored
    k.SetModuleState(33, 0xFFFF); // ignored
    // Modules 0 and 33 lie outside 1..32, so neither write reaches contact 1.
    EXPECT_FALSE(k.Besetzt(1));
    f.bild().ClearAllContacts();
    EXPECT_FALSE(k.Besetzt(17));
    EXPECT_FALSE(k.Besetzt(512));
}

TEST(ContactList, AccessoryTableTakesTheLastElementWithinTheCount)
{
    DiagramFixture f;
    f.programm->settings.MagnetArtikelAnzahl = 10;
    // Two elements share address 5, and the later one wins the entry.
    f.add(62, 1, 1, 5);
    TGleisBildElement* zweite = f.add(62, 2, 1, 5);
    // Address 10 equals the count and is still inside the table. Address 11 below is above it and
    // is left out.
    TGleisBildElement* letzte = f.add(1, 3, 1, 10);
    f.add(62, 4, 1, 11); // above the count
    f.add(21, 5, 1);
    TGleisBildElement* anzeige = f.add(100, 1, 2);
    // A display takes two addresses, and both map to it.
    anzeige->MagnetArtNr0 = 8;
    anzeige->MagnetArtNr1 = 9;
    EXPECT_EQ(f.bild().MagnetArtElement(5), nullptr); // never built
    f.bild().MagnetArtikelListeFullen();
    EXPECT_TRUE(f.bild().MagnetArtTabelleGefuellt);
    EXPECT_EQ(f.bild().MagnetArtElement(5), zweite);
    EXPECT_EQ(f.bild().MagnetArtElement(10), letzte);
    EXPECT_EQ(f.bild().MagnetArtElement(11), nullptr);
    EXPECT_EQ(f.bild().MagnetArtElement(0), nullptr);
    EXPECT_EQ(f.bild().MagnetArtElement(8), anzeige);
    EXPECT_EQ(f.bild().MagnetArtElement(9), anzeige);
}

// A new accessory count in the settings takes effect at once: reports for the addresses it adds
// reach their elements without reopening the project.
TEST(ContactList, ANewAccessoryCountRebuildsTheTableAtOnce)
{
    DiagramFixture f;
    f.programm->settings.MagnetArtikelAnzahl = 10;
    TGleisBildElement* weiche = f.add(62, 4, 1, 11);
    f.bild().MagnetArtikelListeFullen();
    ASSERT_EQ(f.bild().MagnetArtElement(11), nullptr);
    // Setting the count through the settings text rebuilds the table at once. Raising it to 20
    // brings in address 11, and lowering it to 8 drops it again.
    f.system().setMagnetArtikelAnzahlText("20");
    EXPECT_EQ(f.bild().MagnetArtElement(11), weiche);
    f.system().setMagnetArtikelAnzahlText("8");
    EXPECT_EQ(f.bild().MagnetArtElement(11), nullptr);
}
