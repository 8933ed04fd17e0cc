// The element settings panel ("TSettingsPanel") of the plan editor's base mode: a click on a
// grid element opens it beside the element with the fields its category has (contact number,
// accessory number and direction, program, jump-mark label, delete); a click on an exit-signal
// key of a loco display opens it for that signal. Every change is a command on the editor's
// undo stack; the keystrokes of one field merge into one command while the field keeps the
// focus. UI thread; the widget shows `Zustand()` and calls the operations.
#pragma once

#include "diagram/GleisbildBefehle.h"

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

class Dialogs;
class QUndoStack;
class TGleisBild;
class TGleisBildElement;
struct ProjectSettings;

class TElementEinstellungen : public QObject {
    Q_OBJECT
public:
    // What the panel shows.
    struct Zustand {
        bool offen = false;
        QPoint pos;
        QSize groesse{170, 90};
        bool kontaktSichtbar = false;
        QString kontakt;
        bool magnetSichtbar = false;
        QString magnetLabel;
        QString magnet;
        bool richtungSichtbar = false;
        QString richtungText;
        bool richtung = false;
        bool loeschenSichtbar = false;
        bool programmSichtbar = false;
        QString programm;
        QString sprungmarke; // the jump-mark label; empty: hidden
        bool liste = false;  // the command station's accessory list is embedded
        // The program choice ("TAblaufsteuerungPanel") beside the panel.
        bool programmWahl = false;
        QStringList programmNamen;
        QString programmWahlFarbe; // `PanelColor`
    };

    // `magnetName` is the editor's name of the accessory last chosen from a station's list;
    // `magnetGeaendert` its flag that accessory numbers changed; `programmNamen` gives the
    // sequence-control programs.
    TElementEinstellungen(Dialogs& dialogs, const ProjectSettings& settings, TGleisBild& bild, QUndoStack& undo,
                          const QString& magnetName, bool& magnetGeaendert, std::function<QStringList()> programmNamen);

    // A grid element other than a loco display clicked in mode 2; `fensterBreite` keeps the
    // panel inside the window.
    void Oeffnen(TGleisBildElement& element, int fensterBreite);
    // The left or right exit-signal key of a loco display clicked in mode 2.
    void SignalOeffnen(TGleisBildElement& anzeige, bool links, int fensterBreite);
    void Schliessen();
    const Zustand& zustand() const { return zustand_; }
    // A contact number up to 512 (the feedback-contact table's size); more gives 512 and the
    // message.
    static int KontaktBegrenzen(Dialogs& dialogs, int nr);
    // Where a panel for `e` opens: 20 pixels right of and 10 below its top left corner, the left
    // edge at most the window width - 250.
    static QPoint NebenElement(const TGleisBildElement& e, int fensterBreite);
    // The element being edited, or nullptr.
    TGleisBildElement* Element() const;

    // The fields. A field's text: digits only (the widget lets nothing else in).
    void KontaktNrGeaendert(const QString& text);
    void MagnetArtNrGeaendert(const QString& text);
    void RichtungGeaendert(bool an);
    // A field lost the focus: its next change is a command of its own.
    void FeldVerlassen() { offenerBefehl_ = nullptr; }
    // A click into the program field opens the choice of programs; its "Ok" puts the chosen
    // name into the field (not yet into the element) and closes the choice.
    void ProgrammWahlOeffnen();
    void ProgrammGewaehlt(const QString& name);
    // "&OK" of the program fields and of the accessory list.
    void ProgrammOk(const QString& name);
    void ListeOk();
    // The delete key: asks, then removes the element (a jump mark with its other end, a
    // crossing half with its partner).
    void Loeschen();

Q_SIGNALS:
    void changed();

private:
    void fuellen(TGleisBildElement& e);
    // Applies `aendern` to the edited element (and its crossing partner) as one command, merged
    // into the field's open command.
    void aendern(const QString& text, const std::function<void(TGleisBildElement&)>& aendern);
    TGleisBildElement* partner(const TGleisBildElement& e) const;

    Dialogs& dialogs_;
    const ProjectSettings& settings_;
    TGleisBild& bild_;
    QUndoStack& undo_;
    const QString& magnetName_;
    bool& magnetGeaendert_;
    std::function<QStringList()> programmNamen_;
    Zustand zustand_;
    QString name_; // the edited element's name and cell
    QPoint zelle_;
    int signal_ = 0; // 0 ordinary, 1 left exit signal, 2 right exit signal
    class ElementWerteBefehl* offenerBefehl_ = nullptr;
};
