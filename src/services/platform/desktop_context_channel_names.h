#pragma once

#include <QString>

// The names of the native channels of the desktop-context plug-in.
inline const QString kDesktopContextMethodChannel = QStringLiteral("quobel/desktop_context");
inline const QString kDesktopContextEventChannel = QStringLiteral("quobel/desktop_context/events");
