#include "pages/settings/accounts_connections_page.h"

#include "config/vendor_tracking_surfaces.h"
#include "pages/settings/connection_settings_page.h"
#include "pages/settings/connector_routes.h"
#include "pages/settings/connectors/app_store_connect_setup_page.h"
#include "pages/settings/connectors/cloud/aws_setup_page.h"
#include "pages/settings/connectors/cloud/azure_setup_page.h"
#include "pages/settings/connectors/cloud/gcp_setup_page.h"
#include "pages/settings/connectors/google_play_console_setup_page.h"
#include "pages/settings/connectors/jira_setup_page.h"
#include "pages/settings/connectors/key_paste_setup_pages.h"
#include "pages/settings/connectors/mailgun_setup_page.h"
#include "pages/settings/connectors/razorpay_byok_setup_page.h"
#include "pages/settings/connectors/telegram_setup_page.h"
#include "pages/settings/connectors/telegram_user_setup_page.h"
#include "pages/settings/connectors/twilio_setup_page.h"
#include "pages/settings/connectors/wordpress_setup_page.h"
#include "pages/settings/manage_account_row.h"
#include "services/platform/windows_auth_webview_reset.h"
#include "services/rest/auth/x_link_hijack_guard.h"
#include "services/rest/connections/connection_settings_service.h"
#include "services/rest/connections/oauth_asset_picker.h"
#include "services/stores/preferences_store.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/provider_icons.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/cached_paint.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/segmented_control.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_tone.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/elegant/tinted_choice_chip.h"
#include "theme/ui/common/widget_responsive.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/rebuilt_part.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_lines.h"
#include "theme/ui/text_measure.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "widgets/common/context_utils.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHelpEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QStaticText>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace AccountsConnectionsPageDetail {

using PageFactory = std::function<QWidget*()>;

const QString kTwitter = QStringLiteral("twitter");

// The four wizards whose success leads on to the first-time settings, under their route names.
const QMap<QString, std::pair<QString, PageFactory>>& trackedSetupPages()
{
    static const QMap<QString, std::pair<QString, PageFactory>> pages{
        {QStringLiteral("razorpay"),
         {QStringLiteral("wizard:byok-razorpay"), [] { return new RazorpayByokSetupPage; }}},
        {QStringLiteral("telegram"),
         {QStringLiteral("wizard:telegram-setup"), [] { return new TelegramSetupPage; }}},
        {QStringLiteral("twilio"),
         {QStringLiteral("wizard:twilio-setup"), [] { return new TwilioSetupPage; }}},
        {QStringLiteral("mailgun"),
         {QStringLiteral("wizard:mailgun-setup"), [] { return new MailgunSetupPage; }}},
    };
    return pages;
}

// The set-up pages pushed without a route name; the page reloads when they close.
const QMap<QString, PageFactory>& plainSetupPages()
{
    static const QMap<QString, PageFactory> pages{
        {QStringLiteral("app_store_connect"), [] { return new AppStoreConnectSetupPage; }},
        {QStringLiteral("google_play_console"), [] { return new GooglePlayConsoleSetupPage; }},
        {QStringLiteral("alohaa"), [] { return new AlohaaSetupPage; }},
        {QStringLiteral("alohaa_stream"), [] { return new AlohaaStreamingSetupPage; }},
        {QStringLiteral("gnani"), [] { return new GnaniSetupPage; }},
        {QStringLiteral("bolna"), [] { return new BolnaSetupPage; }},
        {QStringLiteral("heygen"), [] { return new HeygenSetupPage; }},
        {QStringLiteral("azure_openai"), [] { return new AzureOpenAiSetupPage; }},
        {QStringLiteral("openai"), [] { return new OpenAiSetupPage; }},
        {QStringLiteral("jira"), [] { return new JiraSetupPage; }},
        {QStringLiteral("aws"), [] { return new AwsSetupPage; }},
        {QStringLiteral("gcp"), [] { return new GcpSetupPage; }},
        {QStringLiteral("azure"), [] { return new AzureSetupPage; }},
        {QStringLiteral("telegram_user"), [] { return new TelegramUserSetupPage; }},
        {QStringLiteral("wordpress"), [] { return new WordPressSetupPage; }},
    };
    return pages;
}

// The line glyphs of the catalogue's icon keys, by their code points in the icon font.
std::optional<AppIcon> glyphFor(const QString& key)
{
    static const QMap<QString, AppIcon> glyphs{
        {QStringLiteral("wallet"), AppIcon{0xE204, "wallet"}},
        {QStringLiteral("briefcase"), AppIcons::briefcase},
        {QStringLiteral("users"), AppIcons::users},
        {QStringLiteral("userCog"), AppIcon{0xE342, "user-cog"}},
        {QStringLiteral("headphones"), AppIcon{0xE0F1, "headphones"}},
        {QStringLiteral("kanban"), AppIcon{0xE4DC, "kanban"}},
        {QStringLiteral("package"), AppIcon{0xE129, "package"}},
        {QStringLiteral("mail"), AppIcons::mail},
        {QStringLiteral("mailPlus"), AppIcon{0xE364, "mail-plus"}},
        {QStringLiteral("cloud"), AppIcon{0xE088, "cloud"}},
        {QStringLiteral("contactRound"), AppIcon{0xE463, "contact-round"}},
        {QStringLiteral("calendar"), AppIcons::calendar},
        {QStringLiteral("globe"), AppIcons::globe},
        {QStringLiteral("mapPin"), AppIcon{0xE111, "map-pin"}},
        {QStringLiteral("smartphone"), AppIcons::smartphone},
        {QStringLiteral("play"), AppIcons::play},
        {QStringLiteral("messageSquare"), AppIcons::messageSquare},
        {QStringLiteral("send"), AppIcons::send},
        {QStringLiteral("userRound"), AppIcon{0xE468, "user-round"}},
        {QStringLiteral("messageCircle"), AppIcons::messageCircle},
        {QStringLiteral("mailCheck"), AppIcon{0xE361, "mail-check"}},
        {QStringLiteral("phone"), AppIcon{0xE133, "phone"}},
        {QStringLiteral("mic"), AppIcons::mic},
        {QStringLiteral("phoneCall"), AppIcon{0xE134, "phone-call"}},
        {QStringLiteral("audioLines"), AppIcon{0xE55A, "audio-lines"}},
        {QStringLiteral("cpu"), AppIcon{0xE0A9, "cpu"}},
        {QStringLiteral("bot"), AppIcon{0xE1BB, "bot"}},
        {QStringLiteral("video"), AppIcons::video},
        {QStringLiteral("link"), AppIcons::link},
    };
    const auto found = glyphs.constFind(key);
    return found == glyphs.constEnd() ? std::nullopt : std::optional<AppIcon>(*found);
}

constexpr AppIcon kUnlink{0xE19C, "unlink"};

QColor primaryText(const QWidget* w)
{
    return AppTheme::txtPrimary(w);
}

QColor secondaryText(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}

// The rounded box behind an entry's icon. Every tile of a size and look is the same box: drawn
// once, then copied.
void paintIconTile(QPainter& painter, const QWidget* context, const QRect& tile, bool expanded)
{
    const double radius = ZoomScope::px(context, expanded ? 10 : 12);
    const double half = ZoomScope::px(context, 0.5);
    const QColor fill = AppTheme::bgCard(context);
    const QColor border = AppTheme::withOpacity(AppTheme::bdrNeutral(context), 0.3);
    CachedPaint::paint(
        painter, tile,
        QStringLiteral("accounts-icon-tile|%1|%2|%3|%4")
            .arg(radius)
            .arg(half)
            .arg(fill.rgba(), 0, 16)
            .arg(border.rgba(), 0, 16),
        [radius, half, fill, border](QPainter& into, const QSize& size) {
            into.setRenderHint(QPainter::Antialiasing);
            into.setBrush(fill);
            into.setPen(QPen(border, half));
            into.drawRoundedRect(
                QRectF(QPointF(0, 0), QSizeF(size)).adjusted(half, half, -half, -half), radius,
                radius);
        });
}

// The square tile of a card or row: the glyph, or the brand picture tinted in the text colour.
class ItemIconTile final : public QWidget {
public:
    ItemIconTile(const QString& iconKey, bool expanded)
        : m_expanded(expanded)
    {
        const double side = expanded ? 32 : 40;
        const double glyph = expanded ? 16 : 20;
        setFixedSize(ZoomScope::pxi(this, side), ZoomScope::pxi(this, side));
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        QWidget* mark = nullptr;
        if (ConnectorCatalogue::glyphIconKeys().contains(iconKey)) {
            mark = new LineIconView(glyphFor(iconKey).value_or(AppIcons::link), glyph, primaryText);
        } else {
            auto* brand = new AssetIconView(QStringLiteral("assets/icons/") + iconKey +
                                                QStringLiteral(".svg"),
                                            glyph, primaryText);
            if (brand->hasDrawing()) {
                mark = brand;
            } else {
                delete brand;
                mark = new LineIconView(AppIcons::link, glyph, primaryText);
            }
        }
        mark->setObjectName(QStringLiteral("item-icon-") + iconKey);
        layout->addWidget(mark, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintIconTile(painter, this, rect(), m_expanded);
    }

private:
    bool m_expanded;
};

// The still part of an entry's card as one widget: the icon tile (as ItemIconTile draws it),
// the title and the subtitle, each cut to one line. A page shows some sixty cards and regroups
// them on every switch of the view, so the lines are shaped once per width and kept, and only
// what is read out apart or takes input (the note that a step is left, the manage link) is a
// widget of its own, placed below the lines.
class EntrySummary final : public QWidget {
public:
    EntrySummary(const QString& iconKey, bool expanded, QString title, QString subtitle,
                 QString subtitleTip)
        : m_expanded(expanded)
        , m_title(std::move(title))
        , m_subtitle(std::move(subtitle))
        , m_subtitleTip(std::move(subtitleTip))
    {
        if (ConnectorCatalogue::glyphIconKeys().contains(iconKey)) {
            m_glyph = glyphFor(iconKey).value_or(AppIcons::link);
        } else {
            const QString asset =
                QStringLiteral("assets/icons/") + iconKey + QStringLiteral(".svg");
            if (QFile::exists(assetResourcePath(asset))) {
                m_asset = asset;
            } else {
                m_glyph = AppIcons::link;
            }
        }
        setObjectName(QStringLiteral("entry-summary"));
        setAccessibleName(m_title);
        setAccessibleDescription(m_subtitle);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }

    [[nodiscard]] const QString& title() const { return m_title; }
    [[nodiscard]] const QString& subtitle() const { return m_subtitle; }
    // The asset drawn in the tile, or empty for a line glyph.
    [[nodiscard]] const QString& asset() const { return m_asset; }

    // Puts `widget` in the column below the lines (left-aligned when `left`).
    void addBelow(QWidget* widget, bool left)
    {
        if (!m_below) {
            m_below = new QVBoxLayout(this);
            m_below->setSpacing(gap());
            m_below->addStretch(1);
            placeBelow();
        }
        m_below->insertWidget(m_below->count() - 1, widget, 0,
                              left ? Qt::AlignLeft : Qt::Alignment());
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        const QFont titleFont = ZoomScope::font(this, TextStyles::rowHeading);
        const QFont noteFont = ZoomScope::font(this, TextStyles::note);
        const double zoom = ZoomScope::of(this);
        if (m_widest < 0 || titleFont != m_measuredTitle || noteFont != m_measuredNote ||
            zoom != m_measuredZoom) {
            m_widest = std::max(textWidth(m_title, TextStyles::rowHeading, titleFont),
                                textWidth(m_subtitle, TextStyles::note, noteFont));
            m_measuredTitle = titleFont;
            m_measuredNote = noteFont;
            m_measuredZoom = zoom;
        }
        return withBelow(textLeft() + m_widest, m_below ? m_below->sizeHint() : QSize(0, 0));
    }

    [[nodiscard]] QSize minimumSizeHint() const override
    {
        return withBelow(textLeft(), m_below ? m_below->minimumSize() : QSize(0, 0));
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            const auto* help = static_cast<QHelpEvent*>(event);
            if (!m_subtitleTip.isEmpty() && subtitleRect().contains(help->pos())) {
                QToolTip::showText(help->globalPos(), m_subtitleTip, this, subtitleRect());
            } else {
                QToolTip::hideText();
                event->ignore();
            }
            return true;
        }
        return QWidget::event(event);
    }

    void changeEvent(QEvent* event) override
    {
        // A card moved to another section on a switch of the view hears of a font change with
        // its fonts as they were: what was measured and shaped is kept, as sizeHint() and
        // paintEvent() tell a change of the fonts, the zoom or the width on their own.
        if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
            if (m_below) {
                placeBelow();
            }
            updateGeometry();
        }
        QWidget::changeEvent(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const int side = tileSide();
        paintIconTile(painter, this, QRect(0, 0, side, side), m_expanded);
        // The mark sits centred in the tile at its own whole-pixel size.
        const int mark = ZoomScope::pxi(this, m_expanded ? 16 : 20);
        const int offset = (side - mark) / 2;
        const QRectF markBox(offset, offset, mark, mark);
        if (m_asset.isEmpty()) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            AppIcons::paint(painter, markBox, m_glyph, primaryText(this));
            painter.restore();
        } else {
            AssetIconView::paintTinted(painter, markBox, m_asset, primaryText(this));
        }

        const QFont titleFont = ZoomScope::font(this, TextStyles::rowHeading);
        const QFont noteFont = ZoomScope::font(this, TextStyles::note);
        const int textWidth = std::max(0, width() - textLeft());
        if (textWidth != m_shapedWidth || titleFont != m_shapedTitleFont ||
            noteFont != m_shapedNoteFont) {
            m_shapedTitle = shapedLine(m_title, titleFont, textWidth);
            m_shapedSubtitle = shapedLine(m_subtitle, noteFont, textWidth);
            m_shapedWidth = textWidth;
            m_shapedTitleFont = titleFont;
            m_shapedNoteFont = noteFont;
        }
        painter.setRenderHint(QPainter::TextAntialiasing);
        const double zoom = ZoomScope::of(this);
        const double titleBox = TextStyles::rowHeading.lineHeight(zoom);
        const double noteBox = TextStyles::note.lineHeight(zoom);
        drawLine(painter, m_shapedTitle, titleFont, primaryText(this), 0, titleBox);
        drawLine(painter, m_shapedSubtitle, noteFont, secondaryText(this), subtitleTop(), noteBox);
    }

private:
    // The text's box, `width` wide, widened and deepened to hold what stands below it, and
    // never lower than the icon tile.
    [[nodiscard]] QSize withBelow(int width, const QSize& below) const
    {
        const int height = std::max(linesHeight(), below.height());
        return {std::max(width, below.width()), std::max(tileSide(), height)};
    }

    [[nodiscard]] int tileSide() const { return ZoomScope::pxi(this, m_expanded ? 32 : 40); }
    [[nodiscard]] int gap() const { return ZoomScope::pxi(this, 2); }
    [[nodiscard]] int textLeft() const { return tileSide() + ZoomScope::pxi(this, 12); }
    [[nodiscard]] int lineBox(const TextStyle& style) const
    {
        return int(std::ceil(style.lineHeight(ZoomScope::of(this))));
    }
    [[nodiscard]] int subtitleTop() const { return lineBox(TextStyles::rowHeading) + gap(); }
    [[nodiscard]] int linesHeight() const { return subtitleTop() + lineBox(TextStyles::note); }
    [[nodiscard]] QRect subtitleRect() const
    {
        return {textLeft(), subtitleTop(), std::max(0, width() - textLeft()),
                lineBox(TextStyles::note)};
    }
    void placeBelow()
    {
        m_below->setContentsMargins(textLeft(), linesHeight() + gap(), 0, 0);
        m_below->setSpacing(gap());
    }
    [[nodiscard]] int textWidth(const QString& text, const TextStyle& style,
                                const QFont& font) const
    {
        // Measured once per text and font in the run: the page is built anew on every open.
        // Slack for the letter spacing counted after the last glyph.
        return int(std::ceil(cachedWidestParagraph(text, font) +
                             std::abs(style.letterSpacing * ZoomScope::of(this)))) +
               1;
    }
    [[nodiscard]] static std::optional<QStaticText> shapedLine(const QString& text,
                                                               const QFont& font, int width)
    {
        const QStringList lines = lineTexts(wrapTextLines(text, font, width, 1));
        if (text.isEmpty() || lines.isEmpty()) {
            return std::nullopt;
        }
        return cachedShapedLine(lines.first(), font);
    }
    void drawLine(QPainter& painter, const std::optional<QStaticText>& line, const QFont& font,
                  const QColor& colour, int top, double box) const
    {
        if (!line) {
            return;
        }
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        painter.setPen(colour);
        // A static text is placed by the top of its line: the baseline less the font's ascent.
        painter.drawStaticText(
            QPointF(textLeft(), top + centredBaseline(box, metrics) - metrics.ascent()), *line);
    }

    bool m_expanded;
    QString m_title;
    QString m_subtitle;
    QString m_subtitleTip;
    AppIcon m_glyph = AppIcons::link;
    QString m_asset;
    QVBoxLayout* m_below = nullptr;
    mutable int m_widest = -1;
    mutable QFont m_measuredTitle;
    mutable QFont m_measuredNote;
    mutable double m_measuredZoom = 0;
    int m_shapedWidth = -1;
    QFont m_shapedTitleFont;
    QFont m_shapedNoteFont;
    std::optional<QStaticText> m_shapedTitle;
    std::optional<QStaticText> m_shapedSubtitle;
};

// A small action icon with its tooltip; disabled without an action.
TopBarIconButton* actionIcon(const AppIcon& icon, const QString& tooltip,
                             TopBarIconButton::ColorSource colour, std::function<void()> action,
                             const QString& name)
{
    const bool enabled = static_cast<bool>(action);
    auto* button = new TopBarIconButton(icon, tooltip, std::move(action));
    button->setToolTip(tooltip);
    button->setIconColor(std::move(colour));
    button->setObjectName(name);
    button->setEnabled(enabled);
    return button;
}

// A solid tone chip that can be pressed ("Finish setup", "Reconnect").
QWidget* pressableChip(const QString& text, ElegantTone tone, std::function<void()> action,
                       const QString& name)
{
    auto* surface = new DecoratedTapSurface(Qt::Horizontal, {0, 0, 0, 0}, [](const QWidget*) {
        BoxDecoration decoration;
        decoration.radius = CornerRadii::all(4);
        return decoration;
    });
    auto* chip = new ElegantToneChip(text, tone, true);
    chip->setAttribute(Qt::WA_TransparentForMouseEvents);
    surface->box()->addWidget(chip);
    surface->setOnTap(std::move(action));
    surface->setObjectName(name);
    surface->setAccessibleName(text);
    surface->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return surface;
}

StyledTextLabel* text(const QString& value, const TextStyle& style, const LabelStyle& colour)
{
    auto* label = new StyledTextLabel(value, style, colour);
    label->setWordWrap(true);
    return label;
}

QVBoxLayout* bare(QWidget* widget, double spacing)
{
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ZoomScope::pxi(widget, spacing));
    return column;
}

bool isCancelled(const QString& text)
{
    return text.contains(QLatin1String("CANCELED")) || text.contains(QLatin1String("cancelled"));
}

QString connectionKeyOf(const ConnectorEntry& entry)
{
    if (entry.product) {
        return *entry.product;
    }
    return AccountsConnectionsController::providerKey(entry.platform.value_or(QString()));
}

// Reconnect and Disconnect for a connected entry, else Connect.
void addConnectIcons(QHBoxLayout* line, bool connected, const std::function<void()>& connect,
                     const std::function<void()>& disconnect)
{
    if (connected) {
        line->addWidget(actionIcon(
            AppIcons::refreshCw, QStringLiteral("Reconnect"),
            [](const QWidget* w) { return AppTheme::tokens(w).toneSuccess; }, connect,
            QStringLiteral("entry-reconnect")));
        line->addWidget(actionIcon(
            kUnlink, QStringLiteral("Disconnect"),
            [](const QWidget* w) { return AppTheme::tokens(w).statusDanger; }, disconnect,
            QStringLiteral("entry-disconnect")));
    } else {
        line->addWidget(actionIcon(
            AppIcons::plus, QStringLiteral("Connect"),
            [](const QWidget* w) { return AppTheme::tokens(w).accent; }, connect,
            QStringLiteral("entry-connect")));
    }
}

} // namespace AccountsConnectionsPageDetail

AccountsConnectionsPage::AccountsConnectionsPage(
    PreferencesStore& preferences, std::unique_ptr<AccountsConnectionsController> controller,
    QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
    , m_preferences(preferences)
{
    setObjectName(QStringLiteral("AccountsConnectionsPage"));
    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(ZoomScope::pxi(this, 16), ZoomScope::pxi(this, 16),
                               ZoomScope::pxi(this, 16), ZoomScope::pxi(this, 24));
    m_scaffold = ScreenFrame::install(this, {.title = QStringLiteral("Accounts & Connections"),
                                             .showBack = true,
                                             .scrollable = true,
                                             .content = m_content})
                     ->scaffold();
    // The stored view, read at once: only "provider" and "function" are taken.
    const std::optional<QString> stored =
        m_preferences.getString(QString::fromLatin1(kViewModeKey));
    if (stored == QStringLiteral("provider") || stored == QStringLiteral("function")) {
        m_viewMode = *stored;
    }
    rebuild();
    AsyncErrors::detach(fetchConnections());
}

AccountsConnectionsPage::~AccountsConnectionsPage()
{
    m_closing = true;
    m_controller.reset();
}

std::optional<QString> AccountsConnectionsPage::trackedSetupRouteName(const QString& key)
{
    const auto& pages = AccountsConnectionsPageDetail::trackedSetupPages();
    const auto found = pages.constFind(key);
    return found == pages.constEnd() ? std::nullopt : std::optional<QString>(found->first);
}

QString AccountsConnectionsPage::pagesAddedText(const OAuthAssetPickerResult& result)
{
    QString shown = QString::number(result.attachedCount) + QStringLiteral(" Page") +
                    (result.attachedCount == 1 ? QString() : QStringLiteral("s")) +
                    QStringLiteral(" added.");
    if (result.attachedWithoutTokenCount >= 1) {
        shown += QLatin1Char(' ') + QString::number(result.attachedWithoutTokenCount) +
                 QStringLiteral(" of them need a reconnect to finish setting up.");
    }
    return shown;
}

void AccountsConnectionsPage::setViewMode(const QString& mode)
{
    // The view shown already (its own segment pressed again) is not built anew.
    if ((mode != QLatin1String("provider") && mode != QLatin1String("function")) ||
        mode == m_viewMode) {
        return;
    }
    m_viewMode = mode;
    rebuild();
    // Written off the UI thread: a switch waits for no disk.
    m_preferences.setStringSoon(QString::fromLatin1(kViewModeKey), mode);
}

void AccountsConnectionsPage::setConnectedOnly(bool on)
{
    m_connectedOnly = on;
    rebuild();
}

std::optional<ProductConnection>
AccountsConnectionsPage::productStatus(const QString& product) const
{
    for (const ProductConnection& connection : productConnections()) {
        if (connection.product() == product) {
            return connection;
        }
    }
    return std::nullopt;
}

bool AccountsConnectionsPage::isConnectorConnected(const ConnectorEntry& entry) const
{
    if (entry.product) {
        const std::optional<ProductConnection> status = productStatus(*entry.product);
        return status && status->connected();
    }
    if (entry.platform) {
        return connectedProviders().value(
            AccountsConnectionsController::providerKey(*entry.platform), false);
    }
    if (entry.provider) {
        return connectedProviders().value(*entry.provider, false);
    }
    return false;
}

bool AccountsConnectionsPage::isKeyConnected(const QString& key,
                                             const std::optional<QString>& product) const
{
    if (product) {
        const std::optional<ProductConnection> status = productStatus(*product);
        return status &&
               (status->connected() || status->status() == QLatin1String("needs_attention") ||
                status->status() == QLatin1String("pending_assets"));
    }
    return connectedProviders().value(key, false);
}

bool AccountsConnectionsPage::isBusy(const QString& key) const
{
    return m_connectingKey == key;
}

QStringList AccountsConnectionsPage::shownSections() const
{
    const bool byFunction = m_viewMode == QLatin1String("function");
    const QMap<QString, QList<ConnectorEntry>> groups = ConnectorCatalogue::groupBy(
        byFunction ? QStringLiteral("function") : QStringLiteral("providerTag"));
    QStringList shown;
    const QStringList& order =
        byFunction ? ConnectorCatalogue::functionOrder() : ConnectorCatalogue::providerTagOrder();
    for (const QString& key : order) {
        if (!shownTitles(key).isEmpty()) {
            shown.append(key);
        }
    }
    return shown;
}

QStringList AccountsConnectionsPage::shownTitles(const QString& section) const
{
    const bool byFunction = m_viewMode == QLatin1String("function");
    const QMap<QString, QList<ConnectorEntry>> groups = ConnectorCatalogue::groupBy(
        byFunction ? QStringLiteral("function") : QStringLiteral("providerTag"));
    QStringList titles;
    for (const ConnectorEntry& entry : groups.value(section)) {
        if (!m_connectedOnly || isConnectorConnected(entry)) {
            titles.append(entry.title);
        }
    }
    return titles;
}

QCoro::Task<void> AccountsConnectionsPage::fetchConnections()
{
    QCoro::Task<bool> loading = m_controller->load();
    if (co_await std::move(loading)) {
        rebuild();
    }
}

bool AccountsConnectionsPage::isGone(const QPointer<AccountsConnectionsPage>& page)
{
    return !page || page->m_closing;
}

void AccountsConnectionsPage::start(QCoro::Task<void> flow)
{
    AsyncErrors::detach(std::move(flow));
}

void AccountsConnectionsPage::openConnectionSettings(QString displayName,
                                                     std::optional<QString> provider,
                                                     std::optional<QString> product, bool connected)
{
    ConnectionSettingsPage::Params params;
    params.displayName = std::move(displayName);
    params.provider = std::move(provider);
    params.product = std::move(product);
    params.isConnected = connected;
    params.isFirstTimeSetup = false;
    ConnectorRoutes::open(this, new ConnectionSettingsPage(std::move(params)),
                          QString::fromLatin1(ConnectorRoutes::kConnectionSettings));
}

QCoro::Task<void> AccountsConnectionsPage::handleConnect(QString platform)
{
    QString key = AccountsConnectionsController::providerKey(platform);
    QCoro::Task<void> flow = handleConnectProduct(std::move(key), std::nullopt);
    co_await flow;
}

QCoro::Task<void> AccountsConnectionsPage::handleConnectProduct(QString key,
                                                                std::optional<QString> product)
{
    using namespace AccountsConnectionsPageDetail;
    // One connect at a time: a second press waits for nothing and starts nothing.
    if (m_connectingKey) {
        co_return;
    }
    QPointer<AccountsConnectionsPage> self(this);
    QCoro::Task<bool> guard = XLinkHijackGuard::guardOrProceed(this, key);
    const bool proceed = co_await guard;
    if (isGone(self) || !proceed) {
        co_return;
    }
    const auto& tracked = trackedSetupPages();
    auto trackedPage = tracked.constFind(key);
    if (trackedPage == tracked.constEnd() && product) {
        trackedPage = tracked.constFind(*product);
    }
    if (trackedPage != tracked.constEnd()) {
        QWidget* page = trackedPage->second();
        std::optional<QString> routeName = trackedPage->first;
        QCoro::Task<std::optional<bool>> pushed =
            ConnectorRoutes::push(this, page, std::move(routeName));
        const std::optional<bool> result = co_await pushed;
        if (isGone(self)) {
            co_return;
        }
        co_await fetchConnections();
        if (!isGone(self) && result == true) {
            QCoro::Task<void> settings = routeToFirstTimeSetup(product, key);
            co_await settings;
        }
        co_return;
    }
    const auto& plain = plainSetupPages();
    auto plainPage = plain.constFind(key);
    if (plainPage == plain.constEnd() && product) {
        plainPage = plain.constFind(*product);
    }
    if (plainPage != plain.constEnd()) {
        QWidget* page = (*plainPage)();
        QCoro::Task<std::optional<bool>> pushed = ConnectorRoutes::push(this, page, std::nullopt);
        co_await pushed;
        if (!isGone(self)) {
            co_await fetchConnections();
        }
        co_return;
    }

    m_connectingKey = product.value_or(key);
    rebuild();
    try {
        QCoro::Task<QMap<QString, QString>> signingIn =
            AccountsConnectionsController::signIn(key, product);
        QMap<QString, QString> result = co_await signingIn;
        if (isGone(self)) {
            co_return;
        }
        co_await fetchConnections();
        if (isGone(self)) {
            co_return;
        }
        m_connectingKey.reset();
        rebuild();
        if (result.value(QStringLiteral("status")) == QLatin1String("success")) {
            QCoro::Task<void> report = reportConnected(key, product, std::move(result));
            co_await report;
        } else if (key == kTwitter &&
                   result.value(QStringLiteral("error")) == QLatin1String("access_denied")) {
            QCoro::Task<void> prompt = promptXAccountSwitch();
            co_await prompt;
        } else {
            const QString message = result.value(QStringLiteral("message"));
            showError(this, message.isEmpty() ? QStringLiteral("Connection failed") : message);
        }
    } catch (const std::exception& error) {
        if (isGone(self)) {
            co_return;
        }
        m_connectingKey.reset();
        rebuild();
        // A sign-in the user closed is silent.
        if (!isCancelled(QString::fromUtf8(error.what()))) {
            showError(this, QStringLiteral("Failed to connect"));
        }
    }
}

QCoro::Task<void> AccountsConnectionsPage::reportConnected(QString key,
                                                           std::optional<QString> product,
                                                           QMap<QString, QString> result)
{
    QPointer<AccountsConnectionsPage> self(this);
    // The callback alone is not trusted: the reload that followed must show the connection.
    if (!isKeyConnected(key, product)) {
        showError(this, QStringLiteral("Connection failed"),
                  QStringLiteral("The service did not confirm the connection. Try again."));
        co_return;
    }
    QCoro::Task<OAuthAssetPickerResult> picking =
        maybePresentOAuthAssetPickerForResult(this, result);
    const OAuthAssetPickerResult picked = co_await picking;
    if (isGone(self)) {
        co_return;
    }
    switch (picked.outcome) {
    case OAuthAssetPickerOutcome::skipped:
        showInfo(this, QStringLiteral("Account linked. You can add Pages anytime from Settings."));
        break;
    case OAuthAssetPickerOutcome::attached:
        co_await fetchConnections();
        if (isGone(self)) {
            co_return;
        }
        showSuccess(this, QStringLiteral("Connected. ") + pagesAddedText(picked));
        break;
    case OAuthAssetPickerOutcome::notShown: {
        const QString outcome = result.value(QStringLiteral("assetOutcome"));
        if (outcome == QLatin1String("no_pages")) {
            showInfo(this, QStringLiteral("Connected. I didn't find any Pages you manage on this "
                                          "account yet."));
        } else if (outcome == QLatin1String("pages_fetch_failed")) {
            showError(this, QStringLiteral("Connected, but I couldn't load your Pages just now."),
                      QStringLiteral("Tap to try again from Settings."));
            const QString provider = result.value(QStringLiteral("provider"), key);
            start(presentOAuthAssetPicker(this, provider).then([](OAuthAssetPickerResult) {}));
            co_return;
        } else {
            showSuccess(this, QStringLiteral("Connected successfully!"));
        }
        break;
    }
    }
    QCoro::Task<void> settings = routeToFirstTimeSetup(product, key);
    co_await settings;
}

QCoro::Task<void> AccountsConnectionsPage::routeToFirstTimeSetup(std::optional<QString> product,
                                                                 QString provider)
{
    if (trackingSurfacesFor(product, provider).isEmpty() || !isVisible()) {
        co_return;
    }
    const QString key = product.value_or(provider);
    ConnectionSettingsPage::Params params;
    params.displayName = ConnectorCatalogue::labelForKey(key).value_or(key);
    params.provider = provider;
    params.product = product;
    params.isConnected = true;
    params.isFirstTimeSetup = true;
    QPointer<AccountsConnectionsPage> self(this);
    auto* page = new ConnectionSettingsPage(std::move(params));
    std::optional<QString> routeName = QString::fromLatin1(ConnectorRoutes::kConnectionSettings);
    QCoro::Task<std::optional<bool>> pushed =
        ConnectorRoutes::push(this, page, std::move(routeName));
    co_await pushed;
    if (!isGone(self)) {
        co_await fetchConnections();
    }
}

QCoro::Task<void> AccountsConnectionsPage::handleFinishSetup(QString provider, QString product)
{
    if (m_connectingKey) {
        co_return;
    }
    m_connectingKey = product;
    rebuild();
    QPointer<AccountsConnectionsPage> self(this);
    QCoro::Task<OAuthAssetPickerResult> picking = presentOAuthAssetPicker(this, provider);
    const OAuthAssetPickerResult picked = co_await picking;
    if (isGone(self)) {
        co_return;
    }
    m_connectingKey.reset();
    rebuild();
    if (picked.outcome == OAuthAssetPickerOutcome::attached) {
        co_await fetchConnections();
        if (!isGone(self)) {
            showSuccess(this, pagesAddedText(picked));
        }
    }
}

QCoro::Task<void> AccountsConnectionsPage::promptXAccountSwitch()
{
    if (m_xPromptOpen) {
        co_return;
    }
    m_xPromptOpen = true;
    QPointer<AccountsConnectionsPage> self(this);
    ElegantConfirmOptions options;
    options.body = QStringLiteral("If X showed the wrong account, switch accounts and try again.");
    options.cancelLabel = QStringLiteral("Not now");
    QCoro::Task<std::optional<bool>> asking = showElegantConfirm(
        this, QStringLiteral("Sign-in stopped"), QStringLiteral("Switch account"), options);
    const std::optional<bool> answer = co_await asking;
    if (isGone(self)) {
        co_return;
    }
    m_xPromptOpen = false;
    if (answer != true) {
        showError(this, QStringLiteral("Failed to connect"));
        co_return;
    }
    QCoro::Task<void> reset = WindowsAuthWebviewReset::clear();
    co_await reset;
    if (isGone(self)) {
        co_return;
    }
    showInfo(this, QStringLiteral("Switching X account"),
             QStringLiteral("Opening X sign-in so you can pick a different account."));
    QCoro::Task<void> again = handleConnect(QStringLiteral("Twitter"));
    co_await again;
}

QCoro::Task<void> AccountsConnectionsPage::confirmDisconnect(QString platform)
{
    QPointer<AccountsConnectionsPage> self(this);
    ElegantConfirmOptions options;
    options.body = QStringLiteral("This will revoke access and deactivate linked accounts.");
    options.destructive = true;
    QCoro::Task<std::optional<bool>> asking =
        showElegantConfirm(this, QStringLiteral("Disconnect ") + platform + QLatin1Char('?'),
                           QStringLiteral("Disconnect"), options);
    const std::optional<bool> answer = co_await asking;
    if (isGone(self) || answer != true) {
        co_return;
    }
    QCoro::Task<bool> disconnecting = AccountsConnectionsController::disconnectProvider(platform);
    const bool done = co_await disconnecting;
    if (isGone(self)) {
        co_return;
    }
    if (!done) {
        showError(this, QStringLiteral("Failed to disconnect ") + platform);
        co_return;
    }
    co_await fetchConnections();
    if (!isGone(self)) {
        showSuccess(this, platform + QStringLiteral(" disconnected"));
    }
}

QCoro::Task<void> AccountsConnectionsPage::confirmDisconnectProduct(QString product)
{
    QPointer<AccountsConnectionsPage> self(this);
    ElegantConfirmOptions options;
    options.body = QStringLiteral("This will deactivate associated accounts for this product.");
    options.destructive = true;
    QCoro::Task<std::optional<bool>> asking = showElegantConfirm(
        this, QStringLiteral("Disconnect?"), QStringLiteral("Disconnect"), options);
    const std::optional<bool> answer = co_await asking;
    if (isGone(self) || answer != true) {
        co_return;
    }
    QCoro::Task<bool> disconnecting = AccountsConnectionsController::disconnectProduct(product);
    const bool done = co_await disconnecting;
    if (isGone(self)) {
        co_return;
    }
    if (!done) {
        showError(this, QStringLiteral("Failed to disconnect"));
        co_return;
    }
    co_await fetchConnections();
    if (!isGone(self)) {
        showSuccess(this, QStringLiteral("Disconnected successfully"));
    }
}

QCoro::Task<void>
AccountsConnectionsPage::confirmDisconnectConnection(QWidget* sheet,
                                                     ProductConnectionAccount account)
{
    QPointer<AccountsConnectionsPage> self(this);
    QPointer<QWidget> sheetGuard(sheet);
    const QString shown = account.accountLabel().value_or(account.providerAccountId());
    ElegantConfirmOptions options;
    options.body = QStringLiteral("This will remove just this one account. Other connected "
                                  "accounts on this product stay active.");
    options.destructive = true;
    QCoro::Task<std::optional<bool>> asking =
        showElegantConfirm(this, QStringLiteral("Disconnect ") + shown + QLatin1Char('?'),
                           QStringLiteral("Disconnect"), options);
    const std::optional<bool> answer = co_await asking;
    if (isGone(self) || answer != true) {
        co_return;
    }
    if (sheetGuard) {
        if (ElegantRoute* route = ElegantRoute::of(sheetGuard)) {
            route->pop();
        }
    }
    QCoro::Task<bool> disconnecting =
        AccountsConnectionsController::disconnectConnection(account.id());
    const bool done = co_await disconnecting;
    if (isGone(self)) {
        co_return;
    }
    if (done) {
        co_await fetchConnections();
    } else {
        ContextUtils::safeShowSnackBar(
            this, QStringLiteral("Could not disconnect that account. Try again."),
            ToastVariant::error);
    }
}

QCoro::Task<void>
AccountsConnectionsPage::showManageAccountsSheet(QString provider, QString product, QString title,
                                                 QList<ProductConnectionAccount> accounts)
{
    using namespace AccountsConnectionsPageDetail;
    QPointer<AccountsConnectionsPage> self(this);
    ElegantSheetBuilder builder = [this, provider, product, title, accounts](QWidget*) -> QWidget* {
        auto* sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("manage-accounts-sheet"));
        sheet->setAutoFillBackground(false);
        QVBoxLayout* column = bare(sheet, 8);
        column->setContentsMargins(ZoomScope::pxi(sheet, 20), ZoomScope::pxi(sheet, 8),
                                   ZoomScope::pxi(sheet, 20), ZoomScope::pxi(sheet, 20));
        column->addWidget(text(title, TextStyles::headlineSmall, LabelStyles::primary));
        column->addWidget(text(accounts.size() == 1 ? QStringLiteral("1 connected account")
                                                    : QString::number(accounts.size()) +
                                                          QStringLiteral(" connected accounts"),
                               TextStyles::cardText, LabelStyles::muted));
        QPointer<QWidget> sheetGuard(sheet);
        const auto closeSheet = [sheetGuard] {
            if (sheetGuard) {
                if (ElegantRoute* route = ElegantRoute::of(sheetGuard)) {
                    route->pop();
                }
            }
        };
        for (qsizetype i = 0; i < accounts.size(); ++i) {
            const ProductConnectionAccount account = accounts.at(i);
            ManageAccountRow::Params params;
            params.account = account;
            params.title = title;
            params.onDisconnect = [this, sheetGuard, account] {
                start(confirmDisconnectConnection(sheetGuard, account));
            };
            params.onChanged = [this] { return fetchConnections(); };
            params.closeSheet = closeSheet;
            column->addWidget(new ManageAccountRow(std::move(params)));
            if (i + 1 < accounts.size()) {
                column->addWidget(new ElegantDivider);
            }
        }
        auto* another = new TextActionButton(
            QStringLiteral("Connect another account"), TextStyles::actionLabel,
            [](const QWidget* w) { return AppTheme::tokens(w).accent; },
            [this, closeSheet, provider, product] {
                closeSheet();
                start(handleConnectProduct(provider, product));
            });
        another->setObjectName(QStringLiteral("manage-accounts-connect-another"));
        another->setAccessibleName(QStringLiteral("Connect another account"));
        column->addWidget(another, 0, Qt::AlignLeft);
        return sheet;
    };
    ElegantRawSheetOptions options;
    options.showDragHandle = true;
    options.backgroundColor = AppTheme::bgCard(this);
    QCoro::Task<std::optional<QVariant>> sheet =
        showElegantRawSheetValue(this, std::move(builder), options);
    co_await sheet;
}

void AccountsConnectionsPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool expanded = WidgetResponsive::isExpanded(this);
    if (m_builtExpanded != expanded) {
        rebuild();
    }
}

void AccountsConnectionsPage::rebuild()
{
    using namespace AccountsConnectionsPageDetail;
    // More than the levels between the parts and the scroll frame; a spare delivery costs a
    // look at the queue.
    constexpr int kLayoutLevels = 8;
    auto* column = static_cast<QVBoxLayout*>(m_content->layout());
    // The keyboard focus inside the old parts goes to the same control in the new ones, so a
    // switch of the view or of the filter, or a reload, never throws it out of the page. Taken
    // off first: hiding the old parts would hand it on to whatever follows them.
    const PartFocus focus(m_parts, nullptr, PartFocus::Name::ownOrContainer);
    const QString focusedEntry = entryHolding(focus.widget());
    if (focus.widget()) {
        focus.widget()->clearFocus();
    }
    if (m_parts) {
        // Out of the tree at once, so lookups and the accessibility tree see only the new parts.
        m_parts->hide();
        m_parts->setParent(nullptr);
        m_parts->deleteLater();
    }
    const bool expanded = WidgetResponsive::isExpanded(this);
    m_builtExpanded = expanded;
    m_earlierEntries = std::exchange(m_builtEntries, {});
    auto* parts = new QWidget(m_content);
    parts->setObjectName(QStringLiteral("accounts-parts"));
    m_parts = parts;
    QVBoxLayout* partsColumn = bare(parts, 16);
    partsColumn->addWidget(buildHeader());
    if (QWidget* issues = buildHealthIssues()) {
        partsColumn->addWidget(issues);
    }
    if (isLoading()) {
        auto* ring = new IndeterminateSpinner(28, 3);
        ring->setObjectName(QStringLiteral("accounts-loading"));
        ring->setColorSource([](const QWidget* w) { return AppTheme::tokens(w).accent; });
        partsColumn->addWidget(ring, 0, Qt::AlignHCenter);
    } else {
        partsColumn->addWidget(buildViewModeToggle());
        partsColumn->addWidget(buildSections());
    }
    partsColumn->addStretch(1);
    // The earlier cards not taken over go with the old parts.
    m_earlierEntries.clear();
    while (column->count() > 0) {
        delete column->takeAt(0);
    }
    column->addWidget(parts);
    if (isVisible()) {
        // Shown and laid out at once, up to the scroll frame. Left to the posted show and to the
        // layout requests, the window paints before the new parts have their places and sizes,
        // and all of it again after. A delivery takes only the requests posted before it, and
        // they climb one level per delivery: the parts, the content, its band, the viewport,
        // the frame.
        parts->show();
        for (int level = 0; level < kLayoutLevels; ++level) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
    }
    if (focus.held()) {
        restoreFocus(focus, focusedEntry);
    }
}

QString AccountsConnectionsPage::entryHolding(const QWidget* widget) const
{
    if (!widget) {
        return {};
    }
    for (auto it = m_builtEntries.constBegin(); it != m_builtEntries.constEnd(); ++it) {
        if (it->card && (it->card == widget || it->card->isAncestorOf(widget))) {
            return it.key();
        }
    }
    return {};
}

void AccountsConnectionsPage::restoreFocus(const PartFocus& focus, const QString& entry)
{
    if (!m_parts) {
        return;
    }
    // The control kept with its card, else the same control in the entry's new card or
    // elsewhere in the new parts.
    QWidget* scope = nullptr;
    if (const auto built = m_builtEntries.constFind(entry);
        !entry.isEmpty() && built != m_builtEntries.constEnd() && built->card) {
        scope = built->card;
    }
    QWidget* target = focus.counterpart(m_parts, scope);
    if (!target || !target->isVisibleTo(m_parts) || !target->isEnabled()) {
        // The control is gone (an action that no longer applies): the view's own control.
        target = m_parts->findChild<QWidget*>(QStringLiteral("accounts-view-toggle"));
    }
    if (target) {
        target->setFocus(focus.byKeyboard() ? Qt::TabFocusReason : Qt::OtherFocusReason);
    }
}

QWidget* AccountsConnectionsPage::buildHeader()
{
    using namespace AccountsConnectionsPageDetail;
    auto* header = new QWidget;
    QVBoxLayout* column = bare(header, 4);
    column->addWidget(text(QStringLiteral("Connected Accounts"), TextStyles::headlineSmall,
                           LabelStyles::primary));
    column->addWidget(text(WidgetResponsive::isExpanded(this)
                               ? QStringLiteral("Link your social media and external accounts to "
                                                "enhance your experience")
                               : QStringLiteral("Link your social media and external accounts"),
                           TextStyles::bodyMedium, LabelStyles::muted));
    return header;
}

QWidget* AccountsConnectionsPage::buildHealthIssues()
{
    using namespace AccountsConnectionsPageDetail;
    if (healthIssues().isEmpty()) {
        return nullptr;
    }
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("accounts-health-issues"));
    QVBoxLayout* column = bare(block, 8);
    auto* heading =
        new StyledTextLabel(QStringLiteral("NEEDS A LOOK"),
                            TextStyles::sectionLabel.withSpacing(1.2), LabelStyles::muted);
    column->addWidget(heading);
    const bool expanded = WidgetResponsive::isExpanded(this);
    for (const ConnectionHealthIssue& issue : healthIssues()) {
        const QString key = issue.productKey.value_or(issue.provider);
        const QString title =
            ConnectorCatalogue::labelForKey(key).value_or(QStringLiteral("Connected account"));
        const QString icon = ConnectorCatalogue::iconForKey(key).value_or(QStringLiteral("link"));
        const ElegantTone tone =
            issue.needsReconnect ? ElegantTone::critical : ElegantTone::warning;
        auto* card = new ElegantCard;
        card->setAccent(elegantToneColor(tone));
        card->setObjectName(QStringLiteral("health-issue-") + issue.connectionId);
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(ZoomScope::pxi(row, 12));
        line->addWidget(new ItemIconTile(icon, expanded));
        line->addWidget(
            text(title + (issue.needsReconnect
                              ? QStringLiteral(" needs reconnecting. Its access expired.")
                              : QStringLiteral(" can't be reached. The account may be "
                                               "disabled.")),
                 TextStyles::cardText, LabelStyles::primary),
            1);
        const QString provider = issue.provider;
        const std::optional<QString> product = issue.productKey;
        if (issue.needsReconnect) {
            line->addWidget(pressableChip(QStringLiteral("Reconnect"), ElegantTone::critical,
                                          m_connectingKey
                                              ? std::function<void()>()
                                              : std::function<void()>([this, provider, product] {
                                                    start(handleConnectProduct(provider, product));
                                                }),
                                          QStringLiteral("health-issue-reconnect")));
        } else {
            line->addWidget(actionIcon(
                AppIcons::settings, QStringLiteral("How I keep an eye on this"), secondaryText,
                [this, title, provider, product] {
                    openConnectionSettings(title, provider, product, true);
                },
                QStringLiteral("health-issue-settings")));
        }
        card->bodyLayout()->addWidget(row);
        column->addWidget(card);
    }
    return block;
}

QWidget* AccountsConnectionsPage::buildViewModeToggle()
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("accounts-view-mode"));
    const bool expanded = WidgetResponsive::isExpanded(this);
    QBoxLayout* layout = expanded ? static_cast<QBoxLayout*>(new QHBoxLayout(bar))
                                  : static_cast<QBoxLayout*>(new QVBoxLayout(bar));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ZoomScope::pxi(bar, 10));
    auto* segments =
        new ElegantSegmentedControl({{QStringLiteral("function"), QStringLiteral("By function")},
                                     {QStringLiteral("provider"), QStringLiteral("By provider")}},
                                    m_viewMode);
    segments->setObjectName(QStringLiteral("accounts-view-toggle"));
    segments->setAccessibleName(QStringLiteral("View"));
    connect(segments, &ElegantSegmentedControl::changed, this,
            [this](const QVariant& value) { setViewMode(value.toString()); });
    layout->addWidget(segments, 0, Qt::AlignLeft);
    if (expanded) {
        layout->addStretch(1);
    }
    TintedChoiceChip::Content chip;
    chip.label = QStringLiteral("Connected only");
    chip.icon = m_connectedOnly ? std::optional<AppIcon>(AppIcons::check) : std::nullopt;
    chip.selected = m_connectedOnly;
    chip.tint = AppTheme::tokens(this).accent.rgba();
    chip.radius = 16;
    const bool next = !m_connectedOnly;
    auto* filter = new TintedChoiceChip(chip, [this, next] { setConnectedOnly(next); });
    filter->setObjectName(QStringLiteral("accounts-connected-only"));
    filter->setAccessibleName(QStringLiteral("Connected only"));
    layout->addWidget(filter, 0, Qt::AlignLeft);
    return bar;
}

QWidget* AccountsConnectionsPage::buildSections()
{
    using namespace AccountsConnectionsPageDetail;
    const bool expanded = WidgetResponsive::isExpanded(this);
    const bool byFunction = m_viewMode == QLatin1String("function");
    const QMap<QString, QList<ConnectorEntry>> groups = ConnectorCatalogue::groupBy(
        byFunction ? QStringLiteral("function") : QStringLiteral("providerTag"));
    auto* sections = new QWidget;
    sections->setObjectName(QStringLiteral("accounts-sections"));
    QVBoxLayout* column = bare(sections, 12);
    for (const QString& key : shownSections()) {
        QList<ConnectorEntry> entries;
        for (const ConnectorEntry& entry : groups.value(key)) {
            if (!m_connectedOnly || isConnectorConnected(entry)) {
                entries.append(entry);
            }
        }
        const QString heading = byFunction ? ConnectorCatalogue::functionLabel(key)
                                           : ConnectorCatalogue::providerTagLabel(key);
        auto* label = new StyledTextLabel(heading, TextStyles::sectionLabel.withSpacing(1.2),
                                          LabelStyles::muted);
        label->setObjectName(QStringLiteral("section-") + key);
        column->addWidget(label);
        if (expanded) {
            auto* grid = new QWidget;
            auto* cells = new QGridLayout(grid);
            cells->setContentsMargins(0, 0, 0, 0);
            cells->setHorizontalSpacing(ZoomScope::pxi(grid, 20));
            cells->setVerticalSpacing(ZoomScope::pxi(grid, 12));
            cells->setColumnStretch(0, 1);
            cells->setColumnStretch(1, 1);
            for (qsizetype i = 0; i < entries.size(); ++i) {
                cells->addWidget(entryCard(entries.at(i), true), int(i / 2), int(i % 2));
            }
            if (entries.size() % 2 == 1) {
                // Keeps a lone card at the width of the others.
                cells->addWidget(new QWidget, int(entries.size() / 2), 1);
            }
            column->addWidget(grid);
        } else {
            auto* list = new ElegantCard;
            list->setPadding(QMarginsF(0, 0, 0, 0));
            list->bodyLayout()->setSpacing(0);
            for (qsizetype i = 0; i < entries.size(); ++i) {
                list->bodyLayout()->addWidget(entryCard(entries.at(i), false));
                if (i + 1 < entries.size()) {
                    list->bodyLayout()->addWidget(new ElegantDivider);
                }
            }
            column->addWidget(list);
        }
        column->addSpacing(ZoomScope::pxi(sections, 8));
    }
    return sections;
}

QString AccountsConnectionsPage::entryLook(const ConnectorEntry& entry, bool expanded) const
{
    using namespace AccountsConnectionsPageDetail;
    const QString key = connectionKeyOf(entry);
    const std::optional<ProductConnection> status =
        entry.product ? productStatus(*entry.product) : std::nullopt;
    QString look = QString::number(int(expanded)) + QString::number(int(isBusy(key))) +
                   QString::number(int(m_connectingKey.has_value())) +
                   QString::number(int(isConnectorConnected(entry)));
    if (status) {
        look += QLatin1Char('|') + status->status() + QLatin1Char('|') +
                QString::number(int(status->connected())) + QLatin1Char('|') +
                QString::number(status->accountCount());
        for (const ProductConnectionAccount& account : status->connections()) {
            look += QLatin1Char('|') + account.id() + QLatin1Char('\x1f') +
                    account.providerAccountId() + QLatin1Char('\x1f') +
                    account.accountLabel().value_or(QString()) +
                    QString::number(int(account.accountLabel().has_value()));
        }
    }
    return look;
}

QWidget* AccountsConnectionsPage::entryCard(const ConnectorEntry& entry, bool expanded)
{
    using namespace AccountsConnectionsPageDetail;
    const QString id = connectionKeyOf(entry) + QLatin1Char('\n') + entry.title;
    const QString look = entryLook(entry, expanded);
    if (m_builtEntries.contains(id)) {
        // The same entry twice in one view: the second card is its own.
        return buildEntry(entry, expanded);
    }
    const auto earlier = m_earlierEntries.constFind(id);
    if (earlier != m_earlierEntries.constEnd() && earlier->card && earlier->look == look) {
        QWidget* card = earlier->card;
        m_earlierEntries.erase(earlier);
        // The new layout takes it out of the old parts' layout as it adds it.
        m_builtEntries.insert(id, BuiltEntry{card, look});
        return card;
    }
    QWidget* card = buildEntry(entry, expanded);
    m_builtEntries.insert(id, BuiltEntry{card, look});
    return card;
}

QWidget* AccountsConnectionsPage::buildEntry(const ConnectorEntry& entry, bool expanded)
{
    using namespace AccountsConnectionsPageDetail;
    const QString key = connectionKeyOf(entry);
    const std::optional<ProductConnection> status =
        entry.product ? productStatus(*entry.product) : std::nullopt;
    const bool connected = isConnectorConnected(entry);
    const qint64 count = status && status->connected() ? status->accountCount() : 0;
    const QList<ProductConnectionAccount> accounts =
        status ? status->connections() : QList<ProductConnectionAccount>();
    const bool needsAttention = status && status->status() == QLatin1String("needs_attention");

    auto* surface = new ElegantCard;
    surface->setObjectName(QStringLiteral("entry-") + key);
    surface->setAccessibleName(entry.title);
    if (!expanded) {
        surface->setElevation(ElegantElevation::flat);
        surface->setPadding(QMarginsF(14, 12, 14, 12));
    }
    // The row is a layout in the card's body, not a widget of its own: a page holds some sixty
    // cards, and every widget is paid for again when they are shown, laid out and destroyed.
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(ZoomScope::pxi(surface, 12));
    QString title = entry.title;
    QString subtitle = entry.subtitle;
    if (entry.product && connected && count > 0) {
        if (expanded) {
            title += QStringLiteral(" (") + QString::number(count) + QLatin1Char(')');
        } else {
            subtitle += QStringLiteral(" (") + QString::number(count) + QLatin1Char(')');
        }
    }
    auto* summary = new EntrySummary(entry.icon, expanded, title, subtitle, entry.subtitle);
    if (needsAttention) {
        auto* warning = new StyledTextLabel(
            QStringLiteral("One step left to finish connecting."), TextStyles::note.withWeight(600),
            [](const QWidget* w) { return AppTheme::tokens(w).accent; });
        warning->setObjectName(QStringLiteral("entry-needs-attention"));
        summary->addBelow(warning, false);
    }
    const bool canManage = entry.product && connected && !accounts.isEmpty();
    const QString provider = entry.provider.value_or(key);
    const QString product = entry.product.value_or(QString());
    if (canManage && expanded) {
        const QString manage = accounts.size() == 1
                                   ? QStringLiteral("Manage account")
                                   : QStringLiteral("Manage ") + QString::number(accounts.size()) +
                                         QStringLiteral(" accounts");
        auto* link = new TextActionButton(
            manage, TextStyles::note.withWeight(600),
            [](const QWidget* w) { return AppTheme::tokens(w).accent; },
            [this, provider, product, entry, accounts] {
                start(showManageAccountsSheet(provider, product, entry.title, accounts));
            });
        link->setObjectName(QStringLiteral("entry-manage"));
        link->setAccessibleName(manage);
        summary->addBelow(link, true);
    }
    line->addWidget(summary, 1);

    QWidget* trailing = nullptr;
    QHBoxLayout* actions = nullptr;
    if (isBusy(key)) {
        auto* ring = new IndeterminateSpinner(18, 2);
        ring->setObjectName(QStringLiteral("entry-busy"));
        ring->setColorSource([](const QWidget* w) { return AppTheme::tokens(w).accent; });
        trailing = ring;
    } else if (entry.product && entry.readOnly) {
        if (!expanded && connected) {
            trailing = new LineIconView(AppIcons::circleCheck, 16, [](const QWidget* w) {
                QColor green = AppTheme::tokens(w).toneSuccess;
                green.setAlphaF(0.7);
                return green;
            });
            trailing->setObjectName(QStringLiteral("entry-linked"));
        }
    } else if (entry.product) {
        actions = buildProductActions(surface, entry, status, expanded);
    } else {
        actions = buildConnectionActions(surface, entry, connected, expanded);
    }
    if (trailing) {
        line->addWidget(trailing, 0, Qt::AlignVCenter);
    }
    if (actions) {
        line->addLayout(actions);
        line->setAlignment(actions, Qt::AlignVCenter);
    }
    surface->bodyLayout()->addLayout(line);
    if (!expanded && canManage && !entry.readOnly && !isBusy(key)) {
        surface->setOnTap([this, provider, product, entry, accounts] {
            start(showManageAccountsSheet(provider, product, entry.title, accounts));
        });
    }
    return surface;
}

QHBoxLayout* AccountsConnectionsPage::buildConnectionActions(const QWidget* context,
                                                             const ConnectorEntry& entry,
                                                             bool connected, bool expanded)
{
    using namespace AccountsConnectionsPageDetail;
    Q_UNUSED(expanded);
    const QString platform = entry.platform.value_or(QString());
    const QString key = AccountsConnectionsController::providerKey(platform);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(ZoomScope::pxi(context, 2));
    const bool idle = !m_connectingKey;
    if (ConnectorCatalogue::watchSettingsKeys().contains(platform.toLower())) {
        line->addWidget(actionIcon(
            AppIcons::settings, QStringLiteral("How I keep an eye on this"), secondaryText,
            [this, platform, key, connected] {
                openConnectionSettings(platform, key, std::nullopt, connected);
            },
            QStringLiteral("entry-settings")));
    }
    const auto connectAction =
        idle ? std::function<void()>([this, platform] { start(handleConnect(platform)); })
             : std::function<void()>();
    addConnectIcons(line, connected, connectAction,
                    [this, platform] { start(confirmDisconnect(platform)); });
    return line;
}

QHBoxLayout*
AccountsConnectionsPage::buildProductActions(const QWidget* context, const ConnectorEntry& entry,
                                             const std::optional<ProductConnection>& status,
                                             bool expanded)
{
    using namespace AccountsConnectionsPageDetail;
    Q_UNUSED(expanded);
    const QString product = *entry.product;
    const QString provider = entry.provider.value_or(product);
    const bool connected = status && status->connected();
    const QString statusText = status ? status->status() : QString();
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(ZoomScope::pxi(context, 2));
    const bool idle = !m_connectingKey;
    if (ConnectorCatalogue::watchSettingsKeys().contains(product)) {
        const QString title = ConnectorCatalogue::labelForKey(product).value_or(product);
        line->addWidget(actionIcon(
            AppIcons::settings, QStringLiteral("How I keep an eye on this"), secondaryText,
            [this, title, provider, product, connected] {
                openConnectionSettings(title, provider, product, connected);
            },
            QStringLiteral("entry-settings")));
    }
    const auto connectAction = idle ? std::function<void()>([this, provider, product] {
        start(handleConnectProduct(provider, product));
    })
                                    : std::function<void()>();
    if (statusText == QLatin1String("pending_assets")) {
        line->addWidget(pressableChip(QStringLiteral("Finish setup"), ElegantTone::warning,
                                      idle ? std::function<void()>([this, provider, product] {
                                          start(handleFinishSetup(provider, product));
                                      })
                                           : std::function<void()>(),
                                      QStringLiteral("entry-finish-setup")));
    } else if (statusText == QLatin1String("needs_attention")) {
        line->addWidget(pressableChip(QStringLiteral("Finish setup"), ElegantTone::warning,
                                      connectAction, QStringLiteral("entry-finish-setup")));
    } else {
        addConnectIcons(line, connected, connectAction,
                        [this, product] { start(confirmDisconnectProduct(product)); });
    }
    return line;
}
