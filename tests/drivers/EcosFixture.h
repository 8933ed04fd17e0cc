// One ECoS-protocol driver over a fake link and manual time, with the program state it needs
// (a project folder, the trains) and a recorder of the bus.
#pragma once

#include "common/RecordingReceiver.h"
#include "common/ScriptedDialogs.h"
#include "core/Clock.h"
#include "core/ManualScheduler.h"
#include "core/MessageBus.h"
#include "settings/Programm.h"
#include "drivers/ZentraleLogAnzeige.h"
#include "drivers/ecos/TProtokolEcos.h"
#include "drivers/transport/FakeTransport.h"
#include "diagram/GleisBild.h"
#include "operation/BetriebsDaten.h"
#include "program/BetriebsZuege.h"
#include "settings/EinstellungenSpeicher.h"
#include "vehicles/LogBuchSchreiber.h"
#include "vehicles/TFahrzeug.h"
#include "operation/Zug.h"

#include <QDir>
#include <QTemporaryDir>
#include <map>
#include <memory>

// The main window's log box as the driver fills it.
struct LogBox final : ZentraleLogAnzeige {
    void ZentraleLogZeigen() override { sichtbar = true; }
    void ZentraleLogAdd(const QString& text) override { zeilen << text; }
    void ZentraleLogVerbergen(bool leeren) override
    {
        sichtbar = false;
        if (leeren) {
            zeilen.clear();
        }
    }
    QStringList zeilen;
    bool sichtbar = false;
};

// Counts the writes of the project settings the driver asks for.
struct EinstellungenZaehler final : EinstellungenSpeicher {
    bool SaveProjectSettings() override
    {
        ++gespeichert;
        return true;
    }
    int gespeichert = 0;
};

struct EcosFixture {
    QTemporaryDir root;
    MessageBus bus;
    ManualScheduler scheduler;
    FixedClock clock{QDateTime(QDate(2026, 12, 11), QTime(10, 20, 30))};
    ScriptedDialogs dialogs;
    Programm programm{bus, scheduler, clock, dialogs, root.path() + QStringLiteral("/")};
    TGleisBild bild{bus, dialogs, programm.settings};
    FahrzeugBilder bilder;
    BetriebsDaten betrieb{bus, dialogs, programm.settings, bild, bilder};
    BetriebsZuege zuege{betrieb};
    LogBuchZeilen logBuch;
    TFahrzeug fahrzeuge{bus, clock, dialogs, programm, programm.settings, programm.parameters, logBuch};
    EinstellungenZaehler einstellungen;
    FakeTransport link;
    LogBox logBox;
    std::unique_ptr<TProtokolEcos> driver;
    RecordingReceiver recorder;

    explicit EcosFixture(EcosVariante variante = EcosVariante::EC2())
    {
        QDir().mkpath(programm.projectFolder());
        programm.settings.ZentraleTyp = variante.typ;
        programm.settings.IpAddress = QStringLiteral("127.0.0.1");
        programm.settings.IpPort = 15471;
        driver = std::make_unique<TProtokolEcos>(bus, scheduler, dialogs, programm, programm.settings, programm.zentrale,
                                                 link, logBox, zuege, fahrzeuge, einstellungen, std::move(variante));
        bus.attach(driver.get());
        bus.attach(&recorder);
    }
    ~EcosFixture() { driver.reset(); }

    int typ() const { return driver->typ(); }

    // WM_VERBINDEN, the first attempt accepted.
    void connect()
    {
        bus.broadcast(Msg::WM_VERBINDEN, typ(), 0);
        scheduler.advance(3000);
        link.accept();
    }
    // The placeholder lists (no files yet), then connected, with the station's sign-on and
    // information answered, the modules 100, 101 and 200 read and the registration finished;
    // recorder and link cleared.
    void connectReady()
    {
        bus.broadcast(Msg::WM_OPEN_LOKLISTE, typ(), QStringLiteral("Default"));
        bus.broadcast(Msg::WM_OPEN_MAGNETARTLISTE, QStringLiteral("Default"), typ());
        driver->modell().MagnetartikelImmerVonZentraleLaden = false;
        connect();
        const std::map<QString, QByteArray> replies = {
            {"request(1, view)", "<REPLY request(1, view)>\r\n<END 0 (OK)>\r\n"},
            {"get(1, info)", "<REPLY get(1, info)>\r\n1 ECoS2\r\n<END 0 (OK)>\r\n"},
            {"queryObjects(26,ports)", "<REPLY queryObjects(26,ports)>\r\n100 ports[16]\r\n101 ports[16]\r\n200 ports[16]\r\n<END 0 (OK)>\r\n"},
        };
        for (int step = 0; step < 11; ++step) {
            answerEachStep(replies);
        }
        clear();
    }
    // A sign-on with both reading options on, each question answered by `replies` after it was
    // asked, until the sign-on completed or ended (at most 30 s).
    void anmelden(const std::map<QString, QByteArray>& replies)
    {
        driver->modell().LoksImmerVonZentraleLaden = true;
        driver->modell().MagnetartikelImmerVonZentraleLaden = true;
        connect();
        for (int step = 0; step < 30 && driver->zustand() == TProtokolEcos::Zustand::Anmelden; ++step) {
            answerEachStep(replies);
        }
    }
    // One registration step: time moves on a second, and every command sent meanwhile that
    // `replies` knows is answered, in the order sent. Returns the commands sent.
    QStringList answerEachStep(const std::map<QString, QByteArray>& replies)
    {
        const qsizetype before = sent().size();
        scheduler.advance(1000);
        const QStringList commands = sent().mid(before);
        for (const QString& command : commands) {
            if (const auto reply = replies.find(command); reply != replies.end()) {
                feed(reply->second);
            }
        }
        return commands;
    }
    void feed(const QByteArray& bytes) { link.feed(bytes); }
    void tick() { scheduler.advance(TProtokolEcos::ReaderMs); }
    void clear()
    {
        recorder.messages.clear();
        link.sent.clear();
    }
    QStringList sent() const { return link.sentCommands(); }
    // The messages the driver broadcast, as "NAME(w, l)".
    QStringList broadcasts(std::initializer_list<Msg> only = {}) const
    {
        QStringList list;
        for (const CoreMessage& m : recorder.messages) {
            if (only.size() == 0 || std::find(only.begin(), only.end(), m.id) != only.end()) {
                list << ToString(m);
            }
        }
        return list;
    }
    TZug& addTrain(const QString& ecosId, int addr, bool deleted = false)
    {
        auto zug = std::make_unique<TZug>(&programm.bus, &programm.settings);
        zug->ZugNr = static_cast<int>(betrieb.ZugListe.size());
        zug->ECOSID = ecosId;
        zug->Addr = addr;
        zug->ZugName = QStringLiteral("Zug %1").arg(addr);
        zug->ZugGeloescht = deleted;
        betrieb.ZugListe.push_back(std::move(zug));
        return *betrieb.ZugListe.back();
    }
};
