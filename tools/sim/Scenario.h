// What the simulated layout starts with: the command station's objects (locomotives,
// accessories, feedback modules), and optionally the track plan the trains run on and where each
// locomotive stands on it. Plain values, read from a scenario text; any thread.
#pragma once

#include "diagram/Verbindungen.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace Sim {

struct Lok {
    int id = 1000;
    QString name;
    int addr = 0;
    QString protocol = QStringLiteral("DCC28");
    int speed = 0;
    int dir = 0; // 0 forward, 1 backward
    std::array<int, 29> func{};
    QString locodesc = QStringLiteral("LOCO_TYPE_DIESEL,IMAGE_TYPE_INT,2");
};

struct Accessory {
    int id = 20000;
    int addr = 1;
    QString name;
    int state = 0;
    QString format; // "dcc", "mm2" or empty (the station's default)
};

// The command stations a scenario may name, and whether the simulator speaks its protocol yet.
inline const QStringList kStationen{QStringLiteral("ecos"), QStringLiteral("cs2"), QStringLiteral("z21"),
                                    QStringLiteral("p50x"), QStringLiteral("loconet")};
bool StationHatFrontEnd(const QString& station);

struct Module {
    int id = 100;
    int ports = 16;
    quint32 state = 0; // what the layout occupies, bit n-1 for port n
    quint32 dead = 0;  // ports that never report occupied (control "dead"), same bits
    // The state the station reports: dead ports always free.
    quint32 reported() const { return state & ~dead; }
};

// Where a locomotive stands on the plan: its front at the far end of `element` (a name) or of the
// element in `cell`, driving forward (dir 0) means travelling towards `heading`; the train is
// `length` cells long and runs `scale` cells per second per speed step.
// Limits of the numbers that feed the layout's arithmetic; anything outside (or not finite) is
// refused, so that no input can make a train or the layout time run away.
inline constexpr double kMaxTrainLength = 1000;     // cells
inline constexpr double kMaxScale = 100;            // cells per second per speed step
inline constexpr double kMaxAdvanceMs = 86'400'000; // one day of layout time per `advance`

struct Placement {
    int locoId = 0;
    QString element;
    std::optional<QPoint> cell;
    Seite heading = KeineSeite;
    double length = 1.0;
    double scale = 0.05;
};

// Text format, one item per line ('#' starts a comment, "double quotes" hold blanks):
//   station ecos                        the command station simulated: ecos (the default), cs2,
//                                       z21, p50x or loconet; one without a front-end is refused
//   info "ECoS2" 0.5 4.2.6 2.0          product, protocol, application, hardware version
//   loco 1002 16 DCC28 "V 160"          id, address, protocol word, name
//   loco 1003 17 DCC28 "V 200" 1        the same, the direction the loco starts with (0 forward,
//                                       the default; 1 backward)
//   accessory 20000 5 "Weiche 5"        id, address, name
//   accessory 20001 6 "Weiche 6" mm2    the same with the decoder format (dcc or mm2)
//   module 100                          feedback module id (16 ports); contact n of the plan is
//                                       port (n-1)%16 of the ((n-1)/16+1)-th module listed
//   plan Demo/Demo.da2                  the track plan, relative to the scenario file
//   place 1002 Element_Gleis_021_0006_0005 E 3 0.05
//   place 1003 12/5 W 2.5 0.1           loco id, element name or column/row, the heading when
//                                       driving forward (N NE E SE S SW W NW), length in cells,
//                                       cells per second per speed step (0..127)
struct Scenario {
    QString station = QStringLiteral("ecos");
    QString product = QStringLiteral("ECoS2");
    QString protocolVersion = QStringLiteral("0.5");
    QString applicationVersion = QStringLiteral("4.2.6");
    QString hardwareVersion = QStringLiteral("2.0");
    std::vector<Lok> locos;
    std::vector<Accessory> accessories;
    std::vector<Module> modules;
    QString plan; // absolute, or relative to the working folder; empty = no layout
    std::vector<Placement> placements;

    // Reads the format above; a relative plan path is taken relative to `folder` (when given).
    // The error names the line.
    static std::optional<Scenario> parse(const QString& text, QString* error = nullptr, const QString& folder = {});
    // Reads a scenario file; its plan path is relative to the file's folder.
    static std::optional<Scenario> read(const QString& path, QString* error = nullptr);
};

// "N", "NE", "E", "SE", "S", "SW", "W", "NW" (any case); none for anything else.
Seite HeadingFromText(const QString& text);
QString HeadingText(Seite heading);

// A placement from its words (loco id, element or column/row, heading, length, scale); the
// error says what is wrong.
std::optional<Placement> ParsePlacement(const QStringList& words, QString* error);
// Empty when the placement's length (above 0, at most kMaxTrainLength) and scale (0 to
// kMaxScale) are within their limits, else the reason.
QString CheckPlacementNumbers(const Placement& placement);

} // namespace Sim
