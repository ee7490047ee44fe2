#include "widgets/reasoning_status_glyph.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/zoom_scope.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr double kBox = 10;
constexpr double kMark = 11;
} // namespace

ReasoningStatusGlyph::ReasoningStatusGlyph(std::optional<QString> status, bool settled,
                                           QWidget* parent)
    : QWidget(parent)
    , m_glyph(ReasoningDigest::glyphFor(status))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    switch (m_glyph) {
    case ReasoningDigest::Glyph::running:
        setAccessibleName(QStringLiteral("Running"));
        break;
    case ReasoningDigest::Glyph::error:
        setAccessibleName(QStringLiteral("Failed"));
        break;
    case ReasoningDigest::Glyph::ok:
        setAccessibleName(QStringLiteral("Done"));
        break;
    }
    if (m_glyph == ReasoningDigest::Glyph::running && !settled) {
        m_spinner = new IndeterminateSpinner(kBox, 1.2, this);
        m_spinner->setColorSource([](const QWidget* w) {
            return AppTheme::withOpacity(AppTheme::warmTextMutedClr(w), 0.5);
        });
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_spinner, 0, Qt::AlignCenter);
    }
}

QSize ReasoningStatusGlyph::sizeHint() const
{
    const int side =
        ZoomScope::pxi(this, m_glyph == ReasoningDigest::Glyph::running ? kBox : kMark);
    return {side, side};
}

void ReasoningStatusGlyph::paintEvent(QPaintEvent*)
{
    if (m_glyph == ReasoningDigest::Glyph::running) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor muted = AppTheme::warmTextMutedClr(this);
    if (m_glyph == ReasoningDigest::Glyph::error) {
        AppIcons::paint(painter, rect(), AppIcons::close, AppTheme::withOpacity(muted, 0.5));
    } else {
        AppIcons::paint(painter, rect(), AppIcons::check, muted);
    }
}
