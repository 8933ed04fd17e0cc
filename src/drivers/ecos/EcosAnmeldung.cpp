/*
 * Runs the registration as a chain of steps driven by a 1000 ms timer. tick dispatches on
 * schritt_; each step either sends its questions and advances schritt_, or returns unchanged while
 * a gelesen flag it depends on is still false. fragen records each question in erwartet_, and
 * antwortErhalten removes it when the matching reply arrives. antwortTimer keeps one "antwort"
 * timer due at the oldest open question plus AntwortWarteMs. Step 11 completes only with erwartet_
 * empty, a timeout ends in abbrechen, and both outcomes reach the driver through Abschluss.
 */
#include "drivers/ecos/EcosAnmeldung.h"

#include "drivers/ZentraleLogAnzeige.h"
#include "drivers/ecos/EcosListenBestand.h"
#include "drivers/ecos/EcosProtokollModell.h"
#include "drivers/ecos/EcosSitzung.h"
#include "drivers/ecos/EcosVariante.h"
#include "core/Scheduler.h"

EcosAnmeldung::EcosAnmeldung(Scheduler& scheduler, const EcosVariante& variante, EcosProtokollModell& modell,
                             EcosSitzung& sitzung, EcosListenBestand& bestand, ZentraleLogAnzeige& logBox,
                             Abschluss& abschluss)
    : scheduler_(scheduler),
      variante_(variante),
      modell_(modell),
      sitzung_(sitzung),
      bestand_(bestand),
      logBox_(logBox),
      abschluss_(abschluss)
{
}

EcosAnmeldung::~EcosAnmeldung()
{
    stoppen();
}

void EcosAnmeldung::beginnen()
{
    // Clears the flags of an earlier attempt and restarts at step 1. stoppen runs before the new
    // timer, so no timer or open question from a previous run is left over.
    gelesen = Gelesen{};
    schritt_ = 1;
    stoppen();
    scheduler_.every(1000, variante_.zeitgeber("anmelden"), [this] { tick(); });
}

void EcosAnmeldung::stoppen()
{
    scheduler_.cancel(variante_.zeitgeber("anmelden"));
    scheduler_.cancel(variante_.zeitgeber("antwort"));
    erwartet_.clear();
}

void EcosAnmeldung::schrittLog(const QString& text)
{
    modell_.log(text);
    if (variante_.schritteImZentraleLog) {
        logBox_.ZentraleLogAdd(text);
    }
}

void EcosAnmeldung::fragen(int schritt, const QString& befehl)
{
    sitzung_.senden(befehl);
    // Each question is recorded with the time it was sent. Rescheduling afterwards only moves the
    // timer when this question is the first one open.
    erwartet_.push_back({schritt, befehl, scheduler_.now()});
    antwortTimer();
}

// Each step runs once its list is in; a step that still waits leaves `schritt_` as it is.
void EcosAnmeldung::tick()
{
    switch (schritt_) {
    case 1:
        basisobjekt();
        break;
    case 2:
        informationen();
        break;
    case 3:
        lokAdressen();
        break;
    case 4:
        // Step 4 waits until the locomotive list asked in step 3 has been read.
        if (gelesen.loks) {
            schrittLog(QStringLiteral("Loks Protokol einlesen"));
            fragen(4, Ecos::queryLocoProtocols());
            schritt_ = 5;
        }
        break;
    case 5:
        magnetartikelAdressen();
        break;
    case 6:
        if (gelesen.magAdressen) {
            bestand_.magListeSichern();
            schrittLog(QStringLiteral("Magnetartikel namen einlesen"));
            fragen(6, Ecos::queryAccessoryNames());
            schritt_ = 7;
        }
        break;
    case 7:
        module();
        break;
    case 8:
        if (gelesen.module) {
            schrittLog(QStringLiteral("POWER Setzen"));
            schritt_ = 9;
        }
        break;
    // Step 9 only passes on to step 10 on the next tick.
    case 9:
        schritt_ = 10;
        break;
    case 10:
        schrittLog(QStringLiteral("Alle Loks bei ") + variante_.name() + QStringLiteral(" anmelden"));
        alleLoksAnmelden();
        schritt_ = 11;
        break;
    case 11:
        abschliessen();
        break;
    // Step 0, as set after completion, or any other value stops the step timer.
    default:
        scheduler_.cancel(variante_.zeitgeber("anmelden"));
        break;
    }
    // The model is told after every tick, whether or not the step advanced.
    modell_.melden();
}

void EcosAnmeldung::basisobjekt()
{
    schrittLog(QStringLiteral("Beim Basisobjekt ") + variante_.name() + QStringLiteral(" als View registrieren"));
    fragen(1, Ecos::requestView(1));
    schritt_ = 2;
}

void EcosAnmeldung::informationen()
{
    schrittLog(QStringLiteral("Informationen über die ") + variante_.name() + QStringLiteral(" abfragen"));
    fragen(2, Ecos::getInfo());
    // With GleisspannungLassen the status is asked and awaited. Otherwise stop is sent without
    // waiting for its reply.
    if (modell_.GleisspannungLassen) {
        fragen(2, Ecos::getStatus());
    } else {
        sitzung_.senden(Ecos::setStop());
    }
    schritt_ = 3;
}

void EcosAnmeldung::lokAdressen()
{
    schrittLog(QStringLiteral("Loks Adressen einlesen"));
    sitzung_.senden(Ecos::requestView(10));
    // When locomotives are not loaded from the station, steps 3 and 4 count as read and the chain
    // jumps to step 5.
    if (modell_.LoksImmerVonZentraleLaden) {
        fragen(3, Ecos::queryLocos());
        schritt_ = 4;
    } else {
        gelesen.loks = true;
        gelesen.protokolle = true;
        schritt_ = 5;
    }
}

void EcosAnmeldung::magnetartikelAdressen()
{
    // Runs on every tick while step 5 waits, so the list is saved and the view request is sent
    // again until the protocols are read.
    bestand_.lokListeSichern();
    schrittLog(QStringLiteral("Magnetartikel Adressen einlesen"));
    sitzung_.senden(Ecos::requestView(11));
    if (!gelesen.protokolle) {
        return;
    }
    if (modell_.MagnetartikelImmerVonZentraleLaden) {
        fragen(5, Ecos::queryAccessoryAddresses());
        schritt_ = 6;
    } else {
        gelesen.magAdressen = true;
        gelesen.magNamen = true;
        schritt_ = 7;
    }
}

void EcosAnmeldung::module()
{
    // Step 7 waits for the accessory names, whether they were read in step 6 or skipped in step 5.
    if (!gelesen.magNamen) {
        return;
    }
    if (variante_.schritteImZentraleLog) {
        logBox_.ZentraleLogAdd(QStringLiteral("S88 einlesen"));
    }
    sitzung_.senden(Ecos::requestView(26));
    fragen(7, Ecos::queryFeedbackModules());
    schritt_ = 8;
}

void EcosAnmeldung::abschliessen()
{
    if (!erwartet_.empty()) {
        return; // complete only with every answer in; the answer timer reports a silent station
    }
    // Order of completion: the timer is stopped, the session enters operation, the driver is told,
    // and schritt_ becomes 0 so that a stray tick only cancels.
    scheduler_.cancel(variante_.zeitgeber("anmelden"));
    sitzung_.betriebErreicht();
    abschluss_.anmeldungAbgeschlossen();
    schritt_ = 0;
    logBox_.ZentraleLogVerbergen(true);
}

void EcosAnmeldung::alleLoksAnmelden()
{
    for (LokRecord& row : bestand_.loks) {
        // Only rows marked InDatenbank are registered. Each gets a view request and is flagged
        // Registriert.
        if (row.InDatenbank) {
            row.Registriert = true;
            sitzung_.senden(Ecos::requestView(row.Key.toInt()));
            // The station's speed and direction, not the ones from before a lost link: the
            // station may have been restarted or stopped the locomotive meanwhile.
            sitzung_.senden(Ecos::getAttribute(row.Key, QStringLiteral("speed, dir")));
        }
    }
    if (!bestand_.loks.empty()) {
        bestand_.letzteLok = bestand_.loks.back().Key;
        EcosProtokollModell::anhaengen(modell_.debugLog, QStringLiteral("AlleLoksAnmelden LOKSLetztelocodesc ") + bestand_.letzteLok);
    }
}

// ---- answers --------------------------------------------------------------------------------------------

std::optional<EcosAnmeldung::Erwartet> EcosAnmeldung::erwartetFuer(const Ecos::Command& command) const
{
    // Compares parsed commands rather than raw text, so spacing in the sent string and in the
    // reply head does not matter. The first match in asking order is returned.
    const auto it = std::find_if(erwartet_.begin(), erwartet_.end(),
                                 [&command](const Erwartet& e) { return Ecos::parseCommand(e.befehl) == command; });
    return it == erwartet_.end() ? std::nullopt : std::optional<Erwartet>(*it);
}

void EcosAnmeldung::antwortErhalten(const Ecos::Command& command)
{
    // Removes every open question equal to the reply, duplicates included. The timer is reset only
    // when something was removed, so it then follows the new oldest question.
    if (std::erase_if(erwartet_, [&command](const Erwartet& e) { return Ecos::parseCommand(e.befehl) == command; }) > 0) {
        antwortTimer();
    }
}

void EcosAnmeldung::antwortTimer()
{
    scheduler_.cancel(variante_.zeitgeber("antwort"));
    if (!erwartet_.empty()) {
        // The entries are in the order they were asked: the first is due first.
        const qint64 faellig = erwartet_.front().seit + AntwortWarteMs - scheduler_.now();
        // An overdue question gives 0 ms, so the check runs at once. Example: asked at 5000 and
        // now 12000 gives 5000 + 10000 − 12000 = 3000 ms.
        scheduler_.after(std::max<qint64>(faellig, 0), variante_.zeitgeber("antwort"), [this] { antwortAusgeblieben(); });
    }
}

void EcosAnmeldung::antwortAusgeblieben()
{
    // A timer that fires after the session has left Anmelden, or with nothing open, just drops
    // what is left.
    if (sitzung_.zustand() != EcosZustand::Anmelden || erwartet_.empty()) {
        erwartet_.clear();
        return;
    }
    if (sitzung_.imLesen()) {
        // A handler of the reader has a dialog open: the answers wait unread in the queue.
        // The station is judged once the reader runs again.
        scheduler_.after(AntwortWarteMs, variante_.zeitgeber("antwort"), [this] { antwortAusgeblieben(); });
        return;
    }
    // The message names the oldest open question by its step and its command.
    const Erwartet& offen = erwartet_.front();
    abbrechen(QStringLiteral("Die Zentrale antwortet nicht (Schritt %1: %2)").arg(offen.schritt).arg(offen.befehl));
}

void EcosAnmeldung::abbrechen(const QString& text)
{
    // The open questions are dropped first, so a later answer timer finds nothing waiting.
    erwartet_.clear();
    modell_.log(text);
    logBox_.ZentraleLogAdd(text);
    modell_.Meldung = text;
    abschluss_.anmeldungAbgebrochen(text);
}
