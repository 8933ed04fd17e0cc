/*
 * Turns a train and the project settings into a ZugPanelAnsicht value for the panel widget.
 * ZugPanelAnsehen builds the view, using ZugPanelName for the label, ZugPanelAdressHinweis for the
 * label's hint and ZugPanelTastenPlatz to place each shown function key. Nothing is kept between
 * calls, so the panel can build a new view whenever the train changes.
 */
#include "operation/ZugPanel.h"

#include "operation/ZugPanelBilder.h"
#include "settings/ProjectSettings.h"

#include <algorithm>

QString ZugPanelName(const TZug& zug)
{
    // The name is cut before the suffix is added, so the suffix always shows: a 20-character name
    // keeps its first 17 characters, then " (Auto)" or " (3)".
    const QString name = zug.ZugName.left(17);
    if (zug.ZugAktiv) {
        return name + QStringLiteral(" (Auto)");
    }
    return name + QStringLiteral(" (") + QString::number(zug.Addr) + u')';
}

QString ZugPanelAdressHinweis(const TZug& zug)
{
    // Protocol 0 shows as DCC with the address alone; any other value gets the Motorola text with
    // the first follow-up address.
    if (zug.Protokoll == 0) {
        return QStringLiteral("DCC ") + QString::number(zug.Addr);
    }
    QString text = QStringLiteral("MOTOROLA \n\rFolgeadresse1 F5-F8 ") + QString::number(zug.Folgeadresse[0]);
    // With the second or third follow-up address set, all three are shown.
    if (zug.Folgeadresse[1] != 0 || zug.Folgeadresse[2] != 0) {
        text += QStringLiteral("\n\r") + QStringLiteral("Folgeadresse2 F9-F12 ") + QString::number(zug.Folgeadresse[1])
                + QStringLiteral("\n\r") + QStringLiteral("Folgeadresse3 F13-F16 ") + QString::number(zug.Folgeadresse[2]);
    }
    return text;
}

// Three rows of keys, 21 pixels apart: places 1..6 on the top row from x 25 (21 * 1 + 4), 7..12 on
// the second from x 25, and 13 on in the third. Example: k 8 gives (21 * 1 + 25, 99) = (46, 99).
QPoint ZugPanelTastenPlatz(int k)
{
    if (k <= 6) {
        return {21 * k + 4, 77};
    }
    if (k <= 12) {
        return {21 * (k - 7) + 25, 99};
    }
    return {21 * (k - 13) + 25, 123};
}

ZugPanelAnsicht ZugPanelAnsehen(const TZug& zug, const ProjectSettings& settings)
{
    ZugPanelAnsicht a;
    // A deleted train's panel stays hidden even while the train is marked visible.
    a.sichtbar = zug.ZugSichtbar && !zug.ZugGeloescht;
    a.pos = QPoint(zug.PanelLeft, zug.PanelTop);
    a.farbe = zug.ZugInAutomatic ? settings.PanelColorAutomatic : settings.PanelColor;

    a.name = ZugPanelName(zug);
    a.nameMagenta = zug.ZugAktiv;
    a.nameHinweis = ZugPanelAdressHinweis(zug);
    a.ecosId = zug.ECOSID;

    a.richtungBild = zug.ZugRichtung == 1 ? ZugPanelAnsicht::BildRichtung1 : ZugPanelAnsicht::BildRichtung0;
    a.lichtBild = zug.Funktion[0] ? ZugPanelAnsicht::BildLichtAn : ZugPanelAnsicht::BildLichtAus;
    a.automaticBild = zug.ZugInAutomatic ? ZugPanelAnsicht::BildAutomaticAn : ZugPanelAnsicht::BildAutomaticAus;

    // A negative maximum counts as 0, so the clamp below always gets a valid range and the bar
    // stays at 0; speedText still shows the raw numbers.
    a.speedMax = std::max(zug.MaxSpeed, 0);
    a.speedWert = std::clamp(zug.ZugSpeed, 0, a.speedMax);
    a.speedText = QString::number(zug.ZugSpeed) + QStringLiteral(" ---- ") + QString::number(zug.MaxSpeed);

    // Only F1..FunctionKeyCount may show, capped at 16, and only functions the train has. k counts
    // the keys shown, so they fill places without gaps: with only F2 and F5 present, F2 takes
    // place 1 and F5 place 2.
    const int gezeigt = std::clamp(settings.FunctionKeyCount, 0, 16);
    int k = 0;
    for (int n = 1; n <= 16; ++n) {
        ZugPanelAnsicht::Taste& t = a.tasten[n];
        t.an = zug.Funktion[n];
        t.hinweis = QStringLiteral("F") + QString::number(n) + u' ' + zug.FunktionName[n];
        // The "on" icon is the one after the "off" icon; a number outside the icon list falls back
        // to icon 0.
        const int bild = zug.FunktionBild[n] + (t.an ? 1 : 0);
        t.bild = bild >= 0 && bild < FunktionBilderAnzahl ? bild : 0;
        t.sichtbar = zug.FunktionVorhanden[n] && n <= gezeigt;
        if (t.sichtbar) {
            t.pos = ZugPanelTastenPlatz(++k);
        }
    }
    a.tastenGezeigt = k;
    // More than 12 keys need the third row, so the panel grows to HoeheGross and the lower
    // controls and the speed bar move down by 14 pixels.
    if (k > 12) {
        a.hoehe = ZugPanelAnsicht::HoeheGross;
        a.untenTop = 147;
        a.speedBarTop = 169;
    }
    return a;
}
