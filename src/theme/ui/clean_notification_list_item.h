#pragma once

#include "theme/app_icons.h"
#include "theme/control_styles.h"
#include "theme/keld_palette.h"
#include "theme/ui/ink_tap_surface.h"
#include "utils/timestamp.h"

#include <QString>

#include <functional>
#include <optional>

class ClampedTextLabel;
class LineIconView;
class StyledTextLabel;

// A notification row drawn from ListRowStyles::notificationUnread or notificationRead, its
// colours read at paint time: the glyph of its type (22), the title (17, at most two lines), the
// message (14, weight 300, at most two lines) and the relative time of createdAt (11), padding 20,
// on a tappable surface with square corners. Unread: a bgSecondary fill, the glyph in the unread
// mark (0xFF8B7BB8), a title of weight 500 and an 8 px dot in the unread mark at the right; read:
// none of them (txtTertiary glyph, weight 400). Stateless: it reports taps only.
class CleanNotificationListItem final : public InkTapSurface {
    Q_OBJECT
public:
    static constexpr QRgb kUnreadColor = KeldPalette::violet400;
    static constexpr double kDotSize = ListRowStyles::notificationUnread.dotSize;

    struct Options {
        QString title;
        QString message;
        Timestamp createdAt;
        bool isRead = false;
        std::optional<QString> type;
        std::function<void()> onTap;
    };

    explicit CleanNotificationListItem(const Options& options, QWidget* parent = nullptr);

    // The glyph of a notification type: the type upper-cased and compared exactly with the known
    // names ("PENDING_APPROVAL", "NEWS", ...); an absent or unknown type gives the bell.
    [[nodiscard]] static AppIcon iconForType(const std::optional<QString>& type);
    // The record of a row that is `read` or not.
    [[nodiscard]] static const ListRowStyle& styleFor(bool read);

    [[nodiscard]] bool isRead() const { return m_read; }
    [[nodiscard]] LineIconView* glyph() const { return m_glyph; }
    [[nodiscard]] ClampedTextLabel* titleLabel() const { return m_title; }
    [[nodiscard]] QString timeText() const;
    // The unread dot, else null.
    [[nodiscard]] QWidget* dot() const { return m_dot; }
    // The fill under the row (transparent when read).
    [[nodiscard]] QColor fillColor() const;

protected:
    void paintBackground(QPainter& painter, const QPainterPath& outline) override;

private:
    bool m_read;
    LineIconView* m_glyph = nullptr;
    ClampedTextLabel* m_title = nullptr;
    StyledTextLabel* m_time = nullptr;
    QWidget* m_dot = nullptr;
};
