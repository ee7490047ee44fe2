#include "widgets/artifact_panel/publish_header_action.h"

#include "state/chat/chat_controller.h"
#include "state/floating_composer_session.h"
#include "theme/app_theme.h"
#include "theme/provider_icons.h"
#include "theme/text_styles.h"
#include "theme/ui/artifact_panel/panel_chrome.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/pagination/shimmer_loader.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "widgets/artifact_panel/panel_action_icons.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace publishheaderaction {

class PlatformRow final : public QWidget {
public:
    PlatformRow(bool odd, bool ticked, std::function<void()> tap, QWidget* parent)
        : QWidget(parent)
        , m_odd(odd)
        , m_ticked(ticked)
        , m_tap(std::move(tap))
    {
        setFocusPolicy(m_tap ? Qt::TabFocus : Qt::NoFocus);
        setCursor(m_tap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    void press()
    {
        if (m_tap) {
            m_tap();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QColor fill = m_odd ? AppTheme::bgSecondary(this) : AppTheme::bgCard(this);
        if (m_ticked) {
            fill = AppTheme::tokens(this).accent;
            fill.setAlphaF(0.06);
        }
        p.fillRect(rect(), fill);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) {
            press();
        }
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) {
            press();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    bool m_odd;
    bool m_ticked;
    std::function<void()> m_tap;
};

// The check box: filled with the accent and a check mark when ticked; a light border when the
// platform is not connected.
class PlatformCheckbox final : public QWidget {
public:
    PlatformCheckbox(bool ticked, bool disabled, QWidget* parent)
        : QWidget(parent)
        , m_ticked(ticked)
        , m_disabled(disabled)
    {
        setFixedSize(18, 18);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (m_ticked) {
            p.setPen(Qt::NoPen);
            p.setBrush(AppTheme::tokens(this).accent);
            p.drawRoundedRect(box, 4, 4);
            p.drawPixmap(QPointF(2, 2),
                         AppIcons::pixmap(AppIcons::check, 14, AppTheme::tokens(this).onMedia,
                                          devicePixelRatioF()));
            return;
        }
        p.setPen(QPen(m_disabled ? AppTheme::bdrLight(this) : AppTheme::bdrStrong(this), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, 4, 4);
    }

private:
    bool m_ticked;
    bool m_disabled;
};

StyledTextLabel* text(const QString& value, const TextStyle& style,
                      std::function<QColor(const QWidget*)> colour, QWidget* parent)
{
    return new StyledTextLabel(value, style, std::move(colour), parent);
}

QColor secondary(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}

} // namespace publishheaderaction

PublishSheetBody::PublishSheetBody(PublishArtifactKind kind,
                                   std::unique_ptr<PublishSheetController> controller,
                                   QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_controller(controller ? controller.release() : new PublishSheetController())
    , m_note(new ElegantTextField(this))
{
    setObjectName(QStringLiteral("PublishSheetBody"));
    m_controller->setParent(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(publishheaderaction::text(
        QStringLiteral("Where should this go?"), TextStyles::sheetHeading,
        [](const QWidget* w) { return AppTheme::txtPrimary(w); }, this));
    column->addSpacing(4);
    auto* intro = publishheaderaction::text(
        QStringLiteral("Pick where to send this. I'll draft a post for each and bring them back "
                       "for you to review before anything goes out."),
        TextStyles::labelMedium, &publishheaderaction::secondary, this);
    intro->setWordWrap(true);
    column->addWidget(intro);
    column->addSpacing(16);
    auto* card = new QWidget(this);
    m_rows = new QVBoxLayout(card);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    column->addWidget(card);
    column->addSpacing(16);
    column->addWidget(
        publishheaderaction::text(QStringLiteral("Anything the posts should say or emphasize?"),
                                  TextStyles::sectionLabel, &publishheaderaction::secondary, this));
    column->addSpacing(6);
    m_note->setObjectName(QStringLiteral("PublishNote"));
    m_note->setKeyboardType(ElegantTextField::KeyboardType::multiline);
    m_note->setMinLines(2);
    m_note->setMaxLines(4);
    m_note->setHintText(QStringLiteral("Optional, e.g. keep it upbeat, mention the launch date"));
    column->addWidget(m_note);
    column->addSpacing(20);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new TextActionButton(
        QStringLiteral("Cancel"), TextStyles::labelStrong, {},
        [this] {
            if (ElegantRoute* route = ElegantRoute::of(this)) {
                route->pop();
            }
        },
        this);
    cancel->setAccessibleName(QStringLiteral("Cancel"));
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    auto* publish = new PrimaryButton(QStringLiteral("Publish"), this);
    publish->setObjectName(QStringLiteral("PublishSubmit"));
    m_publish = publish;
    buttons->addWidget(publish);
    column->addLayout(buttons);
    rebuild();
    connect(m_controller, &PublishSheetController::loaded, this, [this] {
        rebuild();
        Q_EMIT loaded();
    });
    m_controller->start();
}

bool PublishSheetBody::isConnected(const QString& key) const
{
    return m_controller->isConnected(key);
}

void PublishSheetBody::toggle(const QString& key)
{
    if (!isConnected(key)) {
        return;
    }
    if (m_selected.contains(key)) {
        m_selected.removeAll(key);
    } else {
        m_selected.append(key);
    }
    rebuild();
}

void PublishSheetBody::submit()
{
    if (!canPublish()) {
        return;
    }
    if (ElegantRoute* route = ElegantRoute::of(this)) {
        route->pop(QVariant::fromValue(PublishSubmission{m_selected, m_note->text()}));
    }
}

void PublishSheetBody::rebuild()
{
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    QWidget* card = m_rows->parentWidget();
    const QStringList keys = PublishHeaderAction::platformsFor(m_kind);
    for (int i = 0; i < keys.size(); ++i) {
        const QString key = keys.at(i);
        if (m_controller->isLoading()) {
            auto* skeleton = new QWidget(card);
            auto* line = new QHBoxLayout(skeleton);
            line->setContentsMargins(14, 12, 14, 12);
            line->addWidget(
                new ShimmerLoader(18, 18, 4, ShimmerLoader::Shape::rectangle, {}, skeleton));
            line->addWidget(
                new ShimmerLoader(120, 12, 4, ShimmerLoader::Shape::rectangle, {}, skeleton));
            line->addStretch(1);
            m_rows->addWidget(skeleton);
            continue;
        }
        const bool connected = isConnected(key);
        const bool ticked = m_selected.contains(key);
        auto* row = new publishheaderaction::PlatformRow(
            i % 2 == 1, ticked,
            connected ? std::function<void()>([this, key] { toggle(key); })
                      : std::function<void()>(),
            card);
        row->setObjectName(QStringLiteral("publish-platform-") + key);
        row->setAccessibleName(PublishHeaderAction::displayName(key));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(14, 12, 14, 12);
        line->setSpacing(12);
        line->addWidget(new publishheaderaction::PlatformCheckbox(ticked, !connected, row));
        if (const auto asset = providerIconAsset(key)) {
            line->addWidget(new AssetIconView(
                *asset, 18,
                [connected](const QWidget* w) {
                    return connected ? AppTheme::txtSecondary(w) : AppTheme::txtTertiary(w);
                },
                row));
        }
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        const QString name = PublishHeaderAction::displayName(key);
        texts->addWidget(publishheaderaction::text(
            name, ticked ? TextStyles::labelStrong : TextStyles::labelMedium,
            [connected](const QWidget* w) {
                return connected ? AppTheme::txtPrimary(w) : AppTheme::txtTertiary(w);
            },
            row));
        if (!connected) {
            texts->addWidget(publishheaderaction::text(
                QStringLiteral("Connect ") + name + QStringLiteral(" first"), TextStyles::caption,
                [](const QWidget* w) { return AppTheme::txtTertiary(w); }, row));
        }
        line->addLayout(texts, 1);
        m_rows->addWidget(row);
    }
    auto* publish = static_cast<PrimaryButton*>(m_publish);
    publish->setOnPressed(canPublish() ? std::function<void()>([this] { submit(); })
                                       : std::function<void()>());
}

PublishHeaderAction::PublishHeaderAction(FloatingComposerSession* composer,
                                         std::optional<QString> backendArtifactId,
                                         std::optional<QString> conversationId,
                                         PublishArtifactKind kind,
                                         std::function<QString()> fingerprint, double iconSize,
                                         QWidget* parent)
    : QWidget(parent)
    , m_composer(composer)
    , m_documentId(std::move(backendArtifactId))
    , m_conversationId(std::move(conversationId))
    , m_kind(kind)
    , m_fingerprint(std::move(fingerprint))
    , m_iconSize(iconSize)
{
    setObjectName(QStringLiteral("PublishHeaderAction"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    if (m_composer) {
        connect(m_composer, &FloatingComposerSession::changed, this, [this] { rebuild(); });
    }
    rebuild();
}

bool PublishHeaderAction::isActionEnabled() const
{
    return m_documentId && m_conversationId && m_composer && m_composer->attachedChat();
}

void PublishHeaderAction::rebuild()
{
    if (m_button) {
        m_button->hide();
        m_button->deleteLater();
    }
    const bool enabled = isActionEnabled();
    auto* button = new PanelIconButton(QStringLiteral("Publish"), PanelActionIcons::publish,
                                       enabled ? std::function<void()>([this] { open(); })
                                               : std::function<void()>(),
                                       std::nullopt, m_iconSize, this);
    button->setAccessibleName(QStringLiteral("Publish"));
    m_button = button;
    layout()->addWidget(button);
}

QStringList PublishHeaderAction::platformsFor(PublishArtifactKind kind)
{
    switch (kind) {
    case PublishArtifactKind::deck:
        return {QStringLiteral("linkedin")};
    case PublishArtifactKind::image:
    case PublishArtifactKind::video:
        return {QStringLiteral("twitter"), QStringLiteral("linkedin"), QStringLiteral("instagram"),
                QStringLiteral("facebook")};
    case PublishArtifactKind::markdown:
        return {QStringLiteral("linkedin"), QStringLiteral("twitter")};
    }
    return {};
}

QString PublishHeaderAction::displayName(const QString& key)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("twitter"), QStringLiteral("Twitter")},
        {QStringLiteral("linkedin"), QStringLiteral("LinkedIn")},
        {QStringLiteral("instagram"), QStringLiteral("Instagram")},
        {QStringLiteral("facebook"), QStringLiteral("Facebook")}};
    return names.value(key, key);
}

QString PublishHeaderAction::joinWithAnd(const QStringList& names)
{
    if (names.isEmpty()) {
        return {};
    }
    if (names.size() == 1) {
        return names.first();
    }
    if (names.size() == 2) {
        return names.at(0) + QStringLiteral(" and ") + names.at(1);
    }
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(", and ") +
           names.last();
}

std::optional<QString> PublishHeaderAction::composeMessage(const PublishSubmission& submission)
{
    if (submission.platforms.isEmpty()) {
        return std::nullopt;
    }
    QStringList names;
    for (const QString& key : submission.platforms) {
        names << displayName(key);
    }
    QString message = QStringLiteral("Publish this to ") + joinWithAnd(names) + QLatin1Char('.');
    const QString note = submission.note.trimmed();
    if (!note.isEmpty()) {
        message += QStringLiteral(" Note: ") + note;
    }
    return message;
}

void PublishHeaderAction::open()
{
    if (!isActionEnabled()) {
        return;
    }
    AsyncErrors::detach(runOpen());
}

QCoro::Task<void> PublishHeaderAction::runOpen()
{
    QPointer self(this);
    const std::optional<PublishSubmission> result = co_await showElegantSheet<PublishSubmission>(
        this, new PublishSheetBody(m_kind, std::make_unique<PublishSheetController>()),
        ElegantSheetOptions{QStringLiteral("Publish"), true});
    if (!self || !result || result->platforms.isEmpty()) {
        co_return;
    }
    (void)co_await send(*result);
}

QCoro::Task<bool> PublishHeaderAction::send(PublishSubmission submission)
{
    QPointer self(this);
    QPointer<ChatController> chat = m_composer ? m_composer->attachedChat() : nullptr;
    const std::optional<QString> message = composeMessage(submission);
    if (!chat || !m_documentId || !message) {
        co_return false;
    }
    ChatTurnOptions turn;
    turn.activeArtifactId = m_documentId;
    turn.activeArtifactFingerprint = m_fingerprint ? std::optional(m_fingerprint()) : std::nullopt;
    const bool sent = co_await chat->sendMessage(*message, std::move(turn));
    if (!self) {
        co_return sent;
    }
    if (sent) {
        showSuccess(this, QStringLiteral("Sent"),
                    QStringLiteral("Check the conversation, I'll drop the drafts there for you to "
                                   "review before anything goes out."));
    } else {
        showError(this, QStringLiteral("Couldn't send that"),
                  QStringLiteral("Try again in a moment."));
    }
    co_return sent;
}
