#pragma once

#include <QString>
#include <QWidget>

#include <functional>

// The router's error page for a location that no route matches (or that keeps redirecting):
// the page top bar titled "Page not found" with its back button, and below it, centred, a muted
// icon, "We couldn't find that page", the location in a monospace face and a "Go home" button.
class NotFoundPage final : public QWidget {
    Q_OBJECT
public:
    // `goHome` runs for the back button and for "Go home".
    NotFoundPage(const QString& location, std::function<void()> goHome, QWidget* parent = nullptr);

    [[nodiscard]] const QString& location() const { return m_location; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_location;
    std::function<void()> m_goHome;
};
