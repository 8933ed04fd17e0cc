/*
 * Turns the command station's parsed replies and events into changes of the locomotive, accessory
 * and feedback-module lists, the protocol window's model and bus messages. antwortEmpfangen takes
 * each reply, tells the registration it was answered, and dispatches by the repeated command
 * through antwortAuswerten and listeAuswerten to the list readers, while eventEmpfangen routes
 * events by object id range. Several readers queue follow-up commands through the session: control
 * for accessories, view and port settings for modules, view again after lost control. Module
 * settings read during registration wait in moduleOffen_ until anmeldungAbschliessen applies them.
 * attributNachricht writes single attribute lines, in the form attributZeilen broadcasts them,
 * into the locomotive row.
 */
#include "drivers/ecos/EcosEmpfangsRegeln.h"

#include "drivers/ecos/EcosAnmeldung.h"
#include "drivers/ecos/EcosListenBestand.h"
#include "drivers/ecos/EcosProtokollModell.h"
#include "drivers/ecos/EcosSitzung.h"
#include "drivers/ecos/EcosVariante.h"
#include "settings/EinstellungenSpeicher.h"
#include "settings/Programm.h"

#include <set>

// The symbol tables are loaded once here, from the program folder with the variant's suffix;
// funktionsCodeSetzen later looks function codes up in them.
EcosEmpfangsRegeln::EcosEmpfangsRegeln(MessageBus& bus, const OffenesProjekt& projekt, ProjectSettings& settings,
                                       EinstellungenSpeicher& einstellungen, const EcosVariante& variante,
                                       EcosProtokollModell& modell, EcosSitzung& sitzung, EcosListenBestand& bestand,
                                       EcosAnmeldung& anmeldung)
    : bus_(bus),
      projekt_(projekt),
      settings_(settings),
      einstellungen_(einstellungen),
      variante_(variante),
      modell_(modell),
      sitzung_(sitzung),
      bestand_(bestand),
      anmeldung_(anmeldung),
      symbole_(SymbolTables::load(projekt.programFolder, variante.symbolSuffix))
{
}

void EcosEmpfangsRegeln::broadcast(Msg id, Param w, Param l)
{
    bus_.broadcast(id, std::move(w), std::move(l));
}

// Logs what was expected and the refused line, e.g. "Zeile verworfen : <line>".
void EcosEmpfangsRegeln::verworfen(const QString& was, const QString& line)
{
    modell_.log(was + QStringLiteral(" verworfen : ") + line);
}

// ---- replies --------------------------------------------------------------------------------------------

void EcosEmpfangsRegeln::antwortEmpfangen(const QString& head, const Ecos::Command& cmd, const QStringList& lines,
                                          const Ecos::EndLine& ende)
{
    // Set only when the registration expected this command; together with the Anmelden state it
    // decides whether a failing answer aborts the registration.
    const std::optional<EcosAnmeldung::Erwartet> erwartet = anmeldung_.erwartetFuer(cmd);
    // Answered: what the answer sets off (a window's message the user reads for a while) does
    // not count as waiting for it.
    anmeldung_.antwortErhalten(cmd);
    // Outside the registration state a bad answer is only logged and never aborts anything.
    const bool anmeldungFrage = erwartet && sitzung_.zustand() == EcosZustand::Anmelden;
    // A non-zero end status ends the handling before any line is read; e.g. status 15 with text
    // "unknown" logs "<head> : Fehler 15 (unknown)".
    if (ende.status != 0) {
        modell_.log(QStringLiteral("%1 : Fehler %2 (%3)").arg(head).arg(ende.status).arg(ende.text));
        if (anmeldungFrage) {
            anmeldung_.abbrechen(QStringLiteral("Die Zentrale meldet einen Fehler (Schritt %1: %2): %3")
                                     .arg(erwartet->schritt)
                                     .arg(erwartet->befehl, ende.text));
        }
        return;
    }
    // The only non-empty problem comes from a refused feedback-module list; all other branches of
    // antwortAuswerten return empty.
    const QString problem = antwortAuswerten(cmd, lines);
    if (!problem.isEmpty()) {
        modell_.log(problem);
        if (anmeldungFrage) {
            anmeldung_.abbrechen(QStringLiteral("Die Zentrale meldet ungültige Werte (Schritt %1: %2): %3")
                                     .arg(erwartet->schritt)
                                     .arg(erwartet->befehl, problem));
        }
    }
}

// The order of the checks matters: get(1, info) and get(1, status) must be tested before the
// generic get branch, or they would end in attributZeilen.
QString EcosEmpfangsRegeln::antwortAuswerten(const Ecos::Command& cmd, const QStringList& lines)
{
    // Compares verb, id and trimmed arguments parsed from the canonical command text, so spacing
    // in the head the station repeats does not matter.
    const auto ist = [&cmd](const QString& befehl) { return Ecos::parseCommand(befehl) == cmd; };
    if (ist(Ecos::setStop())) {
        // The reply path sends the variant's type as first parameter, while eventPower sends 0.
        broadcast(Msg::WM_POWEROFF, variante_.typ, 0);
    } else if (ist(Ecos::setGo())) {
        modell_.log(QStringLiteral("GO"));
        broadcast(Msg::WM_POWERON, variante_.typ, 0);
    } else if (ist(Ecos::getInfo())) {
        replyInfo(lines);
    } else if (ist(Ecos::getStatus())) {
        eventPower(lines);
    } else if (cmd.verb == u"get") {
        attributZeilen(cmd, lines);
    } else if (QString fehler; listeAuswerten(cmd, lines, fehler)) {
        return fehler;
    } else if (cmd.verb == u"request" && !cmd.arguments.isEmpty()) {
        requestBestaetigt(cmd);
    }
    return {};
}

// The lists of the registration; false when `cmd` asked for none of them.
bool EcosEmpfangsRegeln::listeAuswerten(const Ecos::Command& cmd, const QStringList& lines, QString& fehler)
{
    const auto ist = [&cmd](const QString& befehl) { return Ecos::parseCommand(befehl) == cmd; };
    // The whole list has already arrived, so the start and the end message are logged together.
    const auto logs = [this](const char* was, const char* beendet) {
        modell_.log(QString::fromUtf8(was));
        modell_.log(QString::fromUtf8(beendet));
    };
    if (ist(Ecos::queryLocos())) {
        logs("LOK Adressen und Namen einlesen", "Einlesen Lok Namen und Adressen Beendet");
        loksAuswerten(lines);
    } else if (ist(Ecos::queryLocoProtocols())) {
        logs("LOK Protokolle einlesen", "Einlesen Lok Protokolle Beendet");
        protokolleAuswerten(lines);
    } else if (ist(Ecos::queryAccessoryAddresses())) {
        logs("MagnetArtikel Adressen einlesen", "Einlesen Magnetartikel Adresse beendet");
        magAdressenAuswerten(lines);
    } else if (ist(Ecos::queryAccessoryNames())) {
        logs("MagnetArtikel Namen einlesen", "Einlesen Magnetartikel Name beendet");
        magNamenAuswerten(lines);
    } else if (ist(Ecos::queryFeedbackModules())) {
        logs("S88 einlesen", "Einlesen S88 beendet");
        modell_.log(QStringLiteral("S88ModuleEinlesen"));
        // A refused list keeps the previous modulZeilen_ and leaves gelesen.module as it was; only
        // an accepted list is stored and evaluated.
        fehler = moduleGueltig(lines);
        if (fehler.isEmpty()) {
            modulZeilen_ = lines;
            anmeldung_.gelesen.module = true;
            moduleAuswerten();
        }
    } else {
        return false;
    }
    return true;
}

void EcosEmpfangsRegeln::requestBestaetigt(const Ecos::Command& cmd)
{
    // request(1, view) is the station object itself: its confirmation means the driver is
    // registered.
    if (Ecos::parseCommand(Ecos::requestView(1)) == cmd) {
        modell_.log(variante_.name() + QStringLiteral(" ANGEMELDET"));
    } else if (LokRecord* row = bestand_.lok(QString::number(cmd.id))) {
        // Control and view exclude each other in the row; any other argument leaves both flags
        // unchanged.
        if (cmd.arguments.front() == u"control") {
            row->Control = true;
            row->View = false;
        } else if (cmd.arguments.front() == u"view") {
            row->View = true;
            row->Control = false;
        }
    }
}

// The lines of a reply to get() for one object: protocols are mapped into the row, directions
// reported, every other attribute handed on as its attribute message.
void EcosEmpfangsRegeln::attributZeilen(const Ecos::Command& cmd, const QStringList& lines)
{
    // The requested attribute, e.g. get(1002, speed) gives "speed"; empty when the command had no
    // argument.
    const QString attr = cmd.arguments.isEmpty() ? QString() : cmd.arguments.front();
    static const std::pair<const char16_t*, Msg> attribute[] = {
        {u"addr", Msg::WM_LOCOADDR},         {u"name", Msg::WM_LOCONAME},
        {u"protocol", Msg::WM_LOCOPROTOCOL}, {u"symbol", Msg::WM_LOCOSYMBOL},
        {u"locodesc", Msg::WM_LOCODESC},     {u"funcdesc", Msg::WM_LOCOFUNCDESC},
        {u"funcsymbol", Msg::WM_LOCOFUNCSYMBOL}, {u"func", Msg::WM_LOCOFUNC},
        {u"funcexists", Msg::WM_LOCOFUNCEXIST},
    };
    for (const QString& line : lines) {
        const std::optional<Ecos::ObjectLine> obj = Ecos::parseObjectLine(line);
        // Only four-character ids with at least one attribute are considered; other lines are
        // skipped silently.
        if (!obj || obj->id.size() != 4 || obj->attributes.empty()) {
            continue;
        }
        // Protocol answers are mapped straight into the row and produce no message; lines for
        // unlisted locomotives are ignored.
        if (attr == u"protocol") {
            if (const auto p = obj->value(u"protocol"); p && bestand_.lok(obj->id)) {
                protokollSetzen(*bestand_.lok(obj->id), *p);
            }
            continue;
        }
        // Speed and direction answers are reported like events, and only for listed locomotives.
        if (attr == u"speed" || attr == u"dir") {
            if (const LokRecord* row = bestand_.lok(obj->id)) {
                lokZustandMelden(*obj, *row);
            }
            continue;
        }
        // The message is chosen by the first attribute on the line, not by the requested one; e.g.
        // "1002 name[\"V 160\"]" broadcasts WM_LOCONAME with the whole line. Attributes missing
        // from the table send nothing.
        for (const auto& [name, msg] : attribute) {
            if (obj->attributes.front().first == QStringView(name)) {
                broadcast(msg, variante_.typ, line);
                break;
            }
        }
    }
}

void EcosEmpfangsRegeln::replyInfo(const QStringList& lines)
{
    modell_.log(QStringLiteral("Info"));
    QString produkt;
    QString p, a, h;
    // The first line is taken as the product name line, the others are matched by substring
    // wherever they stand.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (i == 0) {
            // Drops the leading id and blank, e.g. "1 word" gives "word".
            produkt = line.mid(2);
            modell_.ZentraleLabel = produkt;
        } else if (line.contains(u"ProtocolVersion")) {
            p = Ecos::bracketContent(line);
            modell_.ProtokolLabel = QStringLiteral("ProtocolVersion : ") + p;
        } else if (line.contains(u"ApplicationVersion")) {
            a = Ecos::bracketContent(line);
            modell_.ApplikationLabel = QStringLiteral("ApplicationVersion : ") + a;
        } else if (line.contains(u"HardwareVersion")) {
            h = Ecos::bracketContent(line);
            modell_.HardwareLabel = QStringLiteral("HardwareVersion : ") + h;
        }
    }
    // Versions that were not in the reply stay empty, e.g. product "X" with only protocol "0.2"
    // gives "X ProtocolVersion : 0.2 / App :  / HardwareVersion : ".
    modell_.StatusText = produkt + QStringLiteral(" ProtocolVersion : ") + p + QStringLiteral(" / App : ") + a
                         + QStringLiteral(" / HardwareVersion : ") + h;
}

// ---- events ---------------------------------------------------------------------------------------------

void EcosEmpfangsRegeln::eventEmpfangen(int eventId, const QStringList& lines)
{
    // Id 1 is the station; 100..199 and locomotive ids are read with all their attributes;
    // 200..ModulIdMax only for state, and only when the variant reports detector events. Other ids
    // are ignored.
    if (eventId == 1) {
        eventPower(lines);
    } else if ((eventId >= 100 && eventId <= 199) || (eventId >= LokIdMin && eventId <= LokIdMax)) {
        eventObjekte(lines, false, eventId);
    } else if (eventId >= 200 && eventId <= ModulIdMax && variante_.detektorEvents) {
        eventObjekte(lines, true, eventId);
    }
}

void EcosEmpfangsRegeln::eventPower(const QStringList& lines)
{
    for (const QString& line : lines) {
        // The power states are compared as whole lines; any other line whose bracket holds
        // CONTROL_LOST is taken as a locomotive losing control.
        if (line == u"1 status[STOP]") {
            modell_.log(QStringLiteral("STOP"));
            broadcast(Msg::WM_POWEROFF, 0, 0);
        } else if (line == u"1 status[GO]") {
            modell_.log(QStringLiteral("GO"));
            broadcast(Msg::WM_POWERON, 0, 0);
        } else if (line == u"1 status[SHUTDOWN]") {
            modell_.log(QStringLiteral("SHUTDOWN"));
            broadcast(Msg::WM_POWEROFF, 0, 0);
        } else if (Ecos::bracketContent(line) == u"CONTROL_LOST") {
            // Takes the first four characters as the id, e.g. "1002 msg[CONTROL_LOST]" gives
            // "1002".
            kontrolleVerloren(line.left(4));
        }
    }
}

// Another controller took a listed locomotive: the driver watches it again.
void EcosEmpfangsRegeln::kontrolleVerloren(const QString& id)
{
    // Only listed locomotives react: request(id, view) is queued and both flags stay false until
    // the view confirmation sets View in requestBestaetigt.
    if (LokRecord* row = bestand_.lok(id)) {
        sitzung_.reaktionSenden(Ecos::requestView(id.toInt()));
        row->Control = false;
        row->View = false;
    }
}

void EcosEmpfangsRegeln::eventObjekte(const QStringList& lines, bool nurState, int eventId)
{
    for (const QString& line : lines) {
        const std::optional<Ecos::ObjectLine> obj = Ecos::parseObjectLine(line);
        if (!obj || obj->attributes.empty()) {
            continue;
        }
        // Only the first attribute of a line decides how it is handled.
        const QString& attr = obj->attributes.front().first;
        // State lines always go to modulZustand, from modules and detectors alike.
        if (attr == u"state") {
            modulZustand(*obj, line, eventId);
        } else if (nurState) {
            continue;
        } else if (attr == u"msg" && obj->attributes.front().second == u"CONTROL_LOST") {
            kontrolleVerloren(obj->id);
        } else if (const LokRecord* row = bestand_.lok(obj->id)) {
            lokZustandMelden(*obj, *row);
        }
    }
}

// The contacts of one feedback module, reported by the module's place among the modules.
void EcosEmpfangsRegeln::modulZustand(const Ecos::ObjectLine& obj, const QString& line, int eventId)
{
    // Every state line is logged, including those later refused for their position.
    EcosProtokollModell::anhaengen(modell_.rueckmeldeLog, line);
    int position = 0;
    // From the table: the module's place among the first modulAnzahl entries, counted from 1; an
    // id not found leaves 0 and is refused below.
    if (variante_.modulPositionAusTabelle) {
        for (int i = 0; i < bestand_.modulAnzahl; ++i) {
            if (bestand_.module[static_cast<size_t>(i)].Id == obj.id) {
                position = i + 1;
                break;
            }
        }
    } else {
        // Computed from the id: 100 and 200 are both module 1, 103 is module 4.
        position = eventId >= 200 ? obj.idNumber - 199 : obj.idNumber - 99;
    }
    if (position < 1 || position > MaxS88Module) {
        EcosProtokollModell::anhaengen(modell_.rueckmeldeLog, QStringLiteral("Modul nicht in der Tabelle : ") + obj.id);
        return;
    }
    // Only the lowest 16 bits are kept, one per contact; e.g. "0x8001" gives 0x8001, contacts 1
    // and 16.
    broadcast(Msg::WM_S88_CHANGE2, position, qint64(Ecos::hexValue(obj.attributes.front().second) & 0xFFFF));
}

// Speed, direction and function values of a linked locomotive, from an event or from the answer
// to asking for them: the train with that locomotive takes what the station has.
void EcosEmpfangsRegeln::lokZustandMelden(const Ecos::ObjectLine& obj, const LokRecord& row)
{
    // Each attribute of the line is reported, so one line with speed and dir sends two messages.
    for (const auto& [attr, value] : obj.attributes) {
        if (attr == u"speed") {
            if (const auto speed = Ecos::number(value)) {
                // Speed is keyed by the locomotive's address, while direction and functions are
                // keyed by the station id.
                broadcast(Msg::WM_LOKSPEED_CHANGE, row.Addr, *speed);
            }
        } else if (attr == u"dir") {
            if (const auto dir = Ecos::number(value)) {
                broadcast(Msg::WM_LOKDIR_ECOSID_CHANGE, obj.idNumber, *dir);
            }
        } else if (attr == u"func") {
            const auto func = Ecos::zahlenPaar(value);
            // Functions 0..16 are packed as function times 65536 plus state; e.g. "3, 1" gives 3 *
            // 65536 + 1 = 196609.
            if (func && func->erste >= 0 && func->erste <= 16) {
                broadcast(Msg::WM_LOKFUNK_ECOSID_CHANGE, obj.idNumber, qint64(func->zweite) + qint64(func->erste) * 65536);
            }
        }
    }
}

// ---- the lists of the registration ----------------------------------------------------------------------

void EcosEmpfangsRegeln::loksAuswerten(const QStringList& zeilen)
{
    // A new list replaces the whole locomotive list; rows not named again are gone.
    bestand_.loks.clear();
    QStringList lines;
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        QString line = zeilen[i];
        // With zeilenVerbinden a line not ending in "]" is joined, without separator, to the next
        // line only, which is then skipped.
        if (variante_.zeilenVerbinden && !line.endsWith(u']') && i + 1 < zeilen.size()) {
            line += zeilen[++i];
        }
        lines.append(line);
    }
    // The attributes are taken by their names, so either order of address and name reads.
    for (const QString& line : lines) {
        const std::optional<Ecos::ObjectLine> obj = Ecos::parseObjectLine(line);
        const std::optional<QString> addr = obj ? obj->value(u"addr") : std::nullopt;
        const std::optional<int> a = addr ? Ecos::number(*addr) : std::nullopt;
        // Refuses lines without a four-digit id in LokIdMin..LokIdMax or without a numeric address
        // in 0..LokAdresseMax.
        if (!obj || obj->id.size() != 4 || obj->idNumber < LokIdMin || obj->idNumber > LokIdMax || !a || *a < 0
            || *a > LokAdresseMax) {
            verworfen(QStringLiteral("Lok (Id %1..%2, Adresse 0..%3)").arg(LokIdMin).arg(LokIdMax).arg(LokAdresseMax), line);
            continue;
        }
        // bestand_.lok already sees the rows pushed in this loop, so a repeated id is refused.
        if (bestand_.lok(obj->id)) {
            verworfen(QStringLiteral("Lok doppelt"), line); // the first line of an id counts
            continue;
        }
        LokRecord row = bestand_.neueLok(obj->id);
        row.Addr = *a;
        // A missing name leaves the name empty.
        row.Name = Ecos::unquote(obj->value(u"name").value_or(QString()));
        bestand_.loks.push_back(std::move(row));
    }
    // Marks the list as read before the list hooks and the save run, then tells the window.
    modell_.StatusText = QStringLiteral("Loks eingelesen : %1").arg(bestand_.loks.size());
    anmeldung_.gelesen.loks = true;
    bestand_.lokListeGelesen();
    bestand_.lokListeSichern();
    modell_.melden();
}

// Maps the station's protocol word to protocol text and speed steps; an unknown word leaves the
// row unchanged.
void EcosEmpfangsRegeln::protokollSetzen(LokRecord& row, const QString& wort)
{
    struct Eintrag {
        const char16_t* wort;
        const char* text;
        int stufen;
    };
    static constexpr Eintrag tabelle[] = {
        {u"MM14", "MOTOROLA", 14}, {u"MM27", "MOTOROLA", 27}, {u"MM28", "DCC", 28},
        {u"DCC14", "DCC", 14},     {u"DCC28", "DCC", 28},     {u"DCC128", "DCC", 128},
        {u"SX32", "SX32", 128},    {u"MMFKT", "MFX", 128},    {u"MFX", "MFX", 28},
    };
    for (const Eintrag& e : tabelle) {
        if (wort == QStringView(e.wort)) {
            row.Protokoll = QString::fromLatin1(e.text);
            row.Fahrstufen = e.stufen;
            return;
        }
    }
}

void EcosEmpfangsRegeln::protokolleAuswerten(const QStringList& lines)
{
    // Each line names its own locomotive.
    for (const QString& line : lines) {
        const std::optional<Ecos::ObjectLine> obj = Ecos::parseObjectLine(line);
        if (!obj) {
            continue;
        }
        const std::optional<QString> wort = obj->value(u"protocol");
        // Protocols only reach locomotives already listed, so this takes effect only after the
        // locomotive list was read.
        if (LokRecord* row = bestand_.lok(obj->id); row && wort) {
            protokollSetzen(*row, *wort);
        }
    }
    anmeldung_.gelesen.protokolle = true;
    broadcast(Msg::WM_LOK_DATEN_ID_PROTOCOL, 0, 0);
    bestand_.lokListeSichern();
    modell_.melden();
}

void EcosEmpfangsRegeln::magAdressenAuswerten(const QStringList& lines)
{
    // Both the address table and the accessory list are rebuilt from this reply; every table entry
    // starts as "00000".
    bestand_.magTabelle.fill(QStringLiteral("00000"));
    bestand_.mags.clear();
    for (const QString& line : lines) {
        const std::optional<Ecos::ObjectLine> obj = Ecos::parseObjectLine(line);
        if (!obj) {
            verworfen(QStringLiteral("Zeile"), line);
            continue;
        }
        std::optional<int> addr;
        // An extended address is preferred over addr, e.g. "12g" gives 12.
        if (const auto ext = obj->value(u"addrext")) {
            addr = Ecos::adresseErweitert(*ext);
        } else if (const auto a = obj->value(u"addr")) {
            addr = Ecos::number(*a);
        }
        // Refuses ids outside MagIdMin..MagIdMax and addresses that are missing or outside
        // 0..MagAdresseMax.
        if (obj->idNumber < MagIdMin || obj->idNumber > MagIdMax || !addr || *addr < 0 || *addr > MagAdresseMax) {
            verworfen(QStringLiteral("Magnetartikel (Id %1..%2, Adresse 0..%3)").arg(MagIdMin).arg(MagIdMax).arg(MagAdresseMax), line);
            continue;
        }
        // The first line of an id counts; later ones are refused.
        if (std::any_of(bestand_.mags.begin(), bestand_.mags.end(), [&obj](const MagRecord& mag) { return mag.Id == obj->id; })) {
            verworfen(QStringLiteral("Magnetartikel doppelt"), line);
            continue;
        }
        // Two accessories on one address both stay in the list, but the table keeps the later id.
        bestand_.magTabelle[static_cast<size_t>(*addr)] = obj->id;
        MagRecord mag;
        mag.Id = obj->id;
        mag.Addr = *addr;
        mag.Protokoll = QStringLiteral("DCC");
        bestand_.mags.push_back(mag);
    }
    anmeldung_.gelesen.magAdressen = true;
    bestand_.magListeGelesen();
    bestand_.magListeSichern();
    // Control is requested for each accepted accessory after the list has been saved.
    for (const MagRecord& mag : bestand_.mags) {
        sitzung_.reaktionSenden(Ecos::requestControl(mag.Id));
    }
    modell_.melden();
}

void EcosEmpfangsRegeln::magNamenAuswerten(const QStringList& lines)
{
    for (const QString& line : lines) {
        const std::optional<Ecos::ObjectLine> obj = Ecos::parseObjectLine(line);
        if (!obj) {
            continue;
        }
        // A missing name1 sets an empty name over an earlier one.
        const QString name = Ecos::unquote(obj->value(u"name1").value_or(QString()));
        for (MagRecord& mag : bestand_.mags) {
            if (mag.Id == obj->id) {
                mag.Name = name;
            }
        }
    }
    anmeldung_.gelesen.magNamen = true;
    broadcast(Msg::WM_MAG_DATEN_OK, 0, 0);
    bestand_.magListeSichern();
    modell_.melden();
}

// The modules are placed by their order in the list, so one module out of range or named twice
// would shift every contact after it: such a list is refused whole. Lines that are no object line are skipped.
QString EcosEmpfangsRegeln::moduleGueltig(const QStringList& lines)
{
    std::set<int> ids;
    for (const QString& line : lines) {
        const std::optional<Ecos::ObjectLine> obj = Ecos::parseObjectLine(line);
        if (!obj) {
            verworfen(QStringLiteral("Zeile"), line);
            continue;
        }
        const std::optional<QString> ports = obj->value(u"ports");
        const std::optional<int> n = ports ? Ecos::number(*ports) : std::nullopt;
        // ports is optional; when present it must be a number in 0..PortsMax.
        if (obj->idNumber < ModulIdMin || obj->idNumber > ModulIdMax || (ports && (!n || *n < 0 || *n > PortsMax))) {
            return QStringLiteral("Rückmeldemodul außerhalb des Bereichs (Id %1..%2, Ports 0..%3) : ")
                       .arg(ModulIdMin)
                       .arg(ModulIdMax)
                       .arg(PortsMax)
                   + line;
        }
        // insert reports false for an id already seen, so a repeated module refuses the list.
        if (!ids.insert(obj->idNumber).second) {
            return QStringLiteral("Rückmeldemodul doppelt : ") + line;
        }
    }
    return {};
}

void EcosEmpfangsRegeln::moduleAuswerten()
{
    int count = 0;
    // Every module slot is reset to id "000" first, so slots beyond this list stay empty.
    for (S88Record& m : bestand_.module) {
        m = S88Record{};
        m.Id = QStringLiteral("000");
    }
    std::vector<S88Modul> anzeige;
    for (const QString& line : modulZeilen_) {
        const std::optional<Ecos::ObjectLine> obj = Ecos::parseObjectLine(line);
        if (!obj) {
            continue;
        }
        // Modules beyond MaxS88Module are logged and left out; count never exceeds the slot count.
        if (count >= MaxS88Module) {
            modell_.log(QStringLiteral("Mehr als 32 Rückmeldemodule, ignoriert : ") + obj->id);
            continue;
        }
        // Ids above 198 are labelled as detectors, the others as S88.
        const QString label = obj->idNumber > 198 ? QStringLiteral("ECOS DETECTOR ") : QStringLiteral("S88 ");
        S88Record& m = bestand_.module[static_cast<size_t>(count)];
        m = S88ModulFuerNummer(count + 1, label);
        m.Id = obj->id;
        // Each taken module is watched and set to 16 ports.
        sitzung_.reaktionSenden(Ecos::requestView(obj->idNumber));
        sitzung_.reaktionSenden(Ecos::setModulePorts(obj->idNumber));
        S88Modul modul;
        modul.Name = label;
        modul.ModulId = obj->idNumber;
        for (int i = 0; i < 16; ++i) {
            modul.Kontakte[static_cast<size_t>(i)] = i + 1;
        }
        anzeige.push_back(modul);
        ++count;
    }
    bestand_.modulAnzahl = count;
    // Each module has 16 contacts, e.g. 3 modules give 48.
    bestand_.kontaktAnzahl = count * 16;
    modell_.ModulAuswahlAnzahl = count;
    modell_.ModulAuswahl = count;
    modell_.ModulAuswahlAktiv = false;
    modell_.KontaktLabel = variante_.modulAuswertungSetztKontakte
        ? QStringLiteral("Anz Rückmeldekontakte : %1").arg(count * 16)
        : QStringLiteral("Anz Rückmeldekontakte in %1 : %2").arg(variante_.name()).arg(count * 16);
    modell_.StatusText = QStringLiteral("S88 eingelesen : S88 Module : %1 Gleiskontakte : %2").arg(count).arg(count * 16);
    anmeldung_.gelesen.module = true;
    ModulEinstellungen einstellungen{std::move(anzeige), count * 16};
    // During registration the settings are held until anmeldungAbschliessen; otherwise they are
    // applied at once.
    if (sitzung_.zustand() == EcosZustand::Anmelden) {
        moduleOffen_ = std::move(einstellungen);
    } else {
        moduleEinstellungenSetzen(einstellungen);
    }
    broadcast(Msg::WM_S88_EINGELESEN, count, count * 16);
    broadcast(Msg::WM_VERBINDENFERTIG, 0, 0);
    modell_.melden();
}

void EcosEmpfangsRegeln::anmeldungAbschliessen()
{
    // Applies held module settings once and clears them, so a second call does nothing.
    if (moduleOffen_) {
        moduleEinstellungenSetzen(*moduleOffen_);
        moduleOffen_.reset();
    }
}

void EcosEmpfangsRegeln::moduleEinstellungenSetzen(const ModulEinstellungen& einstellungen)
{
    settings_.S88Module = einstellungen.module;
    // Without modulAuswertungSetztKontakte only the module list is set; the contact count and the
    // save are skipped.
    if (!variante_.modulAuswertungSetztKontakte) {
        return;
    }
    settings_.GleiskontaktAnzahl = einstellungen.kontakte;
    // The project settings are saved only when a project file is loaded; a failed save is logged.
    if (projekt_.ProjektDateiGeladen && !einstellungen_.SaveProjectSettings()) {
        modell_.log(QStringLiteral("Projekteinstellungen konnten nicht gespeichert werden"));
    }
}

// ---- attribute messages ---------------------------------------------------------------------------------

void EcosEmpfangsRegeln::attributNachricht(const CoreMessage& m)
{
    const bool erweitert = m.id == Msg::WM_LOCODESC || m.id == Msg::WM_LOCOFUNCDESC || m.id == Msg::WM_LOCOFUNCEXIST;
    // WM_LOCOFUNCDESC is always ignored; the other extended attributes only when the variant has
    // extended attributes.
    if (m.id == Msg::WM_LOCOFUNCDESC || (erweitert && !variante_.attributeErweitert)) {
        return;
    }
    const QString line = m.l.toText();
    const std::optional<Ecos::ObjectLine> obj = Ecos::parseObjectLine(line);
    // Only lines of listed locomotives with at least one attribute change anything.
    LokRecord* row = obj && !obj->attributes.empty() ? bestand_.lok(obj->id) : nullptr;
    if (!row) {
        return;
    }
    // The first attribute's raw value, quotes kept.
    const QString value = obj->attributes.front().second;
    switch (m.id) {
    case Msg::WM_LOCOADDR:
        if (const auto a = Ecos::number(value); a && *a >= 0 && *a <= LokAdresseMax) {
            row->Addr = *a;
        } else {
            verworfen(QStringLiteral("Lokadresse (0..%1)").arg(LokAdresseMax), line);
        }
        break;
    case Msg::WM_LOCONAME:
        row->Name = Ecos::unquote(value);
        break;
    case Msg::WM_LOCOPROTOCOL:
        // The raw protocol word is stored, without the mapping protokollSetzen applies.
        row->Protokoll = value;
        break;
    case Msg::WM_LOCOSYMBOL:
        if (const auto n = Ecos::number(value)) {
            row->SymbolNr = *n;
        }
        break;
    case Msg::WM_LOCODESC:
        lokBeschreibungSetzen(*row, obj->id, value);
        break;
    case Msg::WM_LOCOFUNCSYMBOL:
    case Msg::WM_LOCOFUNC:
        funktionSetzen(*row, value);
        break;
    case Msg::WM_LOCOFUNCEXIST:
        funktionsCodeSetzen(*row, value);
        break;
    default:
        break;
    }
    // Every handled message tells the window, even when the value was refused.
    modell_.melden();
}

// The answer for the locomotive asked last saves the list.
void EcosEmpfangsRegeln::lokBeschreibungSetzen(LokRecord& row, const QString& id, const QString& value)
{
    // An unknown kind keeps the old symbol text; picture and symbol number are taken whenever the
    // description parses.
    if (const auto beschreibung = Ecos::lokBeschreibung(value)) {
        if (beschreibung->art == u"LOCO_TYPE_DIESEL") {
            row.SymbolText = QStringLiteral("Diesel-Lok");
        } else if (beschreibung->art == u"LOCO_TYPE_E") {
            row.SymbolText = QStringLiteral("E-Lok");
        } else if (beschreibung->art == u"LOCO_TYPE_STEAM") {
            row.SymbolText = QStringLiteral("Dampf-Lok");
        }
        row.BildName = beschreibung->bild;
        row.SymbolNr = beschreibung->symbol;
    }
    // Only the answer for bestand_.letzteLok saves the list; the id is then reset to "0000".
    if (id == bestand_.letzteLok) {
        bestand_.lokListeSichern();
        modell_.log(QStringLiteral("MessageRecieve_LOCODESC LOKSLetztelocodesc ") + id);
        bestand_.letzteLok = QStringLiteral("0000");
    }
}

// "n,symbol": function n is there with that symbol, or not there for 0. The last one saves.
void EcosEmpfangsRegeln::funktionSetzen(LokRecord& row, const QString& value)
{
    const auto paar = Ecos::zahlenPaar(value);
    // Only functions 1..16 are taken, stored at index n - 1.
    if (!paar || paar->erste < 1 || paar->erste > 16) {
        return;
    }
    const size_t i = static_cast<size_t>(paar->erste - 1);
    // E.g. "3, 12" marks function 3 present with description "12"; symbol 0 marks it absent and
    // keeps the old description.
    if (paar->zweite != 0) {
        row.FunktionBeschreibung[i] = QString::number(paar->zweite);
        row.Funktionen[i] = true;
    } else {
        row.Funktionen[i] = false;
    }
    // The answer for function 16 saves the list.
    if (paar->erste == 16) {
        bestand_.lokListeSichern();
    }
}

// A function's code: "-" or "0..." for none, else its text from the symbol table.
void EcosEmpfangsRegeln::funktionsCodeSetzen(LokRecord& row, const QString& value)
{
    const auto funktion = Ecos::funktionsCode(value);
    // Only functions 1..14 are taken.
    if (!funktion || funktion->funktion < 1 || funktion->funktion > 14) {
        return;
    }
    const QString& code = funktion->code;
    const size_t i = static_cast<size_t>(funktion->funktion - 1);
    if (code.startsWith(u'-') || code.startsWith(u'0')) {
        row.Funktionen[i] = false;
    } else {
        row.Funktionen[i] = true;
        // The code is padded to four digits, e.g. "12" becomes "0012"; without a matching table
        // entry the description stays empty.
        const QString padded = code.rightJustified(4, u'0');
        row.FunktionBeschreibung[i].clear();
        for (const LOKFUNKTIONRecord& s : symbole_.LokFunktionen) {
            if (s.Code == padded) {
                row.FunktionBeschreibung[i] = s.Text;
                break;
            }
        }
    }
    // The list is saved after each accepted answer, present or not.
    bestand_.lokListeSichern();
}
