/*
 * Tests the track diagram widget in four areas. It paints each plan element as its tile cut from
 * the tile sheet, and repaints only the cells of a contact that changes. It passes mouse presses,
 * moves and releases to a logging input object, and sits in the main window's scroll area. Each
 * test adds elements to the fixture's plan, rebuilds the grid, and rebuilds the contact lists
 * where contacts matter before building the widget. Pixel checks compare a grab of the widget with
 * the same rectangle from the tile sheet.
 */
#include "ui/TGleisbildWidget.h"

#include "UiFixture.h"
#include "common/PlanElemente.h"
#include "diagram/GleisBild.h"
#include "diagram/GleisbildEingabe.h"
#include "diagram/Kacheln.h"
#include "program/TTrassolin.h"
#include "ui/TTrassolinForm.h"

#include <QScrollArea>
#include <QTest>

namespace {

// The input stub writes one line per callback into log, so a test can compare the whole sequence
// of calls; hovering is ignored.
class Eingabe final : public GleisbildEingabe {
public:
    void ElementKlick(TGleisBildElement& e, Qt::MouseButton b, Qt::KeyboardModifiers) override
    {
        log << QStringLiteral("element %1/%2 %3").arg(e.PosX).arg(e.PosY).arg(b == Qt::RightButton ? "rechts" : "links");
    }
    void SignalTasteKlick(TGleisBildElement& e, bool links) override
    {
        log << QStringLiteral("signal %1/%2 %3").arg(e.PosX).arg(e.PosY).arg(links ? "links" : "rechts");
    }
    void SchalterKlick(TSchalterElement& s, bool an) override { log << s.Name + (an ? " an" : " aus"); }
    void SoundSchalterKlick(TSoundSchalterElement& s, Qt::MouseButton) override { log << s.Name; }
    void HintergrundKlick(QPoint p, Qt::MouseButton) override
    {
        log << QStringLiteral("hintergrund %1,%2").arg(p.x()).arg(p.y());
    }
    void MausBewegt(TGleisBildElement* e, QPoint) override { log << (e != nullptr ? e->Name : QStringLiteral("bewegt")); }
    void MausLos() override { log << QStringLiteral("los"); }
    void FreiesElementKlick(const Treffer&, QPoint) override { log << QStringLiteral("frei"); }
    void MausSchwebt(QPoint) override {}
    QStringList log;
};

class TGleisbildWidgetTest : public UiFixture {
protected:
    TGleisBild& bild() { return fenster.gleisbild(); }
    // Kinds of 100 and above are built as displays with no station, the others as tracks; the
    // contact number is passed in both cases.
    TGleisBildElement* add(int kind, int x, int y, int kontakt = 0)
    {
        return bild().CreateGridElement(kind >= 100 ? Anzeige(kind, x, y, KeineHaltestelle, kontakt, 5, 6)
                                                    : Gleis(kind, x, y, 0, kontakt));
    }
    // Every grab is converted to one pixel format so that comparisons with the tile sheet work.
    QImage grab(TGleisbildWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// Every element of a small plan shows exactly its tile; an occupied contact its occupied row.
TEST_F(TGleisbildWidgetTest, ShowsEachElementAsItsTile)
{
    const struct {
        int kind, x, y, kontakt, farbe, stellung;
    } plan[] = {
        {23, 2, 2, 0, 0, 0},  {21, 3, 2, 7, 9, 0},   {62, 4, 2, 7, 0, 1},  {1, 5, 2, 8, 27, 1}, {35, 6, 2, 0, 54, 0},
        {58, 7, 2, 0, 0, 0},  {55, 8, 2, 8, 18, 1},  {13, 9, 2, 0, 36, 1}, {86, 10, 2, 0, 45, 0}, {53, 11, 2, 8, 0, 0},
        {70, 12, 3, 0, 0, 0}, {49, 13, 3, 0, 0, 1},
    };
    std::vector<TGleisBildElement*> elemente;
    for (const auto& e : plan) {
        TGleisBildElement* el = add(e.kind, e.x, e.y, e.kontakt);
        ASSERT_NE(el, nullptr);
        el->GleisFarbeAktuel = e.farbe;
        el->Stellung = e.stellung;
        elemente.push_back(el);
    }
    bild().RebuildGrid();
    bild().RebuildContactLists();
    programm.settings.GleisplanInFarbe = true;
    TGleisbildWidget w(bild());
    // Contact 8 is made occupied after the widget is built, so the grab must show the changed
    // state.
    bild().SetContactState(8, 1);

    const QImage bildschirm = grab(w);
    for (size_t i = 0; i < elemente.size(); ++i) {
        const TGleisBildElement& e = *elemente[i];
        // The expected tile row is the colour band, plus 1 when the position is 1, plus 4 when the
        // element's contact 8 is occupied. For example, kind 1 with colour 27, position 1 and
        // contact 8 reads row 27 + 1 + 4 = 32.
        const int zeile = e.GleisFarbeAktuel + (e.Stellung == 1 ? 1 : 0) + (e.GleisKontaktNr == 8 ? 4 : 0);
        EXPECT_EQ(bildschirm.copy(e.rect), GleisKachelBild().copy(KachelRect(e.GleisBildNr, zeile))) << e.Name.toStdString();
    }
    // Without colour every element comes from band 0.
    programm.settings.GleisplanInFarbe = false;
    const QImage ohneFarbe = grab(w);
    const TGleisBildElement& signal = *elemente[3];
    // Element 3 is that kind 1 element; without colour its row is 0 + 1 + 4 = 5.
    EXPECT_EQ(ohneFarbe.copy(signal.rect), GleisKachelBild().copy(KachelRect(1, 5)));
}

// A contact change repaints only its elements' cells.
TEST_F(TGleisbildWidgetTest, ContactChangeRepaintsItsCells)
{
    TGleisBildElement* a = add(21, 5, 5, 3);
    TGleisBildElement* b = add(21, 6, 5, 4);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    bild().RebuildGrid();
    bild().RebuildContactLists();
    TGleisbildWidget w(bild());
    w.show();
    QCoreApplication::processEvents();
    // The filter collects the union of all painted regions; returning false lets the widget paint
    // normally.
    struct Spion : QObject {
        QRegion region;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint) {
                region += static_cast<QPaintEvent*>(e)->region();
            }
            return false;
        }
    } spion;
    w.installEventFilter(&spion);
    bild().SetContactState(3, 1);
    QCoreApplication::processEvents();
    // Only a's cell is repainted; b, on contact 4, is not touched.
    EXPECT_EQ(spion.region, QRegion(a->rect));
    EXPECT_EQ(grab(w).copy(a->rect), GleisKachelBild().copy(KachelRect(21, 4)));
    EXPECT_EQ(grab(w).copy(b->rect), GleisKachelBild().copy(KachelRect(21, 0)));
    w.removeEventFilter(&spion);
}

TEST_F(TGleisbildWidgetTest, ClicksGoToTheInput)
{
    ASSERT_NE(add(21, 1, 1), nullptr);
    TGleisBildElement* anzeige = add(100, 3, 1);
    ASSERT_NE(anzeige, nullptr);
    bild().RebuildGrid();
    TSchalterElement* schalter = bild().CreateSchalterElement();
    schalter->Left = 300;
    schalter->Top = 300;
    TGleisbildWidget w(bild());
    QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(15, 40)); // no input yet: nothing happens
    Eingabe eingabe;
    w.setEingabe(&eingabe);
    QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(15, 40));
    QTest::mouseClick(&w, Qt::RightButton, {}, QPoint(15, 40));
    QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(29, 40)); // grid line
    QTest::mouseClick(&w, Qt::LeftButton, {}, anzeige->rect.topLeft() + QPoint(3, 3));
    QTest::mouseClick(&w, Qt::LeftButton, {}, anzeige->rect.topLeft() + QPoint(60, 3));
    QTest::mouseClick(&w, Qt::LeftButton, {}, anzeige->rect.topLeft() + QPoint(120, 3));
    QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(300 + 42, 305));
    const QString e11 = bild().Zelle(1, 1)->Name;
    // A left press on an element also logs its name, but a right press does not, and each release
    // adds "los". The display at 3/1 is split by horizontal offset: 3 hits its left signal key, 60
    // hits the element, 120 hits its right signal key. A click on the switch at 300,300 logs
    // "frei" and then its name with "aus".
    EXPECT_EQ(eingabe.log, QStringList({"element 1/1 links", e11, "los", "element 1/1 rechts", "los", "hintergrund 29,40",
                                        "los", "signal 3/1 links", "los", "element 3/1 links", anzeige->Name, "los",
                                        "signal 3/1 rechts", "los", "frei", schalter->Name + " aus", "los"}))
        << "the background at its pixel; every release";
    eingabe.log.clear();
    QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(15, 40));
    QTest::mouseMove(&w, anzeige->rect.topLeft() + QPoint(60, 3));
    QTest::mouseRelease(&w, Qt::LeftButton, {}, anzeige->rect.topLeft() + QPoint(60, 3));
    EXPECT_EQ(eingabe.log, QStringList({"element 1/1 links", e11, anzeige->Name, "los"}))
        << "a drag starts at the press and names what is under the mouse";
}

TEST_F(TGleisbildWidgetTest, MainWindowShowsTheDiagramInAScrollArea)
{
    TTrassolinForm form(programm.settings, fenster.hauptfenster(), fenster.info(), fenster.system(), fenster.gleisbild(),
                        fenster.betriebsdaten(), fenster.fahrzeuge().bilder);
    auto* scroll = form.findChild<QScrollArea*>(QStringLiteral("GleisbildScrollArea"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->widget(), form.gleisbildWidget());
    // The size is the diagram area of 1471×841 plus 8 pixels on the left, right and bottom and 30
    // on top.
    EXPECT_EQ(form.gleisbildWidget()->size(), QSize(8 + 1471 + 8, 30 + 841 + 8));
    fenster.hauptfenster().HintergrundSichtbar = true;
    // refresh shows or hides the scroll area according to HintergrundSichtbar.
    form.refresh();
    EXPECT_FALSE(scroll->isHidden());
    fenster.hauptfenster().HintergrundSichtbar = false;
    form.refresh();
    EXPECT_TRUE(scroll->isHidden());
    Eingabe eingabe;
    // The form passes the input object on to its diagram widget.
    form.setGleisbildEingabe(&eingabe);
    EXPECT_EQ(form.gleisbildWidget()->eingabe(), &eingabe);
}

} // namespace
