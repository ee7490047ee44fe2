#pragma once

#include "models/ad_rejection.h"

#include <QString>
#include <QWidget>

#include <functional>

// The mark after a status chip when a platform refused a campaign, audience or ad: an alert
// glyph whose tooltip (after 400 ms) gives the plain-English reason and what to try; a click or
// Enter opens the details dialog.
class RejectionIndicator final : public QWidget {
    Q_OBJECT
public:
    explicit RejectionIndicator(AdRejection rejection, QWidget* parent = nullptr);

    [[nodiscard]] const AdRejection& rejection() const { return m_rejection; }
    // "<plain English>", then a blank line and "Try: <action>" when there is one.
    [[nodiscard]] static QString tooltipText(const AdRejection& rejection);
    // Opens the details dialog over this mark's window.
    void showDetails();

    [[nodiscard]] QSize sizeHint() const override { return {18, 18}; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    AdRejection m_rejection;
};
