/*
 * Edits a copy of one switch panel's settings in `zustand_` and writes them back only on Ok.
 * Oeffnen copies the panel's fields, and each setter changes only `zustand_` and emits `changed`.
 * Setters that touch the caption, type or font rerun vorschau, which derives the preview widths
 * through VorschauBreiten. Ok and Loeschen find the panel again by name and push one
 * FreieWerteBefehl, with the new value or with none; both then close the box.
 */
#include "diagram/SchalterEinstellung.h"

#include "core/Dialogs.h"
#include "diagram/FreieWerteBefehl.h"
#include "diagram/GleisBild.h"
#include "diagram/Schrift.h"
#include "settings/ProjectSettings.h"

#include <QFontMetrics>
#include <QUndoStack>

TSchalterEinstellung::Breiten TSchalterEinstellung::VorschauBreiten(int typ, int textBreite, Breiten bisher)
{
    // Worked values: any on/off type gives {62, 16}; a push button with a 10-pixel caption gives
    // {46, 20}, and one with a 50-pixel caption gives {84, 56}.
    if (typ != TSchalterElement::Taster) {
        return {62, 16};
    }
    if (textBreite < 16) {
        return {46, 20};
    }
    if (textBreite < 100) {
        return {textBreite + 34, textBreite + 6};
    }
    return bisher;
}

TSchalterEinstellung::TSchalterEinstellung(Dialogs& dialogs, const ProjectSettings& settings, TGleisBild& bild,
                                           QUndoStack& undo)
    : dialogs_(dialogs),
      settings_(settings),
      bild_(bild),
      undo_(undo)
{
}

TSchalterElement* TSchalterEinstellung::element() const
{
    for (const auto& s : bild_.SchalterElemente()) {
        // A closed box finds nothing; otherwise the first panel with the stored name is returned,
        // so the lookup fails once the panel is gone.
        if (zustand_.offen && s->Name == name_) {
            return s.get();
        }
    }
    return nullptr;
}

void TSchalterEinstellung::Oeffnen(const TSchalterElement& schalter)
{
    name_ = schalter.Name;
    zustand_ = {};
    Zustand& z = zustand_;
    z.offen = true;
    z.pos = QPoint(schalter.Left + 40, schalter.Top + 10);
    // The loop runs to MagnetArtikelAnzahl inclusive, so row n holds the text of n and a count of
    // 10 gives 11 rows.
    for (int n = 0; n <= settings_.MagnetArtikelAnzahl; ++n) {
        z.magnetListe << QString::number(n);
    }
    z.gewaehlt =
        schalter.MagnetArtNummer >= 0 && schalter.MagnetArtNummer < z.magnetListe.size() ? schalter.MagnetArtNummer : -1;
    z.typ = schalter.TasterSchalter;
    z.text = schalter.Caption;
    z.schrift = SchriftVon(schalter);
    z.hintergrund = schalter.BackgroundColor;
    z.bildNr = schalter.BildNr;
    vorschau();
    Q_EMIT changed();
}

void TSchalterEinstellung::Schliessen()
{
    if (zustand_.offen) {
        zustand_ = {};
        name_.clear();
        Q_EMIT changed();
    }
}

// The preview's widths follow the caption; its key turns red while a push button is edited.
void TSchalterEinstellung::vorschau()
{
    Zustand& z = zustand_;
    const int breite = QFontMetrics(z.schrift).horizontalAdvance(z.text);
    // Passing the current widths as `bisher` lets a caption of 100 pixels or more keep the widths
    // it had before.
    const Breiten b = VorschauBreiten(z.typ, breite, {z.vorschauBreite, z.tasteBreite});
    z.vorschauBreite = b.vorschau;
    z.tasteBreite = b.taste;
    z.tasteRot = z.typ == TSchalterElement::Taster;
}

void TSchalterEinstellung::MagnetWaehlen(int zeile)
{
    if (zeile >= 0 && zeile < zustand_.magnetListe.size()) {
        zustand_.gewaehlt = zeile;
        Q_EMIT changed();
    }
}

void TSchalterEinstellung::TypWaehlen(int typ)
{
    // Any value other than the push-button code is taken as on/off.
    zustand_.typ = typ == TSchalterElement::Taster ? TSchalterElement::Taster : TSchalterElement::AnAus;
    vorschau();
    Q_EMIT changed();
}

void TSchalterEinstellung::TextGeaendert(const QString& text)
{
    zustand_.text = text;
    vorschau();
    Q_EMIT changed();
}

void TSchalterEinstellung::SchriftWaehlen()
{
    if (const auto schrift = dialogs_.chooseFont(zustand_.schrift)) {
        zustand_.schrift = *schrift;
        vorschau();
        Q_EMIT changed();
    }
}

void TSchalterEinstellung::FarbeWaehlen()
{
    if (const auto farbe = dialogs_.chooseColor(zustand_.hintergrund)) {
        zustand_.hintergrund = *farbe;
        Q_EMIT changed();
    }
}

void TSchalterEinstellung::BilderWahlOeffnen()
{
    zustand_.bilderWahl = true;
    Q_EMIT changed();
}

void TSchalterEinstellung::BildGewaehlt(int bild)
{
    // Rounds down to the even number of the pair, so 5 and 4 both give 4.
    zustand_.bildNr = bild - bild % 2;
    zustand_.bilderWahl = false;
    Q_EMIT changed();
}

// Everything in one command; with no list entry selected the accessory stays.
void TSchalterEinstellung::Ok()
{
    const TSchalterElement* e = element();
    if (e != nullptr) {
        const Zustand& z = zustand_;
        TSchalterElement neu = *e;
        if (z.gewaehlt >= 0) {
            neu.MagnetArtNummer = z.gewaehlt;
        }
        neu.Caption = z.text;
        neu.SetTasterSchalter(z.typ);
        SchriftSetzen(neu, z.schrift);
        neu.BackgroundColor = z.hintergrund;
        neu.BildNr = z.bildNr;
        const int breite = QFontMetrics(z.schrift).horizontalAdvance(z.text);
        // For a push button, a 40-pixel caption gives 74 and one of 15 pixels or less gives 46;
        // the on/off switch is always 63 wide.
        neu.Width = z.typ == TSchalterElement::Taster ? (breite > 15 ? breite + 34 : 46) : 63;
        undo_.push(new FreieWerteBefehl<TSchalterElement>(bild_, QStringLiteral("Schalter ändern"), *e, neu));
    }
    Schliessen();
}

void TSchalterEinstellung::Loeschen()
{
    const TSchalterElement* e = element();
    if (e != nullptr && dialogs_.yesNo(QStringLiteral("Schalter Löschen ?"))) {
        // Passing no new value is what distinguishes this command from Ok's change.
        undo_.push(new FreieWerteBefehl<TSchalterElement>(bild_, QStringLiteral("Schalter löschen"), *e, std::nullopt));
    }
    // Refusing the question also closes the box.
    Schliessen();
}
