#pragma once

#include <QString>

class QWidget;

// One line of an opened card's details: the label in a 96-wide column, the value filling the
// rest and wrapping, both at the top.
[[nodiscard]] QWidget* goalsLabelValueRow(const QString& label, const QString& value,
                                          const QString& name);
