// What the plan asks of the window that shows it: the control mode (run, editor, numbers shown),
// a line in the status bar, and a request to close or open a level crossing, which the window's
// run-mode clicks keep the state of. The main window implements it; without one the plan is in
// mode 0, and status lines and requests go nowhere.
#pragma once

#include <QString>

class TGleisBildElement;

class GleisbildFenster {
public:
    virtual ~GleisbildFenster() = default;
    virtual int Modus() const = 0;
    virtual void StatusText(const QString& text) = 0;
    virtual void BahnuebergangAnfordern(TGleisBildElement& haelfte, int anforderung) = 0;
};
