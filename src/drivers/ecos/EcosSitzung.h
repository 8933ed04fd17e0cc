// The link of an ECoS driver to its command station: the connection attempts, the receive
// queue and its reader, the commands sent and not yet answered.
//
// The session knows no socket: it is given a Transport, sends through it and takes received
// bytes through its callbacks. Received bytes are framed into lines at once and queued; the
// reader (a step chain on the Scheduler) handles every complete line of the queue in order.
// Blocks (<REPLY ...> / <EVENT ...> up to the exact end line <END n (text)>) are handed on only
// once their end line is in. An event block whose end line never comes is handed on as far as it
// came after `BlockWarteMs`; a reply block never is: it is logged and dropped. A reply is handed
// on only as the answer to a command the session sent (the head names the command and its
// object id) and not yet saw answered; a stray or repeated reply is logged and dropped.
//
// Connecting: the attempt timer (3000 ms) tries at 3 s and 6 s and gives up at 9 s. UI thread.
#pragma once

#include "drivers/ecos/EcosCodec.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <map>
#include <optional>

struct EcosProtokollModell;
struct EcosVariante;
class Scheduler;
class ZentraleZustand;
class Transport;

enum class EcosZustand { Getrennt, Verbinden, Anmelden, Betrieb };

class EcosSitzung {
public:
    // What the session reports to its driver.
    class Empfaenger {
    public:
        virtual ~Empfaenger() = default;
        virtual void sitzungVerbunden() = 0;                      // the link opened while connecting
        virtual void sitzungGetrennt(bool warAngemeldet) = 0;     // the link ended
        virtual void sitzungFehler() = 0;                         // a link error, logged
        virtual void verbindenFehlgeschlagen() = 0;               // every attempt failed
        virtual void eventEmpfangen(int eventId, const QStringList& lines) = 0;
        // A whole reply to `befehl`, which the session sent and had not seen answered.
        virtual void antwortEmpfangen(const QString& head, const Ecos::Command& befehl, const QStringList& lines,
                                      const Ecos::EndLine& ende) = 0;
    };

    // Does not take ownership; everything given outlives the session. Takes the transport's
    // callbacks until it is destroyed.
    EcosSitzung(Scheduler& scheduler, ZentraleZustand& zentrale, Transport& transport, const EcosVariante& variante,
                EcosProtokollModell& modell, Empfaenger& empfaenger);
    ~EcosSitzung();

    EcosZustand zustand() const { return zustand_; }
    int versuche() const { return versuche_; }
    bool offen() const;
    // Linked and signed on as far as the program knows.
    bool verbunden() const;
    QString gegenstelle() const; // the station's address as the link reports it

    // Starts the attempts to `ip`:`port`; the receive queue starts with the variant's constant.
    void verbinden(const QString& ip, int port);
    // The station accepted the link: the reader runs, the registration may send.
    void anmeldenBeginnen();
    void betriebErreicht() { zustand_ = EcosZustand::Betrieb; }
    // Stops attempts and the reader (nothing more is read).
    void anhalten();
    // Closes the link; `getrennt` also forgets the state at once instead of when the link ends.
    void schliessen(bool getrennt);

    void senden(const QString& command);
    // Sends a command caused by a received line; the same command is sent at most once per
    // ReaktionSperrMs, so a station repeating a line cannot make the driver flood it.
    void reaktionSenden(const QString& command);

    bool readerLaeuft() const;
    // The debug key "S88 Einlesen": the reader slows to 2000 ms.
    void langsamLesen();
    // True while the reader hands a line on (a handler may have a dialog open).
    bool imLesen() const { return imTick_; }
    const std::deque<QString>& empfangsQueue() const { return queue_; }
    void zeileAnstellen(const QString& line) { queue_.push_back(line); }
    void queueLeeren() { queue_.clear(); }

    // How long a block waits for its end line before it is handled as far as it came.
    static constexpr qint64 BlockWarteMs = 2000;
    static constexpr qint64 ReaderMs = 30;
    // A command sent as a reaction to a received line goes out at most once per this time.
    static constexpr qint64 ReaktionSperrMs = 1000;
    // A command waits this long for its reply; the oldest are forgotten beyond MaxOffen.
    static constexpr qint64 AntwortVerfallMs = 60000;
    static constexpr size_t MaxOffen = 4096;

private:
    void verbindungsTick();
    void socketConnected();
    void socketDisconnected();
    void socketError(const QString& error);
    void bytesEmpfangen(QByteArrayView bytes);

    void readerStarten();
    void readerStoppen();
    void readerTick();
    bool regel(); // handles the head of the queue; false when it must wait for more lines
    enum class BlockEnde { Vollstaendig, Abgebrochen, Offen }; // end line in, another head first, neither
    BlockEnde blockEnde() const;
    void zeileEntfernen();
    // Removes the head line and the lines up to and including the end line (into ende_), or up
    // to the next head.
    QStringList blockNehmen();
    void eventBlock(const QString& head);
    void replyBlock(const QString& head, bool vollstaendig);
    // Takes the oldest sent command equal to `command` as answered; false when none is open.
    bool offenenBefehlNehmen(const Ecos::Command& command);

    Scheduler& scheduler_;
    ZentraleZustand& zentrale_;
    Transport& transport_;
    const EcosVariante& variante_;
    EcosProtokollModell& modell_;
    Empfaenger& empfaenger_;
    Ecos::LineFramer framer_;

    EcosZustand zustand_ = EcosZustand::Getrennt;
    int versuche_ = 0;
    std::deque<QString> queue_;
    qint64 wartetSeit_ = -1; // when the head block started waiting for its end line
    bool imTick_ = false;
    qint64 readerMs_ = ReaderMs;
    std::optional<Ecos::EndLine> ende_; // the end line blockNehmen() took; nullopt when none came
    // Commands sent whose reply has not come yet, oldest first.
    struct Gesendet {
        Ecos::Command befehl;
        qint64 seit;
    };
    std::deque<Gesendet> offen_;
    std::map<QString, qint64> reaktionGesendet_; // command -> when it was last sent as a reaction
};
