#pragma once

#include <QObject>
#include <QString>

// The part of the application's router that code outside the interface layer uses: the current
// location, its changes and go (replace the page stack; never push).
class LocationRouter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    [[nodiscard]] virtual QString location() const = 0;
    virtual void goTo(const QString& location) = 0;

Q_SIGNALS:
    // After every change of the current location (path and query).
    void locationChanged(const QString& location);
};
