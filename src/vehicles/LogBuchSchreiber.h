// Where every part of the program writes its operating messages: the logbook. The kinds are
// TLogBuch's (0 black, 1 red, 2 green bold, ...).
#pragma once

#include <QString>
#include <QStringList>

class LogBuchSchreiber {
public:
    virtual ~LogBuchSchreiber() = default;
    virtual void LogBuchAdd(const QString& text, int kind) = 0;
};

// Keeps the lines where there is no logbook window: the companion tool, the tests.
class LogBuchZeilen final : public LogBuchSchreiber {
public:
    void LogBuchAdd(const QString& text, int) override { zeilen << text; }
    QStringList zeilen;
};
