// The program's logic and its windows over a temporary program folder, with scripted dialogs,
// a manual scheduler and a fixed clock. Widgets are destroyed before the logic they show.
#pragma once

#include "common/RecordingReceiver.h"
#include "common/RecordingSoundBackend.h"
#include "common/ScriptedDialogs.h"
#include "core/Clock.h"
#include "core/ManualScheduler.h"
#include "core/MessageBus.h"
#include "settings/Programm.h"
#include "program/StartProgram.h"
#include "vehicles/TFahrzeug.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <set>
#include <memory>
#include <vector>

// The child of `parent` named `name`; a test failure (and nullptr) when there is none.
template <typename T>
T* child(const QObject& parent, const QString& name)
{
    T* widget = parent.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    return widget;
}
template <typename T>
T* child(const QObject& parent, const char* name)
{
    return child<T>(parent, QString::fromLatin1(name));
}

// A picture of `widget` for looking at the layout, saved as <build folder>/shots/<name>.png
// once it is seen to show something: the widget's size and more than a few colours.
inline void BildSichern(QWidget& widget, const QString& name)
{
    const QImage bild = widget.grab().toImage();
    EXPECT_EQ(bild.size(), widget.size()) << name.toStdString();
    std::set<QRgb> farben;
    for (int y = 0; y < bild.height(); y += 5) {
        for (int x = 0; x < bild.width(); x += 5) {
            farben.insert(bild.pixel(x, y));
        }
    }
    EXPECT_GT(farben.size(), 8u) << name.toStdString() << ": blank picture";
    QDir().mkpath(QStringLiteral(TRASSOLIN_SHOTS_DIR));
    EXPECT_TRUE(bild.save(QStringLiteral(TRASSOLIN_SHOTS_DIR "/") + name + QStringLiteral(".png"))) << name.toStdString();
}

class UiFixture : public ::testing::Test {
protected:
    UiFixture()
        : clock(QDateTime(QDate(2026, 3, 14), QTime(10, 20, 30))),
          programm(bus, scheduler, clock, dialogs, dir.path() + u'/'),
          fenster(programm, {}, std::make_unique<RecordingSoundBackend>())
    {
        programm.userName = QStringLiteral("tester");
        bus.attach(&recorder);
    }
    ~UiFixture() override { bus.detach(&recorder); }

    QString programFolder() const { return dir.path() + u'/'; }

    QTemporaryDir dir;
    MessageBus bus;
    ManualScheduler scheduler;
    FixedClock clock;
    ScriptedDialogs dialogs;
    Programm programm;
    ProgrammFenster fenster;
    RecordingReceiver recorder;
};
