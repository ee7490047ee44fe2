#pragma once

#include "theme/keld_palette.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ClampedTextLabel;
class InkTapSurface;
class UpdateThumbnail;

// An update card: a clean container (radius 16) holding the tappable body (the source badge, the
// title and "source | date", a "+N more" chip for grouped developments, a chevron; then the
// summary, beside the thumbnail when there is one) and, when scored, the importance footer (the
// trend glyph, "Critical", "Important" or "Routine", the score "8.3/10" and the reason).
// The body is drawn from ListRowStyles::update, the badge from ChipStyles::updateBadge and the
// chip from ChipStyles::updateMore, their colours read at paint time. Stateless: it reports taps
// on the body only.
class CleanUpdateListItem final : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kAccent = KeldPalette::terracotta500;

    struct Options {
        QString title;
        // Personal summary, else brief summary, else the text of the update.
        QString summary;
        // Provider key of the source ("twitter", "youtube", "news"...).
        std::optional<QString> platform;
        // Already formatted by the owner.
        QString date;
        std::optional<QString> thumbnailUrl;
        std::optional<QString> sourceLabel;
        std::function<void()> onTap;
        // Relevance out of 10.
        std::optional<double> score;
        std::optional<QString> reason;
        int developmentCount = 1;
        bool isVideo = false;
    };

    enum class Importance { critical, important, routine };

    explicit CleanUpdateListItem(const Options& options, QWidget* parent = nullptr);

    // From 9 critical, from 7 important, else routine (the unrounded score).
    [[nodiscard]] static Importance importanceFor(double score);
    [[nodiscard]] static QString importanceWord(Importance importance);
    // Rounded to one decimal (halves away from zero), without decimals when whole, then "/10":
    // 8.25 → "8.3/10", 9.0 → "9/10".
    [[nodiscard]] static QString formatScore(double score);
    // "source | date" when the source label has text, else the date.
    [[nodiscard]] static QString formatAuthorAndDate(const std::optional<QString>& sourceLabel,
                                                     const QString& date);
    // "+2 more" for a count of 3; nothing for a count of 1 or less.
    [[nodiscard]] static std::optional<QString> moreChipText(int developmentCount);

    [[nodiscard]] InkTapSurface* body() const { return m_body; }
    // Null when not scored.
    [[nodiscard]] QWidget* footer() const { return m_footer; }
    [[nodiscard]] QWidget* moreChip() const { return m_chip; }
    [[nodiscard]] UpdateThumbnail* thumbnail() const { return m_thumbnail; }
    [[nodiscard]] ClampedTextLabel* summaryLabel() const { return m_summary; }
    // The importance word and score texts of the footer ("" when not scored).
    [[nodiscard]] QString importanceText() const { return m_importanceText; }
    [[nodiscard]] QString scoreText() const { return m_scoreText; }
    [[nodiscard]] QColor importanceColor() const;

private:
    std::optional<Importance> m_importance;
    InkTapSurface* m_body = nullptr;
    QWidget* m_footer = nullptr;
    QWidget* m_chip = nullptr;
    UpdateThumbnail* m_thumbnail = nullptr;
    ClampedTextLabel* m_summary = nullptr;
    QString m_importanceText;
    QString m_scoreText;
};
