// A project in the whole program without widgets, connected through the real ECoS driver over
// loopback TCP to the simulator playing its layout: the shipped demo, or another project folder
// with its scenario. Time is the program's manual scheduler, which moves the simulated trains
// too; after every step the event loop runs until every byte either side wrote has arrived,
// before time goes on, so nothing depends on the machine's speed.
//
// While time runs, everything that must never happen is collected as a finding: a derailment
// (buffer stop, end of track, a turnout set against the train, a collision), a turnout switched
// under a train, two trains on one element, a route freed while its train does not stand inside
// the target station.
#pragma once

#include "DemoFixture.h"
#include "EcosSimulator.h"
#include "Simulator.h"
#include "common/RecordingSoundBackend.h"
#include "common/ScriptedDialogs.h"
#include "core/Clock.h"
#include "core/LineFile.h"
#include "core/ManualScheduler.h"
#include "core/MessageBus.h"
#include "settings/Programm.h"
#include "program/StartProgram.h"
#include "program/TInfo.h"
#include "core/TextFields.h"
#include "program/TTrassolin.h"
#include "drivers/ecos/TProtokolEcos.h"
#include "operation/BetriebsDaten.h"
#include "operation/Zugsteuerung.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <map>
#include <memory>
#include <set>

// A driver's link, as the program makes it, counting the bytes of the current link each way.
class ZaehlendeVerbindung final : public Transport {
public:
    explicit ZaehlendeVerbindung(std::unique_ptr<Transport> innen) : innen_(std::move(innen))
    {
        innen_->onConnected = [this] { reportConnected(); };
        innen_->onDisconnected = [this] { reportDisconnected(); };
        innen_->onError = [this](const QString& error) { reportError(error); };
        innen_->onReceived = [this](QByteArrayView bytes) {
            empfangen += bytes.size();
            reportReceived(bytes);
        };
    }
    void open(const QString& host, int port) override
    {
        gesendet = 0;
        empfangen = 0;
        innen_->open(host, port);
    }
    void send(QByteArrayView bytes) override
    {
        if (innen_->isOpen()) {
            gesendet += bytes.size();
        }
        innen_->send(bytes);
    }
    void close() override { innen_->close(); }
    bool isOpen() const override { return innen_->isOpen(); }
    QString peerAddress() const override { return innen_->peerAddress(); }

    qint64 gesendet = 0;
    qint64 empfangen = 0;

private:
    std::unique_ptr<Transport> innen_;
};

// A project folder to run: copied into the program folder's Projekte/ under its name; its
// scenario file lies in it.
struct BetriebsProjekt {
    QString ordner;
    QString name;
    QString szenario;
};

inline BetriebsProjekt ShippedDemo() { return {ShippedDemoFolder(), DemoProjektName, DemoSzenarioDatei}; }

class DemoBetrieb {
public:
    static constexpr qint64 SchrittMs = 50;

    // One route as seen from outside: how often a train took it and how often it was freed with
    // its train inside the target station.
    struct Lauf {
        FahrstrassenZustand status = FahrstrassenZustand::Frei;
        const TZug* zug = nullptr;
        int gestartet = 0;
        int freigegeben = 0;
    };

    // `szenario` may change the simulated layout before it starts (train speeds).
    explicit DemoBetrieb(const std::function<void(Sim::Scenario&)>& szenario = {}) : DemoBetrieb(ShippedDemo(), szenario) {}
    explicit DemoBetrieb(const BetriebsProjekt& quelle, const std::function<void(Sim::Scenario&)>& szenario = {})
    {
        const QString projekt = root.path() + QStringLiteral("/Projekte/") + quelle.name;
        CopyFolderTree(quelle.ordner, projekt);
        QDir().mkpath(root.path() + QStringLiteral("/data"));
        WriteParameterFile(root.path() + u'/', InstallationParameters{}, quelle.name, nullptr);

        QString error;
        std::optional<Sim::Scenario> s = Sim::Scenario::read(projekt + u'/' + quelle.szenario, &error);
        if (s && szenario) {
            szenario(*s);
        }
        sim = s ? Sim::Simulator::create(*s, &error) : nullptr;
        if (!sim || !sim->listen(0)) {
            befunde << QStringLiteral("simulator: ") + error;
            return;
        }
        sim->run(scheduler, SchrittMs);
        QObject::connect(sim.get(), &Sim::Simulator::reported, [this](const Sim::LayoutEvent& e) {
            if (e.kind == Sim::LayoutEvent::Kind::Derailed || e.kind == Sim::LayoutEvent::Kind::SwitchedUnderTrain) {
                befund(e.text());
            }
        });

        dialogs.defaultAnswer = true;
        programm = std::make_unique<Programm>(bus, scheduler, clock, dialogs, root.path() + u'/');
        fenster = std::make_unique<ProgrammFenster>(
            *programm,
            [](const QString& window) -> std::unique_ptr<Transport> {
                return std::make_unique<ZaehlendeVerbindung>(StandardTransport(window));
            },
            std::make_unique<RecordingSoundBackend>());
        verbindung = static_cast<ZaehlendeVerbindung*>(fenster->transport(QStringLiteral("TProtokolEC2")));
        fenster->info().ShowStartWindow();
        programm->settings.IpPort = sim->port();
    }
    ~DemoBetrieb()
    {
        fenster.reset(); // the driver closes its link before the simulator goes
        programm.reset();
        sim.reset();
    }

    TTrassolin& haupt() { return fenster->hauptfenster(); }
    BetriebsDaten& d() { return fenster->betriebsdaten(); }
    TZugsteuerung& steuerung() { return fenster->zugsteuerung(); }
    TProtokolEcos& treiber() { return *fenster->ecosProtokol(8); }
    bool inBetrieb() { return treiber().zustand() == TProtokolEcos::Zustand::Betrieb; }

    // "Projekt öffnen und verbinden", then "Go" once the driver has read the command station.
    bool oeffnenUndEinschalten()
    {
        fenster->info().OpenProject(true);
        if (!laufenBis([this] { return inBetrieb(); }, 60000)) {
            return false;
        }
        for (const auto& station : d().HaltestellenListe) {
            for (const auto& route : station->HaltestelleFahrstrassen) {
                routen.push_back(route.get());
            }
        }
        haupt().GoKlick();
        return laufenBis([this] { return haupt().PowerAn; }, 5000);
    }
    // "Automatik Einschalten" and every train's automatic key.
    void automatikEin()
    {
        haupt().AutomaticSchalten();
        for (const auto& zug : d().ZugListe) {
            if (!zug->ZugGeloescht && !zug->ZugInAutomatic) {
                zug->AutomaticUmschalten(true);
            }
        }
    }
    // "Automatik Ausschalten", then time until every train has arrived, its route is free and
    // both command queues have done their work.
    bool automatikAusUndAnkommen(qint64 hoechstensMs)
    {
        haupt().AutomaticSchalten();
        return laufenBis(
            [this] {
                return ruhig() && steuerung().ZugsteuerungHiPriorityListe().empty()
                    && steuerung().ZugsteuerungLoPriorityListe().empty();
            },
            hoechstensMs);
    }
    // No train runs a route, no route is set, every simulated train stands.
    bool ruhig()
    {
        for (const TFahrstrasse* r : routen) {
            if (r->FahrstrasseStatus != FahrstrassenZustand::Frei) {
                return false;
            }
        }
        for (const Sim::TrainState& t : sim->model().trains()) {
            if (t.speed != 0) {
                return false;
            }
        }
        return std::none_of(d().ZugListe.begin(), d().ZugListe.end(), [](const auto& z) { return z->ZugAktiv; });
    }

    void laufen(qint64 ms)
    {
        for (qint64 t = 0; t < ms; t += SchrittMs) {
            schritt();
        }
    }
    template <typename Bedingung>
    bool laufenBis(Bedingung bedingung, qint64 hoechstensMs)
    {
        for (qint64 t = 0; t <= hoechstensMs; t += SchrittMs) {
            if (bedingung()) {
                return true;
            }
            schritt();
        }
        return bedingung();
    }

    // Routes freed with their train inside the target, all together.
    int ankuenfte() const
    {
        int n = 0;
        for (const auto& [route, l] : laeufe) {
            n += l.freigegeben;
        }
        return n;
    }

    // The simulated train of a program's train, when it is on the plan.
    std::optional<Sim::TrainState> simZug(const TZug& zug) const { return sim->model().train(zug.ECOSID.toInt()); }

    // The station whose display holds the whole simulated train, or nullptr.
    const THaltestelle* stationUm(const Sim::TrainState& t)
    {
        for (const auto& s : d().HaltestellenListe) {
            const TGleisBildElement* e = s->HaltestelleElement;
            if (e != nullptr && t.elements == QStringList{e->Name}) {
                return s.get();
            }
        }
        return nullptr;
    }

    QTemporaryDir root;
    MessageBus bus;
    ManualScheduler scheduler;
    FixedClock clock{QDateTime(QDate(2026, 12, 11), QTime(10, 20, 30))};
    ScriptedDialogs dialogs;
    std::unique_ptr<Sim::Simulator> sim;
    std::unique_ptr<Programm> programm;
    std::unique_ptr<ProgrammFenster> fenster;
    ZaehlendeVerbindung* verbindung = nullptr;

    std::vector<TFahrstrasse*> routen;
    std::map<const TFahrstrasse*, Lauf> laeufe;
    std::map<const TZug*, std::set<QString>> besucht; // the stations (without track number) each train reached
    QStringList befunde;

private:
    void befund(const QString& text)
    {
        if (befunde.size() < 20) {
            befunde << QStringLiteral("%1 s: ").arg(scheduler.now() / 1000.0, 0, 'f', 2) + text;
        }
    }

    // Time moves on one step; then the event loop runs until the link is quiet.
    void schritt()
    {
        scheduler.advance(SchrittMs);
        zustellen();
        beobachten();
    }

    // Every byte written on the link has arrived at the other side. Without a link the simulator
    // has no client left (a connection being made counts once it is made).
    bool ruhigeVerbindung() const
    {
        const Sim::EcosServer& server = sim->server();
        if (!verbindung->isOpen()) {
            return server.clientCount() == 0;
        }
        return verbindung->gesendet == server.bytesReceived() && server.bytesSent() == verbindung->empfangen;
    }

    // Runs the event loop until the link is quiet. Only the sockets take real time here, and
    // only while bytes are on their way; a wake-up every millisecond re-checks.
    void zustellen()
    {
        QElapsedTimer uhr;
        uhr.start();
        QTimer wecker;
        wecker.start(1);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        while (!ruhigeVerbindung()) {
            if (uhr.elapsed() > 5000) {
                befund(QStringLiteral("the link did not deliver within 5 s"));
                return;
            }
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }

    void beobachten()
    {
        std::map<QString, int> belegt;
        for (const Sim::TrainState& t : sim->model().trains()) {
            for (const QString& e : t.elements) {
                if (const auto [it, neu] = belegt.emplace(e, t.loco); !neu) {
                    befund(QStringLiteral("%1 and %2 both on %3").arg(it->second).arg(t.loco).arg(e));
                }
            }
        }
        for (TFahrstrasse* route : routen) {
            Lauf& l = laeufe[route];
            if (l.status == FahrstrassenZustand::Frei && route->FahrstrasseStatus != FahrstrassenZustand::Frei) {
                l.zug = route->AktuelleZugDaten ? route->AktuelleZugDaten->ZugDatenZug : nullptr;
                ++l.gestartet;
            } else if (l.status != FahrstrassenZustand::Frei && route->FahrstrasseStatus == FahrstrassenZustand::Frei) {
                freigegeben(*route, l);
            }
            l.status = route->FahrstrasseStatus;
        }
    }

    // The route was freed: its train must stand inside the target station and be booked there.
    void freigegeben(const TFahrstrasse& route, Lauf& l)
    {
        ++l.freigegeben;
        const THaltestelle* ziel = d().HaltestelleVonId(route.ZielHaltestelleID);
        const std::optional<Sim::TrainState> t = l.zug ? simZug(*l.zug) : std::nullopt;
        if (ziel == nullptr || !t) {
            befund(route.FahrstrasseName + QStringLiteral(" freed without train or target"));
            return;
        }
        if (stationUm(*t) != ziel || t->speed != 0) {
            befund(QStringLiteral("%1 freed, %2 stands at %3 with speed %4")
                       .arg(route.FahrstrasseName, l.zug->ZugName, t->elements.join(u','))
                       .arg(t->speed));
        }
        if (l.zug->ZugHaltestelleID != ziel->HaltestelleID) {
            befund(route.FahrstrasseName + QStringLiteral(" freed, the train is not booked in the target"));
        }
        besucht[l.zug].insert(ziel->HaltestelleName.chopped(1));
    }
};

// What must hold once automatic operation has been switched off and every train has arrived:
// nothing went wrong on the way, every route that started was freed, the queues are empty,
// every train stands inside a station and is booked there as the station file says, and each
// reached at least `mindestens` of `stationen` (names without track number) and no other.
inline void AmEndePruefen(DemoBetrieb& b, const std::set<QString>& stationen, size_t mindestens)
{
    EXPECT_TRUE(b.befunde.isEmpty()) << b.befunde.join(u'\n').toStdString();
    for (const TFahrstrasse* route : b.routen) {
        const DemoBetrieb::Lauf& l = b.laeufe[route];
        EXPECT_EQ(l.gestartet, l.freigegeben) << route->FahrstrasseName.toStdString();
        EXPECT_EQ(route->FahrstrasseStatus, FahrstrassenZustand::Frei) << route->FahrstrasseName.toStdString();
    }
    EXPECT_TRUE(b.steuerung().ZugsteuerungHiPriorityListe().empty());
    EXPECT_TRUE(b.steuerung().ZugsteuerungLoPriorityListe().empty());

    std::map<const THaltestelle*, const TZug*> imBahnhof;
    for (const auto& zug : b.d().ZugListe) {
        if (zug->ZugGeloescht) {
            continue;
        }
        const std::set<QString>& erreicht = b.besucht[zug.get()];
        EXPECT_TRUE(std::includes(stationen.begin(), stationen.end(), erreicht.begin(), erreicht.end()))
            << zug->ZugName.toStdString() << ": " << QStringList(erreicht.begin(), erreicht.end()).join(u',').toStdString();
        EXPECT_GE(erreicht.size(), mindestens)
            << zug->ZugName.toStdString() << ": " << QStringList(erreicht.begin(), erreicht.end()).join(u',').toStdString();
        const std::optional<Sim::TrainState> t = b.simZug(*zug);
        ASSERT_TRUE(t.has_value()) << zug->ZugName.toStdString();
        const THaltestelle* station = b.stationUm(*t);
        ASSERT_NE(station, nullptr) << zug->ZugName.toStdString() << " stands at " << t->elements.join(u',').toStdString();
        EXPECT_EQ(zug->ZugHaltestelleID, station->HaltestelleID) << zug->ZugName.toStdString();
        imBahnhof[station] = zug.get();
    }

    // The station file, written at every arrival, names the train the layout has in each station.
    const QStringList datei = LineReader::SplitLines(
        [&] {
            QFile f(b.programm->projectFile(QStringLiteral(".hs2")));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }());
    const auto& liste = b.d().HaltestellenListe;
    ASSERT_GE(datei.size(), 7 + 15 * static_cast<qsizetype>(liste.size()));
    for (size_t i = 0; i < liste.size(); ++i) {
        const THaltestelle* s = liste[i].get();
        const TZug* zug = imBahnhof.count(s) ? imBahnhof[s] : nullptr;
        EXPECT_EQ(datei[7 + 15 * static_cast<qsizetype>(i) + 1], s->HaltestelleName);
        EXPECT_EQ(Columns(datei[7 + 15 * static_cast<qsizetype>(i) + 8], 1, 5),
                  zug != nullptr ? ZeroPad5(zug->ZugDatanbankNr) : QStringLiteral("00000"))
            << s->HaltestelleName.toStdString();
    }
}
