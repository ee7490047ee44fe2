#include "theme/ui/shell/force_update_blocker.h"

#include "services/platform/update_service.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/keld_palette.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/band_box.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/rounded_path.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// 64 × 64, radius 16, the accent gradient, the version icon at 28 in white.
class UpdateEmblem final : public QWidget {
public:
    explicit UpdateEmblem(QWidget* parent)
        : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        applyMetrics();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
            applyMetrics();
        }
        QWidget::changeEvent(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect());
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        gradient.setColorAt(0, AppTheme::color(AppTheme::accent));
        gradient.setColorAt(1, AppTheme::color(AppTheme::accentDeep));
        painter.fillPath(roundedRectPath(box, CornerRadii::all(ZoomScope::px(this, 16))), gradient);
        const double icon = ZoomScope::px(this, 28);
        AssetIconView::paintTinted(
            painter, QRectF((box.width() - icon) / 2, (box.height() - icon) / 2, icon, icon),
            QStringLiteral("assets/icons/version.svg"), QColor::fromRgba(KeldPalette::white));
    }

private:
    void applyMetrics()
    {
        const int side = ZoomScope::pxi(this, 64);
        setFixedSize(side, side);
    }
};

// The notes card: the card colour, radius 12, 16 of padding; colour read at paint time.
class NotesCard final : public QWidget {
public:
    explicit NotesCard(QWidget* body)
    {
        setObjectName(QStringLiteral("ForceUpdateNotes"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->addWidget(body);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(roundedRectPath(QRectF(rect()), CornerRadii::all(12)),
                         AppTheme::bgCard(this));
    }
};

} // namespace

ForceUpdateBlocker::ForceUpdateBlocker(std::optional<UpdateInfo> update, QWidget* parent)
    : ForceUpdateBlocker(
          tr("A required update is available"), tr("Check for Update"),
          [] { AsyncErrors::detach(UpdateService::instance().triggerDesktopUpdate()); }, parent)
{
    setUpdate(std::move(update));
}

ForceUpdateBlocker::ForceUpdateBlocker(NothingNewer refused, QWidget* parent)
    : ForceUpdateBlocker(
          tr("No newer version to install"), tr("Continue"),
          [] { UpdateService::instance().continueWithoutUpdate(); }, parent)
{
    m_nothingNewer = true;
    m_explanation->setText(explanation(refused));
}

ForceUpdateBlocker::ForceUpdateBlocker(const QString& heading, const QString& action,
                                       std::function<void()> onAction, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ForceUpdateBlocker"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(32, 24, 32, 24);
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(new UpdateEmblem(content), 0, Qt::AlignHCenter);
    column->addWidget(new ScaledGap(24));
    m_heading = new StyledTextLabel(heading, TextStyles::headlineMedium, LabelStyles::primary);
    m_heading->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_heading);
    column->addWidget(new ScaledGap(12));
    m_explanation = new StyledTextLabel(
        QString(), TextStyles::readingText.withSize(15).withSpacing(0.0), LabelStyles::muted);
    m_explanation->setObjectName(QStringLiteral("ForceUpdateExplanation"));
    m_explanation->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_explanation);
    m_notesSlot = new QVBoxLayout;
    m_notesSlot->setContentsMargins(0, 0, 0, 0);
    m_notesSlot->setSpacing(0);
    column->addLayout(m_notesSlot);
    column->addWidget(new ScaledGap(32));
    m_button = new PrimaryButton(action, std::move(onAction));
    m_button->setHeight(44);
    m_button->setRadius(CornerRadii::all(8));
    m_button->setWidth(PrimaryButton::kFill);
    column->addWidget(m_button);
    column->addStretch(1);

    auto* band = new BandBox(content, [](const QWidget* context, int available) {
        return std::min(available, ZoomScope::pxi(context, kMaxColumnWidth + 64));
    });
    auto* scroll = new QScrollArea(this);
    ThemedScrollBar::install(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(band);
    band->setAutoFillBackground(false);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}

QString ForceUpdateBlocker::explanation(const std::optional<UpdateInfo>& update)
{
    if (update && !update->version.isEmpty()) {
        return tr("Version %1 includes critical improvements. Please update to keep using "
                  "Quobel Keld.")
            .arg(update->version);
    }
    return tr("This version is no longer supported. Please update to keep using Quobel Keld.");
}

QString ForceUpdateBlocker::explanation(const NothingNewer& refused)
{
    return tr("This version is no longer supported, but the update on offer (%1) is not newer "
              "than the one you have (%2), so it was not installed. You can keep using Quobel "
              "Keld; a newer version will be offered when there is one.")
        .arg(refused.offered, refused.running);
}

void ForceUpdateBlocker::setUpdate(std::optional<UpdateInfo> update)
{
    m_explanation->setText(explanation(update));
    delete m_notes;
    m_notes = nullptr;
    const QString notes = update ? update->releaseNotes.value_or(QString()) : QString();
    if (notes.isEmpty()) {
        return;
    }
    auto* box = new QWidget;
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(0, 0, 0, 0);
    boxColumn->setSpacing(0);
    boxColumn->addWidget(new ScaledGap(16));
    boxColumn->addWidget(new NotesCard(
        new StyledTextLabel(notes, TextStyles::compactText.withHeight(1.5), LabelStyles::muted)));
    m_notes = box;
    m_notesSlot->addWidget(box);
}

void ForceUpdateBlocker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::bg(this));
}
