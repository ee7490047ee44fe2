#include "widgets/onboarding/connection_plan_rows.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/data_colours.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/wrap_layout.h"
#include "theme/zoom_scope.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace {

struct ConnectionGlyphIcon {
    const char* key;
    AppIcon icon;
};

// The line icons of the services without a brand mark of their own.
const ConnectionGlyphIcon kConnectionGlyphIcons[] = {
    {"google_workspace", AppIcons::mail},
    {"microsoft", AppIcons::mail},
    {"app_store_connect", AppIcons::smartphone},
    {"google_play_console", AppIcons::smartphone},
    {"razorpay", AppIcons::trendingUp},
    {"zoho_books", AppIcons::fileText},
    {"zoho_crm", AppIcons::users},
    {"google_business_profile", AppIcons::globe},
    {"amazon_seller_central", AppIcons::briefcase},
    {"assisted:camera_iot", AppIcons::camera},
    {"assisted:pos", AppIcons::monitor},
    {"assisted:erp", AppIcons::barChart3},
    {"assisted:crm", AppIcons::users},
    {"assisted:other", AppIcons::briefcase},
};

std::optional<AppIcon> connectionGlyphIcon(const QString& lower)
{
    for (const ConnectionGlyphIcon& entry : kConnectionGlyphIcons) {
        if (lower == QLatin1String(entry.key)) {
            return entry.icon;
        }
    }
    return std::nullopt;
}

QString connectionGlyphAsset(const QString& lower)
{
    if (lower == QLatin1String("twitter")) {
        return QStringLiteral("assets/icons/x.svg");
    }
    if (lower == QLatin1String("linkedincommunity")) {
        return QStringLiteral("assets/icons/linkedin.svg");
    }
    for (const char* name : {"linkedin", "facebook", "instagram", "youtube", "whatsapp", "reddit",
                             "tiktok", "snapchat", "google"}) {
        if (lower == QLatin1String(name)) {
            return QStringLiteral("assets/icons/") + lower + QStringLiteral(".svg");
        }
    }
    return {};
}

// Paints one tile of `size` at `rect`.
void paintConnectionTile(QPainter& painter, const QWidget* context, const QRectF& rect,
                         const QString& provider)
{
    const double scale = ZoomScope::of(context);
    const ProviderGlyph::Chrome chrome = ProviderGlyph::chromeOf(provider);
    QPainterPath path;
    path.addRoundedRect(rect, 6 * scale, 6 * scale);
    if (chrome.color && !chrome.svgAsset.isEmpty()) {
        painter.fillPath(path, AppTheme::color(*chrome.color));
        const double mark = rect.width() / 2;
        const QRectF box(rect.center().x() - mark / 2, rect.center().y() - mark / 2, mark, mark);
        AssetIconView::paintTinted(painter, box, chrome.svgAsset,
                                   AppTheme::tokens(context).onMedia);
        return;
    }
    painter.fillPath(path, AppTheme::bgSecondary(context));
    painter.setPen(QPen(AppTheme::bdrLight(context), 1));
    painter.drawPath(path);
    // A service without a mark of its own still gets a plain link mark, never an empty tile.
    const AppIcon icon = connectionGlyphIcon(provider.toLower()).value_or(AppIcons::link);
    const double mark = rect.width() * 20 / 44;
    const QRectF box(rect.center().x() - mark / 2, rect.center().y() - mark / 2, mark, mark);
    AppIcons::paint(painter, box, icon, AppTheme::txtSecondary(context));
}

StyledTextLabel* connectionRowText(const QString& text, const TextStyle& style,
                                   StyledTextLabel::ColorSource color, bool wrap)
{
    auto* label = new StyledTextLabel(text, style, std::move(color));
    label->setWordWrap(wrap);
    return label;
}

QColor connectionNameInk(const QWidget* w, bool optional)
{
    return optional ? AppTheme::txtSecondary(w) : AppTheme::txtPrimary(w);
}

// The progress indicator of a connecting row.
QWidget* connectionSpinner()
{
    auto* spinner = new IndeterminateSpinner(20, 2);
    spinner->setColorSource([](const QWidget* w) { return AppTheme::tokens(w).brandAdapted; });
    spinner->setAccessibleName(QStringLiteral("Connecting"));
    spinner->setObjectName(QStringLiteral("connection-spinner"));
    return spinner;
}

} // namespace

namespace ConnectionPlanRows {

bool isBillingProvider(const QString& provider)
{
    return provider == QLatin1String("zoho_books") || provider == QLatin1String("razorpay");
}

QList<DisplayRow> buildDisplayRows(const QList<ConnectionPlanRow>& rows)
{
    QList<DisplayRow> out;
    QList<ConnectionPlanRow> billing;
    for (const ConnectionPlanRow& row : rows) {
        if (isBillingProvider(row.provider)) {
            billing.append(row);
        } else {
            out.append(DisplayRow{false, row, {}});
        }
    }
    if (billing.size() >= 2) {
        out.append(DisplayRow{true, {}, billing});
    } else if (billing.size() == 1) {
        out.append(DisplayRow{false, billing.first(), {}});
    }
    return out;
}

QWidget* forGoalChips(const QStringList& goalIds, const QHash<QString, QString>& goalNames)
{
    return goalChips(goalIds, goalNames, QStringLiteral("For:"));
}

QWidget* goalChips(const QStringList& goalIds, const QHash<QString, QString>& goalNames,
                   const QString& lead)
{
    QStringList names;
    for (const QString& id : goalIds) {
        const auto it = goalNames.constFind(id);
        if (it != goalNames.constEnd()) {
            names.append(*it);
        }
    }
    if (names.isEmpty()) {
        return nullptr;
    }
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("goal-chips"));
    auto* wrap = new WrapLayout(box, lead.isEmpty() ? 4 : 6, 4);
    if (!lead.isEmpty()) {
        wrap->addWidget(connectionRowText(
            lead, TextStyles::caption, [](const QWidget* w) { return AppTheme::txtMuted(w); },
            false));
    }
    for (const QString& name : names) {
        wrap->addWidget(new ElegantToneChip(name));
    }
    return box;
}

QWidget* pill(const QString& text, bool success, bool withCheck)
{
    if (!success) {
        auto* chip = new ElegantToneChip(text);
        chip->setObjectName(QStringLiteral("connection-pill"));
        return chip;
    }
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("connection-pill"));
    box->setAccessibleName(text);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    if (withCheck) {
        row->addWidget(new LineIconView(AppIcons::check, 14,
                                        [](const QWidget* w) { return AppTheme::successClr(w); }));
    }
    auto* chip = new ElegantToneChip(text, ElegantTone::success);
    row->addWidget(chip);
    return box;
}

} // namespace ConnectionPlanRows

// ---- glyph ----------------------------------------------------------------------------------

ProviderGlyph::ProviderGlyph(QString provider, std::optional<QString> badgeProvider,
                             QWidget* parent)
    : QWidget(parent)
    , m_provider(std::move(provider))
    , m_badge(std::move(badgeProvider))
{
    setObjectName(QStringLiteral("provider-glyph"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

ProviderGlyph::Chrome ProviderGlyph::chromeOf(const QString& provider)
{
    const QString lower = provider.toLower();
    Chrome chrome;
    chrome.color = DataColours::connectionPlanBrand(lower);
    chrome.svgAsset = chrome.color ? connectionGlyphAsset(lower) : QString();
    chrome.hasIcon = connectionGlyphIcon(lower).has_value();
    return chrome;
}

QSize ProviderGlyph::sizeHint() const
{
    const int side = qRound(ZoomScope::px(this, m_badge ? 52 : 44));
    return {side, side};
}

void ProviderGlyph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double tile = ZoomScope::px(this, 44);
    paintConnectionTile(painter, this, QRectF(0, 0, tile, tile), m_provider);
    if (!m_badge) {
        return;
    }
    const double badge = ZoomScope::px(this, 24);
    const double ring = ZoomScope::px(this, 1.5);
    const QRectF box(width() - badge, height() - badge, badge, badge);
    QPainterPath outline;
    outline.addRoundedRect(box.adjusted(-ring, -ring, ring, ring), 6, 6);
    painter.fillPath(outline, AppTheme::bgCard(this));
    paintConnectionTile(painter, this, box, *m_badge);
}

// ---- provider row ---------------------------------------------------------------------------

ConnectionProviderRow::ConnectionProviderRow(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("connection-provider-row"));
    setAccessibleName(m_params.row.displayName);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 10, 0, 10);
    line->setSpacing(12);
    line->addWidget(new ProviderGlyph(m_params.row.provider), 0, Qt::AlignTop);

    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    const bool optional = m_params.optional;
    auto* name = connectionRowText(
        m_params.row.displayName, TextStyles::rowHeading,
        [optional](const QWidget* w) { return connectionNameInk(w, optional); }, false);
    name->setObjectName(QStringLiteral("connection-row-name"));
    column->addWidget(name);
    if (!m_params.row.why.isEmpty()) {
        column->addWidget(connectionRowText(
            m_params.row.why, TextStyles::cardText,
            [](const QWidget* w) { return AppTheme::txtSecondary(w); }, true));
    }
    if (QWidget* chips =
            ConnectionPlanRows::forGoalChips(m_params.row.forGoalIds, m_params.goalNames)) {
        column->addWidget(chips);
    }
    line->addWidget(texts, 1);

    if (m_params.row.assisted) {
        if (isRequested()) {
            line->addWidget(ConnectionPlanRows::pill(QStringLiteral("On it."), true, false), 0,
                            Qt::AlignVCenter);
        } else {
            m_button = new PrimaryButton(QStringLiteral("Ask my team"), m_params.onRequest);
            m_button->setObjectName(QStringLiteral("connection-ask"));
            m_button->setAccessibleName(QStringLiteral("Ask my team: ") + m_params.row.displayName);
            line->addWidget(m_button, 0, Qt::AlignVCenter);
        }
    } else if (m_params.connecting) {
        line->addWidget(connectionSpinner(), 0, Qt::AlignVCenter);
    } else {
        m_button = new PrimaryButton(QStringLiteral("Connect"),
                                     m_params.busy ? std::function<void()>{} : m_params.onConnect);
        m_button->setObjectName(QStringLiteral("connection-connect"));
        m_button->setAccessibleName(QStringLiteral("Connect ") + m_params.row.displayName);
        line->addWidget(m_button, 0, Qt::AlignVCenter);
    }
}

bool ConnectionProviderRow::isRequested() const
{
    if (m_params.row.requested) {
        return true;
    }
    return m_params.requestedCategories.contains(
        m_params.row.requestCategory().value_or(QString()));
}

// ---- billing row ----------------------------------------------------------------------------

BillingComboRow::BillingComboRow(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("connection-billing-row"));
    const QList<ConnectionPlanRow>& rows = m_params.rows;
    QStringList names;
    QString why;
    QStringList goalIds;
    for (const ConnectionPlanRow& row : rows) {
        names.append(row.displayName);
        if (why.isEmpty()) {
            why = row.why;
        }
        for (const QString& id : row.forGoalIds) {
            if (!goalIds.contains(id)) {
                goalIds.append(id);
            }
        }
    }
    const QString title = names.join(QStringLiteral(" or "));
    setAccessibleName(title);

    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 10, 0, 10);
    line->setSpacing(12);
    line->addWidget(new ProviderGlyph(rows.value(0).provider, rows.value(1).provider), 0,
                    Qt::AlignTop);

    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    const bool optional = m_params.optional;
    auto* name = connectionRowText(
        title, TextStyles::rowHeading,
        [optional](const QWidget* w) { return connectionNameInk(w, optional); }, false);
    name->setObjectName(QStringLiteral("connection-row-name"));
    column->addWidget(name);
    if (!why.isEmpty()) {
        column->addWidget(connectionRowText(
            why, TextStyles::cardText, [](const QWidget* w) { return AppTheme::txtSecondary(w); },
            true));
    }
    const bool none = m_params.choice == QLatin1String("none");
    if (none) {
        column->addWidget(connectionRowText(
            QString::fromUtf8(kNoneLine), TextStyles::cardText,
            [](const QWidget* w) { return AppTheme::txtTertiary(w); }, true));
    }
    if (QWidget* chips = ConnectionPlanRows::forGoalChips(goalIds, m_params.goalNames)) {
        column->addWidget(chips);
    }
    line->addWidget(texts, 1);

    bool connecting = false;
    for (const ConnectionPlanRow& row : rows) {
        connecting = connecting || m_params.connectingProvider == row.provider;
    }
    if (connecting) {
        line->addWidget(connectionSpinner(), 0, Qt::AlignVCenter);
    } else if (none) {
        line->addWidget(ConnectionPlanRows::pill(QStringLiteral("Skipped"), false, false), 0,
                        Qt::AlignVCenter);
    } else if (!m_params.choice) {
        m_choose =
            new PrimaryButton(QStringLiteral("Choose"),
                              m_params.busy ? std::function<void()>{}
                                            : std::function<void()>([this] { openChooser(); }));
        m_choose->setObjectName(QStringLiteral("connection-choose"));
        m_choose->setAccessibleName(QStringLiteral("Choose: ") + title);
        line->addWidget(m_choose, 0, Qt::AlignVCenter);
    } else {
        QString chosen = rows.value(0).displayName;
        for (const ConnectionPlanRow& row : rows) {
            if (row.provider == *m_params.choice) {
                chosen = row.displayName;
                break;
            }
        }
        line->addWidget(ConnectionPlanRows::pill(chosen, true, true), 0, Qt::AlignVCenter);
    }
}

void BillingComboRow::openChooser()
{
    if (!m_choose) {
        return;
    }
    QList<ElegantPopupItem> items;
    for (const ConnectionPlanRow& row : m_params.rows) {
        ElegantPopupItem item;
        item.value = row.provider;
        item.label = row.displayName;
        items.append(item);
    }
    ElegantPopupItem neither;
    neither.value = QStringLiteral("none");
    neither.label = QString::fromUtf8(kNeitherLabel);
    items.append(neither);
    ElegantPopupOptions options;
    // Wide enough for "Neither, keep a simple list with you" in full.
    options.menuWidth = 300;
    options.align = PopupAlign::end;
    // The choice rebuilds the page, this row with it: run it after the menu has gone.
    const auto choose = m_params.onChoose;
    showElegantPopup(
        m_choose, std::move(items), this,
        [this, choose](const QVariant& value) {
            if (choose) {
                const QString picked = value.toString();
                QMetaObject::invokeMethod(
                    this, [choose, picked] { choose(picked); }, Qt::QueuedConnection);
            }
        },
        options);
}
