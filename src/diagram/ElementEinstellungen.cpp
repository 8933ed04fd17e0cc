/*
 * Holds the state of the element settings panel for one open element and turns edits of its fields
 * into undoable changes. Oeffnen and SignalOeffnen remember the element by name and cell and fill
 * zustand_. The change, Ok and Loeschen handlers then read that state, change the element through
 * aendern or a pushed command, and emit changed() so the view can redraw from zustand_.
 * offenerBefehl_ goes to WerteAendern with every change and is reset wherever an action must be a
 * command of its own. Halves of two-track crossings are changed together with their partner.
 */
#include "diagram/ElementEinstellungen.h"

#include "core/Dialogs.h"
#include "diagram/ElementArten.h"
#include "diagram/GleisBild.h"
#include "diagram/GleisRaster.h"
#include "settings/ProjectSettings.h"

#include <QUndoStack>
#include <algorithm>

namespace {
constexpr int KeinSignal = 0;
constexpr int LinkesSignal = 1;
// Selects which exit signal of a display the panel edits, or 0 for ordinary mode; this decides
// between MagnetArtNr0/1 and StellungDrehen0/1.
constexpr int RechtesSignal = 2;

// Single-track level crossings and the first halves of two-track ones: their accessory field
// keeps the hint and has the short limit message.
bool bahnuebergangArt(int art)
{
    return art == 13 || art == 14 || art == 49 || art == 51;
}

bool mitListe(int zentraleTyp)
{
    // These central types get the 500 by 500 panel with a list instead of the 170 by 90 one.
    return zentraleTyp == 5 || zentraleTyp == 7 || zentraleTyp == 8;
}
} // namespace

TElementEinstellungen::TElementEinstellungen(Dialogs& dialogs, const ProjectSettings& settings, TGleisBild& bild,
                                             QUndoStack& undo, const QString& magnetName, bool& magnetGeaendert,
                                             std::function<QStringList()> programmNamen)
    : dialogs_(dialogs),
      settings_(settings),
      bild_(bild),
      undo_(undo),
      magnetName_(magnetName),
      magnetGeaendert_(magnetGeaendert),
      programmNamen_(std::move(programmNamen))
{
}

TGleisBildElement* TElementEinstellungen::Element() const
{
    // Null when the panel is closed or when the lookup by the stored name and cell finds no
    // element.
    return zustand_.offen ? ElementNamens(bild_, name_, zelle_) : nullptr;
}

QPoint TElementEinstellungen::NebenElement(const TGleisBildElement& e, int fensterBreite)
{
    const QPoint ecke = e.rect.topLeft();
    // Places the panel 20 pixels right of and 10 below the element's corner, but never closer than
    // 250 pixels to the window's right edge. For example, corner x 900 in a window 1000 wide gives
    // x 750.
    return {std::min(ecke.x() + 20, fensterBreite - 250), ecke.y() + 10};
}

void TElementEinstellungen::Oeffnen(TGleisBildElement& e, int fensterBreite)
{
    name_ = e.Name;
    zelle_ = QPoint(e.PosX, e.PosY);
    signal_ = KeinSignal;
    // Dropping the open command makes the first edit of this element start a command of its own.
    offenerBefehl_ = nullptr;
    zustand_ = {};
    zustand_.offen = true;
    zustand_.pos = NebenElement(e, fensterBreite);
    fuellen(e);
    Q_EMIT changed();
}

// The panel's fields by the element's category (ordinary mode).
void TElementEinstellungen::fuellen(TGleisBildElement& e)
{
    Zustand& z = zustand_;
    z.kontaktSichtbar = true;
    z.kontakt = QString::number(e.GleisKontaktNr);
    z.magnet = QString::number(e.MagnetArtNr);
    z.magnetLabel = QStringLiteral("MagnetArtNr");
    z.richtungText = QStringLiteral("Richtung tauschen");
    z.richtung = e.StellungDrehen;
    z.loeschenSichtbar = true;
    switch (static_cast<ElementKategorie>(e.Kategorie)) {
    case ElementKategorie::Sprungmarke:
        z.sprungmarke = QStringLiteral("Sprungmarke %1 - %2").arg(e.SprungmarkeNr).arg(e.SprungmarkeEnde);
        break;
    case ElementKategorie::Gleis:
    case ElementKategorie::BahnuebergangUnten:
    case ElementKategorie::LokAnzeige:
        break;
    case ElementKategorie::ProgrammTaste:
        z.programmSichtbar = true;
        z.programm = e.AblaufsteuerungName;
        break;
    default:
        z.magnetSichtbar = true;
        z.richtungSichtbar = true;
        break;
    }
    // Only categories 2 to 4 get the list panel, and only with a central type that mitListe
    // accepts.
    const bool liste = mitListe(settings_.ZentraleTyp) && e.Kategorie >= 2 && e.Kategorie <= 4;
    z.liste = liste;
    z.groesse = liste ? QSize(500, 500) : QSize(170, 90);
}

// Exit-signal mode: the display's left or right accessory and its direction flag only.
void TElementEinstellungen::SignalOeffnen(TGleisBildElement& anzeige, bool links, int fensterBreite)
{
    name_ = anzeige.Name;
    zelle_ = QPoint(anzeige.PosX, anzeige.PosY);
    signal_ = links ? LinkesSignal : RechtesSignal;
    offenerBefehl_ = nullptr;
    zustand_ = {};
    Zustand& z = zustand_;
    z.offen = true;
    z.pos = NebenElement(anzeige, fensterBreite);
    z.magnetSichtbar = true;
    z.magnetLabel = QStringLiteral("MagnetArtikelNr");
    z.magnet = QString::number(links ? anzeige.MagnetArtNr0 : anzeige.MagnetArtNr1);
    z.richtungSichtbar = true;
    z.richtungText = QStringLiteral("Signalanzeige tauschen ");
    z.richtung = links ? anzeige.StellungDrehen0 : anzeige.StellungDrehen1;
    // In exit-signal mode the list panel depends only on the central type, not on the category.
    z.liste = mitListe(settings_.ZentraleTyp);
    z.groesse = z.liste ? QSize(500, 500) : QSize(170, 90);
    Q_EMIT changed();
}

void TElementEinstellungen::Schliessen()
{
    if (!zustand_.offen) {
        return;
    }
    zustand_ = {};
    offenerBefehl_ = nullptr;
    Q_EMIT changed();
}

// The other half of a two-track crossing, when it is of the kind that belongs there.
TGleisBildElement* TElementEinstellungen::partner(const TGleisBildElement& e) const
{
    // Kind 49 looks at the element below and kind 51 at the one to the right. The neighbour counts
    // only if its kind is one higher, 50 or 52.
    TGleisBildElement* p = e.GleisBildNr == 49 ? e.NachbarUnten() : e.GleisBildNr == 51 ? e.NachbarRechts() : nullptr;
    const int art = e.GleisBildNr + 1;
    return p != nullptr && p->GleisBildNr == art ? p : nullptr;
}

void TElementEinstellungen::aendern(const QString& text, const std::function<void(TGleisBildElement&)>& aendern)
{
    TGleisBildElement* e = Element();
    if (e == nullptr) {
        return;
    }
    // The partner goes to WerteAendern together with the element, so the change covers both
    // halves.
    std::vector<TGleisBildElement*> elemente{e};
    if (TGleisBildElement* p = partner(*e)) {
        elemente.push_back(p);
    }
    WerteAendern(bild_, undo_, offenerBefehl_, text, elemente, [&] { aendern(*e); });
}

int TElementEinstellungen::KontaktBegrenzen(Dialogs& dialogs, int nr)
{
    // Numbers above GleisKontaktMax are cut to it after telling the user; smaller values,
    // negatives included, pass unchanged.
    if (nr > GleisKontaktMax) {
        dialogs.information(QStringLiteral("Max Gleiskontakt Nr = %1 !").arg(GleisKontaktMax));
        return GleisKontaktMax;
    }
    return nr;
}

void TElementEinstellungen::KontaktNrGeaendert(const QString& text)
{
    // Empty text is ignored; any other text goes through toInt, which gives 0 for text that is not
    // a number.
    if (!zustand_.kontaktSichtbar || text.isEmpty()) {
        return;
    }
    const int nr = KontaktBegrenzen(dialogs_, text.toInt());
    zustand_.kontakt = QString::number(nr);
    aendern(QStringLiteral("Gleiskontaktnummer ändern"), [nr](TGleisBildElement& e) { e.GleisKontaktNr = nr; });
    bild_.KontaktListenNeuAufbauen = true;
    Q_EMIT changed();
}

void TElementEinstellungen::MagnetArtNrGeaendert(const QString& text)
{
    TGleisBildElement* e = Element();
    if (e == nullptr || !zustand_.magnetSichtbar || text.isEmpty()) {
        return;
    }
    int n = text.toInt();
    const int anzahl = settings_.MagnetArtikelAnzahl;
    const int art = e->GleisBildNr;
    // Signal mode, loco displays and the crossing kinds get the short "Max Magnetartikel" message;
    // every other element gets the "Max Magnetart Nr" one.
    const bool kurzeMeldung = signal_ != KeinSignal || e->istLokAnzeige() || bahnuebergangArt(art);
    if (n > anzahl) {
        n = anzahl;
        dialogs_.information(kurzeMeldung ? QStringLiteral("Max Magnetartikel %1 !").arg(anzahl)
                                          : QStringLiteral("Max Magnetart Nr = %1 !").arg(anzahl));
    }
    zustand_.magnet = QString::number(n);
    // Hint and signal mode are copied into the lambda, so it uses the values of this call.
    const QString hint = magnetName_;
    const int signal = signal_;
    aendern(QStringLiteral("MagnetArtikelnummer ändern"), [this, n, hint, signal](TGleisBildElement& el) {
        if (signal != KeinSignal) {
            (signal == LinkesSignal ? el.MagnetArtNr0 : el.MagnetArtNr1) = n;
            el.Hint = hint;
            return;
        }
        el.MagnetArtNr = n;
        if (TGleisBildElement* p = partner(el)) {
            // The other half takes the next address and the same direction.
            p->MagnetArtNr = n == 0 ? 0 : n + 1;
            p->StellungDrehen = el.StellungDrehen;
        } else if (!bahnuebergangArt(el.GleisBildNr)) {
            el.Hint = hint;
        }
    });
    // Shown only for the first half of a two-track crossing whose partner exists, and only when an
    // address was set; it reports n + 1, the partner's address.
    if (signal_ == KeinSignal && (art == 49 || art == 51) && partner(*Element()) != nullptr && n != 0) {
        dialogs_.information(
            (art == 49 ? QStringLiteral("Das Untere Element von Bahnübergang hat die MagnetartikelNr ")
                       : QStringLiteral("Das Rechte Element von Bahnübergang hat die MagnetartikelNr "))
            + QString::number(n + 1) + QStringLiteral("\rDiese kann nicht geändert werden !\r")
            + QStringLiteral("Als Folgekontakt in den Fahrstrassen auch diese Magnetartikel Nr verwenden !  "));
    }
    // Set through the caller's reference on every accepted change, even when the number stayed the
    // same.
    magnetGeaendert_ = true;
    Q_EMIT changed();
}

void TElementEinstellungen::RichtungGeaendert(bool an)
{
    zustand_.richtung = an;
    // Reset before the change so the toggle does not join an earlier edit, and again after it so
    // the next edit does not join the toggle.
    offenerBefehl_ = nullptr; // a click is a command of its own
    const int signal = signal_;
    aendern(QStringLiteral("Richtung tauschen"), [this, an, signal](TGleisBildElement& el) {
        if (signal != KeinSignal) {
            (signal == LinkesSignal ? el.StellungDrehen0 : el.StellungDrehen1) = an;
            return;
        }
        el.StellungDrehen = an;
        if (TGleisBildElement* p = partner(el)) {
            p->StellungDrehen = an;
        }
    });
    offenerBefehl_ = nullptr;
    Q_EMIT changed();
}

void TElementEinstellungen::ProgrammWahlOeffnen()
{
    if (!zustand_.programmSichtbar) {
        return;
    }
    zustand_.programmWahl = true;
    // Without a name source the list is empty.
    zustand_.programmNamen = programmNamen_ ? programmNamen_() : QStringList();
    zustand_.programmWahlFarbe = settings_.PanelColor;
    Q_EMIT changed();
}

void TElementEinstellungen::ProgrammGewaehlt(const QString& name)
{
    zustand_.programmWahl = false;
    // An empty name closes the list and keeps the program chosen so far.
    if (!name.isEmpty()) {
        zustand_.programm = name;
    }
    Q_EMIT changed();
}

void TElementEinstellungen::ProgrammOk(const QString& name)
{
    offenerBefehl_ = nullptr;
    aendern(QStringLiteral("Ablaufsteuerung zuweisen"), [name](TGleisBildElement& el) {
        el.AblaufsteuerungName = name;
        el.Hint = name;
    });
    Schliessen();
}

void TElementEinstellungen::ListeOk()
{
    // The magnet field goes through the same path as typing, so the limit check and the crossing
    // partner apply here too.
    MagnetArtNrGeaendert(zustand_.magnet);
    bild_.GleisplanGeaendert = true;
    Schliessen();
}

// A jump mark goes with its other end, a crossing half with its partner; one command.
void TElementEinstellungen::Loeschen()
{
    TGleisBildElement* e = Element();
    if (e == nullptr || !zustand_.loeschenSichtbar) {
        return; // exit-signal mode has no delete
    }
    if (dialogs_.yesNo(QStringLiteral("Element ") + e->Name + QStringLiteral(" Loesschen ?"))) {
        std::vector<ElementAbbild> weg{AbbildVon(bild_, *e)};
        // A jump-mark counterpart is looked for first, and a crossing partner only when there is
        // none, so at most two elements go into the one command.
        if (TGleisBildElement* andere = bild_.SprungmarkeGegenstueck(e)) {
            weg.push_back(AbbildVon(bild_, *andere));
        } else if (TGleisBildElement* haelfte = bild_.BahnuebergangPartner(e)) {
            weg.push_back(AbbildVon(bild_, *haelfte));
        }
        undo_.push(new ElementeLoeschenBefehl(bild_, QStringLiteral("Element löschen"), std::move(weg)));
        bild_.GleisplanGeaendert = true;
    }
    // The panel closes whether or not the user confirmed.
    Schliessen();
}
