// The editor's panels over the diagram, in its pixels: the context menu that offers a loco
// display at an empty cell and the choice of its variant ("LokAnzeigeAuswahlPanel"), the
// jump-mark information beside a new pair ("SprungmarkeInfoPanel"), the turntable delete
// confirmation ("DrehscheibeloschenPanel"), the element settings ("TSettingsPanel"), the
// loco-display settings with the station choice, and the text and switch boxes. They show the
// editor's state and hand the choices back to it.
#pragma once

#include <QObject>
#include <memory>

class QFrame;
class QLabel;
class QMenu;
class QWidget;
class TGleisBild;
class TGleisbildEditor;
class TSettingsPanel;

class EditorPanels : public QObject {
    Q_OBJECT
public:
    EditorPanels(TGleisbildEditor& editor, TGleisBild& bild, QWidget* diagramm);
    ~EditorPanels() override;
    void aktualisieren();
    QMenu* lokAnzeigeMenue() const { return menue_; }
    // The element settings panel; it shows the station's accessory list where there is one.
    TSettingsPanel* settingsPanel() const { return settings_; }

Q_SIGNALS:
    // "Haltestellen Bearbeiten" in the station choice.
    void haltestellenBearbeiten();

protected:
    // The visible part of the plan is the window the panels are kept inside.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QFrame* lokAnzeigeAuswahl();
    QFrame* sprungmarkeInfo();
    QFrame* drehscheibeLoeschen();
    void menueZeigen(QPoint pixel);

    TGleisbildEditor& editor_;
    TGleisBild& bild_;
    QWidget* diagramm_;
    QMenu* menue_ = nullptr;
    QFrame* lokAuswahl_ = nullptr;
    QLabel* lokAuswahlText_ = nullptr;
    QFrame* sprungInfo_ = nullptr;
    QFrame* drehscheibe_ = nullptr;
    TSettingsPanel* settings_ = nullptr;
};
