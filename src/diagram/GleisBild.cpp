/*
 * Holds the track plan: an owning list of grid elements, a cell raster pointing into it, each
 * element's neighbour links, the jump-mark and accessory-address tables, the contact lists, and
 * the free-standing text, switch and sound elements. `CreateGridElement` checks input, builds and
 * appends an element, but does not enter it into the raster. `RebuildGrid` derives raster and
 * links from element positions, so it must run after creating or moving before neighbours are
 * used. Removal clears every table's pointer to an element before it is destroyed. Calls that need
 * the window reach `fenster_` only while one is attached.
 */
#include "diagram/GleisBild.h"

#include "core/Dialogs.h"
#include "settings/ProjectSettings.h"
#include "core/TextFields.h"

#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(lcGleisBild, "trassolin.diagram")

namespace {

// Pixel widths of a loco display: variant 0 without exit-signal keys, the others with a key of
// `ElementGroesse` square at each end.
constexpr int kLokAnzeigeBreite = 83;
constexpr int kLokAnzeigeBreiteSignale = 125;

// Cell offsets of the eight directions, in the order of `Richtung`.
constexpr std::array<QPoint, RichtungAnzahl> kVersatz{
    {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}}};

} // namespace

TGleisBild::TGleisBild(MessageBus& bus, Dialogs& dialogs, const ProjectSettings& settings)
    : bus_(bus),
      dialogs_(dialogs),
      settings_(settings)
{
}

TGleisBild::~TGleisBild() = default;

void TGleisBild::setTrainServices(TrainServices* services)
{
    // A null pointer switches to the built-in `keineZuege_`, so `trains_` is never null and its
    // callers below need no check.
    trains_ = services != nullptr ? services : &keineZuege_;
}

BildModus TGleisBild::Modus() const
{
    // With no window attached the plan reports `NichtVerbunden`.
    return fenster_ != nullptr ? fenster_->Modus() : BildModus::NichtVerbunden;
}

void TGleisBild::LogBuch(const QString& text, int kind)
{
    Q_EMIT logBuchZeile(text, kind);
}

void TGleisBild::StatusText(const QString& text) const
{
    if (fenster_ != nullptr) {
        fenster_->StatusText(text);
    }
}

void TGleisBild::BahnuebergangAnfordern(TGleisBildElement& haelfte, int anforderung) const
{
    if (fenster_ != nullptr) {
        fenster_->BahnuebergangAnfordern(haelfte, anforderung);
    }
}

// ---------------------------------------------------------------------------------------------
// Grid elements

TGleisBildElement* TGleisBild::Zelle(int x, int y) const
{
    // A cell outside the raster reads as empty, so links at the plan's edge end up nullptr.
    return ZelleImRaster(x, y) ? raster_[x][y] : nullptr;
}

bool TGleisBild::Enthaelt(const TGleisBildElement* element) const
{
    // Compares addresses only and never dereferences `element`, so a pointer to an element already
    // removed can be tested.
    return std::any_of(elemente_.begin(), elemente_.end(), [element](const auto& e) { return e.get() == element; });
}

bool TGleisBild::NameVergeben(const QString& name) const
{
    return std::any_of(elemente_.begin(), elemente_.end(), [&name](const auto& e) { return e->Name == name; });
}

QString TGleisBild::eindeutigerName(const QString& basis) const
{
    // The digits of the counter are appended one after the other until the name is free.
    QString name = basis;
    // Counter digits accumulate instead of replacing: with "A" and "A1" taken, the next try is
    // "A12", then "A123".
    for (int zaehler = 1; NameVergeben(name); ++zaehler) {
        name += QString::number(zaehler);
    }
    return name;
}

// Checks `zellen` cells rightwards in row `y`; any cell outside the raster fails, and cells held
// by `ausser` count as free so an element can be moved over its own old cells.
bool TGleisBild::zellenFrei(int x, int y, int zellen, const TGleisBildElement* ausser) const
{
    for (int i = 0; i < zellen; ++i) {
        if (!ZelleImRaster(x + i, y)) {
            return false;
        }
        const TGleisBildElement* belegt = raster_[x + i][y];
        if (belegt != nullptr && belegt != ausser) {
            return false;
        }
    }
    return true;
}

void TGleisBild::platzieren(TGleisBildElement* element, int x, int y)
{
    element->PosX = x;
    element->PosY = y;
    // Only the element's position and pixel rectangle change; the raster and links stay stale
    // until `RebuildGrid`.
    element->rect.moveTopLeft(ZellenPixel(x, y));
}

TGleisBildElement* TGleisBild::CreateGridElement(const GridElementDaten& d)
{
    const ElementArt* art = ElementArtVon(d.GleisBildNr);
    if (art == nullptr) {
        qCWarning(lcGleisBild) << "element kind" << d.GleisBildNr << "does not exist; not created";
        return nullptr;
    }
    // Only the top-left cell is checked here; a display's further cells are checked by
    // `zellenFrei` below.
    if (!ZelleImRaster(d.PosX, d.PosY)) {
        qCWarning(lcGleisBild) << "cell" << d.PosX << d.PosY << "is outside the grid; not created";
        return nullptr;
    }

    std::unique_ptr<TGleisBildElement> e;
    if (art->kategorie == ElementKategorie::LokAnzeige) {
        // The kind number encodes the display variant as an offset from `LokAnzeigeArt`; the
        // element itself is stored as `LokAnzeigeArt` with the variant kept apart. Variant 0 spans
        // 4 cells, every other variant 6.
        const int variante = d.GleisBildNr - LokAnzeigeArt;
        const int zellen = variante == 0 ? 4 : 6;
        // The display's own cell is checked too: it must not cover another element.
        if (!zellenFrei(d.PosX, d.PosY, zellen, nullptr)) {
            // The only failure that the user is told about; the other refusals return nullptr
            // silently or with a log warning.
            dialogs_.confirmation(QStringLiteral("Einfugen nicht möglich!!"));
            return nullptr;
        }
        e = std::make_unique<TGleisBildElement>(*this, LokAnzeigeArt);
        e->LokAnzeigeVariante = variante;
        e->Name = eindeutigerName(QString::fromUtf16(art->namePrefix) + ZeroPad3(d.GleisBildNr) + u'_'
                                  + ZeroPad4(d.PosX) + u'_' + ZeroPad4(d.PosY));
        // Negative accessory numbers from the input become 0, which no accessory table entry uses.
        e->MagnetArtNr = std::max(0, d.MagnetArtNr);
        e->MagnetArtNr0 = std::max(0, d.MagnetArtNr0);
        e->MagnetArtNr1 = std::max(0, d.MagnetArtNr1);
        e->StellungDrehen0 = d.StellungDrehen0;
        e->StellungDrehen1 = d.StellungDrehen1;
        e->rect.setSize(QSize(variante == 0 ? kLokAnzeigeBreite : kLokAnzeigeBreiteSignale, ElementGroesse));
        // Variants 1 to 3 carry a signal key at both ends; variant 2 locks the left one, 3 the
        // right one, 1 neither. A locked key shows the locked image and gets no hint.
        if (variante != 0) {
            const int breite = e->rect.width();
            e->ImageLinks.vorhanden = true;
            e->ImageLinks.rect = QRect(0, 0, ElementGroesse, ElementGroesse);
            e->ImageRechts.vorhanden = true;
            e->ImageRechts.rect = QRect(breite - ElementGroesse, 0, ElementGroesse, ElementGroesse);
            e->ImageLinks.gesperrt = variante == 2;
            e->ImageRechts.gesperrt = variante == 3;
            e->ImageLinks.Bild = e->ImageLinks.gesperrt ? TGleisBildElement::BildLinksGesperrt : TGleisBildElement::BildLinksRot;
            e->ImageRechts.Bild = e->ImageRechts.gesperrt ? TGleisBildElement::BildRechtsGesperrt : TGleisBildElement::BildRechtsRot;
            if (!e->ImageLinks.gesperrt) {
                e->ImageLinks.Hint = QStringLiteral("Signal");
            }
            if (!e->ImageRechts.gesperrt) {
                e->ImageRechts.Hint = QStringLiteral("Signal");
            }
        }
    } else {
        // An ordinary element is refused without a message when its cell already holds one.
        if (raster_[d.PosX][d.PosY] != nullptr) {
            return nullptr;
        }
        e = std::make_unique<TGleisBildElement>(*this, d.GleisBildNr);
        e->Name = eindeutigerName(QString::fromUtf16(art->namePrefix) + ZeroPad3(d.GleisBildNr) + u'_'
                                  + ZeroPad4(d.PosX) + u'_' + ZeroPad4(d.PosY));
        // How the kind uses the accessory number decides whether the input value is kept (clamped
        // at 0) or zeroed; program-driven kinds also get a hint until a program is named.
        switch (art->magnetArt) {
        case MagnetArtNutzung::Adresse:
            e->MagnetArtNr = std::max(0, d.MagnetArtNr);
            break;
        case MagnetArtNutzung::AusDatei:
            e->MagnetArtNr = std::max(0, d.MagnetArtNr);
            e->Hint = QStringLiteral("Noch kein Ablaufsteuerungs-Programm zugewiesen");
            break;
        case MagnetArtNutzung::Keine:
        case MagnetArtNutzung::AusfahrSignale:
            e->MagnetArtNr = 0;
            break;
        }
        // For a jump mark `MagnetArtNr0` carries the mark number and `MagnetArtNr1` its end. Both
        // nonzero and in range register it, e.g. 3/2 goes into `sprungmarken_[2][1]`, replacing
        // any element already there; a zero leaves it unregistered without a warning.
        if (e->istSprungmarke()) {
            e->SprungmarkeNr = d.MagnetArtNr0;
            e->SprungmarkeEnde = d.MagnetArtNr1;
            e->MagnetArtNr0 = d.MagnetArtNr0;
            e->MagnetArtNr1 = d.MagnetArtNr1;
            e->Hint = QStringLiteral("Sprungmarke ") + QString::number(e->SprungmarkeNr) + u'/'
                + QString::number(e->SprungmarkeEnde);
            if (e->SprungmarkeNr != 0 && e->SprungmarkeEnde != 0) {
                if (e->SprungmarkeNr >= 1 && e->SprungmarkeNr <= SprungmarkenAnzahl && e->SprungmarkeEnde >= 1
                    && e->SprungmarkeEnde <= 2) {
                    sprungmarken_[e->SprungmarkeNr - 1][e->SprungmarkeEnde - 1] = e.get();
                    Q_EMIT sprungmarkenGeaendert();
                } else {
                    qCWarning(lcGleisBild) << "jump mark" << e->SprungmarkeNr << "/" << e->SprungmarkeEnde
                                           << "is out of range; not registered";
                }
            }
        }
    }

    platzieren(e.get(), d.PosX, d.PosY);
    // A negative colour index becomes 0.
    e->GleisFarbeAktuel = std::max(0, d.GleisFarbeAktuel);
    // Contacts outside 1..512 never reach the contact table.
    e->GleisKontaktNr = TGleisKontaktListe::KontaktGueltig(d.GleisKontaktNr) ? d.GleisKontaktNr : 0;
    e->StellungDrehen = d.StellungDrehen;
    e->HaltestelleNr = d.HaltestelleNr;
    e->GleisBildInfo = d.GleisBildInfo;
    e->AblaufsteuerungName = d.AblaufsteuerungName;
    // A named program replaces any hint set above, including the jump-mark and "no program" hints.
    if (!d.AblaufsteuerungName.isEmpty()) {
        e->Hint = d.AblaufsteuerungName;
    }
    e->NichtRelevant1 = d.NichtRelevant1;
    e->NichtRelevant2 = d.NichtRelevant2;
    e->Visible = true;

    // The new element is owned by the list but is in neither the raster nor any neighbour's links
    // until `RebuildGrid` runs.
    elemente_.push_back(std::move(e));
    return elemente_.back().get();
}

void TGleisBild::rasterEintragen(TGleisBildElement* e)
{
    // Cells of a wide element that fall outside the raster are skipped, not refused.
    const int zellen = e->Zellen();
    for (int i = 0; i < zellen; ++i) {
        if (ZelleImRaster(e->PosX + i, e->PosY)) {
            raster_[e->PosX + i][e->PosY] = e;
        }
    }
}

void TGleisBild::verlinken(TGleisBildElement* e)
{
    const int x = e->PosX;
    const int y = e->PosY;
    // The display's own cells span `Zellen()` columns, so its right neighbour is the first cell
    // after them; the six other directions stay nullptr.
    if (e->istLokAnzeige()) {
        // A display links only to the cell before it and the cell after its last one.
        e->nachbar(Richtung::Links) = Zelle(x - 1, y);
        e->nachbar(Richtung::Rechts) = Zelle(x + e->Zellen(), y);
        return;
    }
    for (int r = 0; r < RichtungAnzahl; ++r) {
        // Each direction's neighbour comes from the `kVersatz` offset; edge cells get nullptr.
        e->Nachbar[r] = Zelle(x + kVersatz[r].x(), y + kVersatz[r].y());
    }
}

void TGleisBild::RebuildGrid()
{
    // Links are rebuilt from scratch: a link to a cell that has become empty (or to an element
    // that moved away) would otherwise survive and lead a route walk astray.
    raster_ = {};
    for (const auto& e : elemente_) {
        e->Nachbar = {};
        rasterEintragen(e.get());
    }
    for (const auto& e : elemente_) {
        verlinken(e.get());
    }
    // Runs after the raster is complete, so each display with a stop hands its current element to
    // the train services on every rebuild.
    for (const auto& e : elemente_) {
        if (e->istLokAnzeige() && e->HaltestelleNr != KeineHaltestelle) {
            trains_->SetHaltestelleElement(e->HaltestelleNr, e.get());
        }
    }
}

// Crossings are two halves: 49 sits above 50, 51 left of 52. A partner counts only if the adjacent
// cell holds the expected kind, e.g. a 49 at (5,7) pairs with a 50 at (5,8).
TGleisBildElement* TGleisBild::BahnuebergangPartner(const TGleisBildElement* e) const
{
    if (e == nullptr) {
        return nullptr;
    }
    TGleisBildElement* partner = nullptr;
    int erwartet = 0;
    switch (e->GleisBildNr) {
    case 49: partner = Zelle(e->PosX, e->PosY + 1); erwartet = 50; break;
    case 50: partner = Zelle(e->PosX, e->PosY - 1); erwartet = 49; break;
    case 51: partner = Zelle(e->PosX + 1, e->PosY); erwartet = 52; break;
    case 52: partner = Zelle(e->PosX - 1, e->PosY); erwartet = 51; break;
    default: return nullptr;
    }
    return partner != nullptr && partner->GleisBildNr == erwartet ? partner : nullptr;
}

void TGleisBild::entfernen(TGleisBildElement* element)
{
    // An element not in the list is ignored.
    auto it = std::find_if(elemente_.begin(), elemente_.end(), [element](const auto& e) { return e.get() == element; });
    if (it == elemente_.end()) {
        return;
    }
    // Every link to the element, whichever cell of it the neighbour faces.
    for (const auto& e : elemente_) {
        for (TGleisBildElement*& n : e->Nachbar) {
            if (n == element) {
                n = nullptr;
            }
        }
    }
    element->Nachbar = {};
    for (auto& spalte : raster_) {
        // Every cell is searched, so all cells of a multi-cell display are cleared.
        std::replace(spalte.begin(), spalte.end(), element, static_cast<TGleisBildElement*>(nullptr));
    }
    bool sprungmarke = false;
    for (auto& nummer : sprungmarken_) {
        for (TGleisBildElement*& ende : nummer) {
            if (ende == element) {
                ende = nullptr;
                sprungmarke = true;
            }
        }
    }
    // The accessory table loses the pointer but is not refilled; `MagnetArtikelListeFullen`
    // rebuilds it.
    std::replace(magnetArt_.begin(), magnetArt_.end(), element, static_cast<TGleisBildElement*>(nullptr));
    kontakte_.Entfernen(element);
    trains_->ElementEntfernt(*element);
    // Held in `weg` so the element stays alive while it leaves the list and the signals go out; it
    // is destroyed when the function returns.
    std::unique_ptr<TGleisBildElement> weg = std::move(*it);
    elemente_.erase(it);
    if (sprungmarke) {
        Q_EMIT sprungmarkenGeaendert();
    }
    Q_EMIT allesNeuZeichnen();
}

void TGleisBild::UnlinkElement(TGleisBildElement* element)
{
    if (element == nullptr || !Enthaelt(element)) {
        return;
    }
    // The partner is found before removal, because `BahnuebergangPartner` reads the raster that
    // `entfernen` clears.
    TGleisBildElement* partner = BahnuebergangPartner(element);
    entfernen(element);
    if (partner != nullptr) {
        entfernen(partner);
    }
}

bool TGleisBild::MoveElement(TGleisBildElement* element, int x, int y)
{
    // The element's own cells count as free, so a move by one cell that overlaps its old place
    // succeeds.
    if (element == nullptr || !Enthaelt(element) || !zellenFrei(x, y, element->Zellen(), element)) {
        return false;
    }
    platzieren(element, x, y);
    // Every move rebuilds the whole raster and all links.
    RebuildGrid();
    Q_EMIT allesNeuZeichnen();
    return true;
}

namespace {
template <typename T> std::size_t stelleIn(const std::vector<std::unique_ptr<T>>& liste, const T* element)
{
    const auto it = std::find_if(liste.begin(), liste.end(), [element](const auto& e) { return e.get() == element; });
    // An element not in the list yields the list's size.
    return static_cast<std::size_t>(it - liste.begin());
}

template <typename T> void einordnenIn(std::vector<std::unique_ptr<T>>& liste, const T* element, std::size_t stelle)
{
    const std::size_t jetzt = stelleIn(liste, element);
    // Missing element, a place past the end, or no change: nothing happens. Example with three
    // items, moving index 0 to 2: erasing leaves two, inserting at 2 appends, giving index 2.
    if (jetzt >= liste.size() || stelle >= liste.size() || jetzt == stelle) {
        return;
    }
    auto e = std::move(liste[jetzt]);
    liste.erase(liste.begin() + static_cast<std::ptrdiff_t>(jetzt));
    liste.insert(liste.begin() + static_cast<std::ptrdiff_t>(stelle), std::move(e));
}
} // namespace

std::size_t TGleisBild::Stelle(const TGleisBildElement* element) const
{
    return stelleIn(elemente_, element);
}
void TGleisBild::Einordnen(const TGleisBildElement* element, std::size_t stelle)
{
    einordnenIn(elemente_, element, stelle);
}
std::size_t TGleisBild::Stelle(const TSoundSchalterElement* element) const
{
    return stelleIn(sounds_, element);
}
void TGleisBild::Einordnen(const TSoundSchalterElement* element, std::size_t stelle)
{
    einordnenIn(sounds_, element, stelle);
}
std::size_t TGleisBild::Stelle(const TTextElement* element) const
{
    return stelleIn(texte_, element);
}
void TGleisBild::Einordnen(const TTextElement* element, std::size_t stelle)
{
    einordnenIn(texte_, element, stelle);
}
std::size_t TGleisBild::Stelle(const TSchalterElement* element) const
{
    return stelleIn(schalter_, element);
}
void TGleisBild::Einordnen(const TSchalterElement* element, std::size_t stelle)
{
    einordnenIn(schalter_, element, stelle);
}

void TGleisBild::ClearPlan()
{
    // Sent before anything is cleared, so receivers connected directly still find the elements in
    // place.
    Q_EMIT planGeleert();
    raster_ = {};
    sprungmarken_ = {};
    magnetArt_ = {};
    kontakte_.Leeren();
    // Train services hear of each element while it still exists.
    for (const auto& e : elemente_) {
        trains_->ElementEntfernt(*e);
    }
    elemente_.clear();
    texte_.clear();
    schalter_.clear();
    Q_EMIT sprungmarkenGeaendert();
    Q_EMIT allesNeuZeichnen();
}

// ---------------------------------------------------------------------------------------------
// Jump marks

TGleisBildElement* TGleisBild::Sprungmarke(int nr, int ende) const
{
    // Numbers or ends out of range yield nullptr.
    if (nr < 1 || nr > SprungmarkenAnzahl || ende < 1 || ende > 2) {
        return nullptr;
    }
    return sprungmarken_[nr - 1][ende - 1];
}

TGleisBildElement* TGleisBild::SprungmarkeGegenstueck(const TGleisBildElement* element) const
{
    if (element == nullptr || !element->istSprungmarke()) {
        return nullptr;
    }
    // End 1 maps to 2; any other end maps to 1.
    return Sprungmarke(element->SprungmarkeNr, element->SprungmarkeEnde == 1 ? 2 : 1);
}

int TGleisBild::SprungmarkenPaare() const
{
    // A number counts once one of its two ends is registered, so a half-placed pair counts too.
    return static_cast<int>(std::count_if(sprungmarken_.begin(), sprungmarken_.end(),
                                           [](const auto& n) { return n[0] != nullptr || n[1] != nullptr; }));
}

void TGleisBild::ClearJumpMarks()
{
    sprungmarken_ = {};
    Q_EMIT sprungmarkenGeaendert();
}

// ---------------------------------------------------------------------------------------------
// Accessory table and contacts

void TGleisBild::MagnetArtikelListeFullen()
{
    magnetArt_ = {};
    // The table is indexed directly by address, so slot 0 stays unused; the configured count is
    // clamped to `0..MagnetArtTabelleMax` and addresses outside `1..anzahl` are dropped. A later
    // element with the same address replaces an earlier one.
    const int anzahl = std::clamp(settings_.MagnetArtikelAnzahl, 0, MagnetArtTabelleMax);
    const auto eintragen = [this, anzahl](int adresse, TGleisBildElement* e) {
        if (adresse >= 1 && adresse <= anzahl) {
            magnetArt_[adresse] = e;
        }
    };
    for (const auto& e : elemente_) {
        // A display registers both signal addresses; other elements register only when their
        // category is 1 to 9.
        if (e->istLokAnzeige()) {
            eintragen(e->MagnetArtNr0, e.get());
            eintragen(e->MagnetArtNr1, e.get());
        } else if (e->Kategorie >= 1 && e->Kategorie <= 9) {
            eintragen(e->MagnetArtNr, e.get());
        }
    }
    MagnetArtTabelleGefuellt = true;
}

TGleisBildElement* TGleisBild::MagnetArtElement(int adresse) const
{
    // Uses the same clamp as the filling, so lookups and entries agree on the valid range.
    const int anzahl = std::clamp(settings_.MagnetArtikelAnzahl, 0, MagnetArtTabelleMax);
    return adresse >= 1 && adresse <= anzahl ? magnetArt_[adresse] : nullptr;
}

void TGleisBild::RebuildContactLists()
{
    // A snapshot of non-owning pointers in list order; the contact lists keep no ownership.
    std::vector<TGleisBildElement*> liste;
    liste.reserve(elemente_.size());
    for (const auto& e : elemente_) {
        liste.push_back(e.get());
    }
    kontakte_.RebuildContactLists(liste);
}

// ---------------------------------------------------------------------------------------------
// Free-standing elements

TTextElement* TGleisBild::CreateTextElement()
{
    texte_.push_back(std::make_unique<TTextElement>());
    return texte_.back().get();
}

TSchalterElement* TGleisBild::CreateSchalterElement()
{
    // Names run SchalterElement1, SchalterElement2 and so on; `ClearPlan` does not reset the
    // counter, so names are not reused after clearing.
    schalter_.push_back(std::make_unique<TSchalterElement>(QStringLiteral("SchalterElement") + QString::number(++schalterZaehler_)));
    return schalter_.back().get();
}

TSoundSchalterElement* TGleisBild::CreateSoundSchalterElement()
{
    sounds_.push_back(
        std::make_unique<TSoundSchalterElement>(QStringLiteral("SoundSchalterElement") + QString::number(++soundZaehler_)));
    return sounds_.back().get();
}

namespace {
template <typename T>
void wegnehmen(std::vector<std::unique_ptr<T>>& liste, const T* element)
{
    // Removal by address destroys the element; a pointer not in the list leaves the list as it is.
    liste.erase(std::remove_if(liste.begin(), liste.end(), [element](const auto& e) { return e.get() == element; }),
                liste.end());
}
} // namespace

void TGleisBild::RemoveTextElement(const TTextElement* element) { wegnehmen(texte_, element); }
void TGleisBild::RemoveSchalterElement(const TSchalterElement* element) { wegnehmen(schalter_, element); }
void TGleisBild::RemoveSoundSchalterElement(const TSoundSchalterElement* element) { wegnehmen(sounds_, element); }
