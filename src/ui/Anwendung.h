// The application object's program-wide settings: its name, how it ends, and the German texts of
// Qt's own dialogs and buttons.
#pragma once

class QApplication;

// Window titles stay the program's own (no application name appended to them). The program ends
// through its orderly end only, never because a window was hidden. Returns false when Qt's German
// translations are not installed (the standard buttons then stay English).
bool AnwendungEinrichten(QApplication& app);
