// The serial line of a simulated command station: a pseudo-terminal pair whose slave end the
// program opens through a symbolic link, as it would open a USB adapter. The slave is raw (8 bit,
// no echo, no CR/NL mapping, no XON/XOFF). The simulator keeps a slave descriptor of its own
// open, so the master never reads an error while the program's port is closed. `unplug` closes
// both ends (the program sees its device vanish); `plug` makes a new pair behind the same link.
// The link goes when the object does. UI thread.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <memory>

class QSocketNotifier;

class PtyLink : public QObject {
    Q_OBJECT
public:
    explicit PtyLink(QObject* parent = nullptr);
    ~PtyLink() override;

    // Makes the pair and the link `path` (an old link there is replaced, anything else is
    // refused); false with `fehler` set when that is not possible.
    bool oeffnen(const QString& path, QString* fehler);
    void senden(QByteArrayView bytes);
    void unplug();
    bool plug(QString* fehler = nullptr);
    bool eingesteckt() const { return master_ >= 0; }
    // The slave device the link points at; empty while unplugged.
    QString geraet() const { return geraet_; }

Q_SIGNALS:
    void empfangen(const QByteArray& bytes);

private:
    bool paarMachen(QString* fehler);
    void schliessen();
    void lesen();

    QString link_;
    QString geraet_;
    int master_ = -1;
    int slave_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};
