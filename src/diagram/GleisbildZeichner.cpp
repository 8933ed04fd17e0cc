/*
 * Paints every part of the track diagram with QPainter and answers, by arithmetic alone, what lies
 * under a pixel and which tooltip it has. ZeichenOptionenVon copies the settings and mode once,
 * and the painting functions read only that copy. ElementZeichnen sends each grid element either
 * to the tile painter or to the loco display painter, with the element's top-left corner at the
 * painter's origin. Each public painter wraps its work in save/restore so pen, brush, clip and
 * render hints do not leak into the next element. GleisbildTreffer checks free-standing elements
 * before the grid, and GleisbildHinweis builds its tooltip on that result.
 */
#include "diagram/GleisbildZeichner.h"

#include "core/ColorText.h"
#include "settings/ProjectSettings.h"
#include "diagram/GleisBild.h"
#include "diagram/Schrift.h"
#include "diagram/Kacheln.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Width kept free at each end of a loco display for an exit-signal button; LokAnzeigeLayout moves
// and shrinks the frame by this much per free end.
constexpr int kLokAnzeigeSignalBreite = 21;

const QColor kRot(255, 0, 0);
const QColor kGruen = ToQColor(0x00008000);
const QColor kGelb = ToQColor(0x0000FFFF);
const QColor kMagenta = ToQColor(0x00FF00FF);
const QColor kGrauText(128, 128, 128);
const QColor kRahmenGrau = ToQColor(0x00808080);

// Pen colours of loco displays per track colour band.
QColor stiftFarbe(int band)
{
    // The keys are the band start rows that FarbBand returns; band 0 and any other value give
    // black.
    switch (band) {
    case 9: return ToQColor(0x00008000);
    case 18: return ToQColor(0x00FFFF00);
    case 27: return QColor(255, 180, 0);
    case 36: return ToQColor(0x00800080);
    case 45: return ToQColor(0x00800000);
    case 54: return ToQColor(0x00000080);
    default: return Qt::black;
    }
}

// Text colours: as the pens, except aqua and navy (both $00800000) and maroon ($00000080).
QColor schriftFarbe(int band)
{
    // Bands 18 and 45 share one text colour and band 54 has its own; every other band uses its pen
    // colour.
    switch (band) {
    case 18:
    case 45: return ToQColor(0x00800000);
    case 54: return ToQColor(0x00000080);
    default: return stiftFarbe(band);
    }
}

const QFont& arial12(bool fett)
{
    // Function statics are built on the first call and live for the whole program, so the returned
    // reference stays valid. The bold font is copied from the normal one, so the two differ only
    // in weight.
    static const QFont normal = [] {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(12);
        return f;
    }();
    static const QFont bold = [] {
        QFont f = normal;
        f.setBold(true);
        return f;
    }();
    return fett ? bold : normal;
}

const QFontMetrics& arial12Masse(bool fett)
{
    // Built from the cached fonts on first use, so nummer and textZentriert do not create new
    // metrics on every paint.
    static const QFontMetrics normal(arial12(false));
    static const QFontMetrics bold(arial12(true));
    return fett ? bold : normal;
}

// A number overlay: red, Arial bold 12 pixels, on white, top-left at `at`.
void nummer(QPainter& p, QPoint at, int n)
{
    const QString text = QString::number(n);
    const QFontMetrics& fm = arial12Masse(true);
    // The white backing is exactly as wide as the digits; for example, 12 gets a box two digit
    // advances wide and one line high.
    const QRect r(at, QSize(fm.horizontalAdvance(text), fm.height()));
    p.fillRect(r, Qt::white);
    p.setFont(arial12(true));
    p.setPen(kRot);
    p.drawText(r, Qt::AlignLeft | Qt::AlignTop, text);
}

void markierungen(QPainter& p, const TGleisBildElement& e, int w, int h)
{
    // An open frame: the polyline runs from the right edge along the top, down the left side and
    // back along the bottom, so the right side stays open. The red diagnosis mark is inset 2
    // pixels.
    if (e.DiagnoseMarkiert) {
        p.setPen(QPen(kRot, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(w, 2), QPointF(2, 2), QPointF(2, h - 1), QPointF(w, h - 1)}));
    }
    // The green manual-route mark is painted after the red one, so it lies on top when both are
    // set. Its 3-pixel pen is centred 1.5 pixels in, which keeps the stroke inside the element.
    if (e.FahrstrasseManuelGewaehlt) {
        p.setPen(QPen(kGruen, 3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(w, 1.5), QPointF(1.5, 1.5), QPointF(1.5, h - 1.5), QPointF(w, h - 1.5)}));
    }
}

bool zeigtMagnetArtNr(int kategorie)
{
    // Only these categories show the accessory-number overlay; all others skip it even when the
    // option is on.
    switch (static_cast<ElementKategorie>(kategorie)) {
    case ElementKategorie::Geschaltet:
    case ElementKategorie::Signal:
    case ElementKategorie::Doppelkreuzweiche:
    case ElementKategorie::ProgrammTaste:
    case ElementKategorie::BahnuebergangOben:
    case ElementKategorie::BahnuebergangUnten:
        return true;
    default:
        return false;
    }
}

void gitterElementZeichnen(QPainter& p, const TGleisBildElement& e, const ZeichenOptionen& o)
{
    // The tile row comes from KachelZeile, and KachelRect picks the column by GleisBildNr within
    // that row.
    const int zeile = KachelZeile(e, o.inFarbe);
    p.drawImage(QPoint(0, 0), GleisKachelBild(), KachelRect(e.GleisBildNr, zeile));
    if (o.kontaktNr) {
        nummer(p, QPoint(5, 4), e.GleisKontaktNr);
    }
    if (o.magnetArtNr && zeigtMagnetArtNr(e.Kategorie)) {
        // The accessory number is painted after the contact number at an almost identical place,
        // so it covers the contact number when both options are on.
        nummer(p, QPoint(2, 4), e.MagnetArtNr);
    }
    // A position error puts a red cross over the tile, 5 pixels in from each corner. Antialiasing
    // is switched off so the lines stay on whole pixels.
    if (e.StellungFehler) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(kRot, 2));
        p.drawLine(5, 5, ElementGroesse - 5, ElementGroesse - 5);
        p.drawLine(5, ElementGroesse - 5, ElementGroesse - 5, 5);
    }
}

void textZentriert(QPainter& p, const QRect& r, const QString& text, const QColor& farbe)
{
    p.setFont(arial12(false));
    p.setPen(farbe);
    const int breite = arial12Masse(false).horizontalAdvance(text);
    // Text that fits is centred. Longer text starts 2 pixels in from the left so its beginning
    // stays visible, and the rectangle cuts off the end.
    if (breite <= r.width()) {
        p.drawText(r, Qt::AlignCenter, text);
    } else {
        p.drawText(r.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
}

void signalTasteZeichnen(QPainter& p, const SignalTaste& t)
{
    // A button is painted only when it both exists and is visible; an invisible end stays
    // background.
    if (!t.vorhanden || !t.sichtbar) {
        return;
    }
    const QRect r = t.rect;
    // Raised bevel: white top and left edges, grey bottom and right edges, and the button picture
    // 2 pixels in.
    p.fillRect(r, QColor(236, 236, 236));
    p.setPen(QColor(255, 255, 255));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(QColor(150, 150, 150));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.drawImage(r.topLeft() + QPoint(2, 2), SchalterBild(t.Bild));
}

void lokAnzeigeZeichnen(QPainter& p, const TGleisBildElement& e, const ZeichenOptionen& o, const TrainServices& zuege)
{
    // A display is always ElementGroesse high; only its width comes from its rectangle.
    const int w = e.rect.width();
    const int h = ElementGroesse;
    const int band = FarbBand(e, o.inFarbe);
    const LokAnzeigeAufteilung lay = LokAnzeigeLayout(e, o.signaleOhneNr);
    // A station counts only when the element names one and the train services know it; otherwise
    // the name stays empty.
    const bool station = e.HaltestelleNr != KeineHaltestelle && zuege.HaltestelleVorhanden(e.HaltestelleNr);
    const QString stationName = station ? zuege.HaltestelleName(e.HaltestelleNr) : QString();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(0, 0, w, h), DiagrammHintergrundFarbe());

    // The manual-route mark replaces the frame and the train text with a filled block and the
    // station name in white. Signal buttons and numbers are still painted below.
    if (e.FahrstrasseManuelWeiche) {
        p.fillRect(QRect(0, 0, w, h), kGruen);
        textZentriert(p, QRect(0, 0, w, h), stationName, Qt::white);
    } else {
        // The frame pen turns red while the contact is occupied, and the fill turns yellow while
        // the display is drawn as part of a route. The rectangle is shrunk by one so the 1-pixel
        // pen ends at the last pixel.
        p.setPen(QPen(e.GleiskontaktBesetzt ? kRot : stiftFarbe(band), 1));
        p.setBrush(e.AlsFahrstrasseGezeichnet() ? kGelb : QColor(Qt::white));
        p.drawRect(lay.rahmen.adjusted(0, 0, -1, -1));
        p.setBrush(Qt::NoBrush);
        p.save();
        // The clip keeps long names and pictures inside the frame and away from the signal ends.
        // restore removes it again before the stop frame is drawn.
        p.setClipRect(lay.rahmen.adjusted(1, 1, -1, -1));
        if (e.Zug != nullptr) {
            // A picture is requested only in picture mode. A null picture draws nothing, and the
            // name is not drawn in its place.
            const QImage bild = o.lokbilder ? zuege.ZugBild(*e.Zug) : QImage();
            if (o.lokbilder) {
                if (!bild.isNull()) {
                    p.drawImage(QPoint(lay.text.left() + 4, 1), bild);
                }
            } else {
                textZentriert(p, lay.text, zuege.ZugName(*e.Zug), schriftFarbe(band));
            }
            // The departure marker is a 3-pixel bar at the text's left edge for direction 0,
            // otherwise at its right edge. It is green when departure is free and magenta when it
            // is not.
            if (station) {
                const int x = zuege.HaltestelleRichtung(e.HaltestelleNr) == 0 ? lay.text.left() : lay.text.right();
                p.fillRect(QRect(x - 1, 1, 3, 18), zuege.HaltestelleAbfahrtFrei(e.HaltestelleNr) ? kGruen : kMagenta);
            }
        } else if (!e.DurchfahrenderZug.isEmpty()) {
            // Direction 7 puts the arrow before the passing train's name; any other direction puts
            // it after.
            const QString text = e.AnkunftRichtung == 7 ? QStringLiteral("<-") + e.DurchfahrenderZug
                                                        : e.DurchfahrenderZug + QStringLiteral("->");
            textZentriert(p, lay.text, text, schriftFarbe(band));
        } else if (!e.ErwarteterZug.isEmpty()) {
            textZentriert(p, lay.text, QStringLiteral("**") + e.ErwarteterZug + QStringLiteral(" hält*"), schriftFarbe(band));
        } else if (station) {
            textZentriert(p, lay.text, stationName, schriftFarbe(band));
        }
        p.restore();
        if (e.ZugAngehalten) {
            // The train was stopped on its route: a red frame until the route is cancelled.
            p.setPen(QPen(kRot, 2));
            p.drawRect(lay.rahmen.adjusted(1, 1, -1, -1));
        }
        // The red cross appears only on an empty display whose station says not to run here.
        // Variant 0 spans the full width, and other variants leave 20 pixels free at each end.
        if (e.Zug == nullptr && e.DurchfahrenderZug.isEmpty() && e.ErwarteterZug.isEmpty() && station
            && zuege.HaltestelleHierNichtFahren(e.HaltestelleNr)) {
            const int von = e.LokAnzeigeVariante == 0 ? 0 : 20;
            const int bis = e.LokAnzeigeVariante == 0 ? w : w - 20;
            p.setPen(QPen(kRot, 2));
            p.drawLine(von, 0, bis, h);
            p.drawLine(von, h, bis, 0);
        }
    }
    // Painted after restore, so the buttons lie outside the frame's clip and on top of it.
    signalTasteZeichnen(p, e.ImageLinks);
    signalTasteZeichnen(p, e.ImageRechts);

    // The contact number sits at x 25 for variant 0 and at x 55 otherwise. Accessory numbers:
    // variant 0 shows one, variant 1 shows both ends, variant 2 shows the right end only, variant
    // 3 shows the left end only, and other variants show none.
    const int v = e.LokAnzeigeVariante;
    if (o.kontaktNr) {
        nummer(p, QPoint(v == 0 ? 25 : 55, 4), e.GleisKontaktNr);
    }
    if (o.magnetArtNr) {
        switch (v) {
        case 0: nummer(p, QPoint(25, 4), e.MagnetArtNr); break;
        case 1:
            nummer(p, QPoint(25, 4), e.MagnetArtNr0);
            nummer(p, QPoint(90, 4), e.MagnetArtNr1);
            break;
        case 2: nummer(p, QPoint(92, 4), e.MagnetArtNr1); break;
        case 3: nummer(p, QPoint(25, 4), e.MagnetArtNr0); break;
        default: break;
        }
    }
}

// Bevelled key face: raised, or lowered while pressed.
void taste(QPainter& p, const QRect& r, const QColor& farbe, bool gedrueckt)
{
    p.fillRect(r, farbe);
    const QColor hell = farbe.lighter(160);
    const QColor dunkel = farbe.darker(170);
    // Raised keys have light top and left edges and dark bottom and right edges; pressed keys swap
    // the two pens.
    p.setPen(gedrueckt ? dunkel : hell);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(gedrueckt ? hell : dunkel);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

void paletteRahmen(QPainter& p, int w, int h, bool imPalette, bool ausgewaehlt)
{
    // Only the palette gets a frame: red for the selected entry, grey for the others, shrunk by
    // one to stay within w by h.
    if (imPalette) {
        p.setPen(ausgewaehlt ? kRot : kRahmenGrau);
        p.setBrush(Qt::NoBrush);
        p.drawRect(0, 0, w - 1, h - 1);
    }
}

} // namespace

ZeichenOptionen ZeichenOptionenVon(const TGleisBild& bild)
{
    const ProjectSettings& s = bild.settings();
    // A snapshot: a change of settings or mode shows in the drawing only after the options are
    // fetched again.
    ZeichenOptionen o;
    o.inFarbe = s.GleisplanInFarbe;
    o.raster = s.RasterAnzeigen;
    o.kontaktNr = bild.GleisKontaktNrAnzeigen;
    o.magnetArtNr = bild.MagnetArtNrAnzeigen;
    o.signaleOhneNr = s.ShowUnnumberedSignals;
    // Picture mode is on only for this exact setting string; any other value shows train names.
    o.lokbilder = s.LocoDisplayMode == QStringLiteral("LokbilderAnzeigen");
    o.modus = bild.Modus();
    return o;
}

int FarbBand(const TGleisBildElement& e, bool inFarbe)
{
    // Without colour every element uses band 0.
    if (!inFarbe) {
        return 0;
    }
    const int band = e.GleisFarbeAktuel;
    // Only the seven band starts exist; anything else from a file is drawn in the standard colour.
    return band >= 0 && band % FarbBandZeilen == 0 && band < FarbBaender * FarbBandZeilen ? band : 0;
}

int KachelZeile(const TGleisBildElement& e, bool inFarbe)
{
    const int k = e.GleisBildNr;
    // Jump marks take their row straight from their number, clamped to the sheet. For example,
    // SprungmarkeNr 0 and 1 both give row 0. No band and no occupancy offset are added.
    if (k == SprungmarkeArt) {
        return std::clamp(e.SprungmarkeNr - 1, 0, SprungmarkenZeilen - 1);
    }
    // Kinds 16 and 17 (program buttons) use row 0 without a program, otherwise rows 2, 4 and 6 for
    // Stellung 0, 1 and 2. Out-of-range positions are clamped, and no band or occupancy offset is
    // added.
    if (k == 16 || k == 17) {
        if (e.AblaufsteuerungName.isEmpty()) {
            return 0;
        }
        return 2 + 2 * std::clamp(e.Stellung, 0, 2);
    }
    int zeile = 0;
    const bool stellungsZeile = (k >= 1 && k <= 14) || (k >= 49 && k <= 52) || IstDoppelkreuzweiche(k);
    const bool fahrstrassenStellung = k == 15 || (k >= 20 && k <= 48) || (k >= 62 && k <= 79);
    // These kinds show their own position: a route offset when drawn as a route, plus the
    // position-1 offset when Stellung is 1.
    if (stellungsZeile) {
        zeile = (e.AlsFahrstrasseGezeichnet() ? ZeileFahrstrasse : 0) + (e.Stellung == 1 ? ZeileStellung1 : 0);
    } else if (fahrstrassenStellung) {
        zeile = e.AlsFahrstrasseGezeichnet() ? ZeileFahrstrasse + (e.GezeichneteFahrstrassenStellung() == 1 ? ZeileStellung1 : 0)
                                : (e.Stellung == 1 ? ZeileStellung1 : 0);
    } else {
        zeile = e.AlsFahrstrasseGezeichnet() ? ZeileFahrstrasse : 0;
    }
    // Occupancy is added on top of any state row. For example, kind 5 in band 18, drawn as a
    // route, at position 1 and occupied gives 18 + ZeileFahrstrasse + ZeileStellung1 +
    // ZeileBesetzt.
    if (e.GleiskontaktBesetzt) {
        zeile += ZeileBesetzt;
    }
    return FarbBand(e, inFarbe) + zeile;
}

LokAnzeigeAufteilung LokAnzeigeLayout(const TGleisBildElement& e, bool signaleOhneNr)
{
    LokAnzeigeAufteilung lay;
    const int w = e.rect.width();
    const int v = e.LokAnzeigeVariante;
    // Variant 0 and any variant above 3 keep neither end free. Variant 2 always keeps the left
    // end, variant 3 always keeps the right end, and a signal end is kept only when the option is
    // on or the end has an accessory number.
    if (v != 0) {
        lay.linksFrei = v == 2 || ((v == 1 || v == 3) && (signaleOhneNr || e.MagnetArtNr0 != 0));
        lay.rechtsFrei = v == 3 || ((v == 1 || v == 2) && (signaleOhneNr || e.MagnetArtNr1 != 0));
    }
    const int links = lay.linksFrei ? kLokAnzeigeSignalBreite : 0;
    const int rechts = lay.rechtsFrei ? kLokAnzeigeSignalBreite : 0;
    // For example, a variant 2 display of width w whose right address is 0, with the option off,
    // gets a frame at x 21 that is w - 21 wide. Its text area is that frame shrunk by 3 on every
    // side.
    lay.rahmen = QRect(links, 0, w - links - rechts, ElementGroesse);
    lay.text = lay.rahmen.adjusted(3, 3, -3, -3);
    return lay;
}

void ElementZeichnen(QPainter& p, const TGleisBildElement& e, const ZeichenOptionen& o, const TrainServices& zuege)
{
    // save/restore around the whole element, so whatever the helpers set is gone before the next
    // element is painted.
    p.save();
    if (e.istLokAnzeige()) {
        lokAnzeigeZeichnen(p, e, o, zuege);
    } else {
        gitterElementZeichnen(p, e, o);
    }
    // Marks are painted last, over the tile or display, and span the display's full width.
    markierungen(p, e, e.istLokAnzeige() ? e.rect.width() : ElementGroesse, ElementGroesse);
    p.restore();
}

QString ElementHinweis(const TGleisBildElement& e, const TrainServices& zuege)
{
    // Starts from the element's own hint and replaces it only in the cases below.
    QString hinweis = e.Hint;
    if (e.GleisBildNr == 16 || e.GleisBildNr == 17) {
        if (e.AblaufsteuerungName.isEmpty()) {
            hinweis = QStringLiteral("Noch kein Ablaufsteuerungs-Programm zugewiesen");
        } else if (e.Stellung == 1) {
            hinweis = e.AblaufsteuerungName + QStringLiteral(" Gestartet");
        } else if (e.Stellung == 2) {
            hinweis = QStringLiteral("Es sind nur 2 Programme zugleich möglich");
        } else {
            hinweis = e.AblaufsteuerungName;
        }
    } else if (e.istLokAnzeige()) {
        const bool station = e.HaltestelleNr != KeineHaltestelle && zuege.HaltestelleVorhanden(e.HaltestelleNr);
        if (e.Zug != nullptr && station) {
            // The carriage return here becomes a line break at the end, which puts the info line
            // under the names.
            hinweis = zuege.HaltestelleName(e.HaltestelleNr) + u' ' + zuege.ZugName(*e.Zug) + u'\r'
                + QStringLiteral("** CTRL+RechtsClick = Info **");
        } else if (e.Zug == nullptr && !e.DurchfahrenderZug.isEmpty()) {
            hinweis = QStringLiteral("Zug ") + e.DurchfahrenderZug + QStringLiteral(" fährt durch");
        } else if (e.Zug == nullptr && !e.ErwarteterZug.isEmpty()) {
            hinweis = QStringLiteral("Zug ") + e.ErwarteterZug + QStringLiteral(" hält");
        }
    }
    // All carriage returns become newlines, including any in the stored hint.
    return hinweis.replace(u'\r', u'\n');
}

QRect HintergrundRect() { return {RasterUrsprung, QSize(HintergrundBreite, HintergrundHoehe)}; }

void HintergrundZeichnen(QPainter& p, const ZeichenOptionen& o)
{
    const QRect r = HintergrundRect();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(r, DiagrammHintergrundFarbe());
    const bool editor = IstEditorModus(o.modus);
    // The grid is drawn when the option asks for it or in any editor mode, in a different line
    // colour for the editor. The border is drawn only together with the grid.
    if (o.raster || editor) {
        const QColor linien = editor ? ToQColor(clMaroon) : kGrauText;
        p.setPen(QPen(linien, 1));
        const QPoint erste = ZellenPixel(1, 1);
        const QPoint letzte = ZellenPixel(RasterSpalten, RasterZeilen) + QPoint(ElementGroesse - 1, ElementGroesse - 1);
        for (int y = 1; y <= RasterZeilen; ++y) {
            // Each line lies one pixel above or left of its row's or column's first cell pixel.
            // The lines run from just before the first cell to the last pixel of the last cell.
            const int py = ZellenPixel(1, y).y() - 1;
            p.drawLine(erste.x() - 1, py, letzte.x(), py);
        }
        for (int x = 1; x <= RasterSpalten; ++x) {
            const int px = ZellenPixel(x, 1).x() - 1;
            p.drawLine(px, erste.y() - 1, px, letzte.y());
        }
        // Move mode shows a 3-pixel border set 1 pixel in; every other mode shows a 1-pixel
        // border.
        if (o.modus == BildModus::Verschieben) {
            p.setPen(QPen(ToQColor(clBlue), 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            p.drawRect(r.adjusted(1, 1, -2, -2));
        } else {
            p.setPen(QPen(linien, 1));
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }
    p.restore();
}

void BahnuebergangVorschauZeichnen(QPainter& p, int paletteArt, int x, int y, bool belegt)
{
    const QPoint oben = ZellenPixel(x, y);
    // Kind 80 covers this cell and the one below it (one cell height plus one grid step). Any
    // other kind is treated as the horizontal case.
    const QSize groesse = paletteArt == 80 ? QSize(ElementGroesse, ElementGroesse + RasterAbstand)
                                           : QSize(ElementGroesse + RasterAbstand, ElementGroesse);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(belegt ? kRot : kGruen, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(oben, groesse).adjusted(0, 0, -1, -1));
    p.restore();
}

void SchalterZeichnen(QPainter& p, const TSchalterElement& s, bool imPalette, bool ausgewaehlt)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const int breite = SchalterBreite(s);
    p.fillRect(QRect(0, 0, breite, s.Height), ToQColor(s.BackgroundColor));
    // The switch shows the picture after BildNr while Zustand is non-zero.
    const QImage& bild = TastenBild(s.BildNr + (s.Zustand != 0 ? 1 : 0));
    if (!bild.isNull()) {
        p.drawImage(s.TastenBild.topLeft() + QPoint(2, 2), bild);
    }
    // A push button has a single key, green or red by state, with the caption in white on it.
    // On/off panels show each visible key in its fixed colour.
    if (s.TasterSchalter == TSchalterElement::Taster) {
        const QRect r = SchalterTastenRect(s, true);
        taste(p, r, s.Zustand != 0 ? kGruen : kRot, s.ANTaste.Gedrueckt);
        p.setFont(SchriftVon(s));
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, s.Caption);
    } else {
        if (s.ANTaste.Visible) {
            taste(p, SchalterTastenRect(s, true), kGruen, s.ANTaste.Gedrueckt);
        }
        if (s.AUSTaste.Visible) {
            taste(p, SchalterTastenRect(s, false), kRot, s.AUSTaste.Gedrueckt);
        }
    }
    paletteRahmen(p, breite, s.Height, imPalette, ausgewaehlt);
    p.restore();
}

int SchalterBreite(const TSchalterElement& s)
{
    // On/off panels are always 63 pixels wide.
    if (s.TasterSchalter != TSchalterElement::Taster) {
        return 63;
    }
    const int text = QFontMetrics(SchriftVon(s)).horizontalAdvance(s.Caption);
    // For example, a caption 30 pixels wide gives 64, and one 5 pixels wide gives the minimum of
    // 46. It is measured in the element's own font on every call.
    return std::max(46, text + 34);
}

QRect SchalterTastenRect(const TSchalterElement& s, bool an)
{
    // A push button has no "off" key. Its "on" key takes its top-left corner and height from
    // ANTaste.rect and its width from the caption plus 6, at least 20.
    if (s.TasterSchalter == TSchalterElement::Taster) {
        if (!an) {
            return {};
        }
        const int text = QFontMetrics(SchriftVon(s)).horizontalAdvance(s.Caption);
        return {s.ANTaste.rect.topLeft(), QSize(std::max(20, text + 6), s.ANTaste.rect.height())};
    }
    const TSchalterElement::Taste& t = an ? s.ANTaste : s.AUSTaste;
    // A hidden key gives an empty rectangle, which contains no point, so the hit test never
    // reports it.
    return t.Visible ? t.rect : QRect();
}

void SoundSchalterZeichnen(QPainter& p, const TSoundSchalterElement& s, bool imPalette, bool ausgewaehlt)
{
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.fillRect(QRect(0, 0, s.Width, s.Height), ToQColor(clBtnFace));
    // Picture 9 with a sound and 8 without, scaled into s.Bild, which is why smooth transformation
    // is on.
    p.drawImage(s.Bild, TastenBild(s.HatSound() ? 9 : 8));
    paletteRahmen(p, s.Width, s.Height, imPalette, ausgewaehlt);
    p.restore();
}

void TextElementZeichnen(QPainter& p, const TTextElement& t)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect r(0, 0, t.Width, t.Height);
    p.fillRect(r, ToQColor(t.BackgroundColor));
    p.setFont(SchriftVon(t));
    p.setPen(ToQColor(t.FontColor));
    // The text sits 3 pixels in from the left and 2 from the right, centred vertically. The grey
    // frame is drawn always, not only in the palette.
    p.drawText(r.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, t.Text);
    p.setPen(kRahmenGrau);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.restore();
}

namespace {
// The centre of the 125-pixel square. Connection keys sit on radius 57, the bridge ends on radius
// 49, and the pit has radius 52.
constexpr double kDrehscheibeMitte = 62.0;
constexpr double kAnschlussRadius = 57.0;
constexpr double kBrueckenRadius = 49.0;

QPointF drehscheibePunkt(double winkelGrad, double radius)
{
    const double a = winkelGrad * std::numbers::pi / 180.0;
    // y is subtracted because screen y grows downwards, so angles run counter-clockwise from the
    // right. For example, 90 degrees at radius 57 gives (62, 5).
    return {kDrehscheibeMitte + radius * std::cos(a), kDrehscheibeMitte - radius * std::sin(a)};
}
} // namespace

QPoint DrehscheibeAnschluss(int i)
{
    // The 48 positions are 7.5 degrees apart, so 0..47 go once round the circle; i = 12 is 90
    // degrees, straight up.
    return drehscheibePunkt(7.5 * i, kAnschlussRadius).toPoint();
}

QRect DrehscheibeLoeschTaste()
{
    // A 15-pixel key in the bottom-right corner, ending at pixel 122 inside the 125 square.
    return {108, 108, 15, 15};
}

void DrehscheibeZeichnen(QPainter& p, const TDrehscheibeElement& d, bool editor)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(QRect(0, 0, DrehscheibeGroesse, DrehscheibeGroesse), DiagrammHintergrundFarbe());
    // The pit.
    p.setPen(QPen(QColor(90, 90, 90), 1.5));
    p.setBrush(QColor(225, 220, 205));
    p.drawEllipse(QPointF(kDrehscheibeMitte, kDrehscheibeMitte), 52.0, 52.0);
    // Connection keys, with their track numbers.
    QFont klein(QStringLiteral("DejaVu Sans"));
    klein.setPixelSize(6);
    p.setFont(klein);
    for (int i = 0; i < DrehscheibePositionen; ++i) {
        const QPoint c = DrehscheibeAnschluss(i);
        // Each key is 8 by 8 around its connection centre; a number is written only for a non-zero
        // track.
        const QRect r(c.x() - 4, c.y() - 4, 8, 8);
        p.setPen(QColor(110, 110, 110));
        p.setBrush(ToQColor(clSilver));
        p.drawRect(r);
        const int gleis = d.AnschlussGleis[static_cast<size_t>(i)];
        if (gleis != 0) {
            p.setPen(Qt::black);
            p.drawText(r, Qt::AlignCenter, QString::number(gleis));
        }
    }
    // The bridge between the current position and the opposite one.
    const int pos = ((d.Position % DrehscheibePositionen) + DrehscheibePositionen) % DrehscheibePositionen;
    const int gegen = (pos + DrehscheibePositionen / 2) % DrehscheibePositionen;
    const double a = 7.5 * pos;
    const QPointF vorn = drehscheibePunkt(a, kBrueckenRadius);
    const QPointF hinten = drehscheibePunkt(7.5 * gegen, kBrueckenRadius);
    // Both ends lie on the same circle, opposite each other, so dividing by the diameter gives a
    // unit vector towards the front. quer is that vector turned by a right angle and 5 long, which
    // makes the bridge 10 pixels wide.
    const QPointF t = (vorn - hinten) / (2 * kBrueckenRadius);
    const QPointF quer(-t.y() * 5.0, t.x() * 5.0);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(ToQColor(0x00808080));
    p.drawPolygon(QPolygonF({vorn + quer, vorn - quer, hinten - quer, hinten + quer}));
    p.setPen(QPen(kRot, 1.5));
    p.drawLine(vorn, hinten);
    p.setPen(Qt::NoPen);
    p.setBrush(kGruen);
    // A green arrowhead at the front end marks the current position.
    p.drawPolygon(QPolygonF({vorn + t * 4.0, vorn - t * 6.0 + quer * 1.2, vorn - t * 6.0 - quer * 1.2}));
    if (editor) {
        const QRect x = DrehscheibeLoeschTaste();
        taste(p, x, ToQColor(clSilver), false);
        p.setPen(Qt::black);
        p.setFont(arial12(true));
        p.drawText(x, Qt::AlignCenter, QStringLiteral("X"));
    }
    p.restore();
}

Treffer GleisbildTreffer(const TGleisBild& bild, QPoint pixel)
{
    Treffer t;
    // Order of precedence: switches, sound buttons, text, the turntable, loco displays, then plain
    // cells. The first match wins, and within each list the first element in container order wins.
    for (const auto& s : bild.SchalterElemente()) {
        const QPoint lokal = pixel - QPoint(s->Left, s->Top);
        if (s->Visible && QRect(0, 0, SchalterBreite(*s), s->Height).contains(lokal)) {
            t.art = Treffer::Art::Schalter;
            t.schalter = s.get();
            // The panel counts as hit even off its keys, in which case aufTaste stays false.
            for (const bool an : {true, false}) {
                if (SchalterTastenRect(*s, an).contains(lokal)) {
                    t.aufTaste = true;
                    t.anTaste = an;
                }
            }
            return t;
        }
    }
    for (const auto& s : bild.SoundSchalterElemente()) {
        if (s->Visible && QRect(s->Left, s->Top, s->Width, s->Height).contains(pixel)) {
            t.art = Treffer::Art::SoundSchalter;
            t.sound = s.get();
            return t;
        }
    }
    for (const auto& s : bild.TextElemente()) {
        if (s->Visible && QRect(s->Left, s->Top, s->Width, s->Height).contains(pixel)) {
            t.art = Treffer::Art::Text;
            t.text = s.get();
            return t;
        }
    }
    const TDrehscheibeElement& d = bild.Drehscheibe();
    if (d.Visible && QRect(d.Left, d.Top, DrehscheibeGroesse, DrehscheibeGroesse).contains(pixel)) {
        // The result holds no pointer for the turntable; there is only one, reached through the
        // diagram.
        t.art = Treffer::Art::Drehscheibe;
        return t;
    }
    // A loco display covers the grid lines between its cells as well.
    const int dx = pixel.x() - (RasterUrsprung.x() + 1);
    const int dy = pixel.y() - (RasterUrsprung.y() + 1);
    if (dx >= 0 && dy >= 0) {
        TGleisBildElement* e = bild.Zelle(dx / RasterAbstand + 1, dy / RasterAbstand + 1);
        if (e != nullptr && e->istLokAnzeige() && e->rect.contains(pixel)) {
            const QPoint lokal = pixel - e->rect.topLeft();
            for (const bool links : {true, false}) {
                const SignalTaste& taste = links ? e->ImageLinks : e->ImageRechts;
                if (taste.vorhanden && taste.sichtbar && taste.rect.contains(lokal)) {
                    // A visible but disabled button returns Nichts, so a click there does nothing
                    // and does not reach the display below.
                    if (taste.enabled) {
                        t.art = Treffer::Art::SignalTaste;
                        t.element = e;
                        t.links = links;
                    }
                    return t;
                }
            }
            t.art = Treffer::Art::Element;
            t.element = e;
            return t;
        }
    }
    // Outside displays the cell comes from ZelleAnPixel; a pixel that gives no cell or an empty
    // cell stays Nichts.
    if (const std::optional<QPoint> zelle = ZelleAnPixel(pixel)) {
        if (TGleisBildElement* e = bild.Zelle(zelle->x(), zelle->y())) {
            t.art = Treffer::Art::Element;
            t.element = e;
        }
    }
    return t;
}

QString GleisbildHinweis(const TGleisBild& bild, QPoint pixel)
{
    const Treffer t = GleisbildTreffer(bild, pixel);
    switch (t.art) {
    case Treffer::Art::Element:
        return ElementHinweis(*t.element, bild.trains());
    case Treffer::Art::SignalTaste:
        return (t.links ? t.element->ImageLinks : t.element->ImageRechts).Hint;
    case Treffer::Art::Schalter:
        // Only on/off panels show their caption. Push buttons, text elements and the turntable
        // give no tooltip.
        return t.schalter->TasterSchalter == TSchalterElement::AnAus ? t.schalter->Caption : QString();
    case Treffer::Art::SoundSchalter:
        return t.sound->HatSound() ? t.sound->SoundDatei : QStringLiteral("Bitte Sound Datei auswählen");
    default:
        return {};
    }
}

void SignalTastenAktualisieren(TGleisBild& bild)
{
    const bool alle = bild.settings().ShowUnnumberedSignals;
    for (const auto& e : bild.Elemente()) {
        // Elements that are not loco displays, and variant 0 displays, have no signal ends;
        // buttons that are locked or absent are left as they are.
        if (!e->istLokAnzeige() || e->LokAnzeigeVariante == 0) {
            continue;
        }
        for (const bool links : {true, false}) {
            SignalTaste& taste = links ? e->ImageLinks : e->ImageRechts;
            if (!taste.vorhanden || taste.gesperrt) {
                continue;
            }
            const int adresse = links ? e->MagnetArtNr0 : e->MagnetArtNr1;
            // With the option on, every end is shown and enabled and its signal set to 0. With the
            // option off, an end with an address is shown and enabled, and the placeholder picture
            // is replaced by the red one for its side.
            if (alle || adresse != 0) {
                taste.sichtbar = true;
                taste.enabled = true;
                if (alle) {
                    links ? e->SetSignalLinks(0) : e->SetSignalRechts(0);
                } else if (taste.Bild == SchalterBildSignalOhneNr) {
                    taste.Bild = links ? TGleisBildElement::BildLinksRot : TGleisBildElement::BildRechtsRot;
                }
            } else {
                // An end without an address is hidden, disabled and given the placeholder picture,
                // so it comes back correctly when the option is turned on.
                taste.sichtbar = false;
                taste.enabled = false;
                taste.Bild = SchalterBildSignalOhneNr;
            }
        }
    }
    // A single redraw request after all elements are updated.
    Q_EMIT bild.allesNeuZeichnen();
}
