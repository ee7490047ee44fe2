#include "theme/ui/shell/update_progress_card.h"

#include "config/brand_config.h"
#include "services/platform/update_service.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/download_progress_bar.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toast_stack.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kMark = 20;

bool shows(UpdatePhase phase)
{
    return phase == UpdatePhase::downloading || phase == UpdatePhase::readyToInstall ||
           phase == UpdatePhase::error;
}

QString availableVersion()
{
    const auto& available = UpdateService::instance().availableUpdate();
    return available ? available->version : QString();
}
} // namespace

UpdateProgressCard::UpdateProgressCard(QWidget* parent)
    : ElegantCard(nullptr, parent)
{
    setObjectName(QStringLiteral("UpdateProgressCard"));
    setElevation(ElegantElevation::lifted);
    setPadding(QMarginsF(16, 16, 16, 16));
    hide();
    // Both float at the window's bottom right: a toast (the update's own announcement among
    // them) stands above the card while it shows, so neither covers the other's buttons.
    ToastStack::standClearOf(this);
    parent->installEventFilter(this);
    connect(&UpdateService::instance(), &UpdateService::progressChanged, this,
            &UpdateProgressCard::refresh);
    connect(&UpdateService::instance(), &UpdateService::availableUpdateChanged, this,
            &UpdateProgressCard::refresh);
    refresh();
}

UpdateProgressCard::~UpdateProgressCard() = default;

QString UpdateProgressCard::percentText(const std::optional<double>& fraction)
{
    const double value = std::clamp(fraction.value_or(0.0), 0.0, 1.0);
    // Halves go up: 0.125 reads 13 %.
    return QString::number(int(std::floor(value * 100 + 0.5))) + QLatin1Char('%');
}

QString UpdateProgressCard::titleFor(UpdatePhase phase, const QString& version)
{
    switch (phase) {
    case UpdatePhase::readyToInstall:
        return QStringLiteral("Update ready");
    case UpdatePhase::error:
        return QStringLiteral("Update failed");
    case UpdatePhase::downloading:
    case UpdatePhase::idle:
    case UpdatePhase::installing:
        break;
    }
    return version.isEmpty() ? QStringLiteral("Downloading update")
                             : QStringLiteral("Downloading Quobel Keld ") + version;
}

QString UpdateProgressCard::title() const
{
    return m_title ? m_title->text() : QString();
}

QString UpdateProgressCard::detail() const
{
    return m_detail ? m_detail->text() : QString();
}

DownloadProgressBar* UpdateProgressCard::bar() const
{
    return m_bar;
}

PrimaryButton* UpdateProgressCard::actionButton() const
{
    return m_action;
}

TextActionButton* UpdateProgressCard::closeButton() const
{
    return m_close;
}

void UpdateProgressCard::refresh()
{
    const UpdateProgress& progress = UpdateService::instance().progress();
    if (!shows(progress.phase)) {
        m_builtPhase.reset();
        replaceContent(nullptr);
        hide();
        return;
    }
    const QString version = availableVersion();
    if (m_builtPhase != progress.phase || m_builtVersion != version ||
        progress.phase == UpdatePhase::error) {
        rebuild(progress, version);
    } else if (progress.phase == UpdatePhase::downloading) {
        m_bar->setFraction(progress.fraction.value_or(0.0));
        m_detail->setText(percentText(progress.fraction));
    }
    show();
    raise();
    place();
}

void UpdateProgressCard::rebuild(const UpdateProgress& progress, const QString& version)
{
    m_builtPhase = progress.phase;
    m_builtVersion = version;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(ZoomScope::pxi(this, 8));
    header->addWidget(
        new AssetIconView(BrandConfig::asset(QStringLiteral("monogram.svg")), kMark,
                          [](const QWidget*) { return AppTheme::color(AppTheme::accent); }),
        0, Qt::AlignVCenter);
    m_title = new StyledTextLabel(titleFor(progress.phase, version),
                                  TextStyles::actionLabel.withSpacing(0.0), LabelStyles::primary);
    header->addWidget(m_title, 1, Qt::AlignVCenter);
    m_close = nullptr;
    if (progress.phase != UpdatePhase::downloading) {
        m_close =
            new TextActionButton(new LineIconView(AppIcons::close, 16, &AppTheme::txtTertiary),
                                 [] { UpdateService::instance().setProgress({}); });
        m_close->setPadding(QMarginsF(4, 4, 4, 4));
        m_close->setAccessibleName(tr("Dismiss"));
        header->addWidget(m_close, 0, Qt::AlignVCenter);
    }
    column->addLayout(header);

    m_bar = nullptr;
    m_action = nullptr;
    switch (progress.phase) {
    case UpdatePhase::downloading:
        column->addSpacing(ZoomScope::pxi(this, 12));
        m_bar = new DownloadProgressBar(progress.fraction.value_or(0.0));
        column->addWidget(m_bar);
        column->addSpacing(ZoomScope::pxi(this, 6));
        m_detail = new StyledTextLabel(percentText(progress.fraction), TextStyles::caption,
                                       LabelStyles::muted);
        column->addWidget(m_detail);
        break;
    case UpdatePhase::readyToInstall:
        column->addSpacing(ZoomScope::pxi(this, 6));
        m_detail = new StyledTextLabel(QStringLiteral("Restart to finish updating."),
                                       TextStyles::bodySmall, LabelStyles::muted);
        column->addWidget(m_detail);
        column->addSpacing(ZoomScope::pxi(this, 12));
        m_action = new PrimaryButton(QStringLiteral("Restart to update"), [] {
            AsyncErrors::detach(UpdateService::instance().restartToUpdate());
        });
        break;
    case UpdatePhase::error:
    case UpdatePhase::idle:
    case UpdatePhase::installing:
        column->addSpacing(ZoomScope::pxi(this, 6));
        m_detail = new StyledTextLabel(
            progress.errorMessage.value_or(QStringLiteral("Something went wrong.")),
            TextStyles::bodySmall, LabelStyles::muted);
        column->addWidget(m_detail);
        column->addSpacing(ZoomScope::pxi(this, 12));
        m_action = new PrimaryButton(QStringLiteral("Try again"), [] {
            AsyncErrors::detach(UpdateService::instance().startDownloadAndPrepare());
        });
        break;
    }
    if (m_action) {
        m_action->setWidth(PrimaryButton::kFill);
        column->addWidget(m_action);
    }
    replaceContent(content);
}

void UpdateProgressCard::replaceContent(QWidget* content)
{
    // The old content may hold the button whose click led here: it goes after the event.
    if (m_content) {
        m_content->hide();
        bodyLayout()->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = content;
    if (content) {
        bodyLayout()->addWidget(content);
        // A layout shows a widget added to a shown parent only a turn later, and counts it for
        // nothing until then: the card would be placed at the height of an empty body.
        content->show();
    }
}

void UpdateProgressCard::place()
{
    QWidget* host = parentWidget();
    if (!host || isHidden()) {
        return;
    }
    const int width = std::clamp(sizeHint().width(), ZoomScope::pxi(this, kMinWidth),
                                 ZoomScope::pxi(this, kMaxWidth));
    const int height = hasHeightForWidth() ? heightForWidth(width) : sizeHint().height();
    setGeometry(host->width() - ZoomScope::pxi(this, kRight) - width,
                host->height() - ZoomScope::pxi(this, kBottom) - height, width, height);
}

bool UpdateProgressCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        place();
    }
    return ElegantCard::eventFilter(watched, event);
}
