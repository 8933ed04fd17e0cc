#include "settings/Programm.h"

#include "settings/ZentraleNamen.h"

bool Programm::TreiberPruefen()
{
    const int typ = ZentraleTyp();
    if (typ == 0 || TreiberTypen.count(typ) != 0) {
        return true;
    }
    dialogs.information(QStringLiteral("Zentrale ") + ZentraleName(typ) + QStringLiteral(" wird noch nicht unterstützt"));
    return false;
}
