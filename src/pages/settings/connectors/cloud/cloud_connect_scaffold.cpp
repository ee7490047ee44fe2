#include "pages/settings/connectors/cloud/cloud_connect_scaffold.h"

#include "pages/settings/connectors/setup_wizard_frame.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/centered_on_desktop.h"
#include "theme/ui/elegant/font_text_label.h"
#include "theme/ui/elegant/setup_walkthrough/surface_verdict_row.h"
#include "theme/ui/elegant/setup_walkthrough/tracking_surface_tile.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace CloudConnectScaffoldDetail {

constexpr double kColumnWidth = 760;
constexpr double kPadding = 16;

QFont tokenFont(const QWidget* context)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFamilies({QStringLiteral("monospace"), font.family()});
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(std::max(1, int(std::lround(ZoomScope::px(context, 12)))));
    return font;
}

QColor accent(const QWidget* w)
{
    return AppTheme::tokens(w).accent;
}

QColor errorRed(const QWidget* w)
{
    return AppTheme::tokens(w).statusDanger;
}

// A column for a step, with the step padding.
QWidget* column(QVBoxLayout** layout)
{
    auto* content = new QWidget;
    *layout = SetupWizardFrame::stepColumn(content);
    return content;
}

QWidget* stepHeading(QVBoxLayout* layout, const QString& title, const QString& subtitle)
{
    layout->addWidget(SetupWizardFrame::heading(title));
    layout->addWidget(SetupWizardFrame::lead(subtitle));
    return nullptr;
}

} // namespace CloudConnectScaffoldDetail

CloudConnectScaffold::CloudConnectScaffold(CloudConnectSpec spec, QWidget* parent)
    : QWidget(parent)
    , m_spec(std::move(spec))
    , m_controller(std::make_unique<CloudConnectController>(m_spec.cloudKey, m_spec.submit))
{
    using namespace CloudConnectScaffoldDetail;
    setObjectName(QStringLiteral("CloudConnectScaffold"));

    auto* body = new QWidget;
    body->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(0);

    auto* progress = new QWidget;
    progress->setObjectName(QStringLiteral("cloud-progress"));
    auto* segments = new QHBoxLayout(progress);
    segments->setContentsMargins(ZoomScope::pxi(this, 24), ZoomScope::pxi(this, 12),
                                 ZoomScope::pxi(this, 24), 0);
    segments->setSpacing(ZoomScope::pxi(this, 6));
    for (int i = 0; i < kStepCount; ++i) {
        auto* segment = new SetupProgressSegment([this, i] { return i <= m_step; }, progress);
        segments->addWidget(segment);
        m_segments.append(segment);
    }
    bodyColumn->addWidget(new CenteredOnDesktop(progress, kColumnWidth));

    auto* pages = new QWidget;
    m_stack = new QStackedLayout(pages);
    for (int i = 0; i < kStepCount; ++i) {
        auto* scroll = static_cast<QScrollArea*>(SetupWizardFrame::scrollingStep(new QWidget));
        scroll->setObjectName(QStringLiteral("cloud-step-%1").arg(i));
        m_scrolls.append(scroll);
        m_stack->addWidget(scroll);
    }
    bodyColumn->addWidget(pages, 1);

    m_bottomBar = new SetupBottomStrip;
    m_bottomBar->setObjectName(QStringLiteral("cloud-bottom-bar"));
    auto* strip = new QVBoxLayout(m_bottomBar);
    strip->setContentsMargins(0, 0, 0, 0);
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(ZoomScope::pxi(this, kPadding), ZoomScope::pxi(this, 12),
                                  ZoomScope::pxi(this, kPadding), ZoomScope::pxi(this, 12));
    strip->addWidget(new CenteredOnDesktop(row, kColumnWidth));
    bodyColumn->addWidget(m_bottomBar);

    m_scaffold =
        ScreenFrame::install(this, {.title = m_spec.title, .fullWidth = true, .content = body})
            ->scaffold();

    // The credentials step is built once: its fields belong to the cloud page and keep what
    // was typed across the steps.
    QVBoxLayout* credentials = nullptr;
    QWidget* credentialsContent = column(&credentials);
    stepHeading(credentials, m_spec.credentialsTitle, m_spec.credentialsSubtitle);
    if (m_spec.buildCredentialFields) {
        for (QWidget* control : m_spec.buildCredentialFields()) {
            credentials->addWidget(control);
        }
    }
    auto* status = new QWidget;
    status->setObjectName(QStringLiteral("cloud-credential-status"));
    new QVBoxLayout(status);
    status->layout()->setContentsMargins(0, 0, 0, 0);
    credentials->addWidget(status);
    m_credentialStatus = status;
    credentials->addStretch(1);
    setStepContent(2, credentialsContent);

    rebuildPick();
    rebuildGrant();
    rebuildCredentialStatus();
    rebuildDone();
    rebuildBottomBar();
    AsyncErrors::detach(loadCatalog());
}

CloudConnectScaffold::~CloudConnectScaffold() = default;

QString CloudConnectScaffold::selectionKeyOf(const QStringList& keys)
{
    return CloudConnectController::selectionKeyOf(keys);
}

QString CloudConnectScaffold::cadenceText(qint64 minutes)
{
    if (minutes >= 60) {
        const qint64 hours = minutes / 60;
        return hours == 1 ? QStringLiteral("Checked hourly")
                          : QStringLiteral("Checked every %1 hours").arg(hours);
    }
    return QStringLiteral("Checked every %1 minutes").arg(minutes);
}

bool CloudConnectScaffold::allGood() const
{
    if (!outcome()) {
        return true;
    }
    return outcome()->failedSurfaces.isEmpty() &&
           std::all_of(outcome()->verdicts.cbegin(), outcome()->verdicts.cend(),
                       [](const CloudSurfaceVerdict& verdict) { return verdict.ok; });
}

PrimaryButton* CloudConnectScaffold::primaryButton() const
{
    return m_primary;
}

TextActionButton* CloudConnectScaffold::backButton() const
{
    return m_back;
}

TrackingSurfaceTile* CloudConnectScaffold::tileFor(const QString& key) const
{
    return m_tiles.value(key).data();
}

QWidget* CloudConnectScaffold::stepBody(int step) const
{
    return step >= 0 && step < m_scrolls.size() ? m_scrolls.at(step)->widget() : nullptr;
}

void CloudConnectScaffold::setStepContent(int step, QWidget* content)
{
    using CloudConnectScaffoldDetail::kColumnWidth;
    auto* band = new CenteredOnDesktop(content, kColumnWidth);
    band->setAutoFillBackground(false);
    m_scrolls.at(step)->setWidget(band);
}

QString CloudConnectScaffold::labelOf(const QString& surfaceKey) const
{
    for (const CloudTrackingSurface& surface : surfaces()) {
        if (surface.key == surfaceKey) {
            return surface.label;
        }
    }
    return surfaceKey;
}

QWidget* CloudConnectScaffold::spinnerBlock(const QString& line)
{
    auto* block = new QWidget;
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, ZoomScope::pxi(block, 24), 0, 0);
    layout->setSpacing(ZoomScope::pxi(block, 8));
    auto* spinner = new IndeterminateSpinner(28, 3, block);
    spinner->setColorSource(&CloudConnectScaffoldDetail::accent);
    layout->addWidget(spinner, 0, Qt::AlignHCenter);
    if (!line.isEmpty()) {
        auto* text = new StyledTextLabel(line, TextStyles::labelMedium, LabelStyles::muted, block);
        text->setAlignment(Qt::AlignHCenter);
        layout->addWidget(text);
    }
    return block;
}

QWidget* CloudConnectScaffold::errorState(const QString& message, std::function<void()> retry) const
{
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("cloud-error-state"));
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, ZoomScope::pxi(block, 32), 0, 0);
    layout->setSpacing(ZoomScope::pxi(block, 10));
    layout->addWidget(new LineIconView(AppIcons::circleExclamationPoint, 36,
                                       &CloudConnectScaffoldDetail::errorRed),
                      0, Qt::AlignHCenter);
    auto* text = new StyledTextLabel(message, TextStyles::bodyMedium, LabelStyles::muted);
    text->setAlignment(Qt::AlignHCenter);
    text->setObjectName(QStringLiteral("cloud-error-text"));
    layout->addWidget(text);
    auto* again = new TextActionButton(
        QStringLiteral("Try again"), TextStyles::actionLabel,
        [](const QWidget* w) { return AppTheme::tokens(w).accent; }, std::move(retry));
    again->setObjectName(QStringLiteral("cloud-try-again"));
    again->setAccessibleName(QStringLiteral("Try again"));
    layout->addWidget(again, 0, Qt::AlignHCenter);
    return block;
}

void CloudConnectScaffold::rebuildPick()
{
    QVBoxLayout* layout = nullptr;
    QWidget* content = CloudConnectScaffoldDetail::column(&layout);
    m_tiles.clear();
    if (isLoadingCatalog()) {
        layout->addWidget(spinnerBlock());
    } else if (catalogError()) {
        layout->addWidget(
            errorState(*catalogError(), [this] { AsyncErrors::detach(loadCatalog()); }));
    } else {
        CloudConnectScaffoldDetail::stepHeading(layout, QStringLiteral("What should I watch?"),
                                                m_spec.pickSubtitle);
        for (const CloudTrackingSurface& surface : surfaces()) {
            QStringList meta;
            for (const CloudSurfaceCaveat& caveat : surface.caveats) {
                meta.append(caveat.chip);
            }
            const QString key = surface.key;
            auto* tile = new TrackingSurfaceTile(
                surface.label, surface.description, selected().contains(key),
                [this, key] { toggle(key); }, meta, cadenceText(surface.cadenceMinutes));
            tile->setObjectName(QStringLiteral("cloud-surface-") + key);
            tile->setAccessibleName(surface.label);
            m_tiles.insert(key, tile);
            layout->addWidget(tile);
        }
        auto* hint = new StyledTextLabel(QStringLiteral("Pick at least one to carry on."),
                                         TextStyles::bodySmall, LabelStyles::muted);
        hint->setObjectName(QStringLiteral("cloud-pick-hint"));
        hint->setVisible(selected().isEmpty());
        m_pickHint = hint;
        layout->addWidget(hint);
        layout->addWidget(SetupWizardFrame::noteCard(
            AppIcons::info,
            QStringLiteral("Run this setup again any time to change what I watch \u2014 anything "
                           "you untick then stops being checked. I only ever read: nothing here "
                           "lets me change or delete anything in your account.")));
    }
    layout->addStretch(1);
    setStepContent(0, content);
}

void CloudConnectScaffold::rebuildGrant()
{
    QVBoxLayout* layout = nullptr;
    QWidget* content = CloudConnectScaffoldDetail::column(&layout);
    const auto retry = [this] { AsyncErrors::detach(loadRecipe()); };
    if (isLoadingRecipe()) {
        layout->addWidget(spinnerBlock());
    } else if (recipeError()) {
        layout->addWidget(errorState(*recipeError(), retry));
    } else if (!recipe()) {
        layout->addWidget(errorState(
            QStringLiteral("I need to build the permission block before this step."), retry));
    } else {
        CloudConnectScaffoldDetail::stepHeading(layout, m_spec.grantTitle, m_spec.grantSubtitle);
        if (m_spec.buildGrantSteps) {
            for (QWidget* control : m_spec.buildGrantSteps(*recipe())) {
                layout->addWidget(control);
            }
        }
        if (!recipe()->placeholders.isEmpty()) {
            layout->addWidget(
                SetupWizardFrame::fieldLabel(QStringLiteral("Replace these before you run it")));
            for (const CloudGrantPlaceholder& placeholder : recipe()->placeholders) {
                auto* row = new QWidget;
                row->setObjectName(QStringLiteral("cloud-placeholder"));
                auto* line = new QHBoxLayout(row);
                line->setContentsMargins(0, 0, 0, 0);
                line->setSpacing(ZoomScope::pxi(row, 12));
                auto* token =
                    new FontTextLabel(placeholder.token, &CloudConnectScaffoldDetail::tokenFont,
                                      1.4, &CloudConnectScaffoldDetail::accent);
                line->addWidget(token, 0, Qt::AlignTop);
                auto* texts = new QWidget;
                auto* textColumn = new QVBoxLayout(texts);
                textColumn->setContentsMargins(0, 0, 0, 0);
                textColumn->setSpacing(ZoomScope::pxi(row, 2));
                textColumn->addWidget(new StyledTextLabel(placeholder.label, TextStyles::cardText,
                                                          LabelStyles::primary));
                textColumn->addWidget(new StyledTextLabel(placeholder.hint, TextStyles::bodySmall,
                                                          LabelStyles::muted));
                line->addWidget(texts, 1);
                layout->addWidget(row);
            }
        }
        if (!recipe()->notes.isEmpty()) {
            layout->addWidget(SetupWizardFrame::fieldLabel(QStringLiteral("Worth knowing")));
            for (const QString& note : recipe()->notes) {
                auto* row = new QWidget;
                row->setObjectName(QStringLiteral("cloud-note"));
                auto* line = new QHBoxLayout(row);
                line->setContentsMargins(0, 0, 0, 0);
                line->setSpacing(ZoomScope::pxi(row, 8));
                line->addWidget(
                    new LineIconView(AppIcons::info, 14,
                                     [](const QWidget* w) { return AppTheme::txtSecondary(w); }),
                    0, Qt::AlignTop);
                line->addWidget(
                    new StyledTextLabel(note, TextStyles::bodySmall, LabelStyles::muted), 1);
                layout->addWidget(row);
            }
        }
    }
    layout->addStretch(1);
    setStepContent(1, content);
}

void CloudConnectScaffold::rebuildCredentialStatus()
{
    if (!m_credentialStatus) {
        return;
    }
    QLayout* layout = m_credentialStatus->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (isSubmitting()) {
        layout->addWidget(spinnerBlock(QStringLiteral("Checking each permission\u2026")));
    }
    if (submitError()) {
        QWidget* box = SetupWizardFrame::tintedBox(AppIcons::circleExclamationPoint, *submitError(),
                                                   &KeldTokens::statusDanger);
        box->setObjectName(QStringLiteral("cloud-submit-error"));
        layout->addWidget(box);
    }
}

void CloudConnectScaffold::rebuildDone()
{
    using namespace CloudConnectScaffoldDetail;
    QVBoxLayout* layout = nullptr;
    QWidget* content = column(&layout);
    const bool good = allGood();
    layout->addWidget(
        new LineIconView(good ? AppIcons::checkCircle : AppIcons::circleExclamationPoint, 48,
                         good ? &accent : &errorRed),
        0, Qt::AlignLeft);
    auto* title = SetupWizardFrame::heading(
        good ? QStringLiteral("Connected") : QStringLiteral("Connected, with one thing to fix"));
    title->setObjectName(QStringLiteral("cloud-done-title"));
    layout->addWidget(title);
    layout->addWidget(SetupWizardFrame::lead(
        good ? m_spec.doneMessage
             : QStringLiteral("Everything that checked out is live. The rest is below \u2014 fix "
                              "the permission in your console, then check again.")));
    if (outcome()) {
        for (const CloudSurfaceVerdict& verdict : outcome()->verdicts) {
            auto* row = new SurfaceVerdictRow(labelOf(verdict.surface),
                                              verdict.ok ? SurfaceVerdictStatus::passed
                                                         : SurfaceVerdictStatus::failed,
                                              verdict.message);
            row->setObjectName(QStringLiteral("cloud-verdict-") + verdict.surface);
            layout->addWidget(row);
        }
    }
    if (submitError()) {
        auto* line = new StyledTextLabel(*submitError(), TextStyles::cardText, &errorRed);
        line->setObjectName(QStringLiteral("cloud-done-error"));
        layout->addWidget(line);
    }
    if (!good) {
        auto* again = new TextActionButton(
            isSubmitting() ? QStringLiteral("Checking\u2026") : QStringLiteral("Check again"),
            TextStyles::actionLabel, &accent,
            isSubmitting() ? std::function<void()>() : std::function<void()>([this] {
                AsyncErrors::detach(submitCredentials());
            }));
        again->setObjectName(QStringLiteral("cloud-check-again"));
        again->setAccessibleName(isSubmitting() ? QStringLiteral("Checking\u2026")
                                                : QStringLiteral("Check again"));
        layout->addWidget(again, 0, Qt::AlignLeft);
    }
    auto* back = new PrimaryButton(QStringLiteral("Back to settings"), [this] { closeWithTrue(); });
    back->setObjectName(QStringLiteral("setup-back-to-settings"));
    back->setAccessibleName(QStringLiteral("Back to settings"));
    layout->addWidget(back, 0, Qt::AlignLeft);
    layout->addStretch(1);
    setStepContent(3, content);
}

void CloudConnectScaffold::rebuildBottomBar()
{
    for (SetupProgressSegment* segment : m_segments) {
        segment->update();
    }
    m_bottomBar->setVisible(m_step < kStepCount - 1);
    auto* row = m_bottomBar->findChild<QHBoxLayout*>();
    if (!row) {
        return;
    }
    QString label;
    std::function<void()> action;
    switch (m_step) {
    case 0:
        label = QStringLiteral("Continue");
        if (!selected().isEmpty()) {
            action = [this] { go(1); };
        }
        break;
    case 1:
        label = QStringLiteral("I have done this");
        action = [this] { go(2); };
        break;
    default:
        label = isSubmitting() ? QStringLiteral("Checking\u2026")
                               : QStringLiteral("Connect and verify");
        if (!isSubmitting() && m_spec.canSubmit && m_spec.canSubmit()) {
            action = [this] { AsyncErrors::detach(submitCredentials()); };
        }
        break;
    }
    SetupWizardFrame::layBottomBar(
        row, row->parentWidget(), m_back, m_primary, m_step == 1 || m_step == 2,
        isSubmitting() ? std::function<void()>()
                       : std::function<void()>([this] { go(m_step - 1); }),
        label, action);
}

void CloudConnectScaffold::refresh()
{
    rebuildBottomBar();
}

void CloudConnectScaffold::toggle(const QString& key)
{
    m_controller->toggle(key);
    if (TrackingSurfaceTile* tile = tileFor(key)) {
        tile->setSelected(selected().contains(key));
    }
    if (m_pickHint) {
        m_pickHint->setVisible(selected().isEmpty());
    }
    rebuildGrant();
    rebuildBottomBar();
}

void CloudConnectScaffold::go(int step)
{
    if (step < 0 || step >= kStepCount) {
        return;
    }
    m_step = step;
    m_stack->setCurrentIndex(step);
    rebuildBottomBar();
    if (step == 1) {
        AsyncErrors::detach(loadRecipe());
    }
}

void CloudConnectScaffold::closeWithTrue()
{
    m_result = true;
    Q_EMIT finished(true);
    SetupWizardFrame::popRoute(this);
}

QCoro::Task<void> CloudConnectScaffold::loadCatalog()
{
    QCoro::Task<bool> loading = m_controller->loadCatalog();
    rebuildPick();
    if (!co_await std::move(loading)) {
        co_return;
    }
    rebuildPick();
    rebuildBottomBar();
}

QCoro::Task<void> CloudConnectScaffold::loadRecipe()
{
    if (!m_controller->needsRecipe()) {
        co_return;
    }
    QCoro::Task<bool> loading = m_controller->loadRecipe();
    rebuildGrant();
    // A newer request, or a page that closed, owns what comes next.
    if (!co_await std::move(loading)) {
        co_return;
    }
    // A reply for a selection that has changed since is dropped: the next visit fetches again.
    rebuildGrant();
}

QCoro::Task<void> CloudConnectScaffold::submitCredentials()
{
    if (!m_spec.canSubmit || !m_spec.canSubmit() || isSubmitting() || !m_spec.submit) {
        co_return;
    }
    QCoro::Task<bool> submitting = m_controller->submit();
    rebuildCredentialStatus();
    rebuildDone();
    rebuildBottomBar();
    if (!co_await std::move(submitting)) {
        co_return;
    }
    rebuildCredentialStatus();
    rebuildDone();
    if (outcome() && !submitError()) {
        go(3);
    } else {
        rebuildBottomBar();
    }
}
