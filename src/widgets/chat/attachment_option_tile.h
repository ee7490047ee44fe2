#pragma once

#include "theme/app_icons.h"
#include "theme/ui/design_button.h"

#include <functional>

// One choice of the home-style bar's attachment sheet: an icon in a tinted square, a title and
// a subtitle across the sheet.
class AttachmentOptionTile final : public DesignButton {
    Q_OBJECT
public:
    AttachmentOptionTile(AppIcon icon, QString title, QString subtitle,
                         std::function<void()> onPressed, QWidget* parent = nullptr);

    [[nodiscard]] const QString& title() const { return m_title; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void applyMetrics() override;

private:
    AppIcon m_icon;
    QString m_title;
    QString m_subtitle;
};
