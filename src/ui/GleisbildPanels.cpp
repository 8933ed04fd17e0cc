/*
 * Builds the run-mode panels on the diagram, all hidden at first, and mirrors the run-mode
 * controller's state in them. `aktualisieren` copies geometry, visibility, texts and enable states
 * from the controller's `Umkehr`, `Sprungmarke`, `WeichenHinweis` and `Sound` records.
 * `BetriebsEingabe` passes each diagram event to `TGleisbildBetrieb`. After clicks it refreshes
 * the panels; after mouse moves, release and hover it does not.
 */
#include "ui/GleisbildPanels.h"

#include "diagram/TGleisbildBetrieb.h"
#include "ui/Eingaben.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A hidden raised frame. Unlike `NeuerRahmen` it cannot be dragged.
QFrame* panel(const QString& name, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setAutoFillBackground(true);
    frame->hide();
    return frame;
}
} // namespace

GleisbildPanels::GleisbildPanels(TGleisbildBetrieb& betrieb, QWidget* diagramm) : QObject(diagramm), betrieb_(betrieb)
{
    umkehr_ = panel(QStringLiteral("TUmkehrPanel"), diagramm);
    richtungTauschen_ = new QCheckBox(QStringLiteral("Richtung tauschen"), umkehr_);
    richtungTauschen_->setObjectName(QStringLiteral("RichtungTauschenCheckBox"));
    auto* umkehrLayout = new QHBoxLayout(umkehr_);
    umkehrLayout->addWidget(richtungTauschen_);
    // `clicked` fires only on a user's click, not on `setChecked`, so the refresh below doesn't
    // feed back into the controller.
    connect(richtungTauschen_, &QCheckBox::clicked, this, [this](bool checked) {
        betrieb_.RichtungTauschenKlick(checked);
        aktualisieren();
    });

    // A border-only marker with no background and a 2-pixel red border. It lets mouse events
    // through so the diagram under it still gets clicks.
    sprungmarke_ = panel(QStringLiteral("SprungmarkenPanel"), diagramm);
    sprungmarke_->setFrameShape(QFrame::Box);
    sprungmarke_->setAutoFillBackground(false);
    sprungmarke_->setStyleSheet(QStringLiteral("QFrame#SprungmarkenPanel { border: 2px solid red; }"));
    sprungmarke_->setAttribute(Qt::WA_TransparentForMouseEvents);

    weichenHinweis_ = panel(QStringLiteral("WeichenHinweisPanel"), diagramm);
    // Also transparent to the mouse, so the hint never blocks a click on a turnout beneath it.
    weichenHinweis_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* hinweisLayout = new QVBoxLayout(weichenHinweis_);
    hinweisLayout->setContentsMargins(4, 2, 4, 2);
    hinweisLayout->addWidget(new QLabel(QStringLiteral("Klick Weiche Stellung aendern."), weichenHinweis_));
    hinweisLayout->addWidget(new QLabel(QStringLiteral("Rechtsklick -> Weiche einfügen."), weichenHinweis_));

    sound_ = panel(QStringLiteral("SoundSchalterBox"), diagramm);
    auto* soundLayout = new QVBoxLayout(sound_);
    soundLayout->addWidget(new QLabel(QStringLiteral("Sound Schalter Einstellung"), sound_));
    soundDatei_ = new QLabel(sound_);
    soundDatei_->setTextFormat(Qt::PlainText);
    soundLayout->addWidget(soundDatei_);
    auto* keys = new QHBoxLayout;
    soundLayout->addLayout(keys);
    auto* waehlen = new QPushButton(QStringLiteral("Sound Datei"), sound_);
    soundOk_ = new QPushButton(QStringLiteral("&Ok"), sound_);
    soundLoeschen_ = new QPushButton(QStringLiteral("Löschen"), sound_);
    auto* abbrechen = new QPushButton(QStringLiteral("Abbrechen"), sound_);
    for (QPushButton* key : {waehlen, soundOk_, soundLoeschen_, abbrechen}) {
        keys->addWidget(key);
    }
    // Each sound key calls the controller and then refreshes, because the controller can change
    // the file name, the enabled keys and whether the box is shown.
    connect(waehlen, &QPushButton::clicked, this, [this] {
        betrieb_.SoundDateiWaehlen();
        aktualisieren();
    });
    connect(soundOk_, &QPushButton::clicked, this, [this] {
        betrieb_.SoundOk();
        aktualisieren();
    });
    connect(abbrechen, &QPushButton::clicked, this, [this] {
        betrieb_.SoundAbbrechen();
        aktualisieren();
    });
    connect(soundLoeschen_, &QPushButton::clicked, this, [this] {
        betrieb_.SoundLoeschen();
        aktualisieren();
    });
}

void GleisbildPanels::aktualisieren()
{
    // Geometry is set before visibility so a panel appears at its new place, not briefly at its
    // old one.
    umkehr_->setGeometry(betrieb_.Umkehr.rect);
    richtungTauschen_->setChecked(betrieb_.Umkehr.richtungTauschen);
    umkehr_->setVisible(betrieb_.Umkehr.sichtbar);
    sprungmarke_->setGeometry(betrieb_.Sprungmarke.rect);
    sprungmarke_->setVisible(betrieb_.Sprungmarke.sichtbar);
    weichenHinweis_->setGeometry(betrieb_.WeichenHinweis.rect);
    weichenHinweis_->setVisible(betrieb_.WeichenHinweis.sichtbar);
    soundDatei_->setText(betrieb_.Sound.datei);
    soundOk_->setEnabled(betrieb_.Sound.okEnabled);
    soundLoeschen_->setEnabled(betrieb_.Sound.loeschenEnabled);
    // Resized to fit the current file name.
    sound_->adjustSize();
    // The box is placed only when it turns visible. While open it stays put. `ImSichtbarenZeigen`
    // keeps it inside the visible plan and above the floating locomotive bar.
    if (!betrieb_.Sound.sichtbar) {
        sound_->hide();
    } else if (!sound_->isVisible()) {
        ImSichtbarenZeigen(sound_, betrieb_.Sound.pos); // opened: beside the button, inside the plan
    }
    // These three are raised on every refresh to stay above widgets made or raised since.
    for (QFrame* p : {umkehr_, sound_, weichenHinweis_}) {
        p->raise();
    }
    // A train taken up from its panel shows as the cursor until it is put down.
    if (!betrieb_.ZugPlatzierenAktiv()) {
        // The cursor is reset only when no train is being placed.
        umkehr_->window()->unsetCursor();
    }
}

// Each click handler lets the controller act first and then refreshes, so the panels show the
// state the click produced.
void BetriebsEingabe::ElementKlick(TGleisBildElement& element, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    betrieb_.ElementKlick(element, button, modifiers);
    panels_.aktualisieren();
}

void BetriebsEingabe::SignalTasteKlick(TGleisBildElement& display, bool links)
{
    betrieb_.SignalTasteKlick(display, links);
    panels_.aktualisieren();
}

void BetriebsEingabe::SchalterKlick(TSchalterElement& schalter, bool anTaste)
{
    betrieb_.SchalterKlick(schalter, anTaste);
    panels_.aktualisieren();
}

void BetriebsEingabe::SoundSchalterKlick(TSoundSchalterElement& sound, Qt::MouseButton button)
{
    betrieb_.SoundSchalterKlick(sound, button);
    panels_.aktualisieren();
}

void BetriebsEingabe::HintergrundKlick(QPoint pixel, Qt::MouseButton button)
{
    betrieb_.HintergrundKlick(pixel, button);
    panels_.aktualisieren();
}

// Move, release and hover go only to the controller; the panels are not refreshed for them.
void BetriebsEingabe::MausBewegt(TGleisBildElement* element, QPoint pixel)
{
    betrieb_.MausBewegt(element, pixel);
}

void BetriebsEingabe::MausLos()
{
    betrieb_.MausLos();
}

void BetriebsEingabe::FreiesElementKlick(const Treffer& treffer, QPoint pixel)
{
    betrieb_.FreiesElementKlick(treffer, pixel);
    panels_.aktualisieren();
}

void BetriebsEingabe::MausSchwebt(QPoint pixel)
{
    betrieb_.MausSchwebt(pixel);
}
