#pragma once

#include "theme/ui/shell_stand_in_box.h"

// The side panel that shows the open artifact at the width the shell gives it. The artifact
// views are still to come: until then an empty card-coloured panel keeps the frame's layout.
class ArtifactPanel final : public ShellStandInBox {
    Q_OBJECT
public:
    explicit ArtifactPanel(QWidget* parent = nullptr);

    void setPanelWidth(double width) { m_width = width; }
    [[nodiscard]] double panelWidth() const { return m_width; }

private:
    double m_width = 0;
};
