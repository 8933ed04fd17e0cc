// `trassolin-tool set-zentrale`: gives a project another command station (type and port)
// without opening the program, as the demo script does for each simulated station. Only the
// lines of the settings file that hold the type and the port change; they are written as the
// program writes them, so the program reads them back.
#pragma once

#include <QString>

// `projektOrdner` is `<program folder>/Projekte/<project>`; `typ` the command-station type
// 0..9; `port` the COM number for the serial types 1..4, else the network port. False with a
// German `fehler` when the file cannot be read or written, or a value is out of range.
bool ZentraleSetzen(const QString& projektOrdner, int typ, int port, QString* fehler);
