/*
 * The check passes for type 0 or any type in TreiberTypen; for any other type it shows a message
 * naming the command station and returns false.
 */
#include "settings/Programm.h"

#include "settings/ZentraleNamen.h"

bool ZentraleZustand::TreiberPruefen() const
{
    const int typ = ZentraleTyp();
    if (typ == 0 || TreiberTypen.count(typ) != 0) {
        return true;
    }
    dialogs_.information(QStringLiteral("Zentrale ") + ZentraleName(typ) + QStringLiteral(" wird noch nicht unterstützt"));
    return false;
}
