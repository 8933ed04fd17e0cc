/*
 * Keeps a simulated layout in step with the station. `load` reads the plan through a headless
 * program, gives the plan's elements the station's current accessory states and places the
 * scenario's trains; after that, `objectChanged` applies each accessory change a client makes.
 * `advance` moves every train from one element boundary to the next and turns a blocked front into
 * a derailment. `updateContacts` then compares the contacts the trains cover with `occupied_`,
 * reports Occupied and Freed events and writes the changed bits into the station's feedback
 * modules. Every event goes through `report`, which stamps it with `now_`, stores it and calls the
 * listeners in order.
 */
#include "LayoutModel.h"

#include "EcosSimulator.h"
#include "core/FileSave.h"
#include "diagram/GleisplanDatei.h"
#include "program/KopflosesProgramm.h"
#include "diagram/GleisBild.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <set>

namespace Sim {

namespace {

// Less than this is no time left: exact steps of milliseconds never drift so far.
constexpr double kEpsilonMs = 1e-9;

// True when `e` is switched by accessory address `addr` (loco displays by their exit signals).
bool usesAddress(const TGleisBildElement& e, int addr)
{
    const ElementArt* art = ElementArtVon(e.GleisBildNr);
    if (addr <= 0 || art == nullptr) {
        return false;
    }
    // An element of kind Adresse matches only its one address. An exit-signal element matches
    // either of its two addresses, so one element can answer to two accessories. Keine and
    // AusDatei kinds never match.
    switch (art->magnetArt) {
    case MagnetArtNutzung::Adresse:
        return e.MagnetArtNr == addr;
    case MagnetArtNutzung::AusfahrSignale:
        return e.MagnetArtNr0 == addr || e.MagnetArtNr1 == addr;
    case MagnetArtNutzung::Keine:
    case MagnetArtNutzung::AusDatei:
        break;
    }
    return false;
}

// The addresses `e` is switched by.
std::vector<int> addressesOf(const TGleisBildElement& e)
{
    std::vector<int> list;
    // Each of the three address fields is tested against the element's own kind, so fields that
    // kind does not use drop out. A repeated value, such as MagnetArtNr0 equal to MagnetArtNr1, is
    // listed once.
    for (const int a : {e.MagnetArtNr, e.MagnetArtNr0, e.MagnetArtNr1}) {
        if (usesAddress(e, a) && std::find(list.begin(), list.end(), a) == list.end()) {
            list.push_back(a);
        }
    }
    return list;
}

// Contact n is bit (n-1)%16 of the ((n-1)/16)-th module the station lists.
int moduleIndex(int contact) { return (contact - 1) / 16; }
// Example: contact 17 gives module index 1 and bit 1u << 0, and contact 16 gives index 0 and bit
// 1u << 15. Both callers pass only contacts above 0.
quint32 contactBit(int contact) { return 1u << ((contact - 1) % 16); }

} // namespace

QString LayoutEvent::text() const
{
    // Milliseconds are shown as seconds with three decimals, so 12350 ms becomes "12.350 ".
    const QString at = QString::number(timeMs / 1000.0, 'f', 3) + u' ';
    switch (kind) {
    case Kind::Occupied:
        return at + QStringLiteral("contact %1 occupied by %2 at %3").arg(contact).arg(loco).arg(element);
    case Kind::Freed:
        return at + QStringLiteral("contact %1 freed by %2 at %3").arg(contact).arg(loco).arg(element);
    case Kind::Derailed:
        // The two-argument arg fills %2 and %3 in one pass, so a percent sign inside the element
        // name is not taken as a placeholder.
        return at + QStringLiteral("derailed %1 at %2 (%3)").arg(loco).arg(element, reason);
    case Kind::SwitchedUnderTrain:
        return at + QStringLiteral("switched %1 under %2").arg(element).arg(loco);
    }
    // Reached only with a kind outside the enum, which leaves just the time.
    return at;
}

LayoutModel::LayoutModel(EcosStation& station) : station_(station) {}

LayoutModel::~LayoutModel() = default;

const TGleisBild* LayoutModel::plan() const
{
    // The plan lives inside the headless program, so it exists only after `readPlan` has
    // succeeded.
    return program_ ? &program_->bild : nullptr;
}

bool LayoutModel::readPlan(const QString& path, QString* error)
{
    const QString found = FindPathNoCase(path);
    // The reader would create a missing plan; a layout needs one that exists.
    if (!QFileInfo(found).isFile()) {
        *error = QStringLiteral("no plan ") + path;
        return false;
    }
    program_ = std::make_unique<KopflosesProgramm>(QFileInfo(found).absolutePath() + u'/');
    GleisplanDatei reader = program_->gleisplan();
    // Both the reader's result and the plan's loaded flag must hold. The error text is built from
    // the dialog texts the program collected, with carriage returns turned into blanks so it stays
    // on one line.
    if (!reader.LoadTrackPlan(found) || !program_->bild.Gleisplan_Geladen) {
        *error = QStringLiteral("plan %1: %2").arg(path, program_->dialogs.texts.join(u' ').replace(u'\r', u' '));
        // A plan that failed to read is dropped, so `plan()` and `element()` return nullptr
        // afterwards.
        program_.reset();
        return false;
    }
    return true;
}

bool LayoutModel::load(const Scenario& scenario, QString* error)
{
    // `why` refers to the caller's error or to a scratch string, so the rest can write errors
    // without testing for a null pointer.
    QString ignored;
    QString& why = error ? *error : ignored;
    if (scenario.plan.isEmpty()) {
        // An empty plan name is not an error; placements are then not looked at.
        return true;
    }
    if (!readPlan(scenario.plan, &why)) {
        return false;
    }
    // Accessories are applied before any train is placed and without reports, so turnouts stand as
    // the station has them when the trains are laid down.
    for (const Accessory& a : station_.layout().accessories) {
        applyAccessory(a.addr, a.state, false);
    }
    // Warnings are only collected; they never make `load` fail.
    checkScenario(scenario);
    // The first placement that does not fit stops the load, and the trains placed before it stay
    // in `trains_`.
    for (const Placement& p : scenario.placements) {
        why = place(p);
        if (!why.isEmpty()) {
            return false;
        }
    }
    return true;
}

void LayoutModel::checkScenario(const Scenario& scenario)
{
    // The first id out of order gives one warning and ends this check, however many more ids
    // follow out of order.
    for (size_t i = 0; i < scenario.modules.size(); ++i) {
        if (scenario.modules[i].id != 100 + static_cast<int>(i)) {
            warnings_ << QStringLiteral("feedback modules are not 100, 101, ... in order: contacts follow the list "
                                        "as the ECoS 2 counts them, the ECoS 1 and Central Station 1 count by id");
            break;
        }
    }
    std::set<int> contacts;
    std::set<int> addresses;
    for (const auto& e : program_->bild.Elemente()) {
        const int c = e->GleisKontaktNr;
        // A contact needs the module at index (c-1)/16; contact 33, for example, needs a third
        // module. The sets limit each contact and each address to one warning, however many
        // elements share it.
        if (c > 0 && moduleIndex(c) >= static_cast<int>(scenario.modules.size()) && contacts.insert(c).second) {
            warnings_ << QStringLiteral("contact %1 of %2 has no feedback module").arg(c).arg(e->Name);
        }
        for (const int a : addressesOf(*e)) {
            const bool served = std::any_of(scenario.accessories.begin(), scenario.accessories.end(),
                                            [a](const Accessory& acc) { return acc.addr == a; });
            if (!served && addresses.insert(a).second) {
                warnings_ << QStringLiteral("accessory address %1 of %2 has no accessory").arg(a).arg(e->Name);
            }
        }
    }
}

const TGleisBildElement* LayoutModel::element(const QString& nameOrCell) const
{
    if (!program_) {
        return nullptr;
    }
    // Text of the form x/y with two integers is taken as a cell. Anything else is looked up by
    // name, and the first element with that name wins.
    const QStringList cell = nameOrCell.split(u'/');
    bool okX = false;
    bool okY = false;
    if (cell.size() == 2) {
        const int x = cell[0].toInt(&okX);
        const int y = cell[1].toInt(&okY);
        if (okX && okY) {
            return program_->bild.Zelle(x, y);
        }
    }
    for (const auto& e : program_->bild.Elemente()) {
        if (e->Name == nameOrCell) {
            return e.get();
        }
    }
    return nullptr;
}

QString LayoutModel::place(const Placement& p)
{
    const QString head = QStringLiteral("place %1: ").arg(p.locoId);
    if (!program_) {
        return head + QStringLiteral("no plan");
    }
    // A cell is turned back into x/y text, so both kinds of placement go through `element()`.
    const QString where = p.cell ? QStringLiteral("%1/%2").arg(p.cell->x()).arg(p.cell->y()) : p.element;
    auto* front = const_cast<TGleisBildElement*>(element(where));
    if (front == nullptr) {
        return head + QStringLiteral("no element ") + where;
    }
    if (station_.loco(p.locoId) == nullptr) {
        return head + QStringLiteral("no such loco");
    }
    if (const QString why = CheckPlacementNumbers(p); !why.isEmpty()) {
        return head + why;
    }
    Train train(p.locoId, p.length, p.scale);
    if (const QString why = train.place(program_->bild, *front, p.heading); !why.isEmpty()) {
        return head + why;
    }
    // A loco that is already on the layout is replaced where it stands. Its old sections are left
    // out of the collision check, so a train can be put back over its own position.
    const auto same = std::find_if(trains_.begin(), trains_.end(), [&](const Train& t) { return t.loco() == p.locoId; });
    const Train* self = same != trains_.end() ? &*same : nullptr;
    for (const Section& s : train.sections()) {
        if (const Train* other = holder(s.element, self)) {
            return head + QStringLiteral("%1 is taken by %2").arg(s.element->Name).arg(other->loco());
        }
    }
    if (same != trains_.end()) {
        *same = train;
    } else {
        trains_.push_back(train);
    }
    // A new placement clears any derailment. `updateContacts` then reports, at the current time,
    // the contacts the move frees and occupies.
    derailed_.erase(p.locoId);
    updateContacts();
    return {};
}

void LayoutModel::applyAccessory(int addr, int state, bool report)
{
    if (!program_) {
        return;
    }
    // Every element that uses the address takes the state, so one accessory can move several
    // elements.
    for (const auto& e : program_->bild.Elemente()) {
        if (!usesAddress(*e, addr)) {
            continue;
        }
        // `Stellung` is compared before and after so that only a real change of a turnout or
        // double slip under a train is reported. Changes during loading and changes of signals are
        // not reported.
        const int before = e->Stellung;
        e->MagnetChanged(addr, state);
        const bool turnout = IstWeiche(e->GleisBildNr) || IstDoppelkreuzweiche(e->GleisBildNr);
        if (report && turnout && e->Stellung != before) {
            if (const Train* t = holder(e.get())) {
                LayoutEvent event;
                event.kind = LayoutEvent::Kind::SwitchedUnderTrain;
                event.loco = t->loco();
                event.element = e->Name;
                this->report(event);
            }
        }
    }
}

void LayoutModel::objectChanged(int id)
{
    // Ids the station does not know as accessories are ignored.
    if (const Accessory* a = station_.accessory(id)) {
        applyAccessory(a->addr, a->state, true);
    }
}

void LayoutModel::syncDirection(Train& t)
{
    const Lok* loco = station_.loco(t.loco());
    // The train is reversed once and the new `dir` is stored, so the next step does not reverse it
    // again.
    if (loco != nullptr && loco->dir != t.dir) {
        t.reverse();
        t.dir = loco->dir;
    }
}

double LayoutModel::velocity(const Train& t) const
{
    const Lok* loco = station_.loco(t.loco());
    // Without power every train stands still.
    if (loco == nullptr || !station_.power()) {
        return 0;
    }
    // Example: with scale 2 and speed step 50, the velocity is 0.1 cells per ms, which is one cell
    // every 10 ms.
    return t.scale() * loco->speed / 1000.0;
}

const Train* LayoutModel::holder(const TGleisBildElement* e, const Train* except) const
{
    for (const Train& t : trains_) {
        // `except` lets a train ask about other trains without finding itself. The first train
        // that covers `e` is returned.
        if (&t != except && t.covers(e)) {
            return &t;
        }
    }
    return nullptr;
}

void LayoutModel::derail(Train& t, const TGleisBildElement* at, const QString& reason)
{
    // `derailed_` keeps the place and reason until the train moves again or is placed anew. The
    // station's speed goes to 0, so clients see the stop.
    derailed_[t.loco()] = {at, reason};
    station_.handSpeed(t.loco(), 0);
    LayoutEvent event;
    event.kind = LayoutEvent::Kind::Derailed;
    event.loco = t.loco();
    event.element = at->Name;
    event.reason = reason;
    report(event);
}

void LayoutModel::runFront(Train& t)
{
    // Both an obstacle ahead and a section covered by another train end in a derailment, and the
    // train does not advance.
    const auto next = t.next(program_->bild);
    if (const Obstacle* o = std::get_if<Obstacle>(&next)) {
        derail(t, o->element, o->reason);
        return;
    }
    const Section& s = std::get<Section>(next);
    if (const Train* other = holder(s.element, &t)) {
        derail(t, s.element, QStringLiteral("collision with %1").arg(other->loco()));
        return;
    }
    t.advanceInto(s);
}

bool LayoutModel::advance(double ms, int maxSteps)
{
    // NaN or infinity could never bring `left` down to `kEpsilonMs`.
    if (!std::isfinite(ms)) {
        return false;
    }
    // A negative time counts as zero. One pass of 0 ms still moves fronts across boundaries and
    // updates contacts, and then returns true.
    double left = std::max(0.0, ms);
    // Each pass lets trains whose front is at an element end enter the next element or derail. It
    // then finds the shortest time until any moving train reaches a boundary, moves all trains by
    // that time and drops the sections the rears have left. Example: with 100 ms left and one
    // train at 0.1 cells/ms that is 0.5 cells from its boundary, the step is 5 ms and 95 ms remain
    // for the next pass.
    for (int steps = 0;; ++steps) {
        // The limit is tested before any work, so `maxSteps` 0 changes nothing and returns false.
        if (steps == maxSteps) {
            return false;
        }
        for (Train& t : trains_) {
            syncDirection(t);
            if (velocity(t) > 0 && t.frontAtEnd()) {
                runFront(t);
            }
        }
        // Contacts are updated right after the fronts advance, so a contact entered at a boundary
        // becomes occupied at that instant, before any time passes.
        updateContacts();
        double step = left;
        for (const Train& t : trains_) {
            if (const double v = velocity(t); v > 0) {
                // Standing trains do not limit the step. With no train moving, the step is all the
                // time that is left.
                step = std::min(step, t.toNextBoundary() / v);
            }
        }
        for (Train& t : trains_) {
            if (const double v = velocity(t); v > 0 && step > 0) {
                t.move(v * step);
                // Moving at all clears the derailment mark, so `TrainState.derailed` means the
                // train has not moved since it stopped.
                derailed_.erase(t.loco());
            }
        }
        now_ += step;
        left -= step;
        for (Train& t : trains_) {
            t.dropPassed();
        }
        updateContacts();
        // `kEpsilonMs` absorbs rounding left over from subtracting steps, so the loop ends instead
        // of taking a vanishingly small extra step.
        if (left <= kEpsilonMs) {
            return true;
        }
    }
}

void LayoutModel::updateContacts()
{
    std::map<int, std::pair<int, const TGleisBildElement*>> covered;
    for (const Train& t : trains_) {
        for (const Section& s : t.sections()) {
            if (s.element->GleisKontaktNr > 0) {
                // When two trains cover the same contact, emplace keeps the one that comes first
                // in `trains_`.
                covered.emplace(s.element->GleisKontaktNr, std::make_pair(t.loco(), s.element));
            }
        }
    }
    // Changes are gathered per module first, so each module is written once per call with all of
    // its changed bits.
    std::map<int, std::pair<quint32, quint32>> modules; // index -> bits set, bits cleared
    const auto change = [&](int contact, const std::pair<int, const TGleisBildElement*>& who, LayoutEvent::Kind kind) {
        LayoutEvent event;
        event.kind = kind;
        event.contact = contact;
        event.loco = who.first;
        event.element = who.second->Name;
        report(event);
        auto& bits = modules[moduleIndex(contact)];
        (kind == LayoutEvent::Kind::Occupied ? bits.first : bits.second) |= contactBit(contact);
    };
    // Freed events are reported before Occupied events, each group in contact order, because both
    // maps are ordered by contact.
    for (const auto& [contact, who] : occupied_) {
        if (covered.count(contact) == 0) {
            change(contact, who, LayoutEvent::Kind::Freed);
        }
    }
    for (const auto& [contact, who] : covered) {
        if (occupied_.count(contact) == 0) {
            change(contact, who, LayoutEvent::Kind::Occupied);
        }
    }
    occupied_ = std::move(covered);
    const std::vector<Module>& list = station_.layout().modules;
    // Modules beyond the station's list are skipped. Example: state 0b0101 with contact 1 freed
    // and contact 2 occupied becomes 0b0110.
    for (const auto& [index, bits] : modules) {
        if (index < static_cast<int>(list.size())) {
            const Module& m = list[static_cast<size_t>(index)];
            station_.setModuleState(m.id, (m.state & ~bits.second) | bits.first);
        }
    }
}

void LayoutModel::report(LayoutEvent event)
{
    // Every event takes the model's current time, so callers never set `timeMs`.
    event.timeMs = now_;
    events_.push_back(event);
    // The event is copied out of `events_` because a nested report may reallocate the vector and
    // leave a reference dangling.
    const LayoutEvent reported = events_.back(); // a listener may report more
    for (const auto& listener : listeners_) {
        listener(reported);
    }
}

TrainState LayoutModel::stateOf(const Train& t) const
{
    TrainState s;
    s.loco = t.loco();
    for (const Section& section : t.sections()) {
        s.elements << section.element->Name;
    }
    // `last()` needs at least one covered section; since sections run rear first, the last one is
    // the front.
    s.front = s.elements.last();
    s.heading = t.heading();
    s.dir = t.dir;
    if (const Lok* loco = station_.loco(t.loco())) {
        s.speed = loco->speed;
    }
    if (const auto it = derailed_.find(t.loco()); it != derailed_.end()) {
        s.derailed = true;
        s.derailedAt = it->second.first->Name;
        s.reason = it->second.second;
    }
    return s;
}

std::vector<TrainState> LayoutModel::trains() const
{
    std::vector<TrainState> list;
    for (const Train& t : trains_) {
        list.push_back(stateOf(t));
    }
    return list;
}

std::optional<TrainState> LayoutModel::train(int loco) const
{
    for (const Train& t : trains_) {
        if (t.loco() == loco) {
            return stateOf(t);
        }
    }
    return std::nullopt;
}

QStringList LayoutModel::status() const
{
    QStringList lines;
    for (const TrainState& s : trains()) {
        // Example line: "1002 front W3 heading E dir 0 speed 40 covers W1,W2,W3".
        QString line = QStringLiteral("%1 front %2 heading %3 dir %4 speed %5 covers %6")
                           .arg(s.loco)
                           .arg(s.front, s.heading == KeineSeite ? QStringLiteral("-") : HeadingText(s.heading))
                           .arg(s.dir)
                           .arg(s.speed)
                           .arg(s.elements.join(u','));
        if (s.derailed) {
            line += QStringLiteral(" derailed at %1 (%2)").arg(s.derailedAt, s.reason);
        }
        lines << line;
    }
    return lines;
}

} // namespace Sim
