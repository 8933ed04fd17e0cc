// The route check ("Fahrstrasse CheckForm"): the route elements whose kind no longer matches the
// element in their cell of the plan, by station and route. It checks anew each time it is shown
// (after the plan was edited the routes may no longer fit it). UI thread.
#pragma once

#include "core/MessageBus.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

class BetriebsDaten;
class TGleisBild;

class TFahrstrasseCheck : public QObject, public MessageReceiver {
    Q_OBJECT
public:
    struct Route {
        QString Name;
        QStringList Befunde; // "GleisBildNr passt nicht " + route kind + " --> " + plan kind
    };
    struct Station {
        QString Name;
        std::vector<Route> Routen;
    };

    // Does not take ownership; both outlive it.
    TFahrstrasseCheck(const BetriebsDaten& daten, const TGleisBild& bild);

    // The window takes no message; it holds its place in the window order.
    void receive(const CoreMessage&) override {}

    // Shows the window, checking first.
    void Zeigen();
    void Verbergen();
    bool Sichtbar() const { return sichtbar_; }
    // Empties the memo and the tree and checks every route of every station.
    void Pruefen();

    // Every station's name in list order.
    const QStringList& Memo() const { return memo_; }
    // The stations with a route that does not fit, their routes and the findings.
    const std::vector<Station>& Baum() const { return baum_; }

Q_SIGNALS:
    void geprueft();
    void sichtbarGeaendert(bool sichtbar);

private:
    QStringList befunde(const class TFahrstrasse& route) const;

    const BetriebsDaten& daten_;
    const TGleisBild& bild_;
    QStringList memo_;
    std::vector<Station> baum_;
    bool sichtbar_ = false;
};
