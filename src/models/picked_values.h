#pragma once

#include <QString>
#include <QStringList>

// An insertion-ordered set of option values: the picks of a multi-select question. A value
// picked again after it was removed goes to the end.
class PickedValues final {
public:
    // Adds `value`, or removes it when it is already there.
    void toggle(const QString& value);
    [[nodiscard]] bool contains(const QString& value) const { return m_values.contains(value); }
    [[nodiscard]] qsizetype size() const { return m_values.size(); }
    // In picking order.
    [[nodiscard]] const QStringList& values() const { return m_values; }

private:
    QStringList m_values;
};
