/*
 * Turns the track-plan editor's mouse, key and panel events into state changes and undo commands
 * on TGleisBild. Opening waits: EditorStarten saves stations and routes, sends power-off and
 * schedules oeffnen two seconds later. EditorBeenden asks to save, sends power-on when the central
 * unit is connected, rebuilds the contact and accessory tables and clears the undo stack. The mode
 * set through fenster_ decides what a click does: open a settings panel, start a drag, pick a
 * palette kind, or paint a contact number, accessory number or colour. Edits go onto undo_ as
 * commands. A contact stroke over several elements becomes one command kept in strich_, and a drag
 * becomes one command pushed in MausLos.
 */
#include "diagram/GleisbildEditor.h"

#include "core/Dialogs.h"
#include "core/MessageBus.h"
#include "core/Scheduler.h"
#include "diagram/ElementArten.h"
#include "diagram/GleisBild.h"
#include "diagram/GleisbildBefehle.h"
#include "diagram/GleisbildZeichner.h"
#include "settings/ProjectSettings.h"

#include <QFont>
#include <QFontMetrics>

namespace {
// The tag lets the destructor cancel a pending open.
const QString kOeffnenTag = QStringLiteral("TGleisbildEditor.oeffnen");
// Selectors for wertSetzen's wertArt: contact number, accessory number, colour.
constexpr int KontaktWert = 0;
constexpr int MagnetWert = 1;
constexpr int FarbeWert = 2;

// Kinds 49..52 are the crossing halves: kind 80 inserts 49 and 50 one above the other, kind 81
// inserts 51 and 52 side by side.
bool istBahnuebergangHaelfte(int kind)
{
    return kind >= 49 && kind <= 52;
}
} // namespace

TGleisbildEditor::TGleisbildEditor(MessageBus& bus, Scheduler& scheduler, Dialogs& dialogs, ProjectSettings& settings,
                                   TGleisBild& bild, GleisbildFenster& fenster, EditorUmgebung& umgebung)
    : bus_(bus),
      scheduler_(scheduler),
      dialogs_(dialogs),
      settings_(settings),
      bild_(bild),
      fenster_(fenster),
      umgebung_(umgebung),
      einstellungen_(dialogs, settings, bild, undo_, GewaehlterMagnetArtName, MagnetArtNrGeaendert,
                     [&umgebung] { return umgebung.ProgrammNamen(); }),
      lokAnzeige_(dialogs, bild, undo_),
      textBox_(dialogs, bild, undo_),
      schalterBox_(dialogs, settings, bild, undo_)
{
    // Every push, undo and redo moves the stack index, so the view refreshes after each one.
    connect(&undo_, &QUndoStack::indexChanged, this, &TGleisbildEditor::changed);
    connect(&einstellungen_, &TElementEinstellungen::changed, this, &TGleisbildEditor::changed);
    connect(&lokAnzeige_, &TLokAnzeigeSettings::changed, this, &TGleisbildEditor::changed);
    connect(&textBox_, &TTextAendern::changed, this, &TGleisbildEditor::changed);
    connect(&schalterBox_, &TSchalterEinstellung::changed, this, &TGleisbildEditor::changed);
    // Commands name elements of the plan they were made on; a plan read anew is another one.
    connect(&bild_, &TGleisBild::planGeleert, &undo_, &QUndoStack::clear);
}

TGleisbildEditor::~TGleisbildEditor()
{
    // Without this, the scheduled oeffnen could run after the editor is gone.
    scheduler_.cancel(kOeffnenTag);
}

// ---- opening --------------------------------------------------------------------------------------

// The files are written and power goes off first; the editor opens once the drivers had time to
// switch it off. A second request while it waits does nothing.
void TGleisbildEditor::EditorStarten()
{
    if (oeffnet_) {
        return;
    }
    // When already open, the only effect is switching a new project into insert mode.
    if (Offen()) {
        if (NeuesProjektAngelegt && Modus() != BildModus::Einfuegen) {
            SubModusUmschalten(SubModus::Einfuegen);
        }
        return;
    }
    umgebung_.StationenUndFahrstrassenSpeichern();
    bus_.broadcast(Msg::WM_POWEROFF_SENDEN, 0, 0);
    oeffnet_ = true;
    // oeffnet_ stays true until oeffnen runs, and blocks a second request in the meantime.
    scheduler_.after(2000, kOeffnenTag, [this] { oeffnen(); });
    Q_EMIT changed();
}

void TGleisbildEditor::oeffnen()
{
    oeffnet_ = false;
    fenster_.ModusSetzen(BildModus::Editor);
    umgebung_.StatusModus(QStringLiteral("Modus : Gleisbildentwerfen"));
    umgebung_.ZugVerfolgungVerbergen();
    GewaehlteKontaktNr = 0;
    GewaehlteGleisFarbe = 0;
    umgebung_.EditorSteuerung(true);
    umgebung_.ZugPanelsVerbergen();
    ElementAuswahl = 0;
    // The grid display is remembered and forced on; EditorBeenden puts the remembered value back.
    RasterVorEditor = settings_.RasterAnzeigen;
    settings_.RasterAnzeigen = true;
    Q_EMIT bild_.allesNeuZeichnen();
    umgebung_.HaltestellenBaumFuellen();
    if (NeuesProjektAngelegt) {
        SubModusUmschalten(SubModus::Einfuegen);
    }
    Q_EMIT changed();
}

// ---- sub-modes ------------------------------------------------------------------------------------

void TGleisbildEditor::subModusBeenden()
{
    // Undoes what SubModusUmschalten switched on for the current mode. In a mode without a
    // sub-mode it returns before changing the status or redrawing.
    switch (Modus()) {
    case BildModus::Einfuegen:
        ElementAuswahl = 0;
        vorschau_.reset();
        break;
    case BildModus::Verschieben:
        // Ends a running drag; MausLos pushes its move command.
        MausLos();
        break;
    case BildModus::KontaktNummern:
        MausLos();
        GewaehlteKontaktNr = 0;
        bild_.GleisKontaktNrAnzeigen = false;
        break;
    case BildModus::MagnetArtNummern:
        bild_.MagnetArtNrAnzeigen = false;
        break;
    case BildModus::GleisFarbe:
        FarbPanelOffen = false;
        break;
    default:
        return;
    }
    fenster_.ModusSetzen(BildModus::Editor);
    umgebung_.StatusModus(QStringLiteral("Modus : Gleisbildentwerfen"));
    Q_EMIT bild_.allesNeuZeichnen();
}

// A key pressed in its own sub-mode returns to mode 2; in another it switches straight over.
void TGleisbildEditor::SubModusUmschalten(SubModus modus)
{
    if (!Offen()) {
        return;
    }
    SprungmarkeInfoPos.reset();
    const BildModus vorher = Modus();
    subModusBeenden();
    // Assumes each SubModus has the same number as the BildModus of the same name.
    const auto neu = static_cast<BildModus>(static_cast<int>(modus));
    // Pressing the current sub-mode's key again stops here: subModusBeenden has already returned
    // to the editor mode.
    if (vorher != neu) {
        QString text;
        switch (modus) {
        case SubModus::Einfuegen:
            text = QStringLiteral("Modus : GleisbildElement einfügen");
            break;
        case SubModus::Verschieben:
            text = QStringLiteral("Modus : GleisbildElement verschieben");
            break;
        case SubModus::KontaktNummern:
            bild_.GleisKontaktNrAnzeigen = true;
            text = QStringLiteral("Modus : GleisbildElement Kontaktnr aendern");
            break;
        case SubModus::MagnetArtNummern:
            bild_.MagnetArtNrAnzeigen = true;
            text = QStringLiteral("Modus : GleisbildElement Magnetartnr aendern");
            break;
        case SubModus::GleisFarbe:
            FarbPanelOffen = true;
            text = QStringLiteral("Modus : GleisbildElement Farbe ändern");
            break;
        }
        fenster_.ModusSetzen(neu);
        umgebung_.StatusModus(text);
        Q_EMIT bild_.allesNeuZeichnen();
    }
    Q_EMIT changed();
}

// ---- inserting ------------------------------------------------------------------------------------

void TGleisbildEditor::PaletteWaehlen(int kind)
{
    // The palette only takes effect in insert mode.
    if (Modus() == BildModus::Einfuegen) {
        ElementAuswahl = kind;
        Q_EMIT changed();
    }
}

bool TGleisbildEditor::zelleFrei(int x, int y) const
{
    return ZelleImRaster(x, y) && bild_.Zelle(x, y) == nullptr;
}

int TGleisbildEditor::FreieSprungmarke() const
{
    // A number counts as free only when neither end 1 nor end 2 exists. The result is 0 when all
    // SprungmarkenAnzahl numbers are in use.
    for (int n = 1; n <= SprungmarkenAnzahl; ++n) {
        if (bild_.Sprungmarke(n, 1) == nullptr && bild_.Sprungmarke(n, 2) == nullptr) {
            return n;
        }
    }
    return 0;
}

// The panels a background click closes: the settings panels and boxes, the loco-display choice
// and the colour panel.
bool TGleisbildEditor::PanelsSchliessen()
{
    // The extra panel check is optional and is called only when it is set.
    const bool weitere = weiterePanels_ && weiterePanels_();
    // Taken before closing, so the result tells whether anything was open. Every panel is closed
    // either way.
    const bool offen = weitere || LokAnzeigeAuswahlOffen || FarbPanelOffen || einstellungen_.zustand().offen
                       || lokAnzeige_.zustand().offen || textBox_.zustand().offen || schalterBox_.zustand().offen;
    einstellungen_.Schliessen();
    lokAnzeige_.Schliessen();
    textBox_.Schliessen();
    schalterBox_.Schliessen();
    LokAnzeigeAuswahlOffen = false;
    FarbPanelOffen = false;
    return offen;
}

void TGleisbildEditor::HintergrundKlick(QPoint pixel)
{
    if (!Offen()) {
        return;
    }
    // A click that closes panels does nothing else.
    if (PanelsSchliessen()) {
        Q_EMIT changed();
        return;
    }
    const BildModus modus = Modus();
    if (modus == BildModus::Editor || modus == BildModus::Einfuegen || modus == BildModus::GleisFarbe) {
        ElementEinfuegen(pixel);
    }
}

void TGleisbildEditor::ElementEinfuegen(QPoint pixel)
{
    const BildModus modus = Modus();
    if (modus != BildModus::Editor && modus != BildModus::Einfuegen && modus != BildModus::GleisFarbe) {
        return;
    }
    // Uses the cell pitch, grid line included. ZellenPixel(1, 1) is (9, 31), so pixel x 29 gives
    // (29 - 9 + 21) / 21 = 1, and x 30 gives 42 / 21 = column 2.
    const std::optional<QPoint> zelle = ZelleMitRaster(pixel);
    const int kind = ElementAuswahl;
    if (kind == 80 || kind == 81) {
        vorschau_.reset();
        Q_EMIT bild_.allesNeuZeichnen(); // the preview frame goes
    }
    // Free-standing kinds are placed by pixel, also outside the grid.
    if (kind >= TextFeld && kind <= SoundTaste) {
        freiesElementEinfuegen(pixel);
    } else if (!zelle) {
        // outside the grid: nothing to insert
    } else if (kind == 0 && modus == BildModus::Editor) {
        // Kind 0 in the plain editor mode opens the loco-display menu and remembers the cell for
        // LokAnzeigeEinfuegen.
        lokAnzeigeZelle_ = zelle;
        Q_EMIT lokAnzeigeMenue(pixel);
    } else if (kind == SprungmarkeArt) {
        sprungmarkeEinfuegen(*zelle);
    } else if (kind == 80 || kind == 81) {
        bahnuebergangEinfuegen(kind, *zelle);
    } else if (kind >= 1 && kind <= 89) {
        einfuegenImRaster(kind, *zelle);
    }
    if (kind != 0) {
        bild_.GleisplanGeaendert = true; // also when nothing could be inserted
    }
    Q_EMIT changed();
}

void TGleisbildEditor::einfuegenImRaster(int kind, QPoint zelle)
{
    // zelleFrei also refuses cells outside 1..70 by 1..40.
    if (!zelleFrei(zelle.x(), zelle.y())) {
        return; // the factory refuses an occupied cell without a message
    }
    ElementAbbild a;
    a.daten.GleisBildNr = kind;
    a.daten.PosX = zelle.x();
    a.daten.PosY = zelle.y();
    a.daten.HaltestelleNr = 0;
    // push runs redo, which makes the element.
    undo_.push(new ElementeEinfuegenBefehl(bild_, QStringLiteral("Element einfügen"), {a}));
}

void TGleisbildEditor::sprungmarkeEinfuegen(QPoint zelle)
{
    const int n = FreieSprungmarke();
    const int c = zelle.x();
    const int r = zelle.y();
    if (n == 0) {
        dialogs_.information(QStringLiteral("Max von 8 Sprungmarken erreicht ! "));
        return;
    }
    // The checks run in this order: a free number, then the cell to the right, then the clicked
    // cell itself, which fails silently. A click in column 70 fails here, because column 71 is
    // outside the grid.
    if (!zelleFrei(c + 1, r)) {
        dialogs_.information(QStringLiteral("Für eine Sprungmarke brauchen wir 2 Pos nebeneinander.! "));
        return;
    }
    if (!zelleFrei(c, r)) {
        return;
    }
    std::vector<ElementAbbild> paar;
    for (int ende = 1; ende <= 2; ++ende) {
        ElementAbbild a;
        a.daten.GleisBildNr = SprungmarkeArt;
        a.daten.PosX = c + ende - 1;
        a.daten.PosY = r;
        // MagnetArtNr0 holds the mark's number and MagnetArtNr1 its end, 1 at (c, r) and 2 at (c +
        // 1, r).
        a.daten.MagnetArtNr0 = n;
        a.daten.MagnetArtNr1 = ende;
        // Named by the factory, as every later reading of the plan names it: routes keep element
        // names, so a jump mark must not be renamed by a restart.
        a.hint = QStringLiteral("Sprungmarke %1 (%2)").arg(n).arg(ende);
        paar.push_back(a);
    }
    undo_.push(new ElementeEinfuegenBefehl(bild_, QStringLiteral("Sprungmarke einfügen"), std::move(paar)));
    // The info box goes 20 + 25 = 45 pixels right of the second cell's top-left pixel.
    SprungmarkeInfoPos = ZellenPixel(c + 1, r) + QPoint(ElementGroesse + 25, 0);
}

// Both messages may come one after the other; the choice is cleared either way.
void TGleisbildEditor::bahnuebergangEinfuegen(int kind, QPoint zelle)
{
    // Kind 80 needs the cell below as well, kind 81 the cell to the right.
    const QPoint zweite = kind == 80 ? zelle + QPoint(0, 1) : zelle + QPoint(1, 0);
    const QString nicht = QStringLiteral("2-Gleisiger Bahnübergang kann nicht erstellt werden. ! ");
    bool frei = true;
    if (!zelleFrei(zelle.x(), zelle.y())) {
        dialogs_.information(nicht);
        frei = false;
    }
    if (!zelleFrei(zweite.x(), zweite.y())) {
        dialogs_.information(nicht + u'\r'
                             + (kind == 80 ? QStringLiteral(" Das Feld drunter muß auch leer sein  ")
                                           : QStringLiteral(" Das Feld Rechts muß auch leer sein  ")));
        frei = false;
    }
    if (frei) {
        const int erste = kind == 80 ? 49 : 51;
        std::vector<ElementAbbild> paar(2);
        for (int i = 0; i < 2; ++i) {
            paar[i].daten.GleisBildNr = erste + i;
            paar[i].daten.PosX = (i == 0 ? zelle : zweite).x();
            paar[i].daten.PosY = (i == 0 ? zelle : zweite).y();
            paar[i].daten.HaltestelleNr = 0;
        }
        undo_.push(new ElementeEinfuegenBefehl(bild_, QStringLiteral("Bahnübergang einfügen"), std::move(paar)));
    }
    // The palette choice is cleared whether or not the crossing was inserted.
    ElementAuswahl = 0;
}

void TGleisbildEditor::freiesElementEinfuegen(QPoint pixel)
{
    const int kind = ElementAuswahl;
    // Cleared before the dialog, so a cancelled text box also drops the choice.
    ElementAuswahl = 0;
    FreiesAbbild a;
    a.pos = pixel;
    if (kind == TextFeld) {
        const QString vorgabe = QStringLiteral("Neues Tekstfeld");
        const std::optional<QString> text =
            dialogs_.textInput(QStringLiteral("Texteingabe"), QStringLiteral("Bitte einen Text eingeben"), vorgabe);
        if (!text) {
            return;
        }
        // The default text is refused; the user must type another.
        if (*text == vorgabe) {
            dialogs_.information(QStringLiteral("Bitte erst den namen ändern !"));
            return;
        }
        a.art = FreiesAbbild::Art::Text;
        a.text = *text;
        // Width is the text's width in the default font plus 20 pixels.
        a.breite = QFontMetrics(QFont()).horizontalAdvance(*text) + 20;
    } else if (kind == Taster || kind == AnAusSchalter) {
        a.art = FreiesAbbild::Art::Schalter;
        a.tasterSchalter = kind;
    } else {
        a.art = FreiesAbbild::Art::Sound;
    }
    undo_.push(new FreiesEinfuegenBefehl(bild_, a));
}

QString TGleisbildEditor::LokAnzeigeMenueText() const
{
    return lokAnzeigeZelle_
               ? QStringLiteral("Lokanzeiger einfugen Pos :%1/%2").arg(lokAnzeigeZelle_->x()).arg(lokAnzeigeZelle_->y())
               : QString();
}

void TGleisbildEditor::LokAnzeigeAuswahlZeigen()
{
    if (lokAnzeigeZelle_) {
        LokAnzeigeAuswahlOffen = true;
        Q_EMIT changed();
    }
}

QString TGleisbildEditor::LokAnzeigeAuswahlText() const
{
    return lokAnzeigeZelle_
               ? QStringLiteral("LoK Anzeiger an Pos : %1/%2").arg(lokAnzeigeZelle_->x()).arg(lokAnzeigeZelle_->y())
               : QString();
}

void TGleisbildEditor::LokAnzeigeEinfuegen(int variante)
{
    LokAnzeigeAuswahlOffen = false;
    if (!lokAnzeigeZelle_ || variante < 0 || variante > 3) {
        Q_EMIT changed();
        return;
    }
    const QPoint zelle = *lokAnzeigeZelle_;
    // The remembered cell is used once, whether or not the insertion works.
    lokAnzeigeZelle_.reset();
    // Variant 0 needs 4 free cells in the row starting at the cell, the other variants 6. Example:
    // variant 1 at column 66 needs columns 66..71, and 71 is outside the grid, so it is refused.
    const int zellen = variante == 0 ? 4 : 6;
    bool frei = true;
    for (int i = 0; i < zellen; ++i) {
        frei = frei && zelleFrei(zelle.x() + i, zelle.y());
    }
    if (!frei) {
        dialogs_.confirmation(QStringLiteral("Einfugen nicht möglich!!"));
        Q_EMIT changed();
        return;
    }
    ElementAbbild a;
    a.daten.GleisBildNr = LokAnzeigeArt + variante;
    a.daten.PosX = zelle.x();
    a.daten.PosY = zelle.y();
    a.daten.HaltestelleNr = KeineHaltestelle;
    undo_.push(new ElementeEinfuegenBefehl(bild_, QStringLiteral("Lokanzeiger einfügen"), {a}));
    Q_EMIT changed();
}

// The preview's cell changes only when the mouse enters another cell; only then is it redrawn.
void TGleisbildEditor::MausSchwebt(QPoint pixel)
{
    std::optional<QPoint> zelle;
    // Outside insert mode with a crossing kind, zelle stays empty, which clears any preview.
    if (Modus() == BildModus::Einfuegen && (ElementAuswahl == 80 || ElementAuswahl == 81)) {
        zelle = ZelleMitRaster(pixel);
    }
    if (zelle != vorschau_) {
        vorschau_ = zelle;
        Q_EMIT bild_.allesNeuZeichnen();
    }
}

bool TGleisbildEditor::VorschauBelegt() const
{
    if (!vorschau_) {
        return false;
    }
    // The second cell lies below for kind 80 and to the right otherwise, as in
    // bahnuebergangEinfuegen.
    const QPoint zweite = *vorschau_ + (ElementAuswahl == 80 ? QPoint(0, 1) : QPoint(1, 0));
    return !zelleFrei(vorschau_->x(), vorschau_->y()) || !zelleFrei(zweite.x(), zweite.y());
}

// ---- clicks on elements -----------------------------------------------------------------------------

void TGleisbildEditor::SignalKlick(TGleisBildElement& anzeige, bool links)
{
    if (Modus() == BildModus::Editor) {
        PanelsSchliessen();
        einstellungen_.SignalOeffnen(anzeige, links, FensterGroesse.width());
    }
}

void TGleisbildEditor::ElementKlick(TGleisBildElement& e)
{
    switch (Modus()) {
    case BildModus::Editor:
        // Opening one panel hides the others.
        PanelsSchliessen();
        if (e.istLokAnzeige()) {
            lokAnzeige_.Oeffnen(e, FensterGroesse);
        } else {
            einstellungen_.Oeffnen(e, FensterGroesse.width());
        }
        break;
    case BildModus::Verschieben:
        // Crossing halves cannot be dragged, so the pair never comes apart.
        if (istBahnuebergangHaelfte(e.GleisBildNr)) {
            dialogs_.information(QStringLiteral("Ein 2-Gleisiger Bahnübergang kann nicht verschoben werden."));
            return;
        }
        VerschiebenAktiv = true;
        // The drag is remembered by name and start cell. The grip offset is cleared here and set
        // on the first mouse move.
        ziehName_ = e.Name;
        ziehStart_ = QPoint(e.PosX, e.PosY);
        griff_.reset();
        break;
    case BildModus::Einfuegen:
        // A loco display is inserted from the context menu: picking one up chooses nothing.
        if (e.istLokAnzeige()) {
            // Picking an element chooses its kind; crossing halves map back to the pair kinds 80
            // and 81.
            ElementAuswahl = 0;
        } else if (e.GleisBildNr == 49 || e.GleisBildNr == 50) {
            ElementAuswahl = 80;
        } else if (e.GleisBildNr == 51 || e.GleisBildNr == 52) {
            ElementAuswahl = 81;
        } else {
            ElementAuswahl = e.GleisBildNr;
        }
        break;
    case BildModus::KontaktNummern:
        KontaktMalen = true;
        // A click starts a new stroke, so wertSetzen pushes a fresh command.
        strich_ = nullptr;
        wertSetzen(e, KontaktWert, true);
        break;
    case BildModus::MagnetArtNummern:
        wertSetzen(e, MagnetWert, true);
        break;
    case BildModus::GleisFarbe:
        wertSetzen(e, FarbeWert, true);
        break;
    default:
        return;
    }
    Q_EMIT changed();
}

void TGleisbildEditor::wertSetzen(TGleisBildElement& e, int wertArt, bool neuerStrich)
{
    // The old and new hints both start as the element's hint; only an accessory change on central
    // types 5..8 replaces the new one.
    ElementWertBefehl::Aenderung a{e.Name, QPoint(e.PosX, e.PosY), 0, 0, e.Hint, e.Hint};
    ElementWertBefehl::Wert wert = ElementWertBefehl::Wert::GleisFarbe;
    if (wertArt == KontaktWert) {
        // 0 is allowed and clears the contact; any other number must lie in 1..512.
        if (GewaehlteKontaktNr != 0 && !TGleisKontaktListe::KontaktGueltig(GewaehlteKontaktNr)) {
            return;
        }
        wert = ElementWertBefehl::Wert::GleisKontaktNr;
        a.alt = e.GleisKontaktNr;
        a.neu = GewaehlteKontaktNr;
    } else if (wertArt == MagnetWert) {
        wert = ElementWertBefehl::Wert::MagnetArtNr;
        a.alt = e.MagnetArtNr;
        a.neu = GewaehlteMagnetArtNr;
        if (settings_.ZentraleTyp >= 5 && settings_.ZentraleTyp <= 8) {
            a.neuHint = GewaehlterMagnetArtName;
        }
    } else {
        a.alt = e.GleisFarbeAktuel;
        a.neu = GewaehlteGleisFarbe;
    }
    // A change with no effect makes no command and does not start a stroke.
    if (a.alt == a.neu && a.altHint == a.neuHint) {
        return;
    }
    // Continuing a stroke writes the value directly, as ElementWertBefehl::setzen would, and
    // appends the change without a push, because push would run redo again. An element the stroke
    // already holds is skipped.
    if (wertArt == KontaktWert && !neuerStrich && strich_ != nullptr) {
        if (strich_->enthaelt(e.Name)) {
            return;
        }
        e.GleisKontaktNr = a.neu;
        bild_.KontaktListenNeuAufbauen = true;
        bild_.GleisplanGeaendert = true;
        e.geaendert();
        strich_->anfuegen(a);
        return;
    }
    auto* befehl = new ElementWertBefehl(bild_, wert, {a});
    undo_.push(befehl);
    if (wertArt == KontaktWert) {
        // Only contact strokes keep the command, for MausUeber to extend it.
        strich_ = befehl;
    }
}

void TGleisbildEditor::MausUeber(TGleisBildElement& e)
{
    if (KontaktMalen && GewaehlteKontaktNr != 0) {
        // Paints only while the button is held after an ElementKlick and a number is chosen. If
        // the first element changed nothing, strich_ is still null and the next element starts the
        // command.
        wertSetzen(e, KontaktWert, strich_ == nullptr);
    }
}

void TGleisbildEditor::MausBewegt(TGleisBildElement* element, QPoint pixel)
{
    if (Modus() == BildModus::KontaktNummern && element != nullptr) {
        MausUeber(*element);
    } else if (VerschiebenAktiv && frei_) {
        // The free element's top-left follows the mouse, kept at the grip offset set in
        // FreiesElementKlick.
        const QPoint ziel = pixel - *griff_;
        if (ziel != freiJetzt_ && FreiesElementVerschieben(bild_, *frei_, freiJetzt_, ziel)) {
            freiJetzt_ = ziel;
            bild_.GleisplanGeaendert = true;
        }
    } else if (VerschiebenAktiv) {
        if (!griff_) {
            // Set on the first move: the mouse's offset from the start cell's top-left pixel.
            griff_ = pixel - ZellenPixel(ziehStart_.x(), ziehStart_.y());
        }
        ZiehenNach(pixel - *griff_);
    }
}

// The dragged element follows to the cell that holds its top-left pixel + (5, 5).
void TGleisbildEditor::ZiehenNach(QPoint linksOben)
{
    if (!VerschiebenAktiv) {
        return;
    }
    TGleisBildElement* e = nullptr;
    for (const auto& g : bild_.Elemente()) {
        // Keeps the last element with the dragged name.
        e = g->Name == ziehName_ ? g.get() : e;
    }
    // The 5-pixel shift snaps early. A top-left x of 25 gives 30, which ZelleMitRaster puts in
    // column 2, whose left edge is at 30.
    const std::optional<QPoint> ziel = ZelleMitRaster(linksOben + QPoint(5, 5));
    if (e == nullptr || !ziel || *ziel == QPoint(e->PosX, e->PosY)) {
        return;
    }
    // A refused move puts the element back at the start and ends the drag; MausLos then sees no
    // drag and pushes nothing.
    if (!bild_.MoveElement(e, ziel->x(), ziel->y())) {
        dialogs_.information(QStringLiteral("An dieser Stelle befindet sich schon ein Gleiselement !"));
        bild_.MoveElement(e, ziehStart_.x(), ziehStart_.y());
        VerschiebenAktiv = false;
        Q_EMIT changed();
        return;
    }
    bild_.GleisplanGeaendert = true;
}

// The end of a drag or a stroke: a move becomes one command from its start cell to where it ended.
void TGleisbildEditor::MausLos()
{
    // Releasing the mouse ends a contact stroke.
    KontaktMalen = false;
    strich_ = nullptr;
    if (!VerschiebenAktiv) {
        return;
    }
    VerschiebenAktiv = false;
    if (frei_) {
        // The element already stands at its end point. push runs redo, which finds nothing at the
        // start point and so leaves it there.
        if (freiJetzt_ != freiStart_) {
            undo_.push(new FreiesVerschiebenBefehl(bild_, *frei_, freiStart_, freiJetzt_));
        }
        frei_.reset();
        Q_EMIT changed();
        return;
    }
    // Likewise for grid elements: the command's redo looks at the start cell and finds nothing, so
    // the move is not repeated.
    for (const auto& g : bild_.Elemente()) {
        if (g->Name == ziehName_ && QPoint(g->PosX, g->PosY) != ziehStart_) {
            undo_.push(new ElementVerschiebenBefehl(bild_, ziehName_, ziehStart_, QPoint(g->PosX, g->PosY)));
            break;
        }
    }
    Q_EMIT changed();
}

// ---- free-standing elements and the turntable ------------------------------------------------------

void TGleisbildEditor::FreiesElementKlick(const Treffer& t, QPoint pixel)
{
    FreiesAbbild a;
    switch (t.art) {
    case Treffer::Art::Text:
        // The aggregate order is kind, pos, name, text, width, switch kind. Text fields get no
        // name.
        a = {FreiesAbbild::Art::Text, QPoint(t.text->Left, t.text->Top), {}, t.text->Text, t.text->Width, 0};
        break;
    case Treffer::Art::Schalter:
        a = {FreiesAbbild::Art::Schalter, QPoint(t.schalter->Left, t.schalter->Top), t.schalter->Name, {}, 0,
             t.schalter->TasterSchalter};
        break;
    case Treffer::Art::SoundSchalter:
        a = {FreiesAbbild::Art::Sound, QPoint(t.sound->Left, t.sound->Top), t.sound->Name, {}, 0, 0};
        break;
    case Treffer::Art::Drehscheibe: {
        const TDrehscheibeElement& d = bild_.Drehscheibe();
        a = {FreiesAbbild::Art::Drehscheibe, QPoint(d.Left, d.Top), d.Name, {}, 0, 0};
        // A click on the turntable's delete button, placed relative to its top-left, asks the
        // question instead of selecting the turntable.
        if (Offen() && DrehscheibeLoeschTaste().translated(a.pos).contains(pixel)) {
            if (Modus() == BildModus::Editor) {
                PanelsSchliessen();
            }
            DrehscheibeLoeschenFrage = true;
            Q_EMIT changed();
            return;
        }
        break;
    }
    default:
        return;
    }
    if (Modus() == BildModus::Editor) {
        PanelsSchliessen();
        if (t.art == Treffer::Art::Text) {
            textBox_.Oeffnen(*t.text);
        } else if (t.art == Treffer::Art::Schalter) {
            schalterBox_.Oeffnen(*t.schalter);
        }
    } else if (Modus() == BildModus::Verschieben) {
        // A copy of the snapshot; griff_ keeps the click's offset from the element's top-left.
        frei_ = std::make_unique<FreiesAbbild>(a);
        freiStart_ = a.pos;
        freiJetzt_ = a.pos;
        griff_ = pixel - a.pos;
        VerschiebenAktiv = true;
    } else if (Modus() == BildModus::Einfuegen && a.art != FreiesAbbild::Art::Drehscheibe) {
        // Picking a free element chooses its kind again; a switch gives back its own taster or
        // on/off kind.
        ElementAuswahl = a.art == FreiesAbbild::Art::Text       ? TextFeld
                         : a.art == FreiesAbbild::Art::Schalter ? a.tasterSchalter
                                                                : SoundTaste;
    }
    Q_EMIT changed();
}

void TGleisbildEditor::DrehscheibeLoeschen(bool ok)
{
    DrehscheibeLoeschenFrage = false;
    // Only a placed turntable is deleted.
    if (ok && bild_.Drehscheibe().Platziert) {
        undo_.push(new DrehscheibeLoeschenBefehl(bild_));
    }
    Q_EMIT changed();
}

// The address is taken as a typed one would be: only inside the accessory table.
void TGleisbildEditor::MagnetArtikelAusListe(int adresse, const QString& name)
{
    // Accepts 0 up to MagnetArtikelAnzahl, both included.
    if (adresse < 0 || adresse > settings_.MagnetArtikelAnzahl) {
        dialogs_.information(QStringLiteral("Magnetartikel %1 liegt außerhalb der Magnetartikel-Anzahl %2.")
                                 .arg(adresse)
                                 .arg(settings_.MagnetArtikelAnzahl));
        return;
    }
    const int typ = settings_.ZentraleTyp;
    // Central type 5 gives CS1, 7 gives EC1, and every other type EC2.
    const QString vorne = typ == 5   ? QStringLiteral("CS1 : ")
                          : typ == 7 ? QStringLiteral("EC1 : ")
                                     : QStringLiteral("EC2 : ");
    GewaehlteMagnetArtNr = adresse;
    GewaehlterMagnetArtName = vorne + name;
    Q_EMIT changed();
}

void TGleisbildEditor::SprungmarkeInfoOk()
{
    SprungmarkeInfoPos.reset();
    settings_.RasterAnzeigen = true;
    Q_EMIT bild_.allesNeuZeichnen();
    Q_EMIT changed();
}

// ---- the choosers ---------------------------------------------------------------------------------

// A chooser's number: the up key reaches `anzahl`, the down key 0, and a typed number is taken
// only below `anzahl` (a refused one puts the field back to the number in effect).
void TGleisbildEditor::zahlSchritt(int& zahl, int schritt, int anzahl)
{
    // Example: with anzahl 512 and the number at 512, the up key gives 513 and nothing changes.
    const int neu = zahl + schritt;
    if (neu >= 0 && neu <= anzahl) {
        zahl = neu;
        Q_EMIT changed();
    }
}

bool TGleisbildEditor::zahlEingeben(int& zahl, int nr, int anzahl)
{
    // A typed number must be below anzahl: with 512, 511 is taken and 512 is refused. changed()
    // fires either way, so the field shows the number in effect.
    const bool genommen = nr >= 0 && nr < anzahl;
    if (genommen) {
        zahl = nr;
    }
    Q_EMIT changed();
    return genommen;
}

void TGleisbildEditor::KontaktNrHoch()
{
    zahlSchritt(GewaehlteKontaktNr, 1, settings_.GleiskontaktAnzahl);
}
void TGleisbildEditor::KontaktNrRunter()
{
    zahlSchritt(GewaehlteKontaktNr, -1, settings_.GleiskontaktAnzahl);
}
bool TGleisbildEditor::KontaktNrEingeben(int nr)
{
    return zahlEingeben(GewaehlteKontaktNr, nr, settings_.GleiskontaktAnzahl);
}
void TGleisbildEditor::MagnetArtNrHoch()
{
    zahlSchritt(GewaehlteMagnetArtNr, 1, settings_.MagnetArtikelAnzahl);
}
void TGleisbildEditor::MagnetArtNrRunter()
{
    zahlSchritt(GewaehlteMagnetArtNr, -1, settings_.MagnetArtikelAnzahl);
}
bool TGleisbildEditor::MagnetArtNrEingeben(int nr)
{
    return zahlEingeben(GewaehlteMagnetArtNr, nr, settings_.MagnetArtikelAnzahl);
}

// ---- saving and leaving ---------------------------------------------------------------------------

void TGleisbildEditor::GleisplanSpeichern()
{
    if (!Offen()) {
        return;
    }
    SprungmarkeInfoPos.reset();
    // The sub-mode ends first, so its number display and panels are gone before saving.
    subModusBeenden();
    // A refused save was reported; the plan stays marked changed.
    if (umgebung_.GleisplanDateiSpeichern()) {
        bild_.GleisplanGeaendert = false;
    }
    // The tables are rebuilt whether or not the save worked.
    bild_.MagnetArtikelListeFullen();
    bild_.RebuildContactLists();
    Q_EMIT bild_.allesNeuZeichnen();
    fenster_.ModusSetzen(BildModus::Editor);
    Q_EMIT changed();
}

void TGleisbildEditor::EditorBeenden()
{
    if (!Offen()) {
        return;
    }
    SprungmarkeInfoPos.reset();
    ElementAuswahl = 0;
    GewaehlteKontaktNr = 0;
    VerschiebenAktiv = false;
    KontaktMalen = false;
    strich_ = nullptr;
    lokAnzeigeZelle_.reset();
    PanelsSchliessen();
    frei_.reset();
    vorschau_.reset();
    LokAnzeigeAuswahlOffen = false;
    FarbPanelOffen = false;
    DrehscheibeLoeschenFrage = false;
    bild_.GleisKontaktNrAnzeigen = false;
    bild_.MagnetArtNrAnzeigen = false;
    umgebung_.StatusModus(QStringLiteral("Modus : Betrieb"));
    // The question is asked only when the plan changed. A no or a failed save keeps the flag set.
    if (bild_.GleisplanGeaendert && dialogs_.yesNo(QStringLiteral("Gleisplan wurde geändert, Speichern?"))
        && umgebung_.GleisplanDateiSpeichern()) {
        bild_.GleisplanGeaendert = false;
    }
    umgebung_.ZugPanelsZeigen();
    if (umgebung_.ZentraleVerbunden()) {
        // Power goes back on only when the central unit is connected, with its type as the message
        // parameter.
        bus_.broadcast(Msg::WM_POWERON_SENDEN, settings_.ZentraleTyp, 0);
    }
    settings_.RasterAnzeigen = RasterVorEditor;
    umgebung_.EditorSteuerung(false);
    fenster_.ModusSetzen(BildModus::Betrieb);
    // The tables are always rebuilt: an edit of any kind may have changed them.
    bild_.RebuildContactLists();
    bild_.MagnetArtikelListeFullen();
    SignalTastenAktualisieren(bild_);
    // Passes on whether contact lists had to be rebuilt, then clears that flag.
    umgebung_.NachGleisplanAenderung(bild_.KontaktListenNeuAufbauen);
    bild_.KontaktListenNeuAufbauen = false;
    MagnetArtNrGeaendert = false;
    // Edits of this editor session can no longer be undone once it is closed.
    undo_.clear();
    Q_EMIT bild_.allesNeuZeichnen();
    Q_EMIT changed();
}

TGleisbildEditor::Schliessen TGleisbildEditor::FensterSchliessen()
{
    if (!Offen()) {
        return Schliessen::Ja;
    }
    // No keeps the window open, and an unchanged plan closes at once. Declining to save gives
    // JaOhneGleisplan. A failed save still returns Ja, with the plan still marked changed.
    if (!dialogs_.yesNo(QStringLiteral("Bearbeitung Beenden ?"))) {
        return Schliessen::Nein;
    }
    if (!bild_.GleisplanGeaendert) {
        return Schliessen::Ja;
    }
    if (!dialogs_.yesNo(QStringLiteral("Gleisplan würde geändert. Speichern ?"))) {
        return Schliessen::JaOhneGleisplan;
    }
    if (umgebung_.GleisplanDateiSpeichern()) {
        bild_.GleisplanGeaendert = false;
    }
    return Schliessen::Ja;
}
