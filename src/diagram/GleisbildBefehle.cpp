/*
 * Implements the editor's undo commands for grid elements, free-standing elements and the
 * turntable. Each command keeps snapshots that carry a name plus a cell or pixel position, and on
 * every undo or redo it finds the live object again through ElementNamens or finden. Grid
 * insertion goes through the plan's factory and then puts back creation order, name and hint;
 * removal goes through UnlinkElement; both then rebuild the grid and emit the jump-mark and redraw
 * signals. Value commands write fields back and set KontaktListenNeuAufbauen whenever a contact
 * number changes. WerteAendern merges a field's repeated changes into the newest command while
 * that command stays on top of the stack.
 */
#include "diagram/GleisbildBefehle.h"

#include <QUndoStack>
#include <algorithm>

// Copies every field the factory reads into GridElementDaten. The picture number comes from
// DateiGleisBildNr() rather than the GleisBildNr field. It also records the element's current
// place in the creation order, so a recreated element can go back to that place.
ElementAbbild AbbildVon(const TGleisBild& bild, const TGleisBildElement& e)
{
    ElementAbbild a;
    GridElementDaten& d = a.daten;
    d.GleisBildNr = e.DateiGleisBildNr();
    d.PosX = e.PosX;
    d.PosY = e.PosY;
    d.StellungDrehen = e.StellungDrehen;
    d.NichtRelevant1 = e.NichtRelevant1;
    d.NichtRelevant2 = e.NichtRelevant2;
    d.GleisBildInfo = e.GleisBildInfo;
    d.AblaufsteuerungName = e.AblaufsteuerungName;
    d.MagnetArtNr = e.MagnetArtNr;
    d.GleisKontaktNr = e.GleisKontaktNr;
    d.HaltestelleNr = e.HaltestelleNr;
    d.GleisFarbeAktuel = e.GleisFarbeAktuel;
    d.MagnetArtNr0 = e.MagnetArtNr0;
    d.MagnetArtNr1 = e.MagnetArtNr1;
    d.StellungDrehen0 = e.StellungDrehen0;
    d.StellungDrehen1 = e.StellungDrehen1;
    a.name = e.Name;
    a.hint = e.Hint;
    a.stelle = static_cast<int>(bild.Stelle(&e));
    return a;
}

// Checks the element the grid holds at the cell first. If that cell holds another element or none,
// for example before RebuildGrid ran, it scans all elements for one with the same name and
// position. A renamed or moved element is therefore not found, and the callers skip it.
TGleisBildElement* ElementNamens(const TGleisBild& bild, const QString& name, QPoint zelle)
{
    TGleisBildElement* e = bild.Zelle(zelle.x(), zelle.y());
    if (e != nullptr && e->Name == name) {
        return e;
    }
    for (const auto& g : bild.Elemente()) {
        if (g->Name == name && g->PosX == zelle.x() && g->PosY == zelle.y()) {
            return g.get();
        }
    }
    return nullptr;
}

// ---- inserting ------------------------------------------------------------------------------------

ElementeEinfuegenBefehl::ElementeEinfuegenBefehl(TGleisBild& bild, const QString& text, std::vector<ElementAbbild> elemente)
    : QUndoCommand(text),
      bild_(bild),
      elemente_(std::move(elemente))
{
}

// Elements made again go back to their places in the creation order, the lowest place first.
void ElementeEinfuegenBefehl::redo()
{
    // Sorts pointers instead of the snapshots, so elemente_ keeps the order that undo walks
    // backwards.
    std::vector<ElementAbbild*> reihe;
    for (ElementAbbild& a : elemente_) {
        reihe.push_back(&a);
    }
    // Snapshots with a place come first, in rising order; those with -1 follow in their given
    // order (stable_sort). Example: places {5, -1, 2} are made in the order 2, 5, -1. Going lowest
    // first means each Einordnen counts the elements already put back below it.
    std::stable_sort(reihe.begin(), reihe.end(), [](const ElementAbbild* x, const ElementAbbild* y) {
        return x->stelle >= 0 && (y->stelle < 0 || x->stelle < y->stelle);
    });
    for (ElementAbbild* abbild : reihe) {
        ElementAbbild& a = *abbild;
        // The factory may refuse, for example on an occupied cell; that snapshot is skipped and
        // its element stays absent.
        TGleisBildElement* e = bild_.CreateGridElement(a.daten);
        if (e == nullptr) {
            continue;
        }
        if (a.stelle >= 0) {
            bild_.Einordnen(e, static_cast<std::size_t>(a.stelle));
        }
        if (a.name.isEmpty()) {
            a.name = e->Name; // the first insertion names it; undo and redo keep that name
        } else if (e->Name != a.name && !bild_.NameVergeben(a.name)) {
            e->Name = a.name;
        }
        if (!a.hint.isEmpty()) {
            e->Hint = a.hint;
        }
    }
    // The grid is rebuilt once, after all elements exist, so cell lookups and links see the whole
    // group.
    bild_.RebuildGrid();
    bild_.GleisplanGeaendert = true;
    Q_EMIT bild_.sprungmarkenGeaendert();
    Q_EMIT bild_.allesNeuZeichnen();
}

void ElementeEinfuegenBefehl::undo()
{
    for (auto it = elemente_.rbegin(); it != elemente_.rend(); ++it) {
        // A crossing half takes its partner along; the partner is then gone already.
        if (TGleisBildElement* e = ElementNamens(bild_, it->name, QPoint(it->daten.PosX, it->daten.PosY))) {
            // Walks in reverse, so the last element inserted is removed first.
            bild_.UnlinkElement(e);
        }
    }
    bild_.RebuildGrid();
    bild_.GleisplanGeaendert = true;
    Q_EMIT bild_.sprungmarkenGeaendert();
    Q_EMIT bild_.allesNeuZeichnen();
}

// ---- settings values ------------------------------------------------------------------------------

ElementWerte WerteVon(const TGleisBildElement& e)
{
    // The brace order must follow ElementWerte's field order: name, zelle, contact, the three
    // accessory numbers, the three rotation flags, sequence name, hint.
    return {e.Name,         QPoint(e.PosX, e.PosY), e.GleisKontaktNr,  e.MagnetArtNr,     e.MagnetArtNr0,
            e.MagnetArtNr1, e.StellungDrehen,       e.StellungDrehen0, e.StellungDrehen1, e.AblaufsteuerungName,
            e.Hint};
}

ElementWerteBefehl::ElementWerteBefehl(TGleisBild& bild, const QString& text, std::vector<ElementWerte> vorher,
                                       std::vector<ElementWerte> nachher)
    : QUndoCommand(text),
      bild_(bild),
      vorher_(std::move(vorher)),
      nachher_(std::move(nachher))
{
}

// aendern already put these values on the elements. setzen writes them again so that geaendert()
// runs and the flags are set just as on redo.
void ElementWerteBefehl::nachherSetzen(std::vector<ElementWerte> nachher)
{
    nachher_ = std::move(nachher);
    setzen(nachher_);
}

void WerteAendern(TGleisBild& bild, QUndoStack& undo, ElementWerteBefehl*& offen, const QString& text,
                  const std::vector<TGleisBildElement*>& elemente, const std::function<void()>& aendern)
{
    std::vector<ElementWerte> vorher;
    for (const TGleisBildElement* e : elemente) {
        vorher.push_back(WerteVon(*e));
    }
    aendern();
    std::vector<ElementWerte> nachher;
    for (const TGleisBildElement* e : elemente) {
        nachher.push_back(WerteVon(*e));
    }
    // Merges only while offen is the command just below the stack index, meaning nothing was
    // undone past it and nothing was pushed after it. The before-values of the first change stay,
    // and only the after-values are replaced.
    if (offen != nullptr && undo.index() > 0 && undo.command(undo.index() - 1) == offen) {
        offen->nachherSetzen(std::move(nachher));
    } else {
        offen = new ElementWerteBefehl(bild, text, std::move(vorher), std::move(nachher));
        // QUndoStack::push calls redo() at once. That rewrites the values aendern has just set, so
        // nothing changes twice.
        undo.push(offen);
    }
}

// Name and cell only serve to find the element; they are never written. Elements that can't be
// found are skipped.
void ElementWerteBefehl::setzen(const std::vector<ElementWerte>& werte)
{
    for (const ElementWerte& w : werte) {
        TGleisBildElement* e = ElementNamens(bild_, w.name, w.zelle);
        if (e == nullptr) {
            continue;
        }
        if (e->GleisKontaktNr != w.GleisKontaktNr) {
            // A changed contact number makes the contact lists stale; this flag asks for them to
            // be rebuilt later.
            bild_.KontaktListenNeuAufbauen = true;
        }
        e->GleisKontaktNr = w.GleisKontaktNr;
        e->MagnetArtNr = w.MagnetArtNr;
        e->MagnetArtNr0 = w.MagnetArtNr0;
        e->MagnetArtNr1 = w.MagnetArtNr1;
        e->StellungDrehen = w.StellungDrehen;
        e->StellungDrehen0 = w.StellungDrehen0;
        e->StellungDrehen1 = w.StellungDrehen1;
        e->AblaufsteuerungName = w.AblaufsteuerungName;
        e->Hint = w.Hint;
        e->geaendert();
    }
    // Set even when no element was found.
    bild_.GleisplanGeaendert = true;
}

void ElementWerteBefehl::redo()
{
    setzen(nachher_);
}
void ElementWerteBefehl::undo()
{
    setzen(vorher_);
}

// ---- moving ---------------------------------------------------------------------------------------

ElementVerschiebenBefehl::ElementVerschiebenBefehl(TGleisBild& bild, const QString& name, QPoint von, QPoint nach)
    : QUndoCommand(QStringLiteral("Element verschieben")),
      bild_(bild),
      name_(name),
      von_(von),
      nach_(nach)
{
}

// Looks the element up at `von`, so undo, which passes nach_ first, finds it at the cell the move
// took it to.
void ElementVerschiebenBefehl::setzen(QPoint von, QPoint nach)
{
    if (TGleisBildElement* e = ElementNamens(bild_, name_, von)) {
        bild_.MoveElement(e, nach.x(), nach.y());
        bild_.GleisplanGeaendert = true;
    }
}

void ElementVerschiebenBefehl::redo()
{
    setzen(von_, nach_);
}
void ElementVerschiebenBefehl::undo()
{
    setzen(nach_, von_);
}

// ---- values ---------------------------------------------------------------------------------------

namespace {
QString wertText(ElementWertBefehl::Wert wert)
{
    // All three values are covered; GleisFarbe breaks to the final return, so every path returns a
    // text.
    switch (wert) {
    case ElementWertBefehl::Wert::GleisKontaktNr:
        return QStringLiteral("Gleiskontaktnummer ändern");
    case ElementWertBefehl::Wert::MagnetArtNr:
        return QStringLiteral("MagnetArtikelnummer ändern");
    case ElementWertBefehl::Wert::GleisFarbe:
        break;
    }
    return QStringLiteral("Gleisfarbe ändern");
}
} // namespace

ElementWertBefehl::ElementWertBefehl(TGleisBild& bild, Wert wert, std::vector<Aenderung> aenderungen)
    : QUndoCommand(wertText(wert)),
      bild_(bild),
      wert_(wert),
      aenderungen_(std::move(aenderungen))
{
}

bool ElementWertBefehl::enthaelt(const QString& name) const
{
    // Compares names only, not cells.
    return std::any_of(aenderungen_.begin(), aenderungen_.end(), [&](const Aenderung& a) { return a.name == name; });
}

// Contact and accessory numbers mark the plan changed, colours do not (as the edits themselves).
void ElementWertBefehl::setzen(bool neu)
{
    for (const Aenderung& a : aenderungen_) {
        TGleisBildElement* e = ElementNamens(bild_, a.name, a.zelle);
        if (e == nullptr) {
            continue;
        }
        const int wert = neu ? a.neu : a.alt;
        switch (wert_) {
        case Wert::GleisKontaktNr:
            e->GleisKontaktNr = wert;
            bild_.KontaktListenNeuAufbauen = true;
            bild_.GleisplanGeaendert = true;
            break;
        case Wert::MagnetArtNr:
            e->MagnetArtNr = wert;
            // An accessory change carries the hint with it, so undo restores the old hint as well.
            e->Hint = neu ? a.neuHint : a.altHint;
            bild_.GleisplanGeaendert = true;
            break;
        case Wert::GleisFarbe:
            e->GleisFarbeAktuel = wert;
            break;
        }
        e->geaendert();
    }
}

void ElementWertBefehl::redo()
{
    setzen(true);
}
void ElementWertBefehl::undo()
{
    setzen(false);
}

// ---- free-standing elements ---------------------------------------------------------------------

namespace {
// The top-left pixel of the free-standing element `a` standing at `pos`, as two references.
struct FreiOrt {
    // Points into the matched element, so a move writes straight into it; a null `left` means
    // nothing matched. The pointers are valid only while that element lives.
    int* left = nullptr;
    int* top = nullptr;
};

// Returns the first element of the list that sits exactly at `pos` and for which `passt` holds.
template <typename T, typename Passt> FreiOrt suchen(const std::vector<std::unique_ptr<T>>& liste, QPoint pos, Passt passt)
{
    for (const auto& e : liste) {
        if (e->Left == pos.x() && e->Top == pos.y() && passt(*e)) {
            return {&e->Left, &e->Top};
        }
    }
    return {};
}

FreiOrt finden(TGleisBild& bild, const FreiesAbbild& a, QPoint pos)
{
    switch (a.art) {
    case FreiesAbbild::Art::Text:
        return suchen(bild.TextElemente(), pos, [&](const TTextElement& t) { return t.Text == a.text; });
    case FreiesAbbild::Art::Schalter:
        return suchen(bild.SchalterElemente(), pos, [&](const TSchalterElement& s) { return s.Name == a.name; });
    case FreiesAbbild::Art::Sound:
        return suchen(bild.SoundSchalterElemente(), pos, [&](const TSoundSchalterElement& s) { return s.Name == a.name; });
    case FreiesAbbild::Art::Drehscheibe:
        break;
    }
    // The turntable is one object and not a list. It matches only while visible, and its name is
    // not compared.
    TDrehscheibeElement& d = bild.Drehscheibe();
    if (d.Visible && d.Left == pos.x() && d.Top == pos.y()) {
        return {&d.Left, &d.Top};
    }
    return {};
}
} // namespace

// Moves by writing through the two pointers and requests a redraw. It does not set
// GleisplanGeaendert; the callers decide that.
bool FreiesElementVerschieben(TGleisBild& bild, const FreiesAbbild& a, QPoint von, QPoint nach)
{
    const FreiOrt ort = finden(bild, a, von);
    if (ort.left == nullptr) {
        return false;
    }
    *ort.left = nach.x();
    *ort.top = nach.y();
    Q_EMIT bild.allesNeuZeichnen();
    return true;
}

FreiesEinfuegenBefehl::FreiesEinfuegenBefehl(TGleisBild& bild, FreiesAbbild element, const QString& text)
    : QUndoCommand(text),
      bild_(bild),
      element_(std::move(element))
{
}

// The first insertion names switches and sound buttons; redoing gives the new object that name.
void FreiesEinfuegenBefehl::redo()
{
    // A reference to element_, so the name assignments below also become visible through `a`.
    const FreiesAbbild& a = element_;
    if (a.art == FreiesAbbild::Art::Text) {
        TTextElement* t = bild_.CreateTextElement();
        t->Left = a.pos.x();
        t->Top = a.pos.y();
        t->Text = a.text;
        t->Width = a.breite;
    } else if (a.art == FreiesAbbild::Art::Schalter) {
        TSchalterElement* s = bild_.CreateSchalterElement();
        s->Left = a.pos.x();
        s->Top = a.pos.y();
        s->Caption = QStringLiteral("Test");
        s->SetTasterSchalter(a.tasterSchalter);
        // The first redo records the name the plan gave the switch; later redos give the new
        // object that stored name.
        element_.name = a.name.isEmpty() ? s->Name : a.name;
        s->Name = element_.name;
    } else if (a.art == FreiesAbbild::Art::Sound) {
        TSoundSchalterElement* s = bild_.CreateSoundSchalterElement();
        s->Left = a.pos.x();
        s->Top = a.pos.y();
        element_.name = a.name.isEmpty() ? s->Name : a.name;
        s->Name = element_.name;
        if (!a.datei.isEmpty()) {
            s->SoundDatei = a.datei;
        }
        // Only sound buttons are put back at their former place in their list.
        if (a.stelle >= 0) {
            bild_.Einordnen(s, static_cast<std::size_t>(a.stelle));
        }
    }
    bild_.GleisplanGeaendert = true;
    Q_EMIT bild_.allesNeuZeichnen();
}

void FreiesEinfuegenBefehl::undo()
{
    const FreiesAbbild& a = element_;
    // The element is the one whose position `finden` hands back.
    const int* ort = finden(bild_, a, a.pos).left;
    // Compares the address of Left with the one finden returned, so the removed element is exactly
    // the one finden matched. When nothing was found, `ort` is null, no element's Left has that
    // address, and nothing is removed.
    const auto weg = [ort](const auto& liste, auto entfernen) {
        for (const auto& e : liste) {
            if (&e->Left == ort) {
                entfernen(e.get());
                return;
            }
        }
    };
    switch (a.art) {
    case FreiesAbbild::Art::Text:
        weg(bild_.TextElemente(), [this](const TTextElement* e) { bild_.RemoveTextElement(e); });
        break;
    case FreiesAbbild::Art::Schalter:
        weg(bild_.SchalterElemente(), [this](const TSchalterElement* e) { bild_.RemoveSchalterElement(e); });
        break;
    case FreiesAbbild::Art::Sound:
        weg(bild_.SoundSchalterElemente(), [this](const TSoundSchalterElement* e) { bild_.RemoveSoundSchalterElement(e); });
        break;
    // The turntable is not inserted or removed here; DrehscheibeLoeschenBefehl handles it.
    case FreiesAbbild::Art::Drehscheibe:
        break;
    }
    bild_.GleisplanGeaendert = true;
    Q_EMIT bild_.allesNeuZeichnen();
}

FreiesVerschiebenBefehl::FreiesVerschiebenBefehl(TGleisBild& bild, FreiesAbbild element, QPoint von, QPoint nach)
    : QUndoCommand(QStringLiteral("Element verschieben")),
      bild_(bild),
      element_(std::move(element)),
      von_(von),
      nach_(nach)
{
}

void FreiesVerschiebenBefehl::redo()
{
    // The plan is marked changed only when the element was found at the start point.
    if (FreiesElementVerschieben(bild_, element_, von_, nach_)) {
        bild_.GleisplanGeaendert = true;
    }
}
void FreiesVerschiebenBefehl::undo()
{
    if (FreiesElementVerschieben(bild_, element_, nach_, von_)) {
        bild_.GleisplanGeaendert = true;
    }
}

SoundDateiBefehl::SoundDateiBefehl(TGleisBild& bild, const QString& name, const QString& alt, const QString& neu)
    : QUndoCommand(QStringLiteral("Sound Datei ändern")),
      bild_(bild),
      name_(name),
      alt_(alt),
      neu_(neu)
{
}

void SoundDateiBefehl::setzen(const QString& datei)
{
    // Every sound button with that name gets the file. The plan is not marked changed here.
    for (const auto& s : bild_.SoundSchalterElemente()) {
        if (s->Name == name_) {
            s->SoundDatei = datei;
        }
    }
    Q_EMIT bild_.allesNeuZeichnen();
}

DrehscheibeLoeschenBefehl::DrehscheibeLoeschenBefehl(TGleisBild& bild)
    : QUndoCommand(QStringLiteral("Drehscheibe löschen")),
      bild_(bild)
{
}

void DrehscheibeLoeschenBefehl::setzen(bool platziert)
{
    // Visible and Platziert always change together: deleting hides the turntable, and undo shows
    // it again.
    bild_.Drehscheibe().Visible = platziert;
    bild_.Drehscheibe().Platziert = platziert;
    bild_.GleisplanGeaendert = true;
    Q_EMIT bild_.allesNeuZeichnen();
}

void DrehscheibeLoeschenBefehl::redo()
{
    setzen(false);
}
void DrehscheibeLoeschenBefehl::undo()
{
    setzen(true);
}
