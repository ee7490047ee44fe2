#include "widgets/onboarding/accounts_to_read_section.h"

#include "theme/app_theme.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "widgets/onboarding/onboarding_tile_surface.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

const QList<AccountsToReadSection::Platform>& AccountsToReadSection::platforms()
{
    static const QList<Platform> all{
        {QStringLiteral("twitter"), QStringLiteral("Twitter / X"),
         QStringLiteral("assets/icons/x.svg")},
        {QStringLiteral("linkedin"), QStringLiteral("LinkedIn"),
         QStringLiteral("assets/icons/linkedin.svg")},
    };
    return all;
}

AccountsToReadSection::AccountsToReadSection(std::function<void(const QStringList&)> onChanged,
                                             std::unique_ptr<AccountsToReadController> controller,
                                             QWidget* parent)
    : QWidget(parent)
    , m_onChanged(std::move(onChanged))
    , m_controller(controller ? controller.release() : new AccountsToReadController())
{
    setObjectName(QStringLiteral("accounts-to-read"));
    m_controller->setParent(this);
    connect(m_controller, &AccountsToReadController::changed, this, [this] { rebuild(); });
    connect(m_controller, &AccountsToReadController::picksReported, this, [this] { report(); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ZoomScope::pxi(this, 10));
    column->addWidget(
        new ElegantSectionLabel(QStringLiteral("Which accounts should I read for you?")));
    auto* grid = new QWidget;
    m_grid = new QGridLayout(grid);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(ZoomScope::pxi(this, 12));
    m_grid->setVerticalSpacing(ZoomScope::pxi(this, 12));
    m_grid->setColumnStretch(0, 1);
    m_grid->setColumnStretch(1, 1);
    column->addWidget(grid);
    rebuild();
    AsyncErrors::detach(refreshConnections());
    QTimer::singleShot(0, this, [this] { report(); });
}

AccountsToReadSection::~AccountsToReadSection() = default;

OnboardingTileSurface* AccountsToReadSection::tile(const QString& key) const
{
    return m_tiles.value(key);
}

void AccountsToReadSection::report()
{
    const auto onChanged = m_onChanged;
    if (onChanged) {
        onChanged(m_controller->selected());
    }
}

QCoro::Task<void> AccountsToReadSection::refreshConnections()
{
    return m_controller->refreshConnections();
}

void AccountsToReadSection::tap(const QString& key)
{
    m_controller->tap(key);
}

void AccountsToReadSection::rebuild()
{
    for (QWidget* cell : std::as_const(m_cells)) {
        cell->hide();
        m_grid->removeWidget(cell);
        cell->deleteLater();
    }
    m_cells.clear();
    m_tiles.clear();
    const QColor accent = AppTheme::tokens(this).accent;
    int index = 0;
    for (const Platform& platform : platforms()) {
        const QString key = platform.key;
        const bool selected = m_controller->selected().contains(key);
        const bool connected = m_controller->connected().contains(key);
        const bool connecting = m_controller->connecting() == key;
        auto* cell = new QWidget;
        auto* cellColumn = new QVBoxLayout(cell);
        cellColumn->setContentsMargins(0, 0, 0, 0);
        cellColumn->setSpacing(ZoomScope::pxi(this, 4));
        auto* tile = new OnboardingTileSurface(accent, 200);
        tile->setObjectName(QStringLiteral("account-tile-") + key);
        tile->setAccessibleName(platform.label);
        tile->setSelected(selected);
        tile->setRadius(10);
        tile->setTappable(!connecting);
        auto* row = new QHBoxLayout(tile);
        row->setContentsMargins(ZoomScope::pxi(this, 14), ZoomScope::pxi(this, 12),
                                ZoomScope::pxi(this, 14), ZoomScope::pxi(this, 12));
        row->setSpacing(ZoomScope::pxi(this, 10));
        row->addWidget(new AssetIconView(platform.iconAsset, 18, [selected](const QWidget* w) {
            return selected ? AppTheme::tokens(w).accentDeep : AppTheme::txtSecondary(w);
        }));
        auto* label = new StyledTextLabel(
            platform.label, selected ? TextStyles::labelStrong : AppTheme::labelMedium,
            [selected](const QWidget* w) {
                return selected ? AppTheme::txtPrimary(w) : AppTheme::txtSecondary(w);
            });
        row->addWidget(label, 1);
        QWidget* trailing = nullptr;
        if (connecting) {
            auto* spinner = new IndeterminateSpinner(14, 2);
            spinner->setColorSource(
                [](const QWidget* w) { return AppTheme::tokens(w).accentDeep; });
            trailing = spinner;
        } else if (connected) {
            trailing = new LineIconView(AppIcons::circleCheck, 18, [selected](const QWidget* w) {
                return selected ? AppTheme::tokens(w).accentDeep : AppTheme::txtTertiary(w);
            });
        } else if (selected) {
            trailing = new LineIconView(AppIcons::check, 14, [](const QWidget* w) {
                return AppTheme::tokens(w).accentDeep;
            });
        } else {
            trailing = new StyledTextLabel(
                QStringLiteral("Connect"), TextStyles::labelSmallStrong,
                [](const QWidget* w) { return AppTheme::tokens(w).accentDeep; });
        }
        trailing->setObjectName(QStringLiteral("account-trailing-") + key);
        row->addWidget(trailing);
        connect(tile, &ElegantPressable::tapped, this, [this, key] { tap(key); });
        cellColumn->addWidget(tile);
        const QString error = m_controller->errorOf(key);
        if (!error.isEmpty()) {
            auto* line = new StyledTextLabel(error, AppTheme::labelSmall, [](const QWidget* w) {
                return AppTheme::tokens(w).statusDanger;
            });
            line->setObjectName(QStringLiteral("account-error-") + key);
            cellColumn->addWidget(line);
        }
        cellColumn->addStretch(1);
        m_grid->addWidget(cell, index / 2, index % 2);
        m_cells.append(cell);
        m_tiles.insert(key, tile);
        ++index;
    }
}
