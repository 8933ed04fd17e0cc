/*
 * Backs a train's info and command editor. It remembers the open train only by database number and
 * looks it up again on each call, so a removed or deleted train reads as none, and the actions
 * that change it close the editor instead. The departure and arrival command lists each keep their
 * own pending input: function, on/off choice and delay. Uebernehmen turns that input into a
 * locomotive command appended to the train's list, and clicking a line moves the command back into
 * the input. It also reports the vehicle database's info files and decoder name and hands them to
 * a viewer by file type.
 */
#include "operation/ZugEdit.h"

#include "core/Dialogs.h"
#include "core/TextFields.h"
#include "operation/BetriebsDaten.h"
#include "operation/Zug.h"
#include "operation/Zugsteuerung.h"
#include "settings/Programm.h"
#include "vehicles/FahrzeugDatenbank.h"

#include <QFileInfo>
#include <algorithm>

namespace {
// Delays range over 0..99999 ms, which fits the five-digit field, and the plus and minus keys move
// them by 500 ms.
constexpr int MaxDelay = 99999;
constexpr int DelaySchritt = 500;
constexpr int Ecos2 = 8;
} // namespace

TZugEdit::TZugEdit(Dialogs& dialogs, const ProjectSettings& settings, const OffenesProjekt& projekt, BetriebsDaten& daten,
                   const FahrzeugDatenbank& datenbank, const TZugsteuerung& steuerung)
    : dialogs_(dialogs),
      settings_(settings),
      projekt_(projekt),
      daten_(daten),
      datenbank_(datenbank),
      steuerung_(steuerung)
{
}

void TZugEdit::receive(const CoreMessage& message)
{
    // Only a debug message carrying 0 or 1 switches the debug view; any other value is ignored.
    if (message.id == Msg::WM_DEBUG && (message.w.toNumber() == 0 || message.w.toNumber() == 1)) {
        debug_ = message.w.toNumber() == 1;
        Q_EMIT changed();
    }
}

TZug* TZugEdit::Zug() const
{
    // A train marked deleted counts as absent, just like one missing from the data.
    TZug* z = datenbankNr_ ? daten_.ZugVonDatenbankNr(*datenbankNr_) : nullptr;
    return z != nullptr && !z->ZugGeloescht ? z : nullptr;
}

bool TZugEdit::zugDa()
{
    if (Zug() != nullptr) {
        return true;
    }
    // When the train is gone the editor closes, so it never keeps showing a train that no longer
    // exists.
    Schliessen();
    return false;
}

void TZugEdit::Oeffnen(TZug& zug)
{
    datenbankNr_ = zug.ZugDatanbankNr;
    // Opening clears both lists' pending inputs and reloads the start-speed text from the train.
    eingaben_ = {};
    starttempo_ = QString::number(zug.ZugAbfahrtDatenstart);
    const bool warSichtbar = sichtbar_;
    sichtbar_ = true;
    // sichtbarGeaendert fires only when visibility actually changes, while changed() fires on
    // every open.
    if (!warSichtbar) {
        Q_EMIT sichtbarGeaendert(true);
    }
    Q_EMIT changed();
}

void TZugEdit::Schliessen()
{
    datenbankNr_.reset();
    if (sichtbar_) {
        sichtbar_ = false;
        Q_EMIT sichtbarGeaendert(false);
    }
    Q_EMIT changed();
}

// ---- the header -----------------------------------------------------------------------------------

QString TZugEdit::Caption() const
{
    const TZug* z = Zug();
    return z != nullptr ? QStringLiteral("Info zu ") + z->ZugName : QString();
}

QString TZugEdit::AdresseText() const
{
    const TZug* z = Zug();
    return z != nullptr ? QStringLiteral("Adresse ") + QString::number(z->Addr) : QString();
}

QString TZugEdit::ZugArtText() const
{
    const TZug* z = Zug();
    return z != nullptr ? QStringLiteral("Zug Art ") + z->ZugSorte : QString();
}

QString TZugEdit::ZentralenIdText() const
{
    const TZug* z = Zug();
    return z != nullptr && settings_.ZentraleTyp == Ecos2 ? QStringLiteral("ID in Zentrale ") + z->ECOSID : QString();
}

// ---- the command pages ----------------------------------------------------------------------------

std::vector<TFahrstrassenBefehl>* TZugEdit::liste(Liste l) const
{
    TZug* z = Zug();
    if (z == nullptr) {
        return nullptr;
    }
    return l == Liste::Abfahrt ? &z->ZugAbfahrtDatenBefehlListe : &z->ZugAnkunftDatenBefehlListe;
}

QStringList TZugEdit::FunktionAuswahl() const
{
    const TZug* z = Zug();
    return z != nullptr ? z->FunktionTexte() : QStringList();
}

void TZugEdit::FunktionWaehlen(Liste l, const QString& text)
{
    eingabe(l).funktion = text;
    Q_EMIT changed();
}

void TZugEdit::SetzeAnAus(Liste l, int anAus)
{
    // 0 is OFF, 1 ON, 2 ON/OFF. These index Vorschau's texts and become command choice anAus + 3.
    eingabe(l).anAus = std::clamp(anAus, 0, 2);
    Q_EMIT changed();
}

void TZugEdit::SetzeDelay(Liste l, const QString& text)
{
    eingabe(l).delay = NurZiffern(text, 5);
    Q_EMIT changed();
}

// Empty or non-numeric text gives 0.
int TZugEdit::delayZahl(Liste l) const { return std::clamp(eingabe(l).delay.toInt(), 0, MaxDelay); }

void TZugEdit::DelayPlus(Liste l) { SetzeDelay(l, ZeroPad5(std::min(delayZahl(l) + DelaySchritt, MaxDelay))); }

void TZugEdit::DelayMinus(Liste l)
{
    const int wert = delayZahl(l);
    // Below 502 ms the delay drops to 0 rather than leaving a small remainder: 501 gives 0, 502
    // gives 2, and 1000 gives 500.
    SetzeDelay(l, ZeroPad5(wert < DelaySchritt + 2 ? 0 : wert - DelaySchritt));
}

void TZugEdit::SetzeStarttempo(const QString& text)
{
    starttempo_ = NurZiffern(text, 3);
    Q_EMIT changed();
}

QString TZugEdit::Vorschau(Liste l) const
{
    const Eingabe& e = eingabe(l);
    const char* const art[] = {" OFF", " ON", " ON/OFF"};
    return ZeroPad5(delayZahl(l)) + u' ' + e.funktion + QString::fromLatin1(art[e.anAus]);
}

void TZugEdit::Uebernehmen(Liste l)
{
    if (!zugDa()) {
        return;
    }
    TZug& z = *Zug();
    if (l == Liste::Abfahrt) {
        // The start speed is taken only from the departure page and is clamped to 0..min(MaxSpeed,
        // 127). For example, 150 with MaxSpeed 100 becomes 100, and the field then shows the
        // clamped value.
        z.ZugAbfahrtDatenstart = std::clamp(starttempo_.toInt(), 0, std::min(z.MaxSpeed, 127));
        starttempo_ = QString::number(z.ZugAbfahrtDatenstart);
    }
    Eingabe& e = eingabe(l);
    if (!e.funktion.isEmpty()) {
        TFahrstrassenBefehl b;
        b.ZugOderMag = BefehlKlasse::Lok;
        // The on/off choice 0..2 becomes command choice 3..5.
        b.BefehlAuswahl = e.anAus + 3;
        b.Speed = e.funktion.mid(1, 2).trimmed().toInt(); // "F 3-Horn" -> 3, "F12-..." -> 12
        b.WarteZeit = delayZahl(l);
        b.KontaktNr = 0;
        // The command is addressed by the train's number, not its database number.
        b.Addresse = z.ZugNr;
        b.BefehlText = e.funktion;
        liste(l)->push_back(b);
    }
    // The function and on/off choice are cleared after each take-over, even when no command was
    // added. The delay stays for the next command.
    e.funktion.clear();
    e.anAus = 0;
    Q_EMIT changed();
}

QStringList TZugEdit::Zeilen(Liste l) const
{
    QStringList zeilen;
    if (const std::vector<TFahrstrassenBefehl>* befehle = liste(l)) {
        for (const TFahrstrassenBefehl& b : *befehle) {
            zeilen << steuerung_.BefehlBeschreibung(b);
        }
    }
    return zeilen;
}

void TZugEdit::ZeileKlick(Liste l, int zeile)
{
    if (!zugDa()) {
        return;
    }
    std::vector<TFahrstrassenBefehl>& befehle = *liste(l);
    if (zeile < 0 || zeile >= static_cast<int>(befehle.size())) {
        return;
    }
    // The command is copied before it is erased from the list. Its delay, function text and on/off
    // choice refill the input, so it can be edited and taken over again.
    const TFahrstrassenBefehl b = befehle[static_cast<size_t>(zeile)];
    befehle.erase(befehle.begin() + zeile);
    Eingabe& e = eingabe(l);
    e.delay = ZeroPad5(std::clamp(b.WarteZeit, 0, MaxDelay));
    e.funktion = b.BefehlText;
    e.anAus = std::clamp(b.BefehlAuswahl - 3, 0, 2);
    Q_EMIT changed();
}

// ---- information files ------------------------------------------------------------------------------

QString TZugEdit::Datei(InfoDatei datei) const
{
    const TZug* z = Zug();
    const FahrzeugKnoten* k = z != nullptr ? datenbank_.findeId(z->ZugDatanbankNr) : nullptr;
    if (k == nullptr) {
        return {};
    }
    switch (datei) {
    case InfoDatei::Fahrzeug: return k->daten.VehicleInfoFile;
    case InfoDatei::Dekoder1: return k->daten.DecoderInfoFile1;
    case InfoDatei::Dekoder2: return k->daten.DecoderInfoFile2;
    }
    return {};
}

QString TZugEdit::DekoderName() const
{
    const TZug* z = Zug();
    const FahrzeugKnoten* k = z != nullptr ? datenbank_.findeId(z->ZugDatanbankNr) : nullptr;
    return k != nullptr ? k->daten.DecoderName : QString();
}

void TZugEdit::Ansehen(InfoDatei datei)
{
    const QString name = Datei(datei);
    // A relative name is joined to the program folder by plain concatenation.
    const QString pfad = QFileInfo(name).isAbsolute() ? name : projekt_.programFolder + name;
    if (name.isEmpty() || !QFileInfo(pfad).isFile()) {
        dialogs_.information(QStringLiteral("Datei ") + name + QStringLiteral(" nicht gefunden"));
        return;
    }
    // The viewer is chosen by the upper-cased suffix: PDF goes to the PDF view, BMP, JPG or JPEG
    // to the image view. Any other type is refused with a message.
    const QString endung = QFileInfo(pfad).suffix().toUpper();
    if (endung == QStringLiteral("PDF")) {
        Q_EMIT pdfZeigen(pfad);
    } else if (endung == QStringLiteral("BMP") || endung == QStringLiteral("JPG") || endung == QStringLiteral("JPEG")) {
        Q_EMIT bildZeigen(pfad);
    } else {
        dialogs_.information(QStringLiteral("Datei ") + name + QStringLiteral(" kann nicht angezeigt werden"));
    }
}

void TZugEdit::Wartung()
{
    // The opener is an optional callback. Without one nothing happens; with the train gone, zugDa
    // also closes the editor.
    if (WartungOeffnen && zugDa()) {
        WartungOeffnen(*Zug());
    }
}

void TZugEdit::LokEinmessen()
{
    if (LokEinmessenOeffnen && zugDa()) {
        LokEinmessenOeffnen(*Zug());
    }
}

QStringList TZugEdit::DebugZeilen() const
{
    const TZug* z = Zug();
    if (z == nullptr) {
        return {};
    }
    // ZugStatus is shown as its number, 0..3.
    return {QStringLiteral("ZugNr : %1").arg(z->ZugNr),
            QStringLiteral("ZugDatanbankNr : %1").arg(z->ZugDatanbankNr),
            QStringLiteral("ECOSID : ") + z->ECOSID,
            QStringLiteral("ZugHaltestelleID : %1").arg(z->ZugHaltestelleID),
            QStringLiteral("ZugStartHaltestelleID : %1").arg(z->ZugStartHaltestelleID),
            QStringLiteral("ZugFahrstrasseID : %1").arg(z->ZugFahrstrasseID),
            QStringLiteral("ZugZielHaltestelleID : %1").arg(z->ZugZielHaltestelleID),
            QStringLiteral("ZugStatus : %1").arg(static_cast<int>(z->ZugStatus))};
}
