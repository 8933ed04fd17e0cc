// The track-plan editor's edits as undo commands. A command names the elements it touches by
// name and cell, never by pointer: undoing an insertion destroys the element, redoing it makes a
// new one with the same name. Each command leaves the grid links, the jump-mark table and the
// flags for contact lists and the accessory table as the edit itself does, and sets
// `GleisplanGeaendert` when the edit did.
#pragma once

#include "diagram/GleisBild.h"

#include <QPoint>
#include <QUndoCommand>
#include <functional>
#include <vector>

class QUndoStack;

// A grid element as the factory needs it to make it again, with its name.
struct ElementAbbild {
    GridElementDaten daten;
    QString name;
    QString hint;
    int stelle = -1; // its place in the creation order; -1: at the end
};
ElementAbbild AbbildVon(const TGleisBild& bild, const TGleisBildElement& e);

// Inserting grid elements: one element, a jump-mark pair or the two halves of a crossing.
class ElementeEinfuegenBefehl : public QUndoCommand {
public:
    ElementeEinfuegenBefehl(TGleisBild& bild, const QString& text, std::vector<ElementAbbild> elemente);
    void undo() override;
    void redo() override;

private:
    TGleisBild& bild_;
    std::vector<ElementAbbild> elemente_;
};

// Deleting grid elements: an insertion the other way round (undo makes them again, named as
// they were).
class ElementeLoeschenBefehl : public ElementeEinfuegenBefehl {
public:
    using ElementeEinfuegenBefehl::ElementeEinfuegenBefehl;
    void undo() override { ElementeEinfuegenBefehl::redo(); }
    void redo() override { ElementeEinfuegenBefehl::undo(); }
};

// The values the element settings change, of one element found by name and cell.
struct ElementWerte {
    QString name;
    QPoint zelle;
    int GleisKontaktNr = 0;
    int MagnetArtNr = 0;
    int MagnetArtNr0 = 0;
    int MagnetArtNr1 = 0;
    bool StellungDrehen = false;
    bool StellungDrehen0 = false;
    bool StellungDrehen1 = false;
    QString AblaufsteuerungName;
    QString Hint;
    bool operator==(const ElementWerte&) const = default;
};
ElementWerte WerteVon(const TGleisBildElement& e);

// A change made in the element settings: the values of one element (and a crossing's partner
// half) before and after. A field's further keystrokes replace the values after.
class ElementWerteBefehl : public QUndoCommand {
public:
    ElementWerteBefehl(TGleisBild& bild, const QString& text, std::vector<ElementWerte> vorher,
                       std::vector<ElementWerte> nachher);
    void undo() override;
    void redo() override;
    void nachherSetzen(std::vector<ElementWerte> nachher);

private:
    void setzen(const std::vector<ElementWerte>& werte);
    TGleisBild& bild_;
    std::vector<ElementWerte> vorher_;
    std::vector<ElementWerte> nachher_;
};

// Applies `aendern` to `elemente` as one command named `text`. While `offen` is the newest
// command on the stack the change joins it (the keystrokes of one field); `offen` then names the
// command the change went into.
void WerteAendern(TGleisBild& bild, QUndoStack& undo, ElementWerteBefehl*& offen, const QString& text,
                  const std::vector<TGleisBildElement*>& elemente, const std::function<void()>& aendern);

// Moving one grid element from one cell to another.
class ElementVerschiebenBefehl : public QUndoCommand {
public:
    ElementVerschiebenBefehl(TGleisBild& bild, const QString& name, QPoint von, QPoint nach);
    void undo() override;
    void redo() override;

private:
    void setzen(QPoint von, QPoint nach);
    TGleisBild& bild_;
    QString name_;
    QPoint von_;
    QPoint nach_;
};

// One value of elements changed: a contact-number stroke, an accessory number, a colour.
class ElementWertBefehl : public QUndoCommand {
public:
    enum class Wert { GleisKontaktNr, MagnetArtNr, GleisFarbe };
    struct Aenderung {
        QString name;
        QPoint zelle;
        int alt = 0;
        int neu = 0;
        QString altHint;
        QString neuHint;
    };
    ElementWertBefehl(TGleisBild& bild, Wert wert, std::vector<Aenderung> aenderungen);
    void undo() override;
    void redo() override;
    // A stroke goes on: the next element painted joins this command (already set on the plan).
    void anfuegen(const Aenderung& a) { aenderungen_.push_back(a); }
    bool enthaelt(const QString& name) const;

private:
    void setzen(bool neu);
    TGleisBild& bild_;
    Wert wert_;
    std::vector<Aenderung> aenderungen_;
};

// A free-standing element: a text field, a switch panel, a sound button or the turntable, found
// by its kind, its name (text fields have none: their text) and its top-left pixel.
struct FreiesAbbild {
    enum class Art { Text, Schalter, Sound, Drehscheibe };
    Art art = Art::Text;
    QPoint pos;
    QString name;
    QString text;           // the text field's text
    int breite = 0;         // the text field's width
    int tasterSchalter = 0; // the switch panel's kind
    QString datei;          // the sound button's file
    int stelle = -1;        // its place in its list; -1: at the end
};
// Moves that element from `von` to `nach`; false when it is not at `von`.
bool FreiesElementVerschieben(TGleisBild& bild, const FreiesAbbild& a, QPoint von, QPoint nach);

// Inserting a text field, a switch panel or a sound button.
class FreiesEinfuegenBefehl : public QUndoCommand {
public:
    FreiesEinfuegenBefehl(TGleisBild& bild, FreiesAbbild element, const QString& text = QStringLiteral("Element einfügen"));
    void undo() override;
    void redo() override;

private:
    TGleisBild& bild_;
    FreiesAbbild element_;
};

// Deleting a sound button: the insertion the other way round.
class FreiesLoeschenBefehl : public FreiesEinfuegenBefehl {
public:
    using FreiesEinfuegenBefehl::FreiesEinfuegenBefehl;
    void undo() override { FreiesEinfuegenBefehl::redo(); }
    void redo() override { FreiesEinfuegenBefehl::undo(); }
};

// A sound button's file chosen in its box.
class SoundDateiBefehl : public QUndoCommand {
public:
    SoundDateiBefehl(TGleisBild& bild, const QString& name, const QString& alt, const QString& neu);
    void undo() override { setzen(alt_); }
    void redo() override { setzen(neu_); }

private:
    void setzen(const QString& datei);
    TGleisBild& bild_;
    QString name_;
    QString alt_;
    QString neu_;
};

// Moving a free-standing element or the turntable by pixels.
class FreiesVerschiebenBefehl : public QUndoCommand {
public:
    FreiesVerschiebenBefehl(TGleisBild& bild, FreiesAbbild element, QPoint von, QPoint nach);
    void undo() override;
    void redo() override;

private:
    TGleisBild& bild_;
    FreiesAbbild element_;
    QPoint von_;
    QPoint nach_;
};

// Taking the turntable off the plan.
class DrehscheibeLoeschenBefehl : public QUndoCommand {
public:
    explicit DrehscheibeLoeschenBefehl(TGleisBild& bild);
    void undo() override;
    void redo() override;

private:
    void setzen(bool platziert);
    TGleisBild& bild_;
};

// The element called `name` in cell `zelle`, or nullptr.
TGleisBildElement* ElementNamens(const TGleisBild& bild, const QString& name, QPoint zelle);
