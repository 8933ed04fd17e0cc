// The track-plan editor's edits as undo commands. A command names the elements it touches by
// name and cell, never by pointer: undoing an insertion destroys the element, redoing it makes a
// new one with the same name. Each command leaves the grid links, the jump-mark table and the
// flags for contact lists and the accessory table as the edit itself does, and sets
// `GleisplanGeaendert` when the edit did.
#pragma once

#include "diagram/GleisBild.h"

#include <QPoint>
#include <QUndoCommand>
#include <vector>

// A grid element as the factory needs it to make it again, with its name.
struct ElementAbbild {
    GridElementDaten daten;
    QString name;
    QString hint;
};
ElementAbbild AbbildVon(const TGleisBildElement& e);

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

// The element called `name` in cell `zelle`, or nullptr.
TGleisBildElement* ElementNamens(const TGleisBild& bild, const QString& name, QPoint zelle);
