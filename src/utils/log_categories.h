#pragma once

#include <QLoggingCategory>

// One category per subsystem. Console lines of every category are mirrored by ConsoleLogService.
Q_DECLARE_LOGGING_CATEGORY(lcMain)   // start-up, modules, version, updates, notifications
Q_DECLARE_LOGGING_CATEGORY(lcNet)    // the HTTP client and its hooks
Q_DECLARE_LOGGING_CATEGORY(lcAuth)   // the session and sign-in
Q_DECLARE_LOGGING_CATEGORY(lcStore)  // secure store, preferences, boxes, data cache
Q_DECLARE_LOGGING_CATEGORY(lcStream) // line and event streams
Q_DECLARE_LOGGING_CATEGORY(lcChat)   // the chat's turns, polls, answers, attachments, voice
Q_DECLARE_LOGGING_CATEGORY(lcDash)   // the dashboard engine
Q_DECLARE_LOGGING_CATEGORY(lcUi)     // controls and pages
Q_DECLARE_LOGGING_CATEGORY(lcDiag)   // the diagnostic file, its upload and the diagnostic reports
// The REST services and repositories, by area.
Q_DECLARE_LOGGING_CATEGORY(lcOffice)     // tasks, projects, goals, strategies, routines, scope
Q_DECLARE_LOGGING_CATEGORY(lcPeople)     // contacts and their lists, team, supporters, leads
Q_DECLARE_LOGGING_CATEGORY(lcContent)    // content, notes, documents, templates, messaging, reviews
Q_DECLARE_LOGGING_CATEGORY(lcConnectors) // connected accounts, connections, setup, tracking
Q_DECLARE_LOGGING_CATEGORY(lcOnboarding) // the onboarding steps and their calls
Q_DECLARE_LOGGING_CATEGORY(lcArtifacts)  // the artifact panel's documents and files, video tools
Q_DECLARE_LOGGING_CATEGORY(lcActions)    // the pending actions and their verdicts
Q_DECLARE_LOGGING_CATEGORY(lcSettings)   // the user's settings kept by the service
Q_DECLARE_LOGGING_CATEGORY(lcDesktopContext) // screen awareness: capture, buffer, upload
