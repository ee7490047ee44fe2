#pragma once

#include "theme/ui/styled_text_label.h"

#include <QStringList>

// The small facts under a tracking tile: the items that are not blank, in order, joined by
// "  ·  " in labelSmall and txtSecondary. With no item left it is hidden and takes no space.
class SurfaceMetaLine final : public StyledTextLabel {
    Q_OBJECT
public:
    explicit SurfaceMetaLine(const QStringList& items, QWidget* parent = nullptr);

    void setItems(const QStringList& items);
    [[nodiscard]] static QString joined(const QStringList& items);
};
