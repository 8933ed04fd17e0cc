// Transport over a serial line (QSerialPort, event driven): `open(device, baud)` opens the
// device (an absolute path, see ResolveComPort) with the line settings given beforehand. The
// result is reported at once: connected, or an error naming the device. Input that waited in
// the device before the open is dropped. A device that goes away (an unplugged USB adapter, a
// pty whose other side closed) is reported disconnected once. UI thread only.
#pragma once

#include "drivers/transport/Transport.h"

#include <QObject>
#include <QSerialPort>

struct SerialLine {
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    QSerialPort::FlowControl flowControl = QSerialPort::NoFlowControl;
};

class SerialTransport final : public QObject, public Transport {
    Q_OBJECT
public:
    explicit SerialTransport(QObject* parent = nullptr);
    ~SerialTransport() override;

    // Taken at the next open.
    void setLine(const SerialLine& line) { line_ = line; }

    // `host` is the device, `port` the baud rate.
    void open(const QString& host, int port) override;
    void send(QByteArrayView bytes) override;
    void close() override;
    bool isOpen() const override;
    QString peerAddress() const override;

private:
    // The device failed or went away: closed, reported once.
    void verloren();

    QSerialPort* port_;
    SerialLine line_;
};
