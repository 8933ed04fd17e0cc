// What the plan asks of the window that shows it: the control mode (run, editor, numbers shown),
// a line in the status bar, and a request to close or open a level crossing, which the window's
// run-mode clicks keep the state of. The main window implements it; without one the plan is in
// mode NichtVerbunden, and status lines and requests go nowhere.
#pragma once

#include <QString>

class TGleisBildElement;

// The window's control mode (`GleisbildModus`). 9 and 10 return to the mode before when they end.
enum class BildModus {
    NichtVerbunden = 0,
    Betrieb = 1,            // clicks operate the layout
    Editor = 2,             // the editor's modes: 2 .. 8
    Verschieben = 3,
    Einfuegen = 4,          // palette open
    KontaktNummern = 5,
    MagnetArtNummern = 6,
    GleisFarbe = 8,
    Einlesen = 9,           // reading data from the command station
    FahrstrasseManuell = 10, // manual route creation
};
inline bool IstEditorModus(BildModus m)
{
    return m >= BildModus::Editor && m <= BildModus::GleisFarbe;
}

class GleisbildFenster {
public:
    virtual ~GleisbildFenster() = default;
    virtual BildModus Modus() const = 0;
    // Modes 9 and 10 are entered and left by the parts that run them.
    virtual void ModusSetzen(BildModus modus) = 0;
    virtual void StatusText(const QString& text) = 0;
    virtual void BahnuebergangAnfordern(TGleisBildElement& haelfte, int anforderung) = 0;
};
