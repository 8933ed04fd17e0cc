// The editor's commands on loco displays: a station change, a train allowed or forbidden in the
// display's station, and deleting a display with the train standing in it. Each finds its
// display by name and cell when it runs, since undo may have made the element anew.
#pragma once

#include "diagram/GleisbildBefehle.h"
#include "diagram/HaltestellenWahlDienste.h"

#include <QPoint>
#include <QUndoCommand>
#include <memory>

class TZug;

class HaltestelleWechselnBefehl : public QUndoCommand {
public:
    HaltestelleWechselnBefehl(TGleisBild& bild, HaltestellenWahlDienste& dienste, const TGleisBildElement& anzeige,
                              int neueNr);
    void undo() override;
    void redo() override;

private:
    TGleisBildElement* anzeige() const;
    TGleisBild& bild_;
    HaltestellenWahlDienste& dienste_;
    QString name_;
    QPoint zelle_;
    int alteNr_;
    int neueNr_;
    TZug* zug_ = nullptr; // the train that stood in the display; not owned
    bool erstesMal_ = true;
    std::unique_ptr<HaltestellenWahlDienste::EntfernteFahrstrassen> routen_;
};

class ZugErlaubenBefehl : public QUndoCommand {
public:
    ZugErlaubenBefehl(HaltestellenWahlDienste& dienste, int haltestelleNr, int zugNr, bool erlaubt);
    // Undo puts a forbidden train back at its place in the list.
    void undo() override { dienste_.ZugErlauben(haltestelleNr_, zugNr_, !erlaubt_, stelle_); }
    void redo() override { stelle_ = dienste_.ZugErlauben(haltestelleNr_, zugNr_, erlaubt_, stelle_); }

private:
    HaltestellenWahlDienste& dienste_;
    int haltestelleNr_;
    int zugNr_;
    bool erlaubt_;
    int stelle_ = -1;
};

// The train standing in the display loses its station (train tracking is told) before the
// display goes; undo makes the display again and puts the train back.
class AnzeigeLoeschenBefehl : public ElementeLoeschenBefehl {
public:
    AnzeigeLoeschenBefehl(TGleisBild& bild, const TGleisBildElement& anzeige);
    void undo() override;
    void redo() override;

private:
    TGleisBildElement* anzeige() const;
    TGleisBild& bild_;
    QString name_;
    QPoint zelle_;
    TZug* zug_;
};
