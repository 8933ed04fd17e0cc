#include "diagram/GleisbildBefehle.h"

#include <algorithm>

ElementAbbild AbbildVon(const TGleisBildElement& e)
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
    return a;
}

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

void ElementeEinfuegenBefehl::redo()
{
    for (ElementAbbild& a : elemente_) {
        TGleisBildElement* e = bild_.CreateGridElement(a.daten);
        if (e == nullptr) {
            continue;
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
            bild_.UnlinkElement(e);
        }
    }
    bild_.RebuildGrid();
    bild_.GleisplanGeaendert = true;
    Q_EMIT bild_.sprungmarkenGeaendert();
    Q_EMIT bild_.allesNeuZeichnen();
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
