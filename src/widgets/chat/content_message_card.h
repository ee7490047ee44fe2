#pragma once

#include "models/json_object.h"
#include "utils/timestamp.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class RotatingChevron;
class QVBoxLayout;

// An assistant message that reports a content item (an article, a post, a video, any other
// item) as one card: a header band with the platform icon, the source, the relevance score,
// the date and the standing rules the item matched (folded until the band is clicked); the item
// itself (the post, the headline or the video, else the message's markdown); a lead summary;
// and the folding "Extended Summary" and "Why this matters" sections. Everything shown is worked
// out from the three inputs; the source and the item's links open in the outside browser, and
// only web addresses ever leave the application.
class ContentMessageCard final : public QWidget {
    Q_OBJECT
public:
    struct MandateRow {
        QString condition;
        std::optional<QString> reasoning;
    };

    enum class ScoreBand { high, middle, low };
    struct ScoreColors {
        QColor text;
        QColor fill;
        QColor border;
    };

    ContentMessageCard(QString content, JsonObject metadata, Timestamp createdAt,
                       QWidget* parent = nullptr);

    // New inputs; the three open flags stay as they are.
    void setData(QString content, JsonObject metadata, Timestamp createdAt);

    [[nodiscard]] const QString& content() const { return m_content; }
    [[nodiscard]] const JsonObject& metadata() const { return m_metadata; }
    [[nodiscard]] const Timestamp& createdAt() const { return m_createdAt; }

    [[nodiscard]] bool rulesShown() const { return m_rulesShown; }
    [[nodiscard]] bool whyOpen() const { return m_whyOpen; }
    [[nodiscard]] bool extendedOpen() const { return m_extendedOpen; }
    void toggleRules();
    void toggleWhy();
    void toggleExtended();

    // The readings of the metadata, as the card shows them.
    [[nodiscard]] static std::optional<double> scoreOf(const JsonObject& metadata);
    [[nodiscard]] static ScoreBand bandFor(std::optional<double> score);
    [[nodiscard]] static ScoreColors colorsFor(ScoreBand band, bool dark);
    // "platform", else "consolidatedFrom".
    [[nodiscard]] static std::optional<QString> platformOf(const JsonObject& metadata);
    // The platform, else "tweet" for post keys, "youtube" for video keys, else none.
    [[nodiscard]] static std::optional<QString> effectivePlatformOf(const JsonObject& metadata);
    [[nodiscard]] static bool isStoryUpdate(const std::optional<QString>& effectivePlatform);
    // "assets/icons/news.svg" and the like for the four platforms, else empty.
    [[nodiscard]] static QString platformIconAsset(const std::optional<QString>& platform);
    [[nodiscard]] static QList<MandateRow> mandateRows(const JsonObject& metadata);
    // "Mar 5, 2025, 3:07 PM" as written (a zone designator reads as UTC); empty when the text
    // does not parse.
    [[nodiscard]] static QString formatDate(const QString& isoText);
    // "Show matched rules (3)" / "Hide matched rules".
    [[nodiscard]] static QString rulesToggleLabel(int count, bool shown);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void applyOpenStates(bool animated = true);
    [[nodiscard]] QWidget* makeRule(double inset);
    [[nodiscard]] QWidget* buildHeader(const QList<MandateRow>& rows);
    [[nodiscard]] QWidget* buildBody(bool headerShown, bool sectionFollows);
    [[nodiscard]] QWidget* buildToggleRow(const QString& label, RotatingChevron** chevron,
                                          void (ContentMessageCard::*toggle)());

    QString m_content;
    JsonObject m_metadata;
    Timestamp m_createdAt;
    bool m_rulesShown = false;
    bool m_whyOpen = false;
    bool m_extendedOpen = false;

    QVBoxLayout* m_column = nullptr;
    QWidget* m_inner = nullptr;
    // Regions the card fills with the muted surface, and the hairline rules it draws.
    QList<QPointer<QWidget>> m_mutedAreas;
    QList<QPointer<QWidget>> m_rules;
    QPointer<QWidget> m_headerBand;
    QPointer<QWidget> m_ruleList;
    QPointer<QWidget> m_extendedBody;
    QPointer<QWidget> m_whyBody;
    QPointer<QWidget> m_extendedRow;
    QPointer<QWidget> m_whyRow;
    QPointer<RotatingChevron> m_rulesChevron;
    QPointer<RotatingChevron> m_extendedChevron;
    QPointer<RotatingChevron> m_whyChevron;
    int m_ruleCount = 0;
    // The theme the score chip's colours were picked for.
    bool m_builtDark = false;
};
