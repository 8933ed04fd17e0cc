// The project's station file as automatic control writes it when trains changed stations.
// The project files implement it.
#pragma once

#include <QString>

class HaltestellenSpeicher {
public:
    virtual ~HaltestellenSpeicher() = default;
    // False with `error` set when the file was not written.
    virtual bool SaveStations(const QString& path, QString* error) = 0;
};
