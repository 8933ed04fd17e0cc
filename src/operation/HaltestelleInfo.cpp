/*
 * Feeds the station info window: `Zeigen` copies a station's name, wait time, kind and trains into
 * the public fields and signals the view, and the two choice methods write the picked value into
 * that station and then offer to save the station file. `Zeigen` must come first, since choices
 * are ignored while no station is loaded.
 */
#include "operation/HaltestelleInfo.h"

#include "operation/BetriebsDaten.h"
#include "operation/HaltestellenDateiSpeicher.h"
#include "core/Dialogs.h"

THaltestelleInfo::THaltestelleInfo(Dialogs& dialogs, BetriebsDaten& daten, HaltestellenDateiSpeicher& speicher)
    : dialogs_(dialogs),
      daten_(daten),
      speicher_(speicher)
{
}

QStringList THaltestelleInfo::WarteListe()
{
    QStringList liste;
    // Fifty choices, 1000 to 50000 in steps of 1000.
    for (int i = 1; i <= 50; ++i) {
        liste << QString::number(i * 1000);
    }
    return liste;
}

QStringList THaltestelleInfo::ArtListe()
{
    return {QStringLiteral("Bahnhof"), QStringLiteral("Schattenbahnhof"), QStringLiteral("Abstellgleis"),
            QStringLiteral("Durchfahrtsgleis")};
}

void THaltestelleInfo::Zeigen(int haltestelleNr)
{
    Zuge.clear();
    station_ = daten_.HaltestelleVonId(haltestelleNr);
    if (station_ != nullptr) {
        NameText = station_->HaltestelleName;
        WarteText = QStringLiteral("Wartezeit bei Halt ") + QString::number(station_->HaltestelleWarteZeit);
        // -1 when the stored wait time is not in the list, e.g. 2500.
        WarteIndex = static_cast<int>(WarteListe().indexOf(QString::number(station_->HaltestelleWarteZeit)));
        ArtIndex = static_cast<int>(ArtListe().indexOf(station_->HaltestelleArt));
        // Null entries in the station's train list are skipped.
        for (const TZug* zug : station_->HaltestelleZuge) {
            if (zug != nullptr) {
                Zuge.push_back({zug->ZugBild20x80, zug->ZugName + QStringLiteral(" (") + QString::number(zug->Addr) + u')'});
            }
        }
    }
    // Shown even when no station has the id; the other fields then keep their previous values,
    // only `Zuge` is emptied.
    sichtbar_ = true;
    Q_EMIT changed();
    Q_EMIT sichtbarGeaendert(true);
}

void THaltestelleInfo::Schliessen()
{
    sichtbar_ = false;
    Q_EMIT sichtbarGeaendert(false);
}

void THaltestelleInfo::WarteZeitWaehlen(int index)
{
    const QStringList liste = WarteListe();
    // No station or an index out of range: nothing changes and no save is offered.
    if (station_ == nullptr || index < 0 || index >= liste.size()) {
        return;
    }
    station_->HaltestelleWarteZeit = liste[index].toInt();
    // Only the number, without the prefix `Zeigen` puts before it.
    WarteText = liste[index];
    WarteIndex = index;
    geaendert();
}

void THaltestelleInfo::ArtWaehlen(int index)
{
    const QStringList liste = ArtListe();
    if (station_ == nullptr || index < 0 || index >= liste.size()) {
        return;
    }
    station_->HaltestelleArt = liste[index];
    ArtIndex = index;
    geaendert();
}

// The station keeps the change; the file only after "Yes" (a refused write is reported by the
// file's writer).
void THaltestelleInfo::geaendert()
{
    // Emitted before the question, so the view shows the change even when saving is refused.
    Q_EMIT changed();
    if (dialogs_.yesNo(QStringLiteral("Haltestellen-Daten wurden geändert. Speichern ?"))) {
        speicher_.HaltestellenDateiSpeichern();
    }
}
