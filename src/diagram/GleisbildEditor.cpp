#include "diagram/GleisbildEditor.h"

#include "core/Dialogs.h"
#include "core/MessageBus.h"
#include "core/Scheduler.h"
#include "core/TextFields.h"
#include "diagram/ElementArten.h"
#include "diagram/GleisBild.h"
#include "diagram/GleisbildBefehle.h"
#include "diagram/GleisbildZeichner.h"
#include "settings/ProjectSettings.h"

#include <QFont>
#include <QFontMetrics>

namespace {
const QString kOeffnenTag = QStringLiteral("TGleisbildEditor.oeffnen");
constexpr int KontaktWert = 0;
constexpr int MagnetWert = 1;
constexpr int FarbeWert = 2;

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
      umgebung_(umgebung)
{
    connect(&undo_, &QUndoStack::indexChanged, this, &TGleisbildEditor::changed);
}

TGleisbildEditor::~TGleisbildEditor()
{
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
    if (Offen()) {
        if (NeuesProjektAngelegt && Modus() != BildModus::Einfuegen) {
            SubModusUmschalten(SubModus::Einfuegen);
        }
        return;
    }
    umgebung_.StationenUndFahrstrassenSpeichern();
    bus_.broadcast(Msg::WM_POWEROFF_SENDEN, 0, 0);
    oeffnet_ = true;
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
    switch (Modus()) {
    case BildModus::Einfuegen:
        ElementAuswahl = 0;
        break;
    case BildModus::Verschieben:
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
    SprungmarkeInfo.clear();
    const BildModus vorher = Modus();
    subModusBeenden();
    const auto neu = static_cast<BildModus>(static_cast<int>(modus));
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
    for (int n = 1; n <= SprungmarkenAnzahl; ++n) {
        if (bild_.Sprungmarke(n, 1) == nullptr && bild_.Sprungmarke(n, 2) == nullptr) {
            return n;
        }
    }
    return 0;
}

void TGleisbildEditor::ElementEinfuegen(QPoint pixel)
{
    const BildModus modus = Modus();
    if (modus != BildModus::Editor && modus != BildModus::Einfuegen && modus != BildModus::GleisFarbe) {
        return;
    }
    const std::optional<QPoint> zelle = ZelleMitRaster(pixel);
    const int kind = ElementAuswahl;
    if (kind == 80 || kind == 81) {
        Q_EMIT bild_.allesNeuZeichnen(); // the preview frame goes
    }
    if (kind >= TextFeld && kind <= SoundTaste) {
        freiesElementEinfuegen(pixel);
    } else if (!zelle) {
        // outside the grid: nothing to insert
    } else if (kind == 0 && modus == BildModus::Editor) {
        lokAnzeigeZelle_ = zelle;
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
    if (!zelleFrei(zelle.x(), zelle.y())) {
        return; // the factory refuses an occupied cell without a message
    }
    ElementAbbild a;
    a.daten.GleisBildNr = kind;
    a.daten.PosX = zelle.x();
    a.daten.PosY = zelle.y();
    a.daten.HaltestelleNr = 0;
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
        a.daten.MagnetArtNr0 = n;
        a.daten.MagnetArtNr1 = ende;
        a.name =
            QStringLiteral("Element_Sprun_") + ZeroPad3(SprungmarkeArt) + u'_' + ZeroPad4(c + ende - 1) + u'_' + ZeroPad4(r);
        a.hint = QStringLiteral("Sprungmarke %1 (%2)").arg(n).arg(ende);
        paar.push_back(a);
    }
    undo_.push(new ElementeEinfuegenBefehl(bild_, QStringLiteral("Sprungmarke einfügen"), std::move(paar)));
    const QPoint ende2 = ZellenPixel(c + 1, r);
    SprungmarkeInfo = QStringLiteral("%1,%2").arg(ende2.x() + ElementGroesse + 25).arg(ende2.y());
}

// Both messages may come one after the other; the choice is cleared either way.
void TGleisbildEditor::bahnuebergangEinfuegen(int kind, QPoint zelle)
{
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
    ElementAuswahl = 0;
}

void TGleisbildEditor::freiesElementEinfuegen(QPoint pixel)
{
    const int kind = ElementAuswahl;
    ElementAuswahl = 0;
    if (kind == TextFeld) {
        const QString vorgabe = QStringLiteral("Neues Tekstfeld");
        const std::optional<QString> text =
            dialogs_.textInput(QStringLiteral("Texteingabe"), QStringLiteral("Bitte einen Text eingeben"), vorgabe);
        if (!text) {
            return;
        }
        if (*text == vorgabe) {
            dialogs_.information(QStringLiteral("Bitte erst den namen ändern !"));
            return;
        }
        TTextElement* t = bild_.CreateTextElement();
        t->Left = pixel.x();
        t->Top = pixel.y();
        t->Text = *text;
        t->Width = QFontMetrics(QFont()).horizontalAdvance(*text) + 20;
    } else if (kind == Taster || kind == AnAusSchalter) {
        TSchalterElement* s = bild_.CreateSchalterElement();
        s->Left = pixel.x();
        s->Top = pixel.y();
        s->Caption = QStringLiteral("Test");
        s->SetTasterSchalter(kind);
    } else {
        TSoundSchalterElement* s = bild_.CreateSoundSchalterElement();
        s->Left = pixel.x();
        s->Top = pixel.y();
    }
    Q_EMIT bild_.allesNeuZeichnen();
}

QString TGleisbildEditor::LokAnzeigeMenueText() const
{
    return lokAnzeigeZelle_
               ? QStringLiteral("Lokanzeiger einfugen Pos :%1/%2").arg(lokAnzeigeZelle_->x()).arg(lokAnzeigeZelle_->y())
               : QString();
}

void TGleisbildEditor::LokAnzeigeEinfuegen(int variante)
{
    if (!lokAnzeigeZelle_ || variante < 0 || variante > 3) {
        return;
    }
    const QPoint zelle = *lokAnzeigeZelle_;
    lokAnzeigeZelle_.reset();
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

// ---- clicks on elements -----------------------------------------------------------------------------

void TGleisbildEditor::ElementKlick(TGleisBildElement& e)
{
    switch (Modus()) {
    case BildModus::Verschieben:
        if (istBahnuebergangHaelfte(e.GleisBildNr)) {
            dialogs_.information(QStringLiteral("Ein 2-Gleisiger Bahnübergang kann nicht verschoben werden."));
            return;
        }
        VerschiebenAktiv = true;
        ziehName_ = e.Name;
        ziehStart_ = QPoint(e.PosX, e.PosY);
        griff_.reset();
        break;
    case BildModus::Einfuegen:
        // A loco display is inserted from the context menu: picking one up chooses nothing.
        if (e.istLokAnzeige()) {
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
    ElementWertBefehl::Aenderung a{e.Name, QPoint(e.PosX, e.PosY), 0, 0, e.Hint, e.Hint};
    ElementWertBefehl::Wert wert = ElementWertBefehl::Wert::GleisFarbe;
    if (wertArt == KontaktWert) {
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
    if (a.alt == a.neu && a.altHint == a.neuHint) {
        return;
    }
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
        strich_ = befehl;
    }
}

void TGleisbildEditor::MausUeber(TGleisBildElement& e)
{
    if (KontaktMalen && GewaehlteKontaktNr != 0) {
        wertSetzen(e, KontaktWert, strich_ == nullptr);
    }
}

void TGleisbildEditor::MausBewegt(TGleisBildElement* element, QPoint pixel)
{
    if (Modus() == BildModus::KontaktNummern && element != nullptr) {
        MausUeber(*element);
    } else if (VerschiebenAktiv) {
        if (!griff_) {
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
        e = g->Name == ziehName_ ? g.get() : e;
    }
    const std::optional<QPoint> ziel = ZelleMitRaster(linksOben + QPoint(5, 5));
    if (e == nullptr || !ziel || *ziel == QPoint(e->PosX, e->PosY)) {
        return;
    }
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
    KontaktMalen = false;
    strich_ = nullptr;
    if (!VerschiebenAktiv) {
        return;
    }
    VerschiebenAktiv = false;
    for (const auto& g : bild_.Elemente()) {
        if (g->Name == ziehName_ && QPoint(g->PosX, g->PosY) != ziehStart_) {
            undo_.push(new ElementVerschiebenBefehl(bild_, ziehName_, ziehStart_, QPoint(g->PosX, g->PosY)));
            break;
        }
    }
    Q_EMIT changed();
}

// ---- the choosers ---------------------------------------------------------------------------------

// A chooser's number: the up key reaches `anzahl`, the down key 0, and a typed number is taken
// only below `anzahl` (a refused one puts the field back to the number in effect).
void TGleisbildEditor::zahlSchritt(int& zahl, int schritt, int anzahl)
{
    const int neu = zahl + schritt;
    if (neu >= 0 && neu <= anzahl) {
        zahl = neu;
        Q_EMIT changed();
    }
}

bool TGleisbildEditor::zahlEingeben(int& zahl, int nr, int anzahl)
{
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
    SprungmarkeInfo.clear();
    subModusBeenden();
    // A refused save was reported; the plan stays marked changed.
    if (umgebung_.GleisplanDateiSpeichern()) {
        bild_.GleisplanGeaendert = false;
    }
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
    SprungmarkeInfo.clear();
    ElementAuswahl = 0;
    GewaehlteKontaktNr = 0;
    VerschiebenAktiv = false;
    KontaktMalen = false;
    strich_ = nullptr;
    lokAnzeigeZelle_.reset();
    bild_.GleisKontaktNrAnzeigen = false;
    bild_.MagnetArtNrAnzeigen = false;
    umgebung_.StatusModus(QStringLiteral("Modus : Betrieb"));
    if (bild_.GleisplanGeaendert && dialogs_.yesNo(QStringLiteral("Gleisplan wurde geändert, Speichern?"))
        && umgebung_.GleisplanDateiSpeichern()) {
        bild_.GleisplanGeaendert = false;
    }
    umgebung_.ZugPanelsZeigen();
    if (umgebung_.ZentraleVerbunden()) {
        bus_.broadcast(Msg::WM_POWERON_SENDEN, settings_.ZentraleTyp, 0);
    }
    settings_.RasterAnzeigen = RasterVorEditor;
    umgebung_.EditorSteuerung(false);
    fenster_.ModusSetzen(BildModus::Betrieb);
    // The tables are always rebuilt: an edit of any kind may have changed them.
    bild_.RebuildContactLists();
    bild_.MagnetArtikelListeFullen();
    SignalTastenAktualisieren(bild_);
    umgebung_.NachGleisplanAenderung(bild_.KontaktListenNeuAufbauen);
    bild_.KontaktListenNeuAufbauen = false;
    MagnetArtNrGeaendert = false;
    undo_.clear();
    Q_EMIT bild_.allesNeuZeichnen();
    Q_EMIT changed();
}

bool TGleisbildEditor::FensterSchliessen()
{
    if (!Offen()) {
        return true;
    }
    if (!dialogs_.yesNo(QStringLiteral("Bearbeitung Beenden ?"))) {
        return false;
    }
    if (bild_.GleisplanGeaendert && dialogs_.yesNo(QStringLiteral("Gleisplan würde geändert. Speichern ?"))
        && umgebung_.GleisplanDateiSpeichern()) {
        bild_.GleisplanGeaendert = false;
    }
    return true;
}
