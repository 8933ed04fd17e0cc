// The box "Schalter/Taster Einstellung" of the plan editor's base mode for a switch panel: its
// accessory from the list "0" .. `MagnetArtikelAnzahl`, push button or on/off switch, caption,
// key font, background and key picture, with a preview. "Ok" applies them as one command on the
// editor's undo stack, "Löschen" deletes the panel. UI thread; the widget shows `zustand()`.
#pragma once

#include "core/ColorText.h"
#include "diagram/SchalterElement.h"

#include <QFont>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>

class Dialogs;
class QUndoStack;
class TGleisBild;
struct ProjectSettings;

class TSchalterEinstellung : public QObject {
    Q_OBJECT
public:
    struct Zustand {
        bool offen = false;
        QPoint pos;
        QStringList magnetListe; // "SchalterMagnetArtListBox"
        int gewaehlt = -1;
        int typ = TSchalterElement::AnAus; // "Taster" 201 / "AN/AUS" 202
        QString text;                      // "SchalterEdit", shown for 201
        QFont schrift;
        TColor hintergrund = clBtnFace;
        int bildNr = 0;
        // The preview: its width, its key's width and colour; the "off" key for 202.
        int vorschauBreite = 62;
        int tasteBreite = 16;
        bool tasteRot = false;
        bool bilderWahl = false; // "PicturePanel"
    };
    // The preview's width and its key's width for a caption `textBreite` pixels wide; a caption
    // of 100 pixels or more keeps `bisher`.
    struct Breiten {
        int vorschau = 0;
        int taste = 0;
        bool operator==(const Breiten&) const = default;
    };
    static Breiten VorschauBreiten(int typ, int textBreite, Breiten bisher);

    TSchalterEinstellung(Dialogs& dialogs, const ProjectSettings& settings, TGleisBild& bild, QUndoStack& undo);

    // Opens the box 40 pixels right of and 10 below the panel; the accessory list is filled now.
    void Oeffnen(const TSchalterElement& schalter);
    void Schliessen(); // "Abbrechen"
    const Zustand& zustand() const { return zustand_; }
    void MagnetWaehlen(int zeile);
    void TypWaehlen(int typ);
    void TextGeaendert(const QString& text);
    void SchriftWaehlen();
    void FarbeWaehlen();
    // The picture key opens the choice; a key of either row chooses its column's pair (the even
    // number) and closes it.
    void BilderWahlOeffnen();
    void BildGewaehlt(int bild);
    void Ok();
    void Loeschen();

Q_SIGNALS:
    void changed();

private:
    TSchalterElement* element() const;
    void vorschau();

    Dialogs& dialogs_;
    const ProjectSettings& settings_;
    TGleisBild& bild_;
    QUndoStack& undo_;
    Zustand zustand_;
    QString name_;
};
