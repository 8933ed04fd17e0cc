// A window follows its logic's visibility: shown and brought to the front, or hidden.
#pragma once

#include <QWidget>

inline void FensterSichtbar(QWidget& fenster, bool sichtbar)
{
    if (sichtbar) {
        fenster.show();
        fenster.raise();
    } else {
        fenster.hide();
    }
}
