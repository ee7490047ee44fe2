#pragma once

#include <QString>

// One figure of a social account's profile header ("Followers", "12.4K"); the value is already
// formatted for display.
class ProfileStat final {
public:
    ProfileStat(QString label, QString value)
        : m_label(std::move(label))
        , m_value(std::move(value))
    {
    }

    [[nodiscard]] const QString& label() const { return m_label; }
    [[nodiscard]] const QString& value() const { return m_value; }

    friend bool operator==(const ProfileStat&, const ProfileStat&) = default;

private:
    QString m_label;
    QString m_value;
};
