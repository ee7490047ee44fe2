#pragma once

#include <QObject>

// A restart counter: raising it makes the root discard its router and state holders and build
// them afresh. Services are not restarted.
class AppRestart final : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] static AppRestart& notifier();

    [[nodiscard]] int value() const { return m_value; }
    void setValue(int value);

Q_SIGNALS:
    void valueChanged(int value);

private:
    AppRestart() = default;
    int m_value = 0;
};
