#include "widgets/oauth/oauth_asset_picker_sheet.h"

#include "services/rest/connections/oauth_asset_picker.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/connector_colours.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/elegant_sheet_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/pagination/shimmer_loader.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/rebuilt_part.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantMap>

namespace OAuthAssetPickerSheetDetail {

constexpr double kTile = 40;
constexpr double kTileRadius = 6;
constexpr double kTileIcon = 20;
constexpr double kSkeletonBox = 22;
constexpr double kSkeletonBar = 16;
constexpr double kCheckSize = 18;
constexpr double kPickedTint = 0.06;
constexpr double kFrameRadius = 8;

QHBoxLayout* bareRow(QWidget* owner)
{
    auto* row = new QHBoxLayout(owner);
    row->setContentsMargins(0, 0, 0, 0);
    return row;
}

QVBoxLayout* bareColumn(QWidget* owner)
{
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    return column;
}

StyledTextLabel* text(const QString& value, const TextStyle& style, const LabelStyle& colour,
                      QWidget* parent)
{
    return new StyledTextLabel(value, style, colour, parent);
}

// The brand tile: the provider's colour with its icon (or the generic one) in white.
QWidget* brandTile(const AssetPickerProviderMeta& meta, QWidget* parent)
{
    const QRgb colour = meta.colour;
    auto* tile = new DecoratedTapSurface(
        Qt::Horizontal, {},
        [colour](const QWidget*) {
            BoxDecoration box;
            box.fill = QColor::fromRgba(colour);
            box.radius = CornerRadii::all(kTileRadius);
            return box;
        },
        parent);
    tile->setFixedSize(ZoomScope::pxi(parent, kTile), ZoomScope::pxi(parent, kTile));
    const auto white = [](const QWidget* w) { return AppTheme::tokens(w).onAccent; };
    QWidget* icon =
        meta.iconAsset ? static_cast<QWidget*>(new AssetIconView(*meta.iconAsset, kTileIcon, white))
                       : static_cast<QWidget*>(new LineIconView(AppIcons::link, kTileIcon, white));
    tile->box()->addWidget(icon, 0, Qt::AlignCenter);
    return tile;
}

} // namespace OAuthAssetPickerSheetDetail

AssetPickerProviderMeta assetPickerProviderMeta(const QString& provider)
{
    const QString pages = QStringLiteral("pages");
    if (provider == QLatin1String("linkedin")) {
        return {QStringLiteral("LinkedIn"), pages, ConnectorColours::kLinkedIn,
                QStringLiteral("assets/icons/linkedin.svg")};
    }
    if (provider == QLatin1String("linkedinCommunity")) {
        return {QStringLiteral("LinkedIn Community"), pages, ConnectorColours::kLinkedIn,
                QStringLiteral("assets/icons/linkedin.svg")};
    }
    if (provider == QLatin1String("facebook")) {
        return {QStringLiteral("Facebook"), pages, ConnectorColours::kFacebook,
                QStringLiteral("assets/icons/facebook.svg")};
    }
    return {QStringLiteral("this account"), pages, ConnectorColours::kOtherProvider, std::nullopt};
}

OAuthAssetPickerBody::OAuthAssetPickerBody(QString provider,
                                           std::unique_ptr<OAuthAssetPickerController> controller,
                                           QWidget* parent)
    : QWidget(parent)
    , m_meta(assetPickerProviderMeta(provider))
{
    if (!controller) {
        controller =
            std::make_unique<OAuthAssetPickerController>(OAuthAssetPickerController::overService(
                {std::move(provider), m_meta.label, m_meta.noun, {}, {}}));
    }
    m_controller = controller.release();
    m_controller->setParent(this);
    setObjectName(QStringLiteral("OAuthAssetPickerBody"));
    m_column = OAuthAssetPickerSheetDetail::bareColumn(this);
    connect(m_controller, &OAuthAssetPickerController::changed, this, [this] { rebuild(); });
    connect(m_controller, &OAuthAssetPickerController::attached, this,
            [this](const OAuthAssetPickerResult& result) { finish(result); });
    rebuild();
}

OAuthAssetPickerBody::~OAuthAssetPickerBody() = default;

void OAuthAssetPickerBody::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started) {
        return;
    }
    m_started = true;
    if (ElegantRoute* route = ElegantRoute::of(this)) {
        QPointer<OAuthAssetPickerBody> self(this);
        route->setCanPop([self] { return !self || !self->isAttaching(); });
    }
    refitSheet();
    AsyncErrors::detach(load());
}

void OAuthAssetPickerBody::toggle(const QString& assetId)
{
    m_controller->toggle(assetId);
}

QCoro::Task<void> OAuthAssetPickerBody::load()
{
    return m_controller->load();
}

QCoro::Task<void> OAuthAssetPickerBody::attach()
{
    return m_controller->attach();
}

void OAuthAssetPickerBody::skip()
{
    if (isAttaching()) {
        return;
    }
    finish({OAuthAssetPickerOutcome::skipped, 0, 0});
}

void OAuthAssetPickerBody::finish(const OAuthAssetPickerResult& result)
{
    if (ElegantRoute* route = ElegantRoute::of(this)) {
        route->pop(resultValue(result));
    }
}

QVariant OAuthAssetPickerBody::resultValue(const OAuthAssetPickerResult& result)
{
    QVariantMap map;
    map.insert(QStringLiteral("outcome"), static_cast<int>(result.outcome));
    map.insert(QStringLiteral("attached"), result.attachedCount);
    map.insert(QStringLiteral("attachedWithoutToken"), result.attachedWithoutTokenCount);
    return map;
}

OAuthAssetPickerResult OAuthAssetPickerBody::resultFrom(const std::optional<QVariant>& value)
{
    const OAuthAssetPickerResult skipped{OAuthAssetPickerOutcome::skipped, 0, 0};
    if (!value || value->typeId() != QMetaType::QVariantMap) {
        return skipped;
    }
    const QVariantMap map = value->toMap();
    const int outcome = map.value(QStringLiteral("outcome")).toInt();
    if (outcome != static_cast<int>(OAuthAssetPickerOutcome::attached)) {
        return skipped;
    }
    return {OAuthAssetPickerOutcome::attached, map.value(QStringLiteral("attached")).toInt(),
            map.value(QStringLiteral("attachedWithoutToken")).toInt()};
}

void OAuthAssetPickerBody::rebuild()
{
    using namespace OAuthAssetPickerSheetDetail;
    auto* parts = new QWidget(this);
    auto* column = bareColumn(parts);
    column->setSpacing(ZoomScope::pxi(this, 16));
    column->addWidget(buildHeader());
    column->addWidget(buildContent());
    if (const std::optional<QString>& attachError = m_controller->attachError()) {
        auto* error = text(*attachError, TextStyles::labelMedium, LabelStyles::danger, parts);
        error->setObjectName(QStringLiteral("oauth-asset-attach-error"));
        column->addWidget(error);
    }
    column->addWidget(buildFooter());
    swapRebuiltPart(m_parts, parts, m_column);
    refitSheet();
}

void OAuthAssetPickerBody::refitSheet()
{
    // The sheet places itself from its content's height only when it is shown or resized, and
    // the content grows after the pages arrive: a resize event of the same size re-places it,
    // once the new part is laid out.
    QPointer<OAuthAssetPickerBody> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self) {
            return;
        }
        for (QWidget* up = self->parentWidget(); up; up = up->parentWidget()) {
            if (auto* surface = qobject_cast<ElegantSheetSurface*>(up)) {
                QResizeEvent event(surface->size(), surface->size());
                QCoreApplication::sendEvent(surface, &event);
                return;
            }
        }
    });
}

QWidget* OAuthAssetPickerBody::buildHeader()
{
    using namespace OAuthAssetPickerSheetDetail;
    auto* header = new QWidget;
    auto* row = bareRow(header);
    row->setSpacing(ZoomScope::pxi(this, 12));
    row->addWidget(brandTile(m_meta, header), 0, Qt::AlignTop);
    auto* texts = new QWidget(header);
    auto* column = bareColumn(texts);
    column->setSpacing(ZoomScope::pxi(this, 4));
    column->addWidget(text(QStringLiteral("Connected. Choose which pages to bring in."),
                           TextStyles::headlineSmall, LabelStyles::primary, texts));
    column->addWidget(text(QStringLiteral("Pick the ") + m_meta.label + QLatin1Char(' ') +
                               m_meta.noun +
                               QStringLiteral(" you want me to read and post from. You can add "
                                              "more later from Settings."),
                           TextStyles::bodySmall, LabelStyles::muted, texts));
    row->addWidget(texts, 1);
    return header;
}

QWidget* OAuthAssetPickerBody::buildContent()
{
    using namespace OAuthAssetPickerSheetDetail;
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("oauth-asset-content"));
    auto* column = bareColumn(content);
    column->setSpacing(ZoomScope::pxi(this, 10));
    if (m_controller->isLoading()) {
        for (int i = 0; i < 3; ++i) {
            auto* line = new QWidget(content);
            auto* row = bareRow(line);
            row->setSpacing(ZoomScope::pxi(this, 12));
            row->addWidget(new ShimmerLoader(kSkeletonBox, kSkeletonBox, 4));
            row->addWidget(new ShimmerLoader(std::nullopt, kSkeletonBar, 4), 1);
            column->addWidget(line);
        }
        return content;
    }
    if (const std::optional<QString>& loadError = m_controller->loadError()) {
        auto* error = text(*loadError, TextStyles::bodyMedium, LabelStyles::muted, content);
        error->setObjectName(QStringLiteral("oauth-asset-load-error"));
        column->addWidget(error);
        QPointer<OAuthAssetPickerBody> self(this);
        auto* retry = new PrimaryButton(
            ButtonStyles::quiet, QStringLiteral("Retry"),
            [self] {
                if (self) {
                    AsyncErrors::detach(self->load());
                }
            },
            content);
        retry->setObjectName(QStringLiteral("oauth-asset-retry"));
        column->addWidget(retry, 0, Qt::AlignLeft);
        return content;
    }
    const QList<OAuthAvailableAsset>& assets = m_controller->assets();
    if (assets.isEmpty()) {
        auto* empty = text(QStringLiteral("I didn't find any ") + m_meta.label +
                               QStringLiteral(" Pages you manage on this account. You can "
                                              "connect again later if that changes."),
                           TextStyles::bodyMedium, LabelStyles::muted, content);
        empty->setObjectName(QStringLiteral("oauth-asset-empty"));
        column->addWidget(empty);
        return content;
    }
    auto* frame = new DecoratedTapSurface(
        Qt::Vertical, {},
        [](const QWidget* context) {
            BoxDecoration box;
            box.borderColor = AppTheme::bdrLight(context);
            box.borderWidth = 1;
            box.radius = CornerRadii::all(kFrameRadius);
            return box;
        },
        content);
    frame->setObjectName(QStringLiteral("oauth-asset-list"));
    frame->box()->setSpacing(0);
    for (int i = 0; i < assets.size(); ++i) {
        frame->box()->addWidget(buildRow(assets.at(i), i));
    }
    column->addWidget(frame);
    return content;
}

QWidget* OAuthAssetPickerBody::buildRow(const OAuthAvailableAsset& asset, int index)
{
    using namespace OAuthAssetPickerSheetDetail;
    const bool attached = asset.attached();
    const bool picked = !attached && m_controller->selection().contains(asset.id());
    const bool odd = index % 2 == 1;
    auto* row = new DecoratedTapSurface(
        Qt::Horizontal, {14, 10, 14, 10}, [picked, odd](const QWidget* context) {
            BoxDecoration box;
            box.fill = picked ? AppTheme::withOpacity(AppTheme::tokens(context).brand, kPickedTint)
                              : (odd ? AppTheme::bgSecondary(context) : AppTheme::bgCard(context));
            box.radius = CornerRadii::all(kFrameRadius);
            return box;
        });
    row->setObjectName(QStringLiteral("oauth-asset-row-") + asset.id());
    row->setRadius(CornerRadii::all(kFrameRadius));
    row->box()->setSpacing(ZoomScope::pxi(this, 12));
    const bool ticked = isTicked(asset);
    auto* check = new LineIconView(ticked ? AppIcons::squareCheckBig : AppIcons::square, kCheckSize,
                                   [attached, ticked](const QWidget* context) {
                                       if (attached) {
                                           return AppTheme::txtTertiary(context);
                                       }
                                       return ticked ? AppTheme::tokens(context).brand
                                                     : AppTheme::txtSecondary(context);
                                   });
    row->box()->addWidget(check);
    auto* name = new StyledTextLabel(asset.name(),
                                     picked ? TextStyles::labelStrong : TextStyles::labelMedium,
                                     attached ? LabelStyles::tertiary : LabelStyles::primary);
    name->setWordWrap(false);
    row->box()->addWidget(name, 1);
    QString accessible = asset.name();
    if (attached) {
        row->box()->addWidget(new StyledTextLabel(QStringLiteral("Already added"),
                                                  TextStyles::caption, LabelStyles::tertiary));
        accessible += QStringLiteral(", already added");
    } else {
        QPointer<OAuthAssetPickerBody> self(this);
        const QString id = asset.id();
        row->setOnTap([self, id] {
            if (self) {
                self->toggle(id);
            }
        });
        accessible += ticked ? QStringLiteral(", selected") : QStringLiteral(", not selected");
    }
    row->setAccessibleName(accessible);
    return row;
}

QWidget* OAuthAssetPickerBody::buildFooter()
{
    using namespace OAuthAssetPickerSheetDetail;
    auto* footer = new QWidget;
    auto* row = bareRow(footer);
    QPointer<OAuthAssetPickerBody> self(this);
    const auto skipAction = [self] {
        if (self) {
            self->skip();
        }
    };
    if (m_controller->state() == OAuthAssetPickerController::State::listed &&
        m_controller->assets().isEmpty()) {
        row->addStretch(1);
        auto* done = new PrimaryButton(QStringLiteral("Done"), skipAction, footer);
        done->setObjectName(QStringLiteral("oauth-asset-done"));
        row->addWidget(done);
        return footer;
    }
    auto* skipButton = new TextActionButton(
        QStringLiteral("Skip for now"), TextStyles::actionLabel,
        [](const QWidget* context) { return AppTheme::txtSecondary(context); },
        isAttaching() ? std::function<void()>() : std::function<void()>(skipAction), footer);
    skipButton->setObjectName(QStringLiteral("oauth-asset-skip"));
    skipButton->setAccessibleName(QStringLiteral("Skip for now"));
    row->addWidget(skipButton);
    row->addStretch(1);
    const bool canAdd = !m_controller->selection().isEmpty() && !isAttaching();
    auto* add = new PrimaryButton(isAttaching() ? QStringLiteral("Adding\u2026")
                                                : QStringLiteral("Add pages"),
                                  canAdd ? std::function<void()>([self] {
                                      if (self) {
                                          AsyncErrors::detach(self->attach());
                                      }
                                  })
                                         : std::function<void()>(),
                                  footer);
    add->setObjectName(QStringLiteral("oauth-asset-add"));
    row->addWidget(add);
    return footer;
}

QCoro::Task<OAuthAssetPickerResult> presentOAuthAssetPicker(QWidget* context, QString provider)
{
    // The sheet's plain body: its scrolling form measures the body before it is laid out and
    // opens a strip a few pixels high.
    ElegantSheetOptions options;
    const AssetPickerProviderMeta meta = assetPickerProviderMeta(provider);
    auto controller = std::make_unique<OAuthAssetPickerController>(
        OAuthAssetPickerController::overService({provider, meta.label, meta.noun, {}, {}}));
    const std::optional<QVariant> value = co_await showElegantSheetValue(
        context, new OAuthAssetPickerBody(std::move(provider), std::move(controller)), options);
    co_return OAuthAssetPickerBody::resultFrom(value);
}

void installOAuthAssetPickerPresenter()
{
    setOAuthAssetPickerPresenter(
        [](QObject* context, QString provider) -> QCoro::Task<OAuthAssetPickerResult> {
            QWidget* widget = qobject_cast<QWidget*>(context);
            if (!widget) {
                widget = QApplication::activeWindow();
            }
            if (!widget) {
                co_return OAuthAssetPickerResult{};
            }
            co_return co_await presentOAuthAssetPicker(widget, std::move(provider));
        });
}
