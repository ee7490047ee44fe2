#pragma once

#include <QApplication>

// The application object. An exception that escapes an event handler is reported and the event
// counts as handled, so the program keeps running.
class KeldApplication final : public QApplication {
    Q_OBJECT
public:
    KeldApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
