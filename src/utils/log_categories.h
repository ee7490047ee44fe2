#pragma once

#include <QLoggingCategory>

// One category per subsystem. Console lines of every category are mirrored by ConsoleLogService.
Q_DECLARE_LOGGING_CATEGORY(lcMain)   // start-up and the root
Q_DECLARE_LOGGING_CATEGORY(lcNet)    // the HTTP client and its hooks
Q_DECLARE_LOGGING_CATEGORY(lcAuth)   // the session and sign-in
Q_DECLARE_LOGGING_CATEGORY(lcStore)  // secure store, preferences, boxes, data cache
Q_DECLARE_LOGGING_CATEGORY(lcStream) // line and event streams
Q_DECLARE_LOGGING_CATEGORY(lcDash)   // the dashboard engine
Q_DECLARE_LOGGING_CATEGORY(lcUi)     // controls and pages
