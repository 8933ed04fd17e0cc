/*
 * Builds the "Text ändern" panel as a fixed-size frame with an edit line, a preview label and five
 * keys, each of which forwards straight to the TTextAendern logic. The panel keeps no text state
 * of its own. Every TTextAendern::changed runs aktualisieren, which copies the logic's Zustand
 * into the edit line and into the preview's text, font and colours, or hides the panel when the
 * state is closed. warOffen_ records whether the panel is already showing, so it is placed at the
 * state's position only on the step from closed to open.
 */
#include "ui/TTextAendernBox.h"

#include "diagram/TextAendern.h"

#include <QLabel>

TTextAendernBox::TTextAendernBox(TTextAendern& logik, QWidget* parent) : VerschiebbarerRahmen(parent), logik_(logik)
{
    setObjectName(QStringLiteral("TextAendernPanel"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    setFixedSize(193, 161);
    // The panel starts hidden; only aktualisieren shows it, once the logic's state reports it
    // open.
    hide();
    auto* titel = new QLabel(QStringLiteral("Text ändern"), this);
    titel->setGeometry(5, 3, 180, 18);
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("TextAendernEdit"));
    text_->setGeometry(5, 22, 183, 22);
    vorschau_ = new QLabel(this);
    vorschau_->setObjectName(QStringLiteral("TextVorschau"));
    vorschau_->setAutoFillBackground(true);
    vorschau_->setFrameShape(QFrame::Box);
    vorschau_->move(5, 50);
    auto* schrift = NeueTaste(QStringLiteral("Schrift"), QStringLiteral("SchriftBtn"), this);
    schrift->setGeometry(5, 100, 88, 24);
    auto* farbe = NeueTaste(QStringLiteral("Farbe"), QStringLiteral("FarbeBtn"), this);
    farbe->setGeometry(100, 100, 88, 24);
    auto* ok = NeueTaste(QStringLiteral("Ok"), QStringLiteral("OkBtn"), this);
    ok->setGeometry(5, 131, 56, 24);
    auto* abbrechen = NeueTaste(QStringLiteral("Abbrechen"), QStringLiteral("AbbrechenBtn"), this);
    abbrechen->setGeometry(64, 131, 66, 24);
    auto* loeschen = NeueTaste(QStringLiteral("Löschen"), QStringLiteral("LoeschenBtn"), this);
    loeschen->setGeometry(133, 131, 55, 24);
    // textEdited fires only on user typing, not on setText, so the text that aktualisieren writes
    // back does not call TextGeaendert again.
    connect(text_, &QLineEdit::textEdited, this, [this](const QString& t) { logik_.TextGeaendert(t); });
    connect(schrift, &QPushButton::clicked, this, [this] { logik_.SchriftWaehlen(); });
    connect(farbe, &QPushButton::clicked, this, [this] { logik_.FarbeWaehlen(); });
    connect(ok, &QPushButton::clicked, this, [this] { logik_.Ok(); });
    connect(abbrechen, &QPushButton::clicked, this, [this] { logik_.Schliessen(); });
    connect(loeschen, &QPushButton::clicked, this, [this] { logik_.Loeschen(); });
    connect(&logik_, &TTextAendern::changed, this, &TTextAendernBox::aktualisieren);
}

void TTextAendernBox::aktualisieren()
{
    const TTextAendern::Zustand& z = logik_.zustand();
    if (!z.offen) {
        // Clearing the flag lets the next opening place the panel at the state's position again.
        warOffen_ = false;
        hide();
        return;
    }
    // Comparing first means an unchanged text is not rewritten, which keeps the user's cursor
    // position and selection while typing.
    if (text_->text() != z.text) {
        text_->setText(z.text);
    }
    vorschau_->setText(z.vorschau);
    vorschau_->setFont(z.schrift);
    QPalette p = vorschau_->palette();
    p.setColor(QPalette::Window, ToQColor(z.hintergrund));
    p.setColor(QPalette::WindowText, ToQColor(z.schriftFarbe));
    vorschau_->setPalette(p);
    // The preview is clamped to 20..183 by 14..45 pixels, so a 300x10 request becomes 183x14; at y
    // 50 it then ends by y 95, above the keys at y 100, and by x 188 inside the 193-pixel frame.
    vorschau_->resize(std::min(183, std::max(20, z.vorschauGroesse.width())),
                      std::min(45, std::max(14, z.vorschauGroesse.height())));
    // The position is applied only when the panel opens; later updates leave the panel wherever it
    // currently is.
    if (!warOffen_) {
        warOffen_ = true;
        ImSichtbarenZeigen(this, z.pos);
    }
}
