/*
 * Lets the user pick one of the command station's locomotives and link it to a database article.
 * Lists are registered per command-station type with QuelleSetzen. Oeffnen copies the list for the
 * configured type and sorts it; Sortieren and Auswaehlen then work on that copy, and AuswahlText
 * describes the pick. Verbinden hands the pick to TFahrzeug::LokVerbinden and closes the panel on
 * success. auswahl_ is an index into loks_ or -1, and Schliessen resets both.
 */
#include "vehicles/LokVerbindenPanel.h"

#include "settings/Programm.h"
#include "vehicles/FahrzeugDatenbank.h"
#include "vehicles/ZentralenLokListe.h"

#include <algorithm>

LokVerbindenPanel::LokVerbindenPanel(Dialogs& dialogs, const ProjectSettings& settings, const ZentraleZustand& zentrale,
                                     TFahrzeug& fahrzeug)
    : dialogs_(dialogs),
      settings_(settings),
      zentrale_(zentrale),
      fahrzeug_(fahrzeug)
{
}

void LokVerbindenPanel::QuelleSetzen(int typ, const ZentralenLokListe* liste)
{
    if (liste) {
        // A null list removes the entry for that type, so quelle() then finds none and Oeffnen
        // reports an empty list.
        quellen_[typ] = liste;
    } else {
        quellen_.erase(typ);
    }
}

bool LokVerbindenPanel::Moeglich() const
{
    const int typ = settings_.ZentraleTyp;
    return typ >= 5 && typ <= 8;
}

const ZentralenLokListe* LokVerbindenPanel::quelle() const
{
    const auto it = quellen_.find(settings_.ZentraleTyp);
    return it == quellen_.end() ? nullptr : it->second;
}

bool LokVerbindenPanel::Oeffnen()
{
    // Only types 5 to 8 offer the link, and the driver check must pass as well; if either fails,
    // the method returns false without showing its own message.
    if (!Moeglich() || !zentrale_.TreiberPruefen()) {
        return false;
    }
    const ZentralenLokListe* liste = quelle();
    loks_ = liste ? liste->ZentralenLoks() : std::vector<ZentralenLok>{};
    if (loks_.empty()) {
        dialogs_.information(QStringLiteral("Die Lokliste der Zentrale ist leer: bitte zuerst mit der Zentrale verbinden"));
        return false;
    }
    sortieren();
    auswahl_ = -1;
    offen_ = true;
    return true;
}

void LokVerbindenPanel::Schliessen()
{
    offen_ = false;
    auswahl_ = -1;
    loks_.clear();
}

void LokVerbindenPanel::Sortieren(Sortierung sortierung)
{
    // The pick is remembered by its Id, because sorting can move it to another index; with
    // duplicate Ids the first match is taken.
    const QString gewaehlt = auswahl_ >= 0 ? loks_[static_cast<size_t>(auswahl_)].Id : QString();
    sortierung_ = sortierung;
    sortieren();
    // The chosen locomotive stays chosen wherever it moved.
    const auto it = std::find_if(loks_.begin(), loks_.end(), [&gewaehlt](const ZentralenLok& l) { return l.Id == gewaehlt; });
    auswahl_ = gewaehlt.isEmpty() || it == loks_.end() ? -1 : static_cast<int>(it - loks_.begin());
}

void LokVerbindenPanel::sortieren()
{
    const auto kleiner = [this](const ZentralenLok& a, const ZentralenLok& b) {
        switch (sortierung_) {
        case Sortierung::Name:
            // Name order ignores case, and stable_sort keeps equal keys in their previous order.
            return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
        case Sortierung::Adresse:
            return a.Adresse < b.Adresse;
        case Sortierung::Id:
            break;
        }
        // Sorting by Id compares the numbers, so "3" comes before "12"; an Id that is not a number
        // counts as 0.
        return a.Id.toInt() < b.Id.toInt();
    };
    std::stable_sort(loks_.begin(), loks_.end(), kleiner);
}

void LokVerbindenPanel::Auswaehlen(int zeile)
{
    // Any row outside loks_, such as -1 for no selection, clears the pick.
    auswahl_ = zeile >= 0 && zeile < static_cast<int>(loks_.size()) ? zeile : -1;
}

QStringList LokVerbindenPanel::AuswahlText() const
{
    if (auswahl_ < 0) {
        return {};
    }
    const ZentralenLok& lok = loks_[static_cast<size_t>(auswahl_)];
    QStringList text = {QStringLiteral("ID : ") + lok.Id, QStringLiteral("Name : ") + lok.Name,
                        QStringLiteral("Adresse : ") + QString::number(lok.Adresse),
                        QStringLiteral("Fahrstufen : ") + QString::number(lok.Fahrstufen),
                        QStringLiteral("Protokoll : ") + lok.Protokoll};
    for (const ZentralenLok::Funktion& f : lok.Funktionen) {
        // A function that is inactive and has no description is left out of the text.
        if (f.Aktiv || !f.Beschreibung.isEmpty()) {
            text << QStringLiteral("F") + QString::number(f.Nummer) + u' ' + f.Beschreibung;
        }
    }
    return text;
}

bool LokVerbindenPanel::Verbinden(FahrzeugKnoten* artikel, const FahrzeugDaten& bearbeitet)
{
    if (!artikel || !artikel->istArtikel() || !bearbeitet.istLok()) {
        dialogs_.information(QStringLiteral("Bitte in der Fahrzeugdatenbank eine Lok auswählen"));
        return false;
    }
    if (auswahl_ < 0) {
        dialogs_.information(QStringLiteral("Bitte eine Lok der Zentrale auswählen"));
        return false;
    }
    const ZentralenLok lok = loks_[static_cast<size_t>(auswahl_)];
    // If the link is refused, the panel stays open with its pick, so the user can try another
    // article.
    if (!fahrzeug_.LokVerbinden(artikel, bearbeitet, lok, NameUebernehmen, FunktionenUebernehmen)) {
        return false;
    }
    Schliessen();
    return true;
}
