// What the diagram widget hands on when the user clicks: the widget hit-tests by arithmetic and
// calls these; the run-mode controller (and later the editor) decide what happens. UI thread.
#pragma once

#include <QPoint>
#include <Qt>

class TGleisBildElement;
class TSchalterElement;
class TSoundSchalterElement;
struct Treffer;

class GleisbildEingabe {
public:
    virtual ~GleisbildEingabe() = default;

    // A click on a grid element (any category, loco displays outside their signal buttons).
    virtual void ElementKlick(TGleisBildElement& element, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) = 0;
    // A click on the exit-signal button at the left or right end of a loco display.
    virtual void SignalTasteKlick(TGleisBildElement& display, bool links) = 0;
    // A click on the "on" (`anTaste`) or "off" key of a switch panel.
    virtual void SchalterKlick(TSchalterElement& schalter, bool anTaste) = 0;
    virtual void SoundSchalterKlick(TSoundSchalterElement& sound, Qt::MouseButton button) = 0;
    // A left press on a free-standing element or the turntable (`treffer`), before the calls
    // above: the editor drags them and picks up their kind.
    virtual void FreiesElementKlick(const Treffer& treffer, QPoint pixel) = 0;
    // A click on the empty background at `pixel` (diagram pixels).
    virtual void HintergrundKlick(QPoint pixel, Qt::MouseButton button) = 0;
    // The mouse moved with a button held to `pixel`, over `element` (nullptr: none); and the
    // button was let go.
    virtual void MausBewegt(TGleisBildElement* element, QPoint pixel) = 0;
    virtual void MausLos() = 0;
    // The mouse moved over the diagram with no button held.
    virtual void MausSchwebt(QPoint pixel) = 0;
};
