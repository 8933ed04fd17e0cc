/*
 * Creates a pseudo-terminal pair and puts its slave end under a fixed symbolic link, so the
 * program can open it as a serial port. `paarMachen` opens the pair, makes the slave raw and the
 * master non-blocking, and hooks a read notifier to `lesen`, which drains the master and emits
 * `empfangen`; `senden` writes to the master. `plug` builds a pair and points the link at it, and
 * `schliessen` closes both ends. The destructor also removes the link, but only if the path is
 * still a symlink.
 */
#include "PtyLink.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PtyLink::PtyLink(QObject* parent) : QObject(parent)
{
}

PtyLink::~PtyLink()
{
    schliessen();
    if (!link_.isEmpty() && QFileInfo(link_).isSymLink()) {
        QFile::remove(link_);
    }
}

bool PtyLink::oeffnen(const QString& path, QString* fehler)
{
    const QFileInfo alt(path);
    // Only a symlink may be replaced, so a real file or device at that path is never removed.
    if (alt.exists() && !alt.isSymLink()) {
        if (fehler != nullptr) {
            *fehler = path + QStringLiteral(" gibt es schon und ist kein Link");
        }
        return false;
    }
    link_ = path;
    return plug(fehler);
}

bool PtyLink::plug(QString* fehler)
{
    // When already plugged, or when no link has been set, this returns the current state without
    // making a second pair.
    if (link_.isEmpty() || eingesteckt()) {
        return eingesteckt();
    }
    if (!paarMachen(fehler)) {
        return false;
    }
    // `symlink()` fails when the path exists, so the old link is removed first.
    QFile::remove(link_); // an old (maybe dangling) link
    if (::symlink(QFile::encodeName(geraet_).constData(), QFile::encodeName(link_).constData()) != 0) {
        if (fehler != nullptr) {
            *fehler = link_ + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        }
        schliessen();
        return false;
    }
    return true;
}

bool PtyLink::paarMachen(QString* fehler)
{
    char name[256] = {};
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
        if (fehler != nullptr) {
            *fehler = QStringLiteral("openpty: ") + QString::fromLocal8Bit(std::strerror(errno));
        }
        master_ = slave_ = -1;
        return false;
    }
    termios t{};
    ::tcgetattr(slave_, &t);
    ::cfmakeraw(&t);
    // Software flow control is switched off explicitly, so XON and XOFF bytes pass through as
    // data.
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    ::tcsetattr(slave_, TCSANOW, &t);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    geraet_ = QString::fromLocal8Bit(name);
    // Because the master is non-blocking, `lesen` can read until no data is left without stalling
    // the UI thread.
    notifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &PtyLink::lesen);
    return true;
}

void PtyLink::lesen()
{
    QByteArray bytes;
    char puffer[4096];
    for (;;) {
        // Reading stops when read returns 0 or less, which is EAGAIN once the master is drained.
        // Everything read is emitted as one chunk.
        const ssize_t n = ::read(master_, puffer, sizeof puffer);
        if (n <= 0) {
            break;
        }
        bytes.append(puffer, static_cast<qsizetype>(n));
    }
    if (!bytes.isEmpty()) {
        Q_EMIT empfangen(bytes);
    }
}

void PtyLink::senden(QByteArrayView bytes)
{
    qsizetype gesendet = 0;
    while (eingesteckt() && gesendet < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + gesendet, static_cast<size_t>(bytes.size() - gesendet));
        if (n <= 0) {
            break; // the slave's buffer is full: the rest is lost, as on a real line without flow control
        }
        gesendet += n;
    }
}

void PtyLink::unplug()
{
    schliessen();
}

void PtyLink::schliessen()
{
    notifier_.reset();
    for (int* fd : {&master_, &slave_}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
    geraet_.clear();
}
