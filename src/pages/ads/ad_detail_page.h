#pragma once

#include "models/ad.h"
#include "models/ad_set.h"
#include "state/ads/ads_controllers.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

class PageStates;
class QVBoxLayout;

// The daily impressions of one platform as a curve over the window's dates, painted by hand:
// horizontal grid lines every third of the top, count labels on the left, month/day labels
// under it, the line filled down to the axis, and the hovered day's figures.
class AdsSparkline final : public QWidget {
    Q_OBJECT
public:
    explicit AdsSparkline(QList<std::pair<QString, qint64>> points, QWidget* parent = nullptr);

    [[nodiscard]] const QList<std::pair<QString, qint64>>& points() const { return m_points; }
    // The top of the vertical scale: 1.1 × the largest sum, or 1 when every sum is 0.
    [[nodiscard]] double scaleTop() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    [[nodiscard]] QRectF plotRect() const;

    QList<std::pair<QString, qint64>> m_points;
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
    void rebuildFrame();
    [[nodiscard]] QWidget* buildBody();
    [[nodiscard]] QWidget* buildSkeleton();
    [[nodiscard]] QWidget* buildTrend();
    [[nodiscard]] QWidget* buildAudiences(const AdCampaignMetrics& campaign);
    [[nodiscard]] QWidget* buildAdSetRow(const AdSet& adSet);
    [[nodiscard]] QWidget* buildAds(const QString& adSetId);
    [[nodiscard]] QWidget* buildAdRow(const Ad& ad);

    std::unique_ptr<AdDetailController> m_controller;
    Environment m_env;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_frame = nullptr;
    PageStates* m_states = nullptr;
    QString m_title;
    bool m_opened = false;
};
