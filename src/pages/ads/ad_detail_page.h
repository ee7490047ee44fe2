#pragma once

#include "models/ad.h"
#include "models/ad_set.h"
#include "state/ads/ads_controllers.h"
#include "theme/ui/kit/phase_binding.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

class PageStates;
class QVariantAnimation;
class ScreenFrame;

// The daily impressions of one platform as a curve over the window's dates, painted by hand:
// horizontal grid lines every third of the top, count labels on the left, month/day labels
// under it, the line filled down to the axis, and the hovered day's figures in a dark bubble.
// New points move the curve and its scale from what it shows to the new figures, linearly over
// kChangeMs (at once while the desktop asks for less motion); a lone day is a dot, as a line
// through one point draws nothing.
class AdsSparkline final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kChangeMs = 150;
    // The hover bubble's text wraps at this width.
    static constexpr double kTipTextWidth = 120;

    explicit AdsSparkline(QList<std::pair<QString, qint64>> points = {}, QWidget* parent = nullptr);

    // Equal points change nothing.
    void setPoints(QList<std::pair<QString, qint64>> points);
    [[nodiscard]] const QList<std::pair<QString, qint64>>& points() const { return m_points; }
    // The top of the vertical scale: 1.1 × the largest sum, or 1 when every sum is 0.
    [[nodiscard]] double scaleTop() const;
    // The day under the pointer, or -1.
    [[nodiscard]] int hoveredIndex() const { return m_hovered; }
    // The hover bubble's box in widget coordinates; empty without a hovered day.
    [[nodiscard]] QRectF tipRect() const;
    // The colour of the hover bubble's text in the chart's theme.
    [[nodiscard]] QColor tipTextColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // What the chart shows: a value per day, the scale's top, the step of its grid lines and
    // labels, and the last day's x position.
    struct Frame {
        QList<double> values;
        double top = 1;
        double interval = 1;
        double span = 0;
    };
    [[nodiscard]] QRectF plotRect() const;
    [[nodiscard]] Frame target() const;
    [[nodiscard]] Frame shown() const;
    [[nodiscard]] QPointF pointAt(const Frame& frame, int index) const;
    [[nodiscard]] QString tipText() const;
    void paintTip(QPainter& painter) const;

    QList<std::pair<QString, qint64>> m_points;
    Frame m_from;
    double m_progress = 1;
    QVariantAnimation* m_change = nullptr;
    int m_hovered = -1;
};
// One campaign: where it runs and its state, its figures, what they mean, the platform's daily
// trend, and its audiences with their ads (opened row by row).
class AdDetailPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        // Taken over.
        std::unique_ptr<AdDetailController> controller;
        // Hands a video's address to the system.
        std::function<bool(const QUrl& address)> openExternal;
    };

    explicit AdDetailPage(Environment environment, QWidget* parent = nullptr);
    ~AdDetailPage() override;

    [[nodiscard]] AdDetailController& controller() const { return *m_controller; }
    [[nodiscard]] PageStates* states() const { return m_states; }
    [[nodiscard]] QString title() const { return m_title; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void sync();
    void installFrame();
    [[nodiscard]] QWidget* buildBody();
    [[nodiscard]] QWidget* buildTrend();
    [[nodiscard]] QWidget* buildAudiences(const AdCampaignMetrics& campaign);
    [[nodiscard]] QWidget* buildAdSetRow(const AdSet& adSet);
    [[nodiscard]] QWidget* buildAds(const QString& adSetId);
    [[nodiscard]] QWidget* buildAdRow(const Ad& ad);

    std::unique_ptr<AdDetailController> m_controller;
    Environment m_env;
    ScreenFrame* m_frame = nullptr;
    PageStates* m_states = nullptr;
    PhaseSource m_phases;
    QString m_title;
    // Kept while the page lives, so new daily figures move its curve instead of redrawing it.
    QPointer<AdsSparkline> m_chart;
    bool m_opened = false;
};
