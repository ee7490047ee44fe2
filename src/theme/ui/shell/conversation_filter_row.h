#pragma once

#include "theme/ui/shell/sidebar_list_row.h"

#include <QColor>
#include <QString>

class QVariantAnimation;

// One source of the conversation filter popup: a 40-pixel row with the source's 16-pixel icon
// and label. Selected, icon and label take the selection colour, the label weight 500 and a
// check mark ends the row; otherwise the label is in the primary and the icon in the secondary
// text colour. Hover fades a faint wash in over 80 ms. tapped() toggles the source.
class ConversationFilterRow final : public SidebarListRow {
    Q_OBJECT
public:
    static constexpr double kHeight = 40;
    static constexpr double kIconSize = 16;
    static constexpr double kPadH = 12;
    static constexpr int kHoverMs = 80;

    ConversationFilterRow(QString iconAsset, QString label, bool selected, QColor selectionColor,
                          QWidget* parent = nullptr);

    [[nodiscard]] const QString& label() const { return m_label; }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    // 0 (not hovered) to 1, animated.
    [[nodiscard]] double hoverProgress() const { return m_hover; }
    void setForcedHover(bool hovered);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void animateHover(bool hovered);

    QString m_asset;
    QString m_label;
    bool m_selected;
    QColor m_selectionColor;
    double m_hover = 0;
    QVariantAnimation* m_hoverAnimation;
};
