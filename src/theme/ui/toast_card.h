#pragma once

#include "models/toast_variant.h"
#include "theme/app_icons.h"
#include "theme/control_styles.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class ToastActionButton;
class ToastCloseButton;
class ToastTextLabel;

// The standard body of a toast, drawn from the variant's toast record (ToastStyles::of): a card
// (radius 6, hairline border) holding, left to right, a 4 px accent bar in the variant's tone, a
// round badge with the variant's icon, the text column (title at most 2 lines, the message at
// most 3, then one flat button per action) and the close button. Colours are read at paint time.
// Nothing else on it reacts to the pointer. Shows plain data and reports presses; the owner decides
// what they do. Its shadow is drawn by the owner, outside it.
class ToastCard final : public QWidget {
    Q_OBJECT
public:
    // The metrics every variant's record shares.
    static constexpr double kRadius = ToastStyles::info.radius;
    static constexpr double kBarWidth = ToastStyles::info.barWidth;
    static constexpr double kBadgePadding = ToastStyles::info.badgePadding;
    static constexpr double kBadgeSize = ToastStyles::info.badgeSize;
    static constexpr double kBadgeIconSize = ToastStyles::info.badgeIconSize;
    static constexpr double kBadgeAlpha = ToastStyles::info.badgeOpacity;
    static constexpr double kTextPaddingV = ToastStyles::info.textPaddingV;
    static constexpr double kMessageGap = 2;
    static constexpr double kActionsGap = 8;
    static constexpr double kActionSpacing = 8;
    static constexpr int kTitleLines = 2;
    static constexpr int kMessageLines = 3;

    // An empty message shows no message line; empty labels show no button row.
    ToastCard(const QString& title, const QString& message, ToastVariant variant,
              const QStringList& actionLabels, QWidget* parent = nullptr);

    // The tone (bar, badge, action labels; the same in both themes) and the badge icon of a
    // variant.
    [[nodiscard]] static QColor accentOf(ToastVariant variant);
    [[nodiscard]] static AppIcon iconOf(ToastVariant variant);

    [[nodiscard]] ToastVariant variant() const { return m_variant; }
    [[nodiscard]] const ToastStyle& style() const { return ToastStyles::of(m_variant); }
    [[nodiscard]] ToastTextLabel* titleLabel() const { return m_title; }
    // Null without a message.
    [[nodiscard]] ToastTextLabel* messageLabel() const { return m_message; }
    [[nodiscard]] QList<ToastActionButton*> actionButtons() const { return m_actions; }
    [[nodiscard]] ToastCloseButton* closeButton() const { return m_close; }
    // The badge circle, in card coordinates.
    [[nodiscard]] QRectF badgeRect() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

Q_SIGNALS:
    void closeRequested();
    void actionTriggered(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Metrics {
        double bar, badgeOuter, badge, icon, padV, messageGap, actionsGap, actionSpacing;
        double closeSide, closeLeft, closeRight;
    };
    [[nodiscard]] Metrics metrics() const;
    [[nodiscard]] int textWidthFor(int width) const;
    // Lays the action buttons out from the left, wrapping when a row is full; returns the
    // height of the rows and, when `place`, moves the buttons (relative to `origin`).
    int layoutActions(int textWidth, QPoint origin, bool place) const;
    [[nodiscard]] int textColumnHeight(int textWidth) const;
    void relayout();

    ToastVariant m_variant;
    ToastTextLabel* m_title = nullptr;
    ToastTextLabel* m_message = nullptr;
    QList<ToastActionButton*> m_actions;
    ToastCloseButton* m_close = nullptr;
};
