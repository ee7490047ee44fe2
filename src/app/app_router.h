#pragma once

#include <QObject>
#include <QString>

class QWidget;

// The router of the root: the current location and the page built for it. A minimal form for
// start-up until the route table lands: every location shows the start page, and a signed-out
// user is kept on "/login".
class AppRouter final : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] static std::unique_ptr<AppRouter> createRouter();

    [[nodiscard]] QString location() const { return m_location; }
    // Replaces the location (after the sign-in redirect).
    void go(const QString& location);

    // A new page for the current location; the caller owns it.
    [[nodiscard]] QWidget* buildPage() const;

Q_SIGNALS:
    void locationChanged(const QString& location);

private:
    AppRouter();
    [[nodiscard]] QString redirect(const QString& location) const;

    QString m_location;
};
