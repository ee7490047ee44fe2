#include "models/picked_values.h"

void PickedValues::toggle(const QString& value)
{
    if (!m_values.removeOne(value)) {
        m_values.append(value);
    }
}
