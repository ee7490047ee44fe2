#pragma once

#include <QString>

class QLoggingCategory;

// The console print function: one line at information level. Lines never carry tokens,
// passwords or codes.
void consolePrint(const QString& text);
void consolePrint(const QLoggingCategory& category, const QString& text);

// A debug line (the "debug output" of the program); mirrored like any console line.
void debugPrint(const QString& text);
void debugPrint(const QLoggingCategory& category, const QString& text);
