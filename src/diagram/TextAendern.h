// The box "Text ändern" of the plan editor's base mode for a free-standing text field: the text,
// its font and background with a preview; "Ok" applies them as one command on the editor's undo
// stack, "Löschen" deletes the field. One field at a time is edited: opening the box for another
// forgets the first. UI thread; the widget shows `zustand()`.
#pragma once

#include "core/ColorText.h"
#include "diagram/TextElement.h"

#include <QFont>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <optional>

class Dialogs;
class QUndoStack;
class TGleisBild;

class TTextAendern : public QObject {
    Q_OBJECT
public:
    struct Zustand {
        bool offen = false;
        QPoint pos;
        QString text; // "TextAendernEdit"
        QFont schrift;
        TColor schriftFarbe = clBlack;
        TColor hintergrund = clBtnFace;
        QString vorschau; // the first three characters + "..."
        QSize vorschauGroesse;
    };
    TTextAendern(Dialogs& dialogs, TGleisBild& bild, QUndoStack& undo);

    // Opens the box 20 pixels right of and 10 below the field.
    void Oeffnen(const TTextElement& text);
    // "Abbrechen", a background click, leaving the editor.
    void Schliessen();
    const Zustand& zustand() const { return zustand_; }
    void TextGeaendert(const QString& text);
    void SchriftWaehlen();
    void FarbeWaehlen();
    void Ok();
    void Loeschen();

Q_SIGNALS:
    void changed();

private:
    TTextElement* element() const;

    Dialogs& dialogs_;
    TGleisBild& bild_;
    QUndoStack& undo_;
    Zustand zustand_;
    std::optional<TTextElement> abbild_; // the field as the box found it
};
