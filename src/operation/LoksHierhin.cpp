/*
 * Runs the train chooser's state. Each opening function sets the station, the display or the
 * callback, picks the mode, rebuilds the pages from the settings and the train list, and makes the
 * chooser visible. Schliessen clears all of this again. Haken, BildKlick and NameKlick act only in
 * their own mode and return silently otherwise. Saving goes through the optional ZugeSpeichern and
 * HaltestellenSpeichern callbacks.
 */
#include "operation/LoksHierhin.h"

#include "core/Dialogs.h"
#include "settings/ProjectSettings.h"
#include "diagram/GleisBildElement.h"
#include "operation/BetriebsDaten.h"
#include "operation/LokLeiste.h"

#include <algorithm>

TLoksHierhin::TLoksHierhin(Dialogs& dialogs, ProjectSettings& settings, BetriebsDaten& daten)
    : dialogs_(dialogs),
      settings_(settings),
      daten_(daten)
{
}

void TLoksHierhin::ErlaubteZuegeOeffnen(THaltestelle& station)
{
    station_ = &station;
    // Without a display, BildKlick ignores clicks in this mode.
    display_ = nullptr;
    oeffnen(Modus::ErlaubteZuege, QStringLiteral("Züge die nach ") + station.HaltestelleName + QStringLiteral(" fahren können"));
}

void TLoksHierhin::ZugEinfuegenOeffnen(THaltestelle& station, TGleisBildElement& display)
{
    station_ = &station;
    display_ = &display;
    oeffnen(Modus::ZugEinfuegen, QStringLiteral("Auswahl Lok"));
}

void TLoksHierhin::AblaufAuswahlOeffnen(std::function<void(TZug&)> gewaehlt)
{
    station_ = nullptr;
    display_ = nullptr;
    // Kept until NameKlick hands it the chosen train or Schliessen drops it.
    gewaehlt_ = std::move(gewaehlt);
    oeffnen(Modus::AblaufAuswahl, QStringLiteral("Auswahl Lok"));
}

void TLoksHierhin::oeffnen(Modus modus, const QString& titel)
{
    modus_ = modus;
    Titel = titel;
    seitenAufbauen();
    sichtbar = true;
}

void TLoksHierhin::Schliessen()
{
    sichtbar = false;
    modus_ = Modus::Keiner;
    station_ = nullptr;
    display_ = nullptr;
    gewaehlt_ = {};
}

bool TLoksHierhin::erlaubt(const TZug& zug) const
{
    if (station_ == nullptr) {
        return false;
    }
    const auto& zuege = station_->HaltestelleZuge;
    // A train is allowed when the station's list holds a train with the same ZugNr; null entries
    // never match, and no station means nothing is allowed.
    return std::any_of(zuege.begin(), zuege.end(), [&zug](const TZug* z) { return z != nullptr && z->ZugNr == zug.ZugNr; });
}

// The kind pages with trains sorted by kind, otherwise the one page "Zuge".
void TLoksHierhin::seitenAufbauen()
{
    const bool sortiert = settings_.LoksEinteilen;
    // Each page name is paired with the ZugArt text it takes; "DieselLok" takes trains of art
    // "Diesellok". The last page, with no art, takes every offered train.
    const struct {
        const char* seite;
        const char* art;
    } arten[] = {{"Dampflok", "Dampflok"}, {"DieselLok", "Diesellok"}, {"ELok", "E-Lok"}, {"Zuge", nullptr}};
    seiten_.clear();
    for (const auto& a : arten) {
        // Every page is built with its trains, but only the kind pages are visible when the trains
        // are sorted, and only "Zuge" when they are not.
        Seite seite{QString::fromUtf8(a.seite), sortiert == (a.art != nullptr), {}};
        for (const auto& zug : daten_.ZugListe) {
            const bool passt = a.art == nullptr || zug->ZugArt == QString::fromUtf8(a.art);
            if (passt && TLokLeiste::Angeboten(*zug, settings_, settings_.ZentraleTyp)) {
                seite.zeilen.push_back({zug.get(), zug->ZugName + QStringLiteral(" (") + QString::number(zug->Addr) + u')', erlaubt(*zug)});
            }
        }
        seiten_.push_back(std::move(seite));
    }
    // The page from the last opening is kept unless it is out of range or hidden. Otherwise the
    // first kind page (0) or "Zuge" (3) is shown.
    if (aktiveSeite < 0 || aktiveSeite >= static_cast<int>(seiten_.size()) || !seiten_[static_cast<std::size_t>(aktiveSeite)].sichtbar) {
        aktiveSeite = sortiert ? 0 : 3;
    }
}

void TLoksHierhin::Haken(TZug& zug, bool an)
{
    if (modus_ != Modus::ErlaubteZuege || station_ == nullptr) {
        return;
    }
    auto& zuege = station_->HaltestelleZuge;
    // Adding skips a train that is already allowed; removing drops every entry with the train's
    // number.
    if (an && !erlaubt(zug)) {
        zuege.push_back(&zug);
    } else if (!an) {
        zuege.erase(std::remove_if(zuege.begin(), zuege.end(), [&zug](const TZug* z) { return z != nullptr && z->ZugNr == zug.ZugNr; }),
                    zuege.end());
    }
    // Ticks are recomputed on every page, because the same train can stand on a kind page and on
    // "Zuge".
    for (Seite& seite : seiten_) {
        for (Zeile& zeile : seite.zeilen) {
            zeile.angehakt = erlaubt(*zeile.zug);
        }
    }
    // The train file is saved after every tick, even when the list did not change.
    if (ZugeSpeichern) {
        ZugeSpeichern();
    }
}

void TLoksHierhin::BildKlick(TZug& zug)
{
    if (modus_ != Modus::ZugEinfuegen || display_ == nullptr || station_ == nullptr) {
        return;
    }
    QStringList gruende;
    // Both reasons are gathered and shown in one message, with the lines separated by carriage
    // returns.
    if (zug.ZugStatus != ZugZustand::Keiner) {
        gruende << zug.ZugName + QStringLiteral(" ist noch in einer fahrstrasse");
    }
    if (zug.ZugAktiv) {
        gruende << zug.ZugName + QStringLiteral(" ist noch in Automatic");
    }
    if (!gruende.isEmpty()) {
        dialogs_.information(gruende.join(u'\r'));
        return;
    }
    THaltestelle* andere = daten_.HaltestelleVonId(zug.ZugHaltestelleID);
    // The train stands on another station's display: only on confirmation is it taken off there
    // before it goes here.
    if (andere != nullptr && andere != station_ && andere->HaltestelleElement != nullptr && andere->HaltestelleElement->Zug == &zug) {
        if (!dialogs_.yesNo(QStringLiteral("Zug : ") + zug.ZugName + QStringLiteral(" in Haltestelle ")
                            + andere->HaltestelleName + QStringLiteral(" ersetzen"))) {
            return;
        }
        andere->HaltestelleElement->ZugEntfernen(false);
    }
    TGleisBildElement* display = display_;
    display->ZugZuweisen(&zug);
    zug.ZugAktiv = false;
    zug.Neuzeichnen();
    // The chooser is closed before the station file is saved.
    Schliessen();
    if (HaltestellenSpeichern) {
        HaltestellenSpeichern();
    }
}

void TLoksHierhin::NameKlick(TZug& zug)
{
    if (modus_ != Modus::AblaufAuswahl) {
        return;
    }
    // The callback is copied because Schliessen clears `gewaehlt_`; the copy still receives the
    // train after the chooser has closed.
    const auto gewaehlt = gewaehlt_;
    Schliessen();
    if (gewaehlt) {
        gewaehlt(zug);
    }
}
