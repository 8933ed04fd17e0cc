// Disturbed streams from an ECoS command station during the sign-on, and what the driver must make
// of them: either it reads the station of EcosAntworten.h right, or the sign-on fails with its
// message and keeps nothing. One table for the fake link (EcosStoerungTest.cpp) and for loopback
// against the simulator (EcosLoopbackTest.cpp, through its "inject reply" control).
#pragma once

#include "common/RecordingReceiver.h"
#include "drivers/ecos/TProtokolEcos.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <vector>

struct EcosStoerung {
    const char* name;
    const char* befehl; // the command whose reply carries the bytes
    int nachZeilen;     // they come after this many lines of that reply; 0: before its head
    QByteArray bytes;
    QString meldung;    // the sign-on fails with this message; empty: it completes
};

inline const std::vector<EcosStoerung>& EcosStoerungen()
{
    const auto oft = [](const QByteArray& bytes, int n) { return bytes.repeated(n); };
    static const std::vector<EcosStoerung> rows = {
        {"line beginning with END inside the module list", "queryObjects(26,ports)", 1, "<END\r\n", {}},
        {"unfinished end line inside the module list", "queryObjects(26,ports)", 1, "<END 0 (OK)\r\n", {}},
        {"unasked module list before the information", "get(1, info)", 0, "<REPLY queryObjects(26,ports)>\r\n<END 0 (OK)>\r\n", {}},
        {"stray reply head before the information", "get(1, info)", 0, "<REPLY queryObjects(26,ports)>\r\n", {}},
        {"reply head twice", "get(1, info)", 0, "<REPLY get(1, info)>\r\n", {}},
        {"lone CR before a reply head", "get(1, info)", 0, "\r", {}},
        {"1 MB line inside the locomotive list", "queryObjects(10, addr, name)", 1, QByteArray(1 << 20, 'x') + "\r\n", {}},
        {"1 MB without line end before the information", "get(1, info)", 0, QByteArray(1 << 20, 'x'),
         "Die Zentrale antwortet nicht (Schritt 2: get(1, info))"},
        {"flood of identical lines inside the locomotive list", "queryObjects(10, addr, name)", 1,
         oft("1002 addr[16] name[\"V 160\"]\r\n", 20000), {}},
        {"flood of identical events", "queryObjects(10, protocol)", 0,
         oft("<EVENT 1002>\r\n1002 msg[CONTROL_LOST]\r\n<END 0 (OK)>\r\n", 20000), {}},
    };
    return rows;
}

// The reply with the row's bytes in their place.
inline QByteArray MitStoerung(QByteArray reply, const EcosStoerung& row)
{
    qsizetype at = 0;
    for (int i = 0; i < row.nachZeilen && at < reply.size(); ++i) {
        const qsizetype lf = reply.indexOf('\n', at);
        at = lf < 0 ? reply.size() : lf + 1;
    }
    return reply.insert(at, row.bytes);
}

// The driver holds the station of EcosAntworten.h, and reported its modules once, with their count.
inline void ErwarteRichtigGelesen(const TProtokolEcos& d, const RecordingReceiver& recorder, const char* row)
{
    ASSERT_EQ(d.loks().size(), 2u) << row;
    EXPECT_EQ(d.loks()[0].Key, "1002") << row;
    EXPECT_EQ(d.loks()[0].Name, "V 160") << row;
    EXPECT_EQ(d.loks()[0].Addr, 16) << row;
    EXPECT_EQ(d.loks()[0].Protokoll, "MFX") << row;
    EXPECT_EQ(d.loks()[1].Key, "1003") << row;
    EXPECT_EQ(d.loks()[1].Addr, 80) << row;
    EXPECT_EQ(d.loks()[1].Fahrstufen, 14) << row;
    ASSERT_EQ(d.magnetArtikel().size(), 2u) << row;
    EXPECT_EQ(d.magnetArtikel()[1].Name, "Signal 6") << row;
    EXPECT_EQ(d.magTabelle()[5], "20000") << row;
    EXPECT_EQ(d.magTabelle()[6], "20001") << row;
    EXPECT_EQ(d.modulAnzahl(), 2) << row;
    EXPECT_EQ(d.module()[1].Id, "101") << row;
    EXPECT_EQ(d.modell().ZentraleLabel, "ECoS2") << row;
    EXPECT_EQ(d.modell().ProtokolLabel, "ProtocolVersion : 0.5") << row;
    QStringList module;
    for (const CoreMessage& m : recorder.messages) {
        if (m.id == Msg::WM_S88_EINGELESEN) {
            module << ToString(m);
        }
    }
    EXPECT_EQ(module, QStringList({"WM_S88_EINGELESEN(2, 32)"})) << row;
}

// No command went out more often than the sign-on's own repetitions and the reactions to the
// station allow: once per second and text, and once more for the step that sends it too.
inline void ErwarteBegrenzt(const QStringList& commands, qint64 dauerMs, const char* row)
{
    for (const QString& command : QSet<QString>(commands.begin(), commands.end())) {
        EXPECT_LE(commands.count(command), 2 + dauerMs / TProtokolEcos::ReaktionSperrMs) << row << ": " << command.toStdString();
    }
}
