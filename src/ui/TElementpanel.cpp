/*
 * A palette of sample elements for the track-plan editor, fixed at 100 x 610 and movable by
 * dragging. The constructor turns the row table into Muster entries (kind, rectangle, hint) and
 * builds a TGleisBildElement for each row sample in the same order. It then adds four control
 * samples and the jump mark, whose element is the last one in elemente_. paintEvent walks muster_
 * and elemente_ in step, musterBei maps a point to a sample for clicks and tool tips, and a press
 * outside every sample starts a drag. The panel redraws on the editor's changes and on the plan's
 * jump-mark changes.
 */
#include "ui/TElementpanel.h"

#include "diagram/ElementArten.h"
#include "diagram/GleisBild.h"
#include "diagram/GleisbildEditor.h"
#include "diagram/GleisbildZeichner.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

// One palette row: its y, the kind in each of the four columns and each sample's hint.
struct Zeile {
    int y;
    std::array<int, 4> kinds; // 0: no sample in that column
    std::array<const char*, 4> hinweise;
};

// The rows of the palette: y and the kinds at x = 6, 27, 48, 69, with their hints.
std::vector<Zeile> zeilen()
{
    const char* gleis = "Gleis";
    const char* tunnel = "Tunneleingang";
    const char* bogen = "Bogengleis";
    const char* weiche = "Weiche";
    const char* signal = "Signal";
    return {
        {6, {21, 22, 47, 48}, {gleis, gleis, gleis, gleis}},
        {27, {23, 24, 25, 26}, {"Prellbock", "Prellbock", "Prellbock", "Prellbock"}},
        {48, {27, 28, 29, 30}, {tunnel, tunnel, tunnel, tunnel}},
        {69, {31, 32, 33, 34}, {tunnel, tunnel, tunnel, tunnel}},
        {90, {78, 15, 79, 20}, {tunnel, tunnel, tunnel, tunnel}},
        {119, {35, 36, 37, 38}, {bogen, bogen, bogen, bogen}},
        {140, {39, 40, 41, 42}, {bogen, bogen, bogen, bogen}},
        {161, {43, 44, 45, 46}, {bogen, bogen, bogen, bogen}},
        {189, {62, 63, 64, 65}, {weiche, weiche, weiche, weiche}},
        {210, {66, 67, 68, 69}, {weiche, weiche, weiche, weiche}},
        {231, {70, 71, 72, 73}, {weiche, weiche, weiche, weiche}},
        {252, {74, 75, 76, 77}, {weiche, weiche, weiche, weiche}},
        {281, {58, 59, 60, 61}, {"Kreuzung", "Kreuzung", "Kreuzung", "Kreuzung"}},
        {302, {55, 56, 82, 83}, {"Doppelkreuzweiche", "Doppelkreuzweiche", "Doppelkreuzweiche", "Doppelkreuzweiche"}},
        {323, {53, 54, 0, 0}, {"Uberfuhrung Hor", "Uberfuhrung Ver", "", ""}},
        {344, {13, 14, 80, 81}, {"Bahnübergang", "Bahnübergang", "2-Gleisiger Bahnübergang", "2-Gleisiger Bahnübergang"}},
        {369, {1, 2, 3, 4}, {signal, signal, signal, signal}},
        {390, {5, 6, 7, 8}, {signal, signal, signal, signal}},
        {411, {9, 10, 11, 12}, {signal, signal, signal, signal}},
        {432, {16, 17, 0, 0}, {"Ablaufsteuerung Taste", "Ablaufsteuerung Taste", "", ""}},
        {453,
         {84, 86, 85, 87},
         {"Fahrtrichtung Links", "Fahrtrichtung Rechts", "Fahrtrichtung Oben", "Fahrtrichtung Unten"}},
        {474, {88, 89, 0, 0}, {"Fahrtrichtung Links-Rechts", "Fahrtrichtung Oben-Unten", "", ""}},
    };
}

// x of the four columns; the row table's kinds are placed at these positions.
constexpr std::array<int, 4> kSpalten{6, 27, 48, 69};

} // namespace

TElementpanel::TElementpanel(TGleisbildEditor& editor, TGleisBild& bild, QWidget* parent)
    : QFrame(parent),
      editor_(editor),
      bild_(bild)
{
    setObjectName(QStringLiteral("TElementpanel"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    setFixedSize(100, 610);
    for (const Zeile& z : zeilen()) {
        for (size_t i = 0; i < 4; ++i) {
            const int kind = z.kinds[i];
            // A gap adds neither a Muster nor an element, which keeps muster_ and elemente_ in
            // step.
            if (kind == 0) {
                continue;
            }
            muster_.push_back(
                {kind, QRect(kSpalten[i], z.y, ElementGroesse, ElementGroesse), QString::fromUtf8(z.hinweise[i])});
            // The two-track crossing's sample shows its upper or left half.
            const int bildKind = kind == 80 ? 49 : kind == 81 ? 51 : kind;
            // The element order must match the order of the row samples in muster_, because
            // paintEvent takes the elements by a running index.
            elemente_.push_back(std::make_unique<TGleisBildElement>(bild_, bildKind));
        }
    }
    taster_ = std::make_unique<TSchalterElement>(QStringLiteral("Taster"));
    taster_->Caption = QStringLiteral("Test");
    taster_->SetTasterSchalter(TGleisbildEditor::Taster);
    schalter_ = std::make_unique<TSchalterElement>(QStringLiteral("Schalter"));
    schalter_->Caption = QStringLiteral("Test");
    schalter_->SetTasterSchalter(TGleisbildEditor::AnAusSchalter);
    sound_ = std::make_unique<TSoundSchalterElement>(QStringLiteral("Sound"));
    text_ = std::make_unique<TTextElement>();
    text_->Text = QStringLiteral("Tekst");
    text_->Width = 63;
    // The control samples get no element in elemente_; paintEvent draws them from taster_,
    // schalter_, sound_ and text_.
    muster_.push_back({TGleisbildEditor::Taster, QRect(6, 501, taster_->Width, taster_->Height), QStringLiteral("Taster")});
    muster_.push_back(
        {TGleisbildEditor::AnAusSchalter, QRect(6, 523, schalter_->Width, schalter_->Height), QStringLiteral("Schalter")});
    muster_.push_back({TGleisbildEditor::SoundTaste, QRect(6, 550, 20, 20), QStringLiteral("Soundausgabe")});
    muster_.push_back({TGleisbildEditor::TextFeld, QRect(29, 550, 63, 20), QStringLiteral("Textfeld")});
    // The jump mark comes last in both lists; paintEvent and musterBei reach its element through
    // elemente_.back().
    muster_.push_back({SprungmarkeArt, QRect(6, 580, ElementGroesse, ElementGroesse), QStringLiteral("Sprungmarke")});
    elemente_.push_back(std::make_unique<TGleisBildElement>(bild_, SprungmarkeArt));
    // qOverload<> selects the no-argument update().
    connect(&editor_, &TGleisbildEditor::changed, this, qOverload<>(&QWidget::update));
    connect(&bild_, &TGleisBild::sprungmarkenGeaendert, this, qOverload<>(&QWidget::update));
}

TElementpanel::~TElementpanel() = default;

void TElementpanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    ZeichenOptionen o;
    o.modus = BildModus::Einfuegen;
    size_t element = 0;
    // Read once per paint; 0 means no jump mark is free.
    const int frei = editor_.FreieSprungmarke();
    for (const Muster& m : muster_) {
        const bool rasterArt = m.kind >= 1 && m.kind <= 89;
        if (m.kind == SprungmarkeArt) {
            // The sample's number is set before drawing, so it shows the next free jump mark.
            TGleisBildElement& s = *elemente_.back();
            s.SprungmarkeNr = frei;
            if (frei == 0) {
                // Skips both the drawing and the red frame; musterBei ignores the sample in this
                // case too.
                continue; // all eight in use
            }
        }
        p.save();
        p.translate(m.rect.topLeft());
        if (rasterArt) {
            // The running index advances only for row samples, not for the jump mark, which always
            // uses the last element.
            const TGleisBildElement& e = m.kind == SprungmarkeArt ? *elemente_.back() : *elemente_[element++];
            ElementZeichnen(p, e, o, bild_.trains());
        } else if (m.kind == TGleisbildEditor::Taster) {
            SchalterZeichnen(p, *taster_, true, editor_.ElementAuswahl == m.kind);
        } else if (m.kind == TGleisbildEditor::AnAusSchalter) {
            SchalterZeichnen(p, *schalter_, true, editor_.ElementAuswahl == m.kind);
        } else if (m.kind == TGleisbildEditor::SoundTaste) {
            SoundSchalterZeichnen(p, *sound_, true, editor_.ElementAuswahl == m.kind);
        } else {
            TextElementZeichnen(p, *text_);
        }
        p.restore();
        if (editor_.ElementAuswahl == m.kind) {
            p.setPen(QPen(Qt::red, 1));
            p.setBrush(Qt::NoBrush);
            // The frame grows one pixel up and left: a sample at (6, 6) gets a frame starting at
            // (5, 5).
            p.drawRect(m.rect.adjusted(-1, -1, 0, 0));
        }
    }
}

const TElementpanel::Muster* TElementpanel::musterBei(QPoint pos) const
{
    for (const Muster& m : muster_) {
        // The first sample under the point wins; the jump mark counts only while one is free.
        if (m.rect.contains(pos) && (m.kind != SprungmarkeArt || editor_.FreieSprungmarke() != 0)) {
            return &m;
        }
    }
    return nullptr;
}

void TElementpanel::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (const Muster* m = musterBei(pos)) {
        // A click on a sample only chooses it and does not start a drag.
        editor_.PaletteWaehlen(m->kind);
        return;
    }
    // The press point is kept in panel coordinates.
    ziehen_ = pos;
}

// The panel moves with a drag on its free area.
void TElementpanel::mouseMoveEvent(QMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton) != 0 && musterBei(ziehen_) == nullptr) {
        // Keeps the press point under the cursor: pressed at (50, 600) with the mouse now at (60,
        // 605), the panel moves 10 right and 5 down.
        move(mapToParent(event->position().toPoint() - ziehen_));
    }
}

bool TElementpanel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* hilfe = static_cast<QHelpEvent*>(event);
        if (const Muster* m = musterBei(hilfe->pos())) {
            QToolTip::showText(hilfe->globalPos(), m->hinweis, this);
        } else {
            QToolTip::hideText();
        }
        // The tool-tip event counts as handled whether or not a sample was hit.
        return true;
    }
    return QFrame::event(event);
}
