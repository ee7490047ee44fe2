#include "pages/office/office_loading_indicator.h"

#include "theme/app_theme.h"
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A ring of 36 with a quarter arc turning, in 0xFF6A3D94.
class OfficeBusyRing final : public QWidget {
public:
    explicit OfficeBusyRing(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setFixedSize(36, 36);
        setAccessibleName(QStringLiteral("Loading"));
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] {
            m_angle = (m_angle + 30) % 360;
            update();
        });
        timer->start(80);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(
            QPen(AppTheme::tokens(this).brandSecondary, 3.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(QRectF(3, 3, 30, 30), -m_angle * 16, 270 * 16);
    }

private:
    int m_angle = 0;
};

} // namespace

QWidget* OfficePages::loadingIndicator(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(new OfficeBusyRing(box), 0, Qt::AlignCenter);
    return box;
}
