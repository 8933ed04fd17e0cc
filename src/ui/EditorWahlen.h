// The editor's choosers over the diagram: the contact-number chooser (mode 5), the accessory
// chooser (mode 6) and the colour panel (mode 8), each shown only in its mode and movable by
// dragging. They set the editor's offered number or colour; the editor applies it on a click.
#pragma once

#include <QObject>

class QFrame;
class QLineEdit;
class QWidget;
class TGleisbildEditor;

class EditorWahlen : public QObject {
    Q_OBJECT
public:
    EditorWahlen(TGleisbildEditor& editor, QWidget* fenster);
    void aktualisieren();

private:
    QFrame* nummernWahl(const QString& name, QLineEdit*& feld, bool kontakt);
    QFrame* farbPanel();

    TGleisbildEditor& editor_;
    QWidget* fenster_;
    QFrame* kontakt_ = nullptr;
    QFrame* magnet_ = nullptr;
    QFrame* farbe_ = nullptr;
    QLineEdit* kontaktFeld_ = nullptr;
    QLineEdit* magnetFeld_ = nullptr;
};
