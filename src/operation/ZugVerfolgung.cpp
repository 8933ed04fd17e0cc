/*
 * Keeps the tracking rows in step with the trains and passes the command station's reports on to
 * them. receive turns each report into a selection (by address or by station object id) and a
 * value; gemeldeteZuge picks the live trains that match, the train's own ...Gemeldet method takes
 * the value, and ZugAnzeigen redraws that train's row and, in automatic operation, the count of
 * active trains. liste_ and zeilen_ are parallel vectors: entry i of one belongs to entry i of the
 * other, so each add and remove changes both. The window's place and visibility reach the project
 * settings only after FensterLaden.
 */
#include "operation/ZugVerfolgung.h"

#include "core/TextFields.h"
#include "diagram/GleisBildElement.h"
#include "operation/BetriebsDaten.h"
#include "operation/FahrstrassenStellwerk.h"
#include "operation/Zugsteuerung.h"
#include "settings/ProjectSettings.h"

TZugVerfolgung::TZugVerfolgung(ProjectSettings& settings, BetriebsDaten& daten, TZugsteuerung& steuerung)
    : settings_(settings),
      daten_(daten),
      steuerung_(steuerung)
{
}

// ---- the command station's reports ----------------------------------------------------------------------

void TZugVerfolgung::receive(const CoreMessage& m)
{
    switch (m.id) {
    case Msg::WM_LOKSPEED_CHANGE:
        // Only the low byte of the value is the speed: 0x1234 gives 0x34, that is 52.
        speedGemeldet(nachAdresse(m.w.toNumber()), static_cast<int>(m.l.toNumber() & 0xFF));
        break;
    // Direction and function reports come either by address or by station object id; both kinds go
    // to the same handler with a different selection.
    case Msg::WM_LOKDIR_ADDR_CHANGE:
        richtungGemeldet(nachAdresse(m.w.toNumber()), static_cast<int>(m.l.toNumber()));
        break;
    case Msg::WM_LOKDIR_ECOSID_CHANGE:
        richtungGemeldet(nachStationsId(m.w.toNumber()), static_cast<int>(m.l.toNumber()));
        break;
    case Msg::WM_LOKFUNK_ADDR_CHANGE:
        funktionGemeldet(nachAdresse(m.w.toNumber()), m.l.toNumber());
        break;
    case Msg::WM_LOKFUNK_ECOSID_CHANGE:
        funktionGemeldet(nachStationsId(m.w.toNumber()), m.l.toNumber());
        break;
    case Msg::WM_LOKSND_CHANGE:
        soundGemeldet(m.w.toNumber(), static_cast<int>(m.l.toNumber()));
        break;
    case Msg::WM_MAG_CHANGE:
        alleAnzeigen(); // a turnout can set or unset a route
        break;
    default:
        break;
    }
}

TZugVerfolgung::Auswahl TZugVerfolgung::nachAdresse(qint64 adresse)
{
    // Address 0 matches no train, not even a train whose own address is 0.
    return [adresse](const TZug& zug) { return adresse != 0 && zug.Addr == adresse; };
}

// The station's object id, compared as a number: "1005" is 1005; an unbound "0000" is nobody.
TZugVerfolgung::Auswahl TZugVerfolgung::nachStationsId(qint64 id)
{
    return [id](const TZug& zug) {
        bool ok = false;
        // A station id that is not a number leaves ok false, so that train never matches.
        const qint64 eigene = zug.ECOSID.toLongLong(&ok);
        return ok && id != 0 && eigene == id;
    };
}

std::vector<TZug*> TZugVerfolgung::gemeldeteZuge(const Auswahl& passt) const
{
    std::vector<TZug*> zuge;
    for (const auto& zug : daten_.ZugListe) {
        // Empty entries and trains marked deleted are skipped; the matches are gathered before any
        // train is changed.
        if (zug && !zug->ZugGeloescht && passt(*zug)) {
            zuge.push_back(zug.get());
        }
    }
    return zuge;
}

void TZugVerfolgung::speedGemeldet(const Auswahl& passt, int speed)
{
    for (TZug* zug : gemeldeteZuge(passt)) {
        zug->SpeedGemeldet(speed);
        ZugAnzeigen(*zug);
    }
}

// The station stops a locomotive whose direction changes; the same direction again changes
// nothing, not even the speed.
void TZugVerfolgung::richtungGemeldet(const Auswahl& passt, int richtung)
{
    // Any value but 1 counts as direction 0, and the comparison uses this mapped value: a report
    // of 2 for a train in direction 0 changes nothing.
    const int neu = richtung == 1 ? 1 : 0;
    for (TZug* zug : gemeldeteZuge(passt)) {
        if (zug->ZugRichtung != neu) {
            zug->RichtungGemeldet(neu);
            ZugAnzeigen(*zug);
        }
    }
}

// Bits 16..23: the function; the low byte: on when not 0. Functions above F16 are not kept.
void TZugVerfolgung::funktionGemeldet(const Auswahl& passt, qint64 wert)
{
    // Example: 0x050001 is F5 on and 0x050000 is F5 off. Functions above 16 are dropped before any
    // train is looked up.
    const int funktion = static_cast<int>((wert >> 16) & 0xFF);
    if (funktion > 16) {
        return;
    }
    for (TZug* zug : gemeldeteZuge(passt)) {
        zug->FunktionGemeldet(funktion, (wert & 0xFF) != 0);
        ZugAnzeigen(*zug);
    }
}

void TZugVerfolgung::soundGemeldet(qint64 slot, int bits)
{
    // A report naming the "no slot" value would otherwise match every train that has no slot. No
    // row is redrawn here, as the rows show no sound.
    if (slot == KeinLocoNetSlot) {
        return;
    }
    for (TZug* zug : gemeldeteZuge([slot](const TZug& z) { return z.LocoNetSlot == slot; })) {
        zug->SoundGemeldet(bits);
    }
}

void TZugVerfolgung::LokDatenGeaendert(const LokDatenSatz& satz)
{
    if (!daten_.ZugeGelesen) {
        return;
    }
    for (TZug* zug : gemeldeteZuge(nachAdresse(satz.Adresse))) {
        // Unlike richtungGemeldet, the direction is set directly, even when it is the same; the
        // speed is taken last, through SpeedGemeldet.
        zug->ZugRichtung = satz.Richtung == 1 ? 1 : 0;
        // F0..F8 go into Funktion[0..8]; higher functions keep their state.
        for (size_t i = 0; i < satz.Funktion.size(); ++i) {
            zug->Funktion[i] = satz.Funktion[i];
        }
        zug->SpeedGemeldet(satz.Speed);
        ZugAnzeigen(*zug);
    }
}

// ---- the rows -------------------------------------------------------------------------------------------

void TZugVerfolgung::ZugAufnehmen(TZug& zug)
{
    // A train already listed gets no second row, but its row is still redrawn below.
    if (std::find(liste_.begin(), liste_.end(), zug.ZugDatanbankNr) == liste_.end()) {
        liste_.push_back(zug.ZugDatanbankNr);
        zeilen_.push_back(ZugVerfolgungZeile{zug.ZugDatanbankNr});
        Q_EMIT zeilenGeaendert();
    }
    ZugAnzeigen(zug);
}

void TZugVerfolgung::ZugEntfernen(TZug& zug)
{
    for (size_t i = 0; i < liste_.size(); ++i) {
        if (liste_[i] == zug.ZugDatanbankNr) {
            // The same index is erased in both vectors to keep them parallel; the loop stops at
            // the first match, since ZugAufnehmen lets each number in only once.
            liste_.erase(liste_.begin() + static_cast<std::ptrdiff_t>(i));
            zeilen_.erase(zeilen_.begin() + static_cast<std::ptrdiff_t>(i));
            Q_EMIT zeilenGeaendert();
            return;
        }
    }
}

void TZugVerfolgung::ZugAnzeigen(TZug& zug, int restWartezeit, const QString& angebot)
{
    zeileAnzeigen(zug, restWartezeit, angebot);
    aktiveZaehlen();
}

void TZugVerfolgung::aktiveZaehlen()
{
    if (steuerung_.AutomatikAn()) {
        steuerung_.AktivZaehlen();
    }
}

void TZugVerfolgung::zeileAnzeigen(TZug& zug, int restWartezeit, const QString& angebot)
{
    for (size_t i = 0; i < liste_.size(); ++i) {
        // The whole list is searched, though a number is listed at most once.
        if (liste_[i] != zug.ZugDatanbankNr) {
            continue;
        }
        ZugVerfolgungZeile& zeile = zeilen_[i];
        zeile.Bild = zug.ZugBild20x80;
        zeile.Name = zug.ZugName;
        zeile.Adresse = zug.Addr;
        zeile.Speed = zug.ZugSpeed;
        // The contact is shown as three digits: contact 7 shows as "007".
        zeile.Kontakt = ZeroPad3(zug.ZugKontakt);
        zeile.InAutomatic = zug.ZugInAutomatic;
        zustandSetzen(zug, zeile, restWartezeit, angebot);
        Q_EMIT zeileGeaendert(static_cast<int>(i));
    }
}

void TZugVerfolgung::alleAnzeigen()
{
    for (int nr : liste_) {
        // A listed number that no longer finds a train keeps its old row text.
        if (TZug* zug = daten_.ZugVonDatenbankNr(nr)) {
            // Rows are redrawn with no wait and no offer, so a waiting train's row shows "(0
            // MSec)" after a turnout change.
            zeileAnzeigen(*zug, 0, {});
        }
    }
    // The active trains are counted once after all rows, not once per row.
    aktiveZaehlen();
}

// "Haltestelle" and "Nächste Halt" by the train's state in its station.
void TZugVerfolgung::zustandSetzen(TZug& zug, ZugVerfolgungZeile& zeile, int restWartezeit, const QString& angebot)
{
    // An offer takes precedence and leaves Haltestelle as it was: offer "B2" shows "Nächste
    // Fahrstrasse (B2) möglich ".
    if (!angebot.isEmpty()) {
        zeile.Zustand = QStringLiteral("Nächste Fahrstrasse (") + angebot + QStringLiteral(") möglich ");
        return;
    }
    // Without a station, or with a station id that finds nothing, the row keeps its earlier
    // Haltestelle and Zustand.
    const THaltestelle* s = zug.ZugHaltestelleID != KeineId ? daten_.HaltestelleVonId(zug.ZugHaltestelleID) : nullptr;
    if (s == nullptr) {
        return;
    }
    zeile.Haltestelle = s->HaltestelleName;
    const TFahrstrasse* aktiv = s->AktiveFahrstrasse;
    switch (zug.ZugStatus) {
    case ZugZustand::Keiner:
        // naechsterHalt also sets the train's target station when it finds a set route.
        zeile.Zustand = naechsterHalt(zug, zug.ZugHaltestelleID);
        break;
    case ZugZustand::Reserviert:
        // The target is taken from the active route even when that station is gone; the text
        // appears only when the target station exists.
        if (aktiv != nullptr) {
            zug.ZugZielHaltestelleID = aktiv->ZielHaltestelleID;
            if (daten_.HaltestelleVonId(aktiv->ZielHaltestelleID) != nullptr) {
                zeile.Zustand = aktiv->FahrstrasseAnzeigeName + QStringLiteral("  Reserviert");
            }
        }
        break;
    case ZugZustand::Unterwegs:
        if (aktiv != nullptr) {
            zug.ZugZielHaltestelleID = aktiv->ZielHaltestelleID;
        }
        // Without an active route the last known target is shown; if that id finds no station the
        // name is empty and the text ends in "nach ".
        if (aktiv != nullptr || zug.ZugZielHaltestelleID != KeineId) {
            zeile.Zustand = QStringLiteral("Fährt Fahrstrasse nach ") + stationsName(zug.ZugZielHaltestelleID);
        }
        break;
    case ZugZustand::Wartet:
        zeile.Zustand = QStringLiteral("Zug wartet in ") + s->HaltestelleName + QStringLiteral(" (") + QString::number(restWartezeit)
                        + QStringLiteral(" MSec)");
        break;
    }
}

// The target of the first route of the station's direction that is set from its display; empty
// when none is (or the station has no display to test from).
QString TZugVerfolgung::naechsterHalt(TZug& zug, int haltestelleID)
{
    const THaltestelle* s = daten_.HaltestelleVonId(haltestelleID);
    if (s == nullptr || s->HaltestelleElement == nullptr) {
        return {};
    }
    // The contact of the station's track element is the one from which each route is tested as
    // set.
    const int kontakt = s->HaltestelleElement->GleisKontaktNr;
    // Routes are tried in stored order; the first set route of the station's direction wins and
    // becomes the train's target.
    for (const auto& route : s->HaltestelleFahrstrassen) {
        if (route->FahrstrasseRichtung == s->HaltestelleRichtung && steuerung_.stellwerk().FahrstrasseIstGesetzt(*route, kontakt)) {
            zug.ZugZielHaltestelleID = route->ZielHaltestelleID;
            return stationsName(route->ZielHaltestelleID);
        }
    }
    return {};
}

QString TZugVerfolgung::stationsName(int haltestelleID) const
{
    const THaltestelle* s = daten_.HaltestelleVonId(haltestelleID);
    return s != nullptr ? s->HaltestelleName : QString();
}

// ---- the window -----------------------------------------------------------------------------------------

void TZugVerfolgung::Zeigen()
{
    sichtbarSetzen(true);
}

void TZugVerfolgung::Verbergen()
{
    sichtbarSetzen(false);
}

void TZugVerfolgung::Umschalten()
{
    sichtbarSetzen(!sichtbar_);
}

QString TZugVerfolgung::TastenHinweis() const
{
    return sichtbar_ ? QStringLiteral("Zugverfolgung Ausschalten") : QStringLiteral("Zugverfolgung Einschalten");
}

// Before a project's settings were read, showing or hiding the window changes no setting.
void TZugVerfolgung::sichtbarSetzen(bool sichtbar)
{
    // The signal goes out on every call, even when the visibility is unchanged.
    sichtbar_ = sichtbar;
    if (fensterGeladen_) {
        settings_.TrainTrackingVisible = sichtbar;
    }
    Q_EMIT sichtbarGeaendert(sichtbar);
}

void TZugVerfolgung::FensterLaden()
{
    // Set first: if the window reports its new place through FensterGeaendert in answer to the
    // signal below, that place is stored, and the visibility set next is written to the settings.
    fensterGeladen_ = true;
    Q_EMIT fensterGeometrieGeladen(FensterGeometrie());
    sichtbarSetzen(settings_.TrainTrackingVisible);
}

void TZugVerfolgung::FensterGeaendert(const QRect& geometrie)
{
    // Rectangles with no width or height are never stored.
    if (fensterGeladen_ && geometrie.width() > 0 && geometrie.height() > 0) {
        settings_.TrainTrackingWindow = geometrie;
    }
}

// The stored place; a window of 1100 x 300 at (100, 100) when none is stored.
QRect TZugVerfolgung::FensterGeometrie() const
{
    const QRect& r = settings_.TrainTrackingWindow;
    return r.width() > 0 && r.height() > 0 ? r : QRect(100, 100, 1100, 300);
}

TColor TZugVerfolgung::FensterFarbe() const
{
    // A colour text StringToColor cannot read gives clBtnFace.
    return StringToColor(settings_.PanelColor).value_or(clBtnFace);
}

TColor TZugVerfolgung::AutomatikFarbe() const
{
    return StringToColor(settings_.PanelColorAutomatic).value_or(clBtnFace);
}
