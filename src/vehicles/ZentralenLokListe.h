// What the vehicle database needs of a command-station driver to link an article with one of
// the station's locomotives: its locomotive list as it stands. Drivers implement it; the vehicle
// database never sees a driver.
#pragma once

#include "vehicles/TFahrzeug.h"

#include <vector>

class ZentralenLokListe {
public:
    virtual ~ZentralenLokListe() = default;
    virtual std::vector<ZentralenLok> ZentralenLoks() const = 0;
};
