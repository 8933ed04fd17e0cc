/*
 * Wraps a QSerialPort as the program's transport. The readyRead handler passes each nonempty chunk
 * to reportReceived. The error handler sends resource, read and write errors to verloren, which
 * closes the port with its signals blocked and reports disconnected. open configures and reopens
 * the port, and close flushes before closing. close and verloren both check isOpen first, so a
 * second loss or close reports nothing.
 */
#include "drivers/transport/SerialTransport.h"

// port_ has this object as its Qt parent, so it is deleted with the transport; the destructor only
// closes it.
SerialTransport::SerialTransport(QObject* parent) : QObject(parent), port_(new QSerialPort(this))
{
    connect(port_, &QSerialPort::readyRead, this, [this] {
        const QByteArray bytes = port_->readAll();
        if (!bytes.isEmpty()) {
            reportReceived(bytes);
        }
    });
    connect(port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        // A vanished device shows as a resource error, a pty whose other side closed as a read
        // error; both end the link.
        if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError || error == QSerialPort::WriteError) {
            verloren();
        }
    });
}

SerialTransport::~SerialTransport()
{
    // With signals blocked, closing during destruction cannot run the readyRead or error handlers
    // on a half-destroyed object.
    port_->blockSignals(true);
    port_->close();
}

void SerialTransport::open(const QString& host, int port)
{
    if (port_->isOpen()) {
        // A port that is still open is closed with signals blocked, so the close neither reaches
        // verloren nor reports a disconnect.
        port_->blockSignals(true);
        port_->close();
        port_->blockSignals(false);
    }
    port_->setPortName(host);
    // The int `port` is used as the baud rate.
    port_->setBaudRate(port);
    port_->setDataBits(line_.dataBits);
    port_->setParity(line_.parity);
    port_->setStopBits(line_.stopBits);
    port_->setFlowControl(line_.flowControl);
    if (!port_->open(QIODevice::ReadWrite)) {
        const QString grund = port_->errorString();
        // The message is read before clearError; clearing resets the port's error state before the
        // next attempt.
        port_->clearError();
        reportError(QStringLiteral("Serielle Schnittstelle ") + host + QStringLiteral(" kann nicht geöffnet werden: ")
                    + grund);
        return;
    }
    // Stale input is dropped: clear discards the driver's buffer, and readAll discards bytes Qt
    // had already read.
    port_->clear(QSerialPort::Input);
    port_->readAll();
    reportConnected();
}

void SerialTransport::send(QByteArrayView bytes)
{
    if (port_->isOpen()) {
        // Bytes sent to a closed port are dropped without a report.
        port_->write(bytes.data(), bytes.size());
    }
}

void SerialTransport::close()
{
    if (port_->isOpen()) {
        port_->flush();
        port_->close();
        reportDisconnected();
    }
}

void SerialTransport::verloren()
{
    // A second error after the port has already closed reports nothing more.
    if (!port_->isOpen()) {
        return;
    }
    port_->blockSignals(true);
    port_->close();
    // The error is reset so that the next open starts from NoError.
    port_->clearError();
    port_->blockSignals(false);
    reportDisconnected();
}

bool SerialTransport::isOpen() const
{
    return port_->isOpen();
}

QString SerialTransport::peerAddress() const
{
    // Empty while closed.
    return isOpen() ? port_->portName() : QString();
}
